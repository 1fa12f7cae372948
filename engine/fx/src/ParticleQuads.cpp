/*
 * Turns each live particle into four vertices and six indices for one camera. The centre is
 * brought into world space, two half-edge vectors are made from either the camera's axes or the
 * particle's own tumbling turn, and the corners are the centre plus or minus those vectors.
 * Existing contents of the output vectors are kept.
 */
#include "engine/fx/src/ParticleQuads.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

namespace {
// Particles are unlit: the normal is never read.
constexpr glm::vec3 kUnlit{0.0f, 0.0f, -1.0f};
}  // namespace

void BuildParticleQuads(const ParticleSystem& system, const glm::mat4& view,
                        std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) {
  const std::span<const Particle> particles = system.Particles();
  if (particles.empty()) return;
  const bool local = system.simulationSpace == SimulationSpace::Local;
  const glm::mat4& toWorld = system.GetTransform().LocalToWorld();
  // The rows of the view's rotation are the camera's axes in world space.
  const glm::vec3 cameraRight{view[0][0], view[1][0], view[2][0]};
  const glm::vec3 cameraUp{view[0][1], view[1][1], view[2][1]};
  const bool tumble = system.facing == ParticleFacing::Tumble;

  vertices.reserve(vertices.size() + particles.size() * 4);
  indices.reserve(indices.size() + particles.size() * 6);
  for (const Particle& p : particles) {
    // Only the centre goes through the object's matrix; the quad's size and turn do not follow the
    // object's scale or rotation.
    const glm::vec3 centre = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
    const float half = p.size * 0.5f;
    glm::vec3 right, up;
    if (tumble) {
      const glm::quat turn = Math::AngleAxis(p.rotation, p.axis);
      right = turn * glm::vec3(half, 0.0f, 0.0f);
      up = turn * glm::vec3(0.0f, half, 0.0f);
    } else {
      // Turns the camera's axes within the view plane: with size 2 and rotation 90, c is 0 and s
      // is 1, so right becomes cameraUp and up becomes minus cameraRight.
      const float radians = glm::radians(p.rotation);
      const float c = std::cos(radians) * half, s = std::sin(radians) * half;
      right = cameraRight * c + cameraUp * s;
      up = cameraUp * c - cameraRight * s;
    }
    const glm::vec4 color = glm::clamp(p.color, glm::vec4(0.0f), glm::vec4(1.0f));
    // Indices count from the vertices already present: the second quad in an empty vector has base
    // 4 and gets 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({centre - right - up, kUnlit, {0.0f, 0.0f}, color});
    vertices.push_back({centre - right + up, kUnlit, {0.0f, 1.0f}, color});
    vertices.push_back({centre + right + up, kUnlit, {1.0f, 1.0f}, color});
    vertices.push_back({centre + right - up, kUnlit, {1.0f, 0.0f}, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace engine
