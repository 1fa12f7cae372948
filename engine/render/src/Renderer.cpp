#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/src/GlLive.h"

namespace engine {

namespace detail {
namespace {
int liveCount = 0;
GlApi liveApi = GlApi::DesktopCore33;
}  // namespace
bool GlIsLive() { return liveCount > 0; }
GlApi LiveGlApi() { return liveApi; }
void SetGlLive(bool live, GlApi api) {
  liveCount = std::max(0, liveCount + (live ? 1 : -1));
  if (live) liveApi = api;
}
}  // namespace detail

namespace {

constexpr int kShadowMapSize = 2048;
const glm::vec3 kAmbientWithoutLight{0.5f};

std::uint64_t Key(const Object& object) {
  return (static_cast<std::uint64_t>(object.Id().index) << 32) | object.Id().generation;
}
bool KeyAlive(std::uint64_t key) {
  return Object::Find({static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)}) != nullptr;
}

GLenum GlCompare(CompareFunc f) {
  static const GLenum table[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                 GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return table[static_cast<int>(f)];
}
GLenum GlStencilOp(StencilOp op) {
  static const GLenum table[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
  return table[static_cast<int>(op)];
}

// What every draw of one camera shares.
struct FrameUniforms {
  glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  glm::vec3 lightDirection{0, -1, 0};
  glm::vec3 lightColor{0.0f};
  glm::vec3 ambient{kAmbientWithoutLight};
  glm::mat4 lightViewProjection{1.0f};
  float shadowStrength = 0.0f;
};

// A see-through mesh's draw, kept for the transparent stage.
struct SeeThroughDraw {
  MeshRenderer* renderer;
  MeshRenderer::Draw draw;
  float depth;  // along the view, of the renderer's centre
};

}  // namespace

struct Renderer::Gpu {
  struct MeshEntry {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t revision = 0;
  };
  struct Program {
    GLuint id = 0;
    std::uint64_t revision = 0;
    bool ok = false;
    std::string log;
    std::unordered_map<std::string, GLint> uniforms;
    GLint Location(const std::string& name) {
      auto it = uniforms.find(name);
      if (it == uniforms.end()) it = uniforms.emplace(name, glGetUniformLocation(id, name.c_str())).first;
      return it->second;
    }
  };

  GlApi api;
  std::unordered_map<std::uint64_t, MeshEntry> meshes;
  std::unordered_map<std::uint64_t, Program> programs;
  std::unordered_set<std::uint64_t> warned;
  GLuint shadowFramebuffer = 0, shadowTexture = 0;
  GLuint lineVao = 0, lineVbo = 0;
  std::shared_ptr<Shader> shadowShader, lineShader;
  int framesSincePrune = 0;
  std::vector<SeeThroughDraw> seeThrough;  // this camera's, reused from frame to frame
  bool contextGone = false;  // set when the renderer dies attached: make no GL call then

  explicit Gpu(GlApi kind) : api(kind) {
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("Renderer::AttachContext(): the shadow map target is refused; shadows are off");
      glDeleteFramebuffers(1, &shadowFramebuffer);
      shadowFramebuffer = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineVbo);
    if (Assets* assets = Assets::Current()) {
      shadowShader = assets->Load<Shader>("shaders/shadow.json");
      lineShader = assets->Load<Shader>("shaders/line.json");
    } else {
      Log::Error("Renderer::AttachContext(): no asset cache; no shadows and no debug lines");
    }
  }

  ~Gpu() {
    if (contextGone) return;
    for (auto& [key, m] : meshes) Free(m);
    for (auto& [key, p] : programs) glDeleteProgram(p.id);
    glDeleteTextures(1, &shadowTexture);
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteBuffers(1, &lineVbo);
  }

  static void Free(const MeshEntry& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }

  void Prune() {
    if (++framesSincePrune < 120) return;
    framesSincePrune = 0;
    std::erase_if(meshes, [](const auto& entry) {
      if (KeyAlive(entry.first)) return false;
      Free(entry.second);
      return true;
    });
    std::erase_if(programs, [](const auto& entry) {
      if (KeyAlive(entry.first)) return false;
      glDeleteProgram(entry.second.id);
      return true;
    });
  }

  MeshEntry* MeshFor(const Mesh& mesh) {
    if (mesh.Indices().empty()) return nullptr;
    MeshEntry& m = meshes[Key(mesh)];
    if (m.vao && m.revision == mesh.Revision()) return &m;
    if (!m.vao) {
      glGenVertexArrays(1, &m.vao);
      glGenBuffers(1, &m.vbo);
      glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(mesh.Indices().size());
    m.revision = mesh.Revision();
    return &m;
  }

  static GLuint CompileStage(GLenum stage, const char* prefix, const std::string& source, std::string& log) {
    GLuint s = glCreateShader(stage);
    const char* parts[] = {prefix, source.c_str()};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char text[2048] = {};
      glGetShaderInfoLog(s, sizeof(text), nullptr, text);
      log += (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(text);
      glDeleteShader(s);
      return 0;
    }
    return s;
  }

  Program* ProgramFor(const Shader& shader) {
    Program& p = programs[Key(shader)];
    if (p.id && p.revision == shader.Revision()) return p.ok ? &p : nullptr;
    if (p.id) glDeleteProgram(p.id);
    p = Program{};
    p.revision = shader.Revision();
    p.id = glCreateProgram();
    const char* prefix = Shader::VersionLine(api);
    GLuint vs = CompileStage(GL_VERTEX_SHADER, prefix, shader.VertexSource(), p.log);
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, prefix, shader.FragmentSource(), p.log);
    if (vs && fs) {
      glAttachShader(p.id, vs);
      glAttachShader(p.id, fs);
      glLinkProgram(p.id);
      GLint ok = 0;
      glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
      if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(p.id, sizeof(text), nullptr, text);
        p.log += "link: " + std::string(text);
      }
      p.ok = ok != 0;
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!p.ok) {
      const std::string name = shader.AssetPath().empty() ? "a shader made in code" : shader.AssetPath();
      Log::Error("Renderer: " + name + " does not compile: " + p.log);
    }
    return p.ok ? &p : nullptr;
  }

