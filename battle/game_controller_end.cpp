// The end of a battle: the best kill count of each stint, the won message
// sequence, the lost panel and the volume fades of the music and the jingle.
#include "battle/game_controller.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

// Both tables are indexed by roster index, and roster_index() must approve an index before either
// is read. The keys name stored scores: changing one loses touch with what was saved under it.
constexpr const char* kTrooperNames[8] = {"Shreder", "Venom", "Mamba", "Storm",
                                          "Ryder",   "Raven", "",      ""};
constexpr const char* kBestKillKeys[8] = {"VX_Max1", "VX_Zoe1", "VX_Max2", "VX_Zoe2",
                                          "VX_Max3", "VX_Zoe3", "VX_Max4", "VX_Zoe4"};

bool roster_index(int index) { return index >= 0 && index < 8; }

}  // namespace

void GameController::savingendgame() {
  using V = TheVariables;
  // With 12 kills at the start of the stint and 20 now, the stint is 8, stored only if it beats
  // this trooper's best.
  int stint = V::marinekilled - startkillcount;
  if (roster_index(V::trooper)) {
    auto slot = static_cast<std::size_t>(V::trooper);
    if (stint > V::trooperscore[slot]) {
      V::trooperscore[slot] = stint;
      world().store().set_int(kBestKillKeys[slot], stint);
    }
  }
  // The next stint counts from here, so calling this again without new kills gives a stint of 0.
  startkillcount = V::marinekilled;
}

void GameController::LoseGame() {
  UpdateSquadIconStatus();
  show_small_map(false);
  if (Text* header = headerpopup.get()) header->text = "Mission Failure";
  if (Object* p = popup.get()) p->set_active(true);
  if (AudioSource* effects = GameEffects.get()) {
    effects->clip = GameLose;
    effects->play();
  }
  start_sequence(StoppingSound());
}

// Runs for 32 seconds across its waits before the popup appears. Text references are resolved
// again after each wait, since the objects may have gone meanwhile.
Sequence GameController::WonGame() {
  show_small_map(false);
  if (Text* t = titletxt.get()) t->enabled = true;
  if (Text* t = wongametxt.get()) t->enabled = true;
  int index = TheVariables::trooper;
  // The name is copied before the first wait, so a later change of trooper does not alter the
  // message. An index outside the roster gives an empty name.
  std::string name = roster_index(index) ? kTrooperNames[index] : "";
  auto message = [this](const std::string& line) {
    if (Text* t = wongametxt.get()) t->text = line;
  };
  co_await wait(2.5);
  message("Job well done " + name + "!");
  co_await wait(4);
  message("You have eliminated all Drovaks from this battle zone");
  co_await wait(7.5);
  message("However, the war continues, return to your squad");
  co_await wait(7);
  message("and prepare for your next mission");
  co_await wait(5.5);
  message("");
  if (Text* t = titletxt.get()) t->text = "Vantorix";
  co_await wait(5.5);
  if (Text* t = titletxt.get()) t->text.clear();
  if (Text* header = headerpopup.get()) header->text = "Mission Complete";
  clear_won_texts();
  if (Object* p = popup.get()) p->set_active(true);
}

Sequence GameController::StartingSound() {
  if (AudioSource* music = gameaudio.get()) {
    music->volume = 0.05f;
    music->play();
  }
  // Six steps of 0.2 seconds raise the music from 0.05 to 0.5 in 1.2 seconds.
  for (float volume : {0.15f, 0.2f, 0.25f, 0.3f, 0.4f, 0.5f}) {
    co_await wait(0.2);
    if (AudioSource* music = gameaudio.get()) music->volume = volume;
  }
}

Sequence GameController::StoppingSound() {
  if (AudioSource* music = gameaudio.get()) music->volume = 0.6f;
  for (float volume : {0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f}) {
    co_await wait(0.2);
    if (AudioSource* music = gameaudio.get()) music->volume = volume;
  }
  // One more wait lets the quietest step sound before the stop, 1.4 seconds after the fade began.
  co_await wait(0.2);
  if (AudioSource* music = gameaudio.get()) music->stop();
}

// Plays the clip already set on the effects source, so the caller must choose it first. The volume
// starts low and reaches 0.65 after 1.2 seconds.
Sequence GameController::EndingSound() {
  if (AudioSource* effects = GameEffects.get()) {
    effects->volume = 0.1f;
    effects->play();
  }
  for (float volume : {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.65f}) {
    co_await wait(0.2);
    if (AudioSource* effects = GameEffects.get()) effects->volume = volume;
  }
}

}  // namespace vx
