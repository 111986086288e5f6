#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace kestravin {

class Simulation;

/// The run files of --checkpoint: the run saved whole every `every` years (without it, at the
/// first year to end after each minute) and when it stops, each time replacing the file whole.
/// A save that fails is printed and the run goes on; the file keeps the last one that worked.
class Checkpoints {
 public:
  /// No checkpoints when path is empty.
  Checkpoints(std::string path, std::optional<std::int32_t> every, std::ostream& err)
      : path_(std::move(path)), every_(every), err_(err) {}

  /// After a simulated year: saves the run when its year is due.
  void afterYear(const Simulation& run);
  /// When the run stops, at its end or interrupted: saves it, unless this year is saved.
  void atStop(const Simulation& run);
  /// Whether a save failed.
  bool failed() const { return failed_; }

 private:
  static constexpr auto kInterval = std::chrono::minutes(1);
  void save(const Simulation& run);

  std::string path_;
  std::optional<std::int32_t> every_;
  std::chrono::steady_clock::time_point due_ = std::chrono::steady_clock::now() + kInterval;
  std::ostream& err_;
  std::int32_t savedYear_ = -1;
  bool failed_ = false;
};

}  // namespace kestravin
