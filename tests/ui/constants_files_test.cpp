// Constants files opened and saved from the main window's menu: a good file fills the fields
// and starts a run from them, a file with problems changes nothing, and a saved file reads
// back to the fields' values.
#include <gtest/gtest.h>

#include <fstream>

#include "config/constants_file.h"
#include "ui/desktop_fixture.h"
#include "ui/options_window.h"

namespace kestravin {
namespace {

using platform::testing::chooseMenuItem;
using platform::testing::pasteOver;
using test::CountingApp;

// Checks that a constants file saved from the main window's menu holds the fields' values exactly,
// that opening it fills the fields and starts a paused run from its parameters, and that a file or
// field with problems leaves the run and fields untouched and writes nothing. Each test starts the
// program from the fixture's own constants file, changes fields or writes a file into the test's
// folder, then drives the menu and one pass of the main loop. Every outcome is judged by the
// fields' read-back, the controller's run and the messages the platform collected.
constexpr std::size_t kTeamSize = 2;
constexpr std::size_t kStartYear = 11;
constexpr std::size_t kMaxPop = 12;

class ConstantsFilesTest : public test::DesktopWithFileDialogs {
 protected:
  ConstantsFilesTest() : test::DesktopWithFileDialogs("saved.txt") {}
  // Writes the bytes unchanged into the test's folder and points the open dialog at that file, so
  // choosing the menu item loads it. The single pass afterwards lets the load's effects reach the
  // run and fields. Returns whether the menu item could be chosen, not whether the file was
  // accepted.
  bool open(CountingApp& a, const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    opened = (folder / name).string();
    const bool chosen = chooseMenuItem(a.mainWindow(), ui::kOpenConstantsId);
    pass();
    return chosen;
  }
};

TEST_F(ConstantsFilesTest, SavedFieldsReadBackToTheSameValuesAndStartARun) {
  CountingApp& a = startApp();
  ui::OptionControls& fields = a.optionControls();
  // Extreme values and a fit string with a byte above 127 are pasted so the round trip is tested
  // on more than the defaults.
  ASSERT_TRUE(pasteOver(fields.numberField(kStartYear), "-1000000000"));
  ASSERT_TRUE(pasteOver(fields.numberField(kMaxPop), "1000000"));
  ASSERT_TRUE(pasteOver(fields.fitStringField(), "Kestr\xE9l"));
  const OptionFields saved = fields.read();
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kSaveConstantsId));
  // The streamed message is only evaluated when the assertion fails, so front() is never called on
  // an empty list.
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::string bytes = test::readFile(folder / "saved.txt");
  const ConstantsReading back = readConstants(folder / "saved.txt");
  EXPECT_TRUE(back.problems.empty());
  EXPECT_EQ(paramsToFields(back.params), saved);
  // The saved bytes must be exactly what the formatter makes of the parameters read back, so
  // saving adds or drops nothing.
  EXPECT_EQ(formatConstants(back.params), bytes);

  // Other values in the fields, then the saved file opened: its values, and a run from them.
  ASSERT_TRUE(pasteOver(fields.numberField(kTeamSize), "3"));
  // Changing two fields first makes sure the later match comes from the opened file and not from
  // values left in the fields.
  ASSERT_TRUE(pasteOver(fields.numberField(kStartYear), "5"));
  ASSERT_TRUE(open(a, "saved.txt", bytes));
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(fields.read(), saved);
  // Opening a good file replaces the run with one built from the file's parameters, and that run
  // starts paused.
  EXPECT_EQ(a.controller().run()->params(), back.params);
  EXPECT_TRUE(a.controller().paused());
}

TEST_F(ConstantsFilesTest, AFileWithProblemsIsNotUsedAndTheRunGoesOn) {
  CountingApp& a = startApp();
  const Simulation* run = a.controller().run();
  const OptionFields before = a.optionControls().read();
  const std::string whole = test::constsText({});
  // 37 shares no factor with 256, so k * 37 % 256 visits all 256 byte values once in every 256
  // steps; the 3000 bytes repeat that cycle about eleven times.
  std::string binary;  // bytes of every value, white space among them
  for (int k = 0; k < 3000; ++k) binary += static_cast<char>(k * 37 % 256);
  // Each bad file: its name, its contents, and a fragment the single error message must contain.
  const struct {
    const char* name;
    std::string bytes;
    const char* said;
  } kBad[] = {
      {"empty.txt", "", "ends before entry 1"},
      {"short.txt", whole.substr(0, whole.size() / 2), "ends before entry"},
      {"binary.txt", binary, "is not a number"},
      {"range.txt", test::constsText({.maxGen = 2000000}), "Max Gen: 2000000"},
  };
  for (const auto& bad : kBad) {
    // Cleared each round so every file is judged by its own message alone.
    messages.clear();
    ASSERT_TRUE(open(a, bad.name, bad.bytes));
    ASSERT_EQ(messages.size(), 1u) << bad.name;
    EXPECT_NE(messages[0].find(bad.name), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(bad.said), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("not used"), std::string::npos) << messages[0];
    // The same pointer means no new simulation was made; the old run goes on.
    EXPECT_EQ(a.controller().run(), run) << bad.name << ": the run goes on";
    EXPECT_EQ(a.optionControls().read(), before) << bad.name;
  }
}

TEST_F(ConstantsFilesTest, FieldsThatCannotBeUsedAreNotSaved) {
  CountingApp& a = startApp();
  // An empty field cannot be saved; the message names the field and why.
  a.optionControls().numberField(kTeamSize).setText("");
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kSaveConstantsId));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Team Size: empty"), std::string::npos) << messages[0];
  a.optionControls().numberField(kTeamSize).setText("20");
  // Team Size is made valid again so that the fit string of two words is the only remaining
  // problem.
  a.optionControls().fitStringField().setText("two words");
  messages.clear();
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kSaveConstantsId));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("one word"), std::string::npos) << messages[0];
  // Neither refused save created the file the save dialog points at.
  EXPECT_FALSE(std::filesystem::exists(folder / "saved.txt"));
}

}  // namespace
}  // namespace kestravin
