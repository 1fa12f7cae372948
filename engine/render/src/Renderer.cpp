#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowFit.h"

namespace engine {

namespace {

constexpr int kShadowMapSize = 1024;
// The shadow's bias, in texels of the map (see ShadowFit for how a texel stays put): receivers
// are looked up this far out along their normal, which keeps the filter's neighbouring taps off
// the receiver's own surface however it slopes (no acne), and compared this much nearer the light
// (depth quantisation). Both stay around a centimetre, so no shadow comes loose from its caster.
constexpr float kShadowNormalOffsetTexels = 2.0f;
constexpr float kShadowDepthBiasTexels = 0.5f;
const glm::vec3 kAmbientWithoutLight{0.5f};

// The renderer whose GL calls are being made now (set while a frame or a camera is drawn).
Renderer* drawingRenderer = nullptr;

struct DrawingScope {
  Renderer* previous;
  explicit DrawingScope(Renderer* now) : previous(drawingRenderer) { drawingRenderer = now; }
  ~DrawingScope() { drawingRenderer = previous; }
};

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

// What every draw of one view shares; `serial` tells shaders whether they have it already.
struct FrameUniforms {
  std::uint64_t serial = 0;
  glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  glm::vec3 lightDirection{0, -1, 0};
  glm::vec3 lightColor{0.0f};
  glm::vec3 ambient{kAmbientWithoutLight};
  glm::mat4 lightViewProjection{1.0f};
  float shadowStrength = 0.0f;
  float shadowDepthBias = 0.0f;     // in the map's depth (0..1)
  float shadowNormalOffset = 0.0f;  // metres
};

// The uniforms every shader may have, resolved once when it is linked.
enum Uniform {
  kModel,
  kView,
  kProjection,
  kViewProjection,
  kLightViewProjection,
  kNormalMatrix,
  kColor,
  kLightDirection,
  kLightColor,
  kAmbientColor,
  kShadowStrength,
  kShadowTexel,
  kShadowMap,
  kShadowDepthBias,
  kShadowNormalOffset,
  kInstanced,
  kUniformCount
};
constexpr const char* kUniformNames[kUniformCount] = {
    "uModel",      "uView",          "uProjection",   "uViewProjection", "uLightViewProjection",
    "uNormalMatrix", "uColor",       "uLightDirection", "uLightColor",   "uAmbientColor",
    "uShadowStrength", "uShadowTexel", "uShadowMap", "uShadowDepthBias", "uShadowNormalOffset", "uInstanced"};

// Shaders that can draw many copies at once take each copy's model matrix here (four locations)
// and switch to it with uInstanced.
constexpr GLuint kInstanceModelLocation = 4;

// The six planes of a view's frustum (x, y, z: inward normal; w: offset), from its matrix.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]},
        r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Touches(const MeshBounds& b) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 far{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z};
      if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
  }
};

}  // namespace

struct Renderer::Gpu {
  struct MeshEntry {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t revision = 0;
    bool streamed = false;  // changed after its first upload: kept in reused stream buffers
    GLsizeiptr vertexCapacity = 0, indexCapacity = 0;
  };
  struct Program {
    GLuint id = 0;
    std::uint64_t revision = 0;
    bool ok = false;
    std::string log;
    GLint standard[kUniformCount] = {};
    std::vector<std::pair<std::string, GLint>> properties;  // material properties, found on first use
    std::uint64_t frameSerial = 0;                          // the FrameUniforms it holds
    bool instanceable = false;  // has aInstanceModel and uInstanced
    bool instancedOn = false;   // what uInstanced holds now
    GLint Property(std::string_view name) {
      for (const auto& [known, location] : properties)
        if (known == name) return location;
      properties.emplace_back(std::string(name), -1);
      properties.back().second = glGetUniformLocation(id, properties.back().first.c_str());
      return properties.back().second;
    }
  };

  GlApi api;
  std::unordered_map<std::uint64_t, MeshEntry> meshes;
  std::unordered_map<std::uint64_t, Program> programs;
  std::unordered_set<std::uint64_t> warned;
  GLuint shadowFramebuffer = 0, shadowTexture = 0;
  GLuint lineVao = 0, lineVbo = 0;
  GLuint instanceVbo = 0;  // model matrices of instanced draws, streamed through the frame
  GLsizeiptr instanceCapacity = 0, instanceOffset = 0;
  std::shared_ptr<Shader> shadowShader, lineShader;
  int framesSincePrune = 0;
  bool contextGone = false;  // set when the renderer dies attached: make no GL call then
  RenderStats stats;
  std::uint64_t nextSerial = 1;

