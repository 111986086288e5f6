#include "cli/simulator.h"

#include <chrono>
#include <ctime>
#include <iterator>
#include <new>
#include <optional>
#include <string_view>

#include "cli/checkpoints.h"
#include "cli/command_line.h"
#include "cli/constants_input.h"
#include "cli/interrupt.h"
#include "cli/output_files.h"
#include "cli/sim_options.h"
#include "control/end_messages.h"
#include "engine/simulation.h"
#include "report/history_csv.h"
#include "report/report_writer.h"
#include "report/run_file_store.h"

namespace kestravin {

namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(250);
constexpr const char* kProgram = "kestravin-sim: ";

void printProgress(std::ostream& err, const Simulation& run) {
  const TeamStats& s = run.stats();
  err << "\rYear " << run.shownYear() << "  population " << s.population << "  best fitness "
      << s.maxFitness << " of " << run.team().targetFitness << "   " << std::flush;
}

// An output that names an input or another output would destroy it: refused by name. The
// checkpoint may replace the run file it resumes, which is read whole first.
std::optional<std::string> collision(const SimOptions& options) {
  const bool resuming = !options.resumePath.empty();
  const struct {
    const std::string& path;
    const char* option;
  } outputs[] = {{options.reportPath, "--report"},
                 {options.csvPath, "--csv"},
                 {options.checkpointPath, "--checkpoint"}};
  for (const auto& out : outputs) {
    if (out.path.empty()) continue;
    if (!resuming && sameFile(out.path, options.constsPath)) {
      return std::string(out.option) + " " + out.path + " is the constants file";
    }
    if (resuming && std::string_view(out.option) != "--checkpoint" &&
        sameFile(out.path, options.resumePath)) {
      return std::string(out.option) + " " + out.path + " is the run file to resume";
    }
  }
  for (std::size_t a = 0; a < std::size(outputs); ++a) {
    for (std::size_t b = a + 1; b < std::size(outputs); ++b) {
      if (!outputs[a].path.empty() && !outputs[b].path.empty() &&
          sameFile(outputs[a].path, outputs[b].path)) {
        return std::string(outputs[a].option) + " and " + outputs[b].option +
               " name the same file, " + outputs[b].path;
      }
    }
  }
  return std::nullopt;
}

// The run's outputs: the report, written a block a year, and the CSV, written at the end.
// Problems are printed when they happen.
class Outputs {
 public:
  Outputs(const SimOptions& options, std::ostream& err) : options_(options), err_(err) {}

  // Creates the files before the run starts; false when one cannot be made.
  bool create() {
    if (!options_.csvPath.empty() && !csv_.create(options_.csvPath)) return fail(csv_.error());
    if (!options_.reportPath.empty()) {
      report_.setFixedPath(options_.reportPath);
      if (!report_.openReport()) {
        csv_.discard();
        return fail(report_.error());
      }
    }
    return true;
  }

  void writeBlock(const Simulation& run) {
    if (!report_.isOpen()) return;
    if (!report_.writeReportBlock(run.team(), run.params().startYear)) {
      fail(report_.error());
      report_.closeReport();
    }
  }

  // Closes the report and writes the CSV of the years simulated from firstYear on.
  void finish(const Simulation& run, std::int32_t firstYear) {
    if (report_.isOpen() && !report_.closeReport()) fail(report_.error());
    const std::vector<Diversity>* diversity =
        options_.diversity ? &run.diversityHistory() : nullptr;
    if (csv_.isOpen() && !csv_.write(run.history(), run.stats().year, diversity, firstYear)) {
      fail(csv_.error());
    }
  }

  bool failed() const { return failed_; }

 private:
  bool fail(const std::string& what) {
    err_ << kProgram << what << "\n" << std::flush;
    failed_ = true;
    return false;
  }

