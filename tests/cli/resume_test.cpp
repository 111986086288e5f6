// kestravin-sim --checkpoint and --resume: a run stopped anywhere and continued writes what
// the run that never stopped writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "cli/simulator.h"
#include "engine/portable_bytes.h"
#include "report/run_file_store.h"
#include "support/exec_program.h"
#include "support/file_text.h"
#include "support/test_folder.h"

namespace kestravin {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;
using test::slurp;

// The report written up to year y (shown as startYear + y): its blocks 0..y.
std::string reportUpTo(const std::string& report, std::int64_t shownYear) {
  const auto next = report.find("**** Team Info, Year " + std::to_string(shownYear + 1) + " ****");
  return report.substr(0, next);
}

// The CSV written up to year y: the header and rows 0..y.
std::string csvUpTo(const std::string& csv, std::int32_t year) {
  std::size_t at = 0;
  for (std::int32_t line = 0; line < year + 2 && at != std::string::npos; ++line) {
    at = csv.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return csv.substr(0, at);
}

class Resume : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::freshTestFolder("kestravin-resume"); }
  void TearDown() override { fs::remove_all(dir); }

  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return runSimulator(args, out, err, false);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }

  fs::path dir;
  std::ostringstream out, err;
};

// A run is made whole, then saved at several years through the engine and resumed by the
// simulator: the report and the CSV written up to the checkpoint, followed by those the
// resumed run writes, are those of the whole run, byte for byte; so are its end and its
// final run file.
TEST_F(Resume, ResumedOutputsFollowThoseWrittenUpToTheCheckpoint) {
  const std::string data = KESTRAVIN_TEST_DATA;
  const std::string lasting = slurp(data + "/small_consts.txt");
  struct Case {
    std::string consts;
    std::vector<std::int32_t> years;
  } cases[] = {
      // small_consts.txt dies out in its fourth year.
      {lasting, {0, 2, 4}},
      {"a 10 b 100 c 30 d 5 e 10 f 100 g 30 h 100 i 80 j 100 k 60 l 1950 m 60 n Kestravin",
       {0, 1, 33, 59, 60}},
  };
  for (const Case& c : cases) {
    const auto consts = write("consts.txt", c.consts);
    ASSERT_EQ(run({"--consts", consts.string(), "--seed", "9", "--report", path("full.txt"),
                   "--csv", path("full.csv"), "--checkpoint", path("end.run")}),
              0)
        << err.str();
    const std::string wholeOut = out.str();
    const std::string report = slurp(dir / "full.txt");
    const std::string csv = slurp(dir / "full.csv");
    const std::string endFile = slurp(dir / "end.run");
    ASSERT_EQ(run({"--consts", consts.string(), "--seed", "9", "--csv", path("full-d.csv"),
                   "--diversity"}),
              0)
        << err.str();
    const std::string diversityCsv = slurp(dir / "full-d.csv");
    LoadedRun whole = readRunFile(dir / "end.run");
    ASSERT_TRUE(whole.run) << whole.error;
    for (std::int32_t year : c.years) {
      Simulation part(whole.run->params(), whole.run->seed());
      while (part.stats().year < year && part.end() == RunEnd::kNone) part.advance();
      std::string error;
      ASSERT_TRUE(writeRunFile(dir / "part.run", part, error)) << error;
      // The run file keeps no diversity: measured from the saved year, it is the same.
      ASSERT_EQ(run({"--resume", path("part.run"), "--csv", path("rest-d.csv"), "--diversity"}), 0)
          << err.str();
      EXPECT_EQ(csvUpTo(diversityCsv, part.stats().year) + slurp(dir / "rest-d.csv"), diversityCsv)
          << year;
      ASSERT_EQ(run({"--resume", path("part.run"), "--report", path("rest.txt"), "--csv",
                     path("rest.csv"), "--checkpoint", path("part.run")}),
                0)
          << err.str();
      EXPECT_EQ(out.str(), wholeOut) << year;
      EXPECT_EQ(reportUpTo(report, part.shownYear()) + slurp(dir / "rest.txt"), report) << year;
      EXPECT_EQ(csvUpTo(csv, part.stats().year) + slurp(dir / "rest.csv"), csv) << year;
      EXPECT_EQ(slurp(dir / "part.run"), endFile) << year;
    }
    // And with no outputs at all.
    ASSERT_EQ(run({"--resume", path("end.run")}), 0);
    EXPECT_EQ(out.str(), wholeOut);
  }
}

