// The procedural sprites, the text layout and the synthesised sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/client/font_atlas.hpp"
#include "app/client/sprite_atlas.hpp"
#include "content/art/sprite_art.hpp"
#include "content/audio/synth.hpp"

namespace vx::desktop {
namespace {

// Checks the front end's assets by their output: sprites by the alpha of their rasterised pixels,
// text by the glyph quads a layout yields, sounds by their samples. The text tests share one font
// atlas, loaded once for the suite, while the others build what they need. The last test runs the
// game's screens in a world and looks up the clip and sprite names its objects hold, which ties
// the names in the scenes to those the synthesiser and the art know.
float alpha_share(const client::RgbaImage& img, int x0, int y0, int x1, int y1) {
  int n = 0, lit = 0;
  // The far edges x1 and y1 are left out, so 0, 0, 64, 64 covers a whole 64-pixel image. A pixel
  // takes four bytes with alpha last, and counts as lit above 128, about half opaque.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n)
      if (img.pixels[static_cast<std::size_t>(y * img.width + x) * 4 + 3] > 128) ++lit;
  // An empty rectangle gives 0 instead of a division by zero.
  return n == 0 ? 0 : static_cast<float>(lit) / static_cast<float>(n);
}

TEST(DesktopSprites, EverySpriteTheGameNamesIsDrawn) {
  std::vector<std::string> names = {
      "PlayerDead", "PlayerActive", "PlayerWaiting", "PlayerSelected",
      "CloseUp",    "FarOut",       "cursor_move",   "cursor_crosshair_activated",
      "MapFrame",   "BtnBorder",    "BtnFill"};
  for (int i = 1; i <= 8; ++i) names.push_back("Squad" + std::to_string(i));
  client::SpriteAtlas atlas(64);
  for (const std::string& name : names) {
    const art::Sprite* s = art::find_sprite(name);
    ASSERT_NE(s, nullptr) << name;
    client::RgbaImage img = client::rasterise_sprite(*s, 64);
    // Of 64 x 64 = 4096 pixels at least 205 must be lit.
    EXPECT_GT(alpha_share(img, 0, 0, 64, 64), 0.05f) << name << " is empty";
    const Rect* cell = atlas.find(name);
    ASSERT_NE(cell, nullptr) << name;
    EXPECT_GT(cell->w, 0);
    EXPECT_LE(cell->x + cell->w, 1.0f);
  }
  EXPECT_EQ(atlas.find("no such sprite"), nullptr);
}

TEST(DesktopSprites, FramesAreHollowAndPortraitsDiffer) {
  for (const char* frame : {"PlayerActive", "PlayerWaiting", "PlayerSelected"}) {
    client::RgbaImage img = client::rasterise_sprite(*art::find_sprite(frame), 64);
    // A strip along the top edge, 40 x 3 = 120 pixels with the corners left out: more than 108
    // must be lit. The middle, 32 x 32 = 1024 pixels, may have at most 51.
    EXPECT_GT(alpha_share(img, 12, 0, 52, 3), 0.9f) << frame << " has a border";
    EXPECT_LT(alpha_share(img, 16, 16, 48, 48), 0.05f) << frame << " shows the portrait";
  }
  // The fallen frame crosses the portrait out.
  client::RgbaImage dead = client::rasterise_sprite(*art::find_sprite("PlayerDead"), 64);
  // The centre is where the strokes of a cross meet: at least 58 of these 64 pixels must be lit.
  EXPECT_GT(alpha_share(dead, 28, 28, 36, 36), 0.9f);

  std::vector<client::RgbaImage> portraits;
  for (int i = 1; i <= 8; ++i)
    portraits.push_back(
        client::rasterise_sprite(*art::find_sprite("Squad" + std::to_string(i)), 32));
  // Each pair is compared once, 28 pairs for the eight portraits.
  for (std::size_t a = 0; a < portraits.size(); ++a)
    for (std::size_t b = a + 1; b < portraits.size(); ++b)
      EXPECT_NE(portraits[a].pixels, portraits[b].pixels) << "Squad" << a + 1 << " Squad" << b + 1;
}

TEST(DesktopSprites, EdgesAreSmoothed) {
  art::Sprite disc{"disc", {{art::Shape::Kind::circle, {{0.5f, 0.5f}}, 0.4f, 0, {1, 1, 1, 1}}}};
  client::RgbaImage img = client::rasterise_sprite(disc, 32);
  int partial = 0;
  // Walks the alpha bytes alone. A hard-edged disc would have only 0 and 255 there; values between
  // come from pixels its outline covers in part.
  for (std::size_t i = 3; i < img.pixels.size(); i += 4)
    if (img.pixels[i] > 0 && img.pixels[i] < 255) ++partial;
  EXPECT_GT(partial, 20);
}

// The atlas is loaded once for all the tests of this fixture. A failed load leaves font_ null and
// its reason in error_; SetUp() then fails each test with that reason before the body can use the
// null pointer.
class DesktopText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new client::FontAtlas;
    if (!font_->load(client::FontAtlas::default_directory(), error_)) {
      delete font_;
      font_ = nullptr;
    }
  }
  static void TearDownTestSuite() { delete font_; }
  void SetUp() override { ASSERT_NE(font_, nullptr) << error_; }
  static client::FontAtlas* font_;
  static std::string error_;
};
client::FontAtlas* DesktopText::font_ = nullptr;
std::string DesktopText::error_;

