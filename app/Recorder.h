// The recorder of a run (--record FILE): the writer of a recording (Recording.h) beside the frame
// loop.
//
// Start() writes the header: the game's version, the command line, the seed, the save file in the
// data folder as the run starts (so call it once the data folder is set) and the screen (so call
// it once the window, if any, is open). Watch() sees every event the world's input state applies.
// Around each frame the loop says what the platform did before it (BeforeFrame: going to the
// background, coming back; a change of the screen's size is seen here) and, after it, the frame's
// length when the clock is the real one (AfterFrame), which writes the frame's line. End(), once
// the game has saved at quit, writes the last line with the save file as the run ended. Main
// thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Recording.h"

namespace engine {
class Clock;
class InputState;
}  // namespace engine

namespace app {

class Recorder {
 public:
  /// Opens `file` and writes the header; null, with the reason in `error`, when it cannot.
  static std::unique_ptr<Recorder> Start(const std::filesystem::path& file,
                                         const std::vector<std::string>& commandLine, std::uint32_t seed,
                                         std::string& error);
  /// Keeps every event `input` applies in the frame being run; the input state must not run a
  /// frame after the recorder is gone.
  void Watch(engine::InputState& input);
  /// Before a frame: whether the app went to the background and came back since the last one.
  void BeforeFrame(bool paused, bool resumed);
  /// After frame `frame` (counted from 0): writes its line.
  void AfterFrame(std::uint64_t frame, const engine::Clock& clock);
  /// Writes the last line: the number of frames the run ran and the save file now.
  void End(std::uint64_t frames);

  /// The text of the save file in the data folder; none when there is none (or it cannot be read,
  /// which is said as a warning).
  static std::optional<std::string> SaveText();

 private:
  Recorder() = default;

  RecordingWriter writer_;
  RecordedFrame frame_;  // the frame being recorded
  glm::ivec2 screen_{0};
};

}  // namespace app
