// The look of the windows: the zoom and high contrast, chosen from the main window's menu and
// keys, the command line or a page's address, as the backend draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ui/best_player_view.h"
#include "ui/command_line.h"
#include "ui/desktop_fixture.h"
#include "ui/graph_drawing.h"
#include "ui/kept_curves.h"
#include "ui/look_menu.h"
#include "ui/page_address.h"
#include "ui/status_panel.h"

namespace kestravin {
namespace {

using platform::Look;
using platform::Rgb;
using platform::testing::chooseMenuItem;
using platform::testing::click;
using platform::testing::contextMenu;
using platform::testing::drawnSize;
using platform::testing::menuKeyText;
using platform::testing::pixel;
using platform::testing::pressKey;

// Every colour the panels draw with: text, lines, curves and marks.
const std::vector<Rgb>& programColors() {
  static const std::vector<Rgb> colors = [] {
    std::vector<Rgb> all = {platform::kBlue, platform::kRed, platform::kGreen, ui::kCurveColor,
                            ui::kBestColor,  ui::kMeanColor, ui::kWorstColor,  ui::kMatchColor};
    for (const Rgb& c : ui::kKeptColors) all.push_back(c);
    return all;
  }();
  return colors;
}

class Looks : public test::Desktop {
 protected:
  void TearDown() override {
    test::testPlatform().setLook({});  // the next test starts in the program's own look
    Desktop::TearDown();
  }

  // The rows of `r` (the program's pixels, zoomed) in which a buffer has a pixel not black.
  int inkRows(const platform::Buffer& buffer, const Rect& r) {
    const Rect z = platform::zoomed(r, test::testPlatform().look().zoom);
    int rows = 0;
    for (int y = z.y; y < z.y + z.h; ++y) {
      for (int x = z.x; x < z.x + z.w; ++x) {
        if (pixel(buffer, {x, y}) != platform::kBlack) {
          ++rows;
          break;
        }
      }
    }
    return rows;
  }

  // The colours of every pixel of a buffer that is not black.
  std::set<std::uint32_t> inkColors(const platform::Buffer& buffer) {
    std::set<std::uint32_t> colors;
    const platform::Size size = drawnSize(buffer);
    for (int y = 0; y < size.h; ++y) {
      for (int x = 0; x < size.w; ++x) {
        const Rgb c = pixel(buffer, {x, y});
        if (c != platform::kBlack) colors.insert(std::uint32_t{c.r} << 16 | c.g << 8 | c.b);
      }
    }
    return colors;
  }
};

TEST(LookColors, HighContrastLightensEveryColourKeepingItsMeaning) {
  const Look high{1.0, true};
  for (const Rgb& c : programColors()) {
    const Rgb shown = platform::shownColor(c, high);
    EXPECT_GE(platform::contrastOnBlack(shown), platform::kHighContrast)
        << int{c.r} << "," << int{c.g} << "," << int{c.b};
    EXPECT_EQ(platform::shownColor(c, Look{}), c) << "the usual look changes no colour";
  }
  // Red stays red (what dies, what fails) and green green (what matches, what succeeds).
  for (const Rgb& red : {platform::kRed, ui::kWorstColor}) {
    const Rgb shown = platform::shownColor(red, high);
    EXPECT_GT(shown.r, shown.g + 80);
    EXPECT_GT(shown.r, shown.b + 80);
  }
  for (const Rgb& green : {platform::kGreen, ui::kBestColor, ui::kMatchColor}) {
    const Rgb shown = platform::shownColor(green, high);
    EXPECT_GT(shown.g, shown.r + 80);
    EXPECT_GT(shown.g, shown.b + 80);
  }
  EXPECT_LT(platform::contrastOnBlack(platform::kBlue), platform::kHighContrast)
      << "the usual blue, which high contrast is for";
}

TEST(LookChoices, CommandLineAndAddress) {
  const auto parse = [](std::vector<const char*> args) {
    args.insert(args.begin(), "kestravin");
    return ui::parseDesktopArgs(static_cast<int>(args.size()), args.data());
  };
  EXPECT_EQ(parse({}).zoom, std::nullopt);
  EXPECT_FALSE(parse({}).highContrast);
  EXPECT_EQ(parse({"--zoom", "1.5", "--high-contrast"}).zoom, 1.5);
  EXPECT_TRUE(parse({"--zoom", "2", "--high-contrast", "--seed", "3"}).highContrast);
  EXPECT_EQ(parse({"--zoom", "1"}).zoom, 1.0);
  for (const auto& bad : std::vector<std::vector<const char*>>{{"--zoom"},
                                                               {"--zoom", "3"},
                                                               {"--zoom", "0"},
                                                               {"--zoom", "x"},
                                                               {"--zoom", "1", "--zoom", "2"}}) {
    EXPECT_FALSE(parse(bad).error.empty()) << bad.back();
  }

  const SimParams base;
  const ui::PageAddress address = ui::readPageAddress("zoom=1.5&contrast=high", base);
  EXPECT_EQ(address.zoom, 1.5);
  EXPECT_TRUE(address.highContrast);
  EXPECT_TRUE(address.problems.empty());
  const ui::PageAddress bad = ui::readPageAddress("zoom=4&contrast=loud&seed=3", base);
  EXPECT_EQ(bad.zoom, std::nullopt);
  EXPECT_FALSE(bad.highContrast);
  EXPECT_EQ(bad.problems.size(), 2u);
  EXPECT_EQ(bad.seed, 3u) << "the rest of the address is used";
}

TEST_F(Looks, TheMenuAndKeysChooseTheZoomAndContrast) {
  test::CountingApp& a = startApp();
  platform::Platform& p = test::testPlatform();
  const auto ticked = [&](int id) {
    for (const platform::MenuItem& item : contextMenu(a.mainWindow())) {
      if (item.id == id) return item.checked;
    }
    ADD_FAILURE() << "no entry " << id;
    return false;
  };
  EXPECT_TRUE(ticked(ui::kFirstZoomId)) << "100% at first";
  EXPECT_FALSE(ticked(ui::kHighContrastId));
  EXPECT_EQ(menuKeyText(a.mainWindow(), ui::kZoomInId), "Ctrl++");
  EXPECT_EQ(menuKeyText(a.mainWindow(), ui::kZoomOutId), "Ctrl+-");

  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kFirstZoomId + 2));
  EXPECT_EQ(p.look().zoom, 2.0);
  EXPECT_TRUE(ticked(ui::kFirstZoomId + 2));
  EXPECT_FALSE(ticked(ui::kFirstZoomId));
  pressKey(a.mainWindow(), '-', true);
  EXPECT_EQ(p.look().zoom, 1.5);
  pressKey(a.mainWindow(), '-', true);
  pressKey(a.mainWindow(), '-', true);  // no smaller than 100%
  EXPECT_EQ(p.look().zoom, 1.0);
  pressKey(a.mainWindow(), '+', true);
  EXPECT_EQ(p.look().zoom, 1.5);
  pressKey(a.mainWindow(), '-');  // without Ctrl still the speed's key
  EXPECT_EQ(p.look().zoom, 1.5);

  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kHighContrastId));
  EXPECT_TRUE(p.look().highContrast);
  EXPECT_TRUE(ticked(ui::kHighContrastId));
  EXPECT_EQ(platform::testing::noteText(), "High contrast: on");
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ui::kHighContrastId));
  EXPECT_FALSE(p.look().highContrast);
}

