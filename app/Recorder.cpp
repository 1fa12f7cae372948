/*
 * Gathers what one frame of a run receives into frame_ and hands it to the RecordingWriter once
 * the frame is over. Input events arrive through the observer while the frame runs, between
 * BeforeFrame, which notes pauses and screen changes, and AfterFrame, which writes and empties
 * frame_. Start and End add the save file's text as it is at that moment.
 */
#include "app/Recorder.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/platform/Platform.h"
#include "game/save/SaveGameManager.h"

namespace app {

std::unique_ptr<Recorder> Recorder::Start(const std::filesystem::path& file,
                                          const std::vector<std::string>& commandLine, std::uint32_t seed,
                                          std::string& error) {
  Recording header;
  header.version = GameVersion();
  header.seed = seed;
  header.commandLine = commandLine;
  header.save = SaveText();  // the replay starts from the same save file
  header.screen = {engine::Screen::Width(), engine::Screen::Height(), engine::Screen::Dpi()};

  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<Recorder> recorder(new Recorder());
  if (!recorder->writer_.Open(file, header, error)) return nullptr;
  // The header's size is the first one to compare with, so frame 0 notes a screen only if it has
  // changed since.
  recorder->screen_ = {header.screen.width, header.screen.height};
  engine::Log::Info("merge3d: recording to " + file.string() + " (seed " + std::to_string(seed) + ")");
  return recorder;
}

void Recorder::Watch(engine::InputState& input) {
  input.SetObserver([this](const engine::InputEvent& e) { frame_.events.push_back(e); });
}

void Recorder::BeforeFrame(bool paused, bool resumed) {
  frame_.paused = paused;
  frame_.resumed = resumed;
  const glm::ivec2 screen(engine::Screen::Width(), engine::Screen::Height());
  if (screen != screen_) frame_.screen = screen;
  screen_ = screen;
}

void Recorder::AfterFrame(std::uint64_t frame, const engine::Clock& clock) {
  // On the fixed-step clock no length is kept: a replay without one runs the frame at the clock's
  // own step.
  if (clock.GetMode() == engine::Clock::Mode::Real) frame_.delta = clock.UnscaledDeltaTime();
  writer_.Frame(frame, frame_);
  // Emptied after the write, or the next frame would repeat these events.
  frame_ = {};
}

void Recorder::End(std::uint64_t frames) { writer_.End(frames, SaveText()); }

std::optional<std::string> Recorder::SaveText() {
  const std::filesystem::path save = engine::Platform::DataFolder() / SaveGameManager::kFileName;
  std::string text;
  const engine::FileReadResult read = engine::ReadWholeFile(save, text);
  if (read) return text;
  // A save the game cannot read either: the replay meets none, as the run met an unreadable one.
  if (read.status != engine::FileReadStatus::Missing) {
    engine::Log::Warning("merge3d: the recording keeps no save file: " + save.string() + " " + read.Describe());
  }
  return std::nullopt;
}

}  // namespace app
