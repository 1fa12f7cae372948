/*
 * Compiles shaders through the renderer and checks that failures are reported. The shader files go
 * through a shared check on a desktop and an ES context. The two failure tests build a Shader in
 * code instead, one with a bad source and one with no context attached, and look for the error in
 * the engine's log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestEngine.h"
#include "engine/testing/OffscreenGl.h"
#include "tests/engine/render/ShaderCompileCheck.h"

namespace engine {
namespace {

// Every shader must build both for the desktop and for the phone.
TEST(ShaderSources, EveryShaderCompilesAsGlsl330CoreAndAsGlslEs300) {
  RegisterRenderTypes();
  testing::ExpectShadersCompileOnDesktopAndPhone(
      {"shaders/lit.json", "shaders/unlit.json", "shaders/shadow.json", "shaders/line.json", "shaders/ghost.json"});
}

TEST(ShaderSources, ACompileFailureIsLoggedWithTheDriversMessage) {
  TestEngine engine;
  auto window = testing::OpenOffscreenGl();
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver";
  Renderer& renderer = engine.GetWorld().Service<Renderer>();
  renderer.AttachContext(window->Api());
  Shader broken;
  // Only the vertex source is faulty, so the driver's message must come with the name of that
  // stage.
  broken.SetSources("void main() { gl_Position = undefinedThing; }", "void main() {}");
  std::string log;
  EXPECT_FALSE(renderer.CompileShader(broken, &log));
  EXPECT_NE(log.find("vertex"), std::string::npos) << log;
  EXPECT_TRUE(engine.Log().Contains(LogLevel::Error, "does not compile"));
  // Detached by hand because window, declared after engine, is destroyed before it.
  renderer.DetachContext();
}

TEST(ShaderSources, CompilingNeedsAContext) {
  TestEngine engine;
  Shader shader;
  std::string log;
  EXPECT_FALSE(engine.GetWorld().Service<Renderer>().CompileShader(shader, &log));
  EXPECT_TRUE(engine.Log().Contains(LogLevel::Error, "Renderer::CompileShader(): no GL context"));
}

}  // namespace
}  // namespace engine
