// The world's list of running routines, resumed once per frame after OnUpdate.
//
// Routines are resumed in the order they were started. A routine started during the resume pass
// has run to its first wait already and is resumed from the next frame on. A routine that ends
// (returns, is stopped, or loses its owner) is destroyed; a routine stopped while it is running
// (it stopped itself, or deactivated its own object) is destroyed as soon as it has suspended.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

// Shared with the handles it gives out (weakly), so that a handle outliving its world reads ended.
class RoutineScheduler : public std::enable_shared_from_this<RoutineScheduler> {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Takes the routine over for `owner` and runs it to its first wait.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(std::uint64_t id);
  void StopAllOf(const Component& owner);
  bool IsRunning(std::uint64_t id) const;
  /// Resumes every routine whose wait is over, given the frame's game time and number.
  void ResumeDue(double gameTime, std::uint64_t frame);
  std::size_t Count() const;

 private:
  struct Entry {
    std::uint64_t id;
    const Component* owner;
    Routine::Handle handle;
    bool ended;
  };
  void Run(std::size_t index);
  void RemoveEnded();
  // Entries are only erased outside the resume pass and outside any running routine.
  bool CanRemove() const { return depth_ == 0 && !inPass_; }

  std::vector<Entry> entries_;
  bool inPass_ = false;
  int depth_ = 0;  // nested runs: a routine that starts another runs it inside its own resume
};

}  // namespace engine
