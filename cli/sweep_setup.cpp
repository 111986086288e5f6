/*
 * Prepares process 0's experiment before any run. It parses the options, then either prints help,
 * merges shard folders, resumes a folder or starts a new one. A new start reads and checks the
 * constants, the parameter sets derived from them and the output folder before creating anything.
 * It then takes the folder lock and writes the set files, runs.csv and the plan record, removing
 * what it wrote if a step fails. A resume reads the plan record and set files back and compares
 * them with the options actually given. It then trims runs.csv to the rows it can keep and deletes
 * the old closing outputs. Each refusal prints one message on err and returns a status-only
 * PlanMessage; kGo means the plan is ready to run.
 */
#include "cli/sweep_setup.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/command_line.h"
#include "cli/constants_input.h"
#include "cli/sweep_folder.h"
#include "cli/sweep_merge.h"
#include "cli/sweeper.h"
#include "config/constants_file.h"

namespace kestravin {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "kestravin-sweep: ";

// The reason passes through visibleText before printing, and the returned message carries only the
// status, so callers can return it as is.
PlanMessage refuse(int status, std::ostream& err, const std::string& why) {
  err << kProgram << visibleText(why) << "\n";
  PlanMessage message;
  message.status = status;
  return message;
}

// The whole file is read in binary; ok reports whether the input stream stayed usable, so a file
// that cannot be opened leaves it false.
std::string readText(const fs::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ok = static_cast<bool>(in) || in.eof();
  return text.str();
}

// A parameter p varied over 1 and 3 gives "p=1,3".
std::string valuesText(const Variation& v) {
  std::string text = std::string(kParams[v.param].name) + "=";
  for (std::size_t k = 0; k < v.values.size(); ++k) {
    if (k > 0) text += ',';
    text += v.values[k];
  }
  return text;
}

// The differences between the folder's plan and the options given with --resume.
std::vector<std::string> planDifferences(const SweepOptions& options, const PlanRecord& record,
                                         const std::vector<ParamSet>& sets) {
  // Only options named in options.given are compared, so defaults never count as differences; a
  // line reads like "--runs: 10 in the folder, 20 given".
  std::vector<std::string> lines;
  const auto differ = [&](const std::string& what, const std::string& kept,
                          const std::string& given) {
    if (kept != given) lines.push_back(what + ": " + kept + " in the folder, " + given + " given");
  };
  if (options.given.count("--runs") != 0) {
    differ("--runs", std::to_string(record.runsPerSet), std::to_string(options.runs));
  }
  if (options.given.count("--seed") != 0 && options.seed) {
    differ("--seed", std::to_string(record.seed), std::to_string(*options.seed));
  }
  // Only a flag that is given but absent from the folder's plan counts; a flag that the folder has
  // but that is not given is no difference.
  if (options.given.count("--per-year") != 0 && !record.perYear) {
    lines.push_back("--per-year: not in the folder's plan, given");
  }
  if (options.given.count("--diversity") != 0 && !record.diversity) {
    lines.push_back("--diversity: not in the folder's plan, given");
  }
  if (options.given.count("--shard") != 0 && options.shard) {
    differ("--shard", record.shard ? shardText(*record.shard) : "none", shardText(*options.shard));
  }
  // The variations are compared as joined text, so the same values in another order count as a
  // difference.
  if (options.given.count("--vary") != 0) {
    std::string kept, given;
    for (const Variation& v : record.vary)
      kept.append(kept.empty() ? "" : " ").append(valuesText(v));
    for (const Variation& v : options.vary)
      given.append(given.empty() ? "" : " ").append(valuesText(v));
    differ("--vary", kept.empty() ? "none" : kept, given.empty() ? "none" : given);
  }
  if (options.given.count("--consts") != 0) {
    std::vector<std::string> problems;
    const auto base = readUsableConstants(options.constsPath, problems);
    if (!base) {
      lines.push_back("--consts: " + options.constsPath + " cannot be used");
    } else if (lines.empty()) {
      const std::vector<ParamSet> again = makeSets(*base, record.vary);
      for (std::size_t k = 0; k < sets.size() && k < again.size(); ++k) {
        if (formatConstants(again[k].params) != formatConstants(sets[k].params)) {
          lines.push_back("--consts: " + options.constsPath + " does not make set " +
                          std::to_string(k) + " as " + (std::string(kSetsFolder) + "/") +
                          setFileName(k) + " has it");
          break;
        }
      }
    }
  }
  return lines;
}

// --resume: the plan from the folder, checked against the options given; the rows kept.
PlanMessage resumePlan(SweepOptions& options, std::ostream& err, SweepFolder& folder) {
  const fs::path dir = options.outDir;
  std::error_code ec;
  // This is checked before the lock is taken, so a folder without a plan is refused as a usage
  // error and nothing there is touched.
  if (!fs::exists(dir / kPlanFile, ec)) {
    return refuse(kSweepUsageError, err,
                  "the folder " + dir.string() + " holds no experiment to resume (no " +
                      std::string(kPlanFile) + ")");
  }
  std::string error;
  bool busy = false;
  if (!folder.lock.take(dir, error, busy)) {
    // A lock held elsewhere (busy) is a usage error; any other failure to take it is kSweepFailed.
    return refuse(busy ? kSweepUsageError : kSweepFailed, err, error);
  }
  bool read = false;
  const std::string text = readText(dir / kPlanFile, read);
  // The text is parsed only when the read succeeded, so error then holds the parser's reason.
  const auto record = read ? parsePlanRecord(text, error) : std::nullopt;
  if (!record) {
    return refuse(kSweepFailed, err,
                  (dir / kPlanFile).string() + " cannot be read" + (read ? ": " + error : ""));
  }
  PlanMessage message;
  // The default SimParams only give the count and varied values of the sets; each set's params are
  // then replaced by its saved set file.
  message.plan.sets = makeSets(SimParams{}, record->vary);
  for (std::size_t k = 0; k < message.plan.sets.size(); ++k) {
    std::vector<std::string> problems;
    const fs::path path = dir / kSetsFolder / setFileName(k);
    const auto params = readUsableConstants(path.string(), problems);
    if (!params) {
      return refuse(kSweepFailed, err,
                    "the experiment cannot be resumed: " + path.string() + " cannot be used" +
                        (problems.empty() ? "" : ": " + problems.front()));
    }
    message.plan.sets[k].params = *params;
  }
  // The options are compared only after the set files are read, so the --consts check has the
  // folder's sets to compare against.
  if (const auto differences = planDifferences(options, *record, message.plan.sets);
      !differences.empty()) {
    err << kProgram << "the options do not match the experiment in " << visibleText(dir.string())
        << ":\n";
    for (const auto& line : differences) err << "  " << visibleText(line) << "\n";
    message.status = kSweepUsageError;
    return message;
  }
  // From here the folder's plan wins: its variations, runs, seed, shard and flags replace whatever
  // the options held.
  options.vary = record->vary;
  message.plan.runsPerSet = record->runsPerSet;
  message.plan.seed = record->seed;
  message.plan.shard = record->shard.value_or(Shard{});
  message.perYear = record->perYear;
  message.diversity = record->diversity;
  // Without --per-year every row of the shard in runs.csv may be kept.
  std::int64_t keep = message.plan.shardRuns();
  if (message.perYear) {
    // Rows are kept only as far as the yearly figures saved with them reach.
    const auto years = decodeYearsSoFar(readText(dir / kYearsSoFarFile, read));
    const bool usable = read && years && years->sets.size() == message.plan.sets.size();
    // With figures saved for 40 runs and 45 rows in runs.csv, only 40 rows are kept. Unreadable
    // figures, or figures for another set count, keep no rows and start the figures empty.
    keep = usable ? years->runs : 0;
    folder.years = usable ? years->sets : std::vector<YearAggregate>(message.plan.sets.size());
  }
  // Closing outputs from the earlier pass are deleted so they do not stand beside a sweep that is
  // still going; removal errors are ignored.
  for (std::string_view name : {kSummaryFile, kYearsFile, kYearsPlotFile, kFitnessPlotFile}) {
    fs::remove(dir / name, ec);
  }
  // reopen keeps at most keep rows and loads them into folder.records.
  if (!folder.runs.reopen(dir / kRunsFile, message.plan, message.diversity, keep, folder.records,
                          error)) {
    return refuse(kSweepFailed, err, error);
  }
  if (message.perYear && static_cast<std::int64_t>(folder.records.size()) < keep) {
    // Fewer whole rows than the figures cover: the figures start again with the rows.
    folder.records.clear();
    folder.years.assign(message.plan.sets.size(), YearAggregate{});
    // runs.csv is recreated empty, so the rows and the figures both start again at the shard's
    // first run.
    if (!folder.runs.create(dir / kRunsFile, message.diversity, error)) {
      return refuse(kSweepFailed, err, error);
    }
  }
  // The run position the sweep goes on from is the number of rows kept.
  message.firstRun = static_cast<std::int64_t>(folder.records.size());
  message.status = kGo;
  return message;
}

// Removes what a set-up that failed had written, and the folder when it made it.
void undoSetUp(const fs::path& dir, std::size_t sets, bool existed) {
  // Removal errors are ignored. The set folder and dir are removed only when dir was not there
  // before, and fs::remove deletes only empty directories, so other files in them survive.
  std::error_code ec;
  for (std::size_t k = 0; k < sets; ++k) fs::remove(dir / kSetsFolder / setFileName(k), ec);
  for (std::string_view name : {kRunsFile, kPlanFile, kLockFile}) fs::remove(dir / name, ec);
  if (!existed) {
    fs::remove(dir / kSetsFolder, ec);
    fs::remove(dir, ec);
  }
}

}  // namespace

