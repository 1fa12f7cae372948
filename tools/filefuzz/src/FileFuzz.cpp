/*
 * Damages real asset files and a generated save file, loads each damaged copy through the engine
 * and judges the result by the error lines. CollectSeeds sorts the files by kind, Mutator turns
 * one seed into one mutant, and TryMutant writes it, has Load read it in a fresh TestEngine,
 * restores the seed and picks the Outcome. Mutator's random state moves on with each call, so a
 * mutant depends on the calls before it. The data folder is shared by the process, so mutants are
 * tried one at a time.
 */
#include "tools/filefuzz/FileFuzz.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/platform/Platform.h"
#include "engine/savefile/SaveFile.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "game/registry/GameTypes.h"
#include "game/save/SaveData100.h"
#include "game/settings/PlayerSettings.h"

namespace filefuzz {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The same name serves the generated file, the seed's path and the Open call in Load; if they
// differed, Load would open a file without the damage.
constexpr const char* kSaveName = "savegame.json";

// Reads the raw bytes, white space included. A file that cannot be opened gives an empty vector,
// not an error.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What kind of file a JSON asset is, by its place and content; nothing for JSON the game does not
// read (the model builder's descriptions, the level designer's catalogue).
bool JsonKind(const std::string& path, const std::vector<std::uint8_t>& bytes, FileKind& kind) {
  if (path.rfind("models/src/", 0) == 0 || path == "items/catalogue.json") return false;
  const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!json.is_object()) return false;
  // The place is checked before the content, since a scene may hold a "name" or "children" that
  // would make it a template below. Likewise a "type" outranks a "name".
  if (path.rfind("scenes/", 0) == 0) {
    kind = FileKind::Scene;
  } else if (json.contains("type") && json["type"].is_string()) {
    kind = FileKind::DataAsset;
  } else if (json.contains("name") || json.contains("components") || json.contains("children") ||
             json.contains("template")) {
    kind = FileKind::Template;
  } else {
    // kind is not set on this path, so a caller may read it only after true is returned.
    return false;
  }
  return true;
}

bool KindByExtension(const std::string& extension, FileKind& kind) {
  if (extension == ".ttf") {
    kind = FileKind::Font;
  } else if (extension == ".png") {
    kind = FileKind::Picture;
  } else if (extension == ".glb" || extension == ".gltf") {
    kind = FileKind::Model;
  } else if (extension == ".ogg") {
    kind = FileKind::Sound;
  } else {
    return false;
  }
  return true;
}

// The save file the game writes, made by the save-file package itself.
std::vector<std::uint8_t> GameSaveFile() {
  engine::TempFolder folder;
  engine::Platform::SetDataFolder(folder.Root());
  engine::SaveFile file = engine::SaveFile::Open(kSaveName);
  SaveData100 progress;
  progress.level = 7;
  file.Save("SaveData100", progress);
  file.Save("PlayerSettings", PlayerSettings{});
  file.Sync();
  // Sets an empty path rather than the folder that was set before, so a caller with its own data
  // folder must set it again afterwards.
  engine::Platform::SetDataFolder({});
  return ReadBytes(folder.Root() / kSaveName);
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The paths of every value in a JSON value, the root included.
std::vector<Json::json_pointer> ValuePaths(const Json& root) {
  // Walks with a list of open paths, newest first: {"a": [1, 2]} gives the root, /a, /a/1, /a/0.
  // The root is always included, so the result is never empty and MutateJson can take a remainder
  // by its size.
  std::vector<Json::json_pointer> paths;
  std::vector<Json::json_pointer> open{Json::json_pointer()};
  while (!open.empty()) {
    Json::json_pointer at = open.back();
    open.pop_back();
    paths.push_back(at);
    const Json& value = root.at(at);
    if (value.is_object()) {
      for (auto it = value.begin(); it != value.end(); ++it) open.push_back(at / it.key());
    } else if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i) open.push_back(at / i);
    }
  }
  return paths;
}

}  // namespace

const char* KindName(FileKind kind) {
  switch (kind) {
    case FileKind::DataAsset:
      return "data asset (JSON)";
    case FileKind::Template:
      return "template (JSON)";
    case FileKind::Scene:
      return "scene (JSON)";
    case FileKind::SaveFile:
      return "save file (JSON)";
    case FileKind::Font:
      return "font (TTF)";
    case FileKind::Picture:
      return "picture (PNG)";
    case FileKind::Model:
      return "model (glTF)";
    case FileKind::Sound:
      return "sound (Ogg)";
  }
  return "?";
}

