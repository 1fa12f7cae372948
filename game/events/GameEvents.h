// The game's events: small records carried by the central bus. Raisers and listeners never hold
// references to each other; see who raises and who listens beside each record.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "base/bus/IEvent.h"
#include "engine/core/Object.h"

class AItem;

/// Asks the level mode to change the camera; no part of the game raises it yet.
struct CameraTransitionEvent : Tovik::Base::IEvent {
  enum class Transition : int { Blend = 0, Cut = 1 };
  std::string camera;  // name of a virtual camera
  Transition transition = Transition::Blend;
};

/// An item was tapped and selected (raised by the item; heard by every item).
struct ItemTapEvent : Tovik::Base::IEvent {
  AItem* item = nullptr;  // valid during the delivery
  bool alreadySelected = false;
};

/// Two items merged into an intermediate result (raised by the merge; heard by the level).
struct MergeEvent : Tovik::Base::IEvent {};

/// Merges counted in the current pack divided by its goal (raised by the level; heard by the panel).
struct ProgressEvent : Tovik::Base::IEvent {
  float value = 0.0f;
  int pack = 0;  // the pack the value belongs to, from 0 (it may run past the level's list)
};

/// A merge produced a finished item (raised by the merge; heard by the level).
struct ItemCompleteEvent : Tovik::Base::IEvent {
  AItem* item = nullptr;  // valid during the delivery
};

/// A level was set up and play begins (raised by the level mode; heard by the in-game panel and
/// the game's camera work).
struct LevelStartEvent : Tovik::Base::IEvent {
  int level = 1;  // the level number, from 1
  int packs = 0;  // the number of packs in the level's list
};

/// Only composite items remain (raised by the level; heard by the level mode, then the level).
struct LevelDoneEvent : Tovik::Base::IEvent {};

/// The game-done panel's next button (heard by the level mode).
struct NextLevelEvent : Tovik::Base::IEvent {};

/// An item became selected by a tap, or started being dragged (raised by the item; heard by the
/// game's sound and vibration).
struct ItemPickEvent : Tovik::Base::IEvent {
  engine::Ref<AItem> item;  // empty once the item is gone
  glm::vec3 position{0.0f};  // the item's world position when it was picked
};

/// A drag ended without a merge: the item was let go over nothing it can merge with (raised by the
/// item; heard by the game's sound).
struct ItemDropEvent : Tovik::Base::IEvent {
  engine::Ref<AItem> item;
  glm::vec3 position{0.0f};  // where the item was let go, in world space
};

/// Two picked items can't merge (a wrong second tap, or a drop onto an item that does not match;
/// raised by the item; heard by the game's sound and the wobble).
struct WrongPairEvent : Tovik::Base::IEvent {
  engine::Ref<AItem> first;   // the item picked first
  engine::Ref<AItem> second;  // the item it was paired with
};

/// A part joined a composite that is not finished yet (raised by the merge; heard by the game's
/// sound). A part that finishes the composite raises ItemCompleteEvent instead.
struct PartSnapEvent : Tovik::Base::IEvent {
  engine::Ref<AItem> composite;  // the composite the part joined
  glm::vec3 position{0.0f};      // where the part snapped in, in world space
};

/// Coins arrived in the coin counter (raised by the counter as they land; heard by the game's
/// sound).
struct CoinsEvent : Tovik::Base::IEvent {
  int amount = 0;  // coins that arrived with this event
  int total = 0;   // the counter's total after them
};

/// The player changed a setting (raised by the save game when the settings panel hands it new
/// values; heard by whatever follows a setting while it plays, such as the merge mode).
struct PlayerSettingsEvent : Tovik::Base::IEvent {};
