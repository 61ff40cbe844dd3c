// The battle controller's start, its every-frame dispatch on the battle
// status, pause, resume, start of play, the new-battle reset and leaving.
#include "battle/game_controller.hpp"

#include <string>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/thumbstick_roles.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

// A reference that resolves to no object is skipped, so a part left unset in the scene does not
// stop the caller.
void set_active(const ObjectRef& ref, bool active) {
  if (Object* o = ref.get()) o->set_active(active);
}

void set_enabled(const Ref<Text>& ref, bool enabled) {
  if (Text* t = ref.get()) t->enabled = enabled;
}

// The win test, made each frame before any status is acted on: reaching the
// kill total wins in every status but those in which the battle has already
// ended or is being replayed or left.
bool kill_total_reached() {
  using V = TheVariables;
  // update() makes this test before it looks for a rule. Without the exclusions a won battle would
  // be set to kGameOverWon again on each frame, and the rule that starts the won sequence would
  // never be reached.
  const std::string& status = V::status;
  return V::marinekilled >= V::marinestotal && status != battle_status::kGameOver &&
         status != battle_status::kGameOverWon && status != battle_status::kReload &&
         status != battle_status::kQuitingOver;
}

bool squad_member_left() {
  const auto& alive = TheVariables::squadstatus;
  return alive[0] != 0 || alive[1] != 0 || alive[2] != 0;
}

// The clip must be set before EndingSound() starts, because that sequence plays whatever clip the
// source holds. The three sequences overlap: the jingle rises while the music fades and the
// messages run.
void start_won_sequence(GameController& c) {
  if (AudioSource* effects = c.GameEffects.get()) effects->clip = c.GameWon;
  c.start_sequence(c.EndingSound());
  c.start_sequence(c.StoppingSound());
  c.start_sequence(c.WonGame());
}

// What the controller does with a status on its next frame. The first rule
// whose status matches and whose condition (if any) holds sets the next
// status, then runs its actions; a status no rule names is left as it is.
struct StatusRule {
  const char* status;
  bool (*holds)();
  const char* next;
  void (*act)(GameController&);
};

// Order matters where a status appears twice. For kPlayerDead the conditional row must come first:
// squadstatus {0, 1, 1} leads to kReloadingPlayer, and {0, 0, 0} falls through to kGameOver. Each
// row moves on to a different status, so its action runs once per request and not on every frame.
constexpr StatusRule kStatusRules[] = {
    {battle_status::kPausing, nullptr, battle_status::kPaused,
     [](GameController& c) { c.PauseGame(); }},
    {battle_status::kResuming, nullptr, battle_status::kPlaying,
     [](GameController& c) { c.ResumeGame(); }},
    {battle_status::kStarting, nullptr, battle_status::kPlaying,
     [](GameController& c) { c.startinggame(); }},
    {battle_status::kLoading, nullptr, battle_status::kLoading2,
     [](GameController& c) { c.invoke("loadsavedgame", 0.45); }},
    {battle_status::kReload, nullptr, battle_status::kReload2,
     [](GameController& c) {
       c.ResetVariables();
       c.Reloading();  // ends in "Starting"
     }},
    {battle_status::kPlayerDead, squad_member_left, battle_status::kReloadingPlayer,
     [](GameController& c) { c.invoke("ReloadPlayer", 3); }},
    {battle_status::kPlayerDead, nullptr, battle_status::kGameOver,
     [](GameController& c) {
       c.savingendgame();
       c.invoke("LoseGame", 2.5);
     }},
    {battle_status::kQuitingPaused, nullptr, battle_status::kSaved,
     [](GameController& c) { c.QuitGame(); }},
    {battle_status::kQuitingOver, nullptr, battle_status::kNotStarted,
     [](GameController& c) {
       c.ResetVariables();
       c.QuitGame();
     }},
    {battle_status::kGameOverWon, nullptr, battle_status::kGameOver, start_won_sequence},
};

// The result points into the constant table, so it stays valid even when the action changes the
// status that was matched. Null means there is nothing to do this frame.
const StatusRule* rule_for(const std::string& status) {
  for (const StatusRule& rule : kStatusRules)
    if (status == rule.status && (rule.holds == nullptr || rule.holds())) return &rule;
  return nullptr;
}

}  // namespace

