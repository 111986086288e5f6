// The graph window watching runs evolve: a shown graph follows the run (at most 30 drawings a
// second, always its last year), or is drawn on demand only; Max, Avg and Min Fitness on one
// scale; curves kept from earlier runs drawn under the current one until forgotten.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "engine/fp_precision.h"
#include "ui/desktop_fixture.h"
#include "ui/graph_window.h"
#include "ui/kept_curves.h"
#include "ui/main_window.h"

namespace kestravin {
namespace {

using platform::Rgb;
using platform::testing::chooseMenuItem;
using platform::testing::click;
using platform::testing::contextMenu;
using platform::testing::userSelect;
using test::CountingApp;
using test::Desktop;

// Long enough that no run finds it in the years these tests simulate.
constexpr const char* kLongFit = "theevolutionofkestrelsoverthecenturies";
// The graph window's context-menu entries, in their order.
constexpr std::size_t kFollowEntry = 2;
constexpr std::size_t kTrioEntry = 3;
constexpr std::size_t kKeepEntry = 4;
constexpr std::size_t kForgetEntry = 5;
// The plot area below the title row, where the curves lie.
constexpr platform::Rect kPlot{46, 25, 350, 300};

std::vector<Rgb> graphPixels(CountingApp& a) {
  return a.graphBuffer()->readPixels(ui::kGraphArea);
}

// Graph k of the run drawn afresh, with the program's font.
std::vector<Rgb> freshGraph(const Simulation& run, int graphType) {
  auto buffer = test::testPlatform().createBuffer(ui::kGraphBufferSize);
  auto font = test::testPlatform().createFont({"Arial", 17});
  buffer->selectFont(font.get());
  ui::drawGraph(*buffer, run.team(), run.history(), graphType);
  std::vector<Rgb> pixels = buffer->readPixels(ui::kGraphArea);
  buffer->selectFont(nullptr);
  return pixels;
}

// How many pixels of the rectangle (the plot area by default) have the colour; read in one
// piece, which every backend does fast.
int countPixels(const platform::Buffer& buffer, Rgb color, const platform::Rect& r = kPlot) {
  int count = 0;
  for (const Rgb& c : buffer.readPixels(r)) count += c == color;
  return count;
}

// Two pictures of the graph area alike, or how many of their pixels differ.
testing::AssertionResult same(const std::vector<Rgb>& shown, const std::vector<Rgb>& expected) {
  if (shown.size() != expected.size()) return testing::AssertionFailure() << "sizes differ";
  std::size_t differ = 0;
  for (std::size_t k = 0; k < shown.size(); ++k) differ += shown[k] != expected[k];
  if (differ == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differ << " pixels differ";
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(Desktop, AShownGraphFollowsTheRunAndAlwaysShowsItsLastYear) {
  CountingApp& a = startApp({.maxGen = 1000000, .fitString = kLongFit});
  click(a.mainButton(ui::kGraphsId));
  const std::vector<platform::MenuItem> menu = contextMenu(a.graphWindow());
  ASSERT_EQ(menu.size(), 6u);
  EXPECT_EQ(menu[kFollowEntry].text, "Follow the run");
  EXPECT_TRUE(menu[kFollowEntry].checkable);
  EXPECT_TRUE(menu[kFollowEntry].checked) << "following is the default";

  // The curve moves on while the run advances, but is drawn at most 30 times a second.
  click(a.mainButton(ui::kStartStopId));
  std::vector<Rgb> shown = graphPixels(a);
  int changes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0;
       k < 200000 && (a.controller().run()->stats().year < 300 || secondsSince(start) < 0.25);
       ++k) {
    loop();
    std::vector<Rgb> now = graphPixels(a);
    if (now != shown) {
      ++changes;
      shown = std::move(now);
    }
  }
  const double seconds = secondsSince(start);
  ASSERT_FALSE(a.controller().paused()) << "the run ended early";
  EXPECT_GE(changes, 3) << "in " << seconds << " s";
  EXPECT_LE(changes, 30 * seconds + 2) << "in " << seconds << " s";

  // Stopped, stepped, reset: each time the window shows the run as it now stands.
  click(a.mainButton(ui::kStartStopId));
  loop();
  EXPECT_TRUE(same(graphPixels(a), freshGraph(*a.controller().run(), 2)))
      << "the last year is not shown";
  click(a.mainButton(ui::kStepId));
  loop();
  loop();
  EXPECT_TRUE(same(graphPixels(a), freshGraph(*a.controller().run(), 2))) << "after Step";
  click(a.mainButton(ui::kResetId));
  loop();
  ASSERT_EQ(a.controller().run()->stats().year, 0);
  EXPECT_TRUE(same(graphPixels(a), freshGraph(*a.controller().run(), 2))) << "after Reset";
}

TEST_F(Desktop, FollowingTurnedOffDrawsOnDemandAndAHiddenGraphIsNotDrawn) {
  CountingApp& a = startApp({.maxGen = 300, .fitString = kLongFit});
  click(a.mainButton(ui::kGraphsId));
  ASSERT_TRUE(chooseMenuItem(a.graphWindow(), ui::kFollowRunId));
  EXPECT_FALSE(contextMenu(a.graphWindow())[kFollowEntry].checked);
  const std::vector<Rgb> atStart = graphPixels(a);
  click(a.mainButton(ui::kStartStopId));
  for (int k = 0; k < 5000 && !a.controller().finished(); ++k) loop();
  ASSERT_TRUE(a.controller().finished());
  loop();
  EXPECT_TRUE(same(graphPixels(a), atStart)) << "drawn though not following";

  // Picking a graph draws it, with the years simulated so far.
  userSelect(a.graphList(), 0);
  EXPECT_TRUE(same(graphPixels(a), freshGraph(*a.controller().run(), 0)));

  // Reset leaves it as it is; following again draws it at once, and the run's end is shown.
  const std::vector<Rgb> picked = graphPixels(a);
  click(a.mainButton(ui::kResetId));
  loop();
  EXPECT_TRUE(same(graphPixels(a), picked));
  ASSERT_TRUE(chooseMenuItem(a.graphWindow(), ui::kFollowRunId));
  EXPECT_TRUE(same(graphPixels(a), freshGraph(*a.controller().run(), 0)));
  click(a.mainButton(ui::kStartStopId));
  for (int k = 0; k < 5000 && !a.controller().finished(); ++k) loop();
  ASSERT_TRUE(a.controller().finished());
  loop();
  EXPECT_TRUE(same(graphPixels(a), freshGraph(*a.controller().run(), 0))) << "the end is not shown";

  // Hidden, the graph is not drawn, however the run goes.
  click(a.graphOkButton());
  const std::vector<Rgb> hidden = graphPixels(a);
  click(a.mainButton(ui::kResetId));
  click(a.mainButton(ui::kStartStopId));
  for (int k = 0; k < 50; ++k) loop();
  click(a.mainButton(ui::kStartStopId));
  loop();
  EXPECT_TRUE(same(graphPixels(a), hidden));
}

TEST_F(Desktop, BestMeanAndWorstFitnessShareOneScaleInThreeColours) {
  CountingApp& a = startApp({.fitString = kLongFit});
  click(a.mainButton(ui::kGraphsId));
  for (int k = 0; k < 40; ++k) {
    click(a.mainButton(ui::kStepId));
    loop();
  }
  ASSERT_EQ(a.controller().run()->stats().year, 40);
  EXPECT_EQ(contextMenu(a.graphWindow())[kTrioEntry].text, "Best, mean and worst fitness");
  ASSERT_TRUE(chooseMenuItem(a.graphWindow(), ui::kFitnessTrioId));
  ASSERT_TRUE(a.fitnessTrio());
  EXPECT_TRUE(contextMenu(a.graphWindow())[kTrioEntry].checked);
  EXPECT_FALSE(contextMenu(a.graphWindow())[kKeepEntry].enabled) << "nothing to keep";
  const platform::Buffer& buffer = *a.graphBuffer();
  for (const Rgb color : {ui::kBestColor, ui::kMeanColor, ui::kWorstColor}) {
    EXPECT_GT(countPixels(buffer, color), 20) << testing::PrintToString(color);
    EXPECT_GT(countPixels(buffer, color, {100, 6, 340, 17}), 0) << "legend";
  }
  EXPECT_EQ(countPixels(buffer, ui::kCurveColor, ui::kGraphArea), 0);
  // One scale, bestMaxFitness: the worst curve, drawn last, lies exactly where the Min Fitness
  // graph draws its curve, and the best where the Max Fitness graph draws its.
  const Simulation& run = *a.controller().run();
  const std::vector<Rgb> maxGraph = freshGraph(run, 0);
  const std::vector<Rgb> minGraph = freshGraph(run, 1);
  const std::vector<Rgb> shown = buffer.readPixels(ui::kGraphArea);
  for (int y = kPlot.y; y < kPlot.y + kPlot.h; ++y) {
    for (int x = kPlot.x; x < kPlot.x + kPlot.w; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * ui::kGraphArea.w + x);
      ASSERT_EQ(shown[at] == ui::kWorstColor, minGraph[at] == ui::kCurveColor) << x << "," << y;
      if (shown[at] == ui::kBestColor) {
        ASSERT_EQ(maxGraph[at], ui::kCurveColor) << x << "," << y;
      }
    }
  }

  // Picking a row goes back to that graph, drawn as ever.
  userSelect(a.graphList(), 7);
  EXPECT_FALSE(a.fitnessTrio());
  EXPECT_EQ(a.graphType(), 7);
  EXPECT_TRUE(same(graphPixels(a), freshGraph(run, 7)));
  // And unticking the entry goes back to the graph picked last, its row selected again.
  ASSERT_TRUE(chooseMenuItem(a.graphWindow(), ui::kFitnessTrioId));
  EXPECT_EQ(a.graphList().selectedRow(), -1);
  ASSERT_TRUE(chooseMenuItem(a.graphWindow(), ui::kFitnessTrioId));
  EXPECT_EQ(a.graphList().selectedRow(), 7);
  EXPECT_TRUE(same(graphPixels(a), freshGraph(run, 7)));
}

// The curve as the plain polyline through every point, against the one drawn by columns: the
// same pixels, for short and long runs and every kind of series and scale.
TEST(GraphCurve, DrawnByColumnsPaintsThePixelsOfThePolyline) {
  std::uint32_t state = 12345;
  const auto random = [&state](int range) {
    state = state * 1103515245u + 12345u;
    return static_cast<std::int32_t>((state >> 8) % static_cast<std::uint32_t>(range));
  };
  for (const std::int32_t points : {1, 2, 3, 349, 351, 700, 5000, 100000}) {
    for (int shape = 0; shape < 6; ++shape) {
      // Flat, a walk, noise beyond both ends of the scale, noise with values so far beyond
      // it that their quotients leave the 32-bit range, a scale of 0, a negative scale.
      const std::int32_t scale = shape < 3 ? 1000 : shape == 3 ? 100 : shape == 4 ? 0 : -100;
      std::vector<std::int32_t> values(static_cast<std::size_t>(points));
      std::int32_t walk = 500;
      for (std::int32_t& v : values) {
        walk += random(41) - 20;
        v = shape == 0 ? 300 : shape == 1 ? walk : random(1200) - 100;
        if (shape == 3) v = random(3) == 0 ? 2'000'000'000 - random(1000) : random(100);
        if (shape >= 4) v = random(100);
      }
      const auto entry = [&](std::int32_t i) { return values[static_cast<std::size_t>(i)]; };
      auto plain = test::testPlatform().createBuffer(ui::kGraphBufferSize);
      plain->setPen(ui::kCurveColor);
      const DoubleArithmetic doubles;  // the points in doubles, as the graph computes them
      for (std::int32_t i = 0; i < points; ++i) {
        const platform::Point p = ui::graphPoint(i, entry(i), points, scale, 350, 300, 45, 25);
        if (i == 0) plain->moveTo(p);
        plain->lineTo(p);
      }
      auto columns = test::testPlatform().createBuffer(ui::kGraphBufferSize);
      ui::drawGraphCurve(*columns, entry, points, points, scale, ui::kCurveColor);
      EXPECT_TRUE(same(columns->readPixels(ui::kGraphArea), plain->readPixels(ui::kGraphArea)))
          << points << " points, shape " << shape;
    }
  }
}

TEST(KeptCurveLegend, NamesTheSeedAndTheParametersThatDiffer) {
  ui::KeptCurve kept;
  kept.seed = 4294967295u;
  kept.params.mutation = 20;
  kept.params.maxGen = 500;
  kept.params.fitString = "Kestrel";
  SimParams current = kept.params;
  EXPECT_EQ(ui::keptCurveLegend(kept, &current), "Seed 4294967295");
  EXPECT_EQ(ui::keptCurveLegend(kept, nullptr), "Seed 4294967295");
  current.mutation = 10;
  current.maxGen = 900;
  EXPECT_EQ(ui::keptCurveLegend(kept, &current), "Seed 4294967295: Mutation 20, Max Gen 500");
  current = kept.params;
  kept.params.fitString = "abcdefghijklmnop";
  EXPECT_EQ(ui::keptCurveLegend(kept, &current), "Seed 4294967295: FitString abcdefghij...");
}

TEST_F(Desktop, KeptCurvesOutliveResetAndOkUntilForgotten) {
  std::uint32_t next = 100;
  seeds = [&next] { return next++; };
  CountingApp& a = startApp({.fitString = kLongFit});
  click(a.mainButton(ui::kGraphsId));
  userSelect(a.graphList(), 0);
  const auto runYears = [&](int years) {
    for (int k = 0; k < years; ++k) {
      click(a.mainButton(ui::kStepId));
      loop();
    }
  };
  EXPECT_FALSE(contextMenu(a.graphWindow())[kKeepEntry].enabled) << "year 0 has no curve";
  EXPECT_FALSE(contextMenu(a.graphWindow())[kForgetEntry].enabled);
  runYears(60);
  ASSERT_TRUE(chooseMenuItem(a.graphWindow(), ui::kKeepCurveId));
  ASSERT_EQ(a.keptCurves().curves().size(), 1u);
  const ui::KeptCurve& first = a.keptCurves().curves().front();
  EXPECT_EQ(first.seed, 100u);
  EXPECT_EQ(first.values.size(), 60u);
  const Rgb firstColor = ui::kKeptColors[static_cast<std::size_t>(first.colorIndex)];

  // After a Reset the kept curve stands alone, drawn in its colour.
  click(a.mainButton(ui::kResetId));
  loop();
  ASSERT_EQ(a.controller().run()->stats().year, 0);
  EXPECT_GT(countPixels(*a.graphBuffer(), firstColor), 60);
  // And after Ok with another Mutation, which the legend names.
  a.optionControls().numberField(0).setText("25");
  click(a.optionControls().okButton());
  loop();
  ASSERT_EQ(a.controller().run()->params().mutation, 25);
  ASSERT_EQ(a.keptCurves().curves().size(), 1u);
  EXPECT_EQ(ui::keptCurveLegend(a.keptCurves().curves().front(), &a.controller().run()->params()),
            "Seed 100: Mutation 10");
  EXPECT_GT(countPixels(*a.graphBuffer(), firstColor), 60);
  EXPECT_EQ(contextMenu(a.graphWindow())[kForgetEntry].text, "Forget kept curves");
  EXPECT_TRUE(contextMenu(a.graphWindow())[kForgetEntry].enabled);

  // Kept only on their own graph.
  userSelect(a.graphList(), 2);
  EXPECT_EQ(countPixels(*a.graphBuffer(), firstColor), 0);
  userSelect(a.graphList(), 0);

  // Three at most, each in a colour of its own; the fourth replaces the oldest.
  for (int k = 0; k < 3; ++k) {
    runYears(30 + 10 * k);
    ASSERT_TRUE(chooseMenuItem(a.graphWindow(), ui::kKeepCurveId));
    click(a.mainButton(ui::kResetId));
    loop();
  }
  ASSERT_EQ(a.keptCurves().curves().size(), 3u);
  EXPECT_NE(a.keptCurves().curves().front().seed, 100u);
  std::set<int> colors;
  for (const ui::KeptCurve& kept : a.keptCurves().curves()) {
    colors.insert(kept.colorIndex);
    EXPECT_GT(
        countPixels(*a.graphBuffer(), ui::kKeptColors[static_cast<std::size_t>(kept.colorIndex)]),
        20);
  }
  EXPECT_EQ(colors.size(), 3u);

  ASSERT_TRUE(chooseMenuItem(a.graphWindow(), ui::kForgetCurvesId));
  EXPECT_TRUE(a.keptCurves().empty());
  for (const Rgb color : ui::kKeptColors) EXPECT_EQ(countPixels(*a.graphBuffer(), color), 0);
  EXPECT_TRUE(same(graphPixels(a), freshGraph(*a.controller().run(), 0)));
}

}  // namespace
}  // namespace kestravin
