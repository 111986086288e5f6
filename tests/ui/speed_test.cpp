// The speed of a running run: the ladder in the main window's menu and on its keys, the note
// that tells the user of a change, and the pace kept on the platform's timers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ui/desktop_fixture.h"
#include "ui/main_window.h"

namespace kestravin {
namespace {

using platform::testing::chooseMenuItem;
using platform::testing::click;
using platform::testing::contextMenu;
using platform::testing::menuKeyText;
using platform::testing::noteText;
using platform::testing::pressKey;
using test::CountingApp;
using test::Desktop;
using Clock = std::chrono::steady_clock;

// The entry of the main window's menu with this text.
const platform::MenuItem* entry(const std::vector<platform::MenuItem>& menu,
                                std::string_view text) {
  for (const platform::MenuItem& item : menu) {
    if (item.text == text) return &item;
  }
  return nullptr;
}

TEST(Speed, NamesLadderAndWhatTheCommandLineGives) {
  EXPECT_EQ(speedName(Speed{1}), "1 year a second");
  EXPECT_EQ(speedName(Speed{500}), "500 years a second");
  EXPECT_EQ(speedName(kPassSpeed), "one year per pass");
  EXPECT_EQ(speedName(kFastSpeed), "Fast");
  EXPECT_EQ(nextSpeed(Speed{10}, true), Speed{20});
  EXPECT_EQ(nextSpeed(Speed{10}, false), Speed{5});
  EXPECT_EQ(nextSpeed(Speed{30}, true), Speed{50}) << "off the ladder, to its neighbours";
  EXPECT_EQ(nextSpeed(Speed{30}, false), Speed{20});
  EXPECT_EQ(nextSpeed(Speed{500}, true), kPassSpeed);
  EXPECT_EQ(nextSpeed(kPassSpeed, true), kFastSpeed);
  EXPECT_EQ(nextSpeed(kFastSpeed, true), kFastSpeed);
  EXPECT_EQ(nextSpeed(Speed{1}, false), Speed{1});
  EXPECT_EQ(parseSpeed("10"), Speed{10});
  EXPECT_EQ(parseSpeed("1000"), Speed{1000});
  EXPECT_EQ(parseSpeed("PASS"), kPassSpeed);
  EXPECT_EQ(parseSpeed("fast"), kFastSpeed);
  for (const char* bad : {"", "0", "1001", "-5", "10x", "ten", "99999999999999999999"}) {
    EXPECT_EQ(parseSpeed(bad), std::nullopt) << bad;
  }
}

TEST_F(Desktop, TheMenuAndKeysChangeTheSpeedAndSayTo) {
  CountingApp& a = startApp();
  EXPECT_EQ(a.speed(), kPassSpeed);
  EXPECT_EQ(menuKeyText(a.mainWindow(), ui::kSlowerId), "-");
  EXPECT_EQ(menuKeyText(a.mainWindow(), ui::kFasterId), "+");
  const std::vector<platform::MenuItem> first = contextMenu(a.mainWindow());
  const platform::MenuItem* pass = entry(first, "Speed: one year per pass");
  ASSERT_NE(pass, nullptr);
  EXPECT_TRUE(pass->checked);

  pressKey(a.mainWindow(), '-');
  EXPECT_EQ(a.speed(), Speed{500});
  EXPECT_EQ(noteText(), "Speed: 500 years a second");
  pressKey(a.mainWindow(), '-');
  EXPECT_EQ(a.speed(), Speed{200});
  pressKey(a.mainWindow(), '+', false, true);  // Shift as a keyboard may need for '+'
  EXPECT_EQ(a.speed(), Speed{500});
  const auto menu = contextMenu(a.mainWindow());
  EXPECT_TRUE(entry(menu, "Speed: 500 years a second")->checked);
  EXPECT_FALSE(entry(menu, "Speed: one year per pass")->checked);

  const platform::MenuItem* ten = entry(menu, "Speed: 10 years a second");
  ASSERT_NE(ten, nullptr);
  ASSERT_TRUE(chooseMenuItem(a.mainWindow(), ten->id));
  EXPECT_EQ(a.speed(), Speed{10});
  EXPECT_EQ(noteText(), "Speed: 10 years a second");
  // F toggles Fast and comes back to the speed before it.
  pressKey(a.mainWindow(), 'F');
  EXPECT_TRUE(a.fast());
  EXPECT_EQ(noteText(), "Speed: Fast");
  pressKey(a.mainWindow(), 'F');
  EXPECT_EQ(a.speed(), Speed{10});
  // The placed texts stay as they are.
  EXPECT_EQ(a.mainWindow().title(), "Kestravin");
}

// Wakes the program's loop now and then, so that a fault in the timers fails the test instead
// of hanging it; a wake costs a pass, not a year.
class Waker {
 public:
  Waker()
      : thread_([this] {
          while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            test::testPlatform().wake();
          }
        }) {}
  ~Waker() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(Desktop, ASlowSpeedKeepsItsPaceOnTheTimersAndAnswersAtOnce) {
#ifdef __EMSCRIPTEN__
  // A page's loop runs as tasks of the browser, whose timers cannot fire while a test holds
  // the thread; the page's own test watches a paced run instead.
  GTEST_SKIP() << "the page's pace is tested in the browser";
#endif
  CountingApp& a = startApp({.maxGen = 1000000});
  a.setSpeed(Speed{10});
  Waker waker;
  click(a.mainButton(ui::kStartStopId));
  const std::int32_t startYear = a.controller().run()->stats().year;
  const auto start = Clock::now();
  const double cpuStart = platform::testing::processorSeconds();
  while (Clock::now() - start < std::chrono::seconds(2)) a.loopPass();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = platform::testing::processorSeconds() - cpuStart;
  const double years = a.controller().run()->stats().year - startYear;
  EXPECT_NEAR(years / seconds, 10.0, 1.0) << years << " years in " << seconds << " s";
#if !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__)
  // The process's processor time (a page's is measured by the browser's test; the
  // sanitizers' checks multiply every drawing's cost).
  EXPECT_LT(cpu / seconds, 0.02) << cpu << " s of processor time";
#else
  (void)cpu;
#endif

  // Start/Stop answers in the pass that takes it, not a year later.
  a.setSpeed(Speed{1});
  click(a.mainButton(ui::kStartStopId));
  a.loopPass();
  EXPECT_TRUE(a.controller().paused());
  const std::int32_t stopped = a.controller().run()->stats().year;
  // Step still does one year, at once.
  click(a.mainButton(ui::kStepId));
  a.loopPass();
  EXPECT_EQ(a.controller().run()->stats().year, stopped + 1);
}

}  // namespace
}  // namespace kestravin
