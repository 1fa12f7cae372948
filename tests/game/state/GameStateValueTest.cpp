/*
 * Pins the numbers behind GameState and checks that a GameStateValue loaded from an asset file
 * passes each write on to its listeners. The value test registers the types and writes the file
 * into a temporary folder, which serves as the engine's asset root, before loading it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/state/GameState.h"
#include "game/state/GameStateTypes.h"
#include "game/state/GameStateValue.h"

namespace {

TEST(GameStates, MembersKeepTheirFixedNumbers) {
  static_assert(std::is_same_v<std::underlying_type_t<GameState>, std::int32_t>);
  struct Case {
    const char* name;
    GameState state;
    std::int32_t expected;
  };
  // The numbers have gaps, so a state added between two others must not shift them.
  const Case cases[] = {
      {"Start", GameState::Start, 0},
      {"Ingame", GameState::Ingame, 1},
      {"GameDone", GameState::GameDone, 10},
      {"GameOver", GameState::GameOver, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<std::int32_t>(c.state), c.expected);
  }
}

// Keeps the states in the order heard, so a lost, repeated or swapped notification shows.
struct StateEar {
  std::vector<GameState> heard;
  void Hear(GameState state) { heard.push_back(state); }
};

TEST(GameStateValues, ALoadedValueStartsAtStartAndNotifiesEachWrite) {
  RegisterGameStateTypes();
  engine::TempFolder folder;
  folder.Write("values/state.json", R"({"type": "GameStateValue"})");
  engine::TestEngine engine(folder.Root());

  auto value = engine.GetAssets().Load<GameStateValue>("values/state.json");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->Value(), GameState::Start);
  // Reading Start does not count as a write.
  EXPECT_FALSE(value->HasBeenSet());

  StateEar ear;
  value->AddListener(&ear, &StateEar::Hear);
  value->SetValue(GameState::Ingame);
  value->SetValue(GameState::GameDone);

  EXPECT_EQ(ear.heard, (std::vector<GameState>{GameState::Ingame, GameState::GameDone}));
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
