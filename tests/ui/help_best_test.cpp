// The windows that explain a run: the help window, and the best player against the target.
#include <gtest/gtest.h>

#include <string>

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

TEST(HelpText, ExplainsEveryParameterInLinesThatFit) {
  const std::vector<std::string> lines = ui::helpLines(58);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], std::string("Kestravin ") + ui::programVersion());
  std::string all;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 58u) << line;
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

TEST_F(Desktop, F1AndTheMenuOpenTheHelp) {
  CountingApp& a = startApp();
  EXPECT_FALSE(a.helpWindow().visible());
  EXPECT_EQ(menuKeyText(a.mainWindow(), ui::kHelpId), "F1");
  pressKey(a.mainWindow(), platform::kKeyF1);
  EXPECT_TRUE(a.helpWindow().visible());
  EXPECT_EQ(a.helpText().rowText(0), std::string("Kestravin ") + ui::programVersion());
  EXPECT_GT(a.helpText().rowCount(), 40);
  a.helpWindow().hide();
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kHelpId));
  EXPECT_TRUE(a.helpWindow().visible());
}

}  // namespace
}  // namespace kestravin