TEST_F(Looks, ZoomedWindowsAreDrawnLargerInALargerFont) {
  test::CountingApp& a = startApp();
  const Rect yearText{0, 0, 95, 14};  // "Year: 2000"
  const int rowsAt1 = inkRows(*a.statusBuffer(), yearText);
  ASSERT_GT(rowsAt1, 5);

  test::testPlatform().setLook({2.0, false});
  // The window was invalidated: painted, it asks for the panel again.
  a.mainWindow().paintNow();
  passUntil([&] { return inkRows(*a.statusBuffer(), yearText) > 0; }, 50);
  EXPECT_EQ(drawnSize(*a.statusBuffer()), (platform::Size{1000, 240}))
      << "the panel is drawn at twice its size";
  EXPECT_EQ(a.statusBuffer()->size(), (platform::Size{500, 120})) << "the program's own size";
  const int rowsAt2 = inkRows(*a.statusBuffer(), yearText);
  EXPECT_GE(rowsAt2, rowsAt1 * 17 / 10) << "the text is twice as high";

  // Drawn in a larger font, not magnified: the text is not made of 2 x 2 blocks alone.
  int mixedBlocks = 0;
  for (int y = 0; y + 1 < 28; y += 2) {
    for (int x = 0; x + 1 < 190; x += 2) {
      const Rgb c = pixel(*a.statusBuffer(), {x, y});
      mixedBlocks += c != pixel(*a.statusBuffer(), {x + 1, y}) ||
                     c != pixel(*a.statusBuffer(), {x, y + 1}) ||
                     c != pixel(*a.statusBuffer(), {x + 1, y + 1});
    }
  }
  EXPECT_GT(mixedBlocks, 10);

  // The separator line under the first rows (y 32) is two pixels wide.
  int separator = 0;
  for (int y = 56; y < 70; ++y) separator += pixel(*a.statusBuffer(), {970, y}) != platform::kBlack;
  EXPECT_GE(separator, 2);
  EXPECT_LE(separator, 3);

  // Back at 100% everything is as before.
  test::testPlatform().setLook({});
  a.mainWindow().paintNow();
  passUntil([&] { return inkRows(*a.statusBuffer(), yearText) > 0; }, 50);
  EXPECT_EQ(drawnSize(*a.statusBuffer()), (platform::Size{500, 120}));
  EXPECT_EQ(inkRows(*a.statusBuffer(), yearText), rowsAt1);
}

TEST_F(Looks, HighContrastPanelsStandSevenToOneOnBlack) {
  test::testPlatform().setLook({1.5, true});
  test::CountingApp& a = startApp(test::Consts{20, 40, 200, "Kestrel"});
  // A run to its end: the curve, the end message and a selected player's details.
  click(a.mainButton(ui::kStartStopId));
  passUntil([&] { return a.controller().finished(); });
  click(a.mainButton(ui::kGraphsId));
  for (int k = 0; k < 5; ++k) pass();
  platform::testing::userSelect(a.playerList(), 0);  // drawn at once

  for (const platform::Buffer* buffer : {a.statusBuffer(), a.playerBuffer(), a.graphBuffer()}) {
    const std::set<std::uint32_t> colors = inkColors(*buffer);
    EXPECT_FALSE(colors.empty());
    for (const std::uint32_t c : colors) {
      const Rgb rgb{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                    static_cast<std::uint8_t>(c)};
      EXPECT_GE(platform::contrastOnBlack(rgb), platform::kHighContrast)
          << int{rgb.r} << "," << int{rgb.g} << "," << int{rgb.b};
    }
  }
}

}  // namespace
}  // namespace kestravin
