/*
 * Checks components that forward writes on a value asset to methods bound in scene data. A write
 * travels from the asset to the listener subscribed to it, then through onValueChanged to a
 * display that records what it receives. The subscription follows the enabled state: it is made on
 * enabling and dropped on disabling or destruction, which is why many tests toggle the listener
 * and count subscribers. The fixture writes the asset files and registers the types before a test
 * loads the scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/values/ValueListeners.h"
#include "base/values/ValueTypes.h"
#include "base/values/Values.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"

namespace valuetest {

/// Shows what the listeners forward, through methods that data binds to.
class ValueDisplay : public engine::Component {
  M3D_TYPE(ValueDisplay, engine::Component)
 public:
  static void Describe(engine::TypeBuilder<ValueDisplay>& type) {
    // The scene data binds by these strings, so they have to match the "method" entries in the
    // JSON.
    type.Method("ShowNumber", &ValueDisplay::ShowNumber);
    type.Method("ShowText", &ValueDisplay::ShowText);
  }
  void ShowNumber(int value) { numbers.push_back(value); }
  void ShowText(std::string value) { texts.push_back(std::move(value)); }
  // Keeps each call in order, so a repeated notification shows up as an extra entry.
  std::vector<int> numbers;
  std::vector<std::string> texts;
};

}  // namespace valuetest

namespace {

using Tovik::Base::IntValue;
using Tovik::Base::IntValueListener;
using valuetest::ValueDisplay;

// A display with an int listener on values/score.json and a string listener on values/name.json.
constexpr const char* kScene = R"({"objects": [{"id": 1, "name": "Hud", "components": [
  {"type": "ValueDisplay", "id": 2},
  {"type": "IntValueListener", "id": 3, "value": "values/score.json",
   "onValueChanged": [{"target": {"ref": 2}, "method": "ShowNumber"}]},
  {"type": "StringValueListener", "id": 4, "value": "values/name.json",
   "onValueChanged": [{"target": {"ref": 2}, "method": "ShowText"}]}]}]})";

class ValueListeners : public ::testing::Test {
 protected:
  // The folder and the engine already exist when this body runs. The files are still in time,
  // because assets are loaded later, by the tests.
  ValueListeners() {
    engine::TypeRegistry::Register<ValueDisplay>();
    Tovik::Base::RegisterValueTypes();
    folder.Write("values/score.json", R"({"type": "IntValue"})");
    folder.Write("values/bonus.json", R"({"type": "IntValue"})");
    folder.Write("values/name.json", R"({"type": "StringValue"})");
  }

  /// Loads the scene and returns its display; the listeners are found through it.
  ValueDisplay& LoadHud() {
    std::vector<engine::SceneObject*> roots = engine.LoadSceneJson(kScene);
    EXPECT_EQ(roots.size(), 1u);
    return *roots.front()->GetComponent<ValueDisplay>();
  }
  IntValueListener& ScoreListener(ValueDisplay& display) {
    return *display.Owner().GetComponent<IntValueListener>();
  }
  // Writing through this pointer reaches the scene's listener only because loading the same path
  // again gives the same shared asset.
  std::shared_ptr<IntValue> Score() { return engine.GetAssets().Load<IntValue>("values/score.json"); }

  // Declared before the engine, whose initializer reads the folder's root; members are built in
  // declaration order.
  engine::TempFolder folder;
  engine::TestEngine engine{folder.Root()};
};

TEST_F(ValueListeners, AWriteToTheAssetReachesTheMethodBoundInTheScene) {
  ValueDisplay& display = LoadHud();
  engine.Step();

  Score()->SetValue(42);
  engine.GetAssets().Load<Tovik::Base::StringValue>("values/name.json")->SetValue("Ada");

  EXPECT_EQ(display.numbers, (std::vector<int>{42}));
  EXPECT_EQ(display.texts, (std::vector<std::string>{"Ada"}));
  // Reads the value from the asset and does not depend on a notification having arrived.
  EXPECT_EQ(ScoreListener(display).CurrentValue(), 42);
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

// The 5 written while disabled stays in the asset, so CurrentValue returns it, but the display
// never hears it. Only the later 6 is forwarded.
TEST_F(ValueListeners, EnablingDoesNotReplayTheValueButCurrentValueReadsIt) {
  ValueDisplay& display = LoadHud();
  IntValueListener& listener = ScoreListener(display);
  listener.SetEnabled(false);
  Score()->SetValue(5);  // lost to the disabled listener

  listener.SetEnabled(true);
  EXPECT_TRUE(display.numbers.empty());
  EXPECT_EQ(listener.CurrentValue(), 5);

  Score()->SetValue(6);
  EXPECT_EQ(display.numbers, (std::vector<int>{6}));
}

TEST_F(ValueListeners, DisablingAndEnablingAgainLeavesExactlyOneSubscription) {
  ValueDisplay& display = LoadHud();
  IntValueListener& listener = ScoreListener(display);

  // If disabling failed to unsubscribe, or enabling subscribed twice, the single write below would
  // be recorded more than once.
  for (int i = 0; i < 3; ++i) {
    listener.SetEnabled(false);
    listener.SetEnabled(true);
  }
  Score()->SetValue(1);

  EXPECT_EQ(display.numbers, (std::vector<int>{1}));
  EXPECT_EQ(Score()->ListenerCount(), 1u);
}

TEST_F(ValueListeners, ADestroyedListenerLeavesNoSubscriptionBehind) {
  ValueDisplay& display = LoadHud();
  display.Owner().Destroy();
  // Completes the destruction, so the write below would reach a dead listener if its subscription
  // were still there.
  engine.Step();

  EXPECT_EQ(Score()->ListenerCount(), 0u);
  Score()->SetValue(3);
  EXPECT_TRUE(engine.Errors().empty());
}

// The listener stays with the asset it subscribed to, whatever its field says by then. Of the six
// writes only 1 and 6 are heard: 1 through the old subscription, 6 after enabling has picked up
// the new asset.
TEST_F(ValueListeners, AnAssetExchangedWhileEnabledIsHeardUntilDisableThenTheNewOneFromTheNextEnable) {
  ValueDisplay& display = LoadHud();
  IntValueListener& listener = ScoreListener(display);
  auto bonus = engine.GetAssets().Load<IntValue>("values/bonus.json");

  listener.value = bonus;
  Score()->SetValue(1);  // still subscribed to the first asset
  bonus->SetValue(2);    // not yet subscribed to the new one
  EXPECT_EQ(display.numbers, (std::vector<int>{1}));

  listener.SetEnabled(false);
  Score()->SetValue(3);
  bonus->SetValue(4);
  EXPECT_EQ(display.numbers, (std::vector<int>{1}));
  // Disabling removed the subscription from the first asset, although the field already pointed at
  // the other one.
  EXPECT_EQ(Score()->ListenerCount(), 0u);

  listener.SetEnabled(true);
  Score()->SetValue(5);
  bonus->SetValue(6);
  EXPECT_EQ(display.numbers, (std::vector<int>{1, 6}));
}

TEST_F(ValueListeners, AListenerWithoutAnAssetRaisesNothingAndCurrentValueIsAnError) {
  engine::SceneObject* object = engine.Create("Lonely");
  auto* listener = object->AddComponent<IntValueListener>();
  // Counts calls to onValueChanged directly, since this object has no display to record them.
  int raised = 0;
  struct Counter {
    int* count;
    void Hear(int) { ++*count; }
  } counter{&raised};
  listener->onValueChanged.AddListener(&counter, &Counter::Hear);
  // Runs the disable and enable steps with no asset set; both must cope with the null value
  // without logging.
  listener->SetEnabled(false);
  listener->SetEnabled(true);
  Score()->SetValue(7);
  EXPECT_EQ(raised, 0);
  // Checked before CurrentValue, which does log an error when there is no asset.
  EXPECT_TRUE(engine.Errors().empty());

  // Without an asset the answer is the type's default, 0, and only the log tells it from a stored
  // 0.
  EXPECT_EQ(listener->CurrentValue(), 0);
  EXPECT_TRUE(
      engine.Log().Contains(engine::LogLevel::Error, "BaseValueListener::CurrentValue(): no value asset"));
}

}  // namespace
