// SelectableByFinger: marks an object that a finger can select, and tells listeners when it is
// selected and deselected.
//
// A FingerSelector selects it when a finger goes down on a collider that stands for it (see
// FingerSelector.h); the world's Touch deselects it when that finger goes up. While selected it
// knows the finger; a finger selects one selectable at most and a selectable is selected by one
// finger at a time. onSelectedWithFinger gets this frame's record of the finger; onDeselected gets
// a FingerSelection naming this selectable and the finger's index; IsSelected() already reads
// false in it. A selection that ends because its touch was cancelled (Touch::CancelTouches, the
// app losing focus, the system taking the touch) says so in `cancelled`: the finger did not let go
// there, so a listener drops what it held without acting on it (no drop, no merge, no choice).
// Code listeners are an object and a member function (`void OnSelected(const Finger&)`,
// `void OnDeselected(const FingerSelection&)`), equal when object and method are equal; data may
// bind methods of those signatures or without arguments. Disabling or destroying it while
// selected ends the selection quietly, without onDeselected. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/touch/Finger.h"

namespace engine {

class SelectableByFinger;

/// What ended: which selectable a finger let go of, that finger's index, and whether the touch
/// was cancelled rather than lifted.
struct FingerSelection {
  Ref<SelectableByFinger> selectable;
  int fingerIndex = 0;
  bool cancelled = false;
};

class SelectableByFinger : public Component {
  M3D_TYPE(SelectableByFinger, Component)

 public:
  static void Describe(TypeBuilder<SelectableByFinger>& type);

  /// True from the selection by a finger until its deselection.
  bool IsSelected() const { return serial_ != 0; }
  /// This frame's record of the finger that selected it, or null when not selected.
  const Finger* SelectingFinger() const;

  BindableEvent<const Finger&> onSelectedWithFinger;
  BindableEvent<const FingerSelection&> onDeselected;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Touch;

  std::uint64_t serial_ = 0;  // the selecting finger's serial; 0 when not selected
};

}  // namespace engine