TEST_F(DesktopText, LinesAlignInTheirBox) {
  std::vector<client::GlyphQuad> q;
  const Rect box{100, 50, 400, 60};
  // The box spans x from 100 to 500. Left-aligned text must stay in its left half and
  // right-aligned text in its right half, so the limits tell the alignments apart without knowing
  // the exact width of the text.
  struct Case {
    Text::Align align;
    float left, right;  // where the line may start and end
  } cases[] = {{Text::Align::left, 100, 300},
               {Text::Align::right, 300, 500},
               {Text::Align::center, 150, 450}};
  for (const Case& c : cases) {
    q.clear();
    font_->layout("Kills 42", 24, false, c.align, box, 1, q);
    // Eight characters, but the space yields no quad.
    ASSERT_EQ(q.size(), 7u) << "one quad a visible character";
    EXPECT_GE(q.front().box.x, c.left - 3);
    EXPECT_LE(q.back().box.x + q.back().box.w, c.right + 3);
    float top = 1e9f, bottom = -1e9f;
    // The line's height is taken from its glyphs, from the highest top to the lowest bottom; the
    // middle must lie within 6 of the box's centre, 50 + 60 / 2 = 80.
    for (const client::GlyphQuad& g : q) {
      top = std::min(top, g.box.y);
      bottom = std::max(bottom, g.box.y + g.box.h);
    }
    EXPECT_NEAR((top + bottom) / 2, box.y + box.h / 2, 6) << "centred vertically";
  }
  float w = font_->line_width("Kills 42", 24, false);
  q.clear();
  font_->layout("Kills 42", 24, false, Text::Align::center, box, 1, q);
  // Centred text leaves half of the unused width on its left, which also holds line_width() to
  // what layout() does.
  EXPECT_NEAR(q.front().box.x, box.x + (box.w - w) / 2, 3);
}

TEST_F(DesktopText, LongTextWrapsAtWordsAndNewlines) {
  std::vector<client::GlyphQuad> q;
  font_->layout("one two three four five six seven eight nine ten", 20, false, Text::Align::left,
                {0, 0, 150, 400}, 1, q);
  float max_right = 0;
  std::vector<float> lines;
  for (const client::GlyphQuad& g : q) {
    max_right = std::max(max_right, g.box.x + g.box.w);
    // Tops differ a little within a line, as between "t" and "e", so a new line counts only when a
    // glyph starts more than 10 below the first glyph of the line before.
    if (lines.empty() || g.box.y > lines.back() + 10) lines.push_back(g.box.y);
  }
  EXPECT_LE(max_right, 152);
  EXPECT_GE(lines.size(), 3u);
  q.clear();
  font_->layout("A\nB", 20, true, Text::Align::left, {0, 0, 500, 100}, 1, q);
  ASSERT_EQ(q.size(), 2u);
  // The newline yields no quad of its own: it moves the next glyph down and back to the left edge.
  EXPECT_GT(q[1].box.y, q[0].box.y + 15);
  EXPECT_NEAR(q[1].box.x, q[0].box.x, 3);
}

TEST(DesktopFont, AMissingFontNamesItsFileAndPackage) {
  client::FontAtlas font;
  std::string error;
  EXPECT_FALSE(font.load("/nonexistent/fonts", error));
  EXPECT_NE(error.find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << error;
  EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
}

TEST(DesktopSounds, EveryClipIsMadeTheSameEachTimeAndStaysInRange) {
  for (const std::string& name : audio::clip_names()) {
    audio::Clip a = audio::synthesize(name, 22050);
    ASSERT_FALSE(a.samples.empty()) << name;
    float peak = 0, energy = 0;
    for (float s : a.samples) {
      // Needed before the peak is taken: std::max keeps its first argument when compared with a
      // NaN, so a NaN sample would leave the peak unchanged.
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::fabs(s));
      energy += s * s;
    }
    EXPECT_LE(peak, 1.0f) << name;
    // The mean square, not the sum, so that long and short clips meet the same limit: a root mean
    // square of about 0.003.
    EXPECT_GT(energy / static_cast<float>(a.samples.size()), 1e-5f) << name << " is silent";
    // A second synthesis must match sample for sample, so any noise in a clip has to come out the
    // same on each call.
    EXPECT_EQ(audio::synthesize(name, 22050).samples, a.samples) << name;
  }
}

