/*
 * Gives each live object a slot in one process-wide table and an id made of slot index and
 * generation. The constructor takes a freed slot before growing the table, and the destructor
 * frees it again, so a kept id can be looked up after its object is gone.
 */
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Slots {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so index 0 stays null
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
};

Slots& Table() {
  static Slots table;
  return table;
}

}  // namespace

Object::Object() {
  Slots& t = Table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

// Raising the generation makes old ids stale: after the object with id {3, 1} dies, slot 3 holds
// generation 2, so Find({3, 1}) gives null even once the slot is reused.
Object::~Object() {
  Slots& t = Table();
  Slot& slot = t.slots[id_.index];
  assert(slot.object == this);
  slot.object = nullptr;
  // Skip generation 0 on wrap-around: it means null.
  if (++slot.generation == 0) slot.generation = 1;
  t.free.push_back(id_.index);
  --t.live;
}

Object* Object::Find(ObjectId id) {
  if (!id) return nullptr;
  const Slots& t = Table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