  void ApplyState(const DrawState& s) {
    if (s.depthTest) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GlCompare(s.depthFunc));
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    switch (s.blend) {
      case BlendMode::Off:
        glDisable(GL_BLEND);
        break;
      case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
    if (s.cull == CullMode::Off) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    if (s.stencil.enabled) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GlCompare(s.stencil.func), s.stencil.ref, s.stencil.readMask);
      glStencilMask(s.stencil.writeMask);
      glStencilOp(GlStencilOp(s.stencil.fail), GlStencilOp(s.stencil.depthFail), GlStencilOp(s.stencil.pass));
    } else {
      glDisable(GL_STENCIL_TEST);
      glStencilMask(0xFF);
    }
    const GLboolean c = s.colorWrite ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, c);
  }

  // Draws `range` of the mesh's indices, or all of them without one.
  void Draw(const Mesh& mesh, const Material& material, const glm::mat4& model, const DrawState& state,
            const FrameUniforms& frame, bool receiveShadows, const Submesh* range = nullptr) {
    if (!material.shader) {
      if (warned.insert(Key(material)).second)
        Log::Warning("Renderer: material " + material.Name() + " has no shader; not drawn");
      return;
    }
    Program* p = ProgramFor(*material.shader);
    MeshEntry* m = MeshFor(mesh);
    if (!p || !m) return;
    glUseProgram(p->id);
    auto mat4 = [&](const char* name, const glm::mat4& v) {
      glUniformMatrix4fv(p->Location(name), 1, GL_FALSE, glm::value_ptr(v));
    };
    mat4("uModel", model);
    mat4("uView", frame.view);
    mat4("uProjection", frame.projection);
    mat4("uViewProjection", frame.viewProjection);
    mat4("uLightViewProjection", frame.lightViewProjection);
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix3fv(p->Location("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(p->Location("uColor"), 1, glm::value_ptr(material.color));
    glUniform3fv(p->Location("uLightDirection"), 1, glm::value_ptr(frame.lightDirection));
    glUniform3fv(p->Location("uLightColor"), 1, glm::value_ptr(frame.lightColor));
    glUniform3fv(p->Location("uAmbientColor"), 1, glm::value_ptr(frame.ambient));
    glUniform1f(p->Location("uShadowStrength"), receiveShadows ? frame.shadowStrength : 0.0f);
    glUniform2f(p->Location("uShadowTexel"), 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
    glUniform1i(p->Location("uShadowMap"), 0);
    for (const MaterialFloat& f : material.floats) glUniform1f(p->Location(f.name), f.value);
    for (const MaterialVector& v : material.vectors)
      glUniform4fv(p->Location(v.name), 1, glm::value_ptr(v.value));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    ApplyState(state);
    glBindVertexArray(m->vao);
    GLsizei count = m->count;
    std::size_t first = 0;
    if (range) {
      first = std::min<std::size_t>(range->firstIndex, static_cast<std::size_t>(m->count));
      count = static_cast<GLsizei>(std::min<std::size_t>(range->indexCount, m->count - first));
    }
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
    glBindVertexArray(0);
    ApplyState(DrawState{});
  }
};

namespace {

using DrawFunction = std::function<void(const Mesh&, const Material&, const glm::mat4&, const DrawState&)>;

class FrameDrawer : public PassDrawer {
 public:
  explicit FrameDrawer(DrawFunction draw) : draw_(std::move(draw)) {}
  void DrawMesh(const Mesh& mesh, const Material& material, const glm::mat4& model,
                const DrawState& state) override {
    draw_(mesh, material, model, state);
  }

 private:
  DrawFunction draw_;
};

bool Drawable(const MeshRenderer* r) {
  return r->IsActiveAndEnabled() && r->mesh && !r->mesh->Indices().empty();
}

bool HasSeeThroughPart(const MeshRenderer& r) {
  for (std::size_t i = 0; i < r.DrawCount(); ++i) {
    const Material* material = r.DrawAt(i).material;
    if (material && material->blend != BlendMode::Off) return true;
  }
  return false;
}

MeshBounds WorldBounds(const MeshRenderer& r) {
  const MeshBounds& local = r.mesh->Bounds();
  const glm::mat4& m = r.GetTransform().LocalToWorld();
  MeshBounds b;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                           (i & 4) ? local.max.z : local.min.z};
    const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
    b.min = i == 0 ? p : glm::min(b.min, p);
    b.max = i == 0 ? p : glm::max(b.max, p);
  }
  return b;
}

}  // namespace

