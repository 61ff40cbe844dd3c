// The real program plays a script of the simulator's language on SDL's
// offscreen driver: through every screen into a battle with Drovaks, in the
// close and the far view. Its pictures are checked against the layout that
// the same script produces in this process (the run is deterministic): the
// texts are drawn where their widgets are, the HUD's regions show what they
// hold, the counters show their numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "app/client/font_atlas.hpp"
#include "app/client/script_player.hpp"
#include "app/desktop/tests/image_checks.hpp"
#include "app/desktop/tests/offscreen_gl.hpp"
#include "app/desktop/tests/png_file.hpp"
#include "app/desktop/tests/program_runner.hpp"
#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "platform/object.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx::desktop::testing {
namespace {

const std::string kScript =
    std::string(VX_SOURCE_DIR) + "/app/desktop/tests/scripts/play_battle.vxs";

struct Shot {
  int frame;  // 0: the last frame of the script
  const char* name;
};
// The frames the script's comments name.
const Shot kShots[] = {{150, "main"},   {330, "intro"},         {510, "about"},   {750, "pregame"},
                       {1110, "guide"}, {2370, "battle-close"}, {0, "battle-far"}};

struct Label {
  std::string name, text;
  Rect rect;
  Color color;
  float size = 0;
};
struct Layout {
  std::vector<Label> texts;             // those not covered by a panel drawn later
  std::map<std::string, Rect> widgets;  // by object name
  std::vector<Rect> small_views;        // cameras drawing into a part of the screen
};

Layout layout_of(World& world) {
  Layout l;
  std::vector<Rect> panels;  // drawn later than the texts before them
  std::vector<std::pair<Label, std::size_t>> texts;
  for (Object* o : world.objects()) {
    if (!o->active_in_hierarchy()) continue;
    if (auto* w = o->get<Widget>(); w != nullptr && w->visible()) l.widgets[o->name] = w->rect();
    if (auto* cam = o->get<Camera>(); cam != nullptr && cam->enabled && cam->viewport.w < 1)
      l.small_views.push_back({cam->viewport.x * 1280, cam->viewport.y * 720,
                               cam->viewport.w * 1280, cam->viewport.h * 720});
    if (auto* t = o->get<Text>(); t != nullptr && t->visible() && !t->text.empty())
      texts.push_back({{o->name, t->text, t->rect(), t->color, t->font_size}, panels.size()});
    if (auto* img = o->get<Image>(); img != nullptr && img->visible() && img->color.a >= 0.5f)
      panels.push_back(img->rect());
  }
  for (auto& [label, panels_before] : texts) {
    bool covered = false;
    for (std::size_t i = panels_before; i < panels.size(); ++i)
      covered = covered || panels[i].contains(label.rect.center());
    if (!covered) l.texts.push_back(label);
  }
  return l;
}

// Plays the script here, without drawing, and notes the layout at each shot.
std::map<std::string, Layout> replay() {
  reset_the_variables();
  World world{1};
  MemoryStore store;
  std::ostringstream events;
  std::string error;
  int code = 0;
  auto player = client::ScriptPlayer::load(kScript, world, events, error, code);
  EXPECT_NE(player, nullptr) << error;
  std::map<std::string, Layout> out;
  if (!player) return out;
  start_application(world, store);
  for (int n = 1;; ++n) {
    player->before_frame();
    bool over = player->finished();
    if (!over) {
      world.step(1.0 / 60);
      player->after_frame();
      over = player->finished();
    }
    for (const Shot& s : kShots)
      if (s.frame == n || (s.frame == 0 && over)) out[s.name] = layout_of(world);
    if (over) break;
  }
  EXPECT_EQ(player->finish(error), 0) << error;
  reset_the_variables();
  return out;
}

// Pixels of the text's own colour inside its box.
int ink(const client::RgbaImage& img, Rect r, Color c) {
  int n = 0;
  Rgb want{c.r, c.g, c.b};
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
      if (distance(pixel(img, x, y), want) < 0.3f) ++n;
  return n;
}

// Whether any pixel of the text's colour lies in the columns x0 .. x1 of
// the box's rows.
bool inked(const client::RgbaImage& img, Rect r, Color c, float x0, float x1) {
  Rgb want{c.r, c.g, c.b};
  x0 = std::max(x0, r.x);
  x1 = std::min(x1, r.x + r.w);
  for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x)
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      if (distance(pixel(img, x, y), want) < 0.3f) return true;
  return false;
}

float mean_difference(const client::RgbaImage& a, const client::RgbaImage& b, Rect r) {
  float sum = 0;
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); y += 2)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); x += 2, ++n)
      sum += distance(pixel(a, x, y), pixel(b, x, y));
  return n == 0 ? 0 : sum / static_cast<float>(n);
}

client::RgbaImage picture(const std::string& dir, const std::string& name) {
  std::string path = dir + "/" + name + ".png";
  std::printf("picture: %s\n", path.c_str());
  return load_png(path);
}

