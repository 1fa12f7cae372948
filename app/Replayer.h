// The player of a recording (--replay FILE): the recorded run again, frame for frame.
//
// The replay starts from the recorded save file, written into a save folder of the replay's own
// (the one given, which must hold no save file yet, so that nothing is written over; else a fresh
// temporary folder), and on the recorded screen (size and density, set once the window, if any, is
// open). Feed() puts the recording in place of every input source: the sources still run (the bot
// still draws its random numbers) but what they push is dropped, and each frame applies the events
// recorded for it. Before each frame BeforeFrame() sets the screen's size where it changed and
// sends the app's going to the background and coming back, and gives the frame's recorded length
// (none: the fixed step). At the end of a replay of the whole run, Ended() compares the save file
// with the one the run ended with and says on stderr whether the replay went the same way. The
// Replayer must outlive the input state's frames. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/Recording.h"

namespace engine {
class InputState;
class World;
}  // namespace engine

namespace app {

class Replayer {
 public:
  explicit Replayer(Recording recording) : recording_(std::move(recording)) {}

  const Recording& Played() const { return recording_; }

  /// Makes `folder` the replay's save folder (a fresh temporary one when empty) with the recorded
  /// save file in it; false, with the reason in `error`, when the folder holds a save file already
  /// or cannot be written.
  bool PrepareSaveFolder(std::string& folder, std::string& error) const;
  /// Sets engine::Screen to the recorded screen.
  void SetScreen() const;
  /// Applies the recorded events in place of `input`'s sources.
  void Feed(engine::InputState& input);
  /// Before frame `frame` (counted from 0): see above.
  std::optional<double> BeforeFrame(std::uint64_t frame, engine::World& world);
  /// After the game has saved at quit, `frames` frames in: whether the save file is the one the
  /// run ended with (true when the recording cannot tell: cut short, replayed to another length,
  /// or a last line that does not say).
  bool Ended(std::uint64_t frames) const;

 private:
  const RecordedFrame* Find(std::uint64_t frame) const;

  Recording recording_;
  std::uint64_t frame_ = 0;  // the frame being run
};

}  // namespace app
