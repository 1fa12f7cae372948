// Touch: the fingers of a world for this frame, and which selectable each finger has selected.
//
// One per world (world.Service<Touch>(), made by the first FingerSelector, FingerTap or
// SelectableByFinger to be enabled, or by Touch::Current()). It runs in the world's Input stage
// right after the InputState has applied the frame's events (it makes the InputState first, so
// that the state's hook comes before its own), and there, each frame, in this order:
//   1. it rebuilds the list of fingers from the input state (see Finger.h);
//   2. for each finger that went down, in finger order, it asks the world's ScreenUi whether the
//      finger is on the user interface; a finger that is stays the UI's until it goes up (Finger.h)
//      and is left out of steps 3 and 4, so a tap on a button never picks what lies behind it;
//   3. for each other finger that went down, the enabled FingerSelectors (in enable order) cast
//      its ray; the first selectable found is selected (onSelectedWithFinger);
//   4. for each other finger whose lift is a tap, every enabled FingerTap (in enable order) that
//      accepts it reports it (onFingerTap);
//   5. each finger that went up loses its selection (onDeselected).
// The UI lays itself out and takes its fingers in the stage before (FrameStage::UiInput), so the
// question is asked of this frame's layout. A touch's selection comes before its taps, and a tap
// is reported while its selectable is still selected; a touch shorter than a frame runs all the
// steps in one frame. A finger selects at most one selectable, and a selectable is selected by at
// most one finger. A selectable that is disabled or destroyed while selected loses its selection
// quietly: no onDeselected is sent to it.
// CancelTouches ends every touch that is down, for whatever takes the screen over from the scene
// (a pause menu, a dialog): each selection ends at once with onDeselected marked `cancelled`, and
// the fingers stay listed but select and tap nothing until they go up; a finger that goes down
// after the call is a touch like any other. The app going to the background cancels the touches
// too (OnAppPause); a focus loss or the system taking a touch away lifts fingers as cancelled
// (InputFinger::cancelled), and their selections end the same way.
// Every callback runs on the main thread, in the Input stage or in the call of CancelTouches, never
// inside a physics step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/touch/Finger.h"
#include "engine/touch/TouchSettings.h"

namespace engine {

class FingerSelector;
class FingerTap;
class InputState;
class ScreenUi;
class SelectableByFinger;

class Touch final : public WorldService {
 public:
  /// Made by World::Service<Touch>(); joins the Input stage after the world's InputState.
  explicit Touch(World& world);
  ~Touch() override;
  Touch(const Touch&) = delete;
  Touch& operator=(const Touch&) = delete;

  /// The current world's touch service (made on first use), or null (with an error) without a world.
  static Touch* Current();

  /// This frame's fingers, in the order they went down. Valid until the next Input stage.
  const std::vector<Finger>& Fingers() const { return fingers_; }
  /// This frame's record of the finger with this serial, or null when it is no longer listed.
  const Finger* FindFinger(std::uint64_t serial) const;

  /// The settings in use: the ones given to SetSettings, or the defaults.
  const TouchSettings& Settings() const { return *settings_; }
  /// Uses these settings from the next Input stage on; null goes back to the defaults.
  void SetSettings(std::shared_ptr<const TouchSettings> settings);

  /// Whether this finger's touch can still end as a tap: not yet held longer than the tap time nor
  /// moved further than the tap movement (for a finger that went up: whether its lift was a tap;
  /// a cancelled touch can no longer be one).
  /// A press that can no longer be a tap is free to become a drag.
  bool MayStillTap(const Finger& finger) const;

  /// Selects a selectable with a finger listed this frame and tells the selectable's listeners; the
  /// selection ends when the finger goes up (at the next Input stage for one that went up this
  /// frame, if this frame's has passed). False when the finger already has a selection, it is the
  /// UI's, the selectable is selected by another finger, or it is not active and enabled (or is
  /// leaving).
  bool Select(const Finger& finger, SelectableByFinger& selectable);
  /// The selectable the finger with this serial has selected, or null.
  SelectableByFinger* SelectionOf(std::uint64_t serial) const;

  /// Cancels every touch down now (the rules above): the selections end at once, as cancelled,
  /// before this returns; the fingers, including one that went down this frame before the Touch
  /// stage read it, select and tap nothing until they go up. Any time on the main thread, also from
  /// a touch callback (the rest of that Input stage leaves the cancelled fingers alone).
  void CancelTouches();

  /// The app going to the background cancels the touches.
  void OnAppPause(bool paused) override;

 private:
  friend class FingerSelector;
  friend class FingerTap;
  friend class SelectableByFinger;

  struct Tracked {
    int index;
    std::uint64_t serial;
    double downTime;  // game time
    float farthest;   // pixels from where it went down, the most seen so far
    bool onUi;        // it went down on the user interface
    bool cancelled;   // CancelTouches ended its touch
  };
  /// An input finger that CancelTouches found down before Touch had read it.
  struct Unread {
    int index;
    std::uint64_t frame;  // the frame of the call
  };
  struct Selection {
    std::uint64_t serial;
    int fingerIndex;
    Ref<SelectableByFinger> selectable;
  };

  void RunInputStage();
  void ReadFingers();
  void EndSelections();
  /// Tells the selectable of an ended selection that it was deselected.
  void TellDeselected(const Selection& ended, bool cancelled);
  /// True when the finger with this serial is listed and its touch was not cancelled.
  bool IsLive(std::uint64_t serial) const;
  /// Drops the selectable's selection without telling anyone (it is being disabled).
  void Release(SelectableByFinger& selectable);

  /// True when the component or an object above it is queued for destruction.
  static bool IsLeaving(const Component& component);

  World& world_;
  InputState& input_;
  ScreenUi& screenUi_;
  int hook_ = 0;
  std::shared_ptr<const TouchSettings> defaults_;
  std::shared_ptr<const TouchSettings> settings_;
  std::vector<Finger> fingers_;
  std::vector<Tracked> tracked_;  // parallel to fingers_
  std::uint64_t readFrame_ = 0;   // the frame whose input fingers_ was read from; 0: none yet
  std::vector<Unread> unread_;    // cancelled before they were read; cleared at each read
  std::uint64_t nextSerial_ = 1;
  std::vector<Selection> selections_;
  std::vector<Ref<FingerSelector>> selectors_;  // enabled ones, in enable order
  std::vector<Ref<FingerTap>> taps_;            // enabled ones, in enable order
};

}  // namespace engine
