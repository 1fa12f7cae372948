// FingerTap: reports taps of fingers to its listeners.
//
// A finger's lift is a tap when it was short and did not go far (TouchSettings, Finger.h). With
// `requiredSelectable` set, a tap counts only when the tapping finger has that selectable
// selected; the tap is reported before the finger's deselection, so the selectable still reads
// selected in onFingerTap. With it unset, every tap anywhere on the screen counts, whatever the
// finger selected, but for a tap of a finger that the user interface owns (Finger.h): no FingerTap
// accepts those. A cancelled touch (Touch::CancelTouches) ends in no tap at all. A required
// selectable that has been destroyed accepts no tap any more (it is not taken as unset). Code
// listeners are an object and a member function `void OnTap(const Finger&)`, equal when object and
// method are equal; data may bind methods of that signature or without arguments. Main thread
// only; reported in the world's Input stage.
#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/touch/Finger.h"

namespace engine {

class SelectableByFinger;
class Touch;

class FingerTap : public Component {
  M3D_TYPE(FingerTap, Component)

 public:
  static void Describe(TypeBuilder<FingerTap>& type);

  BindableEvent<const Finger&> onFingerTap;
  Ref<SelectableByFinger> requiredSelectable;  // unset: any tap counts

  /// True when a tap by this finger counts for this component (rules above).
  bool Accepts(const Finger& finger, const Touch& touch) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
