/*
 * Builds a world on a fixed-step clock and an asset cache, makes both current, and runs frames
 * only when a test asks. JSON text is read by the assets and handed to the world, so the object
 * pointers returned here are borrowed. Teardown makes the earlier world and assets current again,
 * so nested engines must go in reverse order of creation.
 */
#include "engine/testing/TestEngine.h"

#include <cstdlib>

#include "engine/core/Random.h"

#ifndef M3D_SOURCE_ASSETS
#define M3D_SOURCE_ASSETS "assets"
#endif

namespace engine {

std::filesystem::path TestEngine::DefaultAssetsRoot() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("M3D_ASSETS"); env && *env) return env;
  return M3D_SOURCE_ASSETS;
}

TestEngine::TestEngine(std::filesystem::path assetsRoot, std::uint32_t seed)
    : previousWorld_(World::Current()),
      previousAssets_(Assets::Current()),
      log_(std::make_unique<LogCapture>()),
      world_(std::make_unique<World>(Clock::Mode::FixedStep)),
      assets_(std::make_unique<Assets>(std::move(assetsRoot))) {
  world_->MakeCurrent();
  assets_->MakeCurrent();
  world_->GetClock().SetTargetFrameRate(60);
  Random::Seed(seed);
}

TestEngine::~TestEngine() {
  // Objects go before the assets they may hold; the log capture outlives both.
  world_.reset();
  templates_.clear();
  assets_.reset();
  // The world and assets made themselves unreachable as they went; give back what was current.
  if (previousWorld_) previousWorld_->MakeCurrent();
  if (previousAssets_) previousAssets_->MakeCurrent();
}

Scene& TestEngine::GetScene() {
  if (Scene* scene = world_->ActiveScene()) return *scene;
  return world_->CreateScene("Test");
}

SceneObject* TestEngine::Create(std::string name, SceneObject* parent) {
  if (!parent) GetScene();
  return world_->CreateObject(std::move(name), parent);
}

std::vector<SceneObject*> TestEngine::LoadSceneJson(std::string_view json, std::string name) {
  std::vector<std::unique_ptr<SceneObject>> roots = assets_->ReadObjects(json, name + ".json", true);
  std::vector<SceneObject*> placed;
  // Taken before the move below; moving the owners leaves the objects where they are.
  for (auto& r : roots) placed.push_back(r.get());
  world_->AddScene(std::move(name), std::move(roots), true);
  return placed;
}

bool TestEngine::LoadScene(std::string_view name) { return assets_->LoadScene(*world_, name); }

SceneObject* TestEngine::InstantiateJson(std::string_view json) {
  std::vector<std::unique_ptr<SceneObject>> roots = assets_->ReadObjects(json, "template.json", false);
  if (roots.empty()) return nullptr;
  // Only the first root is kept, and it lives until teardown.
  templates_.push_back(std::move(roots.front()));
  GetScene();
  return world_->Instantiate(*templates_.back());
}

void TestEngine::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_->RunFrame();
}

void TestEngine::StepSeconds(double seconds) {
  const Clock& clock = world_->GetClock();
  // The slack absorbs rounding in the summed frame times: half a second at 60 fps stays 30 frames,
  // not 31.
  const double end = clock.GameTime() + seconds - 1e-9;
  const double unscaledEnd = clock.UnscaledTime() + seconds - 1e-9;
  while (clock.GameTime() < end) {
    // The scale is read before each frame, so a pause starting midway also ends the loop. At scale
    // 0.5, one second takes 120 frames.
    if (clock.TimeScale() == 0.0 && clock.UnscaledTime() >= unscaledEnd) break;
    world_->RunFrame();
  }
}

}  // namespace engine
