/*
 * Checks the polynomial solvers and their zero test against polynomials whose real roots are
 * known. Coefficients go from the highest power down. A solver returns the number of real roots
 * and writes them to separate outputs in an order of its own, a repeated root counting once. The
 * tests compare that order exactly, and ExpectRoots also puts each root back into the polynomial.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/ballistics/Ballistics.h"

namespace {

using Ballistics::IsZero;
using Ballistics::SolveCubic;
using Ballistics::SolveQuadric;
using Ballistics::SolveQuartic;

double Evaluate(const std::vector<double>& coefficients, double x) {
  double value = 0.0;
  // Horner's rule: {1, -3, 2} at 2 goes 1, -1, 0.
  for (double c : coefficients) value = value * x + c;
  return value;
}

// Checks the count, the roots in order, and that each root really is one.
void ExpectRoots(const std::vector<double>& coefficients, const double* roots, int count,
                 const std::vector<double>& expected, double tolerance) {
  // Ends this helper before it reads roots the solver did not write or expected entries that do
  // not exist; the calling test goes on.
  ASSERT_EQ(count, static_cast<int>(expected.size()));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(testing::Message() << "root " << i);
    EXPECT_NEAR(roots[i], expected[i], tolerance);
    // Can be stricter than the tolerance: the cubic with root 1000 has slope 999000 there, so 1e-6
    // allows an error of only about 1e-12.
    EXPECT_NEAR(Evaluate(coefficients, roots[i]), 0.0, 1e-6);
  }
}

TEST(PolynomialZeroTest, ExcludesBothBoundsAndNaN) {
  const struct {
    const char* name;
    double d;
    bool zero;
  } cases[] = {
      {"zero", 0.0, true},
      {"just inside above", 9.99e-10, true},
      {"just inside below", -9.99e-10, true},
      {"the upper bound", 1e-9, false},
      {"the lower bound", -1e-9, false},
      {"not a number", std::nan(""), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsZero(c.d), c.zero);
  }
}

// x² - 1e-10 has the roots ±1e-5, but the solver is expected to report a single 0. Unused outputs
// must be NaN, unlike the arc solver's zeros.
TEST(PolynomialQuadratic, FindsRootsLargerFirst) {
  const struct {
    const char* name;
    std::vector<double> c;
    std::vector<double> roots;
  } cases[] = {
      {"two roots", {1, -3, 2}, {2, 1}},       {"scaled leading coefficient", {2, -6, 4}, {2, 1}},
      {"a double root once", {1, 2, 1}, {-1}}, {"a nearly double root counts as one", {1, 0, -1e-10}, {0}},
      {"no real roots", {1, 0, 1}, {}},        {"roots of both signs", {1, 1, -6}, {2, -3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double s[2];
    const int n = SolveQuadric(c.c[0], c.c[1], c.c[2], s[0], s[1]);
    ExpectRoots(c.c, s, n, c.roots, 1e-9);
    for (int i = n; i < 2; ++i) EXPECT_TRUE(std::isnan(s[i])) << "unused output " << i;
  }
}

// The order is not always by size: three roots come largest first, but a single root comes before
// a double one, as -2 before 1.
TEST(PolynomialCubic, FindsEveryRealRootInTheMethodsOrder) {
  const struct {
    const char* name;
    std::vector<double> c;
    std::vector<double> roots;
  } cases[] = {
      {"three roots", {1, -6, 11, -6}, {3, 2, 1}},
      {"three roots, scaled", {-2, 12, -22, 12}, {3, 2, 1}},
      {"one root, a perfect cube", {1, 0, 0, 8}, {-2}},
      {"one irrational root", {1, 0, -3, 4}, {-2.1958233454456}},
      {"a single and a double root", {1, 0, -3, 2}, {-2, 1}},
      {"a triple root once", {1, -3, 3, -1}, {1}},
      {"roots far apart", {1, -1001, 1000, 0}, {1000, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double s[3];
    const int n = SolveCubic(c.c[0], c.c[1], c.c[2], c.c[3], s[0], s[1], s[2]);
    ExpectRoots(c.c, s, n, c.roots, 1e-7);
  }
}

// Four roots come as two pairs, larger first within a pair, so the whole list is not sorted: 2, 1,
// then 4, 3. Two double roots leave one root for each pair.
TEST(PolynomialQuartic, FindsEveryRealRootInTheMethodsOrder) {
  const struct {
    const char* name;
    std::vector<double> c;
    std::vector<double> roots;
  } cases[] = {
      {"four roots", {1, -10, 35, -50, 24}, {2, 1, 4, 3}},
      {"four roots, symmetric", {1, 0, -5, 0, 4}, {-1, -2, 2, 1}},
      {"four roots, scaled", {3, -30, 105, -150, 72}, {2, 1, 4, 3}},
      {"two real roots", {1, 0, 0, 0, -16}, {2, -2}},
      {"no real roots", {1, 0, 0, 0, 16}, {}},
      {"no constant term after the shift", {1, 0, 0, -1, 0}, {1, 0}},
      {"two double roots, each once", {1, 0, -2, 0, 1}, {-1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double s[4];
    const int n = SolveQuartic(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], s[0], s[1], s[2], s[3]);
    ExpectRoots(c.c, s, n, c.roots, 1e-7);
  }
}

}  // namespace
