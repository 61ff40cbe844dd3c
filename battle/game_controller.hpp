#pragma once
// The battle controller: one behaviour in the battle screen that starts the
// battle when the screen opens, runs it frame by frame through the battle
// status, pauses and resumes it, spawns the Drovaks, rotates the squad,
// saves and restores the battle, ends it, and switches the cameras and maps.
// Other behaviours steer it by setting a request status; it acts on the
// request on its next frame.
//
// Its operations are spread over one file per concern in this folder.

#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/prefab.hpp"
#include "platform/ref.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"

namespace vx {

class GameController : public Behaviour {
 public:
  // --- Designers' values --------------------------------------------------
  std::vector<Prefab> enemies1, enemies2, enemies3, enemies4;  // by type number - 1
  std::vector<ObjectRef> spawnPoints1, spawnPoints2, spawnPoints3, spawnPoints4;
  std::vector<Prefab> troopers;  // by roster index
  float spawnTime = 7.0f;
  Ref<Text> destroycount;
  Ref<Text> activecount;
  ObjectRef popup;
  Ref<Text> headerpopup;
  ObjectRef popup3;
  ObjectRef quickguide;
  ObjectRef largemap;
  ObjectRef camera;
  ObjectRef mapcamera;
  ObjectRef mapcamerashell;
  Ref<Text> wongametxt;
  Ref<Text> titletxt;
  Ref<AudioSource> GameEffects;
  std::string GameWon, GameLose, GameButton;
  ObjectRef managescenes;
  ObjectRef startzone;
  Ref<Image> Squadicon1, Squadicon2, Squadicon3;
  Ref<Image> Squadiconstatus1, Squadiconstatus2, Squadiconstatus3;
  ObjectRef ActionsRight;
  ObjectRef ActionsLeft;
  // The configured name of the touch-controls overlay's scene object.
  std::string controlsOverlayName = "TouchControls";

  // --- Set at run time ----------------------------------------------------
  ObjectRef trooper;
  ThumbstickRef MoveThumbStick;
  ThumbstickRef ShootThumbStick;
  Ref<TouchControls> controlsOverlay;
  Ref<AudioSource> gameaudio;
  Ref<Text> text;
  int startkillcount = 0;

  // --- Hooks --------------------------------------------------------------
  void start() override;
  void update() override;
  const Operations& operations() const override;

  // --- State machine --------------------------------------------------------
  // Who asks for a pause. The pause button toggles: a battle in play pauses,
  // a paused one resumes. A lost window focus or a hidden page only ever
  // pauses, so that coming back never resumes a battle by itself.
  enum class PauseRequest { toggle, pause_only };
  // The one way to ask for a pause or a resume: sets the request status that
  // the next frame acts on. In every other status nothing changes.
  void RequestPause(PauseRequest request);
  void PauseGame();
  void ResumeGame();
  void startinggame();
  void ResetVariables();
  void QuitGame();
  void QuitGame_Step2();

  // --- Spawning -------------------------------------------------------------
  void Spawn();

  // --- Squad rotation -------------------------------------------------------
  void LoadPlayer();
  void ReloadPlayer();
  void Reloading();
  void ResetPlayerStats();
  void ResetGameBoard();
  void LoadSquadIcons();
  void UpdateSquadIconStatus();

  // --- Save and resume ------------------------------------------------------
  void savinggame();
  void loadsavedgame();
  void resetbattlezone();
  void cleanbattlezone();

  // --- Battle end -----------------------------------------------------------
  void savingendgame();
  void LoseGame();
  Sequence WonGame();
  Sequence StartingSound();
  Sequence StoppingSound();
  Sequence EndingSound();

  // --- Cameras and map ------------------------------------------------------
  void Livecamera11();
  void Livecamera22();
  void SmallMapControl();
  void OpenLargeMap();
  void CloseLargeMap();

 private:
  // Small pieces the concerns share.
  void show_small_map(bool shown);
  void set_counters(int destroyed, int remaining);
  void play_button_click();
  void clear_won_texts();
  void size_thumbsticks();
  void close_start_zone();
  // The trooper's close camera: the object tagged "cameraplayer" that is not
  // being removed, looked for first inside `trooper_object` when given.
  Object* close_camera(Object* trooper_object = nullptr) const;
  // Enables or disables the camera, audio listener and scenery fader of a
  // camera object; restores what the fader faded before disabling it.
  static void set_view_parts(Object* camera_object, bool enabled);
};

}  // namespace vx