// One run of the program (it takes a while on a software rasteriser), then
// its output and its pictures.
TEST(DesktopPlay, ThroughEveryScreenIntoABattleWithDrovaks) {
  const std::string dir = output_path("play");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string args = "--size 1280x720 --script '" + kScript + "'";
  for (const Shot& s : kShots) {
    std::string path = dir + "/" + s.name + ".png";
    if (s.frame > 0)
      args += " --screenshot-at " + std::to_string(s.frame) + ":'" + path + "'";
    else
      args += " --screenshot '" + path + "'";
  }
  const ProgramResult run = run_program(offscreen_env(dir), args);
  ASSERT_EQ(run.exit_code, 0) << run.output;

  // The same events as headless: the screens in order and the closing line.
  const char* screens[] = {"\"intro\"", "\"main\"", "\"author\"", "\"pregame\"", "\"game\""};
  std::size_t at = 0;
  for (const char* s : screens) {
    at = run.output.find(s, at);
    ASSERT_NE(at, std::string::npos) << s << " in\n" << run.output;
  }
  EXPECT_NE(run.output.find("\"event\":\"end\""), std::string::npos);
  EXPECT_NE(run.output.find("\"exit\":0"), std::string::npos);

  // Every screen shows its texts where the layout puts them.
  std::map<std::string, Layout> layouts = replay();
  for (const Shot& s : kShots) {
    client::RgbaImage img = picture(dir, s.name);
    ASSERT_EQ(img.width, 1280) << s.name;
    ASSERT_EQ(img.height, 720) << s.name;
    EXPECT_GT(colour_count(img), 40u) << s.name << " is blank";
    const Layout& l = layouts[s.name];
    int drawn = 0, checked = 0;
    std::string missing;
    for (const Label& t : l.texts) {
      if (t.size < 14 || t.rect.x < 0 || t.rect.y < 0 || t.rect.x + t.rect.w > 1280 ||
          t.rect.y + t.rect.h > 720)
        continue;
      ++checked;
      if (ink(img, t.rect, t.color) >= 6)
        ++drawn;
      else
        missing += " " + t.name + "(\"" + t.text.substr(0, 20) + "\")";
    }
    EXPECT_GT(checked, 0) << s.name;
    EXPECT_GE(drawn * 10, checked * 8) << s.name << ": texts not drawn:" << missing;
  }

  // The battle's HUD shows its regions and counters, in both views.
  client::FontAtlas font;
  std::string error;
  ASSERT_TRUE(font.load(client::FontAtlas::default_directory(), error)) << error;
  for (const char* view : {"battle-close", "battle-far"}) {
    client::RgbaImage img = picture(dir, view);
    Layout& l = layouts[view];
    for (const char* w : {"HealthSlider", "DestroyCounter", "ActiveCounter", "PauseBtn",
                          "HealthBtn", "GhostBtn", "CameraBtn"})
      ASSERT_TRUE(l.widgets.count(w)) << view << " lacks " << w;

    // The health bar: its green fill from the left.
    Rect bar = l.widgets["HealthSlider"];
    Rgb fill = mean(img, static_cast<int>(bar.x + 4), static_cast<int>(bar.y + 4),
                    static_cast<int>(bar.x + bar.w * 0.3f), static_cast<int>(bar.y + bar.h - 4));
    EXPECT_GT(fill.g, fill.r + 0.3f) << view;
    EXPECT_GT(fill.g, fill.b + 0.3f) << view;

    // The counters show their numbers: centred, ink from where the font
    // starts them to where it ends them, none just beyond.
    int counters = 0;
    for (const Label& t : l.texts) {
      if (t.name != "DestroyCounter" && t.name != "ActiveCounter") continue;
      ++counters;
      const float w = font.line_width(t.text, t.size, false);
      const float start = t.rect.x + (t.rect.w - w) / 2, end = start + w;
      const std::string what = std::string(view) + " " + t.name + " \"" + t.text + "\"";
      EXPECT_TRUE(inked(img, t.rect, t.color, start - 1, start + 4)) << what;
      EXPECT_TRUE(inked(img, t.rect, t.color, end - 4, end + 1)) << what;
      EXPECT_FALSE(inked(img, t.rect, t.color, start - 8, start - 3)) << what;
      EXPECT_FALSE(
          inked(img, t.rect, t.color, end + 3, std::min(end + 8, t.rect.x + t.rect.w - 12)))
          << what;
    }
    EXPECT_EQ(counters, 2) << view;

    // The small map: the map camera's view of the field inside its frame.
    ASSERT_EQ(l.small_views.size(), 1u) << view;
    Rect map = l.small_views[0];
    const int mid = static_cast<int>(map.y + map.h / 2);
    Rgb rim = mean(img, static_cast<int>(map.x - 4), mid, static_cast<int>(map.x - 1), mid + 20);
    Rgb inside =
        mean(img, static_cast<int>(map.x + map.w * 0.2f), static_cast<int>(map.y + map.h * 0.2f),
             static_cast<int>(map.x + map.w * 0.8f), static_cast<int>(map.y + map.h * 0.8f));
    EXPECT_GT(distance(rim, inside), 0.2f) << view << " map frame";
    EXPECT_GT(colour_count_in(img, map), 12u) << view << " the map shows the field";
  }
  // The two views see the battle differently.
  client::RgbaImage close = picture(dir, "battle-close"), far = picture(dir, "battle-far");
  EXPECT_GT(mean_difference(close, far, {200, 160, 880, 420}), 0.1f);
}

}  // namespace
}  // namespace vx::desktop::testing
