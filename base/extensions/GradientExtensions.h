// Helpers on colour gradients.
//
// Reverse mirrors a gradient in time: colour key i of n, with colour C at time t, becomes key
// n - 1 - i of the result with colour C at time 1 - t; alpha keys the same way. The result keeps the
// default blend mode (Blend) whatever the input's mode, and the input is not changed.
#pragma once

#include "engine/curves/Gradient.h"

namespace Tovik::Base::GradientExtensions {

/// A new gradient running the other way: the colour at t is the input's colour at 1 - t.
engine::Gradient Reverse(const engine::Gradient& gradient);

}  // namespace Tovik::Base::GradientExtensions
