// Builds the quads of a system's live particles for one camera, in world space.
//
// Each vertex carries its world position, the quad's corner as uv and the particle's colour as the
// vertex colour.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/mesh/Mesh.h"

namespace engine {

class ParticleSystem;

/// Appends two triangles per live particle; `view` is the camera's world-to-view matrix.
void BuildParticleQuads(const ParticleSystem& system, const glm::mat4& view,
                        std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace engine
