#include <cmath>
#include <limits>
#include <numbers>

#include "base/ballistics/Ballistics.h"

namespace Ballistics {
namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

bool IsZero(double d) { return d > -1e-9 && d < 1e-9; }

int SolveQuadric(double c0, double c1, double c2, double& s0, double& s1) {
  s0 = s1 = kNaN;
  // Normal form x^2 + 2 p x + q = 0, roots -p +- sqrt(p^2 - q).
  const double p = c1 / (2.0 * c0);
  const double q = c2 / c0;
  const double d = p * p - q;
  if (IsZero(d)) {
    s0 = -p;
    return 1;
  }
  if (d < 0.0) return 0;
  const double root = std::sqrt(d);
  s0 = root - p;
  s1 = -root - p;
  return 2;
}

int SolveCubic(double c0, double c1, double c2, double c3, double& s0, double& s1, double& s2) {
  s0 = s1 = s2 = kNaN;
  const double a = c1 / c0;
  const double b = c2 / c0;
  const double c = c3 / c0;

  // x = y - a/3 removes the square term: y^3 + 3 p y + 2 q = 0.
  const double sqA = a * a;
  const double p = (b - sqA / 3.0) / 3.0;
  const double q = (2.0 / 27.0 * a * sqA - a * b / 3.0 + c) / 2.0;
  const double cbP = p * p * p;
  const double d = q * q + cbP;

  double* roots[] = {&s0, &s1, &s2};
  int count = 0;
  if (IsZero(d)) {
    if (IsZero(q)) {
      // One triple root.
      *roots[count++] = 0.0;
    } else {
      // One single and one double root.
      const double u = std::cbrt(-q);
      *roots[count++] = 2.0 * u;
      *roots[count++] = -u;
    }
  } else if (d < 0.0) {
    // Three real roots: the trigonometric form, since Cardano's would need complex cube roots.
    const double phi = std::acos(-q / std::sqrt(-cbP)) / 3.0;
    const double t = 2.0 * std::sqrt(-p);
    *roots[count++] = t * std::cos(phi);
    *roots[count++] = -t * std::cos(phi + std::numbers::pi / 3.0);
    *roots[count++] = -t * std::cos(phi - std::numbers::pi / 3.0);
  } else {
    // One real root, by Cardano's formula.
    const double root = std::sqrt(d);
    const double u = std::cbrt(root - q);
    const double v = std::cbrt(root + q);
    *roots[count++] = u - v;
  }

  const double shift = a / 3.0;
  for (int i = 0; i < count; ++i) *roots[i] -= shift;
  return count;
}

int SolveQuartic(double c0, double c1, double c2, double c3, double c4, double& s0, double& s1, double& s2,
                 double& s3) {
  s0 = s1 = s2 = s3 = kNaN;
  const double a = c1 / c0;
  const double b = c2 / c0;
  const double c = c3 / c0;
  const double d = c4 / c0;

  // x = y - a/4 removes the cube term: y^4 + p y^2 + q y + r = 0.
  const double sqA = a * a;
  const double p = -3.0 / 8.0 * sqA + b;
  const double q = 1.0 / 8.0 * sqA * a - 1.0 / 2.0 * a * b + c;
  const double r = -3.0 / 256.0 * sqA * sqA + 1.0 / 16.0 * sqA * b - 1.0 / 4.0 * a * c + d;

  double* roots[] = {&s0, &s1, &s2, &s3};
  int count = 0;
  if (IsZero(r)) {
    // No constant term: y (y^3 + p y + q) = 0.
    count = SolveCubic(1.0, 0.0, p, q, s0, s1, s2);
    *roots[count++] = 0.0;
  } else {
    // Ferrari: with z a root of the resolvent cubic, the quartic splits into two quadratics.
    double z = kNaN;
    double unused1 = kNaN;
    double unused2 = kNaN;
    SolveCubic(1.0, -p / 2.0, -r, r * p / 2.0 - q * q / 8.0, z, unused1, unused2);

    double u = z * z - r;
    double v = 2.0 * z - p;
    if (IsZero(u)) {
      u = 0.0;
    } else if (u > 0.0) {
      u = std::sqrt(u);
    } else {
      return 0;
    }
    if (IsZero(v)) {
      v = 0.0;
    } else if (v > 0.0) {
      v = std::sqrt(v);
    } else {
      return 0;
    }

    count = SolveQuadric(1.0, q < 0.0 ? -v : v, z - u, s0, s1);
    double extra0 = kNaN;
    double extra1 = kNaN;
    const int more = SolveQuadric(1.0, q < 0.0 ? v : -v, z + u, extra0, extra1);
    if (more > 0) *roots[count++] = extra0;
    if (more > 1) *roots[count++] = extra1;
  }

  const double shift = a / 4.0;
  for (int i = 0; i < count; ++i) *roots[i] -= shift;
  return count;
}

}  // namespace Ballistics
