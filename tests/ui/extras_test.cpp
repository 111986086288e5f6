// What the desktop program offers beside its buttons: the command line's seed, the main
// window's context menu and keys (the seed, a reset with it, Fast), on the test platform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "report/history_csv.h"
#include "support/recording_surface.h"
#include "ui/command_line.h"
#include "ui/desktop_fixture.h"
#include "ui/draw_throttle.h"
#include "ui/main_window.h"
#include "ui/status_panel.h"

namespace kestravin {
namespace {

using platform::testing::chooseMenuItem;
using platform::testing::click;
using platform::testing::contextMenu;
using platform::testing::menuKeyText;
using platform::testing::pressKey;
using test::CountingApp;
using test::Desktop;

// Checks the desktop program's extras: command-line parsing of the seed and speed, the draw
// throttle's rate, and the main window's context menu and keys for copying the seed, resetting
// with it and switching Fast. parse prepends a program name so the argument lists read as the user
// would type them. The Desktop tests drive the started program through clicks, menu items and loop
// passes, and compare runs by the CSV history they would write, or the status panel by a fresh
// drawing of it.
ui::DesktopArgs parse(std::vector<const char*> args) {
  args.insert(args.begin(), "kestravin");
  return ui::parseDesktopArgs(static_cast<int>(args.size()), args.data());
}

TEST(DesktopArgs, ASeedFromTheCommandLineOrWhyNot) {
  EXPECT_EQ(parse({}).seed, std::nullopt);
  // The largest 32-bit value is accepted; 4294967296 below is one more and must be refused.
  EXPECT_EQ(parse({"--seed", "4294967295"}).seed, 4294967295u);
  EXPECT_EQ(parse({"--seed", "0"}).seed, 0u);
  // Leading zeros are accepted, giving the same value.
  EXPECT_EQ(parse({"--seed", "00000000001"}).seed, 1u);  // as the simulator reads it
  EXPECT_TRUE(parse({"--seed", "7", "--help"}).help);
  // Each must give an error: a missing value, overflow past 32 bits, a leading space, a sign,
  // trailing text, an empty value, a repeated option and a misspelt option.
  for (const auto& bad : std::vector<std::vector<const char*>>{{"--seed"},
                                                               {"--seed", "4294967296"},
                                                               {"--seed", "18446744073709551617"},
                                                               {"--seed", " 1"},
                                                               {"--seed", "-1"},
                                                               {"--seed", "7x"},
                                                               {"--seed", ""},
                                                               {"--seed", "1", "--seed", "2"},
                                                               {"--sed", "1"}}) {
    const ui::DesktopArgs args = parse(bad);
    EXPECT_FALSE(args.error.empty()) << bad.size() << " " << bad.back();
  }
}

TEST(DesktopArgs, ASpeedFromTheCommandLineOrWhyNot) {
  EXPECT_EQ(parse({}).speed, std::nullopt);
  EXPECT_EQ(parse({"--speed", "10"}).speed, Speed{10});
  EXPECT_EQ(parse({"--speed", "pass", "--seed", "3"}).speed, kPassSpeed);
  EXPECT_EQ(parse({"--speed", "Fast"}).speed, kFastSpeed);
  for (const auto& bad : std::vector<std::vector<const char*>>{{"--speed"},
                                                               {"--speed", "0"},
                                                               {"--speed", "1001"},
                                                               {"--speed", "slow"},
                                                               {"--speed", "5", "--speed", "5"}}) {
    EXPECT_FALSE(parse(bad).error.empty()) << bad.size() << " " << bad.back();
  }
  EXPECT_NE(parse({"--speed", "slow"}).error.find("pass or fast"), std::string::npos);
}

TEST(DrawThrottle, AtMostThirtyASecond) {
  ui::DrawThrottle throttle(30);
  // The start is an hour past the clock's zero, so the throttle's first call is not at the epoch
  // itself.
  const auto t0 = ui::DrawThrottle::Clock::time_point{} + std::chrono::hours(1);
  EXPECT_TRUE(throttle.due(t0)) << "the first drawing at once";
  // At 30 a second the interval is 33333.3 microseconds: 33 ms is too soon, 33334 microseconds is
  // past it, and 40 ms is too soon after that second drawing.
  EXPECT_FALSE(throttle.due(t0 + std::chrono::milliseconds(33)));
  EXPECT_TRUE(throttle.due(t0 + std::chrono::microseconds(33334)));
  EXPECT_FALSE(throttle.due(t0 + std::chrono::milliseconds(40)));
  int drawn = 0;
  // One second of calls, one a millisecond, allows exactly 30 drawings.
  for (int ms = 100; ms < 1100; ++ms) drawn += throttle.due(t0 + std::chrono::milliseconds(ms));
  EXPECT_EQ(drawn, 30);
}

// Years 0..year of a run's history, as the simulator writes them.
std::string historyOf(const Simulation& run) {
  // Uses the run's current year as the last year written, so runs at the same year compare equal.
  return formatHistoryCsv(run.history(), run.stats().year);
}

TEST_F(Desktop, TheSeedOfTheRunIsShownCopiedAndUsedAgain) {
  std::uint32_t next = 100;
  // The source hands out 100, 101, ... so each seed drawn from it can be identified.
  seeds = [&next] { return next++; };
  CountingApp& a = startApp();
  const std::vector<platform::MenuItem> menu = contextMenu(a.mainWindow());
  ASSERT_GE(menu.size(), 3u);
  EXPECT_EQ(menu[0].text, "Seed of this run: 100 (copy)");
  EXPECT_EQ(menu[1].text, "Reset with this seed");
  EXPECT_EQ(menu[2].text, "Fast");
  EXPECT_TRUE(menu[0].enabled && menu[1].enabled);
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kCopySeedId));
  EXPECT_EQ(platform::testing::clipboardText(), "100");

