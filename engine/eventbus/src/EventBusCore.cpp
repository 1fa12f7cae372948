#include "engine/eventbus/EventBusCore.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Records up to this size live inside their queue slot; the game's events are all far smaller.
constexpr std::size_t kInlineRecordSize = 48;
constexpr std::size_t kFirstQueueCapacity = 8;

struct Listener {
  ErasedHandler handler;
  float priority;
  std::uint64_t serial;
};

// Slots are pooled and never move: the record being delivered stays where it is while its
// listeners queue more records and the ring grows.
struct QueuedRecord {
  alignas(std::max_align_t) std::byte inlineStorage[kInlineRecordSize];
  void* record = nullptr;
  const RecordOps* ops = nullptr;
  EventTypeId type = 0;
  bool onHeap = false;
};

bool FitsInline(const RecordOps& ops) {
  return ops.size <= kInlineRecordSize && ops.align <= alignof(std::max_align_t);
}

}  // namespace

struct EventBusCore::State {
  std::vector<std::vector<Listener>> listeners;  // indexed by event type id
  std::uint64_t nextSerial = 1;

  bool delivering = false;
  EventTypeId deliveringType = 0;
  // Index of the next listener of deliveringType to call; subscribe and unsubscribe shift it, so the
  // walk stays on the right listener while the list changes under it.
  std::size_t next = 0;

  // Ring of queued records, capacity a power of two.
  std::vector<std::unique_ptr<QueuedRecord>> ring;
  std::size_t head = 0;
  std::size_t count = 0;

  ~State() { ClearQueue(); }

  bool HasListeners(EventTypeId type) const { return type < listeners.size() && !listeners[type].empty(); }

  void Push(EventTypeId type, const void* source, const RecordOps& ops) {
    if (count == ring.size()) Grow();
    QueuedRecord& slot = *ring[(head + count) & (ring.size() - 1)];
    const bool inlineRecord = FitsInline(ops);
    void* storage =
        inlineRecord ? slot.inlineStorage : ::operator new (ops.size, std::align_val_t{ops.align});
    try {
      ops.copy(storage, source);
    } catch (...) {
      if (!inlineRecord) ::operator delete (storage, std::align_val_t{ops.align});
      throw;
    }
    slot.record = storage;
    slot.ops = &ops;
    slot.type = type;
    slot.onHeap = !inlineRecord;
    ++count;
  }

  void PopFront() {
    QueuedRecord& slot = *ring[head];
    slot.ops->destroy(slot.record);
    if (slot.onHeap) ::operator delete (slot.record, std::align_val_t{slot.ops->align});
    slot.record = nullptr;
    head = (head + 1) & (ring.size() - 1);
    --count;
  }

  void ClearQueue() {
    while (count > 0) PopFront();
  }

  void Grow() {
    const std::size_t capacity = ring.empty() ? kFirstQueueCapacity : ring.size() * 2;
    std::vector<std::unique_ptr<QueuedRecord>> grown;
    grown.reserve(capacity);
    for (std::size_t i = 0; i < count; ++i) grown.push_back(std::move(ring[(head + i) & (ring.size() - 1)]));
    while (grown.size() < capacity) grown.push_back(std::make_unique<QueuedRecord>());
    ring = std::move(grown);
    head = 0;
  }

  void Deliver(EventTypeId type, void* record) {
    deliveringType = type;
    next = 0;
    // Look the list up again after every call: a listener may subscribe a new type and move it.
    while (type < listeners.size() && next < listeners[type].size()) {
      // A copy, since the call may reshape the list the handler sits in.
      const ErasedHandler handler = listeners[type][next].handler;
      ++next;
      try {
        handler.Call(record);
      } catch (const std::exception& e) {
        Log::Exception("EventBus::Raise(): a listener of " + std::string(EventTypeName(type)) +
                       " threw: " + e.what());
      } catch (...) {
        Log::Exception("EventBus::Raise(): a listener of " + std::string(EventTypeName(type)) +
                       " threw an unknown exception");
      }
    }
  }
};

EventBusCore::EventBusCore()
    : state_(std::make_unique<State>()), self_(std::make_shared<EventBusCore*>(this)) {}

EventBusCore::~EventBusCore() { *self_ = nullptr; }

void EventBusCore::Subscribe(EventTypeId type, const ErasedHandler& handler, float priority) {
  Add(type, handler, priority);
}

Subscription EventBusCore::Listen(EventTypeId type, const ErasedHandler& handler, float priority) {
  const std::uint64_t serial = Add(type, handler, priority);
  if (serial == 0) return {};
  return Subscription(self_, type, serial);
}

std::uint64_t EventBusCore::Add(EventTypeId type, const ErasedHandler& handler, float priority) {
  if (handler.IsEmpty()) {
    Log::Error("EventBus::Subscribe(): empty handler for " + std::string(EventTypeName(type)));
    return 0;
  }
  State& s = *state_;
  if (type >= s.listeners.size()) s.listeners.resize(type + 1);
  std::vector<Listener>& list = s.listeners[type];
  // From the back: with equal priorities (the usual case) the place is found at once.
  std::size_t at = list.size();
  while (at > 0 && list[at - 1].priority < priority) --at;
  const std::uint64_t serial = s.nextSerial++;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), Listener{handler, priority, serial});
  if (s.delivering && type == s.deliveringType && at < s.next) ++s.next;
  return serial;
}

void EventBusCore::Unsubscribe(EventTypeId type, const ErasedHandler& handler) {
  RemoveWhere(type, [&handler](const Listener& l) { return l.handler == handler; });
}

void EventBusCore::RemoveListener(EventTypeId type, std::uint64_t serial) {
  RemoveWhere(type, [serial](const Listener& l) { return l.serial == serial; });
}

void EventBusCore::RemoveWhere(EventTypeId type, const auto& matches) {
  State& s = *state_;
  if (type >= s.listeners.size()) return;
  std::vector<Listener>& list = s.listeners[type];
  const bool walking = s.delivering && type == s.deliveringType;
  std::size_t kept = 0;
  std::size_t removedBeforeNext = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (matches(list[i])) {
      if (walking && i < s.next) ++removedBeforeNext;
      continue;
    }
    if (kept != i) list[kept] = list[i];
    ++kept;
  }
  list.resize(kept);
  s.next -= removedBeforeNext;
}

void EventBusCore::Raise(EventTypeId type, const void* record, const RecordOps& ops) {
  State& s = *state_;
  if (!s.delivering && !s.HasListeners(type)) return;
  // Queued even when nobody listens yet: a listener may subscribe before the record's turn comes.
  s.Push(type, record, ops);
  if (s.delivering) return;

  s.delivering = true;
  try {
    while (s.count > 0) {
      QueuedRecord& front = *s.ring[s.head];
      s.Deliver(front.type, front.record);
      s.PopFront();
    }
  } catch (...) {
    // Only the log itself can throw here; drop the rest rather than deliver a record twice later.
    s.ClearQueue();
    s.delivering = false;
    throw;
  }
  s.delivering = false;
}

std::size_t EventBusCore::ListenerCount(EventTypeId type) const {
  const State& s = *state_;
  return type < s.listeners.size() ? s.listeners[type].size() : 0;
}

bool EventBusCore::IsDelivering() const { return state_->delivering; }

}  // namespace engine
