#include "engine/platform/Platform.h"

#include <emscripten.h>

#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Page.js mounts this folder on the page's IndexedDB and fills it from there before main() runs.
constexpr const char* kDataFolder = "/data";

bool started = false;
double startMilliseconds = 0.0;
std::filesystem::path dataFolderOverride;

// Keeps the data folder in the page's storage. The copy to IndexedDB takes several steps of the
// browser's event loop, and a page being left (a reload, a closed tab) gets none of them; so each
// file written is first put in localStorage too, which is written at once, as a journal that the
// next start reads back (Page.js) and that a finished copy clears. One copy runs at a time; a
// write during it asks for one more afterwards, so the last write always reaches the storage.
// The copy takes every folder mounted on IndexedDB, the screenshots folder too; only the data
// folder is journaled, as pictures would not fit in localStorage.
// clang-format off
EM_JS(void, m3d_keep_data_folder, (const char* folderText), {
  var folder = UTF8ToString(folderText);
  var journal = null;
  try {
    journal = window.localStorage;
  } catch (e) {
  }
  var written = [];
  var note = function(path) {
    var stat = FS.stat(path);
    if (FS.isDir(stat.mode)) {
      FS.readdir(path).forEach(function(name) {
        if (name !== "." && name !== "..") note(path + "/" + name);
      });
    } else if (FS.isFile(stat.mode) && journal) {
      var bytes = FS.readFile(path);
      var text = "";
      for (var i = 0; i < bytes.length; i += 8192) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      }
      try {
        journal.setItem("merge3d-data:" + path, btoa(text));
        written.push(path);
      } catch (e) {
      }
    }
  };
  note(folder);
  var keep = Module.m3dKeepData || (Module.m3dKeepData = {running: false, again: false});
  if (keep.running) {
    keep.again = true;
    return;
  }
  var copy = function(journaled) {
    keep.running = true;
    keep.again = false;
    FS.syncfs(false, function(error) {
      keep.running = false;
      if (error) {
        console.error("merge3d: the save could not be kept in the browser's storage (" + error + ")");
      } else if (!keep.again && journal) {
        journaled.forEach(function(path) { journal.removeItem("merge3d-data:" + path); });
      }
      if (keep.again) copy(journaled);
    });
  };
  copy(written);
});
// clang-format on

}  // namespace

void Platform::UseOffscreenVideo() {}

bool Platform::Start() {
  if (started) return true;
  startMilliseconds = emscripten_get_now();
  started = true;
  return true;
}

bool Platform::Started() { return started; }

void Platform::Shutdown() { started = false; }

double Platform::SecondsSinceStart() {
  if (!started) return 0.0;
  return (emscripten_get_now() - startMilliseconds) / 1000.0;
}

std::filesystem::path Platform::DataFolder() {
  std::filesystem::path folder =
      dataFolderOverride.empty() ? std::filesystem::path(kDataFolder) : dataFolderOverride;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) Log::Error("Platform::DataFolder(): cannot make " + folder.string() + ": " + error.message());
  return folder;
}

void Platform::SetDataFolder(std::filesystem::path folder) { dataFolderOverride = std::move(folder); }

void Platform::DataWritten() { m3d_keep_data_folder(DataFolder().c_str()); }

}  // namespace engine