Renderer::Renderer(World& world) : world_(world) {
  hook_ = world_.AddStageHook(FrameStage::Render, [this] { RenderFrame(); });
}

Renderer::~Renderer() {
  world_.RemoveStageHook(hook_);
  if (gpu_) {
    // The context may be gone already: its objects go with it, so no GL call here.
    gpu_->contextGone = true;
    gpu_.reset();
    detail::SetGlLive(false, GlApi::DesktopCore33);
  }
}

void Renderer::AttachContext(GlApi api) {
  if (gpu_) DetachContext();
  detail::SetGlLive(true, api);
  gpu_ = std::make_unique<Gpu>(api);
}

void Renderer::DetachContext() {
  if (!gpu_) return;
  gpu_.reset();
  detail::SetGlLive(false, GlApi::DesktopCore33);
}

bool Renderer::HasContext() const { return gpu_ != nullptr; }

int Renderer::AddPass(RenderPassStage stage, RenderPassFunction pass) {
  passes_.push_back({nextPassToken_, stage, std::move(pass)});
  return nextPassToken_++;
}

void Renderer::RemovePass(int token) {
  std::erase_if(passes_, [token](const Pass& p) { return p.token == token; });
}

bool Renderer::CompileShader(const Shader& shader, std::string* log) {
  if (!gpu_) {
    if (log) *log = "no GL context";
    Log::Error("Renderer::CompileShader(): no GL context");
    return false;
  }
  const bool ok = gpu_->ProgramFor(shader) != nullptr;
  if (log) *log = gpu_->programs[Key(shader)].log;
  return ok;
}

