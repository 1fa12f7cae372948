/*
 * Plays scripted fingers and a mouse into a small scene and checks which selectable a press takes,
 * who holds it and when it is let go. Events are queued first and take effect in the engine step
 * that follows, so each check comes after a step. The recorder writes down the callbacks of the
 * selectables it watches, and the order of its log is part of what is tested. A log entry ends
 * with the finger's index, counted from 0, which is not the device id given in the script. The
 * later tests cover presses that land beside an item and how long a press can still become a tap.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TouchScene.h"

namespace touchtest {
namespace {

using Log = std::vector<std::string>;

class FingerSelection : public TouchScene {};

// The device id is 7 while the log says 0: the id comes from the event, the index is the first
// free one.
TEST_F(FingerSelection, FingerOnAChildColliderSelectsTheBodysObjectAndTheLiftDeselectsIt) {
  // The body is on the root; the collider that is hit sits on a child that has a selectable of
  // its own, which the body's object wins over.
  engine::SceneObject* root = engine.Create("Cart");
  // A kinematic body is not pulled down by gravity, so the cart stays under the finger through the
  // 30 frames of holding.
  root->AddComponent<engine::RigidBody>()->SetKinematic(true);
  auto* cart = root->AddComponent<engine::SelectableByFinger>();
  engine::SceneObject* wheel = engine.Create("Wheel", root);
  wheel->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  wheel->AddComponent<engine::BoxCollider>();
  auto* decoy = wheel->AddComponent<engine::SelectableByFinger>();
  recorder->Watch(*cart);
  recorder->Watch(*decoy);

  Script().FingerDown(7, ScreenOf(*wheel));
  engine.Step();
  EXPECT_EQ(recorder->log, (Log{"select Cart 0"}));
  EXPECT_TRUE(cart->IsSelected());
  EXPECT_FALSE(decoy->IsSelected());
  // A fatal check, because the next lines dereference the pointer; an EXPECT would go on and crash
  // on null.
  ASSERT_NE(cart->SelectingFinger(), nullptr);
  EXPECT_EQ(cart->SelectingFinger()->id, 7);
  EXPECT_TRUE(cart->SelectingFinger()->wentDown);

  // wentDown holds only for the frame of the press. One frame later it is false, while the
  // position has followed the move by 3 pixels.
  Script().FingerMove(7, ScreenOf(*wheel) + glm::vec2(3.0f, 0.0f));
  engine.Step();
  ASSERT_NE(cart->SelectingFinger(), nullptr);
  EXPECT_FALSE(cart->SelectingFinger()->wentDown);
  EXPECT_FLOAT_EQ(cart->SelectingFinger()->position.x, ScreenOf(*wheel).x + 3.0f);

  engine.Step(30);  // long enough to be no tap
  Script().FingerUp(7, ScreenOf(*wheel));
  engine.Step();
  EXPECT_EQ(recorder->log, (Log{"select Cart 0", "deselect Cart 0"}));
  EXPECT_FALSE(cart->IsSelected());
  EXPECT_EQ(cart->SelectingFinger(), nullptr);
  EXPECT_EQ(engine.Errors(), std::vector<std::string>{});
}

// There is no rigid body here, so the search climbs from the collider that was hit: Knob has no
// selectable, nor has Board, and Shelf is the first that does.
TEST_F(FingerSelection, StaticColliderSelectsTheNearestAncestorThatHasASelectable) {
  engine::SceneObject* shelf = engine.Create("Shelf");
  auto* shelfSelectable = shelf->AddComponent<engine::SelectableByFinger>();
  engine::SceneObject* board = engine.Create("Board", shelf);
  engine::SceneObject* knob = engine.Create("Knob", board);
  knob->AddComponent<engine::BoxCollider>();
  recorder->Watch(*shelfSelectable);

  Script().FingerDown(1, ScreenOf(*knob));
  engine.Step();
  EXPECT_EQ(recorder->log, (Log{"select Shelf 0"}));
}

// A mask has one bit for each layer. LayerMask{1 << 5} is 32, so it sees an item on layer 5 but
// not one on layer 0, whose bit is 1.
TEST_F(FingerSelection, RayFollowsTheSelectorsMaskAndReach) {
  struct Case {
    const char* name;
    int layer;
    engine::LayerMask mask;
    float maxDistance;
    bool selected;
  };
  const Case cases[] = {
      {"an item in reach on a seen layer is selected", 0, engine::kDefaultQueryMask, 1000.0f, true},
      {"layer 2 is left out by default", 2, engine::kDefaultQueryMask, 1000.0f, false},
      {"a mask of the item's layer alone sees it", 5, engine::LayerMask{1 << 5}, 1000.0f, true},
      {"a mask without the item's layer misses it", 0, engine::LayerMask{1 << 5}, 1000.0f, false},
      {"an item beyond the reach is missed", 0, engine::kDefaultQueryMask, 5.0f, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings have to be in place before the step that handles the press, because that is
    // when the ray is cast.
    selector->layerMask = c.mask;
    selector->maxDistance = c.maxDistance;
    // Each case gets an item of its own, up the screen from the one before.
    engine::SelectableByFinger* item = Item("Item", {0.0f, 2.0f * n, 0.0f}, c.layer);
    Script().FingerDown(100 + n, ScreenOf(item->Owner()));
    engine.Step();
    EXPECT_EQ(item->IsSelected(), c.selected);
    Script().FingerUp(100 + n, ScreenOf(item->Owner()));
    engine.Step();
    // The item is removed before the next case, so that a later ray can meet no leftover from this
    // one.
    item->Owner().Destroy();
    engine.Step();
    ++n;
  }
}

TEST_F(FingerSelection, NoSelectionWithoutAMainCamera) {
  engine::SelectableByFinger* item = Item("Item", {0.0f, 0.0f, 0.0f});
  // The point is worked out while the camera is still the main one, so the press is aimed right at
  // the item and only the missing camera can explain the miss.
  const glm::vec2 point = ScreenOf(item->Owner());
  camera->main = false;
  Script().FingerDown(1, point);
  engine.Step();
  EXPECT_FALSE(item->IsSelected());
  // The failed try has to be reported exactly once; the check is fatal because the next line reads
  // the first error.
  ASSERT_EQ(engine.Errors().size(), 1u);
  EXPECT_NE(engine.Errors()[0].find("FingerSelector::TrySelect(): no main camera"), std::string::npos);
}

// Ids 1 and 2 become indexes 0 and 1. Each lift ends the selection of its own finger only, so
// Right stays selected while Left is let go.
TEST_F(FingerSelection, TwoFingersSelectTwoSelectablesAndLetGoOfThemApart) {
  engine::SelectableByFinger* left = Item("Left", {-1.5f, 0.0f, 0.0f});
  engine::SelectableByFinger* right = Item("Right", {1.5f, 0.0f, 0.0f});
  recorder->Watch(*left);
  recorder->Watch(*right);

  Script().FingerDown(1, ScreenOf(left->Owner()));
  engine.Step();
  Script().FingerDown(2, ScreenOf(right->Owner()));
  engine.Step();
  EXPECT_EQ(recorder->log, (Log{"select Left 0", "select Right 1"}));
  ASSERT_TRUE(left->SelectingFinger() && right->SelectingFinger());
  EXPECT_EQ(left->SelectingFinger()->id, 1);
  EXPECT_EQ(right->SelectingFinger()->id, 2);

  engine.Step(30);
  Script().FingerUp(1, ScreenOf(left->Owner()));
  engine.Step();
  EXPECT_FALSE(left->IsSelected());
  EXPECT_TRUE(right->IsSelected());
  Script().FingerUp(2, ScreenOf(right->Owner()));
  engine.Step();
  EXPECT_EQ(recorder->log, (Log{"select Left 0", "select Right 1", "deselect Left 0", "deselect Right 1"}));
}

TEST_F(FingerSelection, ASelectedSelectableIgnoresASecondFinger) {
  engine::SelectableByFinger* item = Item("Item", {0.0f, 0.0f, 0.0f});
  recorder->Watch(*item);
  Script().FingerDown(1, ScreenOf(item->Owner()));
  engine.Step();
  Script().FingerDown(2, ScreenOf(item->Owner()));
  engine.Step();
  // The second finger is tracked like any other but holds no selection, so its lift further down
  // has nothing to end and the item stays with finger 1.
  EXPECT_EQ(GetTouch().SelectionOf(GetTouch().Fingers()[1].serial), nullptr);
  engine.Step(30);
  Script().FingerUp(2, ScreenOf(item->Owner()));
  engine.Step();
  EXPECT_TRUE(item->IsSelected());
  ASSERT_NE(item->SelectingFinger(), nullptr);
  EXPECT_EQ(item->SelectingFinger()->id, 1);
  EXPECT_EQ(recorder->log, (Log{"select Item 0"}));
}

// In all five cases the log must stop at the select entry. Destroying ends the handle too, while
// deactivating or disabling leaves the component alive but no longer selected.
TEST_F(FingerSelection, SelectableThatGoesAwayWhileSelectedGetsNoCallback) {
  struct Case {
    const char* name;
    std::function<void(engine::SelectableByFinger&)> takeAway;
    bool destroyed;
  };
  const Case cases[] = {
      {"its object destroyed", [](engine::SelectableByFinger& s) { s.Owner().Destroy(); }, true},
      {"its parent destroyed", [](engine::SelectableByFinger& s) { s.Owner().Parent()->Destroy(); }, true},
      {"the component destroyed", [](engine::SelectableByFinger& s) { engine::Destroy(s); }, true},
      {"its object deactivated", [](engine::SelectableByFinger& s) { s.Owner().SetActive(false); }, false},
      {"the component disabled", [](engine::SelectableByFinger& s) { s.SetEnabled(false); }, false},
  };
  std::int64_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->log.clear();
    // The holder gives the second case a parent to destroy. It is kept as a Ref because that case
    // ends it, which the check before the clean-up below relies on.
    engine::Ref<engine::SceneObject> holder = engine.Create("Holder");
    engine::SelectableByFinger* item = Item("Item", {0.0f, 0.0f, 0.0f}, 0, holder.Get());
    // After the destroying cases the raw item pointer dangles, so from there on the test goes
    // through this handle.
    engine::Ref<engine::SelectableByFinger> handle(item);
    recorder->Watch(*item);

    Script().FingerDown(id, ScreenOf(item->Owner()));
    engine.Step();
    ASSERT_TRUE(item->IsSelected());
    c.takeAway(*item);
    engine.Step();
    EXPECT_EQ(static_cast<bool>(handle), !c.destroyed);
    if (handle) {
      EXPECT_FALSE(handle->IsSelected());
    }
    // The finger is still down although its selectable has gone. Its lift must not bring a late
    // deselect.
    Script().FingerUp(id, {270.0f, 480.0f});
    engine.Step();
    EXPECT_EQ(recorder->log, (Log{"select Item 0"}));
    if (holder) holder->Destroy();
    engine.Step();
    ++id;
  }
  EXPECT_EQ(engine.Errors(), std::vector<std::string>{});
}

// A mouse button gives a finger with index 0 and the same order of select, tap and deselect; only
// fromMouse tells the two apart.
TEST_F(FingerSelection, MouseActsAsAFinger) {
  engine::SelectableByFinger* item = Item("Item", {0.0f, 0.0f, 0.0f});
  auto* tap = recorder->Owner().AddComponent<engine::FingerTap>();
  recorder->Watch(*item);
  recorder->Watch(*tap);

  Script().MouseDown(ScreenOf(item->Owner()));
  engine.Step();
  ASSERT_NE(item->SelectingFinger(), nullptr);
  EXPECT_TRUE(item->SelectingFinger()->fromMouse);
  Script().MouseUp(ScreenOf(item->Owner()));
  engine.Step();
  EXPECT_EQ(recorder->log, (Log{"select Item 0", "tap 0 on Item", "deselect Item 0"}));
}

}  // namespace
}  // namespace touchtest

namespace {

class NearMiss : public touchtest::TouchScene {};

TEST_F(NearMiss, AFingerThatJustMissesSelectsTheNearestSelectableWithinItsReach) {
  // Two unit boxes side by side; the finger lands in the gap, nearer to the right one, or far off.
  engine::SelectableByFinger* left = Item("Left", {-1.2f, 0.0f, 0.0f});
  engine::SelectableByFinger* right = Item("Right", {1.2f, 0.0f, 0.0f});
  // The box is one unit wide around x = 1.2, so its left edge is at 1.2 - 0.5 = 0.7, and z = -0.5
  // is its front face.
  const float rightBoxEdge = ScreenOf(glm::vec3(0.7f, 0.0f, -0.5f)).x;
  // The reach is set in millimetres but fingers are placed in pixels, so the far case is scaled by
  // the screen's density.
  const float millimetre = engine::Screen::PixelsPerMillimetre();
  struct Case {
    const char* name;
    float reachMillimetres;
    glm::vec2 at;
    const char* selected;  // null: none
  };
  // The first case needs 10 pixels to be less than 6 mm, that is, more than about 1.7 pixels per
  // millimetre. In the second the 8 mm to the side alone exceed the reach.
  const Case cases[] = {
      {"10 px short of the right box", 6.0f, {rightBoxEdge - 10.0f, ScreenOf(right->Owner()).y}, "Right"},
      {"beyond the reach",
       6.0f,
       {rightBoxEdge - 8.0f * millimetre, ScreenOf(right->Owner()).y + 9.0f * millimetre},
       nullptr},
      {"with the near miss turned off", 0.0f, {rightBoxEdge - 10.0f, ScreenOf(right->Owner()).y}, nullptr},
  };
  int id = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    selector->nearMissMillimetres = c.reachMillimetres;
    Script().FingerDown(id, c.at);
    engine.Step();
    // The null test has to come first, since building a std::string from a null pointer is
    // undefined.
    EXPECT_EQ(right->IsSelected(), c.selected && std::string(c.selected) == "Right");
    EXPECT_FALSE(left->IsSelected());
    Script().FingerUp(id, c.at);
    engine.Step();
    ++id;
  }
}

TEST_F(NearMiss, APressMayStillTapUntilItIsHeldTooLongOrMovesTooFar) {
  Script().FingerDown(1, {100.0f, 100.0f});
  Script().FingerDown(2, {300.0f, 300.0f});
  engine.Step();
  engine::Touch& touch = GetTouch();
  ASSERT_EQ(touch.Fingers().size(), 2u);
  EXPECT_TRUE(touch.MayStillTap(touch.Fingers()[0]));
  // 40 pixels is past the default tap movement of 25, and only finger 2 loses its chance; finger 1
  // has not moved.
  Script().FingerMove(2, {300.0f, 340.0f});
  engine.Step();
  EXPECT_TRUE(touch.MayStillTap(touch.Fingers()[0]));
  EXPECT_FALSE(touch.MayStillTap(touch.Fingers()[1])) << "moved further than the tap movement";
  // Back at its start the finger is 0 pixels away and still no tap, so it is the furthest distance
  // of the touch that counts, not the present one.
  Script().FingerMove(2, {300.0f, 300.0f});
  engine.Step();
  EXPECT_FALSE(touch.MayStillTap(touch.Fingers()[1])) << "coming back does not make it a tap again";
  // Taken from the settings so that the wait follows the tap time: 0.25 + 0.05 = 0.3 seconds with
  // the defaults.
  engine.StepSeconds(touch.Settings().tapTime + 0.05);
  EXPECT_FALSE(touch.MayStillTap(touch.Fingers()[0])) << "held past the tap time";
}

}  // namespace