  // What GL has now, so that each draw changes only what differs.
  struct GlState {
    bool depthTest = true, depthWrite = true, colorWrite = true, stencilTest = false;
    CompareFunc depthFunc = CompareFunc::LessEqual;
    BlendMode blend = BlendMode::Off;
    CullMode cull = CullMode::Back;
    std::uint32_t stencilWriteMask = 0xFF, stencilReadMask = 0xFF;
    CompareFunc stencilFunc = CompareFunc::Always;
    int stencilRef = 0;
    StencilOp stencilFail = StencilOp::Keep, stencilDepthFail = StencilOp::Keep, stencilPass = StencilOp::Keep;
  };
  GlState gl;
  bool stateKnown = false;
  GLuint boundProgram = 0, boundVao = 0, boundTexture = 0;

  // The shadow map of this frame, drawn once for every camera.
  bool shadowReady = false;
  FrameUniforms lightFrame;
  bool shadowsOn = false;

  // Reused lists of one frame.
  struct Visible {
    MeshRenderer* renderer;
    glm::mat4 model;
    MeshBounds bounds;
    bool seeThroughPart;  // some draw blends: only the opaque ones cast shadows
  };
  struct Opaque {
    const Visible* visible;
    MeshRenderer::Draw draw;
    // Sort keys: the serials of the shader, material and mesh (never addresses, which differ
    // between runs and would put draws that tie in depth in another order in another run).
    std::uint64_t program, material, mesh;
    std::size_t order;
  };
  struct SeeThrough {
    const Visible* visible;
    MeshRenderer::Draw draw;
    int layer, order;
    float depth;  // along the view, of the renderer's centre
    std::size_t index;
  };
  std::vector<Visible> visible;
  bool visibleReady = false;
  struct Caster {
    const Mesh* mesh;
    Submesh range;
    const glm::mat4* model;
  };
  std::vector<Caster> casters;
  std::vector<glm::mat4> instanceModels;
  std::vector<Opaque> opaque;
  std::vector<SeeThrough> seeThrough;
  struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
  };
  std::vector<LineVertex> lineVertices;

  explicit Gpu(GlApi kind) : api(kind) {
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // 16 bits of depth over the casters' few metres: a fraction of a millimetre a step, half the
    // memory and bandwidth of 24 bits on a phone.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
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
    glGenBuffers(1, &instanceVbo);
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
    glDeleteBuffers(1, &instanceVbo);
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
    // The deleted objects may have been bound.
    Forget();
  }

  /// From now on assume nothing about GL's state (other code may have changed it).
  void Forget() {
    stateKnown = false;
    boundProgram = boundVao = boundTexture = ~0u;
  }

  void UseProgram(GLuint id) {
    if (boundProgram == id) return;
    glUseProgram(id);
    boundProgram = id;
  }
  void BindVertexArray(GLuint id) {
    if (boundVao == id) return;
    glBindVertexArray(id);
    boundVao = id;
  }
  void BindTexture(GLuint id) {
    if (boundTexture == id) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    boundTexture = id;
  }

  // Fills or refills a buffer: in place when it has room and the mesh streams.
  static void Upload(GLenum target, GLsizeiptr bytes, const void* data, bool streamed, GLsizeiptr& capacity) {
    if (streamed && bytes <= capacity) {
      glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);  // a fresh store: no wait on the last draw
      glBufferSubData(target, 0, bytes, data);
      return;
    }
    capacity = streamed ? bytes + bytes / 2 : bytes;
    glBufferData(target, capacity, streamed ? nullptr : data, streamed ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    if (streamed) glBufferSubData(target, 0, bytes, data);
  }

  MeshEntry* MeshFor(const Mesh& mesh) {
    if (mesh.Indices().empty()) return nullptr;
    MeshEntry& m = meshes[Key(mesh)];
    if (m.vao && m.revision == mesh.Revision()) return &m;
    const bool fresh = !m.vao;
    if (fresh) {
      glGenVertexArrays(1, &m.vao);
      glGenBuffers(1, &m.vbo);
      glGenBuffers(1, &m.ibo);
    } else {
      m.streamed = true;
    }
    BindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    Upload(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
           mesh.Vertices().data(), m.streamed, m.vertexCapacity);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    Upload(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
           mesh.Indices().data(), m.streamed, m.indexCapacity);
    if (fresh) {
      const GLsizei stride = sizeof(MeshVertex);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    }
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
    if (p.id) {
      glDeleteProgram(p.id);
      if (boundProgram == p.id) boundProgram = ~0u;
    }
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
      return nullptr;
    }
    for (int u = 0; u < kUniformCount; ++u) p.standard[u] = glGetUniformLocation(p.id, kUniformNames[u]);
    p.instanceable = p.standard[kInstanced] >= 0 &&
                     glGetAttribLocation(p.id, "aInstanceModel") == static_cast<GLint>(kInstanceModelLocation);
    // What never changes is set once: the shadow map's unit and texel.
    UseProgram(p.id);
    glUniform1i(p.standard[kShadowMap], 0);
    glUniform2f(p.standard[kShadowTexel], 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
    return &p;
  }

  // Sets what differs from the state GL has (all of it when that is not known).
  void ApplyState(const DrawState& s) {
    const bool all = !stateKnown;
    auto changed = [all](auto& held, auto want) {
      if (!all && held == want) return false;
      held = want;
      return true;
    };
    GlState& g = gl;
    if (changed(g.depthTest, s.depthTest)) s.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    if (changed(g.depthFunc, s.depthFunc)) glDepthFunc(GlCompare(s.depthFunc));
    if (changed(g.depthWrite, s.depthWrite)) glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (changed(g.blend, s.blend)) {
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
    }
    if (changed(g.cull, s.cull)) {
      if (s.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
      }
    }
    const StencilState& t = s.stencil;
    if (changed(g.stencilTest, t.enabled)) t.enabled ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
    // With the test off the write mask stays whole, so that clears reach every bit.
    const std::uint32_t writeMask = t.enabled ? t.writeMask : 0xFFu;
    if (changed(g.stencilWriteMask, writeMask)) glStencilMask(writeMask);
    if (t.enabled || all) {
      const bool func = changed(g.stencilFunc, t.func) | changed(g.stencilRef, t.ref) |
                        changed(g.stencilReadMask, t.readMask);
      if (func) glStencilFunc(GlCompare(t.func), t.ref, t.readMask);
      const bool ops = changed(g.stencilFail, t.fail) | changed(g.stencilDepthFail, t.depthFail) |
                       changed(g.stencilPass, t.pass);
      if (ops) glStencilOp(GlStencilOp(t.fail), GlStencilOp(t.depthFail), GlStencilOp(t.pass));
    }
    if (changed(g.colorWrite, s.colorWrite)) {
      const GLboolean w = s.colorWrite ? GL_TRUE : GL_FALSE;
      glColorMask(w, w, w, w);
    }
    stateKnown = true;
  }

  // Binds what every draw of this mesh and material shares: program, frame and material uniforms,
  // texture, state and vertex array. Null when it cannot be drawn.
  MeshEntry* Prepare(const Mesh& mesh, const Material& material, const DrawState& drawState,
                     const FrameUniforms& frame, bool receiveShadows, bool sampleShadows, Program*& program) {
    if (!material.shader) {
      if (warned.insert(Key(material)).second)
        Log::Warning("Renderer: material " + material.Name() + " has no shader; not drawn");
      return nullptr;
    }
    Program* p = ProgramFor(*material.shader);
    MeshEntry* m = MeshFor(mesh);
    if (!p || !m) return nullptr;
    UseProgram(p->id);
    const GLint* u = p->standard;
    if (p->frameSerial != frame.serial) {
      p->frameSerial = frame.serial;
      glUniformMatrix4fv(u[kView], 1, GL_FALSE, glm::value_ptr(frame.view));
      glUniformMatrix4fv(u[kProjection], 1, GL_FALSE, glm::value_ptr(frame.projection));
      glUniformMatrix4fv(u[kViewProjection], 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
      glUniformMatrix4fv(u[kLightViewProjection], 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection));
      glUniform3fv(u[kLightDirection], 1, glm::value_ptr(frame.lightDirection));
      glUniform3fv(u[kLightColor], 1, glm::value_ptr(frame.lightColor));
      glUniform3fv(u[kAmbientColor], 1, glm::value_ptr(frame.ambient));
      glUniform1f(u[kShadowDepthBias], frame.shadowDepthBias);
      glUniform1f(u[kShadowNormalOffset], frame.shadowNormalOffset);
    }
    glUniform4fv(u[kColor], 1, glm::value_ptr(material.color));
    glUniform1f(u[kShadowStrength], receiveShadows ? frame.shadowStrength : 0.0f);
    for (const MaterialFloat& f : material.floats) glUniform1f(p->Property(f.name), f.value);
    for (const MaterialVector& v : material.vectors) glUniform4fv(p->Property(v.name), 1, glm::value_ptr(v.value));
    // The shadow map is bound for sampling except while it is being drawn into.
    BindTexture(sampleShadows ? shadowTexture : 0);
    ApplyState(drawState);
    BindVertexArray(m->vao);
    program = p;
    return m;
  }

  void SetInstanced(Program& p, bool on) {
    if (!p.instanceable || p.instancedOn == on) return;
    glUniform1i(p.standard[kInstanced], on ? 1 : 0);
    p.instancedOn = on;
  }

  void Issue(const MeshEntry& m, const Submesh* range, GLsizei instances) {
    GLsizei count = m.count;
    std::size_t first = 0;
    if (range) {
      first = std::min<std::size_t>(range->firstIndex, static_cast<std::size_t>(m.count));
      count = static_cast<GLsizei>(std::min<std::size_t>(range->indexCount, m.count - first));
    }
    const void* offset = reinterpret_cast<void*>(first * sizeof(std::uint32_t));
    if (instances == 1) {
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
    } else {
      glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, instances);
    }
    ++stats.drawCalls;
  }

  // Draws `range` of the mesh's indices, or all of them without one.
  void Draw(const Mesh& mesh, const Material& material, const glm::mat4& model, const DrawState& drawState,
            const FrameUniforms& frame, bool receiveShadows, const Submesh* range = nullptr,
            bool sampleShadows = true) {
    Program* p = nullptr;
    MeshEntry* m = Prepare(mesh, material, drawState, frame, receiveShadows, sampleShadows, p);
    if (!m) return;
    SetInstanced(*p, false);
    glUniformMatrix4fv(p->standard[kModel], 1, GL_FALSE, glm::value_ptr(model));
    if (p->standard[kNormalMatrix] >= 0) {
      const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
      glUniformMatrix3fv(p->standard[kNormalMatrix], 1, GL_FALSE, glm::value_ptr(normalMatrix));
    }
    Issue(*m, range, 1);
  }

  // The same mesh and material at each of `models`: one instanced draw where the shader can.
  void DrawMany(const Mesh& mesh, const Material& material, const std::vector<glm::mat4>& models,
                const DrawState& drawState, const FrameUniforms& frame, bool receiveShadows,
                const Submesh* range, bool sampleShadows = true) {
    if (models.empty()) return;
    Program* p = material.shader ? ProgramFor(*material.shader) : nullptr;
    if (models.size() == 1 || !p || !p->instanceable) {
      for (const glm::mat4& model : models) Draw(mesh, material, model, drawState, frame, receiveShadows, range, sampleShadows);
      return;
    }
    MeshEntry* m = Prepare(mesh, material, drawState, frame, receiveShadows, sampleShadows, p);
    if (!m) return;
    SetInstanced(*p, true);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    if (instanceOffset + bytes > instanceCapacity) {
      // A fresh store (the old one may still be read by earlier draws), large enough for a while.
      instanceCapacity = std::max<GLsizeiptr>(bytes, std::max<GLsizeiptr>(instanceCapacity, 64 * 1024));
      glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
      instanceOffset = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, instanceOffset, bytes, models.data());
    for (GLuint c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(kInstanceModelLocation + c);
      glVertexAttribPointer(kInstanceModelLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                            reinterpret_cast<void*>(instanceOffset + c * sizeof(glm::vec4)));
      glVertexAttribDivisor(kInstanceModelLocation + c, 1);
    }
    Issue(*m, range, static_cast<GLsizei>(models.size()));
    // Other shaders read no instance data: leave the mesh's arrays as they were.
    for (GLuint c = 0; c < 4; ++c) glDisableVertexAttribArray(kInstanceModelLocation + c);
    instanceOffset += (bytes + 255) / 256 * 256;
  }

  // What the passes of other packages draw with: this frame's uniforms, no shadows received.
  class FrameDrawer : public PassDrawer {
   public:
    FrameDrawer(Gpu& gpu, const FrameUniforms& frame) : gpu_(gpu), frame_(frame) {}
    void DrawMesh(const Mesh& mesh, const Material& material, const glm::mat4& model,
                  const DrawState& state) override {
      gpu_.Draw(mesh, material, model, state, frame_, false);
    }
    void ClearStencil(std::uint32_t bits, glm::ivec4 rect) override {
      if (rect.z <= 0 || rect.w <= 0) return;
      glEnable(GL_SCISSOR_TEST);
      glScissor(rect.x, rect.y, rect.z, rect.w);
      glStencilMask(bits);
      gpu_.gl.stencilWriteMask = bits;
      glClearStencil(0);
      glClear(GL_STENCIL_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    }

   private:
    Gpu& gpu_;
    const FrameUniforms& frame_;
  };
};

