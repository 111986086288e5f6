// The desktop program on the test platform (Qt offscreen, Win32 under Wine, or the web page in
// a browser): start-up, routing, the panels' pixels, shutdown.
#include "ui/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ui/desktop_fixture.h"
#include "ui/graph_window.h"
#include "ui/player_view.h"

namespace kestravin {
namespace {

using platform::Point;
using platform::Rect;
using platform::testing::click;
using platform::testing::pixel;
using platform::testing::shownPixel;
using platform::testing::userSelect;
using test::Consts;
using test::constsText;
using test::CountingApp;
using test::Desktop;
using test::readFile;
using ::testing::ElementsAre;

TEST_F(Desktop, StartUpShowsTheMainWindowWithItsControlsAndTheFounders) {
  CountingApp& a = startApp();
  // messages collects every message box shown; empty means start-up had nothing to report.
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(drawingsAtStartUp, 1);
  EXPECT_EQ(a.statusDrawings, 2) << "and once more after the first paint of the window";

  EXPECT_EQ(a.mainWindow().className(), "MAINCLASS");
  EXPECT_EQ(a.mainWindow().title(), "Kestravin");
  EXPECT_EQ(a.optionsWindow().className(), "OPTCLASS");
  EXPECT_EQ(a.optionsWindow().title(), "Options");
  EXPECT_EQ(a.graphWindow().className(), "GRAPHCLASS");
  EXPECT_EQ(a.graphWindow().title(), "Genetic Graphs");
  EXPECT_EQ(a.playerPanel().className(), "PLAYERCLASS");
  EXPECT_EQ(a.busyIndicator().className(), "STATUSCLASS");
  EXPECT_TRUE(a.mainWindow().visible());
  EXPECT_FALSE(a.optionsWindow().visible());
  EXPECT_FALSE(a.graphWindow().visible());

  // The stated sizes are outer sizes: the client area is what the frame leaves.
  EXPECT_EQ(a.mainWindow().outerRect(), (Rect{0, 0, 500, 525}));
  EXPECT_EQ(a.optionsWindow().outerRect(), (Rect{100, 100, 400, 250}));
  EXPECT_EQ(a.graphWindow().outerRect(), (Rect{50, 50, 450, 450}));
  // Only bounds are checked for the client width, since the frame's thickness belongs to the
  // platform: under 500 and over 450.
  const Rect client = a.mainWindow().clientRect();
  EXPECT_LE(client.w, 500);
  EXPECT_GT(client.w, 450);
  // The buttons stand in two rows, at y 130 and 160, each 100 by 25.
  EXPECT_EQ(a.mainButton(ui::kStartStopId).geometry(), (Rect{5, 130, 100, 25}));
  EXPECT_EQ(a.mainButton(ui::kResetId).geometry(), (Rect{110, 130, 100, 25}));
  EXPECT_EQ(a.mainButton(ui::kOptionsId).geometry(), (Rect{350, 130, 100, 25}));
  EXPECT_EQ(a.mainButton(ui::kStepId).geometry(), (Rect{5, 160, 100, 25}));
  EXPECT_EQ(a.mainButton(ui::kGraphsId).geometry(), (Rect{350, 160, 100, 25}));
  EXPECT_EQ(a.mainButton(ui::kStepId).text(), "Step");
#ifdef _WIN32
  // Without "no integral height" among its styles, Windows rounds a list box's height down to
  // whole rows.
  const Rect list = a.playerList().geometry();
  // Only x, y and width are compared exactly; the height is only required to lie between 80 and
  // 100.
  EXPECT_EQ((Rect{list.x, list.y, list.w, 100}), (Rect{5, 220, 400, 100}));
  EXPECT_GT(list.h, 80);
  EXPECT_LE(list.h, 100);
#else
  EXPECT_EQ(a.playerList().geometry(), (Rect{5, 220, 400, 100}));
#endif
  // Bordered children: the client area lies one pixel inside.
  EXPECT_EQ(a.playerPanel().clientRect(), (Rect{6, 331, 398, 148}));
  EXPECT_EQ(a.busyIndicator().clientRect(), (Rect{351, 191, 168, 15}));
  EXPECT_EQ(a.optionControls().fitStringField().geometry(), (Rect{125, 0, 250, 17}));
  // numberField takes an index; the other checks use 1 for mutationDiv, 2 for teamSize, 10 for
  // maxGen and 11 for startYear.
  EXPECT_EQ(a.optionControls().numberField(12).geometry(), (Rect{125, 180, 55, 17}));
  EXPECT_EQ(a.optionControls().outputToFileBox().geometry(), (Rect{250, 40, 115, 17}));
  EXPECT_FALSE(a.optionControls().outputToFileBox().checked());
  EXPECT_EQ(a.graphOkButton().geometry(), (Rect{5, 350, 75, 25}));
  EXPECT_EQ(a.graphList().geometry(), (Rect{85, 350, 300, 50}));

  // The loaded values are in the fields.
  EXPECT_EQ(a.optionControls().fitStringField().text(), "Kestrel");
  // Field 10 is maxGen, holding the loaded 500.
  EXPECT_EQ(a.optionControls().numberField(10).text(), "500");

  // The founders, in order, with their ids as row data.
  const Team& team = a.controller().run()->team();
  ASSERT_EQ(a.playerList().rowCount(), 20);
  for (int row = 0; row < 20; ++row) {
    EXPECT_EQ(a.playerList().rowText(row), ui::playerRowText(team, static_cast<std::size_t>(row)));
    // Row data is the player's id, counted from 1, so row 0 carries id 1.
    EXPECT_EQ(a.playerList().rowData(row), row + 1);
  }
  // No row is selected at start, which leaves the player panel black in a later check.
  EXPECT_EQ(a.playerList().selectedRow(), -1);

  // Eight graphs are listed, each row's data equal to its index, and row 2 is chosen from the
  // start.
  ASSERT_EQ(a.graphList().rowCount(), 8);
  EXPECT_EQ(a.graphList().rowText(2), "Graph Total Population");
  EXPECT_EQ(a.graphList().rowData(7), 7);
  EXPECT_EQ(a.graphList().selectedRow(), 2);
}

// Each room adds its own entries to the main window's menu: two with one id would both answer
// to whichever the shell finds first.
TEST_F(Desktop, EveryMainMenuEntryHasAnIdOfItsOwn) {
  CountingApp& a = startApp();
  std::map<int, std::string> seen;
  for (const platform::MenuItem& item : platform::testing::contextMenu(a.mainWindow())) {
    // Separators carry id 0 and may repeat, so they are skipped.
    if (item.id == 0) continue;  // a separator
    // emplace refuses a repeated id and points at the earlier entry, whose text goes into the
    // failure message.
    const auto [at, fresh] = seen.emplace(item.id, item.text);
    EXPECT_TRUE(fresh) << "\"" << item.text << "\" and \"" << at->second << "\" share id "
                       << item.id;
  }
}

TEST_F(Desktop, StatusPanelSeparatorAndBlueTextReachTheScreen) {
  CountingApp& a = startApp();
  const platform::Buffer& status = *a.statusBuffer();
  // The separator is a blue row at y 32 from x 5 to 489; the black pixels at 4 and 490 fix both
  // its ends.
  for (int x = 5; x <= 489; ++x) ASSERT_EQ(pixel(status, {x, 32}), platform::kBlue) << x;
  EXPECT_EQ(pixel(status, {4, 32}), platform::kBlack);
  EXPECT_EQ(pixel(status, {490, 32}), platform::kBlack);
  EXPECT_GT(pixelsOf(status, {5, 0, 80, 15}, platform::kBlue), 0) << "the year";
  // Text is drawn in its colour only: nothing but black and blue in the panel.
  EXPECT_EQ(pixelsOf(status, {0, 0, 500, 120}, platform::kBlue) +
                pixelsOf(status, {0, 0, 500, 120}, platform::kBlack),
            500 * 120);

  // shownPixel reads what the window shows rather than the buffer, proving the buffer reached the
  // screen.
  EXPECT_EQ(shownPixel(a.mainWindow(), {5, 32}), platform::kBlue);
  EXPECT_EQ(shownPixel(a.mainWindow(), {490, 32}), platform::kBlack);
  EXPECT_EQ(shownPixel(a.mainWindow(), {300, 110}), platform::kBlack);
}

TEST_F(Desktop, StepSimulatesOneYearAndFillsTheList) {
  CountingApp& a = startApp();
  const std::int32_t busyBefore = a.busyState().step;
  click(a.mainButton(ui::kStepId));
  pass();
  pass();
  EXPECT_EQ(a.controller().run()->team().stats.year, 1);
  EXPECT_TRUE(a.controller().paused());
  EXPECT_EQ(a.playerList().rowCount(), a.controller().run()->team().stats.population);
  // The busy indicator cycles through 9 steps and a year moves it 5, so from step 4 a year ends at
  // (4 + 5) % 9 = 0.
  EXPECT_EQ(a.busyState().step, (busyBefore + 5) % 9) << "five ticks in a year";
}

TEST_F(Desktop, StartStopEmptiesTheListWhileRunningAndRefillsIt) {
  CountingApp& a = startApp();
  // While running the list is emptied at once and not refilled year by year.
  click(a.mainButton(ui::kStartStopId));
  EXPECT_FALSE(a.controller().paused());
  EXPECT_EQ(a.playerList().rowCount(), 0);
  // Each pass advances one year while running, so five passes reach year 5.
  for (int k = 0; k < 5; ++k) pass();
  EXPECT_EQ(a.controller().run()->team().stats.year, 5);
  EXPECT_EQ(a.playerList().rowCount(), 0);
  click(a.mainButton(ui::kStartStopId));
  EXPECT_TRUE(a.controller().paused());
  // After stopping, one pass refills the list without advancing the year.
  pass();
  EXPECT_EQ(a.controller().run()->team().stats.year, 5);
  EXPECT_EQ(a.playerList().rowCount(), a.controller().run()->team().stats.population);
}

TEST_F(Desktop, ResetStartsAFreshRunFromTheEditedFields) {
  CountingApp& a = startApp();
  click(a.mainButton(ui::kStepId));
  pass();
  a.optionControls().numberField(2).setText("7");  // teamSize
  click(a.mainButton(ui::kResetId));
  pass();
  EXPECT_EQ(a.controller().run()->team().stats.year, 0);
  EXPECT_EQ(a.controller().run()->params().teamSize, 7);
  EXPECT_EQ(a.playerList().rowCount(), 7);
  // An accepted reset also hides the options window.
  EXPECT_FALSE(a.optionsWindow().visible());

  // A refused reset changes nothing and says why.
  a.optionControls().numberField(1).setText("0");  // mutationDiv
  // The refused reset raises one message and keeps teamSize 7 from the last accepted reset.
  click(a.mainButton(ui::kResetId));
  EXPECT_EQ(a.controller().run()->params().teamSize, 7);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_THAT(messages[0],
              ::testing::StartsWith("Error!!! Mutation, second field: 0 is outside 1..65535"));
}

TEST_F(Desktop, OptionsAndGraphsButtonsShowTheirWindows) {
  CountingApp& a = startApp();
  click(a.mainButton(ui::kOptionsId));
  pass();
  EXPECT_TRUE(a.optionsWindow().visible());
  // Cancel hides the window at once, with no pass needed.
  click(a.optionControls().cancelButton());
  EXPECT_FALSE(a.optionsWindow().visible());

  click(a.mainButton(ui::kGraphsId));
  pass();
  EXPECT_TRUE(a.graphWindow().visible());
  // Blue pixels in the title strip show the graph was drawn when the window was shown.
  EXPECT_GT(pixelsOf(*a.graphBuffer(), {45, 6, 150, 17}, platform::kBlue), 0) << "the title";
  click(a.graphOkButton());
  EXPECT_FALSE(a.graphWindow().visible());
}

TEST_F(Desktop, EnterIsOkAndEscapeCancelsOrClosesTheSecondaryWindows) {
  using platform::testing::pressKey;
  CountingApp& a = startApp();
  // Escape in the options window: Cancel, the edited field back to the run's value.
  click(a.mainButton(ui::kOptionsId));
  pass();
  a.optionControls().numberField(2).setText("7");  // teamSize
  // Escape acts as Cancel, so field 2 goes back to the run's team size and no longer reads 7.
  pressKey(a.optionsWindow(), platform::kKeyEscape);
  pass();
  EXPECT_FALSE(a.optionsWindow().visible());
  EXPECT_NE(a.optionControls().numberField(2).text(), "7");
  // Enter: Ok, a new run from the fields.
  click(a.mainButton(ui::kOptionsId));
  pass();
  a.optionControls().numberField(2).setText("7");
  // Enter acts as Ok: the fields are accepted and a new run of 7 founders starts.
  pressKey(a.optionsWindow(), platform::kKeyEnter);
  pass();
  EXPECT_FALSE(a.optionsWindow().visible());
  EXPECT_EQ(a.controller().run()->params().teamSize, 7);

  click(a.mainButton(ui::kGraphsId));
  pass();
  ASSERT_TRUE(a.graphWindow().visible());
  pressKey(a.graphWindow(), platform::kKeyEscape);
  pass();
  EXPECT_FALSE(a.graphWindow().visible());
  // F1 in the main window opens the help window, which Escape closes like the others.
  pressKey(a.mainWindow(), platform::kKeyF1);
  pass();
  ASSERT_TRUE(a.helpWindow().visible());
  pressKey(a.helpWindow(), platform::kKeyEscape);
  pass();
  EXPECT_FALSE(a.helpWindow().visible());
}

TEST_F(Desktop, EndMessagesInTheirColours) {
  // The strip of the status panel where the end message is drawn.
  const Rect message{5, 100, 300, 20};
  {
    // maxGen 3 makes the run stop at its year limit, which is shown in red.
    CountingApp& a = startApp({.maxGen = 3});
    click(a.mainButton(ui::kStartStopId));
    passUntil([&] { return a.controller().finished(); });
    pass();
    EXPECT_GT(pixelsOf(*a.statusBuffer(), message, platform::kRed), 0);
    EXPECT_EQ(a.playerList().rowCount(), a.controller().run()->team().stats.population)
        << "final players";
  }
  {
    // A one-character fitness string: every founder is perfect.
    CountingApp& a = startApp({.fitString = "K"});
    // One pass is enough: the founders already reach the target, so the run is finished before it
    // starts, in green with no red.
    pass();
    EXPECT_TRUE(a.controller().finished());
    EXPECT_GT(pixelsOf(*a.statusBuffer(), message, platform::kGreen), 0);
    EXPECT_EQ(pixelsOf(*a.statusBuffer(), message, platform::kRed), 0);
  }
  {
    // With no founders the run ends at once, in red, with an empty list.
    CountingApp& a = startApp({.teamSize = 0});
    pass();
    EXPECT_GT(pixelsOf(*a.statusBuffer(), message, platform::kRed), 0);
    EXPECT_EQ(a.playerList().rowCount(), 0);
  }
}

TEST_F(Desktop, DetailsOfTheSelectedRowAndABlackPanelForNone) {
  CountingApp& a = startApp();
  // kPlayerArea is all black while no row is selected.
  EXPECT_EQ(nonBlackPixels(*a.playerBuffer(), ui::kPlayerArea), 0);
  // userSelect acts as the user would, so the chosen player's details are drawn in blue.
  userSelect(a.playerList(), 3);
  EXPECT_GT(pixelsOf(*a.playerBuffer(), {5, 5, 300, 135}, platform::kBlue), 0);
  pass();
  EXPECT_EQ(shownPixel(a.playerPanel(), {0, 0}), platform::kBlack);

  a.playerList().selectRow(-1);  // the program's own change draws nothing
  EXPECT_GT(nonBlackPixels(*a.playerBuffer(), ui::kPlayerArea), 0);
  // Drawing the details with no row selected clears the area back to black.
  a.drawPlayerDetails();
  EXPECT_EQ(nonBlackPixels(*a.playerBuffer(), ui::kPlayerArea), 0);
}

TEST_F(Desktop, CancelPutsTheFieldsBackAndOkAppliesThem) {
  CountingApp& a = startApp();
  click(a.mainButton(ui::kOptionsId));
  platform::EditField& maxGen = a.optionControls().numberField(10);
  maxGen.setText("77");
  click(a.optionControls().cancelButton());
  // Cancel writes the run's maxGen 500 back into the field and leaves the run as it was.
  EXPECT_EQ(maxGen.text(), "500");
  EXPECT_EQ(a.controller().run()->params().maxGen, 500);

  // A negative value goes into its field with its sign and comes back; five digits are read
  // whole.
  click(a.mainButton(ui::kOptionsId));
  a.optionControls().numberField(11).setText("-5");     // startYear
  a.optionControls().numberField(10).setText("10000");  // maxGen
  // "0042" is read as 42, giving a run of 42 founders.
  a.optionControls().numberField(2).setText("0042");    // teamSize
  // An empty fit string gives a run with the fit string HelloWorld, as checked below.
  a.optionControls().fitStringField().setText("");
  click(a.optionControls().okButton());
  pass();
  EXPECT_FALSE(a.optionsWindow().visible());
  EXPECT_EQ(a.controller().run()->params().startYear, -5);
  EXPECT_EQ(a.controller().run()->params().maxGen, 10000);
  EXPECT_EQ(a.controller().run()->team().stats.population, 42);
  EXPECT_EQ(a.controller().run()->team().fitString(), "HelloWorld");
  click(a.mainButton(ui::kOptionsId));
  click(a.optionControls().cancelButton());
  // After reopening and cancelling the field reads -5, so the sign survives being written back.
  EXPECT_EQ(a.optionControls().numberField(11).text(), "-5");
}

TEST_F(Desktop, RefusedOkKeepsTheRunAndTheWindowOpen) {
  CountingApp& a = startApp();
  click(a.mainButton(ui::kStepId));
  pass();
  click(a.mainButton(ui::kOptionsId));
  // 2000000 lies above maxGen's upper limit of 1000000.
  a.optionControls().numberField(10).setText("2000000");
  click(a.optionControls().okButton());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Error!!! Max Gen: 2000000 is outside 0..1000000");
  EXPECT_TRUE(a.optionsWindow().visible());
  EXPECT_EQ(a.controller().run()->team().stats.year, 1);
  // The refused Ok keeps the typed text, the open window and the year-1 run.
  EXPECT_EQ(a.optionControls().numberField(10).text(), "2000000");
}

TEST_F(Desktop, StartUpClampsUnusableValuesAndShowsThemOnce) {
  std::string text = constsText({});
  // 11 and 19 are the lengths of "MaxGen: 500" and "BirthChanceDiv: 100", so each replace swaps
  // exactly that entry.
  text.replace(text.find("MaxGen: 500"), 11, "MaxGen: -4");
  text.replace(text.find("BirthChanceDiv: 100"), 19, "BirthChanceDiv: 70000");
  std::ofstream(folder / "consts.txt") << text;
  CountingApp& a = startWith(folder / "consts.txt");
  // Both bad values are reported together in a single message.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_THAT(messages[0], ::testing::HasSubstr("Max Gen: -4 is outside 0..1000000"));
  EXPECT_THAT(messages[0],
              ::testing::HasSubstr("Birth Chance, second field: 70000 is outside 1..65535"));
  EXPECT_THAT(messages[0], ::testing::HasSubstr("The nearest valid values are used instead."));
  // Each value is clamped to the nearest end of its range, -4 to 0 and 70000 to 65535, and the
  // field shows the clamped value.
  EXPECT_EQ(a.controller().run()->params().maxGen, 0);
  EXPECT_EQ(a.controller().run()->params().birthChanceDiv, 65535);
  EXPECT_EQ(a.optionControls().numberField(10).text(), "0");
}

TEST_F(Desktop, TickedBoxCountsAtTheNextResetEvenAfterCancel) {
  CountingApp& a = startApp();
  click(a.mainButton(ui::kOptionsId));
  click(a.optionControls().outputToFileBox());
  click(a.optionControls().cancelButton());
  EXPECT_TRUE(a.optionControls().outputToFileBox().checked());
  // Ticking alone opens no report; the next reset opens generation 0.txt in the folder.
  EXPECT_FALSE(a.controller().reportOpen());
  click(a.mainButton(ui::kResetId));
  EXPECT_TRUE(a.controller().reportOpen());
  EXPECT_TRUE(std::filesystem::exists(folder / "generation 0.txt"));
}

TEST_F(Desktop, GraphListPicksTheGraphAndOkRedrawsTheDetails) {
  CountingApp& a = startApp();
  // Four steps give the history some years, so the graph has a curve to draw.
  for (int k = 0; k < 4; ++k) {
    click(a.mainButton(ui::kStepId));
    pass();
  }
  click(a.mainButton(ui::kGraphsId));
  const platform::Rgb curve = ui::kCurveColor;
  EXPECT_GT(pixelsOf(*a.graphBuffer(), ui::kGraphArea, curve), 0);
  pass();
  // The graph sits 5 pixels into the window, so the buffer's y-axis at x 45 shows at window x 50.
  EXPECT_EQ(shownPixel(a.graphWindow(), {5 + 45, 5 + 100}), platform::kBlue) << "the y-axis";

  userSelect(a.graphList(), 3);
  EXPECT_EQ(a.graphType(), 3);
  click(a.mainButton(ui::kResetId));
  // The chosen graph type survives a reset.
  EXPECT_EQ(a.graphType(), 3);
  EXPECT_EQ(a.graphList().selectedRow(), 3);

  userSelect(a.playerList(), 0);
  click(a.graphOkButton());
  EXPECT_FALSE(a.graphWindow().visible());
  // Ok hides the graph window and redraws the details of the selected player.
  EXPECT_GT(pixelsOf(*a.playerBuffer(), {5, 5, 300, 135}, platform::kBlue), 0);
}

TEST(GraphPixels, CurvePointsOnTheBuffer) {
  // A graph buffer is drawn directly, with no window.
  auto buffer = test::testPlatform().createBuffer(ui::kGraphBufferSize);
  Team team;
  team.installFitString("Kestrel");
  History history;
  history.allocHistory(10);
  for (int y = 0; y <= 10; ++y) {
    team.stats.year = y;
    // Population is 20 every year except year 3, which has 50; history holds years 0 to 10.
    team.stats.population = y == 3 ? 50 : 20;
    team.stats.avgFitness = 12.9f;
    history.recordHistory(team.stats);
  }
  team.stats.highestPop = 100;
  team.stats.bestAvgFitness = 25.6f;
  // Graph type 2 is the one listed as Graph Total Population.
  ui::drawGraph(*buffer, team, history, 2);
  // Entry 3 = 50 of 100 over 10 years lies at (150, 175); the next line starts there.
  EXPECT_EQ(pixel(*buffer, {150, 175}), ui::kCurveColor);
  EXPECT_EQ(pixel(*buffer, {45, 100}), platform::kBlue) << "the y-axis";
  EXPECT_EQ(pixel(*buffer, {394, 325}), platform::kBlue);
  EXPECT_EQ(pixel(*buffer, {396, 325}), platform::kBlack) << "the x-axis ends at its last tick";

  ui::drawGraph(*buffer, team, history, 7);  // 12.9 of 25.6 plots as 12 of 25
  EXPECT_EQ(pixel(*buffer, {45, 181}), ui::kCurveColor);

  // With the current year back at 0 nothing of the curve is drawn.
  team.stats.year = 0;
  ui::drawGraph(*buffer, team, history, 2);
  int curve = 0;
  for (int y = 0; y < 340; ++y) {
    for (int x = 0; x < 440; ++x) curve += pixel(*buffer, {x, y}) == ui::kCurveColor;
  }
  EXPECT_EQ(curve, 0) << "no curve before the first year";
}

TEST_F(Desktop, MissingConstantsFileIsShownAndTheDefaultsUsed) {
  // A missing constants file raises the defaults message and the run starts from the defaults,
  // with startYear 888.
  CountingApp& a = startWith(folder / "nothing-here.txt");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], "Error!!! Error opening consts.txt, all constants set to default");
  EXPECT_EQ(a.controller().run()->params().startYear, 888);
}

