// Listeners bound in data with constants for the method's parameters: read and checked against
// the method at load, passed when the event fires, remapped on instantiation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"

namespace {

// A parameter type that data cannot express, used by Lamp::Take() to provoke the error for such
// methods.
struct Opaque {};

// Records every call of its bindable methods as text, "Flash(0.5)".
class Lamp : public engine::Component {
  M3D_TYPE(Lamp, engine::Component)
 public:
  static void Describe(engine::TypeBuilder<Lamp>& t) {
    t.Field("onPoke", &Lamp::onPoke);
    t.Field("onCount", &Lamp::onCount);
    // The casts pick one overload each, since &Lamp::Flash alone would be ambiguous. Both go under
    // one name, and the number of constants in the data decides between them: none calls Flash(),
    // one calls Flash(float).
    t.Method("Flash", static_cast<void (Lamp::*)()>(&Lamp::Flash));
    t.Method("Flash", static_cast<void (Lamp::*)(float)>(&Lamp::Flash));
    // These overloads take the same number of arguments, so the kind of JSON value has to decide:
    // "hello" goes to the string version and 7 to the int version.
    t.Method("Say", static_cast<void (Lamp::*)(const std::string&)>(&Lamp::Say));
    t.Method("Say", static_cast<void (Lamp::*)(int)>(&Lamp::Say));
    t.Method("SetLevel", &Lamp::SetLevel);
    t.Method("Toggle", &Lamp::Toggle);
    t.Method("Blend", &Lamp::Blend);
    t.Method("Follow", &Lamp::Follow);
    t.Method("Aim", &Lamp::Aim);
    // Registered although its argument cannot be given in data, so that the refusal itself can be
    // tested.
    t.Method("Take", &Lamp::Take);
  }
  void Flash() { Record("Flash()"); }
  void Flash(float seconds) { Record("Flash(" + Number(seconds) + ")"); }
  void Say(const std::string& text) { Record("Say(\"" + text + "\")"); }
  void Say(int number) { Record("Say(" + std::to_string(number) + ")"); }
  void SetLevel(int level) { Record("SetLevel(" + std::to_string(level) + ")"); }
  void Toggle(bool on) { Record(on ? "Toggle(true)" : "Toggle(false)"); }
  void Blend(float amount, int steps, bool loop) {
    Record("Blend(" + Number(amount) + ", " + std::to_string(steps) + ", " + (loop ? "true" : "false") + ")");
  }
  // A reference parameter cannot stand for nothing, so null in the data is an error here, whereas
  // Aim() takes a pointer and accepts null.
  void Follow(engine::Component& leader) { Record("Follow(" + leader.Owner().Name() + ")"); }
  void Aim(Lamp* other) { Record("Aim(" + (other ? other->Owner().Name() : std::string("null")) + ")"); }
  void Take(Opaque*) { Record("Take"); }

  engine::BindableEvent<> onPoke;
  engine::BindableEvent<int> onCount;
  // One list shared by all lamps of all engines, which keeps calls on different objects in order.
  // It outlives a test, so it has to be cleared before calls are counted.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }

 private:
  static std::string Number(float f) {
    std::string s = std::to_string(f);
    // std::to_string gives six decimals, so 0.5 comes as "0.500000" and is cut to "0.5". The
    // decimal point stops the cut, so the zeros of a whole number such as 100 are kept.
    s.erase(s.find_last_not_of('0') + 1);
    // A whole number ends in a bare point after the cut: "2.000000" becomes "2." and then "2".
    if (s.back() == '.') s.pop_back();
    return s;
  }
  // The owner's name is read at the time of the call, so renaming an object before Invoke() tells
  // copies apart in the list.
  void Record(const std::string& call) { Calls().push_back(Owner().Name() + "." + call); }
};

class BoundArguments : public ::testing::Test {
 protected:
  // The engine member is built before this body runs, so Lamp is registered after the engine
  // exists but before a test loads a scene.
  BoundArguments() {
    engine::TypeRegistry::Register<Lamp>();
    Lamp::Calls().clear();
  }