namespace {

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

MeshBounds WorldBounds(const MeshBounds& local, const glm::mat4& m) {
  // The box of the transformed box: centre moved, half size through the absolute matrix.
  const glm::vec3 centre = glm::vec3(m * glm::vec4(local.Center(), 1.0f));
  const glm::vec3 half = local.Size() * 0.5f;
  const glm::vec3 extent = glm::abs(glm::vec3(m[0])) * half.x + glm::abs(glm::vec3(m[1])) * half.y +
                           glm::abs(glm::vec3(m[2])) * half.z;
  return {centre - extent, centre + extent};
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
  }
  contextLife_.reset();
}

Renderer* Renderer::Live() {
  Renderer* renderer = drawingRenderer;
  if (!renderer) {
    World* world = World::Current();
    renderer = world ? world->FindService<Renderer>() : nullptr;
  }
  return renderer && renderer->gpu_ ? renderer : nullptr;
}

void Renderer::AttachContext(GlApi api) {
  if (gpu_) DetachContext();
  api_ = api;
  contextLife_ = std::make_shared<int>(0);
  DrawingScope scope(this);
  gpu_ = std::make_unique<Gpu>(api);
}

void Renderer::DetachContext() {
  if (!gpu_) return;
  DrawingScope scope(this);
  gpu_.reset();
  contextLife_.reset();
  lastStats_ = {};
}

