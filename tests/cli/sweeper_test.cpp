/*
 * Runs the sweep command in-process through runSweeper and checks its output folder against
 * runSimulator replays of single runs, using the run's set file and seed. The Sweep fixture gives
 * each test a fresh folder and captures stdout and stderr anew for each call. The tests also check
 * three guarantees: the output does not depend on the worker count, bad input is refused before
 * any file is written, and --force touches only the sweep's own outputs. On POSIX, a forked copy
 * of the real program is stopped by a signal to check that only whole rows of finished runs
 * remain.
 */
#include "cli/sweeper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "cli/constants_input.h"
#include "cli/simulator.h"
#include "cli/sweep_folder.h"
#include "config/constants_file.h"
#include "support/exec_program.h"
#include "support/file_text.h"
#include "support/test_folder.h"

namespace kestravin {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;
using test::filesUnder;
using test::slurp;

// Splits on every separator. std::getline drops a field that ends the text, so a trailing
// separator adds one empty part. "a\nb\n" gives {"a","b",""} and "" gives {}, which is why the
// line counts below include one empty part after the last LF.
std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// Every file under a folder, by its path inside it.
class Sweep : public ::testing::Test {
 protected:
  // Each test writes into its own new folder, and TearDown deletes the whole folder afterwards.
  void SetUp() override { dir = test::freshTestFolder("kestravin-sweep"); }
  void TearDown() override { fs::remove_all(dir); }

