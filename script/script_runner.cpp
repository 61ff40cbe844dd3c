/*
 * Carries out the commands of a script between the frames of a world it does not step itself.
 * before_frame runs commands one after another until one of them holds the script, which shows as
 * frames_left_ above zero or key_up_ set; after_frame counts the frame, lets the key go and tests
 * a waiting until. fail and stop_with_error both end the run by setting finished_ and the exit
 * code, the first for a condition that does not hold, the second for a command that cannot be
 * carried out. Status changes go through report_status, which compares with last_status_.
 */
#include "script/script_runner.hpp"

#include <cmath>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "script/event_writer.hpp"
#include "script/object_dump.hpp"
#include "state/the_variables.hpp"
#include "state/thumbstick_roles.hpp"

namespace vx::sim {
namespace {

bool bound_to(const Widget& control, const std::string& label) {
  if (const auto* b = dynamic_cast<const Button*>(&control)) return b->bound_to(label);
  if (const auto* t = dynamic_cast<const Toggle*>(&control)) return t->bound_to(label);
  return false;
}

bool is_control(const Component& c) {
  return dynamic_cast<const Button*>(&c) != nullptr || dynamic_cast<const Toggle*>(&c) != nullptr;
}

// Gives the operation that open_screen calls by name. parse_command lets five screens through, so
// the last line is reached for "author".
const char* screen_operation(const std::string& screen) {
  if (screen == "main") return "MainScene";
  if (screen == "pregame") return "PregameScene";
  if (screen == "game") return "GameScene";
  if (screen == "intro") return "IntroScene";
  return "AuthorScene";
}

}  // namespace

ScriptRunner::ScriptRunner(World& world, Script script, EventWriter& events, int fps)
    : world_(world),
      script_(std::move(script)),
      events_(events),
      fps_(fps),
      last_status_(TheVariables::status) {
  // The hook holds this, so the destructor has to take it away again, and the world must outlive
  // the runner.
  world_.on_frame_part = [this] { report_status(); };
}

ScriptRunner::~ScriptRunner() { world_.on_frame_part = nullptr; }

std::int64_t ScriptRunner::frames_for(double seconds) const {
  // Rounds to the nearest frame, since a product such as 1.1 * 60 may fall just beside 66. Less
  // than half a frame becomes 0: 0.005 s at 60 frames a second is 0.3, and a wait of that length
  // holds nothing.
  return static_cast<std::int64_t>(std::llround(seconds * fps_));
}

void ScriptRunner::before_frame() {
  // A command that neither waits nor fails leaves all three tests as they were, so several can run
  // before one frame. The end is noticed when the next command is looked for, so a closing `wait`
  // gets all its frames first.
  while (!finished_ && frames_left_ == 0 && key_up_ == nullptr) {
    if (next_ >= script_.commands.size()) {
      finished_ = true;
      break;
    }
    run(script_.commands[next_++]);
    report_status();
  }
}

void ScriptRunner::after_frame() {
  report_status();
  // The key went down in before_frame, so it has been held for exactly one frame.
  if (key_up_ != nullptr) {
    set_key(key_up_->key, false);
    key_up_ = nullptr;
  }
  // The condition is tested before the count, so the last frame allowed can still meet it: with 60
  // frames the failure comes after the 60th test. frames_left_ must be cleared on success, or
  // before_frame would sit out the rest of the limit.
  if (until_ != nullptr) {
    Json value = until_->condition->expression().evaluate(world_);
    if (until_->condition->holds(value)) {
      until_ = nullptr;
      frames_left_ = 0;
    } else if (--frames_left_ <= 0) {
      fail(*until_, value);
    }
  } else if (frames_left_ > 0) {
    --frames_left_;
  }
}

void ScriptRunner::set_key(Key key, bool down) {
  if (key_handler_) {
    key_handler_(key, down);
  } else {
    world_.input().set_key(key, down);
  }
}

void ScriptRunner::run(const Command& c) {
  Input& input = world_.input();
  switch (c.kind) {
    case Command::Kind::wait:
      frames_left_ = frames_for(c.seconds);
      break;
    case Command::Kind::frames:
      frames_left_ = c.frames;
      break;
    case Command::Kind::until: {
      // Tested at once: a condition that already holds costs no frame, and a limit that rounds to
      // 0 frames fails here without a frame being run.
      Json value = c.condition->expression().evaluate(world_);
      if (c.condition->holds(value)) break;
      frames_left_ = frames_for(c.seconds);
      if (frames_left_ <= 0) {
        fail(c, value);
        break;
      }
      // Points into script_.commands, which is not changed after construction, so the address
      // stays good.
      until_ = &c;
      break;
    }
    case Command::Kind::press:
      press(c);
      break;
    case Command::Kind::screen:
      open_screen(c);
      break;
    case Command::Kind::key:
      set_key(c.key, true);
      key_up_ = &c;
      break;
    case Command::Kind::hold:
      set_key(c.key, true);
      break;
    case Command::Kind::release:
      set_key(c.key, false);
      break;
    case Command::Kind::stick:
      move_stick(c);
      break;
    case Command::Kind::pointer: {
      // Down lands at the centre unless told where; up lifts where the
      // finger is, so that a tap stays on its control.
      Vec2 at = c.has_position ? c.position
                : c.on         ? Vec2{kReferenceWidth / 2, kReferenceHeight / 2}
                               : input.pointer_position();
      input.set_pointer(at, c.on);
      break;
    }
    case Command::Kind::set:
      if (c.index) {
        c.field->assign_element(*c.index, c.value);
      } else {
        c.field->assign(c.value);
      }
      break;
    case Command::Kind::expect: {
      Json value = c.condition->expression().evaluate(world_);
      if (!c.condition->holds(value)) fail(c, value);
      break;
    }
    case Command::Kind::print:
      events_.emit("print", Json::object()
                                .add("expr", Json::string(c.expression->text()))
                                .add("value", c.expression->evaluate(world_)));
      break;
    case Command::Kind::dump: {
      Json value;
      if (c.name == "vars") {
        value = dump_record();
      } else if (c.name == "store") {
        value = dump_store(world_.store());
      } else {
        value = dump_objects(world_, c.tag, c.object_name);
      }
      events_.emit("dump", Json::object().add("what", Json::string(c.name)).add("value", value));
      break;
    }
  }
}

void ScriptRunner::press(const Command& c) {
  // The first control in creation order that is named so or bound to that
  // operation and can be tapped now.
  bool matched = false;
  for (Object* o : world_.objects()) {
    for (const auto& component : o->components()) {
      if (!is_control(*component)) continue;
      auto& control = static_cast<Widget&>(*component);
      if (o->name != c.name && !bound_to(control, c.name)) continue;
      matched = true;
      // A match that cannot be tapped is passed over for a later one; the first tap ends the
      // search, so neither list is walked on after it.
      if (control_tappable(control)) {
        tap_control(control);
        return;
      }
    }
  }
  if (!matched) {
    stop_with_error(c, "no control is named or bound to \"" + c.name + "\"");
    return;
  }
  // A player's tap on a hidden or disabled control does nothing either.
  log::warning("press " + c.name + ": the control is not active and interactable; nothing happens");
}

void ScriptRunner::open_screen(const Command& c) {
  Object* switcher = world_.find("SceneController");
  std::vector<Behaviour*> behaviours;
  // Without the object the list stays empty, so a missing object and a missing behaviour end in
  // the same error.
  if (switcher != nullptr) switcher->get_all<Behaviour>(behaviours);
  for (Behaviour* b : behaviours)
    if (b->class_name() == "SceneController") {
      b->call(screen_operation(c.name));
      return;
    }
  stop_with_error(c,
                  "the application scene is not loaded yet (no SceneController); the entrance "
                  "opens it after 1 s, so \"wait 1.1\" first");
}

void ScriptRunner::move_stick(const Command& c) {
  TouchControls* overlay = world_.ui().overlay();
  if (overlay == nullptr) {
    log::warning("stick " + c.name + ": no touch-controls overlay is shown; nothing happens");
    return;
  }
  // The shooting side decides which stick moves and which fires.
  const ThumbstickRoles roles = thumbstick_roles(TheVariables::shotside);
  const std::string_view stick_name = c.name == "move" ? roles.move : roles.shoot;
  Thumbstick* stick = overlay->thumbstick(stick_name).get();
  if (stick == nullptr) {
    log::warning(std::string("stick ") + c.name + ": the overlay has no " +
                 std::string(stick_name) + "; nothing happens");
    return;
  }
  if (c.on) {
    stick->hold(c.position);
  } else {
    stick->release();
  }
}

void ScriptRunner::fail(const Command& c, const Json& value) {
  // Indexed by the value of op(), so the order here must follow that enumeration.
  static const char* const kOps[] = {"==", "!=", "<", "<=", ">", ">="};
  events_.emit("expect", Json::object()
                             .add("line", Json::integer(c.line))
                             .add("source", Json::string(c.source))
                             .add("expr", Json::string(c.condition->expression().text()))
                             .add("op", Json::string(kOps[static_cast<int>(c.condition->op())]))
                             .add("value", value)
                             .add("wanted", c.condition->wanted()));
  until_ = nullptr;
  frames_left_ = 0;
  finished_ = true;
  exit_code_ = kExitFailed;
}

void ScriptRunner::stop_with_error(const Command& c, const std::string& why) {
  error_ = "line " + std::to_string(c.line) + ": " + why;
  events_.emit("error", Json::object()
                            .add("line", Json::integer(c.line))
                            .add("source", Json::string(c.source))
                            .add("text", Json::string(why)));
  finished_ = true;
  exit_code_ = kExitScriptError;
}

// Called after each command, each part of a frame and each frame; a status that changes and
// changes back between two calls is not seen.
void ScriptRunner::report_status() {
  if (TheVariables::status == last_status_) return;
  last_status_ = TheVariables::status;
  events_.emit("status", Json::object().add("value", Json::string(last_status_)));
}

// exit_code_ stays at passed until something fails, so this belongs after finished() has turned
// true.
void ScriptRunner::report_end() {
  events_.emit("end",
               Json::object()
                   .add("frames", Json::integer(static_cast<std::int64_t>(world_.time().frame)))
                   .add("status", Json::string(TheVariables::status))
                   .add("kills", Json::integer(TheVariables::marinekilled))
                   .add("exit", Json::integer(exit_code_)));
}

}  // namespace vx::sim
