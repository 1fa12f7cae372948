/*
 * Checks that every event type tested keeps one id of its own and that the id leads back to a
 * readable name.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/eventbus/EventTypeId.h"

namespace demo {
template <class T>
struct Wrapped {};
}  // namespace demo

// Declared outside the unnamed namespace, so that the expected name carries no prefix for it.
struct TypeIdPingEvent {};
struct TypeIdPongEvent {};

namespace {

TEST(EventTypeId, EachTypeKeepsOneIdOfItsOwn) {
  const engine::EventTypeId ping = engine::EventTypeIdOf<TypeIdPingEvent>();
  const engine::EventTypeId pong = engine::EventTypeIdOf<TypeIdPongEvent>();
  EXPECT_EQ(ping, engine::EventTypeIdOf<TypeIdPingEvent>());
  EXPECT_NE(ping, pong);
  EXPECT_NE(engine::EventTypeIdOf<demo::Wrapped<int>>(), engine::EventTypeIdOf<demo::Wrapped<float>>());
}

TEST(EventTypeId, NamesReadAsTheTypeIsWritten) {
  struct Case {
    const char* name;
    engine::EventTypeId id;
    std::string expected;
  };
  // The last case asks for the largest possible id, which no type has received: the answer is an
  // empty name, not a failure.
  const Case cases[] = {
      {"plain type", engine::EventTypeIdOf<TypeIdPingEvent>(), "TypeIdPingEvent"},
      {"template in a namespace", engine::EventTypeIdOf<demo::Wrapped<int>>(), "demo::Wrapped<int>"},
      {"id never handed out", std::numeric_limits<engine::EventTypeId>::max(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::EventTypeName(c.id), c.expected);
  }
}

}  // namespace
