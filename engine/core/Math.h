// Rotation and transform maths of the engine, on GLM's vec3, quat and mat4.
//
// The world frame: +x is right, +y is up, +z is forward (a left-handed frame). Rotations are unit
// quaternions, and `q * v` turns a vector. Euler angles are in degrees and are applied z first
// (roll), then x (pitch), then y (yaw): FromEuler({x, y, z}) is qy * qx * qz. In numbers,
// Euler(0, 90, 0) turns forward to right, Euler(90, 0, 0) turns forward to down and Euler(0, 0, 90)
// turns right to up. Matrices are column-major (GLM) and built as translation * rotation * scale.
//
// Degenerate inputs (a zero vector, a zero quaternion, a zero length) give a documented, finite
// result and are not logged: these are pure functions called many times a frame. Quaternions given
// as input need not be normalised; every quaternion returned is.
#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine::Math {

/// The world's right axis (+x).
inline constexpr glm::vec3 Right{1.0f, 0.0f, 0.0f};
/// The world's up axis (+y).
inline constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
/// The world's forward axis (+z).
inline constexpr glm::vec3 Forward{0.0f, 0.0f, 1.0f};

/// True when a and b differ by at most 1e-6, or by at most 1e-5 of the larger magnitude (so it
/// holds for nearby values of any size). Equal infinities compare equal; NaN never does.
bool Approximately(float a, float b);

/// Rotation of degrees.z about z, then degrees.x about x, then degrees.y about y (qy * qx * qz).
glm::quat FromEuler(glm::vec3 degrees);
/// The Euler angles of a rotation, each in [0, 360), such that FromEuler gives the rotation back.
/// When x is 90 or 270 degrees (gimbal lock) y and z turn about the same axis: z is then 0 and y
/// carries the whole turn. A zero quaternion gives (0, 0, 0).
glm::vec3 ToEuler(const glm::quat& rotation);

/// Rotation of degrees about axis (right-handed about the axis as written; need not be unit
/// length). A zero axis gives identity.
glm::quat AngleAxis(float degrees, glm::vec3 axis);

/// The rotation whose +z points along forward and whose +y lies as near up as it can; its +x is
/// normalize(cross(up, forward)). Neither vector need be unit length. A zero forward gives
/// identity. When up is zero or parallel to forward, the result is the shortest turn from +z to
/// forward (so looking straight down keeps +x as right and the top of the view towards +z).
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = Up);

/// The angle between two rotations in degrees, in [0, 180]; q and -q are the same rotation.
float Angle(const glm::quat& a, const glm::quat& b);

/// The shortest rotation that turns the direction of from to the direction of to. A zero vector
/// gives identity. Opposite vectors give a half turn about the axis nearest to world up that is
/// perpendicular to from (about +y for horizontal vectors, about +x for vertical ones).
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);

/// The matrix translation * rotation * scale: a point p maps to position + rotation * (scale * p).
glm::mat4 Compose(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale);
/// Splits a matrix made by Compose back into its parts; the last row is taken as (0, 0, 0, 1).
/// A mirroring matrix (negative determinant) comes back with scale.x negative, which rebuilds the
/// same matrix even when it was made with other axes negative. With shear no exact split exists:
/// the scale is the length of each axis column and the rotation keeps the matrix's z axis as
/// forward with its y axis as near up as it can (see LookRotation). A zero axis column is
/// rebuilt from the other two, so a scale of 0 on one axis keeps the rotation; such a flat matrix
/// cannot show a mirror, so then the rotation may differ, yet the parts still rebuild the matrix.
void Decompose(const glm::mat4& matrix, glm::vec3& position, glm::quat& rotation, glm::vec3& scale);

/// Moves current towards target by at most maxDelta, never past it; a negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
/// Moves current in a straight line towards target by at most maxDelta (metres), never past it;
/// a negative maxDelta moves away.
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDelta);
/// The shortest signed turn from angle a to angle b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
/// t wrapped into [0, length) (a modulo that is never negative); 0 when length <= 0.
float Repeat(float t, float length);
/// Where v lies between a and b as a fraction, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);

/// Turns from towards to by at most maxDegrees, never past it; a negative value turns away. The
/// last step returns `to` itself (normalised if it was not), so `q == to` tells that it arrived.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
/// Spherical interpolation along the shortest path, at a constant turning rate; t is clamped to
/// [0, 1] (0 gives a, 1 gives the rotation b).
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);

}  // namespace engine::Math