TEST_F(Desktop, AClassThatCannotBeRegisteredIsShownAndStartUpStops) {
  for (const auto& [cls, text] :
       {std::pair{"OPTCLASS", "Error registering option window class!"},
        std::pair{"PLAYERCLASS", "Error registering main window class!"}}) {
    messages.clear();
    // This platform wraps the test platform and refuses to register the named class.
    platform::testing::TestingPlatform refusing(test::testPlatform(), {cls});
    ui::Application a(refusing, {folder / "consts.txt", folder, {}});
    EXPECT_FALSE(a.start());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], std::string("Error!!! ") + text);
    // Each refused class gives its own message, then a second saying the program cannot start.
    EXPECT_THAT(messages[1], ::testing::HasSubstr("cannot start"));
  }
}

TEST_F(Desktop, LoopWaitsWhilePausedAndWakesForAnEvent) {
#ifdef __EMSCRIPTEN__
  // Skipped for the web page, where a pass never waits.
  GTEST_SKIP() << "a page's pass never waits: the page's own loop does, and its tests check it";
#endif
  CountingApp& a = startApp();
  // Three passes finish the start-up work, so nothing is left pending.
  for (int k = 0; k < 3; ++k) pass();
  EXPECT_FALSE(a.controller().hasPendingWork());
  std::atomic<bool> woke{false};
  // Another thread wakes the platform after 50 ms; a paused pass must block until then.
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    woke = true;
    test::testPlatform().wake();
  });
  // loopPass returns false, meaning the loop goes on after the wake.
  EXPECT_FALSE(a.loopPass());
  waker.join();
  EXPECT_TRUE(woke) << "the pass returned before anything woke it";
}