TEST(DesktopSounds, MusicLoopsAndEffectsAreShort) {
  for (const char* music : {"main_theme", "pregame_music", "battle_theme", "intro_music"}) {
    ASSERT_TRUE(audio::known_clip(music)) << music;
    audio::Clip c = audio::synthesize(music, 8000);
    EXPECT_TRUE(c.music);
    // At a rate of 8000 this is more than 64,000 samples, eight seconds for a single channel; the
    // effects below must stay under 24,000, or three seconds.
    EXPECT_GT(c.samples.size(), 8000u * 8) << music << " is a loop of some length";
  }
  for (const char* effect :
       {"gun_normal", "gun_laser", "gun_rocket", "drovak_shot", "drovak_explosion", "pickup_charge",
        "pickup_health", "click", "powerup", "going_ghost", "trooper_won", "trooper_dying",
        "won_jingle", "lost_jingle", "zone_close"}) {
    ASSERT_TRUE(audio::known_clip(effect)) << effect;
    audio::Clip c = audio::synthesize(effect, 8000);
    EXPECT_FALSE(c.music);
    EXPECT_LT(c.samples.size(), 8000u * 3) << effect;
  }
  // The three weapons sound different.
  EXPECT_NE(audio::synthesize("gun_normal", 8000).samples.size(),
            audio::synthesize("gun_laser", 8000).samples.size());
  EXPECT_FALSE(audio::known_clip("no such sound"));
  // An unknown name still yields samples, so only known_clip() tells a misspelt name from a real
  // one.
  EXPECT_FALSE(audio::synthesize("no such sound", 8000).samples.empty()) << "a blip instead";
}

}  // namespace
}  // namespace vx::desktop

#include "content/application.hpp"
#include "platform/audio.hpp"
#include "platform/memory_store.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"

namespace vx::desktop {
namespace {

// Every sound a screen's sources hold, and every sprite its images show,
// is one the synthesiser and the art know: a misnamed one would be heard as
// a blip or seen as a plain box.
TEST(DesktopAssets, TheScreensNameOnlyKnownSoundsAndSprites) {
  reset_the_variables();
  TheVariables::guide = 0;
  World world{1};
  MemoryStore store;
  start_application(world, store);
  for (int i = 0; i < 70; ++i) world.step(1.0 / 60);
  auto* sc = world.find("SceneController")->get<SceneController>();
  // The screens are opened one after another in the same world, the battle last.
  void (SceneController::*screens[])() = {
      &SceneController::MainScene, &SceneController::IntroScene, &SceneController::AuthorScene,
      &SceneController::PregameScene, &SceneController::GameScene};
  // A set, so that a name met again in hundreds of frames is reported once, and the run goes on to
  // gather all the others before it fails.
  std::set<std::string> unknown;
  std::size_t most_drovaks = 0;
  for (auto open : screens) {
    (sc->*open)();
    // The battle long enough for the first Drovaks to come in and fire.
    const int frames = open == &SceneController::GameScene ? 1500 : 240;
    for (int i = 0; i < frames; ++i) {
      world.step(1.0 / 60);
      // The highest count over all frames, since Drovaks may be gone again by the end. Without it
      // the test could pass on an empty field, having heard none of their sounds.
      most_drovaks = std::max(most_drovaks, world.find_all_with_tag("Enemy").size());
      for (Object* o : world.objects()) {
        if (auto* src = o->get<AudioSource>()) {
          // A source can hold its own clip and a one-shot besides; an empty name means none and is
          // passed over.
          for (const std::string& clip : {src->clip, src->one_shot()})
            if (!clip.empty() && !audio::known_clip(clip)) unknown.insert("sound " + clip);
        }
        if (auto* img = o->get<Image>(); img != nullptr && !img->sprite.empty())
          if (art::find_sprite(img->sprite) == nullptr) unknown.insert("sprite " + img->sprite);
      }
    }
  }
  std::string names;
  for (const std::string& n : unknown) names += n + "; ";
  EXPECT_TRUE(unknown.empty()) << names;
  EXPECT_GT(most_drovaks, 0u) << "the battle ran with Drovaks on the field";
  // These variables outlive the world, so they are put back for whichever test runs next.
  reset_the_variables();
}

}  // namespace
}  // namespace vx::desktop
