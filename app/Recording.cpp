/*
 * Writes a run to a text file and reads it back, one JSON object a line: a header, then the frames
 * that have something to tell, in rising order, then a last line with the run's length and final
 * save. RecordingWriter flushes line by line, so a run that breaks off keeps its earlier lines,
 * and Recording::Read accepts a file without the last line. Reading is strict: a line's first
 * failure is kept in its own Values and refuses the whole file. WriteEvent and ReadEvent mirror
 * each other and must change together.
 */
#include "app/Recording.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/FileRead.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/input/Key.h"

#ifndef M3D_GAME_VERSION
#error "the build names the game's version (M3D_GAME_VERSION)"
#endif

namespace app {
namespace {

using engine::InputEvent;
using engine::InputEventKind;
using engine::Json;

// Compared for equality by ReadHeader, so a file with a lower or a higher number is refused alike.
constexpr int kFormat = 1;
constexpr const char* kMagic = "merge3d";

// The bounds a value of a sound recording keeps; anything beyond them is damage.
constexpr double kMaxPixels = 1e6;
constexpr double kMaxWheelSteps = 1e6;
constexpr double kMaxFrameSeconds = 1.0;
// Twice the 8192 pixels that --size allows, and small enough for the casts to int in ReadSize.
constexpr int kMaxScreenPixels = 16384;
constexpr double kMaxDpi = 10000.0;

// In the order of InputEventKind.
constexpr std::array<std::string_view, 11> kKindNames = {"KeyDown",  "KeyUp",     "MouseMove",   "MouseDown",
                                                         "MouseUp",  "Wheel",     "FingerDown",  "FingerMove",
                                                         "FingerUp", "FocusLost", "FingerCancel"};

// The kind's value is the index, so a new kind needs its name at its own place in the list.
// ReadEvent goes back from index to kind by the same rule.
std::string_view KindName(InputEventKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

// The kind's name comes first and its values follow in the same flat array: button 0 pressed at
// (100.5, 200.5) becomes ["MouseDown", 0, 100.5, 200.5]. Keys are kept by name, so a recording
// does not depend on their numbers.
Json WriteEvent(const InputEvent& e) {
  Json j = Json::array({KindName(e.kind)});
  switch (e.kind) {
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp:
      j.push_back(engine::KeyName(e.key));
      break;
    case InputEventKind::MouseMove:
      j.insert(j.end(), {e.position.x, e.position.y});
      break;
    case InputEventKind::MouseDown:
    case InputEventKind::MouseUp:
      j.insert(j.end(), {Json(e.button), Json(e.position.x), Json(e.position.y)});
      break;
    case InputEventKind::Wheel:
      j.push_back(e.wheel);
      break;
    case InputEventKind::FingerDown:
    case InputEventKind::FingerMove:
    case InputEventKind::FingerUp:
    case InputEventKind::FingerCancel:
      j.insert(j.end(), {Json(e.fingerId), Json(e.position.x), Json(e.position.y)});
      break;
    case InputEventKind::FocusLost:
      break;
  }
  return j;
}

// Reads the values of one line; the first failure is kept in `why` and every later read fails.
class Values {
 public:
  bool Ok() const { return why.empty(); }
  /// Keeps the reason (unless one is kept already); nothing, for the reader that fails.
  std::nullopt_t Bad(std::string reason) {
    // Later failures may only follow from the first, so the first reason is the one reported.
    if (why.empty()) why = std::move(reason);
    // Returning nullopt_t lets a reader write "return Bad(...)" whatever type its optional holds.
    return std::nullopt;
  }
  bool Fail(std::string reason) {
    Bad(std::move(reason));
    return false;
  }

  // Both bounds are allowed values. A number held as floating point is refused even when it is
  // whole, as 2.0 is.
  std::optional<std::int64_t> Integer(const Json& j, const std::string& what, std::int64_t min,
                                      std::int64_t max) {
    if (!Ok()) return std::nullopt;
    if (!j.is_number_integer()) return Bad(what + " must be a whole number, not " + Shown(j));
    // Unsigned values beyond the signed range are beyond every range asked for here.
    if (j.is_number_unsigned() &&
        j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
      return Bad(what + " is out of range: " + Shown(j));
    // Without the test above, an unsigned value of 2^63 would turn negative here and could pass as
    // a finger id, whose range is all of int64.
    const std::int64_t value = j.get<std::int64_t>();
    if (value < min || value > max) {
      return Bad(what + " must be " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                 Shown(j));
    }
    return value;
  }

  std::optional<double> Number(const Json& j, const std::string& what, double min, double max) {
    if (!Ok()) return std::nullopt;
    if (!j.is_number()) return Bad(what + " must be a number, not " + Shown(j));
    const double value = j.get<double>();
    // NaN compares false with both bounds and would slip through them, so it needs the isfinite
    // test.
    if (!std::isfinite(value) || value < min || value > max) {
      return Bad(what + " must be " + Shown(Json(min)) + " to " + Shown(Json(max)) + ", not " + Shown(j));
    }
    return value;
  }

  std::string why;

 private:
  static std::string Shown(const Json& j) {
    std::string text = engine::DumpJson(j);
    // A long value, such as a whole save text in the wrong place, is cut to 37 characters and
    // three dots, 40 in all, to keep the error readable.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
  }
};

std::optional<InputEvent> ReadEvent(const Json& j, Values& v) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) {
    v.Fail("an event must be [kind, ...]");
    return std::nullopt;
  }
  const std::string kind = j[0].get<std::string>();
  // The search ends at the list's size when no name matches, so the cast to a kind below only sees
  // a valid index.
  std::size_t index = 0;
  while (index < kKindNames.size() && kind != kKindNames[index]) ++index;
  if (index == kKindNames.size()) {
    v.Fail("no event kind \"" + kind + "\"");
    return std::nullopt;
  }
  InputEvent e;
  e.kind = static_cast<InputEventKind>(index);
  // The kind takes the first place, hence the + 1: MouseDown has 3 values in an array of 4. This
  // has to pass before the values are indexed, since reading a const Json array beyond its end is
  // undefined.
  auto expect = [&](std::size_t values) {
    if (j.size() == values + 1) return true;
    return v.Fail(kind + " takes " + std::to_string(values) + " values, not " + std::to_string(j.size() - 1));
  };
  // at is the index of x in the event: 1 for a mouse move, 2 where a button or finger id comes
  // first. A failure is left in v and the event's position stays as it was.
  auto position = [&](std::size_t at) {
    const std::optional<double> x = v.Number(j[at], kind + "'s x", -kMaxPixels, kMaxPixels);
    const std::optional<double> y = v.Number(j[at + 1], kind + "'s y", -kMaxPixels, kMaxPixels);
    if (x && y) e.position = {static_cast<float>(*x), static_cast<float>(*y)};
  };
  switch (e.kind) {
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp: {
      if (!expect(1)) break;
      // A name's index is taken as the key's value, so the names must stand in the order of the
      // enum. An entry that is not text matches no name and fails as an unknown key does.
      const std::vector<std::string_view> names = engine::EnumNames<engine::Key>::Names();
      std::size_t key = 0;
      while (key < names.size() && (!j[1].is_string() || j[1].get<std::string>() != names[key])) ++key;
      if (key == names.size()) {
        v.Fail(kind + " names no key the game knows: " + engine::DumpJson(j[1]));
        break;
      }
      e.key = static_cast<engine::Key>(key);
      break;
    }
    case InputEventKind::MouseMove:
      if (expect(2)) position(1);
      break;
    case InputEventKind::MouseDown:
    case InputEventKind::MouseUp:
      if (!expect(3)) break;
      if (auto button = v.Integer(j[1], kind + "'s button", 0, engine::MouseButton::Count - 1))
        e.button = int(*button);
      position(2);
      break;
    case InputEventKind::Wheel:
      if (!expect(1)) break;
      if (auto steps = v.Number(j[1], "Wheel's steps", -kMaxWheelSteps, kMaxWheelSteps))
        e.wheel = float(*steps);
      break;
    case InputEventKind::FingerDown:
    case InputEventKind::FingerMove:
    case InputEventKind::FingerUp:
    case InputEventKind::FingerCancel:
      if (!expect(3)) break;
      if (auto id = v.Integer(j[1], kind + "'s finger id", std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max())) {
        e.fingerId = *id;
      }
      position(2);
      break;
    case InputEventKind::FocusLost:
      expect(0);
      break;
  }
  // The cases above break out on a failure without returning; here it becomes an empty result.
  if (!v.Ok()) return std::nullopt;
  return e;
}

// values is 3 for the header's screen and 2 for a frame's, and the length must match exactly. The
// dpi, where there is one, is left to ReadHeader.
std::optional<glm::ivec2> ReadSize(const Json& j, Values& v, std::size_t values) {
  if (!j.is_array() || j.size() != values) {
    v.Fail("\"screen\" must be [" + std::string(values == 3 ? "width, height, dpi" : "width, height") + "]");
    return std::nullopt;
  }
  const auto width = v.Integer(j[0], "the screen's width", 1, kMaxScreenPixels);
  const auto height = v.Integer(j[1], "the screen's height", 1, kMaxScreenPixels);
  if (!width || !height) return std::nullopt;
  return glm::ivec2(int(*width), int(*height));
}

// Goes from the general to the particular: magic, format, version, then the fields. A foreign file
// is thus told what it is, not that some field is missing.
bool ReadHeader(const Json& j, Recording& r, Values& v) {
  if (!j.is_object() || !j.contains("recording") || j["recording"] != kMagic) {
    return v.Fail("not a merge3d recording (its first line has no \"recording\": \"merge3d\")");
  }
  if (!j.contains("format") || j["format"] != kFormat) {
    return v.Fail("a recording of format " + (j.contains("format") ? engine::DumpJson(j["format"]) : "?") +
                  "; this merge3d reads format " + std::to_string(kFormat));
  }
  if (!j.contains("version") || !j["version"].is_string())
    return v.Fail("the recording names no game version");
  r.version = j["version"].get<std::string>();
  // The texts must be equal, so a recording plays only on the game version that made it.
  if (r.version != GameVersion()) {
    return v.Fail("recorded by merge3d " + r.version + "; this is merge3d " + GameVersion() +
                  ", which would not play it the same");
  }
  for (const char* key : {"seed", "commandLine", "save", "screen"}) {
    if (!j.contains(key)) return v.Fail(std::string("the first line has no \"") + key + "\"");
  }
  // A bad seed does not return at once: v keeps the reason, the readers after it give nothing, and
  // the v.Ok() at the end refuses the header.
  if (auto seed = v.Integer(j["seed"], "\"seed\"", 0, std::numeric_limits<std::uint32_t>::max())) {
    r.seed = static_cast<std::uint32_t>(*seed);
  }
  const Json& args = j["commandLine"];
  if (!args.is_array()) return v.Fail("\"commandLine\" must be a list of arguments");
  for (const Json& arg : args) {
    if (!arg.is_string()) return v.Fail("\"commandLine\" must hold only texts");
    r.commandLine.push_back(arg.get<std::string>());
  }
  if (!j["save"].is_null() && !j["save"].is_string())
    return v.Fail("\"save\" must be the save file's text or null");
  // null leaves r.save unset, as the recorder writes it when it could read no save at the start;
  // an empty text is a save file that was there but empty.
  if (j["save"].is_string()) r.save = j["save"].get<std::string>();
  if (auto size = ReadSize(j["screen"], v, 3)) {
    r.screen.width = size->x;
    r.screen.height = size->y;
    if (auto dpi = v.Number(j["screen"][2], "the screen's dpi", 0.0, kMaxDpi)) r.screen.dpi = float(*dpi);
  }
  return v.Ok();
}

// Reads a line after the header, either a frame or the last line. r carries the state between
// calls: a set r.length means the end has been read, and the highest key in r.frames is the latest
// frame.
bool ReadFrame(const Json& j, Recording& r, Values& v) {
  if (!j.is_object()) return v.Fail("a line must be an object");
  if (r.length) return v.Fail("a line after the last one (\"frames\")");
  if (j.contains("frames")) {
    // Unknown keys are refused, here and in a frame, so that a misspelt or foreign field is not
    // silently dropped.
    for (const auto& [key, value] : j.items()) {
      if (key != "frames" && key != "endSave") return v.Fail("the last line has no \"" + key + "\"");
    }
    if (j.contains("endSave") && !j["endSave"].is_null() && !j["endSave"].is_string()) {
      return v.Fail("\"endSave\" must be the save file's text or null");
    }
    // Tells a missing endSave from a null one: the first says nothing about the save, the second
    // says that none could be read when the run ended.
    r.endSaveKept = j.contains("endSave");
    if (r.endSaveKept && j["endSave"].is_string()) r.endSave = j["endSave"].get<std::string>();
    const auto length = v.Integer(j["frames"], "\"frames\"", 0, std::numeric_limits<int>::max());
    if (!length) return false;
    // Frames count from 0, so the length must be above the last recorded number: after frame 41,
    // 42 passes and 41 fails.
    if (!r.frames.empty() && r.frames.rbegin()->first >= std::uint64_t(*length)) {
      return v.Fail("\"frames\" is " + std::to_string(*length) + ", but frame " +
                    std::to_string(r.frames.rbegin()->first) + " was recorded");
    }
    r.length = std::uint64_t(*length);
    return true;
  }
  if (!j.contains("frame")) return v.Fail("a line must have \"frame\" (or be the last one, \"frames\")");
  // One below the largest int, because the length has to be at least one more than this number and
  // is itself held to int's range.
  const auto frame = v.Integer(j["frame"], "\"frame\"", 0, std::numeric_limits<int>::max() - 1);
  if (!frame) return false;
  // Numbers must rise, so a repeated frame is refused too. Gaps are fine, since the writer leaves
  // out frames with nothing to tell.
  if (!r.frames.empty() && std::uint64_t(*frame) <= r.frames.rbegin()->first) {
    return v.Fail("frame " + std::to_string(*frame) + " comes after frame " +
                  std::to_string(r.frames.rbegin()->first));
  }
  RecordedFrame f;
  for (const auto& [key, value] : j.items()) {
    if (key == "frame") continue;
    if (key == "events") {
      if (!value.is_array()) return v.Fail("\"events\" must be a list");
      for (const Json& e : value) {
        std::optional<InputEvent> event = ReadEvent(e, v);
        if (!event) return false;
        f.events.push_back(*event);
      }
    } else if (key == "paused" || key == "resumed") {
      if (!value.is_boolean()) return v.Fail("\"" + key + "\" must be true or false");
      (key == "paused" ? f.paused : f.resumed) = value.get<bool>();
    } else if (key == "screen") {
      f.screen = ReadSize(value, v, 2);
    } else if (key == "delta") {
      f.delta = v.Number(value, "\"delta\"", 0.0, kMaxFrameSeconds);
    } else {
      return v.Fail("a frame has no \"" + key + "\"");
    }
  }
  // A bad screen or delta above only leaves its reason in v; this check keeps such a frame out of
  // r.frames.
  if (!v.Ok()) return false;
  r.frames.emplace(std::uint64_t(*frame), std::move(f));
  return true;
}

}  // namespace

const char* GameVersion() { return M3D_GAME_VERSION; }

bool RecordingWriter::Open(const std::filesystem::path& path, const Recording& header, std::string& error) {
  path_ = path;
  // Truncating drops an earlier recording of the same name, and binary mode keeps each line end a
  // single '\n' on every platform.
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + path.string();
    return false;
  }
  Json j = {{"recording", kMagic},
            {"format", kFormat},
            {"version", header.version},
            {"seed", header.seed},
            {"commandLine", header.commandLine}};
  // The save goes in as one text, not as nested JSON, so its content need not be JSON itself and
  // null stays free to mean no save.
  j["save"] = header.save ? Json(*header.save) : Json(nullptr);
  j["screen"] = Json::array({header.screen.width, header.screen.height, header.screen.dpi});
  WriteLine(engine::DumpJson(j));
  // WriteLine reports a failure only through failed_. Checking it here stops the run at its start
  // when not even the header can be written.
  if (failed_) error = "cannot write the recording " + path.string();
  return !failed_;
}

