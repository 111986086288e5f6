// Runs saved from the main window's menu and opened again: the run comes back paused and goes
// on draw for draw as the saved run would have; a bad file is refused and changes nothing.
#include "ui/run_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "report/history_csv.h"
#include "ui/desktop_fixture.h"

namespace kestravin {
namespace {

using platform::testing::chooseMenuItem;
using platform::testing::click;
using test::CountingApp;

class RunFilesTest : public test::DesktopWithFileDialogs {
 protected:
  RunFilesTest() : test::DesktopWithFileDialogs("moment.run") {}
  void steps(CountingApp& a, int years) {
    for (int k = 0; k < years; ++k) {
      click(a.mainButton(ui::kStepId));
      // Each Step click is handled in the pass that follows it, so each step adds one year.
      pass();
    }
  }
  static std::string historyOf(const Simulation& run) {
    // The whole history as CSV, so one string comparison checks every year of two runs.
    return formatHistoryCsv(run.history(), run.stats().year);
  }
};

TEST_F(RunFilesTest, ASavedMomentComesBackPausedAndGoesOnAsItWould) {
  CountingApp& a = startApp({.maxGen = 1000});
  steps(a, 5);
  const BestPlayer best = a.controller().run()->bestEver();
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kSaveRunId));
  ASSERT_TRUE(std::filesystem::exists(folder / "moment.run"));
  steps(a, 10);
  const std::string later = historyOf(*a.controller().run());
  const BestPlayer laterBest = a.controller().run()->bestEver();
  // The seed is kept to show that opening brings back the saved seed, not a fresh one.
  const std::uint32_t seed = a.controller().run()->seed();

  // Resetting and changing field 2 to 33 make sure the opened file sets both the run and the
  // fields.
  click(a.mainButton(ui::kResetId));  // another run, another team
  a.optionControls().numberField(2).setText("33");
  // The open dialog answers with this path.
  opened = (folder / "moment.run").string();
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kOpenRunId));
  pass();
  ASSERT_NE(a.controller().run(), nullptr);
  EXPECT_EQ(a.controller().run()->stats().year, 5);
  EXPECT_EQ(a.controller().run()->seed(), seed);
  EXPECT_TRUE(a.controller().paused());
  EXPECT_EQ(a.optionControls().numberField(2).text(), "20") << "the fields show the run's";
  EXPECT_EQ(a.playerList().rowCount(), a.controller().run()->stats().population);
  EXPECT_EQ(a.controller().run()->bestEver(), best) << "the best of the run, living or not";
  steps(a, 10);
  // Ten steps from year 5 give the same history as the first run's ten steps did, so the saved
  // moment holds all the run's state, its random draws included.
  EXPECT_EQ(historyOf(*a.controller().run()), later);
  EXPECT_EQ(a.controller().run()->bestEver(), laterBest);
  EXPECT_TRUE(messages.empty());
}

TEST_F(RunFilesTest, ABadFileIsRefusedAndTheRunStays) {
  CountingApp& a = startApp();
  steps(a, 3);
  std::ofstream(folder / "bad.run") << "not a run file at all";
  opened = (folder / "bad.run").string();
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kOpenRunId));
  ASSERT_EQ(messages.size(), 1u);
  // The message names the file that was refused.
  EXPECT_NE(messages[0].find("bad.run: "), std::string::npos) << messages[0];
  EXPECT_EQ(a.controller().run()->stats().year, 3);
  // With no path the open dialog counts as cancelled, which adds no message.
  opened.reset();  // cancelled
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kOpenRunId));
  EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
}  // namespace kestravin
