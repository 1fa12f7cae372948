/*
 * Checks when a tap is reported, which taps a tap component lets through and how its listeners are
 * bound. The fixture's tap component sits on the recorder's object and starts without a required
 * selectable, so it hears every tap until a test sets one. Most tests script a tap held for n
 * frames and then step n + 1 frames, so that the frame of the lift is included. Results are read
 * from the recorder's log, where order matters, or from its list of taps, where the number does.
 */
#include <gtest/gtest.h>

#include "TouchScene.h"

namespace touchtest {
namespace {

using Log = std::vector<std::string>;

/// Destroys its target's object when told of a tap.
class Destroyer : public engine::Component {
  M3D_TYPE(Destroyer, engine::Component)

 public:
  void OnTap(const engine::Finger&) { target->Owner().Destroy(); }
  // Has to be set before the first tap arrives, since OnTap dereferences it directly.
  engine::SelectableByFinger* target = nullptr;
};

class FingerTaps : public TouchScene {
 protected:
  FingerTaps() {
    tap = recorder->Owner().AddComponent<engine::FingerTap>();
    recorder->Watch(*tap);
  }
  engine::FingerTap* tap = nullptr;
};

// With 0 frames the press and the lift fall into one frame, and all three entries must still come
// in this order. Five frames are about 0.08 seconds, well within the tap time of 0.25.
TEST_F(FingerTaps, TapIsReportedAfterTheSelectionAndBeforeTheDeselection) {
  engine::SelectableByFinger* item = Item("Item", {0.0f, 0.0f, 0.0f});
  recorder->Watch(*item);
  tap->requiredSelectable = item;
  for (int holdFrames : {0, 1, 5}) {
    SCOPED_TRACE("held for " + std::to_string(holdFrames) + " frames");
    recorder->log.clear();
    Script().Tap(ScreenOf(item->Owner()), holdFrames);
    engine.Step(holdFrames + 1);
    EXPECT_EQ(recorder->log, (Log{"select Item 0", "tap 0 on Item", "deselect Item 0"}));
  }
}

TEST_F(FingerTaps, RequiredSelectableDecidesWhichTapsCount) {
  engine::SelectableByFinger* wanted = Item("Wanted", {-1.5f, 0.0f, 0.0f});
  engine::SelectableByFinger* other = Item("Other", {1.5f, 0.0f, 0.0f});
  struct Case {
    const char* name;
    bool required;
    glm::vec2 where;
    bool counts;
  };
  const Case cases[] = {
      {"a tap on the required selectable counts", true, ScreenOf(wanted->Owner()), true},
      {"a tap on another selectable does not", true, ScreenOf(other->Owner()), false},
      {"a tap on empty screen does not", true, kEmptyScreen, false},
      {"without a required selectable a tap on empty screen counts", false, kEmptyScreen, true},
      {"without a required selectable a tap on any selectable counts", false, ScreenOf(other->Owner()), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning null means that nothing is required, which opens the component to every tap again.
    tap->requiredSelectable = c.required ? engine::Ref<engine::SelectableByFinger>(wanted) : nullptr;
    recorder->taps.clear();
    Script().Tap(c.where, 2);
    engine.Step(3);
    EXPECT_EQ(recorder->taps.size(), c.counts ? 1u : 0u);
  }
}

// It is not enough that the required item is selected: the finger that taps must be the one
// holding it. Here finger 1 holds the item and another taps empty screen.
TEST_F(FingerTaps, RequiredSelectableHeldByAnotherFingerLetsNoTapCount) {
  engine::SelectableByFinger* item = Item("Item", {0.0f, 0.0f, 0.0f});
  tap->requiredSelectable = item;
  Script().FingerDown(1, ScreenOf(item->Owner()));
  engine.Step();
  ASSERT_TRUE(item->IsSelected());
  Script().Tap(kEmptyScreen, 1);
  engine.Step(2);
  EXPECT_TRUE(recorder->taps.empty());
}

TEST_F(FingerTaps, DestroyedRequiredSelectableLetsNoTapCount) {
  // A tap component whose selectable has gone must not fall back to hearing every tap.
  engine::SelectableByFinger* item = Item("Item", {0.0f, 0.0f, 0.0f});
  // Set and then lost is not the same as null: with null a tap on empty screen counts, here it
  // must not.
  tap->requiredSelectable = item;
  item->Owner().Destroy();
  engine.Step();
  Script().Tap(kEmptyScreen, 1);
  engine.Step(2);
  EXPECT_TRUE(recorder->taps.empty());
}

TEST_F(FingerTaps, DestroyingTheSelectableFromTheTapListenerSkipsItsDeselection) {
  engine::SelectableByFinger* item = Item("Item", {0.0f, 0.0f, 0.0f});
  recorder->Watch(*item);
  tap->requiredSelectable = item;
  auto* destroyer = recorder->Owner().AddComponent<Destroyer>();
  destroyer->target = item;
  // The recorder was added as a listener in the fixture, and its tap entry must still be there
  // although this listener destroys the item during the same tap.
  tap->onFingerTap.AddListener(destroyer, &Destroyer::OnTap);

  Script().Tap(ScreenOf(item->Owner()), 1);
  engine.Step(2);
  // The deselect that would follow the tap is left out, because the selectable is gone by then,
  // and this must raise no error.
  EXPECT_EQ(recorder->log, (Log{"select Item 0", "tap 0 on Item"}));
  EXPECT_EQ(engine.Errors(), std::vector<std::string>{});
}

TEST_F(FingerTaps, RemovingACodeListenerWithAFreshPairStopsIt) {
  Script().Tap(kEmptyScreen, 1);
  engine.Step(2);
  ASSERT_EQ(recorder->taps.size(), 1u);
  // The listener is found by its object and method, so a pair written anew matches the one added
  // earlier and no token has to be kept.
  tap->onFingerTap.RemoveListener(recorder, &Recorder::OnTap);
  Script().Tap(kEmptyScreen, 1);
  engine.Step(2);
  EXPECT_EQ(recorder->taps.size(), 1u);
}

TEST(FingerTapData, ListenerBoundInDataGetsTheTappingFinger) {
  // Types are registered before the scene is loaded, because the JSON names its components by
  // type.
  engine::RegisterTouchTypes();
  engine::TypeRegistry::Register<Recorder>();
  engine::TestEngine engine;
  // The binding goes by the component id, ref 2 being the Recorder, and by the name of the method,
  // so renaming OnTap would break it.
  engine.LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "Listener", "components": [{"type": "Recorder", "id": 2}]},
      {"name": "Taps", "components": [
          {"type": "FingerTap", "onFingerTap": [{"target": {"ref": 2}, "method": "OnTap"}]}]}]})");
  engine.GetWorld().Service<engine::ScriptedInput>().Tap({100.0f, 200.0f}, 1);
  engine.Step(2);
  const std::vector<Recorder*> recorders = engine.GetWorld().FindComponents<Recorder>();
  ASSERT_EQ(recorders.size(), 1u);
  ASSERT_EQ(recorders[0]->taps.size(), 1u);
  EXPECT_FLOAT_EQ(recorders[0]->taps[0].position.x, 100.0f);
  EXPECT_FLOAT_EQ(recorders[0]->taps[0].position.y, 200.0f);
  EXPECT_TRUE(recorders[0]->taps[0].wentUp);
  EXPECT_EQ(engine.Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace touchtest
