#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Template.h"

namespace engine {
namespace {
World* currentWorld = nullptr;

// Makes a world current while its objects' callbacks run, so that what they reach through the
// current world (its bus, its routines, Instantiate) is their own even when another world is
// current outside. Afterwards the previous world is current again (this one if there was none).
class CurrentWorldScope {
 public:
  explicit CurrentWorldScope(World* world) : previous_(currentWorld), world_(world) { currentWorld = world; }
  ~CurrentWorldScope() { currentWorld = previous_ ? previous_ : world_; }
  CurrentWorldScope(const CurrentWorldScope&) = delete;
  CurrentWorldScope& operator=(const CurrentWorldScope&) = delete;

 private:
  World* previous_;
  World* world_;
};

// Components below `root`, parents before children, in their order on each object. Taken as a
// list of handles first because the callbacks run over it may add, move or remove components.
std::vector<Ref<Component>> ComponentsBelow(SceneObject& root) {
  std::vector<Ref<Component>> list;
  root.ForEachInHierarchy([&](SceneObject& o) {
    for (const auto& c : o.Components()) list.emplace_back(c.get());
  });
  return list;
}
}  // namespace

World::World(Clock::Mode clock) : clock_(clock), routines_(std::make_shared<RoutineScheduler>()) {
  persistent_ = std::make_unique<Scene>(*this, "SurvivesSceneLoads", true);
  sceneList_.push_back(persistent_.get());
  HierarchyChanged();
  if (!currentWorld) currentWorld = this;
}

World::~World() {
  World* previous = currentWorld;
  currentWorld = this;  // the callbacks below may use the free functions
  while (!scenes_.empty()) UnloadSceneNow(*scenes_.back());
  UnloadSceneNow(*persistent_);
  sceneList_.clear();
  persistent_.reset();
  // A service's destructor may still reach for an earlier one (the renderer for a shared cache).
  while (!services_.empty()) services_.pop_back();
  routines_.reset();  // last: components going away above stop theirs
  currentWorld = previous == this ? nullptr : previous;
}

World* World::Current() { return currentWorld; }
void World::MakeCurrent() { currentWorld = this; }

// ---------------------------------------------------------------------------------------------
// The frame. This is the one place that states the order of a frame.

void World::RunFrame() { RunFrame(-1.0); }

void World::RunFrame(double unscaledDelta) {
  CurrentWorldScope current(this);
  inFrame_ = true;
  int physicsSteps = unscaledDelta < 0 ? clock_.BeginFrame() : clock_.BeginFrame(unscaledDelta);
  // A component enabled during this frame gets its per-frame hooks from the next frame on, also when
  // it had started before (it is back in the live list, past those still to run).
  const std::uint64_t frame = clock_.FrameCount();
  auto due = [frame](const Component& c) { return c.enabledInFrame_ != frame; };

  // 1. Input: the platform's events become this frame's input state; then the user interface takes
  //    its presses, then touch turns the fingers into selections and taps of objects.
  RunStage(FrameStage::Input);
  RunStage(FrameStage::UiInput);
  RunStage(FrameStage::Touch);

  // 2. Start: OnStart, once, for components enabled since the last frame, in enable order.
  std::vector<Ref<Component>> starting;
  starting.swap(startQueue_);
  for (Ref<Component>& ref : starting) {
    Component* c = ref.Get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->live_ && !c->started_) {
      c->started_ = true;
      c->OnStart();
    }
  }

  // 3. Fixed steps: per owed step, OnPhysicsStep and then the physics world's step.
  for (int i = 0; i < physicsSteps; ++i) {
    clock_.BeginPhysicsStep();
    ForEachLive([&](Component& c) {
      if (due(c)) c.InvokePhysicsStep();
    });
    RunStage(FrameStage::PhysicsStep);
    clock_.EndPhysicsStep();
  }

  // 4. Update.
  ForEachLive([&](Component& c) {
    if (due(c)) c.InvokeUpdate();
  });

  // 5. Routines: the one point of the frame where timed routines resume, in the order they were
  //    started, each whose wait is over (seconds passed, next frame, a condition, a tween ended).
  routines_->ResumeDue(clock_.GameTime(), clock_.FrameCount());

  // 6. Animation, in this order: tweens, particles, animators; then background scene loads build
  //    their slice with everything of this frame moved.
  RunStage(FrameStage::Tweens);
  RunStage(FrameStage::Particles);
  RunStage(FrameStage::Animators);
  RunStage(FrameStage::SceneLoads);

  // 7. Late update, after every per-frame update.
  ForEachLive([&](Component& c) {
    if (due(c)) c.InvokeLateUpdate();
  });

  // 8. Cameras follow what moved this frame.
  RunStage(FrameStage::Cameras);

