#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/plan.h"
#include "experiment/run_record.h"
#include "experiment/year_aggregate.h"

namespace kestravin {

/// What an experiment's folder keeps so that an interrupted sweep can be resumed: its plan, the
/// rows of the runs finished so far and, with --per-year, the yearly figures of those runs.
inline constexpr std::string_view kPlanFile = "plan.txt";
inline constexpr std::string_view kYearsSoFarFile = "years-so-far.bin";
inline constexpr std::string_view kLockFile = "sweep.lock";
/// A file is written under its name with this added, then renamed into place.
inline constexpr std::string_view kPartSuffix = ".part";

/// One sweep per folder: a lock on kLockFile that the system drops with the process, so that a
/// lock left by a killed sweep holds nothing.
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Takes the lock of dir (which must exist); false with error when another sweep holds it
  /// (busy) or the lock file cannot be made.
  bool take(const std::filesystem::path& dir, std::string& error, bool& busy);

 private:
  int handle_ = -1;
};

/// An experiment's plan as its folder records it (the sets' constants are its set files).
struct PlanRecord {
  std::vector<Variation> vary;
  std::int64_t runsPerSet = 0;
  std::uint32_t seed = 0;
  bool perYear = false;
  bool diversity = false;      // runs.csv has distinct and diversity, years.csv their figures
  std::optional<Shard> shard;  // a shard's folder: only its runs
};
std::string formatPlanRecord(const PlanRecord& record);
/// nullopt with error when the text is not one formatPlanRecord made.
std::optional<PlanRecord> parsePlanRecord(const std::string& text, std::string& error);

/// Writes text to path + kPartSuffix and renames it into place; false with a reason.
bool replaceFile(const std::filesystem::path& path, std::string_view text, std::string& error);

/// The yearly figures of runs 0..runs-1, per set.
struct YearsSoFar {
  std::int64_t runs = 0;
  std::vector<YearAggregate> sets;
};
std::string encodeYearsSoFar(const YearsSoFar& years);
/// nullopt for bytes encodeYearsSoFar did not make.
std::optional<YearsSoFar> decodeYearsSoFar(const std::string& bytes);

/// Reads the leading whole rows of a runs.csv text (with the diversity columns or without) that
/// are those of the shard's runs of plan in order, at most keep of them, into records. Returns
/// the offset past them, or npos when the text does not start with the file's header.
std::size_t readWholeRows(std::string_view text, const Plan& plan, bool diversity,
                          std::int64_t keep, std::vector<RunRecord>& records);

/// runs.csv, grown a whole row at a time.
class RunsFile {
 public:
  RunsFile() = default;
  ~RunsFile();
  RunsFile(const RunsFile&) = delete;
  RunsFile& operator=(const RunsFile&) = delete;

  /// Creates the file with its header line (with diversity, its two more columns).
  bool create(const std::filesystem::path& path, bool diversity, std::string& error);
  /// Opens an existing file, keeps its leading whole rows (readWholeRows), at most keep of
  /// them, and cuts off the rest. The rows kept are read into records.
  bool reopen(const std::filesystem::path& path, const Plan& plan, bool diversity,
              std::int64_t keep, std::vector<RunRecord>& records, std::string& error);
  /// Appends whole rows; on failure the file is cut back to the rows before, with error.
  bool append(std::string_view rows, std::string& error);
  void close();

 private:
  int handle_ = -1;
  std::int64_t size_ = 0;
  std::string path_;
};

}  // namespace kestravin
