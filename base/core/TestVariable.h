// A tuning value that a developer may switch on for testing: whether to use it, and the value.
#pragma once

#include "engine/core/TypeInfo.h"

namespace Tovik::Base {

template <class T>
struct TestVariable {
  M3D_RECORD(TestVariable)
  static void Describe(engine::TypeBuilder<TestVariable>& type) {
    type.Field("use", &TestVariable::use);
    type.Field("value", &TestVariable::value);
  }

  bool use = false;
  T value{};

  /// Leaves the caller's value as it is (the hook stays for tools that override values).
  void GetTestValue(T& /*val*/) const {}
};

}  // namespace Tovik::Base