std::vector<SeedFile> CollectSeeds(const fs::path& assets, const std::vector<fs::path>& extra) {
  std::vector<SeedFile> seeds;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // the same order on every machine
  for (const fs::path& file : files) {
    // Relative with forward slashes, which the prefix checks in JsonKind depend on. TryMutant
    // later looks for the same text in the error lines.
    const std::string path = file.lexically_relative(assets).generic_string();
    std::vector<std::uint8_t> bytes = ReadBytes(file);
    FileKind kind;
    const bool known = file.extension() == ".json" ? JsonKind(path, bytes, kind)
                                                   : KindByExtension(file.extension().string(), kind);
    if (known) seeds.push_back({kind, path, std::move(bytes)});
  }
  // Extra files are sorted by extension alone, so a JSON file is passed over. TryMutant creates
  // the fuzz folder when it is needed.
  for (const fs::path& file : extra) {
    FileKind kind;
    if (KindByExtension(file.extension().string(), kind)) {
      seeds.push_back({kind, "fuzz/" + file.filename().string(), ReadBytes(file)});
    }
  }
  // This seed does not depend on the folder's content, so the list has at least one entry even for
  // an empty folder.
  seeds.push_back({FileKind::SaveFile, kSaveName, GameSaveFile()});
  return seeds;
}

Mutant Mutator::Mutate(const SeedFile& seed) {
  // One roll decides: 0 to 5 gives a folder, and for JSON kinds 6 to 59 edits a value and 60 to 99
  // edits raw bytes, which makes 6, 54 and 40 percent. Other kinds get 6 and 94.
  const int roll = std::uniform_int_distribution<int>(0, 99)(random_);
  if (roll < 6) return {{}, true, "a folder in place of the file"};
  const bool json = seed.kind == FileKind::DataAsset || seed.kind == FileKind::Template ||
                    seed.kind == FileKind::Scene || seed.kind == FileKind::SaveFile;
  if (json && roll < 60) return MutateJson(seed);
  return MutateBytes(seed);
}

