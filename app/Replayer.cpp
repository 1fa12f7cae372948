/*
 * Puts a recorded run's state back in steps: the save file on disk first, then the screen, then
 * each frame's events and length. BeforeFrame stores the frame number that the callback installed
 * by Feed reads, so it must run before the input state asks for that frame's events. A frame
 * absent from the recording's map is a quiet one, with no events and no length. Ended closes the
 * replay by comparing save texts.
 */
#include "app/Replayer.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <system_error>

#include "app/Recorder.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "game/save/SaveGameManager.h"

namespace app {

bool Replayer::PrepareSaveFolder(std::string& folder, std::string& error) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (folder.empty()) {
    // A folder of its own, never the player's: the replay saves as the run did.
    const fs::path base = fs::temp_directory_path(ec) / ("merge3d-replay-" + std::to_string(::getpid()));
    fs::path fresh = base;
    // With process number 41 and merge3d-replay-41 taken, this tries merge3d-replay-41-2, then -3,
    // until a name is free.
    for (int n = 2; fs::exists(fresh, ec); ++n) fresh = base.string() + "-" + std::to_string(n);
    folder = fresh.string();
  }
  const fs::path file = fs::path(folder) / SaveGameManager::kFileName;
  // Checked before anything is created or written, so a refusal leaves the folder as it was.
  if (fs::exists(file, ec)) {
    error = file.string() +
            " is there already; a replay writes the recorded save file and writes over none: give "
            "--save-dir an empty or new folder";
    return false;
  }
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the save folder " + folder + ": " + ec.message();
    return false;
  }
  if (recording_.save) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << *recording_.save;
    // Flushed before the test, since a write error may show only when the buffered text reaches
    // the disk.
    if (!out.flush()) {
      error = "cannot write the recorded save file to " + file.string();
      return false;
    }
  }
  engine::Log::Info("merge3d: replaying with the save folder " + folder);
  return true;
}

void Replayer::SetScreen() const {
  engine::Screen::SetSize(recording_.screen.width, recording_.screen.height);
  engine::Screen::SetDpi(recording_.screen.dpi);
}

void Replayer::Feed(engine::InputState& input) {
  // The callback holds this and looks up frame_ when called, so one installation serves the whole
  // replay.
  input.SetReplayFeed([this] {
    const RecordedFrame* frame = Find(frame_);
    return frame ? frame->events : std::vector<engine::InputEvent>{};
  });
}

std::optional<double> Replayer::BeforeFrame(std::uint64_t frame, engine::World& world) {
  frame_ = frame;
  const RecordedFrame* recorded = Find(frame);
  if (!recorded) return std::nullopt;
  if (recorded->screen) engine::Screen::SetSize(recorded->screen->x, recorded->screen->y);
  // Pause goes before resume, so a frame with both set leaves and comes back in that order.
  if (recorded->paused) world.SendAppPause(true);
  if (recorded->resumed) world.SendAppPause(false);
  return recorded->delta;
}

bool Replayer::Ended(std::uint64_t frames) const {
  // A recording of 600 frames replayed for 300 returns true here without a comparison.
  if (!recording_.length || *recording_.length != frames || !recording_.endSaveKept) return true;
  if (Recorder::SaveText() == recording_.endSave) {
    engine::Log::Info("merge3d: the replay ended with the recorded run's save file");
    return true;
  }
  std::fprintf(stderr,
               "merge3d: the replay's save file is not the one the recorded run ended with: the replay went "
               "another way (a change of the game, its assets or its save since the recording?)\n");
  return false;
}

// The pointer leads into recording_'s map and holds only while that map is unchanged.
const RecordedFrame* Replayer::Find(std::uint64_t frame) const {
  const auto it = recording_.frames.find(frame);
  return it == recording_.frames.end() ? nullptr : &it->second;
}

}  // namespace app
