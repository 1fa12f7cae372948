// The world's list of virtual cameras and brains, and the point of the frame where brains update.
//
// Cameras and brains join while enabled (world.Service<CameraBrainRunner>() is made by the first of
// them). The runner updates every enabled brain once per frame in the Cameras stage, after every
// OnLateUpdate and before drawing: whatever moves a camera or its targets in OnUpdate, routines,
// tweens or OnLateUpdate is seen, and drawn, in the same frame. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

class CameraBrainRunner : public WorldService {
 public:
  /// Joins the world's Render stage, ahead of later hooks of that stage.
  explicit CameraBrainRunner(World& world);
  ~CameraBrainRunner() override;
  CameraBrainRunner(const CameraBrainRunner&) = delete;
  CameraBrainRunner& operator=(const CameraBrainRunner&) = delete;

  /// The enabled virtual cameras of the world, in enable order (raw pointers: this call only).
  std::vector<VirtualCamera*> Cameras() const;
  /// Calls fn(camera) for each of them, without a list; fn must not enable or disable cameras.
  template <class Fn>
  void ForEachCamera(Fn&& fn) const {
    for (const Ref<VirtualCamera>& ref : cameras_) {
      if (VirtualCamera* camera = ref.Get()) fn(*camera);
    }
  }
  /// The enabled brains of the world, in enable order.
  std::vector<CameraBrain*> Brains() const;
  /// The first of them, or null.
  CameraBrain* FirstBrain() const;

  // Called by the components as they are enabled and disabled.
  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);

  /// Updates every enabled brain by the frame's game delta (the Render-stage hook).
  void Run();

 private:
  World& world_;
  int hook_ = 0;
  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
  std::vector<Ref<CameraBrain>> running_;  // Run()'s copy of brains_, which its brains may change
};

}  // namespace engine