// The branches are tried in order: help, merge, resume, then a new experiment; only the last two
// can end with kGo.
PlanMessage preparePlan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        SweepOptions& options, SweepFolder& folder) {
  PlanMessage message;
  std::string error;
  auto parsed = parseSweepOptions(args, error);
  if (!parsed) return refuse(kSweepUsageError, err, error);
  options = std::move(*parsed);
  if (options.help) {
    out << kSweepUsage << std::flush;
    // Help ends with kSweepOk only when the usage text could be written to out.
    message.status = out ? kSweepOk : kSweepFailed;
    return message;
  }
  if (!options.merge.empty()) {
    message.status = mergeShards(options, out, err);
    return message;
  }
  if (options.resume) {
    message = resumePlan(options, err, folder);
    // jobs always comes from the options, even on resume, because the plan record does not hold
    // it.
    message.jobs = options.jobs;
    return message;
  }
  std::vector<std::string> problems;
  const auto base = readUsableConstants(options.constsPath, problems);
  if (!base) {
    err << kProgram << "the constants file " << visibleText(options.constsPath)
        << " cannot be used:\n";
    for (const auto& problem : problems) err << "  " << visibleText(problem) << "\n";
    message.status = kSweepFailed;
    return message;
  }
  message.plan.sets = makeSets(*base, options.vary);
  // The sets are checked in full before the output folder is examined or created.
  problems = findSetProblems(options.vary, message.plan.sets);
  if (!problems.empty()) {
    err << kProgram << "some parameter sets cannot be used:\n";
    for (const auto& problem : problems) err << "  " << visibleText(problem) << "\n";
    message.status = kSweepFailed;
    return message;
  }
  if (const auto problem = checkOutputFolder(options.outDir, options.force, options.constsPath)) {
    return refuse(problem->status, err, problem->message);
  }
  const fs::path dir = options.outDir;
  std::error_code ec;
  // Whether dir existed is noted before creating it, so undoing a failed set-up removes the folder
  // only when this call made it.
  const bool existed = fs::exists(dir, ec);
  bool busy = false;
  if (!createOutputFolder(dir, error) || !folder.lock.take(dir, error, busy)) {
    // When the lock is held elsewhere nothing is removed, so the other holder's files stay.
    if (!busy) undoSetUp(dir, 0, existed);
    return refuse(busy ? kSweepUsageError : kSweepFailed, err, error);
  }
  message.plan.runsPerSet = options.runs;
  // Without --seed the clock's seconds, cut to 32 bits, become the seed; the plan record stores
  // the chosen value so a resume repeats it.
  message.plan.seed = options.seed.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
  message.plan.shard = options.shard.value_or(Shard{});
  message.jobs = options.jobs;
  message.perYear = options.perYear;
  message.diversity = options.diversity;
  const PlanRecord record{options.vary,    options.runs,      message.plan.seed,
                          options.perYear, options.diversity, options.shard};
  // The steps run in order and stop at the first failure. runs.csv is closed before the set files,
  // runs.csv, plan and lock are removed.
  if (!prepareOutputFolder(dir, message.plan.sets, options.constsPath, error) ||
      !folder.runs.create(dir / kRunsFile, options.diversity, error) ||
      !replaceFile(dir / kPlanFile, formatPlanRecord(record), error)) {
    folder.runs.close();
    undoSetUp(dir, message.plan.sets.size(), existed);
    return refuse(kSweepFailed, err, error);
  }
  // The per-set figures exist only with --per-year, one per set.
  if (options.perYear) folder.years.resize(message.plan.sets.size());
  message.status = kGo;
  return message;
}

}  // namespace kestravin
