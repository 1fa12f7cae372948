// CameraSystem: decides which of a fixed list of virtual cameras is live, by name.
//
// Which camera is live is the state of the cameras' scene objects (active or not) and of the camera
// brain; the component keeps nothing else and touches no camera until it is asked to. A camera is
// known by the name of its scene object; when two share a name the first in `cameras` wins. Two ways
// to switch: a blend activates only the target among the listed cameras and leaves the transition to
// the brain's configured blend; a cut does the same and then forces the switch at once, with no
// blend and no damping. A name that no listed camera has logs "No camera with the name <name>" and
// changes nothing. Entries whose camera is gone are skipped. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/vcam/VirtualCamera.h"

class CameraSystem : public engine::Component {
  M3D_TYPE(CameraSystem, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<CameraSystem>& type);

  std::vector<engine::Ref<engine::VirtualCamera>> cameras;

  /// The first listed camera whose object has exactly this name; null (with a warning) if none.
  engine::VirtualCamera* GetCamera(const std::string& cameraName) const;

  /// Activates `camera`'s object if it is listed and deactivates every other listed camera; the
  /// brain blends. A null (or destroyed) camera changes nothing, silently.
  void BlendTo(engine::VirtualCamera* camera);
  /// BlendTo(GetCamera(cameraName)).
  void BlendTo(std::string cameraName);

  /// Switches to `camera` at once: BlendTo(camera), its object off and on again (most recent
  /// activation), the brain that shows it updated now with no blend left, and its previous state
  /// invalidated so damping does not carry over. A null camera logs an error and changes nothing.
  void CutTo(engine::VirtualCamera* camera);
  /// CutTo(GetCamera(cameraName)) when the name is found; otherwise only the lookup's warning.
  void CutTo(std::string cameraName);
};
