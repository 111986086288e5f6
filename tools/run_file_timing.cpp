// Measures run files of large teams: the size, and the time to save a run to bytes, to write
// it to a file (flushed to the disk and renamed into place), to read it back and to load it.
//   kestravin-run-file-timing FOLDER [PLAYERS...]   (default: 10000 100000)
// Each team is PLAYERS founders of a 20-character fitness string, measured as founded (year
// 0: exactly PLAYERS players) and after 20 years (a population held near that size).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "config/decimal.h"
#include "config/parameters.h"
#include "engine/run_file.h"
#include "report/run_file_store.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

kestravin::SimParams bigTeam(std::int32_t players) {
  kestravin::SimParams p = kestravin::defaultParams();
  p.mutation = 10;
  p.mutationDiv = 100;
  p.teamSize = players;
  p.ageStart = 5;
  p.ageDeath = 10;
  p.ageDeathDiv = 100;
  p.fitDeath = 30;
  p.fitDeathDiv = 100;
  p.birthChance = 80;
  p.birthChanceDiv = 100;
  p.maxGen = 1000;
  p.maxPop = players;
  p.fitString = "Kestravin_saves_runs";
  return p;
}

// Saves, writes, reads and loads one run, printing a row; false when a step failed.
bool measure(const kestravin::Simulation& run, const std::filesystem::path& path) {
  auto start = Clock::now();
  const std::string bytes = kestravin::saveRun(run);
  const double save = millisecondsSince(start);
  start = Clock::now();
  std::string error;
  if (!kestravin::writeRunFile(path, run, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  const double write = millisecondsSince(start);
  start = Clock::now();
  const kestravin::LoadedRun fromFile = kestravin::readRunFile(path);
  const double read = millisecondsSince(start);
  start = Clock::now();
  const kestravin::LoadedRun loaded = kestravin::loadRun(bytes);
  const double load = millisecondsSince(start);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (!fromFile.run || !loaded.run) {
    std::fprintf(stderr, "the run file was refused: %s\n", fromFile.error.c_str());
    return false;
  }
  std::printf("%10d %5d %12zu %8.1f %8.1f %8.1f %8.1f\n", run.stats().population, run.stats().year,
              bytes.size(), save, write, read, load);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kestravin-run-file-timing FOLDER [PLAYERS...]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::vector<std::int32_t> sizes;
  for (int k = 2; k < argc; ++k) {
    const kestravin::Decimal n = kestravin::parseDecimal(argv[k], 1, 1'000'000);
    if (!n.ok()) {
      std::fprintf(stderr, "kestravin-run-file-timing: PLAYERS must be 1..1000000\n");
      return 2;
    }
    sizes.push_back(static_cast<std::int32_t>(n.value));
  }
  if (sizes.empty()) sizes = {10'000, 100'000};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::printf("%10s %5s %12s %8s %8s %8s %8s\n", "population", "year", "bytes", "save ms",
              "write ms", "read ms", "load ms");
  for (const std::int32_t players : sizes) {
    kestravin::Simulation run(bigTeam(players), 1);
    const auto path = folder / ("timing-" + std::to_string(players) + ".run");
    for (int year = 0; year <= 20; ++year) {
      if (year % 20 == 0 && !measure(run, path)) return 1;
      if (run.end() == kestravin::RunEnd::kNone) run.advance();
    }
  }
  std::printf(
      "write: saved, then a new file flushed to the disk and renamed; read: the file "
      "read and loaded\n");
  return 0;
}
