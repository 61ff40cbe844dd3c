#include "content/screens.hpp"

#include "content/author_screen.hpp"
#include "content/battle_screen.hpp"
#include "content/intro_screen.hpp"
#include "content/main_screen.hpp"
#include "content/pregame_screen.hpp"
#include "content/ui_kit.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"
#include "quality/auto_quality_fps.hpp"
#include "quality/lowest_quality_at_start.hpp"
#include "scenes/entrance_controller.hpp"
#include "scenes/scene_controller.hpp"
#include "state/game_setup.hpp"

namespace vx {
void register_scenes(World& world) {
  world.register_scene(kEntranceScene, [](World& w) {
    Object& entrance = w.create("Entrance");
    entrance.add<EntranceController>();
    w.create("EntranceCamera", &entrance).add<Camera>();
    ui::title(entrance, "EntranceTitle", "Vantorix");
  });
  world.register_scene(kApplicationScene, [](World& w) {
    Object& setup = w.create("GameSetup");
    setup.add<GameSetup>();
    // Quality starts at the lowest level and climbs while frames keep up
    // with a 60 Hz display. Measured on a two-core software rasteriser, a
    // step up the ladder costs at most about 1.3 times the frame below it
    // (the top level's smoothing is a filtered read in the pass that scales
    // every level's image anyway), so the band, 58 / 42 = 1.38, is wider than
    // any step: a rate above the top stays inside it after the step up, and
    // one below the bottom after the step down, and the watcher cannot swing
    // between two levels. The floor is as high as that allows, so a level
    // that falls behind is left while its frames are still well under 33 ms.
    Object& quality = w.create("Quality");
    quality.add<Lowest_Quality_At_Start>();
    auto& watcher = quality.add<Auto_Quality_FPS>();
    watcher.TargetFPS_min = 42;
    watcher.TargetFPS_max = 58;
    Object& switcher = w.create("SceneController");
    auto& sc = switcher.add<SceneController>();
    sc.mainscene = main_screen();
    sc.pregamescence = pregame_screen();
    sc.gamescence = game_screen();
    sc.introscence = intro_screen();
    sc.authorscence = author_screen();
    // The application scene opens on the main menu, matching currentscene "main".
    w.instantiate(sc.mainscene, sc.objectposition, switcher.rotation());
  });
}

}  // namespace vx
