#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/diversity.h"

namespace kestravin {

class History;

/// The history of years 0..lastYear as CSV: a header line, then one row per year, the
/// average fitness with two decimals. Lines end in LF. With diversity (entry y for year y)
/// each row ends in two more columns, distinct and diversity (four decimals), left empty
/// for a year past the last entry; without it no such columns. From a firstYear above 0, only
/// the rows of firstYear..lastYear, without the header: they follow the CSV written up to
/// firstYear - 1.
std::string formatHistoryCsv(const History& history, std::int32_t lastYear,
                             const std::vector<Diversity>* diversity = nullptr,
                             std::int32_t firstYear = 0);

/// A CSV file of a run's history: created before the run starts, so that a path that cannot
/// be written fails at once, and written when the run ends.
class HistoryCsvFile {
 public:
  HistoryCsvFile() = default;
  ~HistoryCsvFile();
  HistoryCsvFile(const HistoryCsvFile&) = delete;
  HistoryCsvFile& operator=(const HistoryCsvFile&) = delete;

  /// Creates the file, empty; false (with error()) when it cannot be created.
  bool create(const std::string& path);
  /// Writes years 0..lastYear (or firstYear..lastYear, see formatHistoryCsv) and closes the
  /// file; false (with error()) when not all of it reached the file.
  bool write(const History& history, std::int32_t lastYear,
             const std::vector<Diversity>* diversity = nullptr, std::int32_t firstYear = 0);
  /// Closes and removes the file made by create(), for a run that does not take place.
  void discard();
  bool isOpen() const { return file_ != nullptr; }
  /// What went wrong, as a sentence for the user.
  const std::string& error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
};

/// Creates a CSV file and writes the history into it; false (with error) on failure.
bool writeHistoryCsv(const std::string& path, const History& history, std::int32_t lastYear,
                     std::string& error);

}  // namespace kestravin
