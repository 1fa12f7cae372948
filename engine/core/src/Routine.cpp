#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Game times within this of each other count as equal, so that the rounding of summed frame
// deltas does not cost a waiting routine a whole frame.
constexpr double kTimeTolerance = 1e-7;

// Unique in the process: a handle of one world never names a routine of another.
std::uint64_t nextRoutineId = 1;
}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("Routine: ") + e.what());
  } catch (...) {
    Log::Exception("Routine: unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const {
  std::shared_ptr<const RoutineScheduler> scheduler = scheduler_.lock();
  return id_ != 0 && scheduler && scheduler->IsRunning(id_);
}

double detail::GameTimeNow() {
  World* world = World::Current();
  return world ? world->GetClock().GameTime() : 0.0;
}

std::uint64_t detail::FrameNow() {
  World* world = World::Current();
  return world ? world->GetClock().FrameCount() : 0;
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  std::uint64_t id = nextRoutineId++;
  entries_.push_back({id, &owner, handle, false});
  Run(entries_.size() - 1);
  bool running = IsRunning(id);
  if (CanRemove()) RemoveEnded();
  return running ? RoutineHandle(weak_from_this(), id) : RoutineHandle();
}

void RoutineScheduler::Run(std::size_t index) {
  Routine::Handle handle = entries_[index].handle;
  ++depth_;
  handle.promise().wait = {};
  handle.resume();
  --depth_;
  // The entry may have moved while the routine ran (it may have started others): find it again.
  auto it = std::find_if(entries_.begin(), entries_.end(), [handle](const Entry& e) { return e.handle == handle; });
  if (it != entries_.end() && handle.done()) it->ended = true;
}

void RoutineScheduler::Stop(std::uint64_t id) {
  for (Entry& e : entries_) {
    if (e.id == id) e.ended = true;
  }
  if (CanRemove()) RemoveEnded();
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  bool any = false;
  for (Entry& e : entries_) {
    if (e.owner == &owner && !e.ended) {
      e.ended = true;
      any = true;
    }
  }
  if (any && CanRemove()) RemoveEnded();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  for (const Entry& e : entries_) {
    if (e.id == id) return !e.ended;
  }
  return false;
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.ended; }));
}

void RoutineScheduler::ResumeDue(double gameTime, std::uint64_t frame) {
  inPass_ = true;
  std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].ended) continue;
    const RoutineWait& wait = entries_[i].handle.promise().wait;
    bool due = false;
    switch (wait.kind) {
      case RoutineWait::Kind::None: due = true; break;
      case RoutineWait::Kind::Seconds: due = gameTime + kTimeTolerance >= wait.until; break;
      case RoutineWait::Kind::NextFrame: due = frame > wait.afterFrame; break;
      case RoutineWait::Kind::Condition:
        due = frame > wait.afterFrame && (!wait.condition || wait.condition());
        break;
    }
    // The condition may have stopped this routine.
    if (due && !entries_[i].ended) Run(i);
  }
  inPass_ = false;
  RemoveEnded();
}

void RoutineScheduler::RemoveEnded() {
  // Destroying a frame runs the destructors of its locals, which may stop other routines; collect first.
  std::vector<Routine::Handle> dead;
  std::erase_if(entries_, [&](const Entry& e) {
    if (!e.ended) return false;
    dead.push_back(e.handle);
    return true;
  });
  for (Routine::Handle h : dead) h.destroy();
}

}  // namespace engine

