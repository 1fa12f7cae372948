// A cheap identity for event types: a small dense number per C++ type, handed out the first time the
// type is used, plus the type's readable name for log messages.
//
// The bus finds listener lists by this number, so a raise never touches strings or RTTI. Numbers are
// process-wide and stay the same for the whole run, but they follow the order of first use, so they
// differ between runs and must never be saved. `T` is the plain type: `const T` is another type.
// Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

using EventTypeId = std::uint32_t;

namespace detail {

/// Hands out the next id and keeps `name`, which must live as long as the program (a literal).
EventTypeId RegisterEventType(std::string_view name);

template <class T>
constexpr const char* SignatureOf() {
#if defined(__GNUC__) || defined(__clang__)
  return __PRETTY_FUNCTION__;
#else
  return "";
#endif
}

/// The compiler's spelling of T, cut out of a signature such as "... SignatureOf() [with T = Foo]".
template <class T>
constexpr std::string_view TypeNameOf() {
  std::string_view text = SignatureOf<T>();
  std::size_t begin = text.find("T = ");
  std::size_t end = text.rfind(']');
  if (begin == std::string_view::npos || end == std::string_view::npos || end < begin + 4) return "event";
  return text.substr(begin + 4, end - begin - 4);
}

}  // namespace detail

/// The id of event type T: the same number on every call in this run.
template <class T>
EventTypeId EventTypeIdOf() {
  static const EventTypeId id = detail::RegisterEventType(detail::TypeNameOf<T>());
  return id;
}

/// The readable name of a type id as the compiler spells the type ("MergeEvent"); empty if unknown.
std::string_view EventTypeName(EventTypeId id);

}  // namespace engine
