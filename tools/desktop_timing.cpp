// Times the desktop program on the test platform (Qt offscreen, or Win32): the years a running
// 50-player team simulates per second, with the status panel drawn every year and in Fast
// mode, each with the graph window hidden and shown (following the run, the same seeded run
// from its year 0 both times); the processor time the program takes while the run is paused; and
// how long the player list takes to be rebuilt for big teams.
//   kestravin-desktop-timing [seconds per measurement, default 3] [list sizes, default 50000]
// Fast against the engine alone (a Simulation advanced in a loop, as kestravin-sim runs it), on
// the same constants and seed, for teams (and max pops) of the given sizes:
//   kestravin-desktop-timing --fast SECONDS TEAM...
// A paced speed: the years a second kept and the processor time taken:
//   kestravin-desktop-timing --pace YEARS-A-SECOND SECONDS
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/decimal.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/platform/testing.h"
#include "ui/testing/application_probe.h"
#ifdef _WIN32
#include "ui/platform/win32/win32_platform.h"
#else
#include "ui/platform/qt/qt_platform.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;
using kestravin::ui::Application;
using kestravin::ui::ApplicationProbe;

// Processor time of this process in seconds; negative where it is not measured.
double cpuSeconds() {
#ifdef _WIN32
  return -1.0;
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#endif
}

std::string constants(int team) {
  return "Mutation: 10\nMutationDiv: 100\nTeamSize: " + std::to_string(team) +
         "\nAgeStart: 5\nAgeDeath: 10\nAgeDeathDiv: 100\nFitDeath: 30\nFitDeathDiv: 100\n"
         "BirthChance: 80\nBirthChanceDiv: 100\nMaxGen: 1000000\nStartYear: 2000\nMaxPop: " +
         std::to_string(team) + "\nFitString: theevolutionofkestrels\n";
}

// Rounds of the graph's cost, each measuring it hidden and shown.
constexpr int kRounds = 3;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class Timing {
 public:
  Timing(kestravin::platform::Platform& platform, Application& app)
      : platform_(platform), app_(app), probe_(app) {}

  void press(int id) { kestravin::platform::testing::click(probe_.mainButton(id)); }

  // Passes of the loop that never wait, for start-up's paints and redraws to settle.
  void settle() {
    for (int k = 0; k < 10; ++k) {
      platform_.processEvents(false);
      probe_.controller().idleStep();
    }
  }

  // Runs the program's own loop for `seconds`, starting the run again whenever it ends; the
  // years a second.
  double years(double seconds, const char* what) {
    press(kestravin::ui::kStartStopId);
    long years = 0;
    long populationSum = 0;
    const auto start = Clock::now();
    const int drawingsBefore = probe_.panelDrawings();
    while (since(start) < seconds) {
      const int before = probe_.controller().run()->team().stats.year;
      app_.loopPass();
      const int after = probe_.controller().run()->team().stats.year;
      if (after > before) {
        years += after - before;
        populationSum +=
            static_cast<long>(after - before) * probe_.controller().run()->team().stats.population;
      }
      if (probe_.controller().finished()) {
        press(kestravin::ui::kResetId);
        press(kestravin::ui::kStartStopId);
      }
    }
    const double elapsed = since(start);
    press(kestravin::ui::kStartStopId);
    std::printf(
        "%s: %ld years in %.2f s = %.0f years per second (mean population %.1f, %d status "
        "panels drawn)\n",
        what, years, elapsed, static_cast<double>(years) / elapsed,
        years ? static_cast<double>(populationSum) / static_cast<double>(years) : 0.0,
        probe_.panelDrawings() - drawingsBefore);
    return static_cast<double>(years) / elapsed;
  }

  // The same run from its year 0 with the graph window hidden, then shown, three times in
  // turn (other work on the machine then weighs on both alike): what showing it costs of the
  // years a second.
  void graphCost(double seconds, const char* what) {
    const std::string shownText = std::string(what) + ", graph shown";
    double hidden = 0;
    double shown = 0;
    for (int round = 0; round < kRounds; ++round) {
      press(kestravin::ui::kResetId);
      settle();
      hidden += years(seconds, what) / kRounds;
      press(kestravin::ui::kResetId);
      press(kestravin::ui::kGraphsId);
      settle();
      shown += years(seconds, shownText.c_str()) / kRounds;
      kestravin::platform::testing::click(probe_.graphOkButton());
    }
    std::printf("%s: %.0f years per second hidden, %.0f shown: showing the graph costs %.1f%%\n",
                what, hidden, shown, 100.0 * (1.0 - shown / hidden));
  }

  // Paused: the loop waits for events; a helper thread wakes it at the end.
  void paused(double seconds) {
    settle();
    std::atomic<bool> done{false};
    const double cpuBefore = cpuSeconds();
    const auto start = Clock::now();
    std::thread waker([&] {
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      done = true;
      platform_.wake();
    });
    long passes = 0;
    while (!done) {
      app_.loopPass();
      ++passes;
    }
    waker.join();
    const double elapsed = since(start);
    if (cpuBefore < 0) {
      std::printf("paused: %ld loop passes in %.2f s (processor time not measured here)\n", passes,
                  elapsed);
      return;
    }
    const double cpu = cpuSeconds() - cpuBefore;
    std::printf("paused: %.4f s of processor time in %.2f s = %.2f%% of a core (%ld loop passes)\n",
                cpu, elapsed, 100.0 * cpu / elapsed, passes);
  }

  // A reset to a team of `players`, then the list rebuilt from it, timed, best of three.
  void listRebuild(int players) {
    kestravin::ui::OptionControls& fields = probe_.optionControls();
    fields.numberField(2).setText(std::to_string(players));   // teamSize
    fields.numberField(12).setText(std::to_string(players));  // maxPop
    press(kestravin::ui::kResetId);
    settle();
    double best = 1e9;
    for (int k = 0; k < 3; ++k) {
      const auto start = Clock::now();
      app_.refreshPlayerList();
      best = std::min(best, since(start));
      settle();
    }
    std::printf("player list: %d rows rebuilt in %.3f s (best of 3)\n",
                probe_.playerList().rowCount(), best);
  }

  ApplicationProbe& probe() { return probe_; }

 private:
  kestravin::platform::Platform& platform_;
  Application& app_;
  ApplicationProbe probe_;
};

}  // namespace