  // A scene of lamps A (id 1, its lamp id 11), B (id 2) and C (id 4, its lamp id 12) and an object
  // without components (id 3), where A's event `event` has the listeners given.
  std::vector<engine::SceneObject*> LoadListeners(const std::string& event, const std::string& listeners) {
    // Both arguments are pasted into the JSON as they are: the event is a bare field name, and the
    // listeners must be the text of a whole array.
    return engine.LoadSceneJson(R"({"objects": [
        {"id": 1, "name": "A", "components": [{"type": "Lamp", "id": 11, ")" +
                                event + R"(": )" + listeners + R"(}]},
        {"id": 2, "name": "B", "components": [{"type": "Lamp"}]},
        {"id": 3, "name": "Bare"},
        {"id": 4, "name": "C", "components": [{"type": "Lamp", "id": 12}]}]})");
  }
  // For objects that carry a lamp; "Bare" has none, so its result must not be dereferenced.
  static Lamp* LampOf(engine::SceneObject* object) { return object->GetComponent<Lamp>(); }

  engine::TestEngine engine;
};

// The listeners run in the order of the file, and the whole list is compared, so a lost, repeated
// or misplaced call fails. An empty "args" array picks Flash() just as leaving the key out does.
TEST_F(BoundArguments, ConstantsFromDataReachTheMethodThatTakesThem) {
  auto roots = LoadListeners("onPoke", R"([
      {"target": {"ref": 2}, "method": "Flash"},
      {"target": {"ref": 2}, "method": "Flash", "args": [0.5]},
      {"target": {"ref": 2}, "method": "Flash", "args": []},
      {"target": {"ref": 2}, "method": "SetLevel", "args": [3]},
      {"target": {"ref": 2}, "method": "Toggle", "args": [true]},
      {"target": {"ref": 2}, "method": "Say", "args": ["hello"]},
      {"target": {"ref": 2}, "method": "Say", "args": [7]},
      {"target": {"ref": 2}, "method": "Blend", "args": [0.25, 4, false]},
      {"target": {"ref": 2}, "method": "Follow", "args": [{"ref": 1}]},
      {"target": {"ref": 2}, "method": "Aim", "args": [{"ref": 11}]},
      {"target": {"ref": 2}, "method": "Aim", "args": [null]}])");
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  LampOf(roots[0])->onPoke.Invoke();
  const std::vector<std::string> expected = {
      "B.Flash()",      "B.Flash(0.5)",     "B.Flash()",  "B.SetLevel(3)",
      "B.Toggle(true)", "B.Say(\"hello\")", "B.Say(7)",   "B.Blend(0.25, 4, false)",
      "B.Follow(A)",    "B.Aim(A)",         "B.Aim(null)"};
  EXPECT_EQ(Lamp::Calls(), expected);
}

// The event passes 9. Without "args" SetLevel receives that 9; with them it receives the constant
// 2 instead. Flash has no overload taking an int, and the call goes to the version without
// parameters.
TEST_F(BoundArguments, ConstantsTakeThePlaceOfTheEventsOwnArguments) {
  auto roots = LoadListeners("onCount", R"([
      {"target": {"ref": 2}, "method": "SetLevel"},
      {"target": {"ref": 2}, "method": "SetLevel", "args": [2]},
      {"target": {"ref": 2}, "method": "Flash"}])");
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  LampOf(roots[0])->onCount.Invoke(9);
  EXPECT_EQ(Lamp::Calls(), (std::vector<std::string>{"B.SetLevel(9)", "B.SetLevel(2)", "B.Flash()"}));
}

// One row of the table: a listener in JSON and the end of the error message it must cause.
struct BadListener {
  const char* name;
  const char* listener;  // the one listener of A's onPoke
  const char* error;     // what the one error must say
};