void RecordingWriter::Frame(std::uint64_t frame, const RecordedFrame& content) {
  // A frame with nothing to tell leaves no line; the number in the lines that are written, and the
  // length in the last one, keep the count right.
  if (content.Empty()) return;
  Json j = {{"frame", frame}};
  if (!content.events.empty()) {
    Json events = Json::array();
    for (const InputEvent& e : content.events) events.push_back(WriteEvent(e));
    j["events"] = std::move(events);
  }
  // Written only when set, which keeps lines short; an absent flag leaves the reader's default.
  if (content.paused) j["paused"] = true;
  if (content.resumed) j["resumed"] = true;
  if (content.screen) j["screen"] = Json::array({content.screen->x, content.screen->y});
  if (content.delta) j["delta"] = *content.delta;
  WriteLine(engine::DumpJson(j));
}

void RecordingWriter::End(std::uint64_t frames, const std::optional<std::string>& endSave) {
  Json j = {{"frames", frames}};
  j["endSave"] = endSave ? Json(*endSave) : Json(nullptr);
  WriteLine(engine::DumpJson(j));
}

void RecordingWriter::WriteLine(const std::string& line) {
  // After a failure nothing more is written, even if the disk recovers, so no frames go missing in
  // the middle, and the warning comes once.
  if (failed_ || !out_.is_open()) return;
  out_ << line << '\n';
  // Flushed line by line, so that a crash of the game does not take the lines before it along.
  out_.flush();
  if (!out_) {
    failed_ = true;
    engine::Log::Warning("merge3d: cannot write the recording " + path_.string() +
                         " any more; it ends before this frame");
  }
}

