#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/simulation.h"

namespace kestravin {

/// The version of the run file this program writes. It reads this one and version 1, which
/// keeps no best player of the run.
inline constexpr std::uint32_t kRunFileVersion = 2;
inline constexpr std::uint32_t kOldestRunFileVersion = 1;

/// The bytes of a run file's header, which says how long the file is.
inline constexpr std::size_t kRunFileHeaderSize = 32;

/// The size of the whole file that a run file's header declares, from the file's first
/// kRunFileHeaderSize bytes; nullopt when they are not the header of a run file of this
/// version. Lets a reader take no more bytes than the file should have.
std::optional<std::uint64_t> runFileSize(std::string_view header);

/// A run read back from a run file: the run, or why the bytes hold none.
struct LoadedRun {
  std::optional<Simulation> run;
  std::string error;  // a sentence for the user when run is empty: "The run file is cut short."
};

/// The whole state of a run (parameters, seed, generator, players in list order, statistics,
/// run maxima, the best player of the run and history) as the bytes of a run file: little-endian,
/// fixed-width, the same on every machine. Throws std::bad_alloc when the bytes do not fit in
/// memory.
std::string saveRun(const Simulation& run);

/// Reads a run back from the bytes saveRun made; the run then goes on draw for draw as if it
/// had never stopped, and saving it again gives the same bytes (a version 1 file, whose best
/// player of the run is taken to be the best of its players, saves as this version). Any other
/// bytes (cut short,
/// damaged, of another version, holding impossible values) are refused with a message;
/// nothing is allocated for a count before the bytes are known to hold it.
LoadedRun loadRun(std::string_view bytes);

}  // namespace kestravin