// The seconds the engine alone takes for `years` years from the seed the program uses, runs
// starting again from it when they end, as the program's do.
double engineSeconds(const kestravin::SimParams& params, long years) {
  const auto start = Clock::now();
  while (years > 0) {
    kestravin::Simulation run(params, 2026u);
    while (run.end() == kestravin::RunEnd::kNone && years > 0) {
      run.advance();
      --years;
    }
  }
  return since(start);
}

std::optional<long> number(const char* text, long least, long most) {
  const kestravin::Decimal value = kestravin::parseDecimal(text, least, most);
  if (!value.ok()) {
    std::fprintf(stderr, "kestravin-desktop-timing: %s is not %s\n", text,
                 kestravin::wholeNumberRange(least, most).c_str());
    return std::nullopt;
  }
  return static_cast<long>(value.value);
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--fast" || mode == "--pace") {
    if (argc < 4) {
      std::fprintf(stderr,
                   "usage: kestravin-desktop-timing --fast SECONDS TEAM...\n"
                   "       kestravin-desktop-timing --pace YEARS-A-SECOND SECONDS\n");
      return 2;
    }
  }
  const double seconds = argc > 1 && mode.rfind("--", 0) != 0 ? std::atof(argv[1]) : 3.0;
  std::vector<int> lists;
  for (int k = 2; k < argc && mode.rfind("--", 0) != 0; ++k) {
    const kestravin::Decimal players = kestravin::parseDecimal(argv[k], 1, 1'000'000);
    if (!players.ok()) {
      std::fprintf(stderr, "kestravin-desktop-timing: %s is not %s\n", argv[k],
                   kestravin::wholeNumberRange(1, 1'000'000).c_str());
      return 2;
    }
    lists.push_back(static_cast<int>(players.value));
  }
  if (lists.empty()) lists.push_back(50000);
#ifdef _WIN32
  auto made = kestravin::platform::makeWin32Platform();
#else
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  auto made = kestravin::platform::makeQtPlatform(argc, argv);
#endif
  if (!made.platform) {
    std::fprintf(stderr, "%s\n", made.error.c_str());
    return 1;
  }
  kestravin::platform::Platform& platform = *made.platform;
  const auto folder = std::filesystem::temp_directory_path() / "kestravin-desktop-timing";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "consts.txt") << constants(50);

  Application app(platform, {folder / "consts.txt", folder, [] { return 2026u; }});
  if (!app.start()) return 1;
  Timing timing(platform, app);
  if (mode == "--fast") {
    const std::optional<long> each = number(argv[2], 1, 3600);
    if (!each) return 2;
    app.setSpeed(kestravin::kFastSpeed);
    for (int k = 3; k < argc; ++k) {
      const std::optional<long> team = number(argv[k], 1, 1'000'000);
      if (!team) return 2;
      std::ofstream(folder / "consts.txt") << constants(static_cast<int>(*team));
      app.openConstants(folder / "consts.txt");
      timing.settle();
      std::printf("team %ld:\n", *team);
      const double desktop = timing.years(static_cast<double>(*each), "  desktop, Fast");
      const long years = std::lround(desktop * static_cast<double>(*each));
      const double engine = static_cast<double>(years) /
                            engineSeconds(timing.probe().controller().run()->params(), years);
      std::printf("  engine alone, the same years: %.0f years per second; Fast keeps %.0f%%\n",
                  engine, 100.0 * desktop / engine);
    }
  } else if (mode == "--pace") {
    const std::optional<long> pace = number(argv[2], 1, kestravin::kMaxYearsPerSecond);
    const std::optional<long> each = number(argv[3], 1, 3600);
    if (!pace || !each) return 2;
    app.setSpeed(kestravin::Speed{static_cast<std::int32_t>(*pace)});
    timing.settle();
    const double cpuBefore = cpuSeconds();
    const double kept = timing.years(static_cast<double>(*each), "  paced");
    std::printf("  %.3f years a second against %ld asked (%+.2f%%); %.2f%% of a core\n", kept,
                *pace, 100.0 * (kept - static_cast<double>(*pace)) / static_cast<double>(*pace),
                100.0 * (cpuSeconds() - cpuBefore) / static_cast<double>(*each));
  }
  if (!mode.empty() && mode.rfind("--", 0) == 0) {
    timing.probe().mainWindow().close();
    app.loopPass();
    std::filesystem::remove_all(folder);
    return 0;
  }
  timing.settle();
  timing.graphCost(seconds, "running");
  kestravin::platform::testing::pressKey(timing.probe().mainWindow(), 'F');
  timing.graphCost(seconds, "running, Fast");
  kestravin::platform::testing::pressKey(timing.probe().mainWindow(), 'F');
  timing.paused(seconds);
  for (int players : lists) timing.listRebuild(players);

  timing.probe().mainWindow().close();
  app.loopPass();
  std::filesystem::remove_all(folder);
  return 0;
}
