/*
 * Writes a run to its checkpoint file after a year: at every year divisible by the fixed count, or
 * otherwise once a minute has passed since the last good save. It writes once more at stop, unless
 * that year was just saved. A failed save is printed and remembered.
 */
#include "cli/checkpoints.h"

#include "report/run_file_store.h"

namespace kestravin {

void Checkpoints::afterYear(const Simulation& run) {
  if (path_.empty()) return;
  if (every_ ? run.stats().year % *every_ == 0 : std::chrono::steady_clock::now() >= due_) {
    save(run);
  }
}

void Checkpoints::atStop(const Simulation& run) {
  if (!path_.empty() && run.stats().year != savedYear_) save(run);
}

void Checkpoints::save(const Simulation& run) {
  std::string error;
  if (writeRunFile(path_, run, error)) {
    savedYear_ = run.stats().year;
    due_ = std::chrono::steady_clock::now() + kInterval;
    return;
  }
  err_ << "kestravin-sim: " << error << "\n" << std::flush;
  failed_ = true;
}

}  // namespace kestravin
