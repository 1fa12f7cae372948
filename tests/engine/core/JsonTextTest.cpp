/*
 * Checks the engine's wrapper around the nlohmann JSON library: parsing, measuring depth and
 * writing text. Bad input must come back as false with a position and a reason instead of an
 * exception, and must leave the output null. The nesting limit is tried at its edge, one level
 * past it and far beyond.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonText.h"

namespace {

using engine::Json;
using engine::JsonError;
using engine::kMaxJsonDepth;

// Gives that many opening brackets and as many closing ones: Nested(2) is [[]], which has depth 2.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonText, TextThatIsNotJsonGivesThePlaceAndTheReasonWithoutThrowing) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t offset;
    std::size_t line;
    std::size_t column;
    const char* reason;  // a fragment of the reason
  };
  const Case cases[] = {
      {"cut short", "{\"a\": [1, 2", 11, 1, 12, "unexpected end of input"},
      {"a stray comma on the second line", "{\"a\": 1,\n ,}", 10, 2, 2, "unexpected ','"},
      {"a number too large for a double", "{\"a\": 1e999}", 6, 1, 7, "number overflow parsing '1e999'"},
      {"a negative number too large", "[-1e400]", 1, 1, 2, "number overflow"},
      {"nesting one level too deep", Nested(kMaxJsonDepth + 1), kMaxJsonDepth, 1, kMaxJsonDepth + 1,
       "values nest deeper than 128 levels"},
      {"nesting far too deep", Nested(100000), kMaxJsonDepth, 1, kMaxJsonDepth + 1, "nest deeper"},
      {"empty", "", 0, 1, 1, "unexpected end of input"},
      {"a control character in a string", "[\"a\x01\"]", 3, 1, 4, "control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as an array, so a null afterwards shows that the failed parse reset it.
    Json out = Json::array({1});
    JsonError error;
    EXPECT_FALSE(engine::ParseJson(c.text, out, error));
    EXPECT_TRUE(out.is_null());
    EXPECT_EQ(error.offset, c.offset);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
    EXPECT_EQ(error.reason.find("[json.exception"), std::string::npos) << "the library's prefix is dropped";
  }
}

TEST(JsonText, ValuesAsDeepAsTheLimitParseAndMeasure) {
  Json out;
  JsonError error;
  ASSERT_TRUE(engine::ParseJson(Nested(kMaxJsonDepth), out, error)) << error.Describe();
  EXPECT_EQ(engine::JsonDepth(out), kMaxJsonDepth);
  ASSERT_TRUE(engine::ParseJson(R"({"a": [1, {"b": []}], "c": 2.5})", out, error));
  // Object, array, object, array: each container on the longest path counts one, and plain values
  // count nothing.
  EXPECT_EQ(engine::JsonDepth(out), 4u);
  EXPECT_EQ(engine::JsonDepth(Json(3)), 0u);
  EXPECT_EQ(error.Describe(), "line 1, column 1 (byte 0): ") << "a success leaves the error alone";
}

TEST(JsonText, DepthIsMeasuredWithoutRecursionAndDumpsReplaceBadUtf8) {
  Json deep = Json::array();
  Json* innermost = &deep;
  for (int i = 0; i < 100000; ++i) {
    innermost->push_back(Json::array());
    // Steps into the array just added, so the loop ends with 100000 arrays inside the outer one.
    innermost = &innermost->back();
  }
  EXPECT_EQ(engine::JsonDepth(deep), 100001u);
  // A lone E9 byte is not valid UTF-8 and comes out as U+FFFD, the three bytes EF BF BD.
  EXPECT_EQ(engine::DumpJson(Json("caf\xE9")), "\"caf\xEF\xBF\xBD\"");
}

}  // namespace