std::optional<Recording> Recording::Read(const std::filesystem::path& path, std::string& error) {
  std::string text;
  const engine::FileReadResult read = engine::ReadWholeFile(path, text);
  if (!read) {
    error = "the recording " + path.string() + " " + read.Describe();
    return std::nullopt;
  }
  Recording r;
  std::size_t number = 0;
  bool header = false;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its line end. start then lands beyond the text, which ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++number;
    // Blank lines are skipped but still counted, so the number in an error is the one a text
    // editor shows. The header is the first line that is not blank.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    Json j;
    engine::JsonError parseError;
    Values v;
    if (!engine::ParseJson(line, j, parseError)) {
      v.Fail("not JSON at column " + std::to_string(parseError.column) + ": " + parseError.reason);
    } else if (!header) {
      header = ReadHeader(j, r, v);
    } else {
      // The result can be dropped: where ReadFrame returns false, v holds the reason, and the
      // check below sees it.
      ReadFrame(j, r, v);
    }
    if (!v.Ok()) {
      error = path.string() + " line " + std::to_string(number) + ": " + v.why;
      return std::nullopt;
    }
  }
  // Reached without a header only when the file has no line but blank ones; a bad header has
  // already returned above.
  if (!header) {
    error = path.string() + " is empty: not a merge3d recording";
    return std::nullopt;
  }
  // r.length is still unset when the run broke off before its last line.
  return r;
}

}  // namespace app