bool Renderer::HasContext() const { return gpu_ != nullptr; }

void Renderer::SetActiveTarget(std::shared_ptr<RenderTexture> target) {
  activeTarget_ = std::move(target);
  if (!gpu_) return;
  DrawingScope scope(this);
  if (activeTarget_ && activeTarget_->Bind()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Screen::Width(), Screen::Height());
}

void Renderer::SetSortingLayers(std::vector<std::string> namesInDrawOrder) {
  sortingLayers_ = std::move(namesInDrawOrder);
}

int Renderer::SortingLayerRank(std::string_view name) const {
  int fallback = -1;
  for (std::size_t i = 0; i < sortingLayers_.size(); ++i) {
    if (sortingLayers_[i] == name) return static_cast<int>(i);
    if (sortingLayers_[i] == "Default") fallback = static_cast<int>(i);
  }
  return fallback;
}

void Renderer::Track(MeshRenderer& renderer) {
  if (std::find(meshRenderers_.begin(), meshRenderers_.end(), &renderer) == meshRenderers_.end())
    meshRenderers_.push_back(&renderer);
}

void Renderer::Untrack(MeshRenderer& renderer) { std::erase(meshRenderers_, &renderer); }

void Renderer::Track(Light& light) {
  if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}

void Renderer::Untrack(Light& light) { std::erase(lights_, &light); }

