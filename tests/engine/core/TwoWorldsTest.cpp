// Two worlds in one process (tests, tools, a preview beside the game) share no state: each keeps
// its own routines, and a handle asks the world that runs its routine.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace {

class Waiter : public engine::Component {
  M3D_TYPE(Waiter, engine::Component)

 public:
  int resumed = 0;
  engine::Routine WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await engine::NextFrame();
      ++resumed;
    }
  }
};

TEST(TwoWorlds, KeepTheirRoutinesApart) {
  engine::World first;
  engine::World second;
  Waiter* a = first.CreateObject("A")->AddComponent<Waiter>();
  Waiter* b = second.CreateObject("B")->AddComponent<Waiter>();
  engine::RoutineHandle longOne = a->StartRoutine(a->WaitFrames(3));
  engine::RoutineHandle shortOne = b->StartRoutine(b->WaitFrames(1));
  EXPECT_NE(longOne.Id(), shortOne.Id()) << "ids are unique in the process";

  // Each world resumes only its own routines, and a handle reads its own world's state whichever
  // world is current.
  second.RunFrame();
  EXPECT_EQ(a->resumed, 0);
  EXPECT_EQ(b->resumed, 1);
  first.MakeCurrent();
  EXPECT_TRUE(longOne.IsRunning());
  EXPECT_FALSE(shortOne.IsRunning());
  second.MakeCurrent();
  EXPECT_TRUE(longOne.IsRunning());

  // Stopping a handle of the other world on this one's component stops nothing here.
  engine::RoutineHandle other = longOne;
  b->StopRoutine(other);
  EXPECT_TRUE(longOne.IsRunning());
  EXPECT_EQ(first.Routines().Count(), 1u);
}

TEST(TwoWorlds, AHandleOutlivingItsWorldReadsEnded) {
  engine::RoutineHandle handle;
  {
    engine::World world;
    Waiter* a = world.CreateObject("A")->AddComponent<Waiter>();
    handle = a->StartRoutine(a->WaitFrames(5));
    EXPECT_TRUE(handle.IsRunning());
  }
  engine::World next;  // a fresh world whose own routines start again
  Waiter* b = next.CreateObject("B")->AddComponent<Waiter>();
  engine::RoutineHandle fresh = b->StartRoutine(b->WaitFrames(5));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(fresh.IsRunning());
}

}  // namespace
