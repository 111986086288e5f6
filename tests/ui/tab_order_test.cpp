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

TEST(ReadingOrder, RowsAcrossColumnsBeyondAGutter) {
  // Two rows, the second given first, each read left to right; a value and its second field,
  // 5 pixels apart, are one row.
  const std::vector<Rect> rows = {
      {5, 40, 50, 17}, {60, 40, 50, 17}, {60, 0, 50, 17}, {5, 0, 50, 17}};
  EXPECT_THAT(readingOrder(rows), ::testing::ElementsAre(3, 2, 0, 1));
  // Under a row that spans the window, a column beyond a gutter is read after the rows beside
  // it, though its first control stands in the first of them.
  const std::vector<Rect> column = {{0, 0, 300, 17},  {200, 20, 75, 17}, {0, 20, 50, 17},
                                    {55, 20, 50, 17}, {0, 40, 50, 17},   {200, 40, 75, 25}};
  EXPECT_THAT(readingOrder(column), ::testing::ElementsAre(0, 2, 3, 4, 1, 5));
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
  // FitString across the window, then the values row by row, each before its second field;
  // then the column at the right: Output to File, Ok, Cancel.
  Named fields = {{"FitString", &options.fitStringField()}};
  for (std::size_t k = 0; k < kIntParamCount; ++k) {
    fields.emplace_back(std::string(kIntParams[k].caption), &options.numberField(k));
  }
  fields.emplace_back("Output to File", &options.outputToFileBox());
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
