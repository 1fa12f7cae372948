/*
 * Pins down how text identifiers behave when each kind is a separate type derived from a shared
 * template base. Compile-time checks keep the kinds apart from each other and from plain strings,
 * while the run-time tests follow the text through equality, hashing, ordering, printing and the
 * factories. Two kinds change the defaults, one with a default text and one with its own Equals,
 * to show that the factories and the equality operators respect what a derived kind defines.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "base/identifiers/TovikId.h"

namespace {

using Tovik::Base::TovikId;

struct LevelId : TovikId<LevelId> {
  using TovikId::TovikId;
};
struct PackId : TovikId<PackId> {
  using TovikId::TovikId;
};
// A kind whose default constructor gives a text.
struct SlotId : TovikId<SlotId> {
  // A SlotId made without arguments is therefore not empty, which tells Empty and Create apart in
  // the factory test.
  SlotId() : TovikId("slot") {}
  using TovikId::TovikId;
};
// A kind that defines its own equality: letter case does not count.
struct TagId : TovikId<TagId> {
  using TovikId::TovikId;
  // Takes the base type, as the virtual method it overrides does. The sizes are compared first, so
  // the loop can use one index for both texts.
  bool Equals(const TovikId& other) const override {
    const std::string& a = Id();
    const std::string& b = other.Id();
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      // std::tolower is undefined for negative values other than EOF, and a plain char may be
      // negative, hence the casts.
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  }
};

// True only if a == b compiles for the two types, so a forbidden comparison can be asserted as
// false instead of breaking the build.
template <class A, class B>
concept Comparable = requires(const A& a, const B& b) {
  a == b;
};

// Identifiers of different kinds, and identifiers and plain strings, do not mix.
static_assert(Comparable<LevelId, LevelId>);
static_assert(!Comparable<LevelId, PackId>);
static_assert(!Comparable<LevelId, std::string>);
static_assert(!Comparable<std::string, LevelId>);
static_assert(!Comparable<LevelId, const char*>);
static_assert(!std::is_convertible_v<PackId, LevelId>);
static_assert(!std::is_convertible_v<std::string, LevelId>);
// The conversion goes one way: an identifier can be passed where a string is wanted, but a text
// becomes an identifier only by naming the kind.
static_assert(std::is_convertible_v<LevelId, std::string>);
// The base is only a base: no identifier is made as a bare TovikId.
static_assert(!std::is_destructible_v<TovikId<LevelId>>);

TEST(TovikIdHelloWorld, IdentifiersKeyContainersByTheirText) {
  std::unordered_set<LevelId> seen;
  seen.insert(LevelId("forest"));
  seen.insert(LevelId("desert"));
  seen.insert(LevelId("forest"));
  // "forest" went in twice as two separate objects, and equal texts count as one key.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen.contains(LevelId("desert")));

  // Listed out of order, so the sorted keys below must come from comparing the identifiers.
  std::map<LevelId, int> order{{LevelId("b"), 2}, {LevelId("a"), 1}, {LevelId("c"), 3}};
  std::vector<std::string> keys;
  for (const auto& [id, value] : order) keys.push_back(id);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TovikIdEquality, TextsMustMatchExactly) {
  const struct {
    const char* name;
    const char* left;
    const char* right;
    bool equal;
  } cases[] = {
      {"same text", "Wheel", "Wheel", true},
      {"letter case differs", "Wheel", "wheel", false},
      {"one is a prefix", "Wheel", "Wheels", false},
      {"trailing space", "Wheel", "Wheel ", false},
      {"both empty", "", "", true},
      {"empty and not", "", "Wheel", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelId left(c.left);
    const LevelId right(c.right);
    EXPECT_EQ(left == right, c.equal);
    EXPECT_EQ(left != right, !c.equal);
    // Swapping the sides must not change the answer.
    EXPECT_EQ(right == left, c.equal);
    EXPECT_EQ(left.Equals(right), c.equal);
    if (c.equal) {
      // Equal identifiers must hash alike, or unordered containers would miss them. Unequal ones
      // may share a hash, so nothing is checked for them.
      EXPECT_EQ(std::hash<LevelId>{}(left), std::hash<LevelId>{}(right));
    }
  }
}

TEST(TovikIdEquality, HashIsTheHashOfTheText) {
  const LevelId id("forest");
  EXPECT_EQ(id.GetHashCode(), std::hash<std::string>{}("forest"));
  EXPECT_EQ(std::hash<LevelId>{}(id), id.GetHashCode());
}

TEST(TovikIdEquality, ADerivedKindsEqualsIsWhatComparisonUses) {
  // The texts differ, so only the override in TagId can make these equal. "Rex" has the same
  // length as "Red", so the difference is found only at the last letter.
  EXPECT_TRUE(TagId("Red") == TagId("RED"));
  EXPECT_FALSE(TagId("Red") != TagId("red"));
  EXPECT_FALSE(TagId("Red") == TagId("Rex"));
}

TEST(TovikIdOrder, FollowsTheTextsCollation) {
  const struct {
    const char* name;
    const char* left;
    const char* right;
    int sign;
  } cases[] = {
      {"alphabetical", "apple", "banana", -1},      {"reversed", "banana", "apple", 1},
      {"a prefix comes first", "app", "apple", -1}, {"the empty text comes first", "", "a", -1},
      {"equal texts", "pear", "pear", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelId left(c.left);
    const LevelId right(c.right);
    const int order = left.CompareTo(right);
    // Only the sign of CompareTo counts: the expression turns any positive result into 1, any
    // negative one into -1 and leaves 0.
    EXPECT_EQ((order > 0) - (order < 0), c.sign);
    EXPECT_EQ(left < right, c.sign < 0);
    EXPECT_EQ(left > right, c.sign > 0);
  }
}

TEST(TovikIdText, ConvertsToAndPrintsAsItsText) {
  const LevelId id(std::string("forest"));
  const std::string& text = id;
  EXPECT_EQ(text, "forest");
  EXPECT_EQ(id.Id(), "forest");
  EXPECT_EQ(id.ToString(), "forest");
  std::ostringstream out;
  out << id;
  EXPECT_EQ(out.str(), "forest");

  const LevelId copy(id);
  EXPECT_EQ(copy.Id(), "forest");
}

TEST(TovikIdEmptiness, NullOrEmptyCoversEveryKindOfMissingIdentifier) {
  const LevelId empty;
  // The cast gives the null a character pointer type. An identifier made from it must come out
  // empty.
  const LevelId fromNullText(static_cast<const char*>(nullptr));
  const LevelId named("forest");
  const struct {
    const char* name;
    // A pointer, because IsNullOrEmpty also answers for an identifier that does not exist.
    const LevelId* id;
    bool nullOrEmpty;
  } cases[] = {
      {"no identifier", nullptr, true},
      {"default identifier", &empty, true},
      {"made from a null text", &fromNullText, true},
      {"named identifier", &named, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LevelId::IsNullOrEmpty(c.id), c.nullOrEmpty);
    // IsEmpty is called on an object, so the row without one has to be skipped.
    if (c.id != nullptr) {
      EXPECT_EQ(c.id->IsEmpty(), c.nullOrEmpty);
    }
  }
}

TEST(TovikIdFactories, CreateSetsTheTextAndEmptyUsesTheDefaultConstructor) {
  const LevelId created = LevelId::Create<LevelId>("forest");
  EXPECT_EQ(created.Id(), "forest");
  EXPECT_TRUE(LevelId::Empty<LevelId>().IsEmpty());

  // Empty keeps whatever the kind's default constructor gives; Create replaces it.
  EXPECT_EQ(SlotId::Empty<SlotId>().Id(), "slot");
  EXPECT_EQ(SlotId::Create<SlotId>("wheel").Id(), "wheel");
}

}  // namespace
