/*
 * Tests RunController by driving it with a FakeUi, which records each UI call and message by name,
 * and a ReportWriter, then checking those records and the run's state. prepareFirstRun must come
 * first. After it, idleStep does the queued work: a requested step, a running year, an end
 * announcement or a report write. toggleRun, requestStep, requestReset, applyOptions and
 * answerReportLimit queue or change that work. Each run's seed comes from a callable handed to the
 * controller, so a fixed callable makes two controllers run alike. ReportedRun tests tick "Output
 * to File" and read the report written into a fresh folder.
 */
#include "control/run_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "control/end_messages.h"
#include "control/fake_ui.h"
#include "report/report_writer.h"
#include "support/run_params.h"
#include "support/test_folder.h"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using testing::FakeUi;
using ::testing::HasSubstr;

SimParams smallParams() {
  return test::smallRunParams();
}

// Bundles one controller with its fake UI and report writer; the seed source always returns 77, so
// every Harness starts the same run, and ui.controller lets the fake call back into it.
struct Harness {
  FakeUi ui;
  ReportWriter report{std::filesystem::temp_directory_path()};
  // Members are initialized in declaration order, so ui and report exist before run takes
  // references to them.
  RunController run{ui, report, [] { return 77u; }};

  explicit Harness(const SimParams& p = smallParams()) {
    // The false leaves "Output to File" unticked, so no report file is opened even though the
    // writer has a folder.
    ui.setup = RunSetup{p, false};
    ui.controller = &run;
  }
  // Valid only after prepareFirstRun, since it dereferences run.run().
  const Simulation& sim() const { return *run.run(); }
  const TeamStats& stats() const { return run.run()->stats(); }
};

TEST(RunController, StartUpLeavesThePausedRunAndDrawsOnce) {
  Harness h;
  h.run.prepareFirstRun();
  EXPECT_THAT(h.ui.calls, ElementsAre("readOptionFields", "resetBusy"));
  EXPECT_TRUE(h.run.paused());
  EXPECT_EQ(h.stats().population, 10);
  EXPECT_EQ(h.sim().history().size(), 6);
  EXPECT_EQ(h.sim().history().intEntry(History::kBirths, 0), 10);
  h.ui.calls.clear();
  // Two idle steps but one drawStatusPanel: the status is drawn once, and the second paused step
  // has nothing to do.
  h.run.idleStep();
  h.run.idleStep();
  EXPECT_THAT(h.ui.calls, ElementsAre("drawStatusPanel"));
}

TEST(RunController, StepSimulatesOneYearAndPausesWithTheListFilled) {
  Harness h;
  h.run.prepareFirstRun();
  h.run.idleStep();
  h.ui.calls.clear();
  h.run.requestStep();
  h.run.idleStep();
  // A single step draws the details, ticks the busy indicator five times, and only then refills
  // the list and redraws the status.
  EXPECT_THAT(h.ui.calls,
              ElementsAre("drawPlayerDetails", "tickBusy", "tickBusy", "tickBusy", "tickBusy",
                          "tickBusy", "refreshPlayerList", "drawStatusPanel"));
  EXPECT_EQ(h.stats().year, 1);
  EXPECT_TRUE(h.run.paused());
  // After a step the run is paused again, so further idle steps leave the year at 1.
  h.run.idleStep();
  EXPECT_EQ(h.stats().year, 1);
}

TEST(RunController, StartStopEmptiesTheListAndStopsBetweenYears) {
  Harness h;
  h.run.prepareFirstRun();
  h.ui.calls.clear();
  h.run.toggleRun();
  // Starting refreshes the list and the details once, then empties the list for the length of the
  // run.
  EXPECT_THAT(h.ui.calls, ElementsAre("refreshPlayerList", "drawPlayerDetails", "clearPlayerList"));
  EXPECT_FALSE(h.run.paused());
  h.run.idleStep();
  // While running, each idle step simulates one year: two steps give year 2.
  h.run.idleStep();
  EXPECT_EQ(h.stats().year, 2);
  h.ui.calls.clear();
  h.run.toggleRun();
  // Stopping shows the players again but does not clear the list.
  EXPECT_THAT(h.ui.calls, ElementsAre("refreshPlayerList", "drawPlayerDetails"));
  EXPECT_TRUE(h.run.paused());
}