  // Both streams are emptied first, so each assertion on out or err sees only this call's text. A
  // new LonePeer is made for every call.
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

// Each row of runs.csv is the run kestravin-sim makes from the set's constants file and the
// row's seed: the same end, years and statistics.
TEST_F(Sweep, EveryRowIsTheRunTheSimulatorReplays) {
  // The two --vary options give 2 x 2 = 4 sets and 3 runs each, 12 rows in all. The seed sits two
  // below 2^32, so later run seeds wrap round to 0.
  const fs::path exp = dir / "exp";
  ASSERT_EQ(run({"--consts", small, "--vary", "maxGen=5,60", "--vary", "fitString=Ke,Kestrel",
                 "--runs", "3", "--seed", "4294967294", "--jobs", "2", "--out", exp.string()}),
            0)
      << err.str();
  EXPECT_THAT(out.str(), HasSubstr("Seed: 4294967294\n"));
  // Column positions are looked up by header name, so the checks below do not depend on the order
  // of the columns.
  const auto lines = splitOn(slurp(exp / "runs.csv"), '\n');
  ASSERT_EQ(lines.size(), 14u);  // header, 12 rows, the empty rest after the last LF
  const auto head = splitOn(lines[0], ',');
  std::map<std::string, std::size_t> column;
  for (std::size_t k = 0; k < head.size(); ++k) column[head[k]] = k;
  // Maps each end code in runs.csv to the line the simulator prints for that end.
  const std::map<std::string, std::string> ends = {{"time-limit", "***TIME LIMIT REACHED***"},
                                                   {"efficient", "***EFFICIENT PLAYER EVOLVED***"},
                                                   {"extinct", "***POPULATION EXTINCT***"}};
  std::set<std::string> seen;
  for (std::size_t k = 1; k <= 12; ++k) {
    const auto row = splitOn(lines[k], ',');
    ASSERT_EQ(row.size(), head.size()) << lines[k];
    const auto at = [&](const std::string& name) { return row[column.at(name)]; };
    EXPECT_EQ(at("run"), std::to_string(k - 1));
    // Runs come three to a set, in order: rows 1-3 are set 0 and rows 10-12 are set 3.
    EXPECT_EQ(at("set"), std::to_string((k - 1) / 3));
    // The seed of run k-1 is the base seed plus k-1, modulo 2^32. For example, row 3 gets
    // (4294967294 + 2) % 4294967296 = 0.
    EXPECT_EQ(at("seed"), std::to_string((4294967294u + (k - 1)) % 4294967296u));
    seen.insert(at("end"));

    // The replay files are shared by every row and overwritten on each pass.
    const fs::path report = dir / "replay.txt", csv = dir / "replay.csv";
    std::ostringstream simOut, simErr;
    ASSERT_EQ(
        runSimulator({"--consts", (exp / "sets" / ("set-" + at("set") + ".txt")).string(), "--seed",
                      at("seed"), "--report", report.string(), "--csv", csv.string()},
                     simOut, simErr, false),
        0)
        << simErr.str();
    const int startYear = std::stoi(at("startYear"));
    // The simulator ends by printing its end line and then startYear plus the years the run took.
    EXPECT_EQ(simOut.str(), ends.at(at("end")) + "\nYear: " +
                                std::to_string(startYear + std::stoi(at("years"))) + "\n");
    // firstPerfectYear is filled only for an efficient end, where it equals years; for every other
    // end it is empty.
    EXPECT_EQ(at("firstPerfectYear"), at("end") == "efficient" ? at("years") : "");

    // The history: the last year's statistics and the births and deaths of all years.
    const auto years = splitOn(slurp(csv), '\n');
    // Besides one line per year, the history holds two leading lines and the empty part after its
    // last LF. The loop sums births (column 4) and deaths (column 5) over the year lines only.
    ASSERT_EQ(years.size(), static_cast<std::size_t>(std::stoi(at("years")) + 3));
    long long births = 0, deaths = 0;
    for (std::size_t y = 2; y + 1 < years.size(); ++y) {
      births += std::stoll(splitOn(years[y], ',')[4]);
      deaths += std::stoll(splitOn(years[y], ',')[5]);
    }
    // The second-to-last part is the last non-empty line, which holds the final year's statistics.
    const auto last = splitOn(years[years.size() - 2], ',');
    EXPECT_EQ(at("maxFitness"), last[1]);
    EXPECT_EQ(at("population"), last[3]);
    EXPECT_EQ(at("births"), std::to_string(births));
    EXPECT_EQ(at("deaths"), std::to_string(deaths));
    // The run maxima, from the report's last block.
    const std::string text = slurp(report);
    // rfind selects the last Team Info block of the report, the one the run maxima must match.
    const std::string block = text.substr(text.rfind("**** Team Info"));
    EXPECT_THAT(block, HasSubstr("Best Fitness=" + at("bestMaxFitness") +
                                 " Best Avg Fitness=" + at("bestAvgFitness") + "\r\n"));
    EXPECT_THAT(block, HasSubstr("Highest population=" + at("highestPop") +
                                 " Lowest Population=" + at("lowestPop") + "\r\n"));
  }
  // Together, these sets and seeds reach all three kinds of end, so each end code above is
  // exercised.
  EXPECT_EQ(seen, (std::set<std::string>{"time-limit", "efficient", "extinct"}));
}

// A constants file as the windows save it (formatConstants) reads back in the simulator and
// the sweep to the very values it was made from, at the limits of every field.
TEST_F(Sweep, ASavedConstantsFileReadsBackToTheSameValues) {
  SimParams params;
  // Each field is set at or near a limit: the lowest 32-bit value, the top 16-bit divisor, the
  // highest 32-bit age and a negative start year. The fitness string holds a byte above 127.
  params.mutation = -2147483647 - 1;
  params.mutationDiv = 65535;
  params.teamSize = 7;
  params.ageStart = 2147483647;
  params.ageDeath = -5;
  params.ageDeathDiv = 1;
  params.fitDeath = 30;
  params.fitDeathDiv = 100;
  params.birthChance = 80;
  params.birthChanceDiv = 100;
  params.maxGen = 3;
  params.startYear = -1000000000;
  params.maxPop = 1000000;
  params.fitString = "Kestr\xE9l";
  const fs::path consts = dir / "saved.txt";
  // Written in binary mode so the bytes reach the file with no newline translation.
  std::ofstream(consts, std::ios::binary) << formatConstants(params);

  std::vector<std::string> problems;
  // The saved file must read back to exactly these values, with no problems.
  EXPECT_EQ(readUsableConstants(consts, problems), params);
  EXPECT_TRUE(problems.empty());
  const fs::path exp = dir / "exp";
  ASSERT_EQ(run({"--consts", consts.string(), "--runs", "1", "--seed", "9", "--out", exp.string()}),
            0)
      << err.str();
  // The sweep's set file must be a byte-for-byte copy of the constants file it was given.
  EXPECT_EQ(slurp(exp / "sets" / "set-0.txt"), slurp(consts)) << "the sweep's copy of its set";
  const auto rows = splitOn(slurp(exp / "runs.csv"), '\n');
  ASSERT_GE(rows.size(), 2u);
  // In runs.csv, the start year and the population limit appear as adjacent fields of the row.
  EXPECT_THAT(rows[1], HasSubstr(",-1000000000,1000000,")) << rows[0];

  std::ostringstream simOut, simErr;
  ASSERT_EQ(runSimulator({"--consts", consts.string(), "--seed", "9"}, simOut, simErr, false), 0)
      << simErr.str();
  // A run from start year -1000000000 prints a year such as -999999997, which begins with this
  // text.
  EXPECT_THAT(simOut.str(), HasSubstr("Year: -99999999")) << "the start year, a few years on";
}

// One worker or several: the same files, byte for byte.
TEST_F(Sweep, WorkerCountChangesNoOutput) {
  std::map<std::string, std::string> first;
  // The same experiment runs with 1 worker and then with 3 workers. The first pass fills first,
  // and the second must match it file for file.
  for (const std::string jobs : {"1", "3"}) {
    const fs::path exp = dir / ("jobs" + jobs);
    // The range 0:40:20 gives mutation 0, 20 and 40, three sets of 5 runs each.
    ASSERT_EQ(run({"--consts", small, "--vary", "mutation=0:40:20", "--vary", "maxGen=30", "--runs",
                   "5", "--seed", "77", "--jobs", jobs, "--per-year", "--out", exp.string()}),
              0)
        << err.str();
    const auto files = filesUnder(exp);
    // runs, summary, years, two plots, three set files, the plan, the yearly figures so far
    // and the lock
    EXPECT_EQ(files.size(), 11u);
    if (first.empty()) {
      first = files;
    } else {
      EXPECT_EQ(files, first);
    }
  }
  // Set 1 holds the middle value of the range.
  EXPECT_THAT(first.at("sets/set-1.txt"), HasSubstr("Mutation: 20\nMutationDiv: 100\n"));
  EXPECT_THAT(first.at("summary.csv"), HasSubstr(",complete\n"));
  // One header line, 3 * 31 lines for three sets with maxGen 30, and the empty tail.
  EXPECT_EQ(splitOn(first.at("years.csv"), '\n').size(), 1u + 3 * 31 + 1);
  // out holds only the last call's output, here the summary table with one column per varied
  // parameter.
  EXPECT_THAT(out.str(), HasSubstr("set  mutation  maxGen  runs  efficient  median years\n"));
}

// --diversity adds columns, the same as the simulator's for a replayed run, and changes
// nothing else: without their columns the tables are those of the same experiment without it.
TEST_F(Sweep, DiversityAddsColumnsAndChangesNothingElse) {
  std::map<std::string, std::string> plain, with;
  // The same experiment runs with and without --diversity; each result is kept as a map from path
  // to contents.
  for (const bool diversity : {false, true}) {
    const fs::path exp = dir / (diversity ? "with" : "plain");
    std::vector<std::string> args = {"--consts",   small,   "--vary",    "mutation=0,30",
                                     "--runs",     "3",     "--seed",    "5",
                                     "--per-year", "--out", exp.string()};
    if (diversity) args.push_back("--diversity");
    ASSERT_EQ(run(args), 0) << err.str();
    (diversity ? with : plain) = filesUnder(exp);
  }
  ASSERT_EQ(with.size(), plain.size());
  for (const auto& [name, text] : plain) {
    if (name == "plan.txt") {
      // The plan records the option, for --resume.
      std::string recorded = text;
      const auto at = recorded.find("diversity: no\n");
      ASSERT_NE(at, std::string::npos) << text;
      // Replaces the 13 characters of "diversity: no" and keeps its LF, so the two plans must
      // differ only in this line.
      recorded.replace(at, 13, "diversity: yes");
      EXPECT_EQ(with.at(name), recorded);
    } else if (name != "runs.csv" && name != "years.csv" && name != "years-so-far.bin") {
      EXPECT_EQ(with.at(name), text) << name;
    }
  }
  // runs.csv: two more columns at the end of each line, the last year of the replayed run.
  const auto runs = splitOn(with.at("runs.csv"), '\n');
  const auto plainRuns = splitOn(plain.at("runs.csv"), '\n');
  ASSERT_EQ(runs.size(), plainRuns.size());
  EXPECT_EQ(runs[0], plainRuns[0] + ",distinct,diversity");
  const auto head = splitOn(runs[0], ',');
  // k + 1 < size skips the header and the empty tail.
  for (std::size_t k = 1; k + 1 < runs.size(); ++k) {
    const auto row = splitOn(runs[k], ',');
    ASSERT_EQ(row.size(), head.size());
    // The two added fields, each with its leading comma, are the whole difference from the plain
    // row.
    const std::string tail = "," + row[row.size() - 2] + "," + row.back();
    EXPECT_EQ(runs[k], plainRuns[k] + tail);
    const fs::path csv = dir / "replay.csv";
    std::ostringstream simOut, simErr;
    ASSERT_EQ(
        runSimulator({"--consts", (dir / "with" / "sets" / ("set-" + row[1] + ".txt")).string(),
                      "--seed", row[2], "--csv", csv.string(), "--diversity"},
                     simOut, simErr, false),
        0);
    const auto years = splitOn(slurp(csv), '\n');
    // The replayed run's last history line must end with the same two diversity fields.
    const std::string last = years[years.size() - 2];
    EXPECT_EQ(last.substr(last.size() - tail.size()), tail) << runs[k];
  }
  // years.csv: mean and quartiles of both after the history's statistics.
  const auto years = splitOn(with.at("years.csv"), '\n');
  const auto plainYears = splitOn(plain.at("years.csv"), '\n');
  ASSERT_EQ(years.size(), plainYears.size());
  const std::string added =
      ",distinctMean,distinctQ1,distinctMedian,distinctQ3,diversityMean,diversityQ1,"
      "diversityMedian,diversityQ3";
  EXPECT_EQ(years[0], plainYears[0] + added);
  for (std::size_t k = 1; k + 1 < years.size(); ++k) {
    // rfind at position 0 tests for a prefix: the plain line followed by a comma.
    ASSERT_EQ(years[k].rfind(plainYears[k] + ",", 0), 0u) << years[k];
    const auto extra = splitOn(years[k].substr(plainYears[k].size() + 1), ',');
    ASSERT_EQ(extra.size(), 8u) << years[k];
    // Fields 4 to 7 are the diversity mean and quartiles. Each is printed with four decimals, so
    // it is six characters long and never above 1.
    for (std::size_t c = 4; c < 8; ++c) {
      EXPECT_EQ(extra[c].size(), 6u) << years[k];  // 0.dddd or 1.0000
      EXPECT_LE(std::stod(extra[c]), 1.0);
    }
  }
}

// Bad input: a clear message and status 2 (command line) or 1 (parameters), before any run
// and before anything is written.
TEST_F(Sweep, BadInputIsRefusedBeforeAnythingIsWritten) {
  const fs::path exp = dir / "exp";
  const std::string folder = exp.string();
  // Each case appends its own arguments to --consts and --out, then gives the status and a piece
  // of the message it expects.
  const struct {
    std::vector<std::string> args;
    int status;
    // 0:99 gives 100 values and 0:10 gives 11, so the product is 1100 sets, more than the limit of
    // 1000.
    const char* said;
  } cases[] = {
      {{"--vary", "mutaton=1"}, 2, "unknown parameter 'mutaton'"},
      {{"--vary", "mutation=1,,2"}, 2, "an empty value"},
      {{"--vary", "maxPop=100:1000:0"}, 2, "a step of 0"},
      {{"--vary", "maxPop=10:1"}, 2, "is empty"},
      {{"--vary", "mutation=5:1:10"}, 2, "the range '5:1:10' is empty"},
      {{"--vary", "mutation=1:5:-10"}, 2, "the range '1:5:-10' is empty"},
      {{"--force", "--resume"}, 2, "not both"},
      {{"--vary", "mutation=1", "--vary", "mutation=2"}, 2, "mutation is given twice"},
      {{"--vary", "mutation=0:99", "--vary", "maxPop=0:10"}, 2, "more than 1000"},
      {{"--runs", "0"}, 2, "--runs needs a whole number"},
      {{"--runs", "3", "--runs", "4"}, 2, "--runs is given twice"},
      {{"--runs", "20000", "--vary", "mutation=0:999"}, 2, "more than 10000000 runs"},
      {{"--jobs", "0"}, 2, "--jobs needs"},
      {{"--seed", "-3"}, 2, "--seed needs"},
      // Past 2^64 a number must not wrap round to a small one.
      {{"--runs", "18446744073709551620"},
       2,
       "--runs needs a whole number from 1 to 10000000, not '18446744073709551620'"},
      {{"--jobs", "18446744073709551620"},
       2,
       "--jobs needs a whole number from 1 to 4096, not '18446744073709551620'"},
      {{"--runs", "9223372036854775808"}, 2, "--runs needs"},
      {{"--jobs", "4097"}, 2, "--jobs needs a whole number from 1 to 4096, not '4097'"},
      {{"--seed", "4294967296"}, 2, "--seed needs a whole number from 0 to 4294967295"},
      {{"--runs", " 3"}, 2, "--runs needs"},
      {{"--vary", "mutation=4294967296"}, 2, "'4294967296' in '4294967296' is not a whole"},
      // Names in any case, always written as the table spells them.
      {{"--vary", "Mutation=1", "--vary", "MUTATION=2"}, 2, "--vary mutation is given twice"},
      {{"--vary", "MutationDiv=0,100,70000"},
       1,
       "set 2 (mutationDiv=70000): mutationDiv: 70000 is outside"},
      {{"--frob"}, 2, "unknown option '--frob'"},
      {{"--vary", "mutationDiv=0,100,70000"},
       1,
       "set 2 (mutationDiv=70000): mutationDiv: 70000 is outside"},
      {{"--vary", "maxGen=-1,5", "--vary", "fitString=ok,x"}, 1, "set 1 (maxGen=-1 fitString=x)"},
  };
  // For every case, nothing may go to stdout and the output folder may not even be created.
  for (const auto& c : cases) {
    // 20000 runs across 1000 sets make 20000000 runs, twice the limit.
    std::vector<std::string> args = {"--consts", small, "--out", folder};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The last case shows the order of sets: the later --vary changes fastest, so set 1 pairs
    // maxGen=-1 with fitString=x.
    EXPECT_EQ(run(args), c.status) << c.said;
    EXPECT_THAT(err.str(), HasSubstr(c.said));
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(fs::exists(exp)) << c.said;
  }
  // Every problem of every set is listed.
  run({"--consts", small, "--out", folder, "--vary", "mutationDiv=0,100,0"});
  EXPECT_THAT(err.str(), HasSubstr("set 0 (mutationDiv=0)"));
  EXPECT_THAT(err.str(), HasSubstr("set 2 (mutationDiv=0)"));
  EXPECT_EQ(run({"--consts", (dir / "absent.txt").string(), "--out", folder}), 1);
  EXPECT_THAT(err.str(), HasSubstr("cannot open the constants file"));

  // An output folder that cannot be made, and one that holds files.
  std::ofstream(dir / "file") << "x";
  // An --out path that names a file is refused with status 1, and the file keeps its contents.
  EXPECT_EQ(run({"--consts", small, "--out", (dir / "file").string()}), 1);
  EXPECT_THAT(err.str(), HasSubstr("is a file"));
  EXPECT_EQ(run({"--consts", small, "--out", (dir / "file" / "sub").string()}), 1);
  EXPECT_THAT(err.str(), HasSubstr("could not be created"));
  EXPECT_EQ(slurp(dir / "file"), "x");
  fs::create_directories(exp);
  std::ofstream(exp / "notes.txt") << "mine";
  // A folder holding a file the sweep did not make is refused with status 2 unless --force is
  // given.
  EXPECT_EQ(run({"--consts", small, "--out", folder, "--runs", "1"}), 2);
  EXPECT_THAT(err.str(), HasSubstr("already holds files; give --force"));
  EXPECT_FALSE(fs::exists(exp / "runs.csv"));
}

// --force replaces an earlier experiment's outputs, its set files included, and nothing else.
TEST_F(Sweep, ForceReplacesOnlyAnEarlierExperiment) {
  // The first experiment leaves three set files and a years.csv, made by --per-year.
  const fs::path exp = dir / "exp";
  ASSERT_EQ(run({"--consts", small, "--out", exp.string(), "--vary", "mutation=1,2,3", "--runs",
                 "1", "--per-year"}),
            0);
  std::ofstream(exp / "notes.txt") << "mine";
  // Constants read from one of the outputs that --force would replace are refused.
  EXPECT_EQ(
      run({"--consts", (exp / "sets" / "set-0.txt").string(), "--out", exp.string(), "--force"}),
      2);
  EXPECT_THAT(err.str(), HasSubstr("is one of the outputs"));
  // Forcing a one-set experiment keeps the foreign notes.txt. It removes set-1 and years.csv,
  // which this run does not make. runs.csv then splits into header, 2 rows and the empty tail.
  ASSERT_EQ(run({"--consts", small, "--out", exp.string(), "--runs", "2", "--force"}), 0);
  EXPECT_EQ(slurp(exp / "notes.txt"), "mine");
  EXPECT_TRUE(fs::exists(exp / "sets" / "set-0.txt"));
  EXPECT_FALSE(fs::exists(exp / "sets" / "set-1.txt"));
  EXPECT_FALSE(fs::exists(exp / "years.csv"));
  EXPECT_EQ(splitOn(slurp(exp / "runs.csv"), '\n').size(), 4u);
}

TEST_F(Sweep, UnwritableFileIsReported) {
  // Writing to /dev/full fails with ENOSPC, so the error text must carry the system's reason. The
  // test is skipped where /dev/full does not exist.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  std::string error;
  EXPECT_FALSE(writeWholeFile("/dev/full", "some text", error));
  EXPECT_THAT(error, HasSubstr("could not be written: No space left on device"));
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// The real program, interrupted in the middle of a long experiment.
class InterruptedSweep : public Sweep, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedSweep, KeepsTheWholeRowsOfFinishedRuns) {
  // qemu-i386 mishandles a signal that meets the workers' locks (the program aborts with
  // EDEADLK there; on a processor it ends as it should).
  if (KESTRAVIN_TEST_EMULATOR[0] != '\0')
    GTEST_SKIP() << "signals to worker threads under an emulator";
  // The parameter is the signal to send, SIGINT or SIGTERM.
  const int signal = GetParam();
  const fs::path exp = dir / "exp", errors = dir / "stderr.txt";
  const std::string consts = KESTRAVIN_SHIPPED_CONSTS;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // In the child, stderr goes to a file the parent reads later, and stdout is discarded. With
  // 20000 runs of 400 years each, the sweep is still busy when the signal arrives.
  if (child == 0) {
    std::freopen(errors.c_str(), "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    test::execProgram(KESTRAVIN_SWEEP_PROGRAM, "--consts", consts.c_str(), "--vary", "mutation=0",
                      "--vary", "maxGen=400", "--runs", "20000", "--jobs", "2", "--seed", "5",
                      "--out", exp.c_str());
  }
  // Rows appear as the runs finish; the sweep is stopped once some have.
  for (;;) {
    std::ifstream runs(exp / "runs.csv");
    std::string line;
    int lines = 0;
    while (lines < 3 && std::getline(runs, line)) ++lines;
    if (lines >= 3) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, signal);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The program must exit normally with status 128 plus the signal number, not die from the
  // signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + signal);

