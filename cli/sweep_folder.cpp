/*
 * Prepares the folder an experiment writes into. checkOutputFolder refuses a path that is a file,
 * a folder already holding files (unless forced), or a folder whose outputs would replace the
 * constants file. createOutputFolder makes the folder with its sets subfolder. prepareOutputFolder
 * then removes earlier outputs and their part files and writes one constants file per set.
 * writeWholeFile writes a file in one go and removes it again when the write fails.
 */
#include "cli/sweep_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/output_files.h"
#include "cli/sweep_journal.h"
#include "config/constants_file.h"

namespace kestravin {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOutputs[] = {kRunsFile,      kSummaryFile,     kYearsFile,
                                         kYearsPlotFile, kFitnessPlotFile, kPlanFile,
                                         kYearsSoFarFile};

// Whether a name in the sets folder is one this program writes: "set-N.txt", N a set number
// as setFileName writes it.
bool isSetFile(const std::string& name) {
  // A name counts only if it exactly equals a name setFileName makes for a set below kMaxSets, so
  // "set-01.txt" or "set-3.TXT" are never taken for outputs.
  for (std::size_t set = 0; set < static_cast<std::size_t>(kMaxSets); ++set) {
    if (name == setFileName(set)) return true;
  }
  return false;
}

// Removes a file the program writes, unless it is not a plain file or it is the input.
bool removeOutput(const fs::path& path, const fs::path& consts, std::string& error) {
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  // A missing output needs no removal; a folder or other special entry is left in place rather
  // than counted as an error.
  if (!fs::exists(status)) return true;
  if (!fs::is_regular_file(status) && !fs::is_symlink(status)) return true;
  // equivalent follows links, so an output, or a link, that reaches the constants file by another
  // path is kept.
  if (fs::equivalent(path, consts, ec)) return true;
  fs::remove(path, ec);
  if (ec) {
    error = path.string() + " could not be removed: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

std::string setFileName(std::size_t set) {
  return "set-" + std::to_string(set) + ".txt";
}

std::optional<FolderProblem> checkOutputFolder(const fs::path& dir, bool force,
                                               const fs::path& consts) {
  std::error_code ec;
  const auto status = fs::status(dir, ec);
  if (fs::exists(status) && !fs::is_directory(status)) {
    // Code 1 is for a plain file where the folder should be, code 2 for a folder that cannot be
    // used as it stands.
    return FolderProblem{1, "the output folder " + dir.string() + " is a file"};
  }
  if (fs::is_directory(status)) {
    if (!force && !fs::is_empty(dir, ec)) {
      return FolderProblem{2, "the output folder " + dir.string() +
                                  " already holds files; give --force to replace an earlier "
                                  "experiment there, or another --out"};
    }
    bool input = false;
    for (std::string_view name : kOutputs) input = input || sameFile(consts, dir / name);
    // A constants file named like a set file that sits in this folder's sets subfolder would be
    // rewritten; an empty parent path means the working directory.
    input = input || (isSetFile(consts.filename().string()) &&
                      sameFile(consts.parent_path().empty() ? "." : consts.parent_path(),
                               dir / kSetsFolder));
    // However the constants file is reached (a link, another path), it is never replaced.
    for (const auto& entry : fs::directory_iterator(dir / kSetsFolder, ec)) {
      // If the sets subfolder does not exist, the iterator reports through ec and the loop runs
      // zero times.
      input = input || fs::equivalent(entry.path(), consts, ec);
    }
    if (input) {
      return FolderProblem{2, "the constants file " + consts.string() +
                                  " is one of the outputs in " + dir.string() +
                                  ", which would be replaced"};
    }
  }
  return std::nullopt;
}

bool writeWholeFile(const fs::path& path, std::string_view text, std::string& error) {
  errno = 0;
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (file == nullptr) {
    error = path.string() + " could not be created: " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fflush runs even after a short fwrite, and ok is kept as the last operand so that the call is
  // never skipped.
  ok = std::fflush(file) == 0 && ok;
  // errno is taken before fclose so that the write's cause is not hidden by close's. If neither
  // gives a cause, EIO is reported.
  const int writeError = errno;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    // No cut-off file is left to read as whole (a device such as /dev/full stays).
    std::error_code ec;
    // Only a regular file is removed, so a device or other special target is left as it is.
    if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
    error = path.string() + " could not be written: " +
            std::strerror(writeError != 0 ? writeError
                          : errno != 0    ? errno
                                          : EIO);
  }
  return ok;
}

bool createOutputFolder(const fs::path& dir, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir / kSetsFolder, ec);
  if (ec) {
    error = "the output folder " + (dir / kSetsFolder).string() +
            " could not be created: " + ec.message();
    return false;
  }
  return true;
}

bool prepareOutputFolder(const fs::path& dir, const std::vector<ParamSet>& sets,
                         const fs::path& consts, std::string& error) {
  std::error_code ec;
  for (std::string_view name : kOutputs) {
    fs::path part = dir / name;
    part += kPartSuffix;
    // Each output and its part companion (the name plus kPartSuffix) are both removed, so no
    // half-written file from an earlier experiment stays.
    if (!removeOutput(dir / name, consts, error) || !removeOutput(part, consts, error)) {
      return false;
    }
  }
  for (const auto& entry : fs::directory_iterator(dir / kSetsFolder, ec)) {
    // Only names this program writes are removed, so other files placed in the sets folder stay.
    if (isSetFile(entry.path().filename().string()) && !removeOutput(entry.path(), consts, error)) {
      return false;
    }
  }
  // Set k goes to setFileName(k): the first set is "set-0.txt", matching what isSetFile recognizes
  // on the next run.
  for (std::size_t k = 0; k < sets.size(); ++k) {
    if (!writeWholeFile(dir / kSetsFolder / setFileName(k), formatConstants(sets[k].params),
                        error)) {
      return false;
    }
  }
  return true;
}

}  // namespace kestravin
