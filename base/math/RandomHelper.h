// Random signs, booleans and vectors from the engine's global generator (engine::Random), whose
// uniform value v lies in [0, 1] with both ends possible.
//
// Seeding the global generator fixes every result here. Helpers that draw more than once draw in
// a fixed order: SignedRange the sign first, then the magnitude; Range the x, then y, then z.
// At v = 0.5 exactly, the sign is +1 but Bool() is false (Bool needs v strictly above 0.5).
#pragma once

#include <glm/vec3.hpp>

namespace Tovik::Base::RandomHelper {

/// +1 when v >= 0.5, else -1 (one draw).
float Sign();
/// +1 when v >= 0.5, else -1, as an integer (one draw).
int SignAsInt();
/// Sign() times a uniform float in [min, max] (two draws: the sign, then the magnitude).
float SignedRange(float min, float max);
/// True when v > 0.5 (one draw).
bool Bool();
/// Each component uniform between those of min and max, both ends possible (draws x, y, z in order).
glm::vec3 Range(glm::vec3 min, glm::vec3 max);

}  // namespace Tovik::Base::RandomHelper