  const std::string said = slurp(errors);
  const auto at = said.find("interrupted: ");
  ASSERT_NE(at, std::string::npos) << said;
  // Thirteen is the length of "interrupted: ". The number after it is the count of finished runs.
  const int finished = std::stoi(said.substr(at + 13));
  EXPECT_GT(finished, 0) << said;
  EXPECT_LT(finished, 20000);
  const std::string runs = slurp(exp / "runs.csv");
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back(), '\n');
  const auto lines = splitOn(runs, '\n');
  // One line per finished run, plus the header and the empty tail, so no partial row was written.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(finished) + 2);
  const std::size_t fields = splitOn(lines[0], ',').size();
  for (std::size_t k = 1; k + 1 < lines.size(); ++k) {
    const auto row = splitOn(lines[k], ',');
    ASSERT_EQ(row.size(), fields) << lines[k];
    // Positions 17 and 18 are the end code and years columns of runs.csv, fixed in this test.
    EXPECT_EQ(row[17], "time-limit");  // mutation 0 never gets there; every run ran whole
    EXPECT_EQ(row[18], "400");
  }
  std::string expected = ",";
  expected += std::to_string(finished);
  // The summary line for the single set records the finished count and an interrupted status.
  expected += ",1.0000,0.0000,0.0000,0.0000,0,,,,,,,,,interrupted\n";
  EXPECT_THAT(slurp(exp / "summary.csv"), HasSubstr(expected));
  EXPECT_TRUE(fs::exists(exp / "years-to-perfect.svg"));
  // stderr is a file here, so no carriage-return progress line may appear in it.
  EXPECT_EQ(said.find('\r'), std::string::npos) << "no progress line off a terminal";
}

// The interrupted-sweep test runs once for each signal.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSweep, ::testing::Values(SIGINT, SIGTERM));
#endif

}  // namespace
}  // namespace kestravin