void Renderer::Finish() {
  if (gpu_) glFinish();
}

void Renderer::RenderFrame() {
  if (!gpu_) return;
  gpu_->Prune();
  bool screenDrawn = false;
  for (Camera* camera : Camera::AllEnabled()) {
    if (camera->Owner().GetWorld() != &world_) continue;
    RenderCamera(*camera);
    screenDrawn = screenDrawn || !camera->targetTexture;
  }
  if (!screenDrawn) {
    // With no camera on the screen, show black rather than whatever the last frame left there.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
}

void Renderer::RenderCamera(Camera& camera) {
  if (!gpu_) return;
  Gpu& gpu = *gpu_;
  std::vector<MeshRenderer*> renderers;
  for (MeshRenderer* r : world_.FindComponents<MeshRenderer>()) {
    if (Drawable(r)) renderers.push_back(r);
  }
  Light* light = nullptr;
  for (Light* l : world_.FindComponents<Light>()) {
    if (l->IsActiveAndEnabled()) {
      light = l;
      break;
    }
  }

  FrameUniforms frame;
  frame.view = camera.ViewMatrix();
  frame.projection = camera.ProjectionMatrix();
  frame.viewProjection = frame.projection * frame.view;
  if (light) {
    frame.lightDirection = glm::normalize(light->GetTransform().Forward());
    frame.lightColor = glm::vec3(light->color) * light->intensity;
    frame.ambient = glm::vec3(light->ambientColor);
  }

  // Shadow map: an orthographic view along the light that holds every drawn renderer.
  if (light && light->shadows && light->shadowStrength > 0.0f && gpu.shadowFramebuffer && gpu.shadowShader &&
      !renderers.empty()) {
    MeshBounds scene = WorldBounds(*renderers.front());
    for (MeshRenderer* r : renderers) {
      const MeshBounds b = WorldBounds(*r);
      scene.min = glm::min(scene.min, b.min);
      scene.max = glm::max(scene.max, b.max);
    }
    const glm::vec3 centre = scene.Center();
    const float radius = std::max(0.01f, glm::length(scene.Size()) * 0.5f);
    const glm::quat turn = Math::LookRotation(frame.lightDirection);
    const glm::mat4 lightView =
        glm::inverse(Math::Compose(centre - frame.lightDirection * (radius + 1.0f), turn, glm::vec3(1.0f)));
    const glm::mat4 lightProjection =
        glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + 2.0f);
    frame.lightViewProjection = lightProjection * lightView;
    frame.shadowStrength = light->shadowStrength;

    glBindFramebuffer(GL_FRAMEBUFFER, gpu.shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The shadow map is being written: keep it off texture unit 0 while drawing into it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    Material depthOnly;
    depthOnly.shader = gpu.shadowShader;
    FrameUniforms lightFrame = frame;
    lightFrame.view = lightView;
    lightFrame.projection = lightProjection;
    lightFrame.viewProjection = frame.lightViewProjection;
    DrawState state;
    state.cull = CullMode::Off;  // planes and open shapes cast from both sides
    state.colorWrite = false;
    if (Gpu::Program* p = gpu.ProgramFor(*gpu.shadowShader)) {
      (void)p;
      for (MeshRenderer* r : renderers) {
        if (!r->castShadows) continue;
        glBindTexture(GL_TEXTURE_2D, 0);
        const glm::mat4& model = r->GetTransform().LocalToWorld();
        if (!HasSeeThroughPart(*r)) {
          gpu.Draw(*r->mesh, depthOnly, model, state, lightFrame, false);
          continue;
        }
        // See-through parts cast no shadow: only the opaque submeshes go into the map.
        for (std::size_t i = 0; i < std::min(r->DrawCount(), r->mesh->Submeshes().size()); ++i) {
          const MeshRenderer::Draw draw = r->DrawAt(i);
          if (!draw.material || draw.material->blend == BlendMode::Off)
            gpu.Draw(*r->mesh, depthOnly, model, state, lightFrame, false, &draw.range);
        }
      }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // The camera's target.
  glm::ivec2 size = camera.PixelSize();
  if (camera.targetTexture) {
    if (!camera.targetTexture->Bind()) return;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
  }
  glFrontFace(GL_CW);
  gpu.ApplyState(DrawState{});
  if (camera.clearMode != CameraClear::Nothing) {
    GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (camera.clearMode == CameraClear::Color) {
      glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
  }

  // Opaque meshes; the see-through ones wait for the transparent stage.
  std::vector<SeeThroughDraw>& seeThrough = gpu.seeThrough;
  seeThrough.clear();
  for (MeshRenderer* r : renderers) {
    const glm::mat4& model = r->GetTransform().LocalToWorld();
    for (std::size_t i = 0; i < r->DrawCount(); ++i) {
      const MeshRenderer::Draw draw = r->DrawAt(i);
      if (!draw.material) continue;
      if (draw.material->blend != BlendMode::Off) {
        const glm::vec4 centre = frame.view * model * glm::vec4(r->mesh->Bounds().Center(), 1.0f);
        seeThrough.push_back({r, draw, centre.z});
        continue;
      }
      gpu.Draw(*r->mesh, *draw.material, model, DrawState{}, frame, r->receiveShadows, &draw.range);
    }
  }
  // Far to near, so that each blends over what lies behind it.
  std::stable_sort(seeThrough.begin(), seeThrough.end(),
                   [](const SeeThroughDraw& a, const SeeThroughDraw& b) { return a.depth > b.depth; });

  // Passes of other packages, stage by stage.
  const RenderView view{&camera, frame.view, frame.projection, {0, 0, size.x, size.y}};
  FrameDrawer drawer(
      [&gpu, &frame](const Mesh& mesh, const Material& material, const glm::mat4& model,
                     const DrawState& state) { gpu.Draw(mesh, material, model, state, frame, false); });
  for (RenderPassStage stage :
       {RenderPassStage::AfterOpaque, RenderPassStage::Transparent, RenderPassStage::Overlay}) {
    // A pass may add or remove passes: run over a copy.
    const std::vector<Pass> passes = passes_;
    if (stage == RenderPassStage::Transparent) {
      for (const SeeThroughDraw& d : seeThrough) {
        DrawState state;
        state.blend = d.draw.material->blend;
        state.depthWrite = false;
        gpu.Draw(*d.renderer->mesh, *d.draw.material, d.renderer->GetTransform().LocalToWorld(), state, frame,
                 d.renderer->receiveShadows, &d.draw.range);
      }
    }
    for (const Pass& pass : passes) {
      if (pass.stage == stage) pass.run(view, drawer);
    }
  }

  // Debug lines, last.
  DebugLines* lines = world_.FindService<DebugLines>();
  if (lines && gpu.lineShader && !lines->Lines().empty()) {
    if (Gpu::Program* p = gpu.ProgramFor(*gpu.lineShader)) {
      struct LineVertex {
        glm::vec3 position;
        glm::vec4 color;
      };
      glUseProgram(p->id);
      glUniformMatrix4fv(p->Location("uViewProjection"), 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
      glBindVertexArray(gpu.lineVao);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.lineVbo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(0));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                            reinterpret_cast<void*>(offsetof(LineVertex, color)));
      for (bool depthTested : {true, false}) {
        std::vector<LineVertex> vertices;
        for (const DebugLine& line : lines->Lines()) {
          if (line.depthTest != depthTested) continue;
          vertices.push_back({line.start, line.color});
          vertices.push_back({line.end, line.color});
        }
        if (vertices.empty()) continue;
        DrawState state;
        state.depthTest = depthTested;
        state.depthWrite = false;
        state.cull = CullMode::Off;
        gpu.ApplyState(state);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
      }
      glBindVertexArray(0);
      gpu.ApplyState(DrawState{});
    }
  }

  // Drawing without a camera target goes on into the active target.
  if (camera.targetTexture) RenderTexture::SetActive(RenderTexture::Active());
}

}  // namespace engine
