// Weak handles: a Ref reads as empty once its target has been deleted at the end of a frame, and
// never sees whatever later takes the freed slot.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/core/CallLog.h"

namespace {

using coretest::CallLog;
using coretest::Recorder;

// GoogleTest builds a new fixture for each test, so each starts with its own world. The call log
// is shared between tests, so it is emptied after each one.
class WeakHandles : public ::testing::Test {
 protected:
  void TearDown() override { CallLog::Clear(); }
  engine::World world;
};

TEST_F(WeakHandles, RefStaysUntilTheEndOfTheFrameThatDestroysItsTarget) {
  engine::SceneObject* doomed = world.CreateObject("Doomed");
  engine::Ref<engine::SceneObject> ref(doomed);
  Recorder* killer = world.CreateObject("Killer")->AddComponent<Recorder>();
  bool liveInUpdate = false, liveInLateUpdate = false;
  // Destroy() is called from inside the update stage, so both flags read the target while its
  // frame is still running: the ref must still give the same pointer, with the queued mark already
  // set.
  killer->onUpdate = [&](Recorder&) {
    ref->Destroy();
    liveInUpdate = ref.Get() == doomed && ref->IsDestroyQueued();
  };
  killer->onLateUpdate = [&](Recorder&) { liveInLateUpdate = static_cast<bool>(ref); };

  world.RunFrame();  // Killer starts: it updates in this frame already
  EXPECT_TRUE(liveInUpdate);
  EXPECT_TRUE(liveInLateUpdate) << "a destroyed object stays readable for the rest of its frame";
  // The handle, the lookup by id and the lookup by name must all agree that the target is gone.
  // The id can still be read from an empty ref.
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(engine::Object::Find(ref.Id()), nullptr);
  EXPECT_EQ(world.FindObject("Doomed"), nullptr);
}

TEST_F(WeakHandles, DestroyOutsideAFrameWaitsForTheEndOfTheNextFrame) {
  engine::Ref<engine::SceneObject> ref(world.CreateObject("Doomed"));
  ref->Destroy();
  ref->Destroy();  // twice is harmless
  // Destroy() has only queued the object, and the queue is worked off at the end of a frame, so
  // the ref is still live here.
  EXPECT_TRUE(ref);
  world.RunFrame();
  EXPECT_FALSE(ref);
}

TEST_F(WeakHandles, AFreedSlotTakenByANewObjectNeverRevivesAnOldRef) {
  engine::SceneObject* old = world.CreateObject("Old");
  engine::Ref<engine::SceneObject> oldRef(old);
  engine::Ref<engine::Component> oldComponentRef(old->AddComponent<Recorder>());
  // Copied while the object is alive, since the raw pointer must not be used once the frame has
  // run.
  const engine::ObjectId oldId = oldRef.Id();
  old->Destroy();
  world.RunFrame();

  // Make enough objects and components to take every freed slot again.
  std::vector<engine::Ref<engine::Object>> fresh;
  bool slotReused = false;
  for (int i = 0; i < 8; ++i) {
    engine::SceneObject* o = world.CreateObject("New");
    Recorder* r = o->AddComponent<Recorder>();
    // New objects and new components are both compared, because the freed index may go to either
    // kind.
    slotReused |= o->Id().index == oldId.index || r->Id().index == oldId.index;
    fresh.emplace_back(o);
  }
  // Without a reused slot the checks below would pass without testing anything.
  EXPECT_TRUE(slotReused) << "the test means to cover a reused slot";
  EXPECT_FALSE(oldRef);
  EXPECT_FALSE(oldComponentRef);
  EXPECT_EQ(engine::Object::Find(oldId), nullptr);
  // A new object may share the old index, but its whole id must differ. The index alone does not
  // identify an object.
  for (const auto& r : fresh) EXPECT_NE(r.Id(), oldId);
}

TEST_F(WeakHandles, DestroyingAParentEmptiesRefsToEverythingBelowIt) {
  engine::SceneObject* parent = world.CreateObject("Parent");
  engine::SceneObject* child = world.CreateObject("Child", parent);
  engine::SceneObject* grandchild = world.CreateObject("Grandchild", child);
  engine::Ref<engine::SceneObject> childRef(child), grandchildRef(grandchild);
  engine::Ref<Recorder> parentComponent(parent->AddComponent<Recorder>());
  engine::Ref<Recorder> grandchildComponent(grandchild->AddComponent<Recorder>());
  // An unrelated object, there to show that the destruction stays within the parent's subtree.
  engine::SceneObject* bystander = world.CreateObject("Bystander");
  engine::Ref<Recorder> bystanderComponent(bystander->AddComponent<Recorder>());

  parent->Destroy();
  EXPECT_TRUE(childRef && grandchildRef && parentComponent && grandchildComponent);
  world.RunFrame();
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(grandchildRef);
  EXPECT_FALSE(parentComponent);
  EXPECT_FALSE(grandchildComponent);
  EXPECT_TRUE(bystanderComponent);
}

TEST_F(WeakHandles, DestroyingAComponentKeepsItsObjectAndSiblings) {
  engine::SceneObject* o = world.CreateObject("Holder");
  engine::Ref<Recorder> first(o->AddComponent<Recorder>());
  engine::Ref<Recorder> second(o->AddComponent<Recorder>());
  engine::Destroy(*first);
  world.RunFrame();
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  // The lookup by type must now skip the destroyed first component and give the second. The size
  // of 1 shows that the dead one has left the list.
  EXPECT_EQ(o->GetComponent<Recorder>(), second.Get());
  EXPECT_EQ(o->Components().size(), 1u);
}

TEST_F(WeakHandles, AnObjectOutsideAnySceneIsNotDestroyedAndSaysSo) {
  // Built directly, not through CreateObject(), so it belongs to no scene that could queue its
  // destruction. The call is refused with an error and leaves the object unmarked.
  engine::SceneObject loose("Loose");
  engine::LogCapture log;
  loose.Destroy();
  EXPECT_FALSE(loose.IsDestroyQueued());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SceneObject::Destroy(): Loose is not in a scene"));
}

TEST_F(WeakHandles, EveryObjectIsFreedWithItsWorld) {
  // Counts are compared with this starting value, so objects that already exist do not matter.
  const std::size_t before = engine::Object::LiveCount();
  {
    engine::World w;
    engine::SceneObject* a = w.CreateObject("A");
    a->AddComponent<Recorder>();
    w.CreateObject("B", a)->AddComponent<Recorder>();
    w.RunFrame();
    // Two objects with one component each make four. The world itself adds nothing to the count.
    EXPECT_EQ(engine::Object::LiveCount(), before + 4);
  }
  EXPECT_EQ(engine::Object::LiveCount(), before);
}

}  // namespace
