// A headless engine for tests: a world on the fixed-step clock, the asset cache over the repo's
// assets folder (or another), a seeded global random generator and a capture of the log.
//
//   engine::TestEngine engine;
//   engine.LoadSceneJson(R"({"objects": [{"name": "Crate", "components": [{"type": "Spinner"}]}]})");
//   engine.Step(60);                                   // one second at 60 frames per second
//   EXPECT_TRUE(engine.Log().Texts(engine::LogLevel::Error).empty());
//
// Every later package's tests build on it. The world and the assets become current for the
// engine's lifetime.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

class TestEngine {
 public:
  /// Boots on `assetsRoot` (default: $M3D_ASSETS, or the assets folder of the source tree).
  explicit TestEngine(std::filesystem::path assetsRoot = DefaultAssetsRoot(), std::uint32_t seed = 1);
  ~TestEngine();
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  static std::filesystem::path DefaultAssetsRoot();

  World& GetWorld() { return *world_; }
  Assets& GetAssets() { return *assets_; }
  LogCapture& Log() { return *log_; }

  /// An empty scene to build in from code (made on first use).
  Scene& GetScene();
  /// A new object in the test scene, or under `parent`.
  SceneObject* Create(std::string name, SceneObject* parent = nullptr);
  /// Loads a scene from a JSON text ({"objects": [...]}) in place of the loaded ones; returns its roots.
  std::vector<SceneObject*> LoadSceneJson(std::string_view json, std::string name = "TestScene");
  /// Loads scenes/<name>.json from the assets folder; false when it cannot be read.
  bool LoadScene(std::string_view name);
  /// Reads a template from a JSON text (one object) and instantiates it in the test scene.
  SceneObject* InstantiateJson(std::string_view json);

  /// Runs frames on the fixed clock (1 / target frame rate each, 60 fps by default).
  void Step(int frames = 1);
  /// Runs frames until at least `seconds` of game time have passed. While the time scale is 0 (a
  /// paused game) no game time passes; then it stops once `seconds` of unscaled time have, so a
  /// pause never hangs a test.
  void StepSeconds(double seconds);

  /// The texts of the error lines logged so far.
  std::vector<std::string> Errors() const { return log_->Texts(LogLevel::Error); }

 private:
  // Read before the world and assets below are made: a first world makes itself current.
  World* previousWorld_ = nullptr;
  Assets* previousAssets_ = nullptr;
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Assets> assets_;
  std::vector<std::unique_ptr<SceneObject>> templates_;
};

}  // namespace engine
