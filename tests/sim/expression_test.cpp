// Expressions and conditions of scripts, on a small world.
#include "script/expression.hpp"

#include <gtest/gtest.h>

#include "platform/memory_store.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "script/condition.hpp"
#include "state/the_variables.hpp"

namespace vx::sim {
namespace {

// Parses expressions and conditions from text and evaluates them against a small world, a memory
// store and the global record. The helpers cover the three outcomes the tests need: the value of
// an expression, the truth of a condition, and the message of a refused one. Values are compared
// through their JSON text, which checks type and formatting together. The record is static, so it
// is reset both before and after each test, while the world and the store are new every time.
class ExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_the_variables();
    // Expressions of the form store(KEY) are evaluated with the world alone, so the world has to
    // know the store.
    world.set_store(&store);
  }
  void TearDown() override { reset_the_variables(); }

  Json value(const char* text) {
    std::string error;
    std::optional<Expression> e = Expression::parse(text, &error);
    EXPECT_TRUE(e) << text << ": " << error;
    // EXPECT_TRUE records a failure but lets the function go on, so the empty optional must not be
    // dereferenced here.
    return e ? e->evaluate(world) : Json::null();
  }
  // 1 holds, 0 does not, -1 does not parse.
  int check(const char* text) {
    std::string error;
    std::optional<Condition> c = Condition::parse(text, &error);
    if (!c) return -1;
    // Evaluating and judging are separate steps: the condition receives a value that was already
    // computed from its own expression.
    return c->holds(c->expression().evaluate(world)) ? 1 : 0;
  }
  std::string why_not(const char* text) {
    std::string error;
    if (Condition::parse(text, &error)) return "parsed";
    return error;
  }

  World world{1};
  MemoryStore store;
};

TEST_F(ExpressionTest, ReadsTheRecordTheSceneAndTheStore) {
  Object& a = world.create("Drovak");
  a.tag = "Enemy";
  world.create("Drovak").tag = "Enemy";
  Object& hidden = world.create("Drovak");
  hidden.tag = "Enemy";
  // Three objects share this name and tag, but count and active look at active ones, hence the 2
  // expected below.
  hidden.set_active(false);
  Object& label = world.create("Label");
  // The text sits on a child, so text(name=Label) has to search below the named object.
  world.create("Inner", &label).add<Text>().text = "Game Paused";
  label.set_active(false);
  store.set_string("VX_status", "Saved");
  store.set_float("VX_trooperX", 15.5f);
  TheVariables::squadstatus = {1, 0, 1};
  // Three frames of 1/60 s give frame 3 and time 0.05.
  for (int i = 0; i < 3; ++i) world.step(1.0 / 60.0);

  EXPECT_EQ(value("count(tag=Enemy)").dump(), "2");
  EXPECT_EQ(value("count( name = Drovak )").dump(), "2");
  EXPECT_EQ(value("count(tag=Nothing)").dump(), "0");
  EXPECT_EQ(value("active(name=Drovak)").dump(), "1");
  EXPECT_EQ(value("active(name=Label)").dump(), "0");
  // A hidden panel still tells what it would show.
  EXPECT_EQ(value("text(name=Label)").dump(), "\"Game Paused\"");
  // An object without any text and an object that does not exist both give null, not an empty
  // string.
  EXPECT_EQ(value("text(name=Drovak)").dump(), "null");
  EXPECT_EQ(value("text(name=Nobody)").dump(), "null");
  EXPECT_EQ(value("store(VX_status)").dump(), "\"Saved\"");
  EXPECT_EQ(value("store(VX_trooperX)").dump(), "15.5");
  EXPECT_EQ(value("store(VX_missing)").dump(), "null");
  EXPECT_EQ(value("squadstatus").dump(), "[1,0,1]");
  EXPECT_EQ(value("squadstatus[1]").dump(), "0");
  EXPECT_EQ(value("status").dump(), "\"NotStarted\"");
  EXPECT_EQ(value("frame").dump(), "3");
  EXPECT_EQ(value("time").dump(), "0.05");
  world.quality().set_level(1, true);
  EXPECT_EQ(value("quality").dump(), "1");
  (void)a;
}

TEST_F(ExpressionTest, PositionsAreOfTheFirstActiveObjectWithThatTagOrName) {
  Object& gone = world.create("Shreder");
  gone.tag = "Player";
  // This object comes first in creation order with the tag Player, so the lookup must skip it for
  // being inactive and go on to the next one.
  gone.set_active(false);
  Object& trooper = world.create("Venom");
  trooper.tag = "Player";
  Object& parent = world.create("Group");
  parent.set_local_position({10, 0, 20});
  trooper.set_parent(&parent);
  // The position reported is in world space: the parent's (10, 0, 20) plus this offset gives
  // (11.5, 0.1, 18).
  trooper.set_local_position({1.5f, 0.1f, -2});
  EXPECT_EQ(value("position(tag=Player)").dump(), "[11.5,0.1,18]");
  EXPECT_EQ(value("position(name=Venom)").dump(), "[11.5,0.1,18]");
  EXPECT_EQ(value("position(name=Shreder)").dump(), "null");
  EXPECT_EQ(value("position(tag=Enemy)").dump(), "null");
  std::string error;
  EXPECT_FALSE(Expression::parse("position(kind=Player)", &error));
  EXPECT_NE(error.find("position takes tag=T or name=N"), std::string::npos) << error;
  // A position is a list, yet it may be compared with null, which lets a script test whether the
  // object is there.
  EXPECT_EQ(check("position(tag=Player) != null"), 1);
}