TEST_F(BoundArguments, ABadListenerGivesOneErrorNamingThePlaceAndIsNeverCalledWithBadValues) {
  // The start shared by all the messages. It can be fixed because the bad listener is always the
  // first of the first component of the first object; the rows add the rest of the path and the
  // reason.
  const std::string at = "Assets::LoadScene(): TestScene.json at /objects/0/components/0/onPoke/0";
  const BadListener cases[] = {
      {"an unknown method", R"({"target": {"ref": 2}, "method": "Flsh"})",
       "/method: SceneObject \"B\" has no bindable method Flsh, nor has any of its components"},
      {"an unknown method of a component target", R"({"target": {"ref": 11}, "method": "Flsh", "args": [1]})",
       "/method: Lamp has no bindable method Flsh"},
      {"too many constants", R"({"target": {"ref": 2}, "method": "Flash", "args": [1, 2]})",
       "/args: Lamp.Flash() or Lamp.Flash(float) takes other arguments: got 2 arguments"},
      {"too few constants", R"({"target": {"ref": 2}, "method": "Blend", "args": [1, 2]})",
       "/args: Lamp.Blend(float, int, bool) takes other arguments: got 2 arguments"},
      {"a string for a float", R"({"target": {"ref": 2}, "method": "Flash", "args": ["long"]})",
       "/args/0: argument 1 of Lamp.Flash(float): expected a number, got a string"},
      {"a fraction for an int", R"({"target": {"ref": 2}, "method": "SetLevel", "args": [2.5]})",
       "/args/0: argument 1 of Lamp.SetLevel(int): expected an integer, got 2.5"},
      {"an int beyond the int range",
       R"({"target": {"ref": 2}, "method": "SetLevel", "args": [99999999999]})",
       "/args/0: argument 1 of Lamp.SetLevel(int): expected an integer from -2147483648 to 2147483647, got "
       "99999999999"},
      {"a number for a bool", R"({"target": {"ref": 2}, "method": "Blend", "args": [1, 2, 1]})",
       "/args/2: argument 3 of Lamp.Blend(float, int, bool): expected true or false, got an integer"},
      {"null for a reference", R"({"target": {"ref": 2}, "method": "Follow", "args": [null]})",
       "/args/0: argument 1 of Lamp.Follow(Component): expected a reference {\"ref\": id} to a Component, "
       "got "
       "null"},
      {"a dangling reference", R"({"target": {"ref": 2}, "method": "Follow", "args": [{"ref": 9}]})",
       "/args/0: no object or component with id 9 in this file"},
      {"a reference of the wrong class", R"({"target": {"ref": 2}, "method": "Aim", "args": [{"ref": 3}]})",
       "/args/0: id 3 is a SceneObject, expected a Lamp"},
      {"a method that needs constants the event does not give",
       R"({"target": {"ref": 2}, "method": "Follow"})",
       "/method: Lamp.Follow(Component) takes other arguments than this event gives; give them in \"args\""},
      {"arguments that are not an array", R"({"target": {"ref": 2}, "method": "Flash", "args": 0.5})",
       "/args: expected an array of arguments, one for each parameter of Flash"},
      {"a parameter that cannot be given in data", R"({"target": {"ref": 2}, "method": "Take", "args": [1]})",
       "/args: the arguments of Lamp.Take(...) cannot be given in data"},
  };
  for (const BadListener& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, apart from the fixture's, so that Errors() holds only what this
    // case caused. The call list is static and has to be cleared separately.
    engine::TestEngine fresh;
    Lamp::Calls().clear();
    // The ids differ from those in LoadListeners(): here 11 is the lamp of B, not of A.
    auto roots = fresh.LoadSceneJson(R"({"objects": [
        {"id": 1, "name": "A", "components": [{"type": "Lamp", "onPoke": [)" +
                                     std::string(c.listener) + R"(]}]},
        {"id": 2, "name": "B", "components": [{"type": "Lamp", "id": 11}]},
        {"id": 3, "name": "Bare"}]})");
    std::vector<std::string> errors = fresh.Errors();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors.back());
    // The whole message is compared, so a change in its wording or in the reported place must be
    // made in the table too.
    EXPECT_EQ(errors[0], at + c.error);
    ASSERT_EQ(roots.size(), 3u);
    LampOf(roots[0])->onPoke.Invoke();  // must neither crash nor call with a default in a bad value's place
    EXPECT_TRUE(Lamp::Calls().empty()) << Lamp::Calls().front();
  }
}

