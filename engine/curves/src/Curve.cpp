/*
 * Builds a curve from keys, edits the key list and evaluates it at a time. Insertions go through
 * Insert, which finds the place by binary search and refuses a taken time, so keys_ stays sorted
 * with distinct times. Evaluate and SmoothTangents rely on that order: it lets them treat
 * neighbours in the vector as the ends of a segment and divide by the time between them. Insert
 * does not check for finite times, so its callers do that first.
 */
#include "engine/curves/Curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool TimeBefore(const Keyframe& key, float time) { return key.time < time; }

// Two keys for the helpers; with equal times the second is refused and the first stays alone.
Curve TwoKeys(const char* caller, Keyframe a, Keyframe b) {
  if (a.time == b.time) {
    Log::Warning(std::string(caller) + ": start and end times are equal; the curve holds one key");
  }
  Curve curve;
  curve.AddKey(a);
  curve.AddKey(b);
  return curve;
}

}  // namespace

Curve::Curve(std::span<const Keyframe> keys) {
  keys_.reserve(keys.size());
  for (const Keyframe& key : keys) {
    // A NaN time compares false with everything and would break the order that the binary search
    // in Insert needs.
    if (!std::isfinite(key.time)) {
      Log::Warning("Curve::Curve(): a key with a time that is not finite was dropped");
    } else if (Insert(key) < 0) {
      Log::Warning("Curve::Curve(): a second key at time " + std::to_string(key.time) + " was dropped");
    }
  }
}

Curve::Curve(std::initializer_list<Keyframe> keys)
    : Curve(std::span<const Keyframe>(keys.begin(), keys.size())) {}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Swapping the two points flips both differences, so the slope is the same in either order. From
  // (0, 1) to (2, 5) it is 4 / 2 = 2.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return TwoKeys("Curve::Linear()", {t0, v0, slope, slope}, {t1, v1, slope, slope});
}

Curve Curve::Constant(float t0, float t1, float v) {
  Curve curve;
  curve.AddKey(t0, v);
  curve.AddKey(t1, v);
  return curve;
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  return TwoKeys("Curve::EaseInOut()", {t0, v0}, {t1, v1});
}

int Curve::Insert(const Keyframe& key) {
  // This finds the first key not earlier than the new time, so it is the only one that can share
  // that time. With keys at 0, 1 and 3, a key at 2 goes in before 3 and gets index 2.
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time, TimeBefore);
  if (at != keys_.end() && at->time == key.time) return -1;
  auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

int Curve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) {
    Log::Error("Curve::AddKey(): the key's time is not finite");
    return -1;
  }
  return Insert(key);
}

int Curve::AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

int Curve::MoveKey(int index, const Keyframe& key) {
  if (!IndexValid(index)) {
    Log::Error("Curve::MoveKey(): index " + std::to_string(index) + " is out of range (" +
               std::to_string(KeyCount()) + " keys)");
    return -1;
  }
  if (!std::isfinite(key.time)) {
    Log::Error("Curve::MoveKey(): the key's time is not finite");
    return -1;
  }
  // The old key comes out first, so keeping its own time does not count as a clash. Moving index 0
  // of keys at 0, 1, 2 to time 1.5 leaves 1, 2 and returns index 1.
  Keyframe old = keys_[index];
  keys_.erase(keys_.begin() + index);
  int moved = Insert(key);
  // Another key holds the new time: put the old key back where it was.
  if (moved < 0) keys_.insert(keys_.begin() + index, old);
  return moved;
}

bool Curve::RemoveKey(int index) {
  if (!IndexValid(index)) {
    Log::Error("Curve::RemoveKey(): index " + std::to_string(index) + " is out of range (" +
               std::to_string(KeyCount()) + " keys)");
    return false;
  }
  keys_.erase(keys_.begin() + index);
  return true;
}

Keyframe Curve::Key(int index) const {
  if (!IndexValid(index)) {
    Log::Error("Curve::Key(): index " + std::to_string(index) + " is out of range (" +
               std::to_string(KeyCount()) + " keys)");
    return {};
  }
  return keys_[index];
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (std::isnan(t)) return t;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;

  // t lies strictly inside the keys, so the right key exists and is not the first.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                [](float time, const Keyframe& key) { return time < key.time; });
  // The search takes the first key strictly later than t, so a t exactly on an inner key belongs
  // to the segment that starts there.
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  // This must come before the cubic, where an infinite tangent times a zero weight would give NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  float dt = k1.time - k0.time;
  float s = (t - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  // From (0, 0) to (2, 4) with flat tangents, t = 0.5 gives s = 0.25 and h01 = 0.15625, so the
  // result is 0.625.
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per second; the Hermite basis works on the unit interval, hence the scale.
  return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

void Curve::SmoothTangents(int index, float weight) {
  if (!IndexValid(index)) {
    Log::Error("Curve::SmoothTangents(): index " + std::to_string(index) + " is out of range (" +
               std::to_string(KeyCount()) + " keys)");
    return;
  }
  Keyframe& key = keys_[index];
  bool hasPrevious = index > 0;
  bool hasNext = index + 1 < KeyCount();
  float in = 0.0f;
  float out = 0.0f;
  if (hasPrevious) {
    const Keyframe& previous = keys_[index - 1];
    in = (key.value - previous.value) / (key.time - previous.time);
  }
  if (hasNext) {
    const Keyframe& next = keys_[index + 1];
    out = (next.value - key.value) / (next.time - key.time);
  }
  float tangent = 0.0f;
  if (hasPrevious && hasNext) {
    float w = std::clamp(weight, -1.0f, 1.0f);
    // With in = 2, out = 4 and w = 0.5 this is (1.5 * 2 + 0.5 * 4) * 0.5 = 2.5.
    tangent = ((1.0f + w) * in + (1.0f - w) * out) * 0.5f;
  } else if (hasPrevious) {
    tangent = in;
  } else if (hasNext) {
    tangent = out;
  }
  // Both sides are overwritten, so a step tangent on this key is lost; one on a neighbour still
  // makes that segment a step.
  key.inTangent = tangent;
  key.outTangent = tangent;
}

}  // namespace engine
