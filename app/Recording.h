// A recording of a run: what it takes to play the run again exactly, and what the player did.
//
// `merge3d --record FILE` keeps the game's version, the command line, the seed of the global
// generator, the save file the run started from and the screen (size and density), then, frame by
// frame, every input event the input state applied, the app going to the background and coming
// back, a change of the screen's size, and the length of each frame when the run went by the real
// clock (a window). `merge3d --replay FILE` starts from the same save file, seed and screen, feeds
// the same events to the same frames and runs each frame for its recorded length, so the run comes
// out the same, frame for frame.
//
// The file is JSON Lines, written as the run goes (each frame that has something to say is one
// line, flushed at once), so a run that dies still leaves every frame it finished:
//   {"recording": "merge3d", "format": 1, "version": "0.1.0", "seed": 7, "commandLine": [...],
//    "save": "<the save file's text>" or null, "screen": [540, 960, 0]}
//   {"frame": 12, "events": [["FingerDown", 3, 270.0, 480.0], ["KeyDown", "F8"]], "delta": 0.016}
//   {"frame": 40, "paused": true, "resumed": true, "screen": [1080, 1920]}
//   {"frames": 600, "endSave": "<the save file's text as the run ended>" or null}
// Frames count from 0, the first frame of the run. Events are [kind, ...]: KeyDown and KeyUp take
// a key name; MouseMove x, y; MouseDown and MouseUp button, x, y; Wheel steps; FingerDown,
// FingerMove and FingerUp finger id, x, y; FocusLost nothing. The last line is written when the
// run ends well (a replay compares its own save file with "endSave", so that a replay that went
// another way says so); a recording without it has no known length. Reading refuses, with a message that
// names the file and the line, a file of another format or another version of the game, and any
// line that is not what it should be (values out of range included).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace app {

/// The version of the game that writes recordings; one of another version is refused, since it
/// would not play the same.
const char* GameVersion();

/// The screen a run started on.
struct RecordedScreen {
  int width = 540;
  int height = 960;
  float dpi = 0.0f;  // 0: the device reported none
};

/// What happened before and in one frame.
struct RecordedFrame {
  std::vector<engine::InputEvent> events;  // in the order the input state applied them
  bool paused = false;                     // the app went to the background before the frame
  bool resumed = false;                    // ... and came back (after going, when both are set)
  std::optional<glm::ivec2> screen;        // the screen's new size, set before the frame
  std::optional<double> delta;             // the frame's length in seconds on the real clock

  bool Empty() const { return events.empty() && !paused && !resumed && !screen && !delta; }
};

struct Recording {
  std::string version;
  std::uint32_t seed = 0;
  std::vector<std::string> commandLine;  // the arguments, without the program's name
  std::optional<std::string> save;       // the save file's text at the start, if any
  RecordedScreen screen;
  std::map<std::uint64_t, RecordedFrame> frames;  // only the frames with something in them
  std::optional<std::uint64_t> length;            // frames run, when the run ended well
  bool endSaveKept = false;                       // the last line says how the save file ended:
  std::optional<std::string> endSave;             // its text then, if there was one

  /// Reads a recording; nothing, with the reason (naming the file and line) in `error`, when the
  /// file is missing, damaged, of another format or of another version of the game.
  static std::optional<Recording> Read(const std::filesystem::path& path, std::string& error);
};

/// Writes a recording as the run goes.
class RecordingWriter {
 public:
  /// Opens the file and writes the header (its frames and length are not used); false, with the
  /// reason in `error`, when it cannot.
  bool Open(const std::filesystem::path& path, const Recording& header, std::string& error);
  /// Writes one frame, unless it is empty.
  void Frame(std::uint64_t frame, const RecordedFrame& content);
  /// Writes the last line: the number of frames run and the save file's text then (if any).
  void End(std::uint64_t frames, const std::optional<std::string>& endSave);

 private:
  void WriteLine(const std::string& line);

  std::filesystem::path path_;
  std::ofstream out_;
  bool failed_ = false;  // a write failed (said once); nothing more is written
};

}  // namespace app
