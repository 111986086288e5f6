// The order Tab takes through the windows' controls, and the names their lists give assistive
// technology, on the test platform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ui/desktop_fixture.h"
#include "ui/platform/reading_order.h"

namespace kestravin {
namespace {

using platform::readingOrder;
using platform::Rect;
using platform::testing::accessibleName;
using platform::testing::click;
using platform::testing::giveFocus;
using platform::testing::hasFocus;
using platform::testing::pressTab;
using test::CountingApp;
using test::Desktop;

TEST(ReadingOrder, RowsTopToBottomThenColumnsLeftToRight) {
  // Two rows, the second given first; a control in the row's right column after the left one.
  const std::vector<Rect> rows = {
      {5, 40, 50, 17}, {60, 40, 50, 17}, {60, 0, 50, 17}, {5, 0, 50, 17}};
  EXPECT_THAT(readingOrder(rows), ::testing::ElementsAre(3, 2, 0, 1));
  // Fields in rows beside a column of buttons that overlaps two of them: the column is read
  // after the fields whose rows it spans.
  const std::vector<Rect> column = {{200, 20, 75, 25}, {200, 50, 75, 25}, {5, 0, 50, 17},
                                    {5, 20, 50, 17},   {5, 40, 50, 17},   {60, 40, 50, 17}};
  EXPECT_THAT(readingOrder(column), ::testing::ElementsAre(2, 3, 4, 5, 0, 1));
  // Overlapping both ways: by the top, then the left edge.
  const std::vector<Rect> heap = {{10, 10, 50, 50}, {0, 0, 50, 50}, {30, 0, 50, 50}};
  EXPECT_THAT(readingOrder(heap), ::testing::ElementsAre(1, 2, 0));
  EXPECT_TRUE(readingOrder({}).empty());
}

// The name of the control that has the focus among `controls`; "none" for none of them.
using Named = std::vector<std::pair<std::string, platform::Control*>>;
std::string focused(const Named& controls) {
  for (const auto& [name, control] : controls) {
    if (hasFocus(*control)) return name;
  }
  return "none";
}

// From the first control, Tab through all of them and round to the first again, then Shift+Tab
// back: the names in the order the focus took them.
std::vector<std::string> walk(platform::Window& window, const Named& controls, bool back) {
  giveFocus(*controls.front().second);
  std::vector<std::string> seen = {focused(controls)};
  for (std::size_t k = 0; k < controls.size(); ++k) {
    pressTab(window, back);
    seen.push_back(focused(controls));
  }
  return seen;
}

std::vector<std::string> namesOf(const Named& controls, bool back) {
  std::vector<std::string> names;
  for (const auto& [name, control] : controls) names.push_back(name);
  if (back) std::reverse(names.begin() + 1, names.end());
  names.push_back(names.front());
  return names;
}

TEST_F(Desktop, TabTakesEachWindowsControlsInReadingOrder) {
  CountingApp& a = startApp();
  click(a.mainButton(ui::kOptionsId));
  pass();
  ui::OptionControls& options = a.optionControls();
  // Row by row: FitString; each value before its second field; Output to File beside Team
  // Size; Ok and Cancel, in their column at the right, last.
  Named fields = {{"FitString", &options.fitStringField()}};
  for (const std::size_t k : {0, 1, 2}) {
    fields.emplace_back(std::string(kIntParams[k].caption), &options.numberField(k));
  }
  fields.emplace_back("Output to File", &options.outputToFileBox());
  for (const std::size_t k : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    fields.emplace_back(std::string(kIntParams[k].caption), &options.numberField(k));
  }
  fields.emplace_back("Ok", &options.okButton());
  fields.emplace_back("Cancel", &options.cancelButton());
  EXPECT_THAT(walk(a.optionsWindow(), fields, false),
              ::testing::ElementsAreArray(namesOf(fields, false)));
  EXPECT_THAT(walk(a.optionsWindow(), fields, true),
              ::testing::ElementsAreArray(namesOf(fields, true)));

  // The main window: its buttons row by row, then the player list.
  Named main;
  for (const auto& [name, id] : {std::pair{"Start/Stop", ui::kStartStopId},
                                 {"Reset", ui::kResetId},
                                 {"Options", ui::kOptionsId},
                                 {"Step", ui::kStepId},
                                 {"Graphs", ui::kGraphsId}}) {
    main.emplace_back(name, &a.mainButton(id));
  }
  main.emplace_back("Players", &a.playerList());
  EXPECT_THAT(walk(a.mainWindow(), main, false), ::testing::ElementsAreArray(namesOf(main, false)));

  // The graph window: Ok at the left of the list.
  click(a.mainButton(ui::kGraphsId));
  pass();
  const Named graph = {{"Ok", &a.graphOkButton()}, {"Graphs", &a.graphList()}};
  EXPECT_THAT(walk(a.graphWindow(), graph, false), ::testing::ElementsAre("Ok", "Graphs", "Ok"));
  EXPECT_THAT(walk(a.graphWindow(), graph, true), ::testing::ElementsAre("Ok", "Graphs", "Ok"));
}

TEST_F(Desktop, TheListsAndFieldsHaveNames) {
  CountingApp& a = startApp();
  EXPECT_EQ(accessibleName(a.playerList()), "Players");
  EXPECT_EQ(accessibleName(a.graphList()), "Graphs");
  EXPECT_EQ(accessibleName(a.optionControls().fitStringField()), "FitString");
  EXPECT_EQ(accessibleName(a.optionControls().numberField(1)), std::string(kIntParams[1].caption));
}

}  // namespace
}  // namespace kestravin
