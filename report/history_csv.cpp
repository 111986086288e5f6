/*
 * Renders a History, with the diversity of its years when given, as CSV text and writes it to a
 * file. formatHistoryCsv prints a range of years and puts the header only on a range that starts
 * at year 0 or below, so text for later years can follow without a second header. HistoryCsvFile
 * is opened with create, takes a single write that also closes it, and keeps a message for
 * whatever failed; writeHistoryCsv does both steps in one call.
 */
#include "report/history_csv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/history.h"

namespace kestravin {

namespace {

constexpr const char* kHeader =
    "year,maxFitness,minFitness,population,births,deaths,ageDeaths,fitDeaths,avgFitness";
constexpr const char* kDiversityHeader = ",distinct,diversity";

}  // namespace

std::string formatHistoryCsv(const History& history, std::int32_t lastYear,
                             const std::vector<Diversity>* diversity, std::int32_t firstYear) {
  std::string out;
  // Only a range starting at year 0 or below gets a header.
  if (firstYear <= 0) {
    out = kHeader;
    if (diversity != nullptr) out += kDiversityHeader;
    out += '\n';
  }
  // The range is cut to the years the history holds; when it ends before firstYear, only the
  // header (if any) comes out.
  const std::int32_t last = std::min(lastYear, history.size() - 1);
  char line[160];
  for (std::int32_t y = std::max(firstYear, 0); y <= last; ++y) {
    std::snprintf(
        line, sizeof line, "%d,%d,%d,%d,%d,%d,%d,%d,%.2f", y,
        history.intEntry(History::kMaxFitness, y), history.intEntry(History::kMinFitness, y),
        history.intEntry(History::kPopulation, y), history.intEntry(History::kBirths, y),
        history.intEntry(History::kDeaths, y), history.intEntry(History::kAgeDeaths, y),
        history.intEntry(History::kFitDeaths, y), static_cast<double>(history.avgFitness(y)));
    out += line;
    if (diversity != nullptr) {
      const auto entry = static_cast<std::size_t>(y);
      // Years past the end of the diversity vector get two empty cells.
      if (entry < diversity->size()) {
        const Diversity& d = (*diversity)[entry];
        std::snprintf(line, sizeof line, ",%d,%.4f", d.distinct, d.diversity);
        out += line;
      } else {
        out += ",,";
      }
    }
    out += '\n';
  }
  return out;
}

HistoryCsvFile::~HistoryCsvFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool HistoryCsvFile::create(const std::string& path) {
  path_ = path;
  // errno is cleared so the message reports this fopen's error.
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    error_ = "The CSV file " + path + " could not be created: " + std::strerror(errno);
    return false;
  }
  return true;
}

void HistoryCsvFile::discard() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  // The partly written file is deleted; once write has closed it, discard does nothing.
  std::remove(path_.c_str());
}

bool HistoryCsvFile::write(const History& history, std::int32_t lastYear,
                           const std::vector<Diversity>* diversity, std::int32_t firstYear) {
  if (file_ == nullptr) return false;
  const std::string text = formatHistoryCsv(history, lastYear, diversity, firstYear);
  errno = 0;
  // Write, flush and close each run even when an earlier one failed; the error kept is the one
  // from write or flush, then close's, and EIO when neither set errno.
  bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
  ok = std::fflush(file_) == 0 && ok;
  const int writeError = errno;
  ok = std::fclose(file_) == 0 && ok;
  // After the close, another write returns false.
  file_ = nullptr;
  if (!ok) {
    error_ = "The CSV file " + path_ + " could not be written: " +
             std::strerror(writeError != 0 ? writeError
                           : errno != 0    ? errno
                                           : EIO);
  }
  return ok;
}

bool writeHistoryCsv(const std::string& path, const History& history, std::int32_t lastYear,
                     std::string& error) {
  HistoryCsvFile file;
  // write is not tried when create failed; either way the message comes from the step that failed.
  const bool ok = file.create(path) && file.write(history, lastYear);
  if (!ok) error = file.error();
  return ok;
}

}  // namespace kestravin