// Closing the main window: the run ends, every report is complete, the loop ends.
class Shutdown : public Desktop {
 protected:
  // Ticking the box and resetting opens generation 0.txt; the pass lets the new run write its
  // year-0 block.
  void tickAndReset(CountingApp& a) {
    click(a.optionControls().outputToFileBox());
    click(a.mainButton(ui::kResetId));
    pass();
    ASSERT_TRUE(a.controller().reportOpen());
  }
  void expectCompleteReport(int years) {
    const std::string text = readFile(folder / "generation 0.txt");
    int blocks = 0;
    // Each search starts one byte past the last match, so every block header is counted once.
    for (std::size_t at = text.find("**** Team Info"); at != std::string::npos;
         at = text.find("**** Team Info", at + 1)) {
      ++blocks;
    }
    // One block per year from 0 to the last, so years + 1, ending with the closing rule.
    EXPECT_EQ(blocks, years + 1);
    EXPECT_TRUE(text.ends_with("\r\n*******************************\r\n\r\n"));
  }
  void closeAndFinish(CountingApp& a) {
    a.mainWindow().close();
    EXPECT_TRUE(a.shutDown());
    // After shut down each pass returns true, so the loop cannot be started again.
    EXPECT_TRUE(pass()) << "the loop ends";
    EXPECT_TRUE(pass()) << "and stays ended";
  }
};

