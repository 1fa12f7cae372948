// GameSounds: the game's sounds, played from the game's events.
//
// One component in the game scene that listens on the central bus and plays a clip for each piece
// of news: a pick, a drop, a wrong pair, a merge (a pop whose pitch climbs a step for each merge
// that follows the last one within mergeChainSeconds, back to the bottom after a pause), a part
// snapping into a composite, a finished item (a fanfare), the level done (after the fanfare has
// had its moment), coins arriving in the counter, and every click a finger makes on a UI button.
// It honours the player's sound setting: with sound off the world's audio is muted and nothing is
// started. The clips are set in data; a missing clip plays nothing (its load has already said
// why). Main thread only.
#pragma once

#include <vector>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/eventbus/Subscription.h"
#include "game/events/GameEvents.h"

class GameSounds : public engine::Component {
  M3D_TYPE(GameSounds, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<GameSounds>& type);

  std::shared_ptr<engine::AudioClip> pick;
  std::shared_ptr<engine::AudioClip> drop;
  std::shared_ptr<engine::AudioClip> wrongPair;
  std::shared_ptr<engine::AudioClip> merge;
  std::shared_ptr<engine::AudioClip> partSnap;
  std::shared_ptr<engine::AudioClip> complete;
  std::shared_ptr<engine::AudioClip> levelDone;
  std::shared_ptr<engine::AudioClip> button;
  std::shared_ptr<engine::AudioClip> coins;

  float volume = 0.8f;             // of every sound, 0 to 1
  float mergePitchStep = 1.0595f;  // pitch ratio from one merge of a chain to the next (a semitone)
  int mergePitchSteps = 7;         // the highest step of a chain
  float mergeChainSeconds = 1.5f;  // a merge within this time of the last one climbs a step
  float levelDoneDelay = 0.9f;     // seconds from the level's end to its sound
  float coinsGapSeconds = 0.07f;   // the shortest time between two coin sounds

  /// The pitch step the last merge played at (0 for the first of a chain).
  int MergeStep() const { return mergeStep_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void Play(const std::shared_ptr<engine::AudioClip>& clip, float pitch = 1.0f);
  /// Reads the player's sound setting and mutes or unmutes the world's audio by it.
  void ApplySettings();
  double Now() const;
  engine::Routine PlayLater(std::shared_ptr<engine::AudioClip> clip, double seconds);

  void ItemPicked(ItemPickEvent& news);
  void ItemDropped(ItemDropEvent& news);
  void WrongPair(WrongPairEvent& news);
  void ItemsMerged(MergeEvent& news);
  void PartSnapped(PartSnapEvent& news);
  void ItemCompleted(ItemCompleteEvent& news);
  void LevelCompleted(LevelDoneEvent& news);
  void CoinsArrived(CoinsEvent& news);
  void SettingsChanged(PlayerSettingsEvent& news);
  void ButtonClicked();

  bool soundOn_ = true;
  std::vector<engine::Subscription> subscriptions_;
  int mergeStep_ = 0;
  double lastMergeAt_ = -1e9;
  double lastCoinsAt_ = -1e9;
  std::uint64_t wrongPairFrame_ = 0;  // frame of the last wrong pair, whose drop stays quiet
};
