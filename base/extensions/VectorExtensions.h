// Helpers on 2D and 3D vectors: one component replaced, the length in the x-y plane, and moving
// between the ground plane (x, z) of 3D space and 2D.
#pragma once

#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Tovik::Base::VectorExtensions {

/// sqrt(x * x + y * y): the length of the x and y part, z ignored.
inline float MagnitudeXY(glm::vec3 vector) { return std::sqrt(vector.x * vector.x + vector.y * vector.y); }

/// vector2 with x replaced by value.
inline glm::vec2 WithX(glm::vec2 vector2, float value) { return {value, vector2.y}; }
/// vector2 with y replaced by value.
inline glm::vec2 WithY(glm::vec2 vector2, float value) { return {vector2.x, value}; }

/// vector3 with x replaced by value.
inline glm::vec3 WithX(glm::vec3 vector3, float value) { return {value, vector3.y, vector3.z}; }
/// vector3 with y replaced by value (the height, in the engine's y-up frame).
inline glm::vec3 WithY(glm::vec3 vector3, float value) { return {vector3.x, value, vector3.z}; }
/// vector3 with z replaced by value.
inline glm::vec3 WithZ(glm::vec3 vector3, float value) { return {vector3.x, vector3.y, value}; }

/// (x, z) of vector3: its place on the ground plane.
inline glm::vec2 Vector2XZ(glm::vec3 vector3) { return {vector3.x, vector3.z}; }
/// (vector2.x, y, vector2.y): a ground-plane point at height y.
inline glm::vec3 Vector3XZ(glm::vec2 vector2, float y) { return {vector2.x, y, vector2.y}; }

}  // namespace Tovik::Base::VectorExtensions
