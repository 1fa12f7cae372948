// FingerSelector: selects, with each finger that goes down, the selectable under it.
//
// One per scene, on the camera or a manager object. When a finger goes down the world's Touch asks
// it to cast the finger's ray from the main camera, up to `maxDistance` metres against the layers
// of `layerMask` (every layer but layer 2 by default); the nearest hit collider stands for:
//   - the SelectableByFinger on the object of the collider's rigid body, when it belongs to one;
//   - otherwise the one on the collider's object, or on its nearest ancestor that has one.
// A collider marked FingerBacking is passed through for the next solid collider behind it, and
// stands only when that one stands for no selectable (FingerBacking.h). Only active and enabled
// selectables count, and one already selected by another finger is left
// alone (the finger then selects nothing). When the finger's own ray finds no selectable, a finger
// that just missed still gets one: rays through points around the finger, ring by ring out to
// `nearMissMillimetres` on the screen (Screen::PixelsPerMillimetre), select the first selectable
// they find, nearest ring first; 0 turns this off. The finger keeps its selection until it goes up.
// `settings`, when set, is the world's TouchSettings while this selector is enabled.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/touch/Finger.h"
#include "engine/touch/TouchSettings.h"

namespace engine {

class Camera;
class Collider;
class PhysicsWorld;
class SelectableByFinger;
class Touch;

class FingerSelector : public Component {
  M3D_TYPE(FingerSelector, Component)

 public:
  static void Describe(TypeBuilder<FingerSelector>& type);

  LayerMask layerMask = kDefaultQueryMask;  // layers the ray sees
  float maxDistance = 1000.0f;              // metres along the ray
  float nearMissMillimetres = 6.0f;         // how far off a finger may land and still select
  std::shared_ptr<TouchSettings> settings;  // null: the world's Touch keeps its settings

  /// The active and enabled selectable a hit on this collider stands for (rules above), or null.
  static SelectableByFinger* SelectableOf(const Collider& collider);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Touch;

  /// Casts the finger's ray (then the near-miss rays) and selects what it finds; true when it
  /// selected something.
  bool TrySelect(const Finger& finger, Touch& touch);
  /// The selectable that the ray through this screen point stands for, or null.
  SelectableByFinger* SelectableAt(const Finger& finger, glm::vec2 position, const Camera& camera,
                                   PhysicsWorld& physics) const;
};

}  // namespace engine
