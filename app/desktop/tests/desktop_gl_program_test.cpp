// The real program, started as a player or a test would start it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/desktop/tests/image_checks.hpp"
#include "app/desktop/tests/offscreen_gl.hpp"
#include "app/desktop/tests/png_file.hpp"
#include "app/desktop/tests/program_runner.hpp"

namespace vx::desktop::testing {
namespace {

// Runs the desktop program with a chosen environment and arguments and judges it from outside: by
// its exit code, its output and the files it leaves. Tests that need files take an emptied
// directory from fresh_dir, pass it to offscreen_env for the run's environment and put their
// stores, scripts and pictures in it. The expected exit codes fall into three groups: 0 for a run
// that ends normally, 1 for surroundings the program cannot start in or a store it refuses, 2 for
// an option or script it cannot use.
std::string fresh_dir(const std::string& name) {
  std::string dir = output_path(name);
  // Files left by an earlier run go first: some tests count the directory's entries, and an old
  // picture could pass for a new one. A directory that is not there yet is no error here.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(DesktopProgram, VersionHelpAndBadOptions) {
  ProgramResult v = run_program("", "--version");
  EXPECT_EQ(v.exit_code, 0);
  EXPECT_NE(v.output.find("vantorix "), std::string::npos);
  ProgramResult h = run_program("", "--help");
  EXPECT_EQ(h.exit_code, 0);
  // An option is checked against the help text only when it stands in this list, so a new one has
  // to be added here too.
  for (const char* option : {"--store", "--seed", "--size", "--fullscreen", "--script", "--frames",
                             "--screenshot", "--version", "--help"})
    EXPECT_NE(h.output.find(option), std::string::npos) << option;
  ProgramResult bad = run_program("", "--size huge");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.output.find("--size"), std::string::npos);
}

TEST(DesktopProgram, WithoutADisplayItSaysSoAndExits) {
  // SDL_VIDEODRIVER is taken out along with the two display variables: if the tests themselves run
  // with an offscreen driver set, the program would inherit it and start without a display.
  ProgramResult r = run_program("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 1");
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("no display found"), std::string::npos) << r.output;
}

TEST(DesktopProgram, AMissingFontIsNamedWithItsPackage) {
  std::string dir = fresh_dir("no-font");
  // The space before the extra variable keeps it apart from what offscreen_env returns. The
  // message must hold the directory given here joined with the font's file name, which shows that
  // the override was followed.
  ProgramResult r = run_program(offscreen_env(dir) + " VX_FONT_DIR=/nonexistent", "--frames 1");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("apt-get install fonts-dejavu-core"), std::string::npos) << r.output;
}

TEST(DesktopProgram, AnUnusableOpenGlIsNamedWithItsPackages) {
  std::string dir = fresh_dir("no-gl");
  // SDL loads its EGL library from this path, so a file that does not exist makes OpenGL fail
  // while the offscreen video driver itself is still there.
  ProgramResult r = run_program(offscreen_env(dir) + " SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so",
                                "--frames 1");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("no usable OpenGL"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("libgl1-mesa-dri"), std::string::npos) << r.output;
}

TEST(DesktopProgram, OpensAtTheMainMenu) {
  std::string dir = fresh_dir("menu");
  std::string shot = dir + "/menu.png";
  ProgramResult r = run_program(offscreen_env(dir), "--frames 150 --screenshot '" + shot + "'");
  // Fatal, since without a successful run there is no picture to load below.
  ASSERT_EQ(r.exit_code, 0) << r.output;
  client::RgbaImage img = load_png(shot);
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  std::printf("picture: %s\n", shot.c_str());
  EXPECT_GT(colour_count(img), 40u) << "a picture, not a blank";
  // The title in white at the top, the play button in the lower middle.
  Rgb back = pixel(img, 640, 30);
  // The box is 400 by 80 pixels, centred on the 1280 wide picture. Letters fill only a part of
  // their box, so 5 per cent, 1600 of its 32000 pixels, is enough.
  EXPECT_GT(coverage(img, 440, 70, 840, 150, back, 0.5f), 0.05f) << "title text";
  Rgb play = mean(img, 560, 600, 600, 615);
  EXPECT_GT(distance(play, back), 0.3f) << "play button";
  // The 3D view behind: the floor the troopers stand on, lit, not black.
  Rgb floor = mean(img, 100, 520, 300, 560);
  EXPECT_GT(floor.r + floor.g + floor.b, 0.3f) << "the scene is drawn";
  // Brightness alone would also pass for a plain light background, so the floor must differ from
  // the colour at the top as well.
  EXPECT_GT(distance(floor, back), 0.05f);
}

}  // namespace
}  // namespace vx::desktop::testing

