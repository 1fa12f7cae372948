// Aiming projectiles under constant gravity, and the closed-form polynomial roots behind it.
//
// Axes: y is up, the ground plane is x-z. Gravity, where it is an input, is a positive magnitude
// pulling towards -y. Positions and velocities are 32-bit vectors; polynomial coefficients and
// roots are doubles, c0 belonging to the highest power. The leading coefficient c0 must not be 0.
//
// Root outputs are set to NaN first; a solver returns the number n of real roots found, which sit
// in the first n outputs in the order the method finds them (not sorted). Outputs past n mean
// nothing. Repeated roots may be reported once or more.
//
// Firing solutions: the velocity outputs are set to zero first and the count of solutions is
// returned. Of two solutions the first is always the flatter, earlier one, the second the lob.
// The lateral solvers fix the horizontal speed and the height of the arc instead, and return the
// gravity that brings the projectile down on the target.
//
// These helpers live outside the Tovik::Base namespace, and keep the snake_case names that game
// code knows them by.
#pragma once

#include <glm/vec3.hpp>

namespace Ballistics {

/// True when -1e-9 < d < 1e-9 (both bounds excluded).
bool IsZero(double d);

/// Real roots of c0 x^2 + c1 x + c2: 0, 1 (a double root) or 2 (the larger first).
int SolveQuadric(double c0, double c1, double c2, double& s0, double& s1);
/// Real roots of c0 x^3 + c1 x^2 + c2 x + c3: 1 to 3 (a cubic always has one).
int SolveCubic(double c0, double c1, double c2, double c3, double& s0, double& s1, double& s2);
/// Real roots of c0 x^4 + c1 x^3 + c2 x^2 + c3 x + c4: 0 to 4.
int SolveQuartic(double c0, double c1, double c2, double c3, double c4, double& s0, double& s1, double& s2,
                 double& s3);

/// Horizontal distance covered by a shot at 45 degrees with this speed (m/s) and gravity (m/s^2),
/// launched initial_height metres above the landing plane.
float ballistic_range(float speed, float gravity, float initial_height);

/// Firing velocities of length proj_speed from proj_pos that hit the resting target: returns 0 when
/// out of reach, 1 when it sits at the very edge of reach, else 2 (s0 flat, s1 lobbed).
int solve_ballistic_arc(glm::vec3 proj_pos, float proj_speed, glm::vec3 target, float gravity, glm::vec3& s0,
                        glm::vec3& s1);

/// Firing velocities of length proj_speed from proj_pos that meet a target starting at target_pos
/// and moving at target_velocity: 0, 1 or 2, s0 meeting it at the earliest time, s1 at the next.
int solve_ballistic_arc(glm::vec3 proj_pos, float proj_speed, glm::vec3 target_pos, glm::vec3 target_velocity,
                        float gravity, glm::vec3& s0, glm::vec3& s1);

/// A shot with horizontal speed lateral_speed (> 0) that passes height max_height half way and
/// lands on target_pos; sets fire_velocity and the gravity needed. False, with gravity NaN, when
/// the target is straight above or below the launch point.
bool solve_ballistic_arc_lateral(glm::vec3 proj_pos, float lateral_speed, glm::vec3 target_pos,
                                 float max_height, glm::vec3& fire_velocity, float& gravity);

/// A shot with horizontal speed lateral_speed that meets a target moving at target_velocity; its
/// arc passes max_height_offset above the higher of launch and impact half way. Sets fire_velocity,
/// the gravity needed and impact_point; false when the target cannot be caught on the ground plane.
bool solve_ballistic_arc_lateral(glm::vec3 proj_pos, float lateral_speed, glm::vec3 target,
                                 glm::vec3 target_velocity, float max_height_offset, glm::vec3& fire_velocity,
                                 float& gravity, glm::vec3& impact_point);

}  // namespace Ballistics