TEST_F(Resume, CommandLinesAndBadRunFiles) {
  const std::string data = KESTRAVIN_TEST_DATA;
  const std::string consts = data + "/small_consts.txt";
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_THAT(out.str(), HasSubstr("--checkpoint-every YEARS"));
  EXPECT_EQ(run({"--consts", consts, "--checkpoint-every", "5"}), 2);
  EXPECT_THAT(err.str(), HasSubstr("--checkpoint-every needs --checkpoint FILE"));
  for (const char* bad : {"0", "1000001", "x", "-3"}) {
    EXPECT_EQ(run({"--consts", consts, "--checkpoint", path("c.run"), "--checkpoint-every", bad}),
              2);
    EXPECT_THAT(err.str(), HasSubstr("--checkpoint-every needs a whole number from 1 to 1000000"));
  }
  EXPECT_EQ(run({"--resume", path("c.run"), "--seed", "1"}), 2);
  EXPECT_THAT(err.str(), HasSubstr("--seed cannot be given with --resume"));
  EXPECT_EQ(run({"--consts", consts, "--resume", path("c.run")}), 2);
  EXPECT_THAT(err.str(), HasSubstr("--consts cannot be given with --resume"));
  EXPECT_EQ(run({"--consts", consts, "--checkpoint", consts}), 2);
  EXPECT_THAT(err.str(), HasSubstr("--checkpoint " + consts + " is the constants file"));
  EXPECT_EQ(run({"--consts", consts, "--report", path("x"), "--checkpoint", path("./x")}), 2);
  EXPECT_THAT(err.str(), HasSubstr("--report and --checkpoint name the same file"));
  EXPECT_FALSE(fs::exists(dir / "c.run"));

  ASSERT_EQ(run({"--consts", consts, "--seed", "4", "--checkpoint", path("c.run")}), 0);
  const std::string good = slurp(dir / "c.run");
  EXPECT_EQ(run({"--resume", path("c.run"), "--report", path("c.run")}), 2);
  EXPECT_THAT(err.str(), HasSubstr("--report " + path("c.run") + " is the run file to resume"));
  // A run file that cannot be used is refused before any output is made.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {good.substr(0, good.size() / 2), "The run file is cut short"},
      {"Mutation: 20\n", "This is not a Kestravin run file."},
      {"", "The run file is empty."},
      {good.substr(0, 24) + std::string("\0\0\0\0\0\1\0\0", 8) + good.substr(32),
       "says it holds 1099511627808 bytes, more than this program can take"},
  };
  for (const auto& [bytes, why] : bad) {
    write("bad.run", bytes);
    EXPECT_EQ(run({"--resume", path("bad.run"), "--report", path("r.txt"), "--csv", path("r.csv")}),
              1);
    EXPECT_THAT(err.str(), HasSubstr("cannot resume from " + path("bad.run") + ": "));
    EXPECT_THAT(err.str(), HasSubstr(why));
    EXPECT_FALSE(fs::exists(dir / "r.txt"));
    EXPECT_FALSE(fs::exists(dir / "r.csv"));
  }
  EXPECT_EQ(run({"--resume", path("absent.run")}), 1);
  EXPECT_THAT(err.str(), HasSubstr("cannot be opened"));
  EXPECT_EQ(run({"--resume", dir.string()}), 1);
  EXPECT_THAT(err.str(), HasSubstr("cannot resume from"));

  // A checkpoint that cannot be written is said, the run still ends, and the status is 1.
  EXPECT_EQ(run({"--consts", consts, "--seed", "4", "--checkpoint", path("none/c.run")}), 1);
  EXPECT_THAT(err.str(), HasSubstr("The run file " + path("none/c.run") + " could not be written"));
  EXPECT_THAT(out.str(), HasSubstr("Year: "));
  // A new checkpoint replaces the file whole and leaves nothing beside it.
  EXPECT_EQ(run({"--consts", consts, "--seed", "5", "--checkpoint", path("c.run")}), 0);
  EXPECT_NE(slurp(dir / "c.run"), good);
  EXPECT_TRUE(readRunFile(dir / "c.run").run);
  EXPECT_FALSE(fs::exists(dir / "c.run.new"));
}