Mutant Mutator::MutateBytes(const SeedFile& seed) {
  Mutant m{seed.bytes, false, ""};
  auto pick = [this](std::size_t n) {
    // The range 0 to n - 1 would wrap round for n = 0, so an empty range gives 0.
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  };
  // Binary formats keep their structure near the start; aim half of the edits there.
  auto place = [&](std::size_t n) { return (random_() % 2 == 0 && n > 256) ? pick(256) : pick(n); };
  switch (random_() % 5) {
    case 0: {
      // Two flips can hit the same bit and cancel, so a mutant may equal its seed.
      const int flips = 1 + static_cast<int>(random_() % 8);
      for (int i = 0; i < flips && !m.bytes.empty(); ++i)
        m.bytes[place(m.bytes.size())] ^= static_cast<std::uint8_t>(1u << (random_() % 8));
      m.how = std::to_string(flips) + " bit flips";
      break;
    }
    case 1: {
      const std::size_t size = pick(m.bytes.size() + 1);
      m.bytes.resize(size);
      m.how = "cut to " + std::to_string(size) + " bytes";
      break;
    }
    case 2: {
      const std::size_t at = place(m.bytes.size() + 1);
      const std::size_t count = 1 + random_() % 16;
      std::vector<std::uint8_t> inserted(count);
      for (auto& b : inserted) b = static_cast<std::uint8_t>(random_());
      m.bytes.insert(m.bytes.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
      m.how = std::to_string(count) + " bytes inserted at " + std::to_string(at);
      break;
    }
    case 3: {
      const std::size_t at = place(m.bytes.size() + 1);
      // Stops at the end of the file: in 100 bytes, 64 to delete from 90 become 10. At the very
      // end the count is 0 and nothing is deleted.
      const std::size_t count =
          std::min<std::size_t>(1 + random_() % 64, m.bytes.size() - std::min(at, m.bytes.size()));
      m.bytes.erase(m.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    m.bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
      m.how = std::to_string(count) + " bytes deleted at " + std::to_string(at);
      break;
    }
    default: {
      // Four bytes overwritten with a number that breaks sizes and offsets.
      const std::uint32_t values[] = {0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFu, 1u << 20};
      const std::uint32_t v = values[random_() % std::size(values)];
      // Leaves room for four bytes: in a file of 10, the start runs from 0 to 6. A shorter file is
      // written from 0, and the loop stops at its end.
      const std::size_t at = m.bytes.size() < 4 ? 0 : place(m.bytes.size() - 3);
      for (int i = 0; i < 4 && at + static_cast<std::size_t>(i) < m.bytes.size(); ++i) {
        // Highest byte first, as PNG and TrueType store their numbers: 0xFFFF is written as 00 00
        // FF FF. Binary glTF is little-endian and reads the same bytes as 0xFFFF0000.
        m.bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
      }
      m.how = "a word set to " + std::to_string(v) + " at " + std::to_string(at);
    }
  }
  return m;
}

Mutant Mutator::MutateJson(const SeedFile& seed) {
  Json root = Json::parse(seed.bytes.begin(), seed.bytes.end(), nullptr, false);
  if (root.is_discarded()) return MutateBytes(seed);
  const std::vector<Json::json_pointer> paths = ValuePaths(root);
  const Json::json_pointer target = paths[random_() % paths.size()];
  // Replacements written as raw text, so that values no JSON library would hold (1e999) and
  // nesting deeper than any reader takes can be made.
  static const std::vector<std::string> replacements = {
      "1e999",
      "-1e999",
      "1e300",
      "99999999999",
      "4294967306",
      "-2147483649",
      "2.5",
      "-1",
      "0",
      "7",
      "\"text\"",
      "null",
      "true",
      "[]",
      "{}",
      "[1, 2, 3, 4, 5]",
      "\"../../outside.json\"",
      "\"scenes\"",
      "\"Nope\"",
      "\"\"",
  };
  // With 20 replacements, 0 to 19 pick one of them, 20 and 21 the nestings, 22 the long string and
  // 23 the removal, each 1 in 24. Adding a replacement changes which mutants a seed number gives.
  const int choice = static_cast<int>(random_() % (replacements.size() + 4));
  std::string raw;
  std::string how;
  if (choice < static_cast<int>(replacements.size())) {
    raw = replacements[static_cast<std::size_t>(choice)];
    how = "set to " + raw;
  } else if (choice == static_cast<int>(replacements.size())) {
    raw = std::string(300, '[') + std::string(300, ']');
    how = "nested 300 deep";
  } else if (choice == static_cast<int>(replacements.size()) + 1) {
    raw = std::string(100000, '[') + std::string(100000, ']');
    how = "nested 100000 deep";
  } else if (choice == static_cast<int>(replacements.size()) + 2) {
    raw = "\"" + std::string(200000, 'x') + "\"";
    how = "a string of 200000 characters";
  } else if (!target.empty()) {
    // The root has no parent and does not come here. The last token of the path is a key in an
    // object, or an index written as text in an array.
    Json& parent = root.at(target.parent_pointer());
    if (parent.is_object()) {
      parent.erase(target.back());
    } else if (parent.is_array()) {
      parent.erase(static_cast<std::size_t>(std::stoul(target.back())));
    }
    return {Bytes(root.dump(2)), false, "removed " + target.to_string()};
  } else {
    return MutateBytes(seed);
  }
  // The marker is put at the target, the document is written out, and the marker with its quotes
  // is replaced by the raw text. For {"level": 7} and 1e999 the file then says "level": 1e999.
  // With the root as target, the raw text is the whole file.
  const std::string marker = "\x01fuzz-marker\x01";
  root.at(target) = marker;
  std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace);
  const std::string quoted = Json(marker).dump();
  if (auto at = text.find(quoted); at != std::string::npos) text.replace(at, quoted.size(), raw);
  return {Bytes(text), false, (target.empty() ? std::string("/") : target.to_string()) + " " + how};
}

void CopyAssets(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy(from, to, fs::copy_options::recursive);
}

namespace {

// Loads the file as the game does; any error line is caught by the log capture of the caller.
void Load(engine::TestEngine& engine, const fs::path& dataFolder, const SeedFile& seed) {
  switch (seed.kind) {
    case FileKind::DataAsset:
      engine.GetAssets().LoadAsset(seed.path, engine::TypeOf<engine::DataAsset>());
      break;
    case FileKind::Template:
      // Read as the game reads it; its items come alive only in the game scene, where the scene
      // mutants run them.
      engine.GetAssets().LoadTemplate(seed.path);
      break;
    case FileKind::Scene:
      // LoadScene takes a name, so scenes/x.json is loaded as x. The three steps run its objects,
      // which can reach errors that reading alone would not.
      if (engine.LoadScene(fs::path(seed.path).stem().string())) engine.Step(3);
      break;
    case FileKind::SaveFile: {
      // Open finds the file through the data folder set by TryMutant. The values are loaded and
      // saved back, so writing over a damaged file is tried as well.
      engine::SaveFile file = engine::SaveFile::Open(kSaveName);
      const SaveData100 progress = file.Load("SaveData100", SaveData100{});
      file.Save("SaveData100", progress);
      file.Save("PlayerSettings", file.Load("PlayerSettings", PlayerSettings{}));
      file.Sync();
      break;
    }
    case FileKind::Font: {
      engine::Font font;
      font.file = seed.path;
      font.OnLoad();
      const std::u32string text = U"Level 12: Merge! \u00e9";
      font.LineWidth(text, 32.0f);
      for (char32_t c : text) font.Atlas(32).Glyph(c);
      // A font's glyphs are checked as each is first drawn: drawing a wide range of them, small,
      // meets damage anywhere in the outlines, not only in the few glyphs of one line of text.
      for (char32_t c = 0x20; c < 0x3000; ++c) font.Atlas(8).Glyph(c);
      break;
    }
    case FileKind::Picture: {
      engine::Sprite sprite;
      sprite.image = seed.path;
      sprite.OnLoad();
      break;
    }
    case FileKind::Model:
      engine.GetAssets().LoadAsset(seed.path, engine::TypeOf<engine::Mesh>());
      break;
    case FileKind::Sound:
      engine.GetAssets().LoadAsset(seed.path, engine::TypeOf<engine::AudioClip>());
      break;
  }
  (void)dataFolder;
}

}  // namespace

Result TryMutant(const fs::path& assets, const fs::path& dataFolder, const SeedFile& seed,
                 const Mutant& mutant) {
  RegisterGameTypes();
  std::error_code error;
  fs::remove_all(dataFolder, error);
  fs::create_directories(dataFolder);
  const fs::path file = seed.kind == FileKind::SaveFile ? dataFolder / seed.path : assets / seed.path;
  fs::create_directories(file.parent_path());
  // The path must be free first, since a folder cannot be made where a file stands, nor the
  // reverse.
  fs::remove_all(file, error);
  if (mutant.folder) {
    fs::create_directories(file);
  } else {
    WriteBytes(file, mutant.bytes);
  }

  Result result;
  std::vector<std::string> errors;
  {
    engine::Platform::SetDataFolder(dataFolder);
    try {
      engine::TestEngine engine(assets);
      Load(engine, dataFolder, seed);
      // Copied out here, as the engine is gone at the end of the try block.
      errors = engine.Errors();
    } catch (const std::exception& e) {
      result = {Outcome::Exception, e.what()};
    } catch (...) {
      result = {Outcome::Exception, "an exception that is not a std::exception"};
    }
    // Reached after an exception too, since both handlers swallow it; the engine has been
    // destroyed by then.
    engine::Platform::SetDataFolder({});
  }

  fs::remove_all(file, error);
  // With the seed back in place, the next mutant is the single damaged file in the assets.
  if (seed.kind != FileKind::SaveFile) WriteBytes(file, seed.bytes);
  // Checked before the error lines, because errors stays empty when Load throws and would count as
  // loaded.
  if (result.outcome == Outcome::Exception) return result;
  if (errors.empty()) return {Outcome::Loaded, {}};
  const std::string name = seed.kind == FileKind::SaveFile ? (dataFolder / seed.path).string() : seed.path;
  // A scene that reads well but lacks what the game needs is named by the scene's name.
  const std::string scene = fs::path(seed.path).stem().string();
  for (const std::string& line : errors) {
    if (line.find(name) != std::string::npos) return {Outcome::Located, line};
    if (seed.kind == FileKind::Scene && line.find("in the loaded scenes (") != std::string::npos &&
        line.find(scene) != std::string::npos) {
      return {Outcome::Located, line};
    }
  }
  // The list is not empty here, as the check for Loaded has returned already.
  return {Outcome::Unlocated, errors.front()};
}

}  // namespace filefuzz