TEST_F(Shutdown, WhileARunGoesOn) {
  CountingApp& a = startApp();
  tickAndReset(a);
  click(a.mainButton(ui::kStartStopId));
  for (int k = 0; k < 4; ++k) pass();
  // The year is read before closing, since closing releases the run.
  const int years = a.controller().run()->team().stats.year;
  closeAndFinish(a);
  EXPECT_FALSE(a.controller().reportOpen());
  expectCompleteReport(years);
}

TEST_F(Shutdown, WhilePausedWithAReportOpen) {
  CountingApp& a = startApp();
  tickAndReset(a);
  click(a.mainButton(ui::kStepId));
  pass();
  closeAndFinish(a);
  // One step after the reset leaves blocks for years 0 and 1.
  expectCompleteReport(1);
}

TEST_F(Shutdown, WhenTheSystemAsksTheProgramToEnd) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "nothing asks a page to end";
#endif
  CountingApp& a = startApp();
  tickAndReset(a);
  click(a.mainButton(ui::kStartStopId));
  for (int k = 0; k < 4; ++k) pass();
  // The request may be heard on a later pass, so passes repeat for up to 10 seconds.
  platform::testing::requestTermination();
  // The request may come from another thread: passes go on until it has been heard.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!a.shutDown() && std::chrono::steady_clock::now() < limit) pass();
  ASSERT_TRUE(a.shutDown());
  const int years = a.controller().run() ? -1 : 0;
  EXPECT_EQ(years, 0) << "the run is released";
  EXPECT_TRUE(pass()) << "the loop ends";
  // The report still ends with its closing rule when shut down came from the system.
  const std::string text = readFile(folder / "generation 0.txt");
  EXPECT_TRUE(text.ends_with("\r\n*******************************\r\n\r\n"));
}

TEST_F(Shutdown, RightAfterStartUp) {
  CountingApp& a = startApp();
  closeAndFinish(a);
  // No report box was ticked, so closing leaves no report file behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "generation 0.txt"));
}

}  // namespace
}  // namespace kestravin
