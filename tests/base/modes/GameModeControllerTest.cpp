/*
 * Drives a GameModeController in a test engine and checks how it registers modes, switches between
 * them and finds them by class. Modes are added on active objects, the controller's list is filled
 * while its own object is inactive, and activating that object starts the registration. The
 * recording modes write their steps into one shared journal, which tests clear just before the act
 * they measure, so comparing the whole list also shows that no other recorded step ran. The tests
 * with bad list entries read the engine's errors too.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/modes/GameModeController.h"
#include "base/modes/GameModes.h"
#include "engine/testing/TestEngine.h"
#include "tests/base/modes/TestModes.h"

namespace {

using Tovik::Base::GameMode;
using Tovik::Base::GameModeController;
using namespace modetest;

using Lines = std::vector<std::string>;

class GameModes : public ::testing::Test {
 protected:
  // The journal is one static for the whole process, so lines left by an earlier test would
  // otherwise show up in this one.
  GameModes() { Journal().clear(); }

  /// A mode on an object of its own, active, so it is created and enabled before registration.
  template <class T>
  T* AddMode(const std::string& name) {
    return engine.Create(name)->AddComponent<T>();
  }

  /// A controller whose list is filled before it is created, as loading from data does.
  GameModeController* MakeController(std::initializer_list<GameMode*> modes) {
    engine::SceneObject* object = engine.Create("Controller");
    // On an active object AddComponent would create the controller at once, and it would register
    // an empty list. Activating the object after the loop makes creation see the full list.
    object->SetActive(false);
    auto* controller = object->AddComponent<GameModeController>();
    for (GameMode* mode : modes) controller->gameModeList.emplace_back(mode);
    object->SetActive(true);
    return controller;
  }

  engine::TestEngine engine;
};

TEST_F(GameModes, RegistrationInitialisesAndExitsEveryModeInListOrder) {
  auto* a = AddMode<ModeA>("A");
  auto* b = AddMode<ModeB>("B");
  // Adding the modes to active objects has already written their OnCreate and OnEnable lines,
  // which are not part of registration.
  Journal().clear();

  GameModeController* controller = MakeController({a, b});

  // One mode is finished before the next is begun. OnDisable follows OnExit because the base exit
  // step switches the mode off, and it comes once although both the component and its object end
  // up off.
  EXPECT_EQ(Journal(), (Lines{"ModeA.Init", "ModeA.OnExit", "ModeA.OnDisable", "ModeB.Init", "ModeB.OnExit",
                              "ModeB.OnDisable"}));
  // The casts give the braced list a single element type; ModeA* and ModeB* side by side would not
  // let the loop deduce one.
  for (RecordingMode* mode : {static_cast<RecordingMode*>(a), static_cast<RecordingMode*>(b)}) {
    SCOPED_TRACE(mode->Owner().Name());
    EXPECT_TRUE(IsOff(*mode));
    EXPECT_EQ(mode->Controller(), controller);
  }
  EXPECT_EQ(controller->CurrentGameMode(), nullptr);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(GameModes, GoToEntersTheModeAndMakesItCurrent) {
  auto* a = AddMode<ModeA>("A");
  GameModeController* controller = MakeController({a});
  Journal().clear();

  controller->GoTo<ModeA>();

  // OnEnable comes once, after OnEnter, although entering switches on both the component and its
  // object. No exit line appears, as there was no current mode to leave.
  EXPECT_EQ(Journal(), (Lines{"ModeA.OnEnter", "ModeA.OnEnable"}));
  EXPECT_TRUE(IsOn(*a));
  EXPECT_TRUE(a->IsActiveAndEnabled());
  EXPECT_EQ(controller->CurrentGameMode(), a);
}

TEST_F(GameModes, GoToTheCurrentModeAgainOnlyResetsIt) {
  auto* a = AddMode<ModeA>("A");
  auto* plain = AddMode<PlainMode>("Plain");
  GameModeController* controller = MakeController({a, plain});
  controller->GoTo<ModeA>();
  Journal().clear();

  // The mode is already current, so this call takes the reset path: no exit, no second enter, and
  // no disable or enable hooks.
  controller->GoTo<ModeA>();
  EXPECT_EQ(Journal(), (Lines{"ModeA.OnReset"}));
  EXPECT_TRUE(IsOn(*a));
  EXPECT_EQ(controller->CurrentGameMode(), a);

  // The base class's reset leaves the mode as it was.
  controller->GoTo<PlainMode>();
  // PlainMode writes nothing to the journal, so the repeated call can be judged by state alone.
  // The first call entered it and switched ModeA off; this one must leave both as they are.
  controller->GoTo<PlainMode>();
  EXPECT_TRUE(IsOn(*plain));
  EXPECT_TRUE(IsOff(*a));
  EXPECT_EQ(controller->CurrentGameMode(), plain);
}

TEST_F(GameModes, SwitchingEntersTheNewModeBeforeExitingTheOldOne) {
  auto* a = AddMode<ModeA>("A");
  auto* b = AddMode<ModeB>("B");
  GameModeController* controller = MakeController({a, b});
  controller->GoTo<ModeA>();
  bool oldModeOnWhileEntering = false;
  // The hook runs after the base enter step, when ModeB is already on, and looks at whether ModeA
  // is still on too. The flag starts false, so the later check also fails if the hook never runs.
  b->duringEnter = [&] { oldModeOnWhileEntering = a->IsActiveAndEnabled() && IsOn(*a); };
  Journal().clear();

  controller->GoTo<ModeB>();

  EXPECT_EQ(Journal(), (Lines{"ModeB.OnEnter", "ModeB.OnEnable", "ModeA.OnExit", "ModeA.OnDisable"}));
  EXPECT_TRUE(oldModeOnWhileEntering);
  EXPECT_TRUE(IsOn(*b));
  EXPECT_TRUE(IsOff(*a));
  EXPECT_EQ(controller->CurrentGameMode(), b);
}

// Wraps one instantiation of GoTo in a plain function, so that the class to go to can be a column
// in a case table.
template <class T>
void GoToMode(GameModeController& controller) {
  controller.GoTo<T>();
}

TEST_F(GameModes, GoToAClassWithoutAModeChangesNothingAndLogsNothing) {
  auto* a = AddMode<ModeA>("A");
  auto* c = AddMode<ModeC>("C");
  auto* b = AddMode<ModeB>("B");  // never registered
  // The two controllers cover both starting points: onlyA has a current mode that a failed GoTo
  // must keep, and onlyC has none and must stay that way.
  GameModeController* onlyA = MakeController({a});
  GameModeController* onlyC = MakeController({c});
  onlyA->GoTo<ModeA>();
  Journal().clear();
  // Clearing the log here lets the test demand that it is entirely empty afterwards, not merely
  // free of errors.
  engine.Log().Clear();

  const struct {
    const char* name;
    GameModeController* controller;
    void (*goTo)(GameModeController&);
    GameMode* expectedCurrent;
  } cases[] = {
      {"a class with no mode in the list", onlyA, &GoToMode<ModeB>, a},
      {"a class derived from the registered one", onlyA, &GoToMode<ModeC>, a},
      {"a base of the registered class", onlyC, &GoToMode<ModeA>, nullptr},
      {"the game-mode base class", onlyC, &GoToMode<GameMode>, nullptr},
  };
  // The match is on the exact class in both directions. ModeC derives from ModeA, yet asking for
  // ModeC does not find the registered ModeA, and asking for ModeA or GameMode does not find the
  // registered ModeC.
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    cs.goTo(*cs.controller);
    EXPECT_EQ(cs.controller->CurrentGameMode(), cs.expectedCurrent);
  }
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(engine.Log().Lines().empty());
  EXPECT_TRUE(IsOn(*a));
  EXPECT_TRUE(IsOff(*c));
  // This mode is in no controller's list and is still on from its creation, which shows that
  // registration is what switches modes off.
  EXPECT_TRUE(IsOn(*b));
}

// Returns the found mode as a GameMode pointer so that probes for different classes fit one table.
// On the way it checks that the returned bool and the output pointer agree.
template <class T>
GameMode* CurrentAs(const GameModeController& controller) {
  T* found = nullptr;
  const bool ok = controller.TryGetCurrentGameMode(found);
  EXPECT_EQ(ok, found != nullptr);
  return found;
}

// Unlike GoTo, this lookup accepts base classes: with a ModeC current, asking for GameMode, ModeA
// or ModeC all give that same object, while ModeB gives null.
TEST_F(GameModes, TryGetCurrentGameModeMatchesTheCurrentClassAndItsBases) {
  auto* b = AddMode<ModeB>("B");
  auto* c = AddMode<ModeC>("C");
  GameModeController* controller = MakeController({b, c});

  const struct {
    const char* name;
    GameMode* (*probe)(const GameModeController&);
    GameMode* beforeGoTo;
    GameMode* afterGoToC;
  } cases[] = {
      {"GameMode", &CurrentAs<GameMode>, nullptr, c},
      {"its own class", &CurrentAs<ModeC>, nullptr, c},
      {"a base class", &CurrentAs<ModeA>, nullptr, c},
      {"an unrelated class", &CurrentAs<ModeB>, nullptr, nullptr},
  };
  // Both modes are registered by now but none has been entered, so even the probe for GameMode
  // must come back null.
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    EXPECT_EQ(cs.probe(*controller), cs.beforeGoTo);
  }
  controller->GoTo<ModeC>();
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    EXPECT_EQ(cs.probe(*controller), cs.afterGoToC);
  }
}

TEST_F(GameModes, TryGetCurrentGameModeClearsTheOutputWhenItFails) {
  auto* a = AddMode<ModeA>("A");
  auto* b = AddMode<ModeB>("B");
  GameModeController* controller = MakeController({a, b});
  controller->GoTo<ModeA>();

  // The output starts as a valid ModeB, so the null seen afterwards can only come from the failing
  // call itself. A caller therefore loses whatever the pointer held before.
  ModeB* found = b;
  EXPECT_FALSE(controller->TryGetCurrentGameMode(found));
  EXPECT_EQ(found, nullptr);
}

TEST_F(GameModes, GetGameModeReturnsTheModeOfExactlyThatClass) {
  auto* a = AddMode<ModeA>("A");
  auto* c = AddMode<ModeC>("C");
  GameModeController* controller = MakeController({a, c});

  // ModeC is also a ModeA, so with both in the list a search that accepted derived classes could
  // return the wrong one. Addresses are compared because the getter returns a reference.
  EXPECT_EQ(&controller->GetGameMode<ModeA>(), a);
  EXPECT_EQ(&controller->GetGameMode<ModeC>(), c);
}

TEST_F(GameModes, GetGameModeOfAClassWithoutAModeThrowsNamingTheClass) {
  auto* c = AddMode<ModeC>("C");
  GameModeController* controller = MakeController({c});

  const struct {
    const char* name;
    void (*get)(const GameModeController&);
    const char* className;
  } cases[] = {
      {"a class not in the list", [](const GameModeController& g) { g.GetGameMode<ModeB>(); }, "ModeB"},
      {"a base of the registered class", [](const GameModeController& g) { g.GetGameMode<ModeA>(); },
       "ModeA"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    // The exception is caught by hand because its text matters as well as its type. If nothing is
    // thrown, ADD_FAILURE marks the case as failed and the loop goes on.
    try {
      cs.get(*controller);
      ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
      // The text must name the class asked for, not the one registered: with only a ModeC in the
      // list, the second case expects "class ModeA".
      EXPECT_NE(std::string(e.what()).find(std::string("class ") + cs.className), std::string::npos)
          << e.what();
    }
  }
}

TEST_F(GameModes, ASecondModeOfOneClassStopsRegistrationThere) {
  auto* first = AddMode<ModeA>("FirstA");
  auto* b = AddMode<ModeB>("B");
  auto* second = AddMode<ModeA>("SecondA");
  auto* c = AddMode<ModeC>("C");
  Journal().clear();

  // The duplicate sits third of four, so the list has two good entries before it and one entry
  // after it whose class is unique.
  GameModeController* controller = MakeController({first, b, second, c});

  // The modes from the second ModeA on are neither initialised nor exited.
  EXPECT_EQ(Journal(), (Lines{"ModeA.Init", "ModeA.OnExit", "ModeA.OnDisable", "ModeB.Init", "ModeB.OnExit",
                              "ModeB.OnDisable"}));
  EXPECT_TRUE(IsOff(*first));
  EXPECT_TRUE(IsOff(*b));
  // Both were created active and then never reached, so they are still on and hold no controller.
  // The second ModeA is not switched off for being a duplicate.
  for (RecordingMode* left : {static_cast<RecordingMode*>(second), static_cast<RecordingMode*>(c)}) {
    SCOPED_TRACE(left->Owner().Name());
    EXPECT_TRUE(IsOn(*left));
    EXPECT_EQ(left->Controller(), nullptr);
  }
  // The first mode of a class keeps its place, and what was registered before the stop stays
  // usable. ModeC is unknown although its own entry was fine, so GoTo ignores it.
  EXPECT_EQ(&controller->GetGameMode<ModeA>(), first);
  EXPECT_THROW(controller->GetGameMode<ModeC>(), std::out_of_range);
  controller->GoTo<ModeC>();
  EXPECT_EQ(controller->CurrentGameMode(), nullptr);

  const Lines errors = engine.Errors();
  // This has to be an ASSERT, since the next check reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("GameModeController::OnCreate(): a second game mode of class ModeA (on SecondA)"),
            std::string::npos)
      << errors[0];
}

TEST_F(GameModes, AnEmptyEntryIsSkippedWithAnErrorAndTheRestRegister) {
  auto* gone = AddMode<ModeB>("Gone");
  auto* a = AddMode<ModeA>("A");
  engine::SceneObject* object = engine.Create("Controller");
  // The steps of MakeController are spelled out here because a listed mode has to be destroyed
  // between filling the list and creating the controller.
  object->SetActive(false);
  auto* controller = object->AddComponent<GameModeController>();
  // Entry 0 never referred to a mode and entry 1 loses its mode below; both must count as empty.
  // The valid entry comes last, so it registers only if the loop carries on past them.
  controller->gameModeList = {engine::Ref<GameMode>(), engine::Ref<GameMode>(gone), engine::Ref<GameMode>(a)};
  gone->Owner().Destroy();
  engine.Step();
  object->SetActive(true);

  EXPECT_EQ(engine.Errors(),
            (Lines{"GameModeController::OnCreate(): entry 0 of gameModeList on Controller is empty; "
                   "it is skipped",
                   "GameModeController::OnCreate(): entry 1 of gameModeList on Controller is empty; "
                   "it is skipped"}));
  EXPECT_TRUE(IsOff(*a));
  controller->GoTo<ModeA>();
  EXPECT_EQ(controller->CurrentGameMode(), a);
}

TEST_F(GameModes, ADestroyedModeIsNoLongerFoundAndTheNextOneStillEnters) {
  auto* a = AddMode<ModeA>("A");
  auto* b = AddMode<ModeB>("B");
  GameModeController* controller = MakeController({a, b});
  controller->GoTo<ModeA>();
  // The current mode itself is destroyed, so the controller is left with a reference that must
  // read as null, both as the current mode and in the lookup by class.
  a->Owner().Destroy();
  engine.Step();

  EXPECT_EQ(controller->CurrentGameMode(), nullptr);
  EXPECT_THROW(controller->GetGameMode<ModeA>(), std::out_of_range);
  // Going to the destroyed mode does nothing and does not throw, unlike GetGameMode. The next
  // switch must then enter ModeB without an old mode to exit.
  controller->GoTo<ModeA>();
  controller->GoTo<ModeB>();
  EXPECT_EQ(controller->CurrentGameMode(), b);
  EXPECT_TRUE(IsOn(*b));
}

// The scene as data would set it up: a controller and two modes below it, referenced by id.
constexpr const char* kModeScene = R"({"objects": [
  {"id": 1, "name": "Modes", "components": [{"type": "GameModeController", "gameModeList": [{"ref": 2}, {"ref": 3}]}],
   "children": [
     {"id": 2, "name": "Alpha", "components": [{"type": "ModeA"}]},
     {"id": 3, "name": "Beta", "components": [{"type": "ModeB"}]}]}]})";

TEST_F(GameModes, ASceneFromDataStartsWithEveryModeOffAndSwitchesBetweenThem) {
  // The scene text names its components by type, so these types have to be registered before it is
  // loaded.
  Tovik::Base::RegisterModeTypes();
  RegisterTestModeTypes();

  std::vector<engine::SceneObject*> roots = engine.LoadSceneJson(kModeScene);
  ASSERT_EQ(roots.size(), 1u);
  auto* controller = roots[0]->GetComponent<GameModeController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(roots[0]->Children().size(), 2u);
  auto* alpha = roots[0]->Children()[0]->GetComponent<ModeA>();
  auto* beta = roots[0]->Children()[1]->GetComponent<ModeB>();
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(beta, nullptr);
  engine.Step();

  // The streamed front() is evaluated only when the check fails, that is when there is at least
  // one error, so it never reads an empty list.
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  for (RecordingMode* mode : {static_cast<RecordingMode*>(alpha), static_cast<RecordingMode*>(beta)}) {
    SCOPED_TRACE(mode->Owner().Name());
    EXPECT_TRUE(IsOff(*mode));
    EXPECT_FALSE(mode->Owner().ActiveInHierarchy());
    // Switched off before their turn to be created, so the engine has not created them yet.
    EXPECT_FALSE(mode->IsCreated());
    EXPECT_EQ(mode->Controller(), controller);
  }
  EXPECT_EQ(controller->CurrentGameMode(), nullptr);

  // Entering activates the mode's object for the first time, and the engine creates the component
  // then, before GoTo returns.
  controller->GoTo<ModeA>();
  EXPECT_TRUE(alpha->IsCreated());
  EXPECT_TRUE(alpha->IsActiveAndEnabled());
  controller->GoTo<ModeB>();
  engine.Step();
  EXPECT_TRUE(beta->IsActiveAndEnabled());
  EXPECT_TRUE(IsOff(*alpha));
  GameMode* current = nullptr;
  EXPECT_TRUE(controller->TryGetCurrentGameMode(current));
  EXPECT_EQ(current, beta);
}

}  // namespace
