// Value listeners: a component that forwards the notifications of one value asset to a bindable
// event, so that data can bind what happens when the value changes.
//
// `value` (the observed asset, may be empty) and `onValueChanged` (the event, its listeners bound
// in data) are loaded from the scene or template. While the component is enabled it is subscribed
// to the asset that `value` held when it was enabled; each write of that asset raises
// onValueChanged with the written value. Enabling does not replay the current value: writes made
// while the listener was disabled are lost to it, though CurrentValue() reads the latest value at
// any time. Disabling takes the subscription off the asset it was made on, so disabling and
// enabling again leaves exactly one subscription, and a listener whose `value` was exchanged while
// enabled stops hearing the first asset when it is disabled (it hears the new one from its next
// enable). A listener without an asset subscribes to nothing and raises nothing.
//
// Concrete listeners fix the two type parameters: T, the value type, and D, its value asset class
// (a BaseValue<T>). Main thread only.
#pragma once

#include <memory>
#include <type_traits>

#include "base/values/BaseValue.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace Tovik::Base {

template <class T, class D>
class BaseValueListener : public engine::Component {
  M3D_TYPE(BaseValueListener, engine::Component)
  static_assert(std::is_base_of_v<BaseValue<T>, D>, "D must be a BaseValue<T>");

 public:
  static void Describe(engine::TypeBuilder<BaseValueListener>& type) {
    type.Field("value", &BaseValueListener::value);
    type.Field("onValueChanged", &BaseValueListener::onValueChanged);
    type.Method("OnValueChanged", &BaseValueListener::OnValueChanged);
  }

  /// Raises onValueChanged with `newValue` (what the observed asset calls on each write).
  void OnValueChanged(T newValue) { onValueChanged.Invoke(std::move(newValue)); }

  /// The observed asset's current value. Without an asset there is none to give: logs an error
  /// and returns T's default.
  T CurrentValue() const {
    if (!value) {
      engine::Log::Error("BaseValueListener::CurrentValue(): no value asset is set");
      return T{};
    }
    return value->Value();
  }

  /// The observed value asset; may be empty.
  std::shared_ptr<D> value;
  /// Raised with the new value on each write of the observed asset while this is enabled.
  engine::BindableEvent<T> onValueChanged;

 protected:
  void OnEnable() override {
    if (!value) return;
    value->AddListener(this, &BaseValueListener::OnValueChanged);
    subscribed_ = value;
  }

  void OnDisable() override {
    // The subscription was made on the asset held at enable time, which need not be the one
    // held now; taking it off that one keeps a disabled listener silent.
    if (std::shared_ptr<D> asset = subscribed_.lock()) {
      asset->RemoveListener(this, &BaseValueListener::OnValueChanged);
    }
    subscribed_.reset();
  }

 private:
  std::weak_ptr<D> subscribed_;
};

}  // namespace Tovik::Base