  // 9. Audio: sounds started this frame are mixed from now on.
  RunStage(FrameStage::Audio);

  // 10. Render.
  RunStage(FrameStage::Render);

  // 11. End of frame: queued destroys, then scene changes asked for during the frame.
  FlushDestroyQueue();
  RunEndOfFrameActions();

  inFrame_ = false;
}

template <class Hook>
void World::ForEachLive(Hook hook) {
  // Components enabled during the pass are appended and wait for the next frame.
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Component* c = live_[i]) hook(*c);
  }
  CompactLive();
}

void World::CompactLive() {
  if (!liveHasHoles_) return;
  std::size_t kept = 0;
  for (Component* c : live_) {
    if (!c) continue;
    c->liveIndex_ = kept;
    live_[kept++] = c;
  }
  live_.resize(kept);
  liveHasHoles_ = false;
}

void World::RunStage(FrameStage stage) {
  const auto& hooks = stageHooks_[static_cast<int>(stage)];
  // A hook may add or remove hooks: run the ones there at the start that are still there, each
  // from a copy of its function (a small one, so no allocation), as a hook may remove itself.
  RunningHooks& running = runningHooks_[static_cast<int>(stage)];
  std::vector<int> nested;  // only used when a hook runs its own stage again
  std::vector<int>& tokens = running.busy ? nested : running.tokens;
  const bool wasBusy = running.busy;
  running.busy = true;
  tokens.clear();
  for (const StageHook& h : hooks) tokens.push_back(h.token);
  for (int token : tokens) {
    auto it = std::find_if(hooks.begin(), hooks.end(), [token](const StageHook& h) { return h.token == token; });
    if (it == hooks.end()) continue;
    const std::function<void()> run = it->run;
    run();
  }
  running.busy = wasBusy;
}

int World::AddStageHook(FrameStage stage, std::function<void()> hook) {
  int token = nextHookToken_++;
  stageHooks_[static_cast<int>(stage)].push_back({token, std::move(hook)});
  return token;
}

void World::RemoveStageHook(int token) {
  for (auto& hooks : stageHooks_) {
    std::erase_if(hooks, [token](const StageHook& h) { return h.token == token; });
  }
}

void World::AtEndOfFrame(std::function<void()> action) {
  if (inFrame_) {
    endOfFrame_.push_back(std::move(action));
  } else {
    action();
  }
}

void World::RunEndOfFrameActions() {
  // Actions may queue destroys (a scene unload) or further actions; work both off.
  while (!endOfFrame_.empty() || !destroyQueue_.empty()) {
    std::vector<std::function<void()>> actions;
    actions.swap(endOfFrame_);
    for (auto& action : actions) action();
    FlushDestroyQueue();
  }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle.

void World::SyncHierarchy(SceneObject& root) { SyncHierarchies({&root}); }

void World::SyncHierarchies(const std::vector<SceneObject*>& roots) {
  CurrentWorldScope current(this);
  // Every change of the hierarchy's shape or activity comes through here.
  HierarchyChanged();
  auto refresh = [](SceneObject& o, bool above, auto& self) -> void {
    o.activeInHierarchy_ = above && o.activeSelf_;
    for (auto& child : o.children_) self(*child, o.activeInHierarchy_, self);
  };
  std::vector<Ref<Component>> components;
  for (SceneObject* root : roots) {
    bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : root->scene_ != nullptr;
    refresh(*root, parentActive, refresh);
    std::vector<Ref<Component>> below = ComponentsBelow(*root);
    components.insert(components.end(), below.begin(), below.end());
  }
  // Disable what is no longer active; a deactivated object's routines end with it.
  for (Ref<Component>& ref : components) {
    Component* c = ref.Get();
    if (!c) continue;
    if (c->live_ && !(c->enabled_ && c->owner_->activeInHierarchy_)) {
      DisableComponent(*c, !c->owner_->activeInHierarchy_);
    } else if (!c->owner_->activeInHierarchy_) {
      // A disabled component keeps its routines, but not once its object is inactive.
      routines_->StopAllOf(*c);
    }
  }
  // Create everything newly active before enabling any of it.
  for (Ref<Component>& ref : components) {
    Component* c = ref.Get();
    if (c && !c->created_ && c->owner_->activeInHierarchy_) CreateComponent(*c);
  }
  for (Ref<Component>& ref : components) {
    Component* c = ref.Get();
    if (c && c->created_ && !c->live_ && c->enabled_ && c->owner_->activeInHierarchy_) EnableComponent(*c);
  }
}

void World::CreateComponent(Component& c) {
  CurrentWorldScope current(this);
  c.created_ = true;
  c.OnCreate();
}

void World::EnableComponent(Component& c) {
  if (c.live_ || c.owner_->deleting_) return;
  CurrentWorldScope current(this);
  c.live_ = true;
  c.enabledInFrame_ = inFrame_ ? clock_.FrameCount() : 0;
  c.liveIndex_ = live_.size();
  live_.push_back(&c);
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
  c.OnEnable();
}

void World::DisableComponent(Component& c, bool stopRoutines) {
  if (!c.live_) return;
  CurrentWorldScope current(this);
  c.live_ = false;
  live_[c.liveIndex_] = nullptr;
  liveHasHoles_ = true;
  if (stopRoutines) routines_->StopAllOf(c);
  c.OnDisable();
}

void World::Destroy(SceneObject& object) {
  if (object.destroyQueued_) return;
  if (object.GetWorld() != this) {
    Log::Error("World::Destroy(): " + object.Name() + " is not in this world");
    return;
  }
  object.destroyQueued_ = true;
  destroyQueue_.push_back(object.Id());
}

void World::Destroy(Component& component) {
  if (component.destroyQueued_) return;
  if (!component.owner_ || component.owner_->GetWorld() != this) {
    Log::Error("World::Destroy(): " + component.Type().name + " is not in this world");
    return;
  }
  component.destroyQueued_ = true;
  destroyQueue_.push_back(component.Id());
}

void World::FlushDestroyQueue() {
  // OnDestroy may queue more destroys; they are done in the same flush.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* target = Object::Find(destroyQueue_[i]);
    if (!target) continue;  // went with a parent destroyed earlier in this flush
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
      DeleteObjectNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      DeleteComponentNow(*component);
    }
  }
  destroyQueue_.clear();
}