TEST(RunController, RunEndsAtTheYearLimitAndCannotResume) {
  SimParams p = smallParams();
  p.maxGen = 3;
  p.fitDeath = 0;
  p.ageDeath = 0;  // nobody dies, so the time limit ends it
  Harness h(p);
  h.run.prepareFirstRun();
  h.run.toggleRun();
  // Ten idle steps outnumber the three allowed years, so the loop also covers idle steps after the
  // end.
  for (int i = 0; i < 10; ++i) h.run.idleStep();
  EXPECT_TRUE(h.run.finished());
  EXPECT_TRUE(h.run.paused());
  EXPECT_EQ(h.stats().year, 3);
  EXPECT_EQ(h.sim().end(), RunEnd::kTimeLimit);
  EXPECT_EQ(endMessage(RunEnd::kTimeLimit), "***TIME LIMIT REACHED***");
  h.ui.calls.clear();
  // Once finished, starting only redraws and stays paused, a step does nothing, and no work is
  // left pending.
  h.run.toggleRun();
  EXPECT_THAT(h.ui.calls, ElementsAre("refreshPlayerList", "drawPlayerDetails"));
  EXPECT_TRUE(h.run.paused());
  h.run.requestStep();
  h.run.idleStep();
  EXPECT_EQ(h.stats().year, 3);
  EXPECT_FALSE(h.run.hasPendingWork());
}

TEST(RunController, EmptyTeamIsAnnouncedByTheFirstIdleStep) {
  SimParams p = defaultParams();  // all zero: the missing-file defaults stay usable
  Harness h(p);
  h.run.prepareFirstRun();
  // An all-zero team ends without a message at start-up; the end is reached by the first idle
  // step, still at year 0.
  EXPECT_TRUE(h.ui.messages.empty());
  EXPECT_TRUE(h.run.hasPendingWork());
  h.run.idleStep();
  EXPECT_TRUE(h.run.finished());
  EXPECT_EQ(h.stats().year, 0);
  EXPECT_FALSE(h.run.hasPendingWork());
}

TEST(RunController, ResetRestartsAndRefusesUnusableFields) {
  Harness h;
  h.run.prepareFirstRun();
  h.run.toggleRun();
  h.run.idleStep();
  h.ui.setup.reset();  // the fields cannot be used: the options window has said why
  h.ui.calls.clear();
  // The refused apply reads the fields and nothing more: the running run keeps going at year 1,
  // and requestReset refuses on the same fields.
  EXPECT_FALSE(h.run.applyOptions());
  EXPECT_THAT(h.ui.calls, ElementsAre("readOptionFields"));  // the window stays, nothing changed
  EXPECT_FALSE(h.run.paused());
  EXPECT_EQ(h.stats().year, 1);
  EXPECT_FALSE(h.run.requestReset());
  EXPECT_EQ(h.stats().year, 1);

  SimParams p = smallParams();
  p.teamSize = 12;
  h.ui.setup = RunSetup{p, false};
  h.ui.calls.clear();
  // Usable fields hide the window and replace the run with a paused one at year 0, here with the
  // new team size of 12.
  EXPECT_TRUE(h.run.applyOptions());
  EXPECT_THAT(h.ui.calls,
              ElementsAre("readOptionFields", "hideOptionsWindow", "resetBusy", "repaintStatusArea",
                          "clearPlayerList", "refreshPlayerList", "drawPlayerDetails"));
  EXPECT_TRUE(h.run.paused());
  EXPECT_EQ(h.stats().year, 0);
  EXPECT_EQ(h.stats().population, 12);
  EXPECT_TRUE(h.run.redrawStatus());
}

