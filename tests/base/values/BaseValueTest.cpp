/*
 * Checks value assets: holders of one typed value that notify subscribers when written. The write
 * tests create an IntValue directly and let small subscribers append to one shared journal, so the
 * order across subscribers shows as well as the values heard. The asset test loads each typed
 * value from a file and checks its type, default and unset state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/values/ValueTypes.h"
#include "base/values/Values.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"

namespace {

using Tovik::Base::IntValue;

/// A subscriber that writes down what it hears, under its own name.
struct Ear {
  // Put in front of each journal entry, as in "first:4", so entries from several subscribers can
  // be told apart.
  std::string name;
  std::vector<std::string>* journal;
  void Hear(int value) { journal->push_back(name + ":" + std::to_string(value)); }
};

using Lines = std::vector<std::string>;

// Subscribers hear a write in the order they were added. Writing 4 twice gives four entries,
// because the new value is not compared with the old one.
TEST(ValueWrites, EveryWriteNotifiesEachSubscriberInOrderEvenWhenTheValueIsUnchanged) {
  auto value = std::make_shared<IntValue>();
  Lines journal;
  Ear first{"first", &journal};
  Ear second{"second", &journal};
  value->AddListener(&first, &Ear::Hear);
  value->AddListener(&second, &Ear::Hear);

  value->SetValue(4);
  value->SetValue(4);

  EXPECT_EQ(journal, (Lines{"first:4", "second:4", "first:4", "second:4"}));
  EXPECT_EQ(value->Value(), 4);
  EXPECT_TRUE(value->HasBeenSet());
}

// A silent write still counts as a write: the value and the HasBeenSet mark change, and only the
// notification is left out.
TEST(ValueWrites, SetSilentlyStoresAndMarksTheValueWithoutNotifying) {
  auto value = std::make_shared<IntValue>();
  Lines journal;
  Ear ear{"ear", &journal};
  value->AddListener(&ear, &Ear::Hear);
  EXPECT_FALSE(value->HasBeenSet());

  value->SetSilently(9);

  EXPECT_EQ(value->Value(), 9);
  EXPECT_TRUE(value->HasBeenSet());
  EXPECT_TRUE(journal.empty());
}

TEST(ValueWrites, AFreshDelegateForTheSameMethodRemovesTheSubscriber) {
  auto value = std::make_shared<IntValue>();
  Lines journal;
  Ear kept{"kept", &journal};
  Ear removed{"removed", &journal};
  value->AddListener(&removed, &Ear::Hear);
  value->AddListener(&kept, &Ear::Hear);

  // This delegate is a new object, so removal must match by target and method, not by identity.
  // The other subscriber uses the same method on a different target and stays.
  value->RemoveListener(engine::Delegate<int>(&removed, &Ear::Hear));
  value->RemoveListener(&removed, &Ear::Hear);  // no longer there: nothing happens
  value->SetValue(1);

  EXPECT_EQ(journal, (Lines{"kept:1"}));
  EXPECT_EQ(value->ListenerCount(), 1u);
}

/// Writes the asset again from inside its first notification.
struct Rewriter {
  IntValue* value;
  std::vector<std::string>* journal;
  void Hear(int heard) {
    journal->push_back("rewriter:" + std::to_string(heard));
    // Only a heard 1 writes again; the nested notification carries 2, which ends the recursion.
    if (heard == 1) value->SetValue(2);
  }
};

// Writing 1 reaches the rewriter, which writes 2; both subscribers hear 2, and only then does the
// second hear 1. The last value it hears is therefore older than the stored one, so a subscriber
// that needs the current value must read Value().
TEST(ValueWrites, AWriteFromInsideANotificationRunsInFullBeforeTheOuterOneGoesOn) {
  auto value = std::make_shared<IntValue>();
  Lines journal;
  Rewriter rewriter{value.get(), &journal};
  Ear later{"later", &journal};
  value->AddListener(&rewriter, &Rewriter::Hear);
  value->AddListener(&later, &Ear::Hear);

  value->SetValue(1);

  // The outer notification goes on with the value it started with.
  EXPECT_EQ(journal, (Lines{"rewriter:1", "rewriter:2", "later:2", "later:1"}));
  EXPECT_EQ(value->Value(), 2);
}

TEST(ValueAssets, EachTypedValueLoadsByItsNameAtItsTypesDefaultAndNotSet) {
  Tovik::Base::RegisterValueTypes();
  engine::TempFolder folder;
  const char* const names[] = {"BoolValue",       "ColorValue",  "FloatValue",   "IntValue",
                               "QuaternionValue", "StringValue", "Vector3Value", "PositionAndRotationValue"};
  for (const char* name : names) {
    // The file holds nothing but the type, as in {"type": "IntValue"}, so the value checked below
    // is the type's default.
    folder.Write(std::string(name) + ".json", std::string(R"({"type": ")") + name + R"("})");
  }
  engine::TestEngine engine(folder.Root());

  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Loaded through the common base class, so it is the name in the file that picks the concrete
    // type.
    auto asset = engine.GetAssets().Load<engine::DataAsset>(std::string(name) + ".json");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Type().name, name);
  }
  auto& assets = engine.GetAssets();
  EXPECT_EQ(assets.Load<Tovik::Base::BoolValue>("BoolValue.json")->Value(), false);
  EXPECT_EQ(assets.Load<Tovik::Base::ColorValue>("ColorValue.json")->Value(), glm::vec4(0.0f));
  EXPECT_EQ(assets.Load<Tovik::Base::FloatValue>("FloatValue.json")->Value(), 0.0f);
  EXPECT_EQ(assets.Load<IntValue>("IntValue.json")->Value(), 0);
  // All four components are zero, which is not the identity rotation; that one has w = 1.
  EXPECT_EQ(assets.Load<Tovik::Base::QuaternionValue>("QuaternionValue.json")->Value(),
            glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(assets.Load<Tovik::Base::StringValue>("StringValue.json")->Value(), "");
  EXPECT_EQ(assets.Load<Tovik::Base::Vector3Value>("Vector3Value.json")->Value(), glm::vec3(0.0f));
  EXPECT_EQ(assets.Load<Tovik::Base::PositionAndRotationValue>("PositionAndRotationValue.json")->Value(),
            Tovik::Base::PositionAndRotation());
  // Loading an asset does not count as a write.
  EXPECT_FALSE(assets.Load<IntValue>("IntValue.json")->HasBeenSet());
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
