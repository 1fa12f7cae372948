// Observable values: a data asset that holds one value of type T and tells its subscribers each
// time the value is written.
//
// Scene objects that share one value asset react to its changes without knowing each other: one
// writes through SetValue, the others listen (usually through a BaseValueListener component). The
// value is run-time state only: nothing of it is read from or written to the asset file, so a
// loaded asset starts at T's default (false, 0, an empty string, the zero vector, the all-zero
// colour or quaternion), not set, with no subscribers. As assets are loaded once per path, every
// reference to one path shares the one value for the rest of the run.
//
// SetValue always notifies, also when the new value equals the old one. Subscribers run
// synchronously inside the write, in the order added; each receives the value as it was when its
// notification began. A subscriber that writes the same asset starts a nested notification, which
// reaches every subscriber before the outer one goes on to the rest. Subscribers added or removed
// during a notification take effect from the next one. Subscribers are delegates (object plus
// member function); a delegate made afresh for the same object and method removes the earlier one.
// A subscriber that is an engine object and has been destroyed is skipped. Main thread only.
#pragma once

#include <utility>

#include "engine/core/BindableEvent.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Delegate.h"

namespace Tovik::Base {

template <class T>
class BaseValue : public engine::DataAsset {
  M3D_TYPE(BaseValue, engine::DataAsset)

 public:
  using ValueType = T;

  /// The current value (T's default until the first write).
  const T& Value() const { return value_; }
  /// Stores the value, marks it as set, then calls every subscriber with it.
  void SetValue(T value) {
    value_ = std::move(value);
    hasBeenSet_ = true;
    Notify();
  }
  /// Stores the value and marks it as set without calling anyone.
  void SetSilently(T value) {
    hasBeenSet_ = true;
    value_ = std::move(value);
  }
  /// True once the value has been written in this run, through SetValue or SetSilently.
  bool HasBeenSet() const { return hasBeenSet_; }

  /// Adds a subscriber; the same delegate added twice is called twice.
  void AddListener(engine::Delegate<T> call) { changeEvent_.AddListener(std::move(call)); }
  template <class O>
  void AddListener(O* object, void (O::*method)(T)) {
    AddListener(engine::Delegate<T>(object, method));
  }
  /// Removes every subscriber equal to `call`; nothing happens when there is none.
  void RemoveListener(const engine::Delegate<T>& call) { changeEvent_.RemoveListener(call); }
  template <class O>
  void RemoveListener(O* object, void (O::*method)(T)) {
    RemoveListener(engine::Delegate<T>(object, method));
  }
  /// How many subscribers are held (destroyed ones included until removed).
  std::size_t ListenerCount() const { return changeEvent_.ListenerCount(); }

 protected:
  // Only the typed value classes are made.
  BaseValue() = default;

 private:
  void Notify() { changeEvent_.Invoke(value_); }

  T value_{};
  bool hasBeenSet_ = false;
  engine::BindableEvent<T> changeEvent_;
};

}  // namespace Tovik::Base
