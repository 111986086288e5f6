// kestravin-sweep as a process: killed at any moment, it leaves whole rows that --resume
// completes into the files of an experiment never interrupted; out of memory, it stops.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "cli/sweep_journal.h"
#include "cli/sweeper.h"
#include "support/exec_program.h"
#include "support/file_text.h"
#include "support/test_folder.h"

namespace kestravin {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;
using test::filesUnder;
using test::slurp;

// Whole rows of runs.csv (its header not counted).
[[maybe_unused]] long rowsOf(const fs::path& runs) {  // where runs can be killed
  const std::string text = slurp(runs);
  long rows = 0;
  for (char c : text) rows += c == '\n' ? 1 : 0;
  return rows > 0 ? rows - 1 : 0;
}

class SweepFolder : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::freshTestFolder("kestravin-sweep-resume"); }
  void TearDown() override { fs::remove_all(dir); }

  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    LonePeer peers;
    return runSweeper(args, out, err, false, peers);
  }

  fs::path dir;
  std::ostringstream out, err;
  const std::string small = std::string(KESTRAVIN_TEST_DATA) + "/small_consts.txt";
};

TEST_F(SweepFolder, WriteFailuresSayWhy) {
  std::string error;
  if (fs::exists("/dev/full")) {
    RunsFile runs;
    EXPECT_FALSE(runs.create("/dev/full", false, error));
    EXPECT_THAT(error, HasSubstr("could not be written: No space left on device"));
  }
  EXPECT_FALSE(replaceFile(dir / "absent" / "summary.csv", "x", error));
  EXPECT_THAT(error, HasSubstr("could not be created: No such file or directory"));
}

// A resumed sweep checks the options given against the folder's plan and names what differs;
// a folder without a plan has nothing to resume.
TEST_F(SweepFolder, ResumeRefusesAnotherPlan) {
  const fs::path exp = dir / "exp";
  EXPECT_EQ(run({"--resume", "--out", exp.string()}), 2);
  EXPECT_THAT(err.str(), HasSubstr("holds no experiment to resume"));
  ASSERT_EQ(run({"--consts", small, "--vary", "mutation=0,20", "--runs", "3", "--seed", "9",
                 "--out", exp.string()}),
            0)
      << err.str();
  const auto done = filesUnder(exp);
  EXPECT_EQ(run({"--consts", small, "--vary", "mutation=0,30", "--runs", "4", "--seed", "9",
                 "--per-year", "--diversity", "--resume", "--out", exp.string()}),
            2);
  EXPECT_THAT(err.str(), HasSubstr("--runs: 3 in the folder, 4 given"));
  EXPECT_THAT(err.str(), HasSubstr("--vary: mutation=0,20 in the folder, mutation=0,30 given"));
  EXPECT_THAT(err.str(), HasSubstr("--per-year"));
  EXPECT_THAT(err.str(), HasSubstr("--diversity: not in the folder's plan, given"));
  EXPECT_THAT(err.str(), ::testing::Not(HasSubstr("--seed")));
  std::ofstream(dir / "other.txt") << slurp(small) + "";
  {
    std::string text = slurp(small);
    text.replace(text.find("MaxGen: 5"), 9, "MaxGen: 6");
    std::ofstream(dir / "other.txt", std::ios::trunc) << text;
  }
  EXPECT_EQ(run({"--consts", (dir / "other.txt").string(), "--resume", "--out", exp.string()}), 2);
  EXPECT_THAT(err.str(), HasSubstr("does not make set 0 as sets/set-0.txt has it"));
  EXPECT_EQ(filesUnder(exp), done);
  // The experiment's own arguments again, or none: a finished experiment stays as it was.
  EXPECT_EQ(run({"--consts", small, "--vary", "mutation=0:20:20", "--runs", "3", "--seed", "9",
                 "--resume", "--out", exp.string()}),
            0)
      << err.str();
  EXPECT_EQ(filesUnder(exp), done);
}

// Bytes from files and arguments reach the terminal escaped; a folder given as the constants
// file is named as one; words after the fitness string make the file unusable here.
TEST_F(SweepFolder, MessagesShowInputsSafely) {
  const fs::path exp = dir / "exp";
  std::string text = slurp(small);
  text.replace(text.find("Mutation: 20"), 12, "Mutation: \x1b[2J");
  std::ofstream(dir / "odd.txt") << text;
  EXPECT_EQ(run({"--consts", (dir / "odd.txt").string(), "--out", exp.string()}), 1);
  EXPECT_THAT(err.str(), HasSubstr("\\x1b[2J"));
  EXPECT_EQ(err.str().find('\x1b'), std::string::npos);
  EXPECT_EQ(run({"--consts", dir.string(), "--out", exp.string()}), 1);
  EXPECT_THAT(err.str(), HasSubstr("is a folder"));
  text = slurp(small);
  std::ofstream(dir / "words.txt") << text.substr(0, text.size() - 1) + " works\n";
  EXPECT_EQ(run({"--consts", (dir / "words.txt").string(), "--out", exp.string()}), 1);
  EXPECT_THAT(err.str(), HasSubstr("the words after the fitness string"));
  EXPECT_EQ(run({"--consts", small, "--vary",
                 "fitString=a\x07"
                 "b",
                 "--runs", "1", "--out", exp.string()}),
            0);
  EXPECT_THAT(out.str(), HasSubstr("a\\x07b"));
  EXPECT_EQ(out.str().find('\x07'), std::string::npos);
}

