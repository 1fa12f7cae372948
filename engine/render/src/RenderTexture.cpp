/*
 * An off-screen colour texture with optional depth and stencil, whose GL objects are made on the
 * first Create or Bind, so the object itself can exist before a context does. A weak token from
 * the renderer tells Release whether the context behind those objects still lives. The active
 * target is kept by the current world's renderer, not here.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

// Any positive depth request becomes 24 bits and the rest none: 16 gives 24, -1 gives 0.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits > 0 ? 24 : 0) {}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Release() {
  // Only while the context that made the objects lives; they die with it otherwise.
  if (!IsCreated() || context_.expired()) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  context_.reset();
}

// Success leaves the new framebuffer and colour texture bound, so a caller that caches GL bindings
// must forget them afterwards, as Renderer::RenderCamera does for its texture.
bool RenderTexture::Create() {
  if (IsCreated()) return true;
  Renderer* live = Renderer::Live();
  if (!live) return false;
  // Taken before any object is made: Release does nothing when this token has expired, and the
  // failure path below needs it to delete the half-made target.
  context_ = live->ContextLife();
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has one level only; GL's default minifying filter expects mipmaps and would leave
  // it incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (depthBits_ > 0) {
    // Depth with stencil: the outline's silhouette pass needs the stencil in off-screen pictures too.
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("RenderTexture::Create(): the driver refuses a " + std::to_string(width_) + " x " +
               std::to_string(height_) + " target (status " + std::to_string(status) + ")");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Release();
    return false;
  }
  return true;
}

bool RenderTexture::Bind() {
  if (!Create()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // The viewport is not part of a framebuffer, so it has to be set with each bind.
  glViewport(0, 0, width_, height_);
  return true;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
  World* world = World::Current();
  if (!world) {
    Log::Warning("RenderTexture::SetActive(): no current world; no target is active");
    return;
  }
  // A null target is passed on too and puts drawing back on the screen.
  world->Service<Renderer>().SetActiveTarget(std::move(target));
}

// Null stands for the screen, whether there is no world, no renderer or no target set;
// Picture::ReadPixels then reads framebuffer 0.
std::shared_ptr<RenderTexture> RenderTexture::Active() {
  World* world = World::Current();
  Renderer* renderer = world ? world->FindService<Renderer>() : nullptr;
  return renderer ? renderer->ActiveTarget() : nullptr;
}

}  // namespace engine
