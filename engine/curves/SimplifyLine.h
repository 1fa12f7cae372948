// Simplification of a 2D polyline by the Ramer-Douglas-Peucker algorithm.
//
// The first and last points always stay. Between two kept points, the point farthest from the
// segment joining them stays when its distance is greater than the tolerance, and the two halves are
// simplified the same way; otherwise every point between them goes. Distances are measured to the
// segment, not to the infinite line through it, so a polyline that doubles back past an end keeps
// its turning point. Kept points come out in their input order; of two equally far points the
// earlier one is taken. Inputs of 0, 1 or 2 points come out as they are. A negative tolerance keeps
// every point; a tolerance of 0 drops only points lying exactly on the simplified line.
#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace engine {

/// The points that survive simplification with this tolerance (same unit as the points), in order.
std::vector<glm::vec2> SimplifyLine(std::span<const glm::vec2> points, float tolerance);

/// Writes the indices into points of the points that survive, ascending, into keptIndices (cleared
/// first).
void SimplifyLineIndices(std::span<const glm::vec2> points, float tolerance, std::vector<int>& keptIndices);

}  // namespace engine