// --force replaces only the names the program writes, and never its own input.
TEST_F(SweepFolder, ForceLeavesInputsAndOtherNames) {
  const fs::path exp = dir / "exp";
  ASSERT_EQ(
      run({"--consts", small, "--vary", "mutation=1,2", "--runs", "1", "--out", exp.string()}), 0);
  std::ofstream(exp / "sets" / "set-07.txt") << "mine";
  fs::create_directories(exp / "sets" / "set-99.txt");
  // The input reached through a link where the system makes one (Wine does not), else by its
  // own name.
  std::error_code linked;
  fs::create_symlink(exp / "sets" / "set-1.txt", dir / "link.txt", linked);
  const fs::path consts = linked ? exp / "sets" / "set-1.txt" : dir / "link.txt";
  const std::string input = slurp(exp / "sets" / "set-1.txt");
  EXPECT_EQ(run({"--consts", consts.string(), "--out", exp.string(), "--force"}), 2);
  EXPECT_THAT(err.str(), HasSubstr("is one of the outputs"));
  EXPECT_EQ(slurp(exp / "sets" / "set-1.txt"), input);
  ASSERT_EQ(run({"--consts", small, "--out", exp.string(), "--runs", "1", "--force"}), 0);
  EXPECT_EQ(slurp(exp / "sets" / "set-07.txt"), "mine");
  EXPECT_TRUE(fs::is_directory(exp / "sets" / "set-99.txt"));
  EXPECT_FALSE(fs::exists(exp / "sets" / "set-1.txt"));
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Waits for a state of the running sweep (or for it to end); false when it ended first.
template <typename Ready>
bool waitFor(pid_t child, Ready ready) {
  for (;;) {
    if (ready()) return true;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

template <typename... Args>
pid_t startSweep(Args... args) {
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    test::execProgram(KESTRAVIN_SWEEP_PROGRAM, args...);
  }
  return child;
}

class KilledSweep : public SweepFolder, public ::testing::WithParamInterface<const char*> {};

// Killed outright at several moments (set-up done, a few rows, most rows), then resumed: the
// same files, byte for byte, as the sweep never interrupted. A second sweep is refused while
// one runs, even with --force; the lock of a killed one holds nothing. With two workers the
// sweep measures diversity too, which its plan keeps and its rows carry.
TEST_P(KilledSweep, ResumesToTheFilesOfAnUninterruptedSweep) {
  if (KESTRAVIN_TEST_EMULATOR[0] != '\0') GTEST_SKIP() << "signals under an emulator";
  const std::string consts = KESTRAVIN_SHIPPED_CONSTS;
  const char* jobs = GetParam();
  const fs::path whole = dir / "whole";
  std::vector<std::string> plan = {"--consts", consts,       "--vary",    "mutation=0,10",
                                   "--vary",   "maxGen=900", "--runs",    "16",
                                   "--seed",   "31",         "--per-year"};
  const bool diversity = std::string(jobs) == "2";
  if (diversity) plan.push_back("--diversity");
  std::vector<std::string> args = plan;
  args.insert(args.end(), {"--jobs", jobs, "--out", whole.string()});
  ASSERT_EQ(run(args), 0) << err.str();
  const auto expected = filesUnder(whole);

  const std::function<bool(const fs::path&)> moments[] = {
      [](const fs::path& exp) { return fs::exists(exp / "plan.txt"); },
      [](const fs::path& exp) { return rowsOf(exp / "runs.csv") >= 3; },
      [](const fs::path& exp) { return rowsOf(exp / "runs.csv") >= 24; },
  };
  int index = 0;
  for (const auto& moment : moments) {
    const fs::path exp = dir / ("killed" + std::to_string(index++));
    const auto start = [&](auto... more) {
      return startSweep("--consts", consts.c_str(), "--vary", "mutation=0,10", "--vary",
                        "maxGen=900", "--runs", "16", "--seed", "31", "--per-year", "--jobs", jobs,
                        "--out", exp.c_str(), more...);
    };
    const pid_t child = diversity ? start("--diversity") : start();
    ASSERT_GT(child, 0);
    ASSERT_TRUE(waitFor(child, [&] { return moment(exp); })) << "the sweep ended first";
    if (index == 2) {
      EXPECT_EQ(run({"--consts", small, "--out", exp.string(), "--force"}), 2);
      EXPECT_THAT(err.str(), HasSubstr("another kestravin-sweep is writing into"));
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(fs::exists(exp / "summary.csv"));
    const std::string rows = slurp(exp / "runs.csv");
    EXPECT_TRUE(rows.empty() || rows.back() == '\n');
    std::vector<std::string> again = {"--resume", "--jobs", jobs, "--out", exp.string()};
    if (index == 3) again.insert(again.begin(), plan.begin(), plan.end());
    ASSERT_EQ(run(again), 0) << err.str();
    EXPECT_EQ(filesUnder(exp), expected) << "killed at moment " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, KilledSweep, ::testing::Values("1", "2"));

// A signal while the set files are written ends the sweep as any interruption does (status
// 130, an interrupted summary), not silently.
TEST_F(SweepFolder, SignalDuringSetUpEndsAsDocumented) {
  if (KESTRAVIN_TEST_EMULATOR[0] != '\0') GTEST_SKIP() << "signals under an emulator";
  const fs::path exp = dir / "exp";
  const pid_t child = startSweep("--consts", small.c_str(), "--vary", "mutation=0:999", "--runs",
                                 "1", "--seed", "1", "--out", exp.c_str());
  ASSERT_GT(child, 0);
  ASSERT_TRUE(waitFor(child, [&] { return fs::exists(exp / "sets"); }));
  kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
  EXPECT_EQ(WEXITSTATUS(status), 130);
}

// Files that cannot grow (a full disk, here a file size limit): a set-up that fails leaves
// nothing behind; later, runs.csv keeps only whole rows and nothing reads as complete. Each
// failure says why.
TEST_F(SweepFolder, FullDiskLeavesOnlyWholeRows) {
  if (KESTRAVIN_TEST_EMULATOR[0] != '\0') GTEST_SKIP() << "limits under an emulator";
  const std::string consts = KESTRAVIN_SHIPPED_CONSTS;
  for (const rlim_t size : {rlim_t{0}, rlim_t{6000}}) {
    const fs::path exp = dir / ("full" + std::to_string(size));
    int errors[2];  // the limit would hold a file of messages too: they come through a pipe
    ASSERT_EQ(pipe(errors), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(errors[1], 2);
      const rlimit limit{size, size};
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
      setrlimit(RLIMIT_FSIZE, &limit);
      std::freopen("/dev/null", "w", stdout);
      test::execProgram(KESTRAVIN_SWEEP_PROGRAM, "--consts", consts.c_str(), "--vary", "maxGen=60",
                        "--runs", "60", "--jobs", "1", "--seed", "2", "--out", exp.c_str());
    }
    close(errors[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    close(errors[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_THAT(said, HasSubstr("could not be written: File too large"));
    if (size == 0) {
      EXPECT_FALSE(fs::exists(exp)) << "a failed set-up left " << exp;
      continue;
    }
    const std::string runs = slurp(exp / "runs.csv");
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back(), '\n');
    EXPECT_LE(runs.size(), size);
    const auto fields = [](const std::string& line) {
      return std::count(line.begin(), line.end(), ',');
    };
    std::istringstream lines(runs);
    std::string header, line;
    std::getline(lines, header);
    while (std::getline(lines, line)) EXPECT_EQ(fields(line), fields(header)) << line;
    if (fs::exists(exp / "summary.csv")) {
      EXPECT_THAT(slurp(exp / "summary.csv"), HasSubstr(",failed\n"));
    }
  }
}

// A run that does not fit in memory stops the sweep: status 1, the message names the run,
// the finished runs' rows are whole and the summary says failed.
TEST_F(SweepFolder, OutOfMemoryStopsTheSweep) {
  if (KESTRAVIN_TEST_EMULATOR[0] != '\0') GTEST_SKIP() << "memory limits under an emulator";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space";
#endif
  const fs::path exp = dir / "exp", errors = dir / "stderr.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::freopen(errors.c_str(), "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    const rlimit limit{96u << 20, 96u << 20};
    setrlimit(RLIMIT_AS, &limit);
    test::execProgram(KESTRAVIN_SWEEP_PROGRAM, "--consts", small.c_str(), "--vary",
                      "teamSize=6,1000000", "--vary", "maxPop=1000000", "--vary", "maxGen=50",
                      "--runs", "3", "--jobs", "1", "--seed", "3", "--out", exp.c_str());
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string said = slurp(errors);
  const auto at = said.find("out of memory in run ");
  ASSERT_NE(at, std::string::npos) << said;
  const long failed = std::stol(said.substr(at + 21));
  EXPECT_GE(failed, 3);
  EXPECT_THAT(said, HasSubstr("(set 1, seed " + std::to_string(3 + failed) + ")"));
  EXPECT_EQ(rowsOf(exp / "runs.csv"), failed);
  EXPECT_EQ(slurp(exp / "runs.csv").back(), '\n');
  EXPECT_THAT(slurp(exp / "summary.csv"), HasSubstr(",failed\n"));
}
#endif

}  // namespace
}  // namespace kestravin
