/*
 * Takes recordings through a file and back. One test writes frames with RecordingWriter and
 * expects Recording::Read to return equal values; the others hand Read raw text to see what it
 * accepts and refuses. The file holds one JSON value per line: a header, then frames in rising
 * order, then a closing line with the run's length, which may be absent. Read reports failure by
 * an empty optional plus a message in the error string, so the tests check both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Recording.h"
#include "engine/testing/TempFolder.h"

namespace {

using engine::InputEvent;

// Gives a valid first line without its newline, so a case can append lines or use it as the whole
// file. The default version matches the running game, which gets a case past the version check to
// the line it wants refused.
std::string Header(const std::string& version = app::GameVersion()) {
  return R"({"recording": "merge3d", "format": 1, "version": ")" + version +
         R"(", "seed": 7, "commandLine": ["--headless"], "save": null, "screen": [540, 960, 0]})";
}

// Compares the fields exactly, floats included, and regardless of kind, so a field that the
// event's kind does not use must come back unchanged too.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
  return a.kind == b.kind && a.key == b.key && a.button == b.button && a.fingerId == b.fingerId &&
         a.position == b.position && a.wheel == b.wheel;
}

TEST(Recording, WhatIsWrittenReadsBackTheSame) {
  engine::TempFolder folder;
  const auto file = folder.Root() / "run.jsonl";
  app::Recording header;
  header.version = app::GameVersion();
  // The largest 32-bit seed; the table of refusals below has 4294967296, one more, as out of
  // range.
  header.seed = 4294967295u;
  header.commandLine = {"--autoplay", "--merge", "drag", "--save-dir", "a folder with \"quotes\""};
  // The line breaks and quotes in the save must be escaped on writing, because a record takes one
  // line of the file.
  header.save = "{\n  \"SaveData100\": {\"value\": {\"level\": 3}}\n}\n";
  header.screen = {1080, 1920, 401.5f};
  // Every kind of event, with values that a decimal text could round.
  const std::vector<InputEvent> events = {
      InputEvent::KeyDown(engine::Key::F8),
      InputEvent::KeyUp(engine::Key::LeftShift),
      InputEvent::MouseMove({0.1f, 959.999f}),
      InputEvent::MouseDown(engine::MouseButton::Right, {1.0f / 3.0f, 2.0f / 3.0f}),
      InputEvent::MouseUp(4, {-3.5f, 7.25f}),
      InputEvent::Wheel(-0.125f),
      InputEvent::FingerDown(-9007199254740993LL, {319.65756f, 212.66788f}),
      InputEvent::FingerMove(900001, {1e-7f, 123456.79f}),
      InputEvent::FingerUp(900001, {540.0f, 0.0f}),
      InputEvent::FocusLost(),
      InputEvent::FingerCancel(7, {12.5f, 0.75f}),
  };
  app::RecordedFrame busy;
  busy.events = events;
  // One sixtieth of a second as a double; a float or a shortened decimal would not give back the
  // same bits.
  busy.delta = 0.016666666666666666;
  app::RecordedFrame away;
  away.paused = true;
  away.resumed = true;
  away.screen = glm::ivec2(720, 1280);
  away.delta = 0.0;

  std::string error;
  {
    // The inner scope destroys the writer before the file is opened for reading.
    app::RecordingWriter writer;
    ASSERT_TRUE(writer.Open(file, header, error)) << error;
    writer.Frame(0, busy);
    writer.Frame(5, app::RecordedFrame{});  // nothing to say: no line
    // Frame numbers may skip: 0 is followed by 12 in the file, and the reader keys frames by
    // number, not by position.
    writer.Frame(12, away);
    writer.End(30, std::string("{\"SaveData100\": {\"value\": {\"level\": 4}}}\n"));
  }
  const std::optional<app::Recording> read = app::Recording::Read(file, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->version, app::GameVersion());
  EXPECT_EQ(read->seed, header.seed);
  EXPECT_EQ(read->commandLine, header.commandLine);
  EXPECT_EQ(read->save, header.save);
  EXPECT_EQ(read->screen.width, 1080);
  EXPECT_EQ(read->screen.height, 1920);
  EXPECT_EQ(read->screen.dpi, 401.5f);
  EXPECT_EQ(read->length, 30u);
  EXPECT_TRUE(read->endSaveKept);
  EXPECT_EQ(read->endSave, "{\"SaveData100\": {\"value\": {\"level\": 4}}}\n");
  ASSERT_EQ(read->frames.size(), 2u);
  const app::RecordedFrame& first = read->frames.at(0);
  ASSERT_EQ(first.events.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i)
    EXPECT_TRUE(SameEvent(first.events[i], events[i])) << "event " << i;
  EXPECT_EQ(first.delta, busy.delta);  // to the bit: the replay's clock must run the same
  EXPECT_FALSE(first.paused || first.resumed || first.screen);
  const app::RecordedFrame& second = read->frames.at(12);
  EXPECT_TRUE(second.paused && second.resumed && second.events.empty());
  EXPECT_EQ(second.screen, glm::ivec2(720, 1280));
  EXPECT_EQ(second.delta, 0.0);
}

// A run that stops early never writes the closing line with "frames", so this text ends after a
// frame. Read still succeeds and leaves length empty, which tells a cut run from a finished one.
TEST(Recording, ARunThatDiedKeepsItsFramesWithoutALength) {
  engine::TempFolder folder;
  folder.Write("cut.jsonl",
               Header() + "\n" + R"({"frame": 3, "events": [["FingerDown", 1, 10, 20]]})" + "\n");
  std::string error;
  const std::optional<app::Recording> read = app::Recording::Read(folder.Root() / "cut.jsonl", error);
  ASSERT_TRUE(read) << error;
  EXPECT_FALSE(read->length);
  ASSERT_EQ(read->frames.count(3), 1u);
  EXPECT_EQ(read->frames.at(3).events.at(0).position, glm::vec2(10.0f, 20.0f));
}

TEST(Recording, ADamagedRecordingOrOneOfAnotherVersionIsRefusedNamingTheFileAndLine) {
  // Balanced brackets 200 deep are well-formed by JSON's grammar, yet the reader is expected to
  // refuse them as not JSON, so it must limit nesting.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  struct Case {
    std::string text;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"", "is empty: not a merge3d recording"},
      {R"({"recording": "merge3d", "form)", "line 1: not JSON"},
      {R"({"hello": 1})", "line 1: not a merge3d recording"},
      {R"({"recording": "merge3d", "format": 2, "version": "9"})", "line 1: a recording of format 2"},
      {Header("0.0.1"),
       "line 1: recorded by merge3d 0.0.1; this is merge3d " + std::string(app::GameVersion())},
      {R"({"recording": "merge3d", "format": 1, "version": ")" + std::string(app::GameVersion()) +
           R"(", "seed": 1})",
       "line 1: the first line has no \"commandLine\""},
      {R"({"recording": "merge3d", "format": 1, "version": ")" + std::string(app::GameVersion()) +
           R"(", "seed": 4294967296, "commandLine": [], "save": null, "screen": [540, 960, 0]})",
       "line 1: \"seed\" must be 0 to 4294967295"},
      {Header() + "\n" + R"({"frame": 3, "events": [["FingerDown", 1, 10.0)", "line 2: not JSON"},
      {Header() + "\n\n" + R"({"frame": 1, "events": [["Teleport"]]})", "line 3: no event kind \"Teleport\""},
      {Header() + "\n" + R"({"frame": 1, "events": [["KeyDown", "F13"]]})", "line 2: KeyDown names no key"},
      {Header() + "\n" + R"({"frame": 1, "events": [["KeyDown", 5]]})", "line 2: KeyDown names no key"},
      {Header() + "\n" + R"({"frame": 1, "events": [["MouseDown", 9, 1, 1]]})",
       "line 2: MouseDown's button must be 0 to 4"},
      {Header() + "\n" + R"({"frame": 1, "events": [["FingerUp", 1, 2]]})",
       "line 2: FingerUp takes 3 values, not 2"},
      {Header() + "\n" + R"({"frame": 1, "events": [["FingerUp", 1.5, 2, 2]]})",
       "line 2: FingerUp's finger id must be a whole number"},
      {Header() + "\n" + R"({"frame": 1, "events": [["MouseMove", 1e300, 2]]})",
       "line 2: MouseMove's x must be"},
      {Header() + "\n" + R"({"frame": 1, "events": [["Wheel", 1e999]]})", "line 2: not JSON"},
      {Header() + "\n" + R"({"frame": 1, "events": )" + deep + "}", "line 2: not JSON"},
      {Header() + "\n" + R"({"frame": -1})", "line 2: \"frame\" must be 0 to"},
      {Header() + "\n" + R"({"frame": 5, "paused": true})" + "\n" + R"({"frame": 5, "resumed": true})",
       "line 3: frame 5 comes after frame 5"},
      {Header() + "\n" + R"({"frame": 1, "delta": 5})", "line 2: \"delta\" must be"},
      {Header() + "\n" + R"({"frame": 1, "screen": [0, 960]})", "line 2: the screen's width must be 1 to"},
      {Header() + "\n" + R"({"frame": 1, "paused": "yes"})", "line 2: \"paused\" must be true or false"},
      {Header() + "\n" + R"({"frame": 1, "teleport": true})", "line 2: a frame has no \"teleport\""},
      {Header() + "\n" + R"({"frame": 9, "paused": true})" + "\n" + R"({"frames": 9})",
       "line 3: \"frames\" is 9, but frame 9 was recorded"},
      {Header() + "\n" + R"({"frames": 9})" + "\n" + R"({"frame": 10})", "line 3: a line after the last one"},
      {Header() + "\n" + R"({"frames": 9, "endSave": 3})", "line 2: \"endSave\" must be the save file's text"},
      {Header() + "\n" + R"({"frames": 9, "more": 3})", "line 2: the last line has no \"more\""},
  };
  engine::TempFolder folder;
  const auto file = folder.Root() / "bad.jsonl";
  for (const Case& c : cases) {
    // Cut to 120 characters because the nested case alone is over 400 long.
    SCOPED_TRACE(c.text.substr(0, 120));
    folder.Write("bad.jsonl", c.text);
    // Fresh for each case, so a message left from the previous one cannot satisfy the checks.
    std::string error;
    EXPECT_FALSE(app::Recording::Read(file, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(app::Recording::Read(folder.Root() / "none.jsonl", error));
  EXPECT_NE(error.find("none.jsonl not found"), std::string::npos) << error;
}

}  // namespace
