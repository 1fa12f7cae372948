/*
 * Bus events and button clicks end in Play, the one place that checks the sound setting and the
 * clip before starting a sound at the shared volume. Some handlers first consult remembered state:
 * the frame of the last wrong pair, the time and step of the last merge, and the time of the last
 * coin sound.
 */
#include "game/audio/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "base/bus/CentralBus.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiRunner.h"
#include "game/save/SaveGameManager.h"

using Tovik::Base::CentralBus;

void GameSounds::Describe(engine::TypeBuilder<GameSounds>& type) {
  type.Field("pick", &GameSounds::pick);
  type.Field("drop", &GameSounds::drop);
  type.Field("wrongPair", &GameSounds::wrongPair);
  type.Field("merge", &GameSounds::merge);
  type.Field("partSnap", &GameSounds::partSnap);
  type.Field("complete", &GameSounds::complete);
  type.Field("levelDone", &GameSounds::levelDone);
  type.Field("button", &GameSounds::button);
  type.Field("coins", &GameSounds::coins);
  type.Field("volume", &GameSounds::volume).Range(0.0f, 1.0f);
  type.Field("mergePitchStep", &GameSounds::mergePitchStep).Range(1.0f, 2.0f);
  type.Field("mergePitchSteps", &GameSounds::mergePitchSteps).Range(0, 24);
  type.Field("mergeChainSeconds", &GameSounds::mergeChainSeconds).Range(0.0f, 10.0f);
  type.Field("levelDoneDelay", &GameSounds::levelDoneDelay).Range(0.0f, 10.0f);
  type.Field("coinsGapSeconds", &GameSounds::coinsGapSeconds).Range(0.0f, 1.0f);
}

void GameSounds::OnStart() {
  // Read before subscribing, so the first event already meets the right setting.
  ApplySettings();
  subscriptions_.push_back(CentralBus::Subscribe<ItemPickEvent>({this, &GameSounds::ItemPicked}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<ItemDropEvent>({this, &GameSounds::ItemDropped}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<WrongPairEvent>({this, &GameSounds::WrongPair}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<MergeEvent>({this, &GameSounds::ItemsMerged}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<PartSnapEvent>({this, &GameSounds::PartSnapped}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<ItemCompleteEvent>({this, &GameSounds::ItemCompleted}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<LevelDoneEvent>({this, &GameSounds::LevelCompleted}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<CoinsEvent>({this, &GameSounds::CoinsArrived}, 0));
  subscriptions_.push_back(
      CentralBus::Subscribe<PlayerSettingsEvent>({this, &GameSounds::SettingsChanged}, 0));
  // The panels' buttons all click through the world's UI runner, which the game's canvas made.
  if (engine::World* world = Owner().GetWorld()) {
    if (auto* ui = world->FindService<engine::UiRunner>())
      ui->onButtonClicked.AddListener(this, &GameSounds::ButtonClicked);
  }
}

// The button listener is registered with a raw this and has no entry in subscriptions_, so it is
// taken off by hand.
void GameSounds::OnDestroy() {
  if (engine::World* world = Owner().GetWorld()) {
    if (auto* ui = world->FindService<engine::UiRunner>())
      ui->onButtonClicked.RemoveListener(this, &GameSounds::ButtonClicked);
  }
}

void GameSounds::ApplySettings() {
  const SaveGameManager* save = SaveGameManager::Find();
  // Without a save manager, sound counts as on.
  soundOn_ = !save || save->Settings().sound;
  // The mute covers the whole world's audio, while soundOn_ only stops Play from starting sounds.
  if (engine::World* world = Owner().GetWorld()) world->Service<engine::Audio>().SetMuted(!soundOn_);
}

double GameSounds::Now() const {
  const engine::World* world = Owner().GetWorld();
  // Unscaled time keeps the merge chain and the coin gap in real seconds when game time is slowed
  // or paused.
  return world ? world->GetClock().UnscaledTime() : 0.0;
}

void GameSounds::Play(const std::shared_ptr<engine::AudioClip>& clip, float pitch) {
  if (!soundOn_ || !clip) return;
  if (engine::World* world = Owner().GetWorld())
    world->Service<engine::Audio>().PlayOneShot(clip, volume, pitch);
}

// Takes the clip by value, so the routine keeps it alive across the wait. Play checks the setting
// afterwards, so switching sound off during the delay silences it.
engine::Routine GameSounds::PlayLater(std::shared_ptr<engine::AudioClip> clip, double seconds) {
  co_await engine::WaitSeconds(seconds);
  Play(clip);
}

void GameSounds::ItemPicked(ItemPickEvent&) { Play(pick); }

void GameSounds::ItemDropped(ItemDropEvent&) {
  // A drop onto the wrong partner has said so already; one sound tells it.
  const engine::World* world = Owner().GetWorld();
  // This works only if the wrong pair's event arrives before the drop's in the same frame; in the
  // other order both sounds would play.
  if (world && world->GetClock().FrameCount() == wrongPairFrame_) return;
  Play(drop);
}

void GameSounds::WrongPair(WrongPairEvent&) {
  // The frame is noted even when sound is off, since Play makes that check itself.
  if (const engine::World* world = Owner().GetWorld()) wrongPairFrame_ = world->GetClock().FrameCount();
  Play(wrongPair);
}

void GameSounds::ItemsMerged(MergeEvent&) {
  const double now = Now();
  // With the defaults, merges at 10, 11, 12 and 14 s play at steps 0, 1, 2 and 0, as the last gap
  // of 2 s exceeds 1.5. Step 2 gives a pitch of about 1.12, and the cap of 7 about 1.5. The window
  // runs from the previous merge, so a chain can last far longer than 1.5 s.
  mergeStep_ = now - lastMergeAt_ <= mergeChainSeconds ? std::min(mergeStep_ + 1, mergePitchSteps) : 0;
  lastMergeAt_ = now;
  Play(merge, std::pow(mergePitchStep, static_cast<float>(mergeStep_)));
}

void GameSounds::PartSnapped(PartSnapEvent&) { Play(partSnap); }

void GameSounds::ItemCompleted(ItemCompleteEvent&) { Play(complete); }

void GameSounds::LevelCompleted(LevelDoneEvent&) {
  if (levelDoneDelay <= 0.0f) {
    Play(levelDone);
  } else {
    StartRoutine(PlayLater(levelDone, levelDoneDelay));
  }
}

void GameSounds::CoinsArrived(CoinsEvent&) {
  // Coins land in bursts; a ring per coin would be a buzz.
  const double now = Now();
  // A skipped coin leaves lastCoinsAt_ alone, so a steady stream still rings: with a gap of 0.07,
  // coins at 0, 0.03, 0.06 and 0.09 s sound at 0 and 0.09.
  if (now - lastCoinsAt_ < coinsGapSeconds) return;
  lastCoinsAt_ = now;
  Play(coins);
}

void GameSounds::SettingsChanged(PlayerSettingsEvent&) { ApplySettings(); }

void GameSounds::ButtonClicked() { Play(button); }