// Run files go from one build to another: a stored file, saved by the native 64-bit Linux
// build after its best player of the run had died, is what this build saves at that year, and
// this build resumes it to the outputs and the final run file the native build wrote, byte for
// byte. Every build runs this (32-bit, Windows under Wine, WebAssembly under Node), so a file
// saved by any of them goes on alike in all the others.
TEST_F(Resume, StoredRunFileIsSavedAndResumedAlikeInEveryBuild) {
  const std::string data = KESTRAVIN_TEST_DATA;
  const fs::path stored = data + "/run-file-corpus/best-died.run";
  const std::string golden = data + "/run-file-golden/";
  const std::string bytes = slurp(stored);
  const LoadedRun loaded = readRunFile(stored);
  ASSERT_TRUE(loaded.run) << loaded.error;
  ASSERT_EQ(loaded.run->stats().year, 30);
  Simulation again(loaded.run->params(), loaded.run->seed());
  while (again.stats().year < loaded.run->stats().year) again.advance();
  EXPECT_EQ(again.bestEver(), loaded.run->bestEver());
  std::string error;
  ASSERT_TRUE(writeRunFile(dir / "again.run", again, error)) << error;
  EXPECT_EQ(slurp(dir / "again.run"), bytes) << "saved at year 30 by this build";

  ASSERT_EQ(run({"--resume", stored.string(), "--report", path("rest.txt"), "--csv",
                 path("rest.csv"), "--checkpoint", path("end.run")}),
            0)
      << err.str();
  EXPECT_EQ(out.str(), slurp(golden + "stdout.txt"));
  EXPECT_EQ(slurp(dir / "rest.csv"), slurp(golden + "history.csv"));
  EXPECT_EQ(slurp(dir / "end.run"), slurp(golden + "end.run"));
  // The report, 130 kB, by its size and checksum.
  const std::string report = slurp(dir / "rest.txt");
  EXPECT_EQ(report.size(), 132930u);
  EXPECT_EQ(crc32(report), 0xFAAC9723u) << "the resumed run's report differs from the native one";
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// The real program, checkpointing every 50 years: every file seen while it runs is a whole
// run file of such a year; interrupted, it saves the last whole year, and the run resumed
// from there ends as the run never interrupted does.
TEST_F(Resume, InterruptedRunResumesAsIfNeverStopped) {
  const auto consts = write("consts.txt",
                            "a 10 b 100 c 300 d 5 e 10 f 100 g 25 h 100 i 60 j 100 k 20000 "
                            "l 100 m 300 n Kestravin_evolves_towards_this_long_target_text");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::freopen("/dev/null", "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    test::execProgram(KESTRAVIN_SIM_PROGRAM, "--consts", consts.c_str(), "--seed", "3", "--csv",
                      path("first.csv").c_str(), "--checkpoint", path("c.run").c_str(),
                      "--checkpoint-every", "50");
  }
  int seen = 0;
  for (int k = 0; k < 2000 && seen < 3; ++k) {
    if (fs::exists(dir / "c.run")) {
      const LoadedRun loaded = readRunFile(dir / "c.run");
      ASSERT_TRUE(loaded.run) << loaded.error;
      EXPECT_EQ(loaded.run->stats().year % 50, 0);
      ++seen;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const LoadedRun stopped = readRunFile(dir / "c.run");
  ASSERT_TRUE(stopped.run) << stopped.error;
  if (WEXITSTATUS(status) == 130) {
    EXPECT_EQ(stopped.run->end(), RunEnd::kNone) << "stopped before its end";
  }
  const std::int32_t year = stopped.run->stats().year;
  ASSERT_EQ(
      run({"--resume", path("c.run"), "--csv", path("rest.csv"), "--checkpoint", path("c.run")}), 0)
      << err.str();
  const std::string resumedOut = out.str();
  ASSERT_EQ(run({"--consts", consts.string(), "--seed", "3", "--csv", path("whole.csv"),
                 "--checkpoint", path("whole.run")}),
            0);
  EXPECT_EQ(out.str(), resumedOut);
  const std::string whole = slurp(dir / "whole.csv");
  EXPECT_EQ(slurp(dir / "first.csv"), csvUpTo(whole, year));
  EXPECT_EQ(slurp(dir / "first.csv") + slurp(dir / "rest.csv"), whole);
  EXPECT_EQ(slurp(dir / "c.run"), slurp(dir / "whole.run"));
}
#endif

}  // namespace
}  // namespace kestravin
