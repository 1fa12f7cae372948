// The file fuzzer: mutants of every kind of file the game reads, loaded as the game loads them.
//
// Seeds are the real files of an assets folder (JSON data assets, templates and scenes, fonts,
// pictures, models, sounds) plus a save file. A Mutator makes seeded mutants of a seed: bit
// flips, cuts, inserted and deleted bytes, and for JSON, edits of one value (numbers too large
// for any type, out of a field's range, fractions, other kinds of value, deep nesting, unknown
// names), or a folder in the file's place. TryMutant puts the mutant where the seed was, loads it
// through the engine's and the game's own loaders and tells how it went: loaded, rejected with an
// error line that names the file, rejected without one, or an exception that escaped. The same
// seed and count always give the same mutants. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace filefuzz {

enum class FileKind { DataAsset, Template, Scene, SaveFile, Font, Picture, Model, Sound };
inline constexpr int kFileKinds = 8;
const char* KindName(FileKind kind);

struct SeedFile {
  FileKind kind;
  std::string path;  // under the assets folder; for the save file, its name in the data folder
  std::vector<std::uint8_t> bytes;
};

/// Every file of the assets folder that the game reads, by kind, plus a save file of the game's
/// own shape; `extra` files (outside the folder, such as a test sound) join as seeds of their
/// kind under "fuzz/<name>".
std::vector<SeedFile> CollectSeeds(const std::filesystem::path& assets,
                                   const std::vector<std::filesystem::path>& extra = {});

struct Mutant {
  std::vector<std::uint8_t> bytes;
  bool folder = false;  // a folder in place of the file
  std::string how;      // what was done, for reports
};

class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : random_(seed) {}
  Mutant Mutate(const SeedFile& seed);
  std::mt19937& Random() { return random_; }

 private:
  Mutant MutateBytes(const SeedFile& seed);
  Mutant MutateJson(const SeedFile& seed);
  std::mt19937 random_;
};

enum class Outcome { Loaded, Located, Unlocated, Exception };

struct Result {
  Outcome outcome = Outcome::Loaded;
  std::string detail;  // the first error line, or the exception's text
};

/// Writes the mutant in place of the seed in `assets` (a copy the fuzzer may change), loads it,
/// and puts the seed's own bytes back. Save files go to `dataFolder`, emptied first.
Result TryMutant(const std::filesystem::path& assets, const std::filesystem::path& dataFolder,
                 const SeedFile& seed, const Mutant& mutant);

/// Copies an assets folder to `to` (which must not exist), for TryMutant to change.
void CopyAssets(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace filefuzz