TEST(RunController, SameSeedSameRun) {
  // Both harnesses get seed 77, so ten idle steps each must give byte-identical report blocks.
  Harness a, b;
  for (Harness* h : {&a, &b}) {
    h->run.prepareFirstRun();
    h->run.toggleRun();
    for (int i = 0; i < 10; ++i) h->run.idleStep();
  }
  EXPECT_EQ(formatReportBlock(a.sim().team(), 0), formatReportBlock(b.sim().team(), 0));
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__)
// In a child process under a limit on its address space: a team that grows until its
// memory runs out ends its run with one message, and the next reset works.
TEST(RunController, OutOfMemoryEndsTheRunWithAMessageAndGoesOn) {
  // Under an emulator the address-space limit is not enforced, so the team could grow without
  // bound.
  if (KESTRAVIN_TEST_EMULATOR[0] != '\0') GTEST_SKIP() << "an emulator ignores the limit";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 300u << 20 is 314572800 bytes; the limit is set only in the child, so the test process keeps
    // its own memory.
    const rlimit limit{300u << 20, 300u << 20};
    setrlimit(RLIMIT_AS, &limit);
    SimParams p = smallParams();
    p.teamSize = 1000;
    // A high starting age, no fitness deaths and a full birth chance make the team grow each year
    // until allocation fails.
    p.ageStart = 5000;  // nobody dies, and everybody breeds
    p.fitDeath = 0;
    p.birthChance = 1000;
    p.maxGen = 1'000'000;
    p.maxPop = 1'000'000;
    p.fitString = std::string(200, 'k');
    Harness h(p);
    h.run.prepareFirstRun();
    h.run.toggleRun();
    // The loop is bounded at 100 steps so a run that never fails cannot hang the child.
    for (int i = 0; i < 100 && !h.run.finished(); ++i) h.run.idleStep();
    // The exit status tells the parent which check failed first, from 10 to 14; 0 means all
    // passed.
    int failure = 0;
    if (!h.run.finished() || !h.run.paused()) failure = 10;
    if (!failure && h.run.run()->end() != RunEnd::kOutOfMemory) failure = 11;
    if (!failure &&
        (h.ui.messages.size() != 1 || h.ui.messages[0].find("Out of memory at year ") != 0)) {
      failure = 12;
    }
    // A step after the out-of-memory end must leave the end unchanged, and a reset with small
    // parameters must still build a team of 10.
    h.run.requestStep();
    h.run.idleStep();
    if (!failure && h.run.run()->end() != RunEnd::kOutOfMemory) failure = 13;
    h.ui.setup = RunSetup{smallParams(), false};
    if (!failure && (!h.run.requestReset() || h.stats().population != 10)) failure = 14;
    // _exit ends the child without running atexit handlers or static destructors copied from the
    // parent.
    _exit(failure);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A signal exit, such as an abort on a failed allocation, fails here rather than passing with a
  // zero status.
  ASSERT_TRUE(WIFEXITED(status)) << "not ended by a signal (an abort, say)";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

// A run can be shown again: a reset with its seed gives the same run.
TEST(RunController, ResetWithASeedRepeatsTheRun) {
  // The seed source counts up from 100, so each reset without a seed gets a different seed.
  std::uint32_t clock = 100;
  FakeUi ui;
  ReportWriter report;
  RunController run(ui, report, [&clock] { return clock++; });
  ui.setup = RunSetup{smallParams(), false};
  run.prepareFirstRun();
  const std::uint32_t first = run.run()->seed();
  for (int y = 0; y < 4; ++y) {
    run.requestStep();
    run.idleStep();
  }
  const std::string block = formatReportBlock(run.run()->team(), 0);
  ASSERT_TRUE(run.requestReset());
  EXPECT_NE(run.run()->seed(), first);  // a new seed from the source
  ASSERT_TRUE(run.requestReset(first));
  EXPECT_EQ(run.run()->seed(), first);
  for (int y = 0; y < 4; ++y) {
    run.requestStep();
    run.idleStep();
  }
  EXPECT_EQ(formatReportBlock(run.run()->team(), 0), block);
}

// Each test gets a fresh folder for its reports, removed afterwards with everything written into
// it.
class ReportedRun : public ::testing::Test {
 protected:
  void SetUp() override { folder = test::freshTestFolder("kestravin-ctl"); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

// A run with "Output to File" ticked, reporting into the given folder.
struct TickedRun {
  FakeUi ui;
  ReportWriter report;
  // A constant seed of 5 makes every TickedRun with equal parameters write the same report.
  RunController run{ui, report, [] { return 5u; }};

  // report is declared before run, so it is built from the folder before the controller takes it.
  TickedRun(const SimParams& p, std::filesystem::path folder) : report(std::move(folder)) {
    ui.setup = RunSetup{p, true};
  }
};

std::string readFile(const std::filesystem::path& path) {
  // Binary mode keeps the report's CR LF line ends as written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ReportedRun, ReportHoldsEveryYearAndIsClosedAtTheEnd) {
  TickedRun t(smallParams(), folder);
  auto& [ui, report, run] = t;
  run.prepareFirstRun();
  EXPECT_TRUE(run.reportOpen());
  run.toggleRun();
  while (!run.finished()) run.idleStep();
  EXPECT_FALSE(run.reportOpen());
  EXPECT_FALSE(report.isOpen());
  const std::string s = readFile(folder / "generation 0.txt");
  // rfind with position 0 tests only for the header at the very start of the file.
  EXPECT_EQ(s.rfind("**** Team Info, Year 888 ****\r\n", 0), 0u);
  EXPECT_THAT(s,
              HasSubstr("**** Team Info, Year " + std::to_string(888 + run.run()->stats().year)));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ReportedRun, UncreatableReportIsShownOnceAndTheRunGoesOn) {
  // The folder "missing" does not exist, so creating the report fails; the message must appear
  // once and the run must still advance.
  TickedRun t(smallParams(), folder / "missing");
  auto& [ui, report, run] = t;
  run.prepareFirstRun();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_THAT(ui.messages[0], HasSubstr("generation 0.txt could not be created"));
  EXPECT_FALSE(run.reportOpen());
  run.requestStep();
  run.idleStep();
  EXPECT_EQ(run.run()->stats().year, 1);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(ReportedRun, AFailedReportIsToldOnceTheWindowsShowTheNewRun) {
  TickedRun t(smallParams(), folder / "missing");
  auto& [ui, report, run] = t;
  ui.controller = &run;
  run.prepareFirstRun();
  ui.calls.clear();
  ui.messages.clear();
  // Earlier records are cleared so callsAtMessage[0] belongs to the reset's message.
  ui.callsAtMessage.clear();
  ASSERT_TRUE(run.requestReset());
  ASSERT_EQ(ui.messages.size(), 1u);
  // Everything the reset redraws comes before the box, which would stand over stale windows.
  EXPECT_THAT(ui.callsAtMessage[0],
              ElementsAre("readOptionFields", "resetBusy", "repaintStatusArea", "clearPlayerList",
                          "refreshPlayerList", "drawPlayerDetails"));
}

TEST_F(ReportedRun, FullDiskIsShownOnceAndTheReportClosed) {
  // Writes to /dev/full fail with "No space left on device".
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  SimParams p = smallParams();
  p.maxGen = 200;
  p.teamSize = 40;
  // The empty folder is unused because setFixedPath sends every write to /dev/full.
  TickedRun t(p, {});
  auto& [ui, report, run] = t;
  report.setFixedPath("/dev/full");
  run.prepareFirstRun();
  run.toggleRun();
  while (!run.finished()) run.idleStep();
  run.shutdown();
  // Two hundred years of failed writes still give a single message.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_THAT(ui.messages[0], HasSubstr("could not be written: No space left on device"));
  EXPECT_FALSE(run.reportOpen());
}

// Where each block of a report ends.
std::vector<std::size_t> blockEnds(const std::string& report) {
  const std::string end = "\r\n*******************************\r\n\r\n";
  std::vector<std::size_t> ends;
  // Searching again from at + 1 moves past each match; each entry is the offset just after a
  // block, so ends[k] is the length of the report through year k.
  for (std::size_t at = report.find(end); at != std::string::npos; at = report.find(end, at + 1)) {
    ends.push_back(at + end.size());
  }
  return ends;
}

// The report of a run made to its end without a limit; the folder is left empty.
std::string wholeReport(const SimParams& p, const std::filesystem::path& folder) {
  TickedRun t(p, folder);
  t.run.prepareFirstRun();
  t.run.toggleRun();
  while (!t.run.finished()) t.run.idleStep();
  std::string whole = readFile(folder / "generation 0.txt");
  // The file is removed so the next run in the same folder writes generation 0.txt again instead
  // of taking a new name.
  std::filesystem::remove(folder / "generation 0.txt");
  return whole;
}

TEST_F(ReportedRun, AReportThatWouldPassItsLimitAsksFirstAndEndsOnAWholeBlock) {
  SimParams p = smallParams();
  p.maxGen = 40;
  p.teamSize = 20;
  p.maxPop = 60;
  const std::string whole = wholeReport(p, folder);
  const std::vector<std::size_t> ends = blockEnds(whole);
  ASSERT_GT(ends.size(), 12u);

  // Years 0 to 3 fit; the block of year 4 would pass the limit.
  const std::uint64_t limit = ends[3] + 1;
  TickedRun t(p, folder);
  auto& [ui, report, run] = t;
  run.setReportLimit(limit);
  run.prepareFirstRun();
  run.toggleRun();
  for (int k = 0; k < 100 && ui.limitsAsked.empty(); ++k) run.idleStep();
  ASSERT_EQ(ui.limitsAsked.size(), 1u);
  EXPECT_EQ(ui.limitsAsked[0], std::make_pair(std::string("generation 0.txt"), limit));
  EXPECT_EQ(run.run()->stats().year, 4);
  EXPECT_TRUE(run.paused());
  EXPECT_TRUE(run.askingReportLimit());
  const auto asked = std::find(ui.calls.begin(), ui.calls.end(), "askReportLimit");
  ASSERT_NE(asked, ui.calls.begin());
  // asked[-1] is the call just before askReportLimit.
  EXPECT_EQ(asked[-1], "refreshPlayerList") << "the stopped run shows its players";
  run.idleStep();
  EXPECT_EQ(run.run()->stats().year, 4) << "nothing goes on while the question waits";

  // Going on: the run runs again, and may write another limit's worth.
  run.answerReportLimit(true);
  EXPECT_FALSE(run.paused());
  EXPECT_EQ(ui.calls.back(), "clearPlayerList");
  for (int k = 0; k < 100 && ui.limitsAsked.size() < 2; ++k) run.idleStep();
  ASSERT_EQ(ui.limitsAsked.size(), 2u);
  const std::int32_t year = run.run()->stats().year;
  // The second limit counts from the end of year 4's block: what is kept, through year - 1, fits
  // within ends[4] + limit, while year's block passes it.
  const std::size_t kept = ends[static_cast<std::size_t>(year) - 1];
  EXPECT_LE(kept, ends[4] + limit);
  EXPECT_GT(ends[static_cast<std::size_t>(year)], ends[4] + limit);

  // Ending it: the report keeps the years before, closed; the run stays paused and can go
  // on without it.
  run.answerReportLimit(false);
  EXPECT_FALSE(run.reportOpen());
  EXPECT_FALSE(report.isOpen());
  EXPECT_TRUE(run.paused());
  EXPECT_FALSE(run.finished());
  // The year that asked is not written; the file ends on the last whole block that fit.
  EXPECT_EQ(readFile(folder / "generation 0.txt"), whole.substr(0, kept));
  run.toggleRun();
  while (!run.finished()) run.idleStep();
  EXPECT_EQ(readFile(folder / "generation 0.txt"), whole.substr(0, kept));
  EXPECT_EQ(ui.limitsAsked.size(), 2u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ReportedRun, GoingOnAfterTheRunsLastYearCompletesTheReport) {
  SimParams p = smallParams();
  p.maxGen = 12;
  const std::string whole = wholeReport(p, folder);
  const std::vector<std::size_t> ends = blockEnds(whole);
  ASSERT_GE(ends.size(), 2u);
  TickedRun t(p, folder);
  auto& [ui, report, run] = t;
  // The limit equals the length through the second-to-last block, so only the final year asks.
  run.setReportLimit(ends[ends.size() - 2]);  // only the last year's block passes it
  run.prepareFirstRun();
  run.toggleRun();
  for (int k = 0; k < 100 && ui.limitsAsked.empty(); ++k) run.idleStep();
  ASSERT_EQ(ui.limitsAsked.size(), 1u);
  run.answerReportLimit(true);
  EXPECT_FALSE(report.isOpen()) << "the ended run's report is closed, complete";
  EXPECT_EQ(readFile(folder / "generation 0.txt"), whole);
  for (int k = 0; k < 5; ++k) run.idleStep();
  EXPECT_TRUE(run.finished());
}

TEST_F(ReportedRun, AStepThatPassesTheLimitStaysPausedWhateverTheAnswer) {
  TickedRun t(smallParams(), folder);
  auto& [ui, report, run] = t;
  // A limit of 1 byte is passed by any block, so every year asks.
  run.setReportLimit(1);  // every year asks
  run.prepareFirstRun();
  run.requestStep();
  run.idleStep();
  ASSERT_EQ(ui.limitsAsked.size(), 1u);
  // Going on after a single step writes the year but keeps the run paused and the report open.
  run.answerReportLimit(true);
  EXPECT_TRUE(run.paused());
  EXPECT_TRUE(run.reportOpen());
  // A reset while asking drops the question; a late answer changes nothing.
  run.requestStep();
  run.idleStep();
  ASSERT_TRUE(run.askingReportLimit());
  EXPECT_TRUE(run.requestReset());
  EXPECT_FALSE(run.askingReportLimit());
  run.answerReportLimit(false);
  EXPECT_TRUE(run.reportOpen()) << "the new run's report";
  EXPECT_THAT(readFile(folder / "generation 0.txt"), HasSubstr("Year 890 ****"));
}

TEST_F(ReportedRun, ShutdownWhilePausedClosesTheReport) {
  TickedRun t(smallParams(), folder);
  auto& [ui, report, run] = t;
  run.prepareFirstRun();
  run.requestStep();
  run.idleStep();
  // A second reset with the box ticked takes the next name.
  EXPECT_TRUE(run.requestReset());
  run.requestStep();
  run.idleStep();
  run.shutdown();
  EXPECT_FALSE(report.isOpen());
  for (const char* name : {"generation 0.txt", "generation 1.txt"}) {
    EXPECT_THAT(readFile(folder / name), HasSubstr("Year 889 ****")) << name;
  }
}

}  // namespace
}  // namespace kestravin

namespace kestravin {
namespace {

TEST(RunController, ManyResetsOfChangingSizesKeepNothingBehind) {
  // Run under LeakSanitizer by the test command: every reset replaces team and history.
  Harness h;
  h.run.prepareFirstRun();
  for (int i = 0; i < 40; ++i) {
    SimParams p = smallParams();
    // Team sizes vary from 0 to 199 with 0 first, and maxGen from 0 to 6, so eight idle steps are
    // expected to finish each run.
    p.teamSize = (i * 37) % 200;
    p.maxGen = i % 7;
    // Fitness strings vary in length from 1 to 255 and in their letter.
    p.fitString = std::string(1 + (i * 13) % 255, static_cast<char>('a' + i % 26));
    h.ui.setup = RunSetup{p, false};
    ASSERT_TRUE(h.run.requestReset());
    h.run.toggleRun();
    for (int y = 0; y < 8; ++y) h.run.idleStep();
    EXPECT_TRUE(h.run.finished());
  }
  // Shutting down lets the leak check see the last run released too.
  h.run.shutdown();
}

}  // namespace
}  // namespace kestravin