Light* Renderer::MainLight() const {
  if (lights_.empty()) return nullptr;
  if (lights_.size() == 1) return lights_.front();
  // Several lights: the first in hierarchy order is the one, as Light::Main() says.
  for (Light* l : world_.FindComponents<Light>()) {
    if (l->IsActiveAndEnabled()) return l;
  }
  return nullptr;
}

int Renderer::AddPass(RenderPassStage stage, RenderPassFunction pass) {
  passes_.push_back(std::make_shared<Pass>(Pass{nextPassToken_, stage, std::move(pass)}));
  return nextPassToken_++;
}

void Renderer::RemovePass(int token) {
  std::erase_if(passes_, [token](const std::shared_ptr<Pass>& p) { return p->token == token; });
}

void Renderer::RunPasses(RenderPassStage stage, const RenderView& view, PassDrawer& drawer) {
  // A pass may add or remove passes: run over a copy (reused, except when a pass draws a camera).
  std::vector<std::shared_ptr<Pass>> nested;
  std::vector<std::shared_ptr<Pass>>& running = passDepth_ == 0 ? runningPasses_ : nested;
  ++passDepth_;
  running.assign(passes_.begin(), passes_.end());
  for (const std::shared_ptr<Pass>& pass : running) {
    if (pass->stage == stage) pass->run(view, drawer);
  }
  running.clear();
  --passDepth_;
}