// Delayed calls in this class name their method by string, as in invoke("Spawn", 5). Those strings
// match the names listed here, so rename both together.
const Operations& GameController::operations() const {
  static const Operations ops = Operations::of<GameController>(
      "GameController", {{"PauseGame", &GameController::PauseGame},
                         {"ResumeGame", &GameController::ResumeGame},
                         {"startinggame", &GameController::startinggame},
                         {"ResetVariables", &GameController::ResetVariables},
                         {"QuitGame", &GameController::QuitGame},
                         {"QuitGame_Step2", &GameController::QuitGame_Step2},
                         {"Spawn", &GameController::Spawn},
                         {"LoadPlayer", &GameController::LoadPlayer},
                         {"ReloadPlayer", &GameController::ReloadPlayer},
                         {"Reloading", &GameController::Reloading},
                         {"ResetPlayerStats", &GameController::ResetPlayerStats},
                         {"ResetGameBoard", &GameController::ResetGameBoard},
                         {"LoadSquadIcons", &GameController::LoadSquadIcons},
                         {"UpdateSquadIconStatus", &GameController::UpdateSquadIconStatus},
                         {"savinggame", &GameController::savinggame},
                         {"loadsavedgame", &GameController::loadsavedgame},
                         {"resetbattlezone", &GameController::resetbattlezone},
                         {"cleanbattlezone", &GameController::cleanbattlezone},
                         {"savingendgame", &GameController::savingendgame},
                         {"LoseGame", &GameController::LoseGame},
                         {"Livecamera11", &GameController::Livecamera11},
                         {"Livecamera22", &GameController::Livecamera22},
                         {"SmallMapControl", &GameController::SmallMapControl},
                         {"OpenLargeMap", &GameController::OpenLargeMap},
                         {"CloseLargeMap", &GameController::CloseLargeMap}});
  return ops;
}

// Prepares the screen and chooses the first status; the work belonging to that status is left to
// update().
void GameController::start() {
  using V = TheVariables;
  set_active(popup, false);
  set_active(popup3, false);
  set_active(quickguide, false);
  set_counters(V::marinekilled, V::marinestotal);
  show_small_map(true);

  // A stored or paused battle is tested first, so resuming one skips the quick guide. With the
  // guide up the status is kNotStarted, which has no rule, so the battle waits until something
  // else sets another status.
  if (V::status == battle_status::kSaved || V::status == battle_status::kPaused) {
    V::status = battle_status::kLoading;
  } else if (V::guide == 1) {
    V::status = battle_status::kNotStarted;
    set_active(quickguide, true);
    show_small_map(false);
  } else {
    V::status = battle_status::kStarting;
  }

  clear_won_texts();
  gameaudio = Ref<AudioSource>(object().get<AudioSource>());

  Object* overlay_object = world().find(controlsOverlayName);
  controlsOverlay = Ref<TouchControls>(
      overlay_object != nullptr ? overlay_object->get<TouchControls>() : nullptr);
  if (TouchControls* overlay = controlsOverlay.get()) {
    // The player's chosen shooting side decides which physical stick gets which role, and the
    // action buttons are shown on that same side.
    const ThumbstickRoles roles = thumbstick_roles(V::shotside);
    MoveThumbStick = overlay->thumbstick(roles.move);
    ShootThumbStick = overlay->thumbstick(roles.shoot);
    if (!MoveThumbStick || !ShootThumbStick)
      log::warning("the touch overlay lacks a thumbstick; its size is left alone");
    set_active(ActionsLeft, !roles.right_shoots);
    set_active(ActionsRight, roles.right_shoots);
  }

  // Kills already counted when the screen opens do not belong to this stint. Opening at 12 and
  // reaching 15 makes a stint of 3 in savingendgame().
  startkillcount = V::marinekilled;
  LoadSquadIcons();
  UpdateSquadIconStatus();
  invoke("LoadPlayer", 0.2);
}

void GameController::update() {
  using V = TheVariables;
  // The win test comes ahead of the rules, so a win overrides a request pending in the same frame.
  // The score is saved now; the won sequence starts from its rule on the next update.
  if (kill_total_reached()) {
    V::status = battle_status::kGameOverWon;
    savingendgame();
  } else if (const StatusRule* rule = rule_for(V::status)) {
    // The next status is set before the action runs, so that the action can replace it.
    // Reloading() relies on this to end in "Starting"; in the reverse order its status would be
    // overwritten by kReload2.
    V::status = rule->next;
    rule->act(*this);
  }

  // Checked after the status step, so a view requested by an action is applied in the same frame.
  // Both calls replace the request with 1 or 2 and so run once for each request.
  if (V::livecamera == 11) {
    Livecamera11();
  } else if (V::livecamera == 22) {
    Livecamera22();
  }
}

// A request made while another is still pending is dropped, since kPausing and kResuming match
// neither branch. Two quick presses before the next update therefore give one pause.
void GameController::RequestPause(PauseRequest request) {
  std::string& status = TheVariables::status;
  if (status == battle_status::kPlaying) {
    status = battle_status::kPausing;
  } else if (status == battle_status::kPaused && request == PauseRequest::toggle) {
    status = battle_status::kResuming;
  }
}

