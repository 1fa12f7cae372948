// Key names as data files write them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/input/Key.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::Key;

// A component with a single Key field, so that loading a scene exercises the step from a JSON
// string to the enum value.
class ShotKey : public engine::Component {
  M3D_TYPE(ShotKey, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<ShotKey>& type) { type.Field("key", &ShotKey::key); }
  // The scene test relies on this start value: a name the loader rejects leaves the field at None.
  Key key = Key::None;
};

TEST(KeyNames, NamesAndValuesMatch) {
  struct Case {
    std::string_view name;
    Key key;
  };
  const Case cases[] = {
      {"None", Key::None},
      {"A", Key::A},
      {"Z", Key::Z},
      {"Digit0", Key::Digit0},
      {"Digit9", Key::Digit9},
      {"F1", Key::F1},
      {"F8", Key::F8},
      {"F12", Key::F12},
      {"UpArrow", Key::UpArrow},
      {"RightArrow", Key::RightArrow},
      {"Space", Key::Space},
      {"Return", Key::Return},
      {"Escape", Key::Escape},
      {"Backspace", Key::Backspace},
      {"LeftShift", Key::LeftShift},
      {"RightAlt", Key::RightAlt},
  };
  const auto names = engine::EnumNames<Key>::Names();
  // An assertion rather than an expectation, because the loop below indexes this table by key
  // value and a short table would be read past its end.
  ASSERT_EQ(names.size(), static_cast<std::size_t>(engine::kKeyCount));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(engine::KeyName(c.key), c.name);
    // Looks the name up by the enum's number, so a table whose order differs from the enum's fails
    // here.
    EXPECT_EQ(names[static_cast<std::size_t>(c.key)], c.name);
  }
  // Values that stand for no key, Count and a negative number, give an empty name.
  EXPECT_EQ(engine::KeyName(Key::Count), "");
  EXPECT_EQ(engine::KeyName(static_cast<Key>(-3)), "");
}

TEST(KeyNames, AComponentFieldReadsAKeyByName) {
  engine::TestEngine engine;
  // The type has to be registered before the load, since the scene names it by the string
  // "ShotKey".
  engine::TypeRegistry::Register<ShotKey>();
  auto roots = engine.LoadSceneJson(R"({"objects": [{"name": "Tool", "components": [
      {"type": "ShotKey", "key": "F8"}]}, {"name": "Bad", "components": [{"type": "ShotKey", "key": "F13"}]}]})");
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->GetComponent<ShotKey>()->key, Key::F8);
  // A bad value costs only the field: the object and its component still load, and one error
  // reports it.
  EXPECT_EQ(roots[1]->GetComponent<ShotKey>()->key, Key::None);
  ASSERT_EQ(engine.Errors().size(), 1u);
  EXPECT_NE(engine.Errors()[0].find("unknown value \"F13\""), std::string::npos);
}

}  // namespace
