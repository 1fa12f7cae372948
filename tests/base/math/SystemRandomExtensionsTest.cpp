#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/math/SystemRandomExtensions.h"

namespace {

using Tovik::Base::SystemRandom;
namespace Ext = Tovik::Base::SystemRandomExtensions;

// Every helper must take exactly one double from the generator, and derive its result from that
// double alone. A twin generator with the same seed shows which double each call received.
TEST(SystemRandomExtensionsDraws, EachHelperTakesExactlyOneDoubleInCallOrder) {
  const struct {
    const char* name;
    std::function<double(SystemRandom&)> call;  // the helper's result, as a double
    std::function<double(double)> fromDraw;     // the result expected for the draw d
  } helpers[] = {
      {"NextFloat", [](SystemRandom& r) { return double(Ext::NextFloat(r)); },
       [](double d) { return double(float(d)); }},
      {"NextFloat(-2, 6)", [](SystemRandom& r) { return double(Ext::NextFloat(r, -2.0f, 6.0f)); },
       [](double d) { return double(8.0f * float(d) - 2.0f); }},
      {"NextSign", [](SystemRandom& r) { return double(Ext::NextSign(r)); },
       [](double d) { return d < 0.5 ? -1.0 : 1.0; }},
      {"NextSignAsInt", [](SystemRandom& r) { return double(Ext::NextSignAsInt(r)); },
       [](double d) { return d < 0.5 ? -1.0 : 1.0; }},
      {"NextBool", [](SystemRandom& r) { return Ext::NextBool(r) ? 1.0 : 0.0; },
       [](double d) { return d >= 0.5 ? 1.0 : 0.0; }},
  };

  SystemRandom random(2024);
  SystemRandom twin(2024);
  int lowSigns = 0;
  int highSigns = 0;
  for (int round = 0; round < 40; ++round) {
    for (const auto& helper : helpers) {
      SCOPED_TRACE(std::string(helper.name) + " in round " + std::to_string(round));
      const double d = twin.NextDouble();
      (d < 0.5 ? lowSigns : highSigns)++;
      ASSERT_EQ(helper.call(random), helper.fromDraw(d));
    }
  }
  // Both sides of the half-way point came up, so both branches of every helper were checked.
  EXPECT_GT(lowSigns, 20);
  EXPECT_GT(highSigns, 20);
}

TEST(SystemRandomExtensionsRange, NextFloatStaysBetweenItsBounds) {
  SystemRandom random(99);
  for (int i = 0; i < 1000; ++i) {
    const float value = Ext::NextFloat(random, 3.0f, 4.0f);
    ASSERT_GE(value, 3.0f);
    ASSERT_LE(value, 4.0f);
  }
}

}  // namespace
