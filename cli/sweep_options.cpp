/*
 * Turns the sweep's command line into SweepOptions and holds the --help text. parseSweepOptions
 * reads names one at a time through CommandLine, refuses repeats except --vary, and sets the flags
 * or parses each option's value with helpers such as shardValue, which handles --shard K/N and
 * --shard slurm. Once the line is read, it checks the options together: --force against --resume,
 * what --merge allows, the number of parameter sets from setCount, and the total number of runs.
 */
#include "cli/sweep_options.h"

#include <cstdlib>
#include <set>

#include "cli/command_line.h"
#include "config/decimal.h"

namespace kestravin {

const char* const kSweepUsage =
    "usage: kestravin-sweep [--consts FILE] [--vary NAME=VALUES]... [--runs N] [--seed S]\n"
    "                       [--jobs J] [--per-year] [--diversity] [--out DIR]\n"
    "                       [--force | --resume] [--shard K/N | --shard slurm]\n"
    "       kestravin-sweep --merge DIR... --out DIR [--force]\n"
    "\n"
    "Runs an experiment: many runs of each parameter set, with their statistics and plots.\n"
    "\n"
    "  --consts FILE       the base parameters (default: consts.txt)\n"
    "  --vary NAME=VALUES  one parameter over a list or range: mutation=0,5,10,20,\n"
    "                      maxPop=100:1000:100 (first:last:step, last included),\n"
    "                      fitString=HELLO,evolutionworks. NAME is one of mutation,\n"
    "                      mutationDiv, teamSize, ageStart, ageDeath, ageDeathDiv, fitDeath,\n"
    "                      fitDeathDiv, birthChance, birthChanceDiv, maxGen, startYear,\n"
    "                      maxPop, fitString, in any case (MutationDiv is mutationDiv).\n"
    "                      Several --vary make every combination; each is a parameter\n"
    "                      set, numbered from 0, the first --vary changing slowest. At\n"
    "                      most 1000 sets.\n"
    "  --runs N            runs of each set (default 10; at most 10,000,000 runs in all)\n"
    "  --seed S            run k (from 0: set 0's runs, then set 1's, ...) is seeded with\n"
    "                      S + k modulo 2^32 (default S: the clock, printed)\n"
    "  --jobs J            worker threads (default: one per core); with MPI, per process\n"
    "  --per-year          also write years.csv and fitness.svg: per set and year the mean\n"
    "                      and quartiles of the yearly statistics\n"
    "  --diversity         also measure how alike the living players are: in runs.csv\n"
    "                      the last year's distinct (different chromosomes) and diversity\n"
    "                      (mean Hamming distance between two players over the chromosome\n"
    "                      length, 0 all alike to 1); with --per-year, their mean and\n"
    "                      quartiles per year in years.csv\n"
    "  --out DIR           the output folder (default: experiment)\n"
    "  --force             write into a folder that already holds files (the outputs of an\n"
    "                      earlier experiment there are replaced)\n"
    "  --resume            go on with the interrupted experiment in --out DIR: only its\n"
    "                      missing runs are made; other options, when given, must match its\n"
    "                      plan (DIR/plan.txt)\n"
    "  --shard K/N         make only the runs k with k mod N = K (K from 0 to N - 1), seeded\n"
    "                      as in the whole experiment, into a folder of their own (--out);\n"
    "                      --shard slurm takes K and N from SLURM_ARRAY_TASK_ID and\n"
    "                      SLURM_ARRAY_TASK_COUNT (a Slurm job array)\n"
    "  --merge DIR...      join the folders of all the shards of one experiment into --out\n"
    "                      DIR: the files of the whole experiment made at once\n"
    "  --help              show this text\n"
    "\n"
    "Writes into DIR: runs.csv (one row per run), summary.csv (one row per set),\n"
    "years-to-perfect.svg, with --per-year years.csv and fitness.svg, sets/set-N.txt (the\n"
    "constants file of set N) and plan.txt. runs.csv grows as the runs finish; the others are\n"
    "written at the end. One sweep at a time writes into a folder. Any run can be replayed\n"
    "alone:\n"
    "  kestravin-sim --consts DIR/sets/set-N.txt --seed SEED\n"
    "with the set and seed of its row in runs.csv.\n"
    "\n"
    "Under MPI (mpirun -np P kestravin-sweep ..., or srun) the runs are spread over the\n"
    "processes; process 0 writes the outputs, the same as on one machine. In a Slurm job\n"
    "array, --shard slurm --out shard-$SLURM_ARRAY_TASK_ID makes each task's shard, and\n"
    "--merge shard-0 shard-1 ... --out DIR joins them once all have ended.\n"
    "\n"
    "Exit status: 0 when every run was made and every output written; 1 for parameters that\n"
    "cannot be used (every problem listed, with its set), an output that cannot be written,\n"
    "too little memory, or shards that --merge refuses (named); 2 for a bad command line or\n"
    "an output folder that holds files (without --force), a folder another sweep is writing\n"
    "into, or a --resume that does not match; 130 or 143 when interrupted (SIGINT, SIGTERM):\n"
    "the finished runs are written and the summary is marked interrupted; --resume goes on\n"
    "from there.\n";

namespace {

// Far more worker threads than any machine has cores: beyond it a typo, not a request.
constexpr std::int64_t kMaxJobs = 4096;

// The product of the variations' value counts. It returns false as soon as the running product
// passes kMaxSets, so it never grows further. With no --vary the count stays at 1, a single set.
bool setCount(const std::vector<Variation>& vary, std::int64_t& count) {
  count = 1;
  for (const Variation& v : vary) {
    count *= static_cast<std::int64_t>(v.values.size());
    if (count > kMaxSets) return false;
  }
  return true;
}

const char* const kShardForm =
    "--shard needs K/N (K a whole number from 0 to N - 1, N from 1 to 10000000) or slurm";

// --shard slurm: the shard of this task of a Slurm job array.
std::optional<Shard> slurmShard(std::string& error) {
  // Both variables are read first; the loop then names the first one that is not set.
  const char* id = std::getenv(kSlurmTaskId);
  const char* count = std::getenv(kSlurmTaskCount);
  for (const char* name : {kSlurmTaskId, kSlurmTaskCount}) {
    if (std::getenv(name) == nullptr) {
      error = std::string("--shard slurm: ") + name +
              " is not set (is this a task of a Slurm job array, sbatch --array?)";
      return std::nullopt;
    }
  }
  // The count is parsed first because it bounds the id. With a count of 8, the id must be a whole
  // number from 0 to 7.
  const Decimal n = parseDecimal(count, 1, kMaxRuns);
  if (!n.ok()) {
    error = std::string("--shard slurm: ") + kSlurmTaskCount + " needs " +
            wholeNumberRange(1, kMaxRuns) + ", not '" + count + "'";
    return std::nullopt;
  }
  const Decimal k = parseDecimal(id, 0, n.value - 1);
  if (!k.ok()) {
    error = std::string("--shard slurm: ") + kSlurmTaskId + " needs " +
            wholeNumberRange(0, n.value - 1) + " (the array numbered from 0, --array=0-" +
            std::to_string(n.value - 1) + "), not '" + id + "'";
    return std::nullopt;
  }
  return Shard{k.value, n.value};
}

// Only the exact text "slurm" reads the environment; anything else must parse as K/N.
std::optional<Shard> shardValue(const std::string& text, std::string& error) {
  if (text == "slurm") return slurmShard(error);
  auto shard = parseShard(text);
  if (!shard) error = std::string(kShardForm) + ", not '" + text + "'";
  return shard;
}

// --merge takes its folders and where they go, nothing that makes runs.
bool checkMerge(const SweepOptions& options, std::string& error) {
  // Without --merge there is nothing to check. given holds every option name except --help and -h,
  // so those are not refused here.
  if (options.merge.empty()) return true;
  for (const std::string& name : options.given) {
    if (name != "--merge" && name != "--out" && name != "--force") {
      error = "--merge takes only --out and --force, not " + name;
      return false;
    }
  }
  if (options.given.count("--out") == 0) error = "--merge needs --out DIR, the merged folder";
  return error.empty();
}

}  // namespace

std::optional<SweepOptions> parseSweepOptions(const std::vector<std::string>& args,
                                              std::string& error) {
  SweepOptions options;
  CommandLine line(args);
  // Holds every name seen, including --help. A second --help is therefore refused, while -h and
  // --help count as different names.
  std::set<std::string> seen;  // only --vary may repeat
  while (line.more()) {
    const auto name = line.name(error, true);
    if (!name) return std::nullopt;
    const bool repeatable = *name == "--vary";
    // insert reports false for a name already in the set, which marks the second use.
    if (!repeatable && !seen.insert(*name).second) {
      error = "option " + *name + " is given twice";
      return std::nullopt;
    }
    if (*name == "--help" || *name == "-h") {
      options.help = true;
      continue;
    }
    // checkMerge relies on this set to refuse options given alongside --merge.
    options.given.insert(*name);
    // The conditional picks which member to set, so one assignment serves all three flags.
    if (*name == "--per-year" || *name == "--force" || *name == "--resume") {
      (*name == "--force"    ? options.force
       : *name == "--resume" ? options.resume
                             : options.perYear) = true;
      continue;
    }
    if (*name == "--diversity") {
      options.diversity = true;
      continue;
    }
    const bool known = repeatable || *name == "--consts" || *name == "--runs" ||
                       *name == "--seed" || *name == "--jobs" || *name == "--out" ||
                       *name == "--shard" || *name == "--merge";
    if (!known) {
      error = "unknown option '" + *name + "' (see --help)";
      return std::nullopt;
    }
    // Only options that take a value reach this point; the flags have already continued the loop.
    const auto value = line.value(error);
    if (!value) return std::nullopt;
    if (*name == "--consts") {
      options.constsPath = *value;
    } else if (*name == "--shard") {
      options.shard = shardValue(*value, error);
      if (!options.shard) return std::nullopt;
    } else if (*name == "--merge") {
      options.merge.push_back(*value);
      while (auto more = line.moreValue()) options.merge.push_back(std::move(*more));
    } else if (*name == "--out") {
      options.outDir = *value;
    } else if (*name == "--vary") {
      auto vary = parseVariation(*value, error);
      if (!vary) return std::nullopt;
      // The same parameter varied twice is refused; different parameters combine into sets.
      for (const Variation& earlier : options.vary) {
        if (earlier.param == vary->param) {
          error = "--vary " + std::string(kParams[vary->param].name) + " is given twice";
          return std::nullopt;
        }
      }
      options.vary.push_back(std::move(*vary));
    } else if (*name == "--seed") {
      options.seed = seedValue(*value, error);
      if (!options.seed) return std::nullopt;
    } else if (*name == "--runs") {
      const auto runs = numberValue(*name, *value, 1, kMaxRuns, error);
      if (!runs) return std::nullopt;
      options.runs = *runs;
    } else {
      const auto jobs = numberValue(*name, *value, 1, kMaxJobs, error);
      if (!jobs) return std::nullopt;
      options.jobs = static_cast<int>(*jobs);
    }
  }
  if (options.force && options.resume) {
    error = "give --force (start afresh) or --resume (go on), not both";
    return std::nullopt;
  }
  // --merge is checked before the set count. Because --vary is refused with --merge, a merge
  // always counts a single set here.
  if (!checkMerge(options, error)) return std::nullopt;
  std::int64_t sets = 0;
  if (!setCount(options.vary, sets)) {
    error = "the variations make more than " + std::to_string(kMaxSets) + " parameter sets";
    return std::nullopt;
  }
  // Limits the runs of all sets together, not just each set's runs. For example, 100 sets with
  // --runs 200000 make 20,000,000 runs, which is refused when kMaxRuns is below that.
  if (sets * options.runs > kMaxRuns) {
    error = std::to_string(sets) + " sets of " + std::to_string(options.runs) + " runs are " +
            "more than " + std::to_string(kMaxRuns) + " runs";
    return std::nullopt;
  }
  return options;
}

}  // namespace kestravin
