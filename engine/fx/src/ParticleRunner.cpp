/*
 * Steps the enabled particle systems once a frame and draws them once per camera. A stage hook
 * calls Run(), which works in three passes over a copied list of handles: step, deliver hits,
 * queue stop actions. A renderer pass calls Draw(), which builds each system's quads in shared
 * scratch vectors and hands them to that system's own mesh. Systems are held by handle throughout,
 * because callbacks can destroy them between passes.
 */
#include "engine/fx/ParticleRunner.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/src/ParticleQuads.h"
#include "engine/fx/src/PhysicsRayCaster.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr const char* kDefaultMaterialPath = "materials/particle.json";

DrawState ParticleDrawState() {
  DrawState state;
  state.depthWrite = false;  // particles must not hide each other by depth
  state.blend = BlendMode::Alpha;
  state.cull = CullMode::Off;  // tumbling quads show both faces
  return state;
}

}  // namespace

ParticleRunner::ParticleRunner(World& world)
    : world_(world), rayCaster_(MakePhysicsRayCaster(world)), renderer_(&world.Service<Renderer>()) {
  hook_ = world_.AddStageHook(FrameStage::Particles,
                              [this] { Run(static_cast<float>(world_.GetClock().DeltaTime())); });
  pass_ = renderer_->AddPass(RenderPassStage::Transparent,
                             [this](const RenderView& view, PassDrawer& drawer) { Draw(view, drawer); });
}

ParticleRunner::~ParticleRunner() {
  // The hook and the pass both capture `this`, so both must be gone before the runner is.
  world_.RemoveStageHook(hook_);
  renderer_->RemovePass(pass_);
}

void ParticleRunner::Add(ParticleSystem& system) {
  // Adding a system twice keeps one entry; a second would step and draw it twice a frame.
  const bool known =
      std::any_of(systems_.begin(), systems_.end(), [&](const Entry& e) { return e.system == &system; });
  if (!known) systems_.push_back({Ref<ParticleSystem>(&system), nullptr});
}

void ParticleRunner::Remove(ParticleSystem& system) {
  std::erase_if(systems_, [&](const Entry& e) { return e.system == &system; });
}

void ParticleRunner::Run(float deltaTime) {
  const std::uint64_t frame = world_.GetClock().FrameCount();
  // Receivers of hits may enable or disable systems; work on this frame's list by handle.
  std::vector<Ref<ParticleSystem>> stepping;
  stepping.reserve(systems_.size());
  for (const Entry& e : systems_) stepping.push_back(e.system);
  for (const Ref<ParticleSystem>& ref : stepping) {
    ParticleSystem* system = ref.Get();
    if (!system || !system->IsActiveAndEnabled() || system->EnabledInFrame() == frame) continue;
    system->Step(deltaTime, rayCaster_);
  }
  // Hits go out only after every system has stepped, so a receiver sees all of this step's events.
  for (const Ref<ParticleSystem>& ref : stepping) {
    if (ParticleSystem* system = ref.Get()) DeliverHits(*system);
  }
  for (const Ref<ParticleSystem>& ref : stepping) {
    ParticleSystem* system = ref.Get();
    // TakeStopAction() says true only once, so it must come last in this test: asked earlier, it
    // could use up its answer on an inactive system.
    if (system && system->IsActiveAndEnabled() && system->TakeStopAction()) QueueStopAction(*system);
  }
  // Entries of destroyed systems are dropped only now; Draw() checks each handle itself, since a
  // system can also die after this point.
  std::erase_if(systems_, [](const Entry& e) { return !e.system; });
}

void ParticleRunner::DeliverHits(ParticleSystem& system) {
  if (system.CollisionEvents().empty()) return;
  // One call per hit object and system: the receiver asks the system for the number of events.
  std::vector<ObjectId> told;
  // A receiver may destroy the object that owns the system, so the source is a handle looked up
  // again before each call.
  const Ref<SceneObject> source(&system.Owner());
  for (const ParticleCollisionEvent& event : system.CollisionEvents()) {
    // Events on objects A, A, B, A give two rounds of calls, one for A and one for B. The id is
    // noted before the object is looked up, so one that has died is looked up just once.
    if (std::find(told.begin(), told.end(), event.other.Id()) != told.end()) continue;
    told.push_back(event.other.Id());
    SceneObject* other = event.other.Get();
    if (!other) continue;
    // Components may be added by a receiver; those wait for the next hit.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : other->Components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& receiver : receivers) {
      Component* c = receiver.Get();
      SceneObject* from = source.Get();
      if (c && from && c->IsActiveAndEnabled()) c->InvokeParticleHit(*from);
    }
  }
}

void ParticleRunner::QueueStopAction(ParticleSystem& system) {
  const StopAction action = system.stopAction;
  // The action is copied and the object held by handle, because the system or its object may be
  // gone by the end of the frame. StopAction::None matches neither branch and does nothing.
  world_.AtEndOfFrame([object = Ref<SceneObject>(&system.Owner()), action] {
    SceneObject* o = object.Get();
    if (!o) return;
    if (action == StopAction::Destroy) {
      o->Destroy();
    } else if (action == StopAction::Deactivate) {
      o->SetActive(false);
    }
  });
}

const Material* ParticleRunner::DefaultMaterial() {
  // Tried once per runner, so a missing asset cache logs one error instead of one per draw. The
  // outcome, null included, is kept for the runner's life.
  if (!defaultMaterialTried_) {
    defaultMaterialTried_ = true;
    if (Assets* assets = Assets::Current()) {
      defaultMaterial_ = assets->Load<Material>(kDefaultMaterialPath);
    } else {
      Log::Error("ParticleRunner::Draw(): no asset cache to load materials/particle.json from");
    }
  }
  return defaultMaterial_.get();
}

void ParticleRunner::Draw(const RenderView& view, PassDrawer& drawer) {
  for (Entry& entry : systems_) {
    ParticleSystem* system = entry.system.Get();
    if (!system || !system->IsActiveAndEnabled() || system->AliveCount() == 0) continue;
    const Material* material = system->material ? system->material.get() : DefaultMaterial();
    // Without a material or shader the system is skipped before any quads are built.
    if (!material || !material->shader) continue;
    vertices_.clear();
    indices_.clear();
    BuildParticleQuads(*system, view.view, vertices_, indices_);
    if (!entry.mesh) entry.mesh = std::make_shared<Mesh>();
    // The exchange can leave the mesh's former geometry in the scratch vectors, which is why they
    // are cleared for each system before building.
    entry.mesh->ExchangeGeometry(vertices_, indices_);
    // The vertices are already in world space, so the model matrix is the identity; the object's
    // own matrix would move local-space particles twice.
    drawer.DrawMesh(*entry.mesh, *material, glm::mat4(1.0f), ParticleDrawState());
  }
}

void SetParticleRayCaster(World& world, ParticleRayCaster caster) {
  // Run() passes the stored caster to each Step(), so a new one counts from the next step on.
  world.Service<ParticleRunner>().SetRayCaster(std::move(caster));
}

}  // namespace engine
