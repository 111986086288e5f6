// The windows that explain a run: the help window, and the best player against the target.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/random.h"
#include "support/recording_surface.h"
#include "ui/best_player_view.h"
#include "ui/best_player_window.h"
#include "ui/desktop_fixture.h"
#include "ui/help_text.h"
#include "ui/help_window.h"

namespace kestravin {
namespace {

using platform::testing::chooseMenuItem;
using platform::testing::click;
using platform::testing::contextMenu;
using platform::testing::menuKeyText;
using platform::testing::pressKey;
using test::CountingApp;
using test::Desktop;

// helpLines(58) wraps the help text at 58 columns. Each line must fit that width, and the first
// line must be the program name followed by programVersion(). Every option label and the listed
// phrases are then searched for in the joined text.
TEST(HelpText, ExplainsEveryParameterInLinesThatFit) {
  const std::vector<std::string> lines = ui::helpLines(58);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], std::string("Kestravin ") + ui::programVersion());
  std::string all;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 58u) << line;
    // Joining with a single space rebuilds a phrase such as "target fitness" even when the wrap
    // put its two words on different lines, so the search below does not depend on where lines
    // break.
    all += line + " ";
  }
  // Every label of the options window starts a sentence of its own.
  for (const char* label :
       {"FitString:", "Mutation:", "Team Size:", "Age Start:", "Age Death:", "Fit Death:",
        "Birth Chance:", "Max Gen:", "Start Year:", "Max Pop:", "Output to File:"}) {
    EXPECT_NE(all.find(label), std::string::npos) << label;
  }
  for (const char* word : {"chromosome", "target fitness", "THINGS TO TRY", "5. "}) {
    EXPECT_NE(all.find(word), std::string::npos) << word;
  }
}

// The help window starts hidden. Both F1 and the kHelpId menu entry show it, and the menu reports
// F1 as that entry's key.
TEST_F(Desktop, F1AndTheMenuOpenTheHelp) {
  CountingApp& a = startApp();
  EXPECT_FALSE(a.helpWindow().visible());
  EXPECT_EQ(menuKeyText(a.mainWindow(), ui::kHelpId), "F1");
  pressKey(a.mainWindow(), platform::kKeyF1);
  EXPECT_TRUE(a.helpWindow().visible());
  EXPECT_EQ(a.helpText().rowText(0), std::string("Kestravin ") + ui::programVersion());
  // More than 40 rows shows the whole text was loaded, not just its heading.
  EXPECT_GT(a.helpText().rowCount(), 40);
  // Hiding the window first makes the next check mean something: if it stayed visible, the menu
  // choice would pass without doing anything.
  a.helpWindow().hide();
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kHelpId));
  EXPECT_TRUE(a.helpWindow().visible());
}

// The texts drawn in kMatchColor, and the cells underlined, as "x,y".
std::vector<std::string> marked(const test::RecordingSurface& surface) {
  std::vector<std::string> out;
  for (const std::string& op : surface.ops) {
    // Text ops carry " green " before the drawn character, while line ops end in " green" with
    // nothing after it, hence the two different searches.
    if (op.rfind("text ", 0) == 0 && op.find(" green ") != std::string::npos) out.push_back(op);
    if (op.rfind("line ", 0) == 0 && op.find(" green") != std::string::npos) out.push_back(op);
  }
  return out;
}

// Target "Kestrel" is drawn at y 20 and the chromosome "Kxstrxl" at y 37, in cells 13 pixels apart
// starting at x 5. Positions 0, 2, 3, 4 and 6 match, giving x 5, 31, 44, 57 and 83. Each match
// gets a 12-pixel underline at y 55, from x to x+11.
TEST(BestPlayerView, MarksExactlyTheMatchingCharactersByColourAndLine) {
  test::RecordingSurface surface;
  const int below = ui::drawMatchedRows(surface, {5, 20}, "Kestrel", "Kxstrxl");
  EXPECT_EQ(below, 60);
  // K, s, t, r and l match: each green and underlined; x and x are blue, not underlined.
  EXPECT_THAT(
      marked(surface),
      testing::ElementsAre("text 5,37 green K", "line 5,55-16,55 green", "text 31,37 green s",
                           "line 31,55-42,55 green", "text 44,37 green t", "line 44,55-55,55 green",
                           "text 57,37 green r", "line 57,55-68,55 green", "text 83,37 green l",
                           "line 83,55-94,55 green"));
  // The mismatched 'x' at position 1 (x 18) stays blue, and the target row at y 20 is blue
  // throughout.
  EXPECT_THAT(surface.texts(), testing::Contains("18,37 blue x"));
  EXPECT_THAT(surface.texts(), testing::Contains("5,20 blue K"));
}

