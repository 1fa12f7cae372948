// The game's events: small records carried by the central bus. Raisers and listeners never hold
// references to each other; see who raises and who listens beside each record.
#pragma once

#include <string>

#include "base/bus/IEvent.h"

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
};

/// A merge produced a finished item (raised by the merge; heard by the level).
struct ItemCompleteEvent : Tovik::Base::IEvent {
  AItem* item = nullptr;  // valid during the delivery
};

/// Only composite items remain (raised by the level; heard by the level mode, then the level).
struct LevelDoneEvent : Tovik::Base::IEvent {};

/// The game-done panel's next button (heard by the level mode).
struct NextLevelEvent : Tovik::Base::IEvent {};
