// Curves and gradients as fields of components and data assets.
//
// A curve in a file is an array of keys, each [time, value] (flat tangents) or
// [time, value, inTangent, outTangent]:   "sizeOverLifetime": [[0, 1], [1, 0, -1, -1]]
// A gradient is {"colors": [[r, g, b, time], ...], "alphas": [[alpha, time], ...], "mode": "blend"}
// (mode "blend" or "fixed"; missing lists are empty, which reads as white and opaque).
// A bad key is reported with its place in the file and left out; the rest is kept.
#pragma once

#include "engine/core/FieldTraits.h"
#include "engine/curves/Curve.h"
#include "engine/curves/Gradient.h"

namespace engine {

template <>
struct FieldTraits<Curve> {
  static void Read(const Json& j, Curve& v, ReadContext& c);
  static void Write(Json& j, const Curve& v);
  static void Copy(const Curve& from, Curve& to, CopyContext&) { to = from; }
};

template <>
struct FieldTraits<Gradient> {
  static void Read(const Json& j, Gradient& v, ReadContext& c);
  static void Write(Json& j, const Gradient& v);
  static void Copy(const Gradient& from, Gradient& to, CopyContext&) { to = from; }
};

}  // namespace engine