// With 130 characters the cells run onto a second row at y 40. When the string does not fit, a
// note at y 120 says how many characters were shown, here 114 of 130.
TEST(BestPlayerView, LongStringsWrapAndSayWhatIsLeftOut) {
  test::RecordingSurface surface;
  const std::string target(130, 'a');
  ui::drawMatchedRows(surface, {0, 0}, target, target);
  EXPECT_THAT(surface.texts(), testing::Contains("0,40 blue a")) << "the second row";
  EXPECT_THAT(surface.texts(), testing::Contains("0,120 blue (the first 114 of 130 characters)"));
}

// The best of the run is passed as its own BestPlayer record whose id 999 is not in the team. Its
// id, year, fitness and parents must therefore be drawn from that record. The 4 players made from
// seed 3 give 4 distinct chromosomes.
TEST(BestPlayerView, TheBestOfTheRunIsShownAfterItDies) {
  Team team;
  team.installFitString("Kestrel");
  Random rng;
  rng.randomInit(3);
  createTeam(team, 4, rng);
  BestPlayer gone;
  gone.id = 999;  // no longer in the team
  gone.bornYear = 2003;
  gone.fitness = 321;
  gone.parent1Id = 5;
  gone.parent2Id = 6;
  gone.chromosome = "Kestrel";
  const Diversity diversity{4, 0.5};
  test::RecordingSurface surface;
  ui::drawBestPlayer(surface, {&team, &gone, diversity, nullptr});
  std::vector<std::string> texts;
  // Dropping the leading "x,y " position makes the checks independent of where each line is drawn.
  for (const std::string& text : surface.texts()) texts.push_back(text.substr(text.find(' ') + 1));
  EXPECT_THAT(texts, testing::Contains("blue Best of the run: ID 999, born 2003,"));
  EXPECT_THAT(texts, testing::Contains("blue fitness 321, parents 5 and 6"));
  EXPECT_THAT(texts, testing::Contains("blue Distinct chromosomes: 4 of 4 players"));
  EXPECT_THAT(texts,
              testing::Contains(
                  "blue Diversity: 0.5000 (0: all alike, 1: every two differ in every gene)"));
}

// Every number is set to the extreme of a 32-bit int to give the most digits. Player ids are
// counted down by k so they stay distinct. Nothing may then reach the rightmost 6 columns of
// kBestArea.
TEST_F(Desktop, TheLongestIdsStayInsideTheBestPlayerWindow) {
  CountingApp& a = startApp({.fitString = "Kestrel"});
  pressKey(a.mainWindow(), 'B');
  Team team;
  team.installFitString("Kestrel");
  Random rng;
  rng.randomInit(3);
  createTeam(team, 4, rng);
  for (std::size_t k = 0; k < team.players.size(); ++k) {
    Player& p = team.players[k];
    p.id = p.parent1Id = p.parent2Id = 2147483647 - static_cast<std::int32_t>(k);
    p.age = p.fitness = 2147483647;
  }
  team.stats.bestId = team.players[0].id;
  BestPlayer best;
  best.id = best.fitness = best.parent1Id = best.parent2Id = -2147483647;
  best.bornYear = -2147483647;
  best.chromosome = "Kestrel";
  ui::drawBestPlayer(*a.bestBuffer(), {&team, &best, {4, 0.5}, nullptr});
  const platform::Rect rightEdge{ui::kBestArea.w - 6, 0, 6, ui::kBestArea.h};
  EXPECT_EQ(nonBlackPixels(*a.bestBuffer(), rightEdge), 0) << "a line runs out";
}

TEST_F(Desktop, BOpensTheBestPlayerWhichFollowsTheRun) {
  CountingApp& a = startApp({.maxGen = 100000, .fitString = "Kestrel"});
  EXPECT_FALSE(a.bestWindow().visible());
  EXPECT_EQ(menuKeyText(a.mainWindow(), ui::kBestPlayerId), "B");
  pressKey(a.mainWindow(), 'B');
  ASSERT_TRUE(a.bestWindow().visible());
  // This rectangle covers the chromosome row at y 37 (as in drawMatchedRows above), one full row
  // of cells wide.
  const platform::Rect chromosomes{5, 37, ui::kBestCellsPerRow * ui::kBestCell, 17};
  // A snapshot taken before stepping, so the test can show the window was redrawn as the run
  // advanced.
  const auto before = a.bestBuffer()->readPixels(ui::kBestArea);
  for (int k = 0; k < 200 && !a.controller().finished(); ++k) {
    click(a.mainButton(ui::kStepId));
    pass();
  }
  EXPECT_NE(a.bestBuffer()->readPixels(ui::kBestArea), before) << "not redrawn with the run";
  EXPECT_GT(pixelsOf(*a.bestBuffer(), chromosomes, ui::kMatchColor), 0)
      << "after 200 years some character matches";
  // The window shows the buffer unchanged at an offset of 5,5.
  EXPECT_EQ(
      platform::testing::shownPixels(a.bestWindow(), {5, 5, ui::kBestArea.w, ui::kBestArea.h}),
      a.bestBuffer()->readPixels(ui::kBestArea));
}

}  // namespace
}  // namespace kestravin