  for (int k = 0; k < 6; ++k) {
    click(a.mainButton(ui::kStepId));
    pass();
  }
  const std::string firstRun = historyOf(*a.controller().run());

  // The run of a seed comes again, as the same parameters and seed give in any program.
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kResetWithSeedId));
  EXPECT_EQ(a.controller().run()->seed(), 100u);
  EXPECT_EQ(a.controller().run()->stats().year, 0);
  // Resetting with this run's seed reuses 100 without drawing from the source, so next stays 101.
  EXPECT_EQ(next, 101u) << "the seed source was not asked";
  for (int k = 0; k < 6; ++k) {
    click(a.mainButton(ui::kStepId));
    pass();
  }
  EXPECT_EQ(historyOf(*a.controller().run()), firstRun);
  // A simulation made directly from the same parameters and seed, advanced six times, gives the
  // same history as six clicks of Step.
  Simulation alone(a.controller().run()->params(), 100);
  for (int k = 0; k < 6; ++k) alone.advance();
  EXPECT_EQ(historyOf(alone), firstRun);

  click(a.mainButton(ui::kResetId));  // a new seed from the source
  EXPECT_EQ(contextMenu(a.mainWindow())[0].text, "Seed of this run: 101 (copy)");
}

// The status panel as it would be drawn now, in a buffer of its own.
std::vector<platform::Rgb> freshStatusPanel(const Simulation& run) {
  // A separate buffer with the font selected, so the drawing does not depend on what the program's
  // own panel shows.
  auto buffer = test::testPlatform().createBuffer({ui::kStatusArea.w, ui::kStatusArea.h});
  auto font = test::testPlatform().createFont({"Arial", 17});
  buffer->selectFont(font.get());
  test::RecordingSurface headings;
  ui::drawStatusPanel(*buffer, headings, run.team(), run.params().startYear, RunEnd::kNone);
  std::vector<platform::Rgb> pixels = buffer->readPixels(ui::kStatusArea);
  // The font is deselected before leaving, because the font is destroyed before the buffer that
  // had it selected.
  buffer->selectFont(nullptr);
  return pixels;
}

TEST_F(Desktop, FastDrawsThePanelsAtMostThirtyTimesASecondAndTheLastYear) {
  // A huge maximum generation keeps the run from ending while a thousand years pass.
  CountingApp& a = startApp({.maxGen = 1000000});
  EXPECT_EQ(menuKeyText(a.mainWindow(), ui::kFastId), "F");
  pressKey(a.mainWindow(), 'F');
  ASSERT_TRUE(a.fast());
  EXPECT_TRUE(contextMenu(a.mainWindow())[2].checked);

  click(a.mainButton(ui::kStartStopId));
  const int panels = a.panelDrawings();
  const int busy = a.busyDrawings();
  const auto start = std::chrono::steady_clock::now();
  // The 100000-pass bound stops the loop if Fast never reaches year 1000.
  for (int k = 0; k < 100000 && a.controller().run()->stats().year < 1000; ++k) loop();
  ASSERT_GE(a.controller().run()->stats().year, 1000);  // Fast goes on for a slice of time
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Two drawings of slack beyond 30 a second of measured time.
  EXPECT_LE(a.panelDrawings() - panels, 30 * seconds + 2) << "in " << seconds << " s";
  EXPECT_LE(a.busyDrawings() - busy, 30 * seconds + 2);

  click(a.mainButton(ui::kStartStopId));
  loop();
  // After stopping, one loop pass must draw the last year, so the panel matches a fresh drawing of
  // the run.
  EXPECT_EQ(a.statusBuffer()->readPixels(ui::kStatusArea), freshStatusPanel(*a.controller().run()))
      << "the last year is not shown";

  // Off again: every year is drawn.
  pressKey(a.mainWindow(), 'F');
  EXPECT_FALSE(a.fast());
  click(a.mainButton(ui::kStartStopId));
  const int before = a.panelDrawings();
  // With Fast off, each of the 20 passes draws the panel at least once.
  for (int k = 0; k < 20; ++k) loop();
  EXPECT_GE(a.panelDrawings() - before, 20);
}

TEST_F(Desktop, FastStillShowsTheEndMessage) {
  CountingApp& a = startApp({.maxGen = 2000});
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kFastId));
  click(a.mainButton(ui::kStartStopId));
  for (int k = 0; k < 100000 && !a.controller().finished(); ++k) loop();
  ASSERT_TRUE(a.controller().finished());
  // Some red pixels must appear in the 300 × 17 strip at y = 100 of the status buffer once the run
  // has finished.
  EXPECT_GT(pixelsOf(*a.statusBuffer(), {5, 100, 300, 17}, platform::kRed), 0);
}

}  // namespace
}  // namespace kestravin