  const SimOptions& options_;
  std::ostream& err_;
  ReportWriter report_;
  HistoryCsvFile csv_;
  bool failed_ = false;
};

// Makes the run: from the constants file and the seed, or from the run file to resume.
// false, with the problems printed, when there is none.
bool start(const SimOptions& options, std::optional<Simulation>& made, std::ostream& err) {
  if (!options.resumePath.empty()) {
    LoadedRun loaded = readRunFile(options.resumePath);
    if (!loaded.run) {
      err << kProgram << "cannot resume from " << visibleText(options.resumePath) << ": "
          << visibleText(loaded.error) << "\n";
      return false;
    }
    made.emplace(std::move(*loaded.run));
    // The run file keeps no diversity: it is measured from the saved year on, which gives
    // the figures of a run that measured all along.
    if (options.diversity) {
      try {
        made->recordDiversityFromNow();
        made->followDiversityAlongside();
      } catch (const std::bad_alloc&) {
        err << kProgram << "out of memory measuring the diversity of a team of "
            << made->stats().population << " players\n";
        return false;
      }
    }
    return true;
  }
  std::vector<std::string> problems;
  const auto params = readUsableConstants(options.constsPath, problems);
  if (!params) {
    err << kProgram << "the constants file " << visibleText(options.constsPath)
        << " cannot be used:\n";
    for (const auto& problem : problems) err << "  " << visibleText(problem) << "\n";
    return false;
  }
  const std::uint32_t seed = options.seed.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
  try {
    made.emplace(*params, seed, options.diversity);
    // One run at a time here: the diversity is followed on the other processor.
    made->followDiversityAlongside();
  } catch (const std::bad_alloc&) {
    err << kProgram << "out of memory creating a team of " << params->teamSize << " players\n";
    return false;
  }
  return true;
}

}  // namespace

int runSimulator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 bool showProgress) {
  std::string error;
  const auto options = parseSimOptions(args, error);
  if (!options) {
    err << kProgram << visibleText(error) << "\n";
    return kSimUsageError;
  }
  if (options->help) {
    out << kSimUsage << std::flush;
    return out ? kSimOk : kSimFailed;
  }
  if (const auto clash = collision(*options)) {
    err << kProgram << "refused: " << visibleText(*clash) << ", which would be overwritten\n";
    return kSimUsageError;
  }

  std::optional<Simulation> made;
  if (!start(*options, made, err)) return kSimFailed;
  Simulation& run = *made;
  // A resumed run's outputs continue those written up to its checkpoint: its years only.
  const bool resumed = !options->resumePath.empty();
  const std::int32_t firstYear = resumed ? run.stats().year + 1 : 0;

  // From here on an interruption ends the run at the end of a year, with whole outputs.
  const InterruptWatch interrupts;
  Outputs outputs(*options, err);
  if (!outputs.create()) return kSimFailed;
  Checkpoints checkpoints(options->checkpointPath, options->checkpointEvery, err);
  if (!resumed) outputs.writeBlock(run);

  auto nextProgress = std::chrono::steady_clock::now() + kProgressInterval;
  while (run.end() == RunEnd::kNone && InterruptWatch::signal() == 0) {
    run.advance();
    if (run.end() == RunEnd::kOutOfMemory) break;  // the last whole year is already written
    outputs.writeBlock(run);
    checkpoints.afterYear(run);
    if (showProgress && std::chrono::steady_clock::now() >= nextProgress) {
      printProgress(err, run);
      nextProgress += kProgressInterval;
    }
  }
  if (showProgress) err << "\r\x1b[K" << std::flush;
  outputs.finish(run, firstYear);
  // A run out of memory keeps its last checkpoint, which a machine with more can continue.
  if (run.end() != RunEnd::kOutOfMemory) checkpoints.atStop(run);

  if (run.end() == RunEnd::kOutOfMemory) {
    err << kProgram << "out of memory at year " << run.shownYear() << " (team of "
        << run.stats().population << " players)\n";
    return kSimFailed;
  }
  if (InterruptWatch::signal() != 0) {
    err << kProgram << "interrupted at year " << run.shownYear() << "\n";
    return InterruptWatch::exitStatus();
  }
  out << endMessage(run.end()) << "\n"
      << "Year: " << run.shownYear() << "\n"
      << std::flush;
  if (!out) {
    err << kProgram << "standard output could not be written\n";
    return kSimFailed;
  }
  return outputs.failed() || checkpoints.failed() ? kSimFailed : kSimOk;
}

}  // namespace kestravin
