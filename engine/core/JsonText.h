// JSON text in and out, with the limits that every reader and writer of the engine keeps.
//
// Every JSON file the engine reads goes through ParseJson, which never throws: text that is not
// JSON, a number too large for a double ("1e999") and values nested deeper than kMaxJsonDepth
// all give false with the place (byte offset, line and column) and the parser's reason. Writers
// keep the same limit (JsonDepth), so that nothing the engine writes is refused when read back,
// and the recursive parts of the JSON library (dumping, comparing) never run out of stack.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

/// The deepest nesting of arrays and objects that readers accept and writers write.
inline constexpr std::size_t kMaxJsonDepth = 128;

/// Where and why a text is not JSON that the engine reads.
struct JsonError {
  std::size_t offset = 0;  // bytes from the start of the text
  std::size_t line = 1;    // counted from 1
  std::size_t column = 1;  // bytes from the start of the line, counted from 1
  std::string reason;      // the parser's explanation ("unexpected end of input; ...")

  /// "line 3, column 7 (byte 41): <reason>".
  std::string Describe() const;
};

/// Parses `text` into `out`; false, with `error` filled in and `out` null, when it is not JSON or
/// nests deeper than kMaxJsonDepth. Never throws.
bool ParseJson(std::string_view text, Json& out, JsonError& error);

/// How deeply arrays and objects nest in `value` (a scalar is 0, [] is 1, [[1]] is 2). Counted
/// without recursion, so any value can be measured.
std::size_t JsonDepth(const Json& value);

/// The value as text (indented by `indent` spaces, or on one line when negative); strings that
/// are not valid UTF-8 are written with replacement characters instead of failing. The value must
/// nest no deeper than kMaxJsonDepth.
std::string DumpJson(const Json& value, int indent = -1);

}  // namespace engine