namespace vx::desktop::testing {
namespace {

TEST(DesktopProgram, ACorruptStoreIsSetAsideAndTheGameStarts) {
  std::string dir = fresh_dir("corrupt-store");
  std::string store = dir + "/vantorix.db";
  {
    // The text does not begin with the header of an SQLite file, so SQLite cannot read it as a
    // database. The file is closed before the program starts, so that the words are on disk by
    // then.
    FILE* f = std::fopen(store.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a database, it is a few words", f);
    std::fclose(f);
  }
  ProgramResult r = run_program(offscreen_env(dir), "--store '" + store + "' --frames 90");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("first run"), std::string::npos) << r.output;
  int set_aside = 0;
  // rfind with position 0 tests only the start of the name. The dot at the end of the prefix keeps
  // the new vantorix.db itself out of the count; a name such as vantorix.db.old would be counted.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().rfind("vantorix.db.", 0) == 0) ++set_aside;
  EXPECT_EQ(set_aside, 1) << "the unreadable file is kept beside the new one";
}

TEST(DesktopProgram, AnotherProgramsDatabaseNamedByStoreIsRefusedAndLeftAsItWas) {
  std::string dir = fresh_dir("foreign-store");
  std::string store = dir + "/theirs.db";
  {
    // A sound SQLite file with a table of its own, unlike the unreadable one above: this one must
    // be refused, not moved aside. It is closed before its bytes are read, so the copy below is of
    // the finished file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE customers(name); INSERT INTO customers VALUES('Ada');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  std::ifstream before_file(store, std::ios::binary);
  // The whole file is kept as bytes, because a comparison of tables would miss a changed header or
  // an added page.
  const std::string before{std::istreambuf_iterator<char>(before_file), {}};
  ProgramResult r = run_program(offscreen_env(dir), "--store '" + store + "' --frames 30");
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("another program"), std::string::npos) << r.output;
  std::ifstream after_file(store, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after_file), {}), before);
  int files = 0;
  // No dot at the end of the prefix here, so theirs.db counts itself and so would
  // theirs.db-journal, theirs.db-wal or theirs.db.old. A count of 1 leaves only the original.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files += entry.path().filename().string().rfind("theirs.db", 0) == 0 ? 1 : 0;
  EXPECT_EQ(files, 1) << "no journal, log or set-aside copy beside it";
}

TEST(DesktopProgram, WithoutSoundOneLineAndTheGameRuns) {
  // No such back end; a back end whose device fails to open, whose SDL audio
  // the program quits again while the game runs.
  for (const char* sound : {"SDL_AUDIODRIVER=nonexistent",
                            "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent-dir/sound.raw"}) {
    SCOPED_TRACE(sound);
    std::string dir = fresh_dir("no-sound");
    std::string env = offscreen_env(dir);
    // 21 is the length of "SDL_AUDIODRIVER=dummy", so exactly that setting is swapped for the
    // case's own. offscreen_env has to contain it word for word: otherwise find gives npos and
    // replace throws.
    env.replace(env.find("SDL_AUDIODRIVER=dummy"), 21, sound);
    ProgramResult r = run_program(env, "--frames 30");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    std::size_t first = r.output.find("audio:");
    ASSERT_NE(first, std::string::npos) << r.output;
    // Searching on from one past the first hit finds any second line about audio, so the two
    // checks together mean exactly one.
    EXPECT_EQ(r.output.find("audio:", first + 1), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("runs silent"), std::string::npos) << r.output;
  }
}

TEST(DesktopProgram, WithADeviceItSaysWhichAndTheGameRuns) {
  ProgramResult r = run_program(offscreen_env(fresh_dir("sound")), "--frames 30");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  // offscreen_env chooses SDL's dummy audio driver, and the line has to name it.
  std::size_t first = r.output.find("audio: dummy at ");
  ASSERT_NE(first, std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("audio:", first + 1), std::string::npos) << r.output;
}

}  // namespace
}  // namespace vx::desktop::testing

namespace vx::desktop::testing {
namespace {

TEST(DesktopProgram, AScriptThatCannotBeReadEndsWithTwo) {
  std::string dir = fresh_dir("script-dir");
  // A directory stands in for the script: the path exists but cannot be read as a file, and the
  // message must carry the system's own reason.
  ProgramResult r = run_program(offscreen_env(dir), "--script '" + dir + "'");
  EXPECT_EQ(r.exit_code, 2) << r.output;
  EXPECT_NE(r.output.find("cannot read the script " + dir + ": Is a directory"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("\"event\":\"end\""), std::string::npos) << "nothing is played";
}

TEST(DesktopProgram, AShotBeyondTheEndOfAScriptIsTakenFromItsLastFrame) {
  std::string dir = fresh_dir("late-shot");
  std::string script = dir + "/short.vxs";
  {
    FILE* f = std::fopen(script.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("frames 5\n", f);
    std::fclose(f);
  }
  std::string early = dir + "/early.png", late = dir + "/late.png";
  // --screenshot-at takes a frame number, a colon and a path, and may be given more than once. The
  // script lasts 5 frames and the run's last frame is 6, so the shot for frame 2 comes in time and
  // the one for frame 500 has to fall back to frame 6.
  ProgramResult r = run_program(offscreen_env(dir), "--size 320x180 --script '" + script +
                                                        "' --screenshot-at 2:'" + early +
                                                        "' --screenshot-at 500:'" + late + "'");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(load_png(early).width, 320);
  EXPECT_EQ(load_png(late).width, 320) << r.output;
  EXPECT_NE(r.output.find("screenshot of frame 500 saved from frame 6, the last one: " + late),
            std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace vx::desktop::testing