// Both the target and a reference among the constants must be moved into the copy, while a plain
// constant such as 1.5 is carried over unchanged.
TEST_F(BoundArguments, InstancesGetTheConstantsWithTheirReferencesRemappedIntoTheCopy) {
  engine::TempFolder files;
  files.Write("templates/pair.json", R"({"id": 1, "name": "Pair", "components": [
      {"type": "Lamp", "onPoke": [{"target": {"ref": 2}, "method": "Follow", "args": [{"ref": 1}]},
                                  {"target": {"ref": 2}, "method": "Flash", "args": [1.5]}]}],
    "children": [{"id": 2, "name": "Child", "components": [{"type": "Lamp"}]}]})");
  engine::TestEngine local(files.Root());
  auto pair = local.GetAssets().LoadTemplate("templates/pair.json");
  ASSERT_NE(pair, nullptr);
  ASSERT_TRUE(local.Errors().empty()) << local.Errors().front();
  local.GetScene();
  engine::SceneObject* a = local.GetWorld().Instantiate(*pair);
  engine::SceneObject* b = local.GetWorld().Instantiate(*pair);
  ASSERT_TRUE(a && b);
  // Renaming the objects of the first copy makes a wrong link visible: "ChildA.Follow(PairA)" can
  // appear only if target and argument both lead into that copy.
  a->SetName("PairA");
  b->SetName("PairB");
  a->Children()[0]->SetName("ChildA");
  Lamp::Calls().clear();
  LampOf(a)->onPoke.Invoke();
  EXPECT_EQ(Lamp::Calls(), (std::vector<std::string>{"ChildA.Follow(PairA)", "ChildA.Flash(1.5)"}));

  // The dump shows the constants as they were given.
  nlohmann::json dumped;
  // Taken from the second copy, so it also shows that instantiation kept the constants. The result
  // is an array with one entry for each listener, in their order.
  engine::FieldTraits<engine::BindableEvent<>>::Write(dumped, LampOf(b)->onPoke);
  EXPECT_EQ(dumped[1]["args"], nlohmann::json::parse("[1.5]"));
  EXPECT_EQ(dumped[0]["method"], "Follow");
}

// An argument that has been destroyed is not the same as a null given in data: Aim() accepts null,
// yet its listener is skipped and not called with one.
TEST_F(BoundArguments, AListenerWhoseReferencedArgumentHasGoneIsSkipped) {
  auto roots = LoadListeners("onPoke", R"([
      {"target": {"ref": 2}, "method": "Aim", "args": [{"ref": 12}]},
      {"target": {"ref": 2}, "method": "Follow", "args": [{"ref": 12}]},
      {"target": {"ref": 2}, "method": "Flash"}])");
  ASSERT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  // This is C, whose lamp has id 12. The target B lives on, so only the lost argument can be the
  // cause of a skip.
  roots[3]->Destroy();
  // Lets the destruction finish before the event fires.
  engine.Step();
  LampOf(roots[0])->onPoke.Invoke();
  EXPECT_EQ(Lamp::Calls(), (std::vector<std::string>{"B.Flash()"}));
  // Skipping such a listener is normal behaviour and logs no error.
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

}  // namespace
