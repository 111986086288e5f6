/*
 * Joins the folders of one experiment's shards into a single output folder. mergeShards locks and
 * reads each shard's plan and set files, checks that all share the first shard's plan (apart from
 * the shard index) and set texts, and uses shardsByIndex to check that each index from 0 to count
 * - 1 appears exactly once. It rebuilds the whole Plan from the first shard, reads every shard's
 * rows and yearly figures against it, then prepares the output folder and interleaves the rows
 * back into run order. Each ShardFolder carries one shard from reading to writing, and the shards
 * vector keeps every shard's lock taken until mergeShards returns.
 */
#include "cli/sweep_merge.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/sweep_folder.h"
#include "cli/sweep_journal.h"
#include "cli/sweep_outputs.h"
#include "cli/sweeper.h"
#include "config/constants_file.h"

namespace kestravin {

namespace {

namespace fs = std::filesystem;

// Prefix of every message refuse writes to err.
constexpr const char* kProgram = "kestravin-sweep: ";
// Missing shards named in a message, at most.
constexpr std::int64_t kMissingNamed = 10;

// Moved into the shards vector after reading; FolderLock's move constructor hands over the lock
// handle, so the lock taken here survives the move.
struct ShardFolder {
  fs::path dir;
  FolderLock lock;  // no sweep writes into the shard while it is read
  PlanRecord record;
  std::vector<std::string> setTexts;  // sets/set-N.txt
  // Each row keeps its trailing newline, so the merge joins rows by concatenation alone.
  std::vector<std::string> rows;      // runs.csv's rows with their LF, in the shard's order
  std::vector<RunRecord> records;
  YearsSoFar years;
};

// Returns status unchanged so that callers can write `return refuse(...)` in a single step.
int refuse(std::ostream& err, int status, const std::string& why) {
  err << kProgram << visibleText(why) << "\n";
  return status;
}

// False when the file cannot be opened or the stream goes bad while reading; an empty file reads
// as true with empty text.
bool readFile(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream whole;
  whole << in.rdbuf();
  text = whole.str();
  return !in.bad();
}

// The plan without the shard's index: what the shards of one experiment share.
std::string planKey(PlanRecord record) {
  // The record is taken by value, so the caller's copy keeps its index. Zeroing the index makes
  // shards 0/4 and 3/4 format alike, while a different count or any other plan line still differs.
  if (record.shard) record.shard->index = 0;
  return formatPlanRecord(record);
}

// Reads a shard's plan and set files; an empty string, or why the folder is refused.
std::string readShardPlan(ShardFolder& shard) {
  const fs::path path = shard.dir / kPlanFile;
  std::string text, error;
  if (!readFile(path, text))
    return shard.dir.string() + " is not a shard's folder: no " + path.string();
  const auto record = parsePlanRecord(text, error);
  if (!record) return path.string() + " cannot be read: " + error;
  if (!record->shard) {
    return shard.dir.string() + " holds a whole experiment, not a shard (its plan has no shard)";
  }
  shard.record = *record;
  // The number of set files follows from the variations alone, so default SimParams are enough
  // here. For example, mutation with two values and maxPop with two values make four sets, set 0
  // to set 3.
  shard.setTexts.resize(makeSets(SimParams{}, record->vary).size());
  for (std::size_t k = 0; k < shard.setTexts.size(); ++k) {
    const fs::path set = shard.dir / kSetsFolder / setFileName(k);
    if (!readFile(set, shard.setTexts[k])) return set.string() + " cannot be read";
  }
  return "";
}

// Reads a shard's rows and yearly figures, which must be those of all its runs; an empty
// string, or why the shard is refused.
std::string readShardRuns(ShardFolder& shard, Plan plan) {
  // The plan is a copy, so setting this shard makes readWholeRows check the rows against this
  // shard's own sequence of run numbers.
  plan.shard = *shard.record.shard;
  const std::string resume =
      ": finish it with kestravin-sweep --resume --out " + shard.dir.string();
  const fs::path path = shard.dir / kRunsFile;
  std::string text;
  if (!readFile(path, text)) return path.string() + " cannot be read" + resume;
  const bool diversity = shard.record.diversity;
  // With keep at its maximum, reading stops only at the first row that is not this shard's next
  // run, or at text with no newline.
  const std::size_t at =
      readWholeRows(text, plan, diversity, std::numeric_limits<std::int64_t>::max(), shard.records);
  if (at == std::string::npos) return path.string() + " is not a runs.csv of its plan";
  const auto made = static_cast<std::int64_t>(shard.records.size());
  // The first missing run is runAt(made). For shard 1/4 with two rows, that is the third run of
  // the shard, run 9, since this shard holds runs 1, 5, 9 and so on.
  if (made < plan.shardRuns()) {
    return shard.dir.string() + " holds " + std::to_string(made) + " of its " +
           std::to_string(plan.shardRuns()) + " runs (run " +
           std::to_string(plan.shard.runAt(made)) + " is missing)" + resume;
  }
  // Anything after the last valid row refuses the shard, including an unfinished last line; only
  // its first line is quoted.
  if (at != text.size()) {
    const std::string line = text.substr(at, text.find('\n', at) - at);
    return path.string() + " has a row beyond its runs (a run doubled?): " + line;
  }
  // Every row up to at ends in a newline, because readWholeRows moved past found newlines only, so
  // find never yields npos here.
  for (std::size_t from = runsCsvHeader(diversity).size(); from < at;) {
    const std::size_t end = text.find('\n', from) + 1;
    shard.rows.push_back(text.substr(from, end - from));
    from = end;
  }
  if (shard.record.perYear) {
    const fs::path bin = shard.dir / kYearsSoFarFile;
    std::string bytes;
    // The yearly figures must count exactly the rows read and hold one aggregate per set; an
    // unreadable or undecodable file is refused the same way.
    const auto years = readFile(bin, bytes) ? decodeYearsSoFar(bytes) : std::nullopt;
    if (!years || years->runs != made || years->sets.size() != plan.sets.size()) {
      return bin.string() + " does not hold the yearly figures of its runs" + resume;
    }
    shard.years = *years;
  }
  return "";
}

// Which shard of `shards` is each index, or why they are not every shard once.
std::string shardsByIndex(const std::vector<ShardFolder>& shards,
                          std::map<std::int64_t, std::size_t>& byIndex) {
  // All shards share this count, because planKey keeps the count and every shard was checked
  // against the first shard.
  const std::int64_t count = shards.front().record.shard->count;
  for (std::size_t s = 0; s < shards.size(); ++s) {
    const Shard& shard = *shards[s].record.shard;
    // emplace leaves the map unchanged for a repeated index, and at then points to the shard that
    // claimed the index first.
    const auto [at, fresh] = byIndex.emplace(shard.index, s);
    if (!fresh) {
      return "shard " + shardText(shard) + " is given twice: " + shards[at->second].dir.string() +
             " and " + shards[s].dir.string();
    }
  }
  // With indices unique, this is how many indices were never given. If 25 are missing, the first
  // 10 are named and the message adds " and 15 more".
  const std::int64_t missing = count - static_cast<std::int64_t>(byIndex.size());
  if (missing == 0) return "";
  std::string names;
  std::int64_t named = 0;
  for (std::int64_t k = 0; k < count && named < kMissingNamed; ++k) {
    if (byIndex.count(k) != 0) continue;
    names += (named++ > 0 ? ", " : "") + shardText({k, count});
  }
  if (missing > named) names += " and " + std::to_string(missing - named) + " more";
  return (missing == 1 ? "shard " : "shards ") + names + (missing == 1 ? " is" : " are") +
         " missing";
}

}  // namespace

int mergeShards(const SweepOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<ShardFolder> shards;
  for (const std::string& name : options.merge) {
    ShardFolder shard;
    shard.dir = name;
    std::string error;
    bool busy = false, again = false;
    std::error_code ec;
    // A folder given twice under two names is not locked again: a second lock from this process
    // would fail as busy. shardsByIndex then reports it as a shard given twice.
    for (const ShardFolder& earlier : shards)
      again = again || fs::equivalent(earlier.dir, name, ec);
    // A folder the merge cannot lock (read-only) is read all the same; one being written is not.
    if (!again && fs::is_directory(shard.dir, ec) && !shard.lock.take(shard.dir, error, busy) &&
        busy) {
      // Only a lock held by another sweep refuses the folder. A lock file that cannot be made
      // leaves the folder read unlocked, and a path that is not a directory fails later in
      // readShardPlan.
      return refuse(err, kSweepUsageError, error);
    }
    if (const std::string why = readShardPlan(shard); !why.empty()) {
      return refuse(err, kSweepFailed, why);
    }
    if (!shards.empty()) {
      const ShardFolder& first = shards.front();
      // Compares the plan, without the shard index, and then each set file byte for byte against
      // the first shard, stopping at the first difference.
      std::string differs =
          planKey(shard.record) != planKey(first.record) ? std::string(kPlanFile) : "";
      for (std::size_t k = 0; k < shard.setTexts.size() && differs.empty(); ++k) {
        if (shard.setTexts[k] != first.setTexts[k]) differs = "sets/" + setFileName(k);
      }
      if (!differs.empty()) {
        return refuse(err, kSweepFailed,
                      name + " is a shard of another experiment than " + first.dir.string() +
                          " (their " + differs + " differ)");
      }
    }
    shards.push_back(std::move(shard));
  }
  std::map<std::int64_t, std::size_t> byIndex;
  if (const std::string why = shardsByIndex(shards, byIndex); !why.empty()) {
    return refuse(err, kSweepFailed, why);
  }
  // Without the shard, the plan.txt written below describes the whole experiment.
  PlanRecord record = shards.front().record;
  record.shard.reset();
  Plan plan;
  // The sets' parameters are taken from the first shard's set files; every other shard's set texts
  // were shown to be identical to them.
  plan.sets = makeSets(SimParams{}, record.vary);
  plan.runsPerSet = record.runsPerSet;
  plan.seed = record.seed;
  for (std::size_t k = 0; k < plan.sets.size(); ++k) {
    std::istringstream text(shards.front().setTexts[k]);
    const ConstantsReading reading = readConstants(text);
    if (!reading.problems.empty()) {
      return refuse(err, kSweepFailed,
                    (shards.front().dir / kSetsFolder / setFileName(k)).string() +
                        " cannot be used: " + reading.problems.front());
    }
    plan.sets[k].params = reading.params;
  }
  // Runs are read only now, because readWholeRows checks each row against this rebuilt plan.
  for (ShardFolder& shard : shards) {
    if (const std::string why = readShardRuns(shard, plan); !why.empty()) {
      return refuse(err, kSweepFailed, why);
    }
  }

  const fs::path dir = options.outDir;
  std::error_code ec;
  for (const ShardFolder& shard : shards) {
    // Writing into a shard would let prepareOutputFolder remove that shard's own files, and this
    // merge already holds that folder's lock.
    if (fs::equivalent(dir, shard.dir, ec)) {
      return refuse(
          err, kSweepUsageError,
          "the output folder " + dir.string() + " is one of the shards; give another --out");
    }
  }
  // An empty consts path means there is no constants file to keep out of the outputs.
  if (const auto problem = checkOutputFolder(dir, options.force, fs::path())) {
    return refuse(err, problem->status, problem->message);
  }
  SweepFolder folder;
  std::string error;
  bool busy = false;
  // The three steps stop at the first failure. busy is set only by take, so the usage status means
  // that another sweep holds the output folder.
  if (!createOutputFolder(dir, error) || !folder.lock.take(dir, error, busy) ||
      !prepareOutputFolder(dir, plan.sets, fs::path(), error)) {
    return refuse(err, busy ? kSweepUsageError : kSweepFailed, error);
  }
  // The rows in run order: run k is the (k / count)th of shard k mod count.
  const std::int64_t count = shards.front().record.shard->count;
  std::string rows = runsCsvHeader(record.diversity);
  // Shards were checked to be complete, so every index and row exists. With a count of 3, run 7 is
  // row 2 (7 / 3) of shard 1 (7 mod 3).
  for (std::int64_t run = 0; run < plan.totalRuns(); ++run) {
    const ShardFolder& shard = shards[byIndex.at(run % count)];
    rows += shard.rows[static_cast<std::size_t>(run / count)];
    folder.records.push_back(shard.records[static_cast<std::size_t>(run / count)]);
  }
  // runs.csv and plan.txt are each written to a .part file and then renamed into place.
  bool ok = replaceFile(dir / kRunsFile, rows, error) &&
            replaceFile(dir / kPlanFile, formatPlanRecord(record), error);
  for (std::size_t k = 0; k < plan.sets.size() && ok; ++k) {
    ok = writeWholeFile(dir / kSetsFolder / setFileName(k), shards.front().setTexts[k], error);
  }
  if (ok && record.perYear) {
    // Adds up each set's yearly aggregates over all shards; the runs count saved with them is the
    // experiment's total.
    folder.years.resize(plan.sets.size());
    for (const ShardFolder& shard : shards) {
      for (std::size_t k = 0; k < plan.sets.size(); ++k) folder.years[k].merge(shard.years.sets[k]);
    }
    ok = replaceFile(dir / kYearsSoFarFile, encodeYearsSoFar({plan.totalRuns(), folder.years}),
                     error);
  }
  if (!ok) return refuse(err, kSweepFailed, error);
  // The summary is computed from the records in run order, the same order as the merged runs.csv.
  const std::vector<SetSummary> sums = summarizeSets(plan, folder.records);
  const bool written = writeOutputs(dir, record.vary, plan, record.perYear, record.diversity,
                                    folder, Completion::kComplete, sums, err);
  out << "Seed: " << plan.seed << "\n";
  printTable(out, record.vary, plan, sums);
  out << std::flush;
  // Success needs both the written outputs and a good output stream after the table has been
  // flushed.
  return written && out ? kSweepOk : kSweepFailed;
}

}  // namespace kestravin
