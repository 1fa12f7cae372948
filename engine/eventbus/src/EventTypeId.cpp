#include "engine/eventbus/EventTypeId.h"

#include <vector>

namespace engine {
namespace {

// A function-local static, so that ids handed out from other static initialisers still find it.
std::vector<std::string_view>& Names() {
  static std::vector<std::string_view> names;
  return names;
}

}  // namespace

EventTypeId detail::RegisterEventType(std::string_view name) {
  Names().push_back(name);
  return static_cast<EventTypeId>(Names().size() - 1);
}

std::string_view EventTypeName(EventTypeId id) {
  const std::vector<std::string_view>& names = Names();
  return id < names.size() ? names[id] : std::string_view();
}

}  // namespace engine
