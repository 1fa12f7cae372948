// filefuzz: mutates the files the game reads and loads each mutant as the game would, in a child
// process of its own, so that a crash or a hang is counted instead of ending the run.
//
//   filefuzz [--count N] [--seed S] [--assets DIR] [--extra FILE]... [--show N]
//
// Prints a table per kind of file: mutants loaded, rejected with an error line naming the file,
// rejected with errors that do not name it, exceptions that escaped, crashes and hangs; then up to
// --show examples of each bad outcome with the mutation that caused it. Exit code 1 when any
// mutant crashed, hung, threw or was rejected without naming its file.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TempFolder.h"
#include "tools/filefuzz/FileFuzz.h"

namespace fs = std::filesystem;
using namespace filefuzz;

namespace {

enum Column { kLoaded, kLocated, kUnlocated, kException, kCrash, kHang, kColumns };
const char* kColumnNames[] = {"loaded", "rejected, located", "rejected, unlocated", "exception", "crash",
                              "hang"};

struct Row {
  std::array<int, kColumns> counts{};
  int mutants = 0;
};

// Runs one mutant in a child; the child reports its outcome through a pipe.
Column RunInChild(const fs::path& assets, const fs::path& data, const SeedFile& seed, const Mutant& mutant,
                  std::string& detail) {
  int ends[2];
  if (::pipe(ends) != 0) std::exit(2);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    ::alarm(30);
    const rlimit memory{4ull << 30, 4ull << 30};
    ::setrlimit(RLIMIT_AS, &memory);
    engine::LogCapture quiet;
    const Result result = TryMutant(assets, data, seed, mutant);
    const char code = static_cast<char>(result.outcome);
    std::string message = std::string(1, code) + result.detail.substr(0, 400);
    if (::write(ends[1], message.data(), message.size()) < 0) _exit(3);
    _exit(0);
  }
  ::close(ends[1]);
  std::string message;
  char chunk[512];
  for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;)
    message.append(chunk, static_cast<std::size_t>(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child may have died before putting the seed back.
  std::error_code error;
  if (seed.kind != FileKind::SaveFile) {
    fs::remove_all(assets / seed.path, error);
    FILE* out = std::fopen((assets / seed.path).c_str(), "wb");
    std::fwrite(seed.bytes.data(), 1, seed.bytes.size(), out);
    std::fclose(out);
  }
  if (WIFSIGNALED(status)) {
    detail = std::string("signal ") + strsignal(WTERMSIG(status));
    return WTERMSIG(status) == SIGALRM ? kHang : kCrash;
  }
  if (message.empty()) {
    detail = "no report (exit " + std::to_string(WEXITSTATUS(status)) + ")";
    return kCrash;
  }
  detail = message.substr(1);
  switch (static_cast<Outcome>(message[0])) {
    case Outcome::Loaded:
      return kLoaded;
    case Outcome::Located:
      return kLocated;
    case Outcome::Unlocated:
      return kUnlocated;
    case Outcome::Exception:
      return kException;
  }
  return kCrash;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 1000;
  std::uint32_t seedNumber = 1;
  int show = 5;
  fs::path assets = fs::path(M3D_SOURCE_ASSETS);
  std::vector<fs::path> extra;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "filefuzz: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--count") {
      count = std::atoi(value().c_str());
    } else if (arg == "--seed") {
      seedNumber = static_cast<std::uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
    } else if (arg == "--assets") {
      assets = value();
    } else if (arg == "--extra") {
      extra.emplace_back(value());
    } else if (arg == "--show") {
      show = std::atoi(value().c_str());
    } else {
      std::fprintf(stderr,
                   "usage: filefuzz [--count N] [--seed S] [--assets DIR] [--extra FILE]... [--show N]\n");
      return 2;
    }
  }

  engine::TempFolder work;
  const fs::path copy = work.Root() / "assets";
  CopyAssets(assets, copy);
  const std::vector<SeedFile> seeds = CollectSeeds(copy, extra);
  std::map<FileKind, std::vector<const SeedFile*>> byKind;
  for (const SeedFile& s : seeds) byKind[s.kind].push_back(&s);

  Mutator mutator(seedNumber);
  std::map<FileKind, Row> rows;
  std::map<Column, std::vector<std::string>> examples;
  std::vector<FileKind> kinds;
  for (const auto& [kind, list] : byKind) kinds.push_back(kind);
  for (int i = 0; i < count; ++i) {
    // Kinds take turns, so each gets its share however many files it has.
    const FileKind kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
    const auto& list = byKind[kind];
    const SeedFile& seed = *list[mutator.Random()() % list.size()];
    const Mutant mutant = mutator.Mutate(seed);
    std::string detail;
    const Column column = RunInChild(copy, work.Root() / "data", seed, mutant, detail);
    Row& row = rows[kind];
    ++row.mutants;
    ++row.counts[column];
    if (column >= kUnlocated && static_cast<int>(examples[column].size()) < show) {
      examples[column].push_back(seed.path + " (" + mutant.how + "): " + detail);
    }
  }

  std::printf("%d mutants of %zu seed files, seed %u\n\n", count, seeds.size(), seedNumber);
  std::printf("| %-18s | %7s |", "kind", "mutants");
  for (const char* name : kColumnNames) std::printf(" %s |", name);
  std::printf("\n|%s|%s|", std::string(20, '-').c_str(), std::string(9, '-').c_str());
  for (const char* name : kColumnNames) std::printf("%s|", std::string(std::strlen(name) + 2, '-').c_str());
  std::printf("\n");
  Row total;
  bool bad = false;
  for (const auto& [kind, row] : rows) {
    std::printf("| %-18s | %7d |", KindName(kind), row.mutants);
    total.mutants += row.mutants;
    for (int c = 0; c < kColumns; ++c) {
      std::printf(" %*d |", static_cast<int>(std::strlen(kColumnNames[c])),
                  row.counts[static_cast<std::size_t>(c)]);
      total.counts[static_cast<std::size_t>(c)] += row.counts[static_cast<std::size_t>(c)];
      if (c >= kUnlocated && row.counts[static_cast<std::size_t>(c)] > 0) bad = true;
    }
    std::printf("\n");
  }
  std::printf("| %-18s | %7d |", "all", total.mutants);
  for (int c = 0; c < kColumns; ++c) {
    std::printf(" %*d |", static_cast<int>(std::strlen(kColumnNames[c])),
                total.counts[static_cast<std::size_t>(c)]);
  }
  std::printf("\n");
  for (const auto& [column, lines] : examples) {
    std::printf("\n%s:\n", kColumnNames[column]);
    for (const std::string& line : lines) std::printf("  %s\n", line.c_str());
  }
  return bad ? 1 : 0;
}
