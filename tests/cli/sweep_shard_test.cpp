// kestravin-sweep --shard and --merge: shards made apart (from the command line or a Slurm job
// array's environment, resumed or not) join into the files of the whole experiment, and the
// merge refuses shards that do not make one experiment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/sweep_journal.h"
#include "cli/sweeper.h"
#include "support/file_text.h"
#include "support/test_folder.h"

namespace kestravin {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;
using test::filesUnder;
using test::slurp;

// A null value clears the variable: POSIX unsets it, while Windows sets it to an empty string,
// which _putenv_s treats as removing it.
void setVariable(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
#endif
}

// Keeps runs.csv's header and first rows rows, as a sweep killed then leaves it.
void cutRows(const fs::path& runs, int rows) {
  const std::string text = slurp(runs);
  // The +1 lands just past the header's newline, so at starts at the first row.
  std::size_t at = text.find('\n') + 1;
  // Each pass moves at past one more newline; with rows 2 and the text "h\na\nb\nc\n", at goes 2,
  // 4, 6 and the file keeps "h\na\nb\n".
  for (int r = 0; r < rows; ++r) at = text.find('\n', at) + 1;
  // The stream truncates the file and writes in binary mode, so the kept bytes are written back
  // unchanged.
  std::ofstream(runs, std::ios::binary) << text.substr(0, at);
}

class SweepShards : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::freshTestFolder("kestravin-sweep-shards"); }
  // The Slurm variables are cleared here so that a test which sets them cannot change how a later
  // test reads --shard slurm.
  void TearDown() override {
    setVariable("SLURM_ARRAY_TASK_ID", nullptr);
    setVariable("SLURM_ARRAY_TASK_COUNT", nullptr);
    fs::remove_all(dir);
  }

  // Both captured streams are emptied first, so each assertion on out or err sees only this call's
  // text.
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    LonePeer peers;
    return runSweeper(args, out, err, false, peers);
  }
  // The experiment of these tests (10 runs: thirds of 4, 3 and 3), into dir / name.
  int sweep(const std::string& name, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--consts", small, "--vary", "mutation=0,10",
                                     "--runs",   "5",   "--seed", "77",
                                     "--jobs",   "2",   "--out",  (dir / name).string()};
    // Extra options go after --out; the tests use them to add --shard, --per-year or --diversity.
    args.insert(args.end(), more.begin(), more.end());
    return run(args);
  }
  int merge(const std::vector<std::string>& names, const std::string& into) {
    std::vector<std::string> args = {"--merge"};
    // The shard folders are passed in the order given, so a test can list them out of order.
    for (const auto& name : names) args.push_back((dir / name).string());
    args.insert(args.end(), {"--out", (dir / into).string()});
    return run(args);
  }

  fs::path dir;
  std::ostringstream out, err;
  const std::string small = std::string(KESTRAVIN_TEST_DATA) + "/small_consts.txt";
};

TEST_F(SweepShards, MergedShardsAreTheWholeExperiment) {
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, std::vector<std::string>{"--per-year", "--diversity"}}) {
    // The whole test folder is removed so the second variant does not find the first variant's
    // outputs already there.
    fs::remove_all(dir);
    ASSERT_EQ(sweep("whole", extra), 0) << err.str();
    // Kept because the merge must print the same standard output as the uninterrupted sweep.
    const std::string wholeOut = out.str();
    for (const char* k : {"0", "1", "2"}) {
      std::vector<std::string> args = extra;
      args.insert(args.end(), {"--shard", std::string(k) + "/3"});
      ASSERT_EQ(sweep(std::string("s") + k, args), 0) << err.str();
    }
    EXPECT_THAT(slurp(dir / "s1" / "plan.txt"), HasSubstr("\nshard: 1/3\n"));
    // Runs 1, 4 and 7 of the 10, seeded as in the whole experiment.
    const std::string rows = slurp(dir / "s1" / "runs.csv");
    // Four newlines are the header plus the three rows of runs 1, 4 and 7.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 4);
    // Run 7 falls in set 1 (runs 5 to 9 with 5 runs per set), and its seed is 77 + 7 = 84, as in
    // the whole sweep.
    EXPECT_THAT(rows, HasSubstr("\n7,1,84,"));
    // The shards are given out of order, so the merge must place rows by run number and not by
    // argument order.
    ASSERT_EQ(merge({"s2", "s0", "s1"}, "merged"), 0) << err.str();
    EXPECT_EQ(filesUnder(dir / "merged"), filesUnder(dir / "whole"));
    EXPECT_EQ(out.str(), wholeOut);
  }
}