void World::DeleteObjectNow(SceneObject& object) {
  CurrentWorldScope current(this);
  Ref<SceneObject> handle(&object);
  // Disable everything first, then destroy children before their parents. An OnDestroy that
  // switches a component back on (putting things back as they were) must not register it with a
  // service again just before it is freed.
  object.ForEachInHierarchy([](SceneObject& o) { o.deleting_ = true; });
  for (Ref<Component>& ref : ComponentsBelow(object)) {
    if (Component* c = ref.Get()) DisableComponent(*c, true);
  }
  std::vector<Ref<SceneObject>> postOrder;
  auto collect = [&](SceneObject& o, auto& self) -> void {
    for (auto& child : o.children_) self(*child, self);
    postOrder.emplace_back(&o);
  };
  collect(object, collect);
  for (Ref<SceneObject>& ref : postOrder) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      routines_->StopAllOf(*c);
      if (c->created_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
    }
  }
  if (SceneObject* o = handle.Get()) {
    std::unique_ptr<SceneObject> owned = o->Detach();
    o->scene_ = nullptr;
  }
  HierarchyChanged();
}

void World::DeleteComponentNow(Component& component) {
  CurrentWorldScope current(this);
  SceneObject& owner = *component.owner_;
  DisableComponent(component, true);
  routines_->StopAllOf(component);
  if (component.created_ && !component.destroyed_) {
    component.destroyed_ = true;
    component.OnDestroy();
  }
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != list.end()) list.erase(it);
  HierarchyChanged();
}

void World::SendAppPause(bool paused) {
  CurrentWorldScope current(this);
  ForEachLive([paused](Component& c) { c.InvokeAppPause(paused); });
  for (ServiceSlot& slot : services_) slot.service->OnAppPause(paused);
}

void World::SendAppQuit() {
  CurrentWorldScope current(this);
  ForEachLive([](Component& c) { c.InvokeAppQuit(); });
}

// ---------------------------------------------------------------------------------------------
// Scenes.

Scene& World::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), false));
  activeScene_ = scenes_.back().get();
  sceneList_.push_back(activeScene_);
  HierarchyChanged();
  return *activeScene_;
}

void World::AddScene(std::string name, std::vector<std::unique_ptr<SceneObject>> roots, bool single) {
  // Shared so the deferred form stays copyable for std::function.
  auto pending = std::make_shared<std::vector<std::unique_ptr<SceneObject>>>(std::move(roots));
  AtEndOfFrame([this, name = std::move(name), pending, single]() mutable {
    if (single) {
      while (!scenes_.empty()) UnloadSceneNow(*scenes_.back());
    }
    Scene& scene = CreateScene(name);
    for (auto& root : *pending) {
      root->parent_ = nullptr;
      root->SetSceneRecursive(&scene);
      scene.roots_.push_back(std::move(root));
    }
    // The whole scene enters as one hierarchy: every component of it is created before any is
    // enabled, so OnCreate callbacks can find each other.
    std::vector<SceneObject*> placed;
    for (auto& root : scene.roots_) placed.push_back(root.get());
    SyncHierarchies(placed);
  });
}

