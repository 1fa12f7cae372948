// Builds the quads of a system's live particles for one camera, in world space.
//
// The particle shader reads each vertex as: position (world), normal = the particle's colour
// (rgb), uv.x = the corner's u + 2 x the alpha in 255 steps, uv.y = the corner's v. Meshes carry no
// colour channel, so the colour rides in slots that a particle needs for nothing else.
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