TEST_F(SweepShards, ShardsResumeAndComeFromSlurm) {
  ASSERT_EQ(sweep("whole"), 0) << err.str();
  ASSERT_EQ(sweep("s0", {"--shard", "0/3"}), 0) << err.str();
  // These two variables stand in for --shard 1/3, and the plan must record that same shard.
  setVariable("SLURM_ARRAY_TASK_ID", "1");
  setVariable("SLURM_ARRAY_TASK_COUNT", "3");
  ASSERT_EQ(sweep("s1", {"--shard", "slurm"}), 0) << err.str();
  EXPECT_THAT(slurp(dir / "s1" / "plan.txt"), HasSubstr("\nshard: 1/3\n"));
  // A shard killed after one row: --resume makes the rest, and refuses another shard.
  ASSERT_EQ(sweep("s2", {"--shard", "2/3"}), 0) << err.str();
  // One row kept and no summary: the state a sweep leaves when it is killed after its first run.
  cutRows(dir / "s2" / "runs.csv", 1);
  fs::remove(dir / "s2" / "summary.csv");
  // Resuming must keep the folder's own shard, so asking for another one exits 2.
  EXPECT_EQ(run({"--resume", "--shard", "1/3", "--out", (dir / "s2").string()}), 2);
  EXPECT_THAT(err.str(), HasSubstr("--shard: 2/3 in the folder, 1/3 given"));
  ASSERT_EQ(run({"--resume", "--out", (dir / "s2").string()}), 0) << err.str();
  ASSERT_EQ(merge({"s0", "s1", "s2"}, "merged"), 0) << err.str();
  EXPECT_EQ(filesUnder(dir / "merged"), filesUnder(dir / "whole"));

  // The environment must name this task of an array numbered from 0.
  const std::vector<std::pair<const char*, const char*>> bad = {
      {nullptr, "3"}, {"1", nullptr}, {"x", "3"}, {"1", "three"}, {"3", "3"}, {"-1", "3"}};
  // The expected message follows from the pair: a missing variable gives "is not set"; with a
  // count of 3 the ID is at fault (for example 3 is not below 3); otherwise the count is at fault.
  for (const auto& [id, count] : bad) {
    setVariable("SLURM_ARRAY_TASK_ID", id);
    setVariable("SLURM_ARRAY_TASK_COUNT", count);
    EXPECT_EQ(sweep("slurm", {"--shard", "slurm"}), 2) << id << " " << count;
    EXPECT_THAT(err.str(), HasSubstr(id == nullptr || count == nullptr ? "is not set"
                                     : std::string(count) == "3"       ? "SLURM_ARRAY_TASK_ID"
                                                                       : "SLURM_ARRAY_TASK_COUNT"));
    EXPECT_FALSE(fs::exists(dir / "slurm"));
  }
}

TEST_F(SweepShards, MergeRefusesShardsThatAreNotOneWholeExperiment) {
  ASSERT_EQ(sweep("whole"), 0) << err.str();
  for (const char* k : {"0", "1", "2"}) {
    ASSERT_EQ(sweep(std::string("s") + k, {"--shard", std::string(k) + "/3"}), 0) << err.str();
  }
  // Seed 78 makes this shard belong to a different experiment from the other shards.
  ASSERT_EQ(run({"--consts", small, "--vary", "mutation=0,10", "--runs", "5", "--seed", "78",
                 "--shard", "2/3", "--out", (dir / "other").string()}),
            0);
  fs::copy(dir / "s1", dir / "cut", fs::copy_options::recursive);
  // Keeping only two rows leaves out run 7, the third run of shard 1/3.
  cutRows(dir / "cut" / "runs.csv", 2);
  fs::copy(dir / "s1", dir / "more", fs::copy_options::recursive);
  // This row has a different field count and is one more than the shard's runs.
  std::ofstream(dir / "more" / "runs.csv", std::ios::app) << "1,0,78,junk\n";

  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"s0", "s1"}, "shard 2/3 is missing"},
      {{"s0", "s1", "s1", "s2"}, "shard 1/3 is given twice"},
      {{"s0", "s1", "other"}, "is a shard of another experiment than"},
      {{"s0", "cut", "s2"}, "holds 2 of its 3 runs (run 7 is missing)"},
      {{"s0", "more", "s2"}, "has a row beyond its runs"},
      {{"whole"}, "holds a whole experiment, not a shard"},
      {{"s0", "absent"}, "is not a shard's folder"}};
  for (const auto& [names, why] : cases) {
    // A refused merge exits 1 and must not create the output folder.
    EXPECT_EQ(merge(names, "merged"), 1) << why;
    EXPECT_THAT(err.str(), HasSubstr(why));
    EXPECT_FALSE(fs::exists(dir / "merged")) << why;
  }
  {
    // A shard a sweep is writing into is not read.
    FolderLock lock;
    std::string error;
    bool busy = false;
    // Holding the shard's lock here makes the merge see a sweep still writing into s1.
    ASSERT_TRUE(lock.take(dir / "s1", error, busy)) << error;
    EXPECT_EQ(merge({"s0", "s1", "s2"}, "merged"), 2);
    EXPECT_THAT(err.str(), HasSubstr("another kestravin-sweep is writing into"));
  }
  // Into one of the shards, or a folder that holds files, it does not write.
  EXPECT_EQ(merge({"s0", "s1", "s2"}, "s0"), 2);
  EXPECT_EQ(merge({"s0", "s1", "s2"}, "whole"), 2);
  EXPECT_THAT(err.str(), HasSubstr("already holds files"));
}

TEST_F(SweepShards, BadShardOrMergeCommandLinesExit2) {
  // Each text fails in a different way: K not below N, a missing part, a letter or a sign, N of
  // zero, extra characters, or a leading space.
  for (const char* text :
       {"3/3", "1", "a/3", "-1/3", "1/0", "1/", "/3", "1/3/", " 1/3", "slurm2"}) {
    EXPECT_EQ(sweep("bad", {"--shard", text}), 2) << text;
    EXPECT_THAT(err.str(), HasSubstr("--shard needs K/N")) << text;
  }
  // --merge accepts only --out and --force, and names the first other option it finds.
  EXPECT_EQ(run({"--merge", "a", "b", "--seed", "3", "--out", "x"}), 2);
  EXPECT_THAT(err.str(), HasSubstr("--merge takes only --out and --force, not --seed"));
  EXPECT_EQ(run({"--merge", "a", "b"}), 2);
  EXPECT_THAT(err.str(), HasSubstr("--merge needs --out"));
  // None of the refused command lines may create the output folder.
  EXPECT_FALSE(fs::exists(dir / "bad"));
}

}  // namespace
}  // namespace kestravin
