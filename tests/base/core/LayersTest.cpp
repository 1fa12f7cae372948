/*
 * Checks that each listed layer constant, passed through Mask, gives one bit at the position of
 * its layer number, so Water at 16 is bit 4 and Item at 1024 is bit 10.
 */
#include "base/core/Layers.h"

#include <gtest/gtest.h>

#include "base/extensions/LayerMaskExtensions.h"

namespace {

using Tovik::Base::Layers;
using Tovik::Base::LayerMaskExtensions::Mask;

TEST(Layers, EachEntryMakesTheMaskOfItsLayer) {
  struct Case {
    const char* name;
    engine::LayerMask layer;
    int mask;
  };
  const Case cases[] = {
      {"Default", Layers::Default, 1},       {"TransparentFX", Layers::TransparentFX, 2},
      {"Ignore_Raycast", Layers::Ignore_Raycast, 4}, {"Water", Layers::Water, 16},
      {"UI", Layers::UI, 32},                {"Item", Layers::Item, 1024},
      {"UiCoinCounter", Layers::UiCoinCounter, 1 << 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Mask(c.layer), c.mask);
  }
  // 33 leaves 1 after the wrap, so the mask is 1 << 1.
  EXPECT_EQ(Mask(engine::LayerMask{33}), 2);  // layer numbers wrap at 32
}

}  // namespace
