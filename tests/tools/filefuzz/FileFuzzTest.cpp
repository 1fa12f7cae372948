#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "tools/filefuzz/FileFuzz.h"

namespace {

namespace fs = std::filesystem;
using namespace filefuzz;

// A bounded run of the fuzzer in the suite: the same mutants every time, a few of each kind of
// file, and each must load or be rejected with an error line that names the file; nothing may
// throw (a crash fails the test binary). `filefuzz --count N` runs it for longer.
TEST(FileFuzz, EveryMutantOfEveryKindOfFileLoadsOrGivesAnErrorNamingTheFile) {
  engine::TempFolder work;
  const fs::path assets = work.Root() / "assets";
  CopyAssets(engine::TestEngine::DefaultAssetsRoot(), assets);
  const std::vector<SeedFile> seeds = CollectSeeds(assets, {fs::path("tests/engine/audio/data/tone.ogg")});
  std::map<FileKind, std::vector<const SeedFile*>> byKind;
  for (const SeedFile& s : seeds) byKind[s.kind].push_back(&s);
  ASSERT_EQ(byKind.size(), static_cast<std::size_t>(kFileKinds)) << "a kind of file has no seed";

  Mutator mutator(20261225);
  std::map<FileKind, std::set<Outcome>> seen;
  constexpr int kPerKind = 25;
  for (int round = 0; round < kPerKind; ++round) {
    for (const auto& [kind, list] : byKind) {
      const SeedFile& seed = *list[mutator.Random()() % list.size()];
      const Mutant mutant = mutator.Mutate(seed);
      SCOPED_TRACE(seed.path + ": " + mutant.how);
      const Result result = TryMutant(assets, work.Root() / "data", seed, mutant);
      EXPECT_NE(result.outcome, Outcome::Exception) << result.detail;
      EXPECT_NE(result.outcome, Outcome::Unlocated) << result.detail;
      seen[kind].insert(result.outcome);
    }
  }
  // Mutants of the real files both load and fail: the run reaches the readers' error paths.
  std::size_t rejectedKinds = 0;
  for (const auto& [kind, outcomes] : seen) rejectedKinds += outcomes.count(Outcome::Located);
  EXPECT_GE(rejectedKinds, static_cast<std::size_t>(kFileKinds - 1));
}

TEST(FileFuzz, TheSameSeedMakesTheSameMutants) {
  const SeedFile seed{FileKind::Template, "items/x.json", {'{', '"', 'n', 'a', 'm', 'e', '"', ':', '1', '}'}};
  Mutator a(7), b(7);
  for (int i = 0; i < 50; ++i) {
    const Mutant ma = a.Mutate(seed);
    const Mutant mb = b.Mutate(seed);
    EXPECT_EQ(ma.bytes, mb.bytes);
    EXPECT_EQ(ma.how, mb.how);
  }
}

}  // namespace