TEST_F(ExpressionTest, TimeStandsStillWhileTheGameIsPausedButFramesGoOn) {
  world.step(0.5);
  world.set_time_scale(0);
  // With a time scale of 0 this step adds a frame but no time, so time stays at the 0.5 of the
  // first step.
  world.step(0.5);
  EXPECT_EQ(value("time").dump(), "0.5");
  EXPECT_EQ(value("frame").dump(), "2");
}

TEST_F(ExpressionTest, RefusesWhatNamesNothing) {
  struct Case {
    const char* text;
    const char* why;
  };
  // The expected reasons are fragments of the message, so the wording around them may change. An
  // index is checked against the array's size while parsing: squadstatus has three elements, so 3
  // is refused before anything is evaluated.
  const Case cases[] = {
      {"", "missing"},
      {"lifes", "no record field named \"lifes\""},
      {"squadstatus[3]", "elements 0 to 2"},
      {"squadstatus[-1]", "bad index"},
      {"squadstatus[x]", "bad index"},
      {"life[0]", "not an array"},
      {"count(kind=Enemy)", "count takes tag=T or name=N"},
      {"count(tag=)", "count takes tag=T or name=N"},
      {"active(tag=Enemy)", "active takes name=N"},
      {"store()", "store() needs a key"},
      {"size(tag=Enemy)", "unknown function \"size\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Expression::parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
  }
}

TEST_F(ExpressionTest, ConditionsCompareByTheTypeOfTheirValue) {
  // The float nearest to 15.3 is about 15.3000002 as a double, so comparing it directly with the
  // decimal 15.3 would find them unequal. The equality case below needs the comparison to allow
  // for the field's 32-bit precision.
  TheVariables::tropperX = 15.3f;
  TheVariables::squadstatus = {1, 1, 0};
  // The key holds the integer 0, so the cases can tell a stored zero from the string "0" and from
  // a missing key.
  store.set_int("VX_guide", 0);
  struct Case {
    const char* text;
    int result;
  };
  // Null equals nothing but null: a missing key is not 0, an ordering against it is false, and !=
  // with a string holds.
  const Case cases[] = {
      {"life == 100", 1},
      {"life==100", 1},
      {"life != 100", 0},
      {"life < 101", 1},
      {"life <= 100", 1},
      {"life > 100", 0},
      {"life >= 100.5", 0},
      // A 32-bit field against the same decimal number.
      {"tropperX == 15.3", 1},
      {"tropperX > 15.29", 1},
      {"status == \"NotStarted\"", 1},
      {"status != \"Playing\"", 1},
      {"status == \"notstarted\"", 0},
      {"squadstatus == 1,1,0", 1},
      {"squadstatus != 1,1,1", 1},
      {"store(VX_guide) == 0", 1},
      {"store(VX_guide) == \"0\"", 0},
      {"store(VX_missing) == null", 1},
      {"store(VX_missing) == 0", 0},
      {"store(VX_missing) > 0", 0},
      {"text(name=Nobody) == null", 1},
      {"text(name=Nobody) != \"x\"", 1},
      // The operator inside a string or a call is not the condition's.
      {"text(name=a==b) == null", 1},
  };
  // check() gives -1 for text that does not parse, so a refused condition cannot pass for one that
  // is merely false.
  for (const Case& c : cases) EXPECT_EQ(check(c.text), c.result) << c.text;
}

TEST_F(ExpressionTest, ConditionsThatCannotMeanAnythingAreRefused) {
  struct Case {
    const char* text;
    const char* why;
  };
  // The value on the right is checked while parsing against the type of the record field on the
  // left. A store key has no known type at that point, which is why store(VX_guide) == "0" parses
  // in the test above and is simply false.
  const Case cases[] = {
      {"life 100", "is not EXPR OP VALUE"},
      {"life ==", "a value is missing"},
      {"life == \"100\"", "is a number"},
      {"life == abc", "strings go in double quotes"},
      {"status == Playing", "strings go in double quotes"},
      {"status == 3", "is a string"},
      {"status < \"b\"", "compares numbers only"},
      {"squadstatus == 1,1", "holds 3 values, not 2"},
      {"squadstatus == \"1,1,0\"", "is an array"},
      {"squadstatus == 1,x,0", "is not a list of numbers"},
      {"status == \"open", "unterminated string"},
      {"lifes == 1", "no record field"},
  };
  // If a condition is wrongly accepted, why_not() returns "parsed", which contains none of the
  // reasons and so fails the case.
  for (const Case& c : cases)
    EXPECT_NE(why_not(c.text).find(c.why), std::string::npos) << c.text << ": " << why_not(c.text);
}

}  // namespace
}  // namespace vx::sim
