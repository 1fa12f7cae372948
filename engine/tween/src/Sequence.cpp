/*
 * Turns the building calls of a sequence into times on its line and hands them to the runner. Two
 * record fields steer this: duration is where Append puts the next item, lastStart is where Join
 * does. Each call looks the record up again and returns the same handle, so chains go on even when
 * the sequence is inactive.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/TweenRunner.h"
#include "engine/tween/src/TweenRecord.h"

namespace engine {

using detail::TweenRecord;

Sequence& Sequence::Append(Tween tween) {
  if (TweenRecord* s = Record()) Runner()->Place(*s, index_, tween, s->duration, "Sequence::Append");
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (TweenRecord* s = Record()) Runner()->Place(*s, index_, tween, s->lastStart, "Sequence::Join");
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  if (TweenRecord* s = Record()) {
    Runner()->Place(*s, index_, tween, std::max(0.0, static_cast<double>(atSeconds)), "Sequence::Insert");
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (TweenRecord* s = Record())
    Runner()->PlaceCallback(*s, s->duration, std::move(callback), "Sequence::AppendCallback");
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (TweenRecord* s = Record()) {
    Runner()->PlaceCallback(*s, std::max(0.0, static_cast<double>(atSeconds)), std::move(callback),
                            "Sequence::InsertCallback");
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenRecord* s = Record();
  if (!s || !Runner()->CanBuild(*s, "Sequence::AppendInterval")) return *this;
  // Only the end moves. lastStart stays, so a Join after an interval still lands beside the last
  // tween.
  s->duration += std::max(0.0, static_cast<double>(seconds));
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  TweenRecord* s = Record();
  if (!s || !Runner()->CanBuild(*s, "Sequence::PrependInterval")) return *this;
  const double shift = std::max(0.0, static_cast<double>(seconds));
  // Entries, end and lastStart must shift together: a tween at 0 lasting 2 s, after 1 s is
  // prepended, starts at 1 and ends at 3, and Join still finds its start.
  for (auto& entry : s->entries) entry.at += shift;
  s->duration += shift;
  s->lastStart += shift;
  return *this;
}

}  // namespace engine