// Each thing stopped or hidden here is undone in ResumeGame(), so a change to one needs its
// counterpart in the other. The music is paused rather than stopped, so that it can be resumed.
void GameController::PauseGame() {
  show_small_map(false);
  world().set_time_scale(0);
  if (AudioSource* music = gameaudio.get()) music->pause();
  play_button_click();
  if (Text* header = headerpopup.get()) header->text = "Game Paused";
  set_active(popup, true);
}

void GameController::ResumeGame() {
  show_small_map(true);
  world().set_time_scale(1);
  if (AudioSource* music = gameaudio.get()) music->resume();
  play_button_click();
  set_active(popup, false);
}

void GameController::startinggame() {
  start_sequence(StartingSound());
  play_button_click();
  // The first Spawn is requested with a delay of 5, well after the music has finished its 1.2
  // second rise.
  invoke("Spawn", 5);
  set_active(quickguide, false);
  show_small_map(true);
  close_start_zone();
}

void GameController::ResetVariables() {
  reset_battle_fields(20, 2);
  // A third squad entry of 99 starts with status 0, giving {1, 1, 0}. squad_member_left() then
  // does not count that slot, and the battle is lost once the other two are down.
  TheVariables::squadstatus = {1, 1, TheVariables::squad[2] == 99 ? 0 : 1};
}

// Leaves in two steps: this one saves, resets and shows the closing panel, and QuitGame_Step2()
// changes the screen after a delay. Saving runs before resetbattlezone().
void GameController::QuitGame() {
  set_active(popup, false);
  set_active(popup3, true);
  play_button_click();
  savinggame();
  resetbattlezone();
  if (Object* player = world().find_with_tag("Player"))
    if (auto* control = player->get<PlayerController>()) control->enabled = false;
  // With the controller switched off, no further status or view request is handled while the
  // second step is pending.
  enabled = false;
  // A battle left from the pause popup still has its time scale at 0, so time is set running again
  // before the delayed step is requested.
  world().set_time_scale(1);
  invoke("QuitGame_Step2", 1.75);
}

void GameController::QuitGame_Step2() {
  cleanbattlezone();
  if (Object* switcher = managescenes.get())
    if (auto* scenes = switcher->get<SceneController>()) scenes->MainScene();
}

// --- Shared pieces ---------------------------------------------------------------

void GameController::show_small_map(bool shown) {
  // The map camera and its shell switch together. SmallMapControl() reads the state of the camera
  // alone to decide for both.
  set_active(mapcamera, shown);
  set_active(mapcamerashell, shown);
}

void GameController::set_counters(int destroyed, int remaining) {
  if (Text* t = destroycount.get()) t->text = std::to_string(destroyed);
  if (Text* t = activecount.get()) t->text = std::to_string(remaining);
}

void GameController::play_button_click() {
  if (AudioSource* effects = GameEffects.get()) effects->play_clip(GameButton);
}

// Disables the texts as well as emptying them, so WonGame() has to enable them again before its
// messages can show.
void GameController::clear_won_texts() {
  if (Text* t = titletxt.get()) t->text.clear();
  if (Text* t = wongametxt.get()) t->text.clear();
  set_enabled(titletxt, false);
  set_enabled(wongametxt, false);
}

void GameController::size_thumbsticks() {
  if (!controlsOverlay) return;
  if (Thumbstick* move = MoveThumbStick.get()) move->set_background_size(550, 550);
  if (Thumbstick* shoot = ShootThumbStick.get()) shoot->set_background_size(200, 200);
}

void GameController::close_start_zone() {
  call_behaviour(startzone.get(), "ZoneController", "CloseStartZone");
}

// Searches the given trooper first, because the camera of a trooper being replaced may carry the
// same tag. The world-wide search is the fallback, and both skip cameras that are inactive or
// about to be destroyed.
Object* GameController::close_camera(Object* trooper_object) const {
  auto usable = [](const Object* o) {
    return o->tag == "cameraplayer" && o->active_in_hierarchy() && !o->destroy_pending();
  };
  if (trooper_object != nullptr) {
    std::vector<Object*> stack{trooper_object};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      if (usable(o)) return o;
      // Children are pushed in order and popped from the back, so the last child's branch is
      // searched first. That matters only if a trooper carries more than one usable camera.
      for (Object* child : o->children()) stack.push_back(child);
    }
  }
  for (Object* o : world().find_all_with_tag("cameraplayer"))
    if (usable(o)) return o;
  return nullptr;
}

void GameController::set_view_parts(Object* camera_object, bool on) {
  if (camera_object == nullptr) return;
  if (auto* cam = camera_object->get<Camera>()) cam->enabled = on;
  if (auto* listener = camera_object->get<AudioListener>()) listener->enabled = on;
  if (auto* fader = camera_object->get<SceneryFader>()) {
    if (!on) fader->restore_faded();
    fader->enabled = on;
  }
}

}  // namespace vx
