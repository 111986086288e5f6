#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/run_file.h"

namespace kestravin {

/// The largest file taken for a run file: more than the largest run the parameters allow
/// (two million players of 255 genes and a million years) can need.
inline constexpr std::uint64_t kMaxRunFileSize = std::uint64_t{1} << 30;

/// Writes the run file of a run to path: into a new file beside it, flushed to the disk,
/// then renamed into its place, so that the path holds the old whole file or the new one,
/// never part of one. false, with a sentence in error, when it could not be written (the
/// old file then stays as it was).
bool writeRunFile(const std::filesystem::path& path, const Simulation& run, std::string& error);

/// Reads a run file (loadRun); a file that cannot be read, or is larger than any run file,
/// gives the reason in error, as do the bytes loadRun refuses.
LoadedRun readRunFile(const std::filesystem::path& path);

}  // namespace kestravin