void World::UnloadScene(const std::string& name) {
  AtEndOfFrame([this, name] {
    if (Scene* scene = FindScene(name)) UnloadSceneNow(*scene);
  });
}

void World::UnloadSceneNow(Scene& scene) {
  while (!scene.roots_.empty()) {
    DeleteObjectNow(*scene.roots_.back());
  }
  if (&scene == persistent_.get()) return;
  if (activeScene_ == &scene) activeScene_ = nullptr;
  std::erase(sceneList_, &scene);
  std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
  HierarchyChanged();
  if (!activeScene_ && !scenes_.empty()) activeScene_ = scenes_.back().get();
}

Scene* World::FindScene(const std::string& name) const {
  for (const auto& s : scenes_) {
    if (s->Name() == name) return s.get();
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Objects.

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name));
  SceneObject* raw = object.get();
  PlaceCopy(std::move(object), parent);
  return raw;
}

void World::PlaceCopy(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  SceneObject& o = *object;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(std::move(object));
    o.SetSceneRecursive(parent->scene_);
  } else {
    if (!activeScene_) CreateScene("Untitled");
    o.SetSceneRecursive(activeScene_);
    activeScene_->roots_.push_back(std::move(object));
  }
  o.transform_.MarkWorldDirty();
  SyncHierarchy(o);
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
  std::unique_ptr<SceneObject> copy = CloneHierarchy(original);
  if (!copy) return nullptr;
  SceneObject* raw = copy.get();
  // Without a pose the copy keeps the original's local values, now relative to `parent`.
  PlaceDetached(std::move(copy), parent, std::nullopt);
  return raw;
}

SceneObject* World::Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                                SceneObject* parent) {
  std::unique_ptr<SceneObject> copy = CloneHierarchy(original);
  if (!copy) return nullptr;
  SceneObject* raw = copy.get();
  PlaceDetached(std::move(copy), parent, std::make_pair(position, rotation));
  return raw;
}

SceneObject* World::Instantiate(const Template& original, SceneObject* parent) {
  if (!original.Root()) {
    Log::Error("World::Instantiate(): template " + original.Path() + " is not loaded");
    return nullptr;
  }
  return Instantiate(*original.Root(), parent);
}

SceneObject* World::Instantiate(const Template& original, glm::vec3 position, glm::quat rotation,
                                SceneObject* parent) {
  if (!original.Root()) {
    Log::Error("World::Instantiate(): template " + original.Path() + " is not loaded");
    return nullptr;
  }
  return Instantiate(*original.Root(), position, rotation, parent);
}

void World::PlaceDetached(std::unique_ptr<SceneObject> copy, SceneObject* parent,
                          std::optional<std::pair<glm::vec3, glm::quat>> pose) {
  SceneObject& o = *copy;
  // The pose is set before the object enters the world, so OnCreate already sees it in place.
  if (parent) {
    o.parent_ = parent;
    o.transform_.MarkWorldDirty();
  }
  if (pose) o.transform_.SetPositionAndRotation(pose->first, pose->second);
  o.parent_ = nullptr;
  PlaceCopy(std::move(copy), parent);
}

void World::MarkSurvivesSceneLoads(SceneObject& object) {
  SceneObject& root = object.transform_.Root().Owner();
  if (root.scene_ == persistent_.get()) return;
  if (!root.scene_ || &root.scene_->GetWorld() != this) {
    Log::Error("World::MarkSurvivesSceneLoads(): " + root.Name() + " is not in a scene of this world");
    return;
  }
  std::unique_ptr<SceneObject> owned = root.Detach();
  root.SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(std::move(owned));
  HierarchyChanged();
}

SceneObject* World::FindObject(std::string_view name) const {
  SceneObject* found = nullptr;
  for (Scene* scene : sceneList_) {
    for (const auto& root : scene->RootObjects()) {
      root->ForEachInHierarchy([&](SceneObject& o) {
        if (!found && o.ActiveInHierarchy() && o.Name() == name) found = &o;
      });
      if (found) return found;
    }
  }
  return found;
}

// ---------------------------------------------------------------------------------------------

SceneObject* Instantiate(const Template& original, SceneObject* parent) {
  return World::Current() ? World::Current()->Instantiate(original, parent) : nullptr;
}
SceneObject* Instantiate(const Template& original, glm::vec3 position, glm::quat rotation, SceneObject* parent) {
  return World::Current() ? World::Current()->Instantiate(original, position, rotation, parent) : nullptr;
}
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
  return World::Current() ? World::Current()->Instantiate(original, parent) : nullptr;
}
void Destroy(SceneObject& object) { object.Destroy(); }
void Destroy(Component& component) {
  if (World* world = component.Owner().GetWorld()) world->Destroy(component);
}

}  // namespace engine