bool Renderer::CompileShader(const Shader& shader, std::string* log) {
  if (!gpu_) {
    if (log) *log = "no GL context";
    Log::Error("Renderer::CompileShader(): no GL context");
    return false;
  }
  DrawingScope scope(this);
  const bool ok = gpu_->ProgramFor(shader) != nullptr;
  if (log) *log = gpu_->programs[Key(shader)].log;
  return ok;
}

void Renderer::Finish() {
  if (gpu_) glFinish();
}

void Renderer::RenderFrame() {
  if (!gpu_) return;
  DrawingScope scope(this);
  Gpu& gpu = *gpu_;
  gpu.Prune();
  gpu.Forget();
  gpu.stats = {};
  // One list of what may be drawn and one shadow map serve every camera of the frame.
  gpu.visibleReady = false;
  gpu.shadowReady = false;
  bool screenDrawn = false;
  Camera::CollectEnabled(world_, cameras_);
  for (Camera* camera : cameras_) {
    RenderCamera(*camera);
    screenDrawn = screenDrawn || !camera->targetTexture;
  }
  if (!screenDrawn) {
    // With no camera on the screen, show black rather than whatever the last frame left there.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gpu.ApplyState(DrawState{});
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  lastStats_ = gpu.stats;
  // A camera drawn by hand between frames sees the scene as it is then.
  gpu.visibleReady = false;
  gpu.shadowReady = false;
}

void Renderer::RenderCamera(Camera& camera) {
  if (!gpu_) return;
  DrawingScope scope(this);
  Gpu& gpu = *gpu_;
  if (!gpu.visibleReady) {
    gpu.visible.clear();
    for (MeshRenderer* r : meshRenderers_) {
      if (!Drawable(r)) continue;
      const glm::mat4& model = r->GetTransform().LocalToWorld();
      gpu.visible.push_back({r, model, WorldBounds(r->mesh->Bounds(), model), HasSeeThroughPart(*r)});
    }
    gpu.visibleReady = true;
  }
  Light* light = MainLight();

  FrameUniforms frame;
  frame.serial = gpu.nextSerial++;
  frame.view = camera.ViewMatrix();
  frame.projection = camera.ProjectionMatrix();
  frame.viewProjection = frame.projection * frame.view;
  if (light) {
    frame.lightDirection = glm::normalize(light->GetTransform().Forward());
    frame.lightColor = glm::vec3(light->color) * light->intensity;
    frame.ambient = glm::vec3(light->ambientColor);
  }

  // Shadow map: an orthographic view along the light fitted to the casters (ShadowFit.h); once a
  // frame.
  if (!gpu.shadowReady) {
    gpu.shadowReady = true;
    gpu.casters.clear();
    gpu.shadowsOn = light && light->shadows && light->shadowStrength > 0.0f && gpu.shadowFramebuffer &&
                    gpu.shadowShader && gpu.ProgramFor(*gpu.shadowShader);
    ShadowFit fit(frame.lightDirection);
    if (gpu.shadowsOn) {
      for (const Gpu::Visible& v : gpu.visible) {
        MeshRenderer& r = *v.renderer;
        if (!r.castShadows) continue;
        const std::size_t before = gpu.casters.size();
        if (!v.seeThroughPart) {
          gpu.casters.push_back({r.mesh.get(), {0, static_cast<std::uint32_t>(r.mesh->Indices().size())}, &v.model});
        } else {
          // See-through parts cast no shadow: only the opaque submeshes go into the map.
          for (std::size_t i = 0; i < std::min(r.DrawCount(), r.mesh->Submeshes().size()); ++i) {
            const MeshRenderer::Draw draw = r.DrawAt(i);
            if (draw.material && draw.material->blend != BlendMode::Off) continue;
            gpu.casters.push_back({r.mesh.get(), draw.range, &v.model});
          }
        }
        if (gpu.casters.size() != before) fit.Add(v.bounds);
      }
      // With nothing to cast a shadow there is nothing to darken.
      gpu.shadowsOn = !fit.Empty();
    }
    if (gpu.shadowsOn) {
      const ShadowView shadowView = fit.Fit(kShadowMapSize);
      FrameUniforms& lightFrame = gpu.lightFrame;
      lightFrame = frame;
      lightFrame.serial = gpu.nextSerial++;
      lightFrame.view = shadowView.view;
      lightFrame.projection = shadowView.projection;
      lightFrame.viewProjection = shadowView.viewProjection;
      lightFrame.lightViewProjection = shadowView.viewProjection;
      lightFrame.shadowStrength = light->shadowStrength;
      lightFrame.shadowDepthBias = kShadowDepthBiasTexels * shadowView.texelSize / shadowView.depthRange;
      lightFrame.shadowNormalOffset = kShadowNormalOffsetTexels * shadowView.texelSize;

      glBindFramebuffer(GL_FRAMEBUFFER, gpu.shadowFramebuffer);
      glViewport(0, 0, kShadowMapSize, kShadowMapSize);
      DrawState state;
      state.cull = CullMode::Off;  // planes and open shapes cast from both sides
      state.colorWrite = false;
      gpu.ApplyState(state);
      glClear(GL_DEPTH_BUFFER_BIT);
      // A little slope-scaled offset besides the shaders' bias, for faces nearly along the light.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.0f, 1.0f);
      Material depthOnly;
      depthOnly.shader = gpu.shadowShader;
      // Depth is depth whatever the order: one instanced draw per mesh part (by serial, as above).
      std::sort(gpu.casters.begin(), gpu.casters.end(), [](const Gpu::Caster& a, const Gpu::Caster& b) {
        if (a.mesh != b.mesh) return a.mesh->Serial() < b.mesh->Serial();
        if (a.range.firstIndex != b.range.firstIndex) return a.range.firstIndex < b.range.firstIndex;
        return a.range.indexCount < b.range.indexCount;
      });
      for (std::size_t i = 0; i < gpu.casters.size();) {
        const Gpu::Caster& first = gpu.casters[i];
        gpu.instanceModels.clear();
        std::size_t end = i;
        for (; end < gpu.casters.size() && gpu.casters[end].mesh == first.mesh &&
               gpu.casters[end].range.firstIndex == first.range.firstIndex &&
               gpu.casters[end].range.indexCount == first.range.indexCount;
             ++end)
          gpu.instanceModels.push_back(*gpu.casters[end].model);
        gpu.DrawMany(*first.mesh, depthOnly, gpu.instanceModels, state, lightFrame, false, &first.range, false);
        ++gpu.stats.shadowDraws;
        i = end;
      }
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
  }
  if (gpu.shadowsOn) {
    frame.lightViewProjection = gpu.lightFrame.viewProjection;
    frame.shadowStrength = gpu.lightFrame.shadowStrength;
    frame.shadowDepthBias = gpu.lightFrame.shadowDepthBias;
    frame.shadowNormalOffset = gpu.lightFrame.shadowNormalOffset;
  }

  // The camera's target.
  glm::ivec2 size = camera.PixelSize();
  if (camera.targetTexture) {
    const bool bound = camera.targetTexture->Bind();
    gpu.boundTexture = ~0u;  // making the target binds its colour texture
    if (!bound) return;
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

  // What lies in the view, opaque slots sorted so that draws of one shader, material and mesh
  // follow each other, see-through slots apart.
  const Frustum frustum(frame.viewProjection);
  gpu.opaque.clear();
  gpu.seeThrough.clear();
  for (const Gpu::Visible& v : gpu.visible) {
    if (!frustum.Touches(v.bounds)) {
      ++gpu.stats.culled;
      continue;
    }
    const MeshRenderer& r = *v.renderer;
    for (std::size_t i = 0; i < r.DrawCount(); ++i) {
      const MeshRenderer::Draw draw = r.DrawAt(i);
      if (!draw.material) continue;
      if (draw.material->blend == BlendMode::Off) {
        const Shader* shader = draw.material->shader.get();
        gpu.opaque.push_back({&v, draw, shader ? shader->Serial() : 0, draw.material->Serial(), r.mesh->Serial(),
                              gpu.opaque.size()});
      } else {
        const glm::vec4 centre = frame.view * glm::vec4(v.bounds.Center(), 1.0f);
        gpu.seeThrough.push_back(
            {&v, draw, SortingLayerRank(r.sortingLayer), r.sortingOrder, centre.z, gpu.seeThrough.size()});
      }
    }
  }
  std::sort(gpu.opaque.begin(), gpu.opaque.end(), [](const Gpu::Opaque& a, const Gpu::Opaque& b) {
    if (a.program != b.program) return a.program < b.program;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.draw.range.firstIndex != b.draw.range.firstIndex) return a.draw.range.firstIndex < b.draw.range.firstIndex;
    if (a.visible->renderer->receiveShadows != b.visible->renderer->receiveShadows)
      return a.visible->renderer->receiveShadows;
    return a.order < b.order;
  });
  // Each run of one mesh part, material and shadow setting is one instanced draw.
  auto sameRun = [](const Gpu::Opaque& a, const Gpu::Opaque& b) {
    return a.draw.material == b.draw.material && a.mesh == b.mesh &&
           a.draw.range.firstIndex == b.draw.range.firstIndex && a.draw.range.indexCount == b.draw.range.indexCount &&
           a.visible->renderer->receiveShadows == b.visible->renderer->receiveShadows;
  };
  for (std::size_t i = 0; i < gpu.opaque.size();) {
    const Gpu::Opaque& first = gpu.opaque[i];
    gpu.instanceModels.clear();
    std::size_t end = i;
    for (; end < gpu.opaque.size() && sameRun(first, gpu.opaque[end]); ++end)
      gpu.instanceModels.push_back(gpu.opaque[end].visible->model);
    DrawState state;
    if (first.draw.material->doubleSided) state.cull = CullMode::Off;
    gpu.DrawMany(*first.visible->renderer->mesh, *first.draw.material, gpu.instanceModels, state, frame,
                 first.visible->renderer->receiveShadows, &first.draw.range);
    i = end;
  }

  // Passes of other packages, stage by stage; the see-through meshes open the transparent stage.
  const RenderView view{&camera, frame.view, frame.projection, {0, 0, size.x, size.y}};
  Gpu::FrameDrawer drawer(gpu, frame);
  RunPasses(RenderPassStage::AfterOpaque, view, drawer);
  std::sort(gpu.seeThrough.begin(), gpu.seeThrough.end(), [](const Gpu::SeeThrough& a, const Gpu::SeeThrough& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // far to near: each blends over what is behind
    return a.index < b.index;
  });
  for (const Gpu::SeeThrough& t : gpu.seeThrough) {
    DrawState state;
    state.blend = t.draw.material->blend;
    state.depthWrite = false;
    if (t.draw.material->doubleSided) state.cull = CullMode::Off;
    gpu.Draw(*t.visible->renderer->mesh, *t.draw.material, t.visible->model, state, frame,
             t.visible->renderer->receiveShadows, &t.draw.range);
  }
  RunPasses(RenderPassStage::Transparent, view, drawer);
  RunPasses(RenderPassStage::Overlay, view, drawer);

  // Debug lines, last.
  DebugLines* lines = world_.FindService<DebugLines>();
  if (lines && gpu.lineShader && !lines->Lines().empty()) {
    if (Gpu::Program* p = gpu.ProgramFor(*gpu.lineShader)) {
      using LineVertex = Gpu::LineVertex;
      gpu.UseProgram(p->id);
      p->frameSerial = 0;  // its view matrix is set here, not from the frame
      glUniformMatrix4fv(p->standard[kViewProjection], 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
      gpu.BindVertexArray(gpu.lineVao);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.lineVbo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(0));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                            reinterpret_cast<void*>(offsetof(LineVertex, color)));
      for (bool depthTested : {true, false}) {
        std::vector<LineVertex>& vertices = gpu.lineVertices;
        vertices.clear();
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
        ++gpu.stats.drawCalls;
      }
    }
  }
  // Leave GL as code outside the renderer expects it: state reset, nothing bound.
  gpu.ApplyState(DrawState{});
  gpu.BindVertexArray(0);

  // Drawing without a camera target goes on into the active target.
  if (camera.targetTexture) SetActiveTarget(activeTarget_);
}

}  // namespace engine
