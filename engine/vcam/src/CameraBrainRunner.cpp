/*
 * Keeps handles to a world's virtual cameras and brains in the order they were added. A hook on
 * the Cameras frame stage calls Run, which steps the active brains with the clock's delta time.
 * Objects that are gone are skipped on reading and swept out of a list at its next Add or Remove.
 */
#include "engine/vcam/CameraBrainRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {
namespace {
template <class T>
std::vector<T*> Alive(const std::vector<Ref<T>>& refs) {
  std::vector<T*> alive;
  for (const Ref<T>& ref : refs) {
    if (T* t = ref.Get()) alive.push_back(t);
  }
  return alive;
}
}  // namespace

CameraBrainRunner::CameraBrainRunner(World& world) : world_(world) {
  // The hook captures this, so the destructor has to remove it, or the stage would call into a
  // destroyed runner.
  hook_ = world_.AddStageHook(FrameStage::Cameras, [this] { Run(); });
}

CameraBrainRunner::~CameraBrainRunner() { world_.RemoveStageHook(hook_); }

std::vector<VirtualCamera*> CameraBrainRunner::Cameras() const { return Alive(cameras_); }
std::vector<CameraBrain*> CameraBrainRunner::Brains() const { return Alive(brains_); }

CameraBrain* CameraBrainRunner::FirstBrain() const {
  for (const Ref<CameraBrain>& ref : brains_) {
    if (CameraBrain* brain = ref.Get()) return brain;
  }
  return nullptr;
}

void CameraBrainRunner::Add(VirtualCamera& camera) {
  // Removing first keeps a camera listed once; adding it again moves it to the end.
  Remove(camera);
  cameras_.emplace_back(&camera);
}

void CameraBrainRunner::Remove(VirtualCamera& camera) {
  std::erase_if(cameras_, [&](const Ref<VirtualCamera>& r) { return !r || r.Get() == &camera; });
}

void CameraBrainRunner::Add(CameraBrain& brain) {
  Remove(brain);
  brains_.emplace_back(&brain);
}

void CameraBrainRunner::Remove(CameraBrain& brain) {
  std::erase_if(brains_, [&](const Ref<CameraBrain>& r) { return !r || r.Get() == &brain; });
}

void CameraBrainRunner::Run() {
  const float delta = static_cast<float>(world_.GetClock().DeltaTime());
  // A brain may be disabled by another's update; the handles read as gone or inactive then.
  running_.assign(brains_.begin(), brains_.end());
  // Walks the copy because a Step that adds or removes a brain changes brains_, which could
  // invalidate its iterators.
  for (const Ref<CameraBrain>& ref : running_) {
    CameraBrain* brain = ref.Get();
    if (brain && brain->IsActiveAndEnabled()) brain->Step(delta);
  }
}

}  // namespace engine
