#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestEngine.h"
#include "tests/engine/render/OffscreenGl.h"

namespace engine {
namespace {

const char* kShaderFiles[] = {"shaders/lit.json", "shaders/unlit.json", "shaders/shadow.json",
                              "shaders/line.json"};

// Every shader must build both for the desktop and for the phone.
TEST(ShaderSources, EveryShaderCompilesAsGlsl330CoreAndAsGlslEs300) {
  RegisterRenderTypes();
  const struct {
    const char* name;
    GlApi api;
  } contexts[] = {{"desktop 3.3 core", GlApi::DesktopCore33}, {"ES 3.0", GlApi::Es30}};
  int made = 0;
  for (const auto& context : contexts) {
    SCOPED_TRACE(context.name);
    TestEngine engine;
    auto window = testing::OpenOffscreenGl(context.api);
    if (!window) {
      ADD_FAILURE() << "no " << context.name << " context on the off-screen driver";
      continue;
    }
    ++made;
    Renderer& renderer = engine.GetWorld().Service<Renderer>();
    renderer.AttachContext(context.api);
    for (const char* file : kShaderFiles) {
      SCOPED_TRACE(file);
      auto shader = engine.GetAssets().Load<Shader>(file);
      ASSERT_TRUE(shader);
      EXPECT_EQ(shader->VertexSource().find("#version"), std::string::npos) << "the loader adds the version";
      std::string log;
      EXPECT_TRUE(renderer.CompileShader(*shader, &log)) << log;
    }
    renderer.DetachContext();
  }
  if (made == 0) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver";
}

TEST(ShaderSources, ACompileFailureIsLoggedWithTheDriversMessage) {
  TestEngine engine;
  auto window = testing::OpenOffscreenGl();
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver";
  Renderer& renderer = engine.GetWorld().Service<Renderer>();
  renderer.AttachContext(window->Api());
  Shader broken;
  broken.SetSources("void main() { gl_Position = undefinedThing; }", "void main() {}");
  std::string log;
  EXPECT_FALSE(renderer.CompileShader(broken, &log));
  EXPECT_NE(log.find("vertex"), std::string::npos) << log;
  EXPECT_TRUE(engine.Log().Contains(LogLevel::Error, "does not compile"));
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
