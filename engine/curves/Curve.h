// A keyframed curve: a float value over time, shaped by keys with tangents.
//
// Keys are kept sorted by time, and no two keys share a time: adding a key at a time that is already
// taken is refused. Between two keys the curve is a cubic Hermite segment from the left key's value
// and outTangent to the right key's value and inTangent; tangents are slopes (value per second), so
// a linear curve has both tangents equal to the slope of its segment. An infinite tangent
// (Keyframe::StepTangent) on either side of a segment makes it a step: the segment holds the left
// key's value and jumps at the right key.
//
// Outside its keys the curve is clamped: before the first key it holds the first key's value, after
// the last key the last key's value. An empty curve evaluates to 0 everywhere, a one-key curve to
// that key's value. A NaN time evaluates to NaN.
//
// A curve is a plain value: copyable, with no shared state.
#pragma once

#include <initializer_list>
#include <limits>
#include <span>
#include <vector>

namespace engine {

/// One key of a Curve. A key made from a time and a value alone has both tangents 0.
struct Keyframe {
  /// A tangent that turns its segment into a step (see Curve).
  static constexpr float StepTangent = std::numeric_limits<float>::infinity();

  float time = 0.0f;  // seconds
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key, value per second
  float outTangent = 0.0f;  // slope leaving the key, value per second
};

class Curve {
 public:
  /// An empty curve (evaluates to 0).
  Curve() = default;
  /// A curve of these keys, sorted by time; a key whose time is taken or not finite is dropped with a
  /// warning.
  explicit Curve(std::span<const Keyframe> keys);
  Curve(std::initializer_list<Keyframe> keys);

  // The three helpers below take the times in either order. With t0 == t1 there is room for one key
  // only: the curve holds (t0, v0) alone, and Linear and EaseInOut log a warning.

  /// A straight line from (t0, v0) to (t1, v1): both keys have the segment's slope as tangents.
  static Curve Linear(float t0, float v0, float t1, float v1);
  /// The value v held from t0 to t1 (two keys with flat tangents).
  static Curve Constant(float t0, float t1, float v);
  /// From (t0, v0) to (t1, v1) with flat tangents at both ends: starts and ends slowly.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);

  /// Inserts the key in time order and returns its index; returns -1 and changes nothing when a key
  /// already sits at that time (quietly: the -1 is the report), or logs an error and returns -1 when
  /// the time is not finite.
  int AddKey(const Keyframe& key);
  /// Adds a key with flat tangents; same rules as AddKey(Keyframe).
  int AddKey(float time, float value);
  /// Replaces the key at index with key (its time may differ) and returns the key's new index;
  /// returns -1 and changes nothing when another key sits at the new time, or, with an error logged,
  /// when the index is out of range or the time not finite.
  int MoveKey(int index, const Keyframe& key);
  /// Removes the key at index; logs an error and returns false when the index is out of range.
  bool RemoveKey(int index);

  /// Number of keys.
  int KeyCount() const { return static_cast<int>(keys_.size()); }
  /// The key at index; an out-of-range index logs an error and gives a default key.
  Keyframe Key(int index) const;
  /// All keys, sorted by time; valid until the curve is next changed.
  std::span<const Keyframe> Keys() const { return keys_; }

  /// The value at time t (seconds); clamped outside the keys, see the header comment.
  float Evaluate(float t) const;

  /// Gives the key at index equal in- and out-tangents, blended from the slopes of its two segments:
  /// with `in` the slope from the previous key and `out` the slope to the next one, the tangent is
  /// ((1 + w) * in + (1 - w) * out) / 2 with w = weight clamped to [-1, 1]. Weight 0 gives the mean
  /// of the two slopes, 1 the incoming slope, -1 the outgoing one. The first and last keys take the
  /// slope of their one segment, a lone key gets flat tangents. An out-of-range index logs an error.
  void SmoothTangents(int index, float weight);

 private:
  // Inserts without checks beyond the time; returns -1 when the time is taken.
  int Insert(const Keyframe& key);
  bool IndexValid(int index) const { return index >= 0 && index < KeyCount(); }

  std::vector<Keyframe> keys_;
};

}  // namespace engine
