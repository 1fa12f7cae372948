#include "engine/core/JsonText.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The library's DOM builder, with a depth limit and with its failures kept instead of thrown.
// The parser itself is iterative; only the depth of what it builds needs a bound.
class BoundedDomSax : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;
  explicit BoundedDomSax(Json& root) : Base(root, /*allow_exceptions=*/false) {}

  bool start_object(std::size_t size) { return Enter() && Base::start_object(size); }
  bool start_array(std::size_t size) { return Enter() && Base::start_array(size); }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }
  // The parser reports a byte position; numbers that overflow come here too (not only syntax).
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& lastToken, const Exception& ex) {
    if (!failed_) {
      failed_ = true;
      // A number that overflows is reported after it was read: point at its first byte. Syntax
      // errors point at the byte the parser stopped at (counted from 1).
      const bool overflow = std::is_same_v<Exception, nlohmann::detail::out_of_range>;
      position_ = overflow && lastToken.size() < position ? position - lastToken.size()
                                                          : (position > 0 ? position - 1 : 0);
      reason_ = ex.what();
    }
    return false;
  }
  bool Failed() const { return failed_; }
  bool DepthFailure() const { return depthFailure_; }
  std::size_t Position() const { return position_; }
  const std::string& Reason() const { return reason_; }

 private:
  bool Enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    failed_ = true;
    depthFailure_ = true;
    reason_ = "values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }

  std::size_t depth_ = 0;
  bool failed_ = false;
  bool depthFailure_ = false;
  std::size_t position_ = 0;
  std::string reason_;
};

// The library's messages start with "[json.exception.parse_error.101] parse error at line 1,
// column 5: "; the place is given by us, so keep only the explanation that follows.
std::string Explanation(std::string reason) {
  if (reason.rfind("[json.", 0) == 0) {
    if (auto bracket = reason.find("] "); bracket != std::string::npos) reason = reason.substr(bracket + 2);
  }
  if (reason.rfind("parse error", 0) == 0) {
    if (auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
  }
  return reason;
}

// The byte where the value that was too deep opens: the (kMaxJsonDepth + 1)-th unclosed bracket.
std::size_t DeepOpening(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      if (ch == '\\') {
        ++i;
      } else if (ch == '"') {
        inString = false;
      }
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (ch == ']' || ch == '}') {
      if (depth > 0) --depth;
    }
  }
  return text.size();
}

}  // namespace

std::string JsonError::Describe() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
         std::to_string(offset) + "): " + reason;
}

bool ParseJson(std::string_view text, Json& out, JsonError& error) {
  out = Json();
  Json parsed;
  BoundedDomSax sax(parsed);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json,
                         /*strict=*/true) &&
         !sax.Failed() && !sax.is_errored();
  } catch (const std::exception& e) {
    // Nothing in a bounded DOM parse is known to throw; this keeps the promise should it ever.
    ok = false;
    if (!sax.Failed()) sax.parse_error(0, {}, e);
  }
  if (ok) {
    out = std::move(parsed);
    return true;
  }
  const std::size_t position = sax.DepthFailure() ? DeepOpening(text) : sax.Position();
  error.offset = std::min(position, text.size());
  error.line = 1 + static_cast<std::size_t>(std::count(
                       text.begin(), text.begin() + static_cast<std::ptrdiff_t>(error.offset), '\n'));
  const std::size_t lineStart =
      error.offset == 0 ? std::string_view::npos : text.rfind('\n', error.offset - 1);
  error.column = lineStart == std::string_view::npos ? error.offset + 1 : error.offset - lineStart;
  error.reason = sax.Reason().empty() ? std::string("not valid JSON") : Explanation(sax.Reason());
  // A failure leaves a half-built value behind; it goes with `parsed` (the library frees it
  // without recursion).
  return false;
}

std::size_t JsonDepth(const Json& value) {
  std::size_t deepest = 0;
  std::vector<std::pair<const Json*, std::size_t>> open{{&value, 0}};
  while (!open.empty()) {
    auto [node, depth] = open.back();
    open.pop_back();
    if (!node->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const Json& child : *node) {
      if (child.is_structured()) open.emplace_back(&child, depth + 1);
    }
  }
  return deepest;
}

std::string DumpJson(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
