// The check every package with shaders makes: each of its shader files builds both for the desktop
// (GLSL 3.30 core) and for the phone (GLSL ES 3.00), on real off-screen contexts.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestEngine.h"
#include "engine/testing/OffscreenGl.h"

namespace engine::testing {

/// Loads each shader asset and compiles it on a desktop and on an ES context; a context that cannot
/// be made fails the test, and the test is skipped only when neither can.
inline void ExpectShadersCompileOnDesktopAndPhone(std::initializer_list<const char*> shaderFiles) {
  const struct {
    const char* name;
    GlApi api;
  } contexts[] = {{"desktop 3.3 core", GlApi::DesktopCore33}, {"ES 3.0", GlApi::Es30}};
  int made = 0;
  for (const auto& context : contexts) {
    SCOPED_TRACE(context.name);
    TestEngine engine;
    auto window = OpenOffscreenGl(context.api);
    if (!window) {
      ADD_FAILURE() << "no " << context.name << " context on the off-screen driver";
      continue;
    }
    ++made;
    Renderer& renderer = engine.GetWorld().Service<Renderer>();
    renderer.AttachContext(context.api);
    for (const char* file : shaderFiles) {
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

}  // namespace engine::testing
