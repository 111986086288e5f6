#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestravin {

class Team;

/// How alike the living players are.
struct Diversity {
  /// How many different chromosomes the living players carry.
  std::int32_t distinct = 0;
  /// The mean Hamming distance between two different living players, divided by the
  /// chromosome length: 0 when all are alike (or there are fewer than two), 1 when every two
  /// differ in every gene.
  double diversity = 0.0;

  bool operator==(const Diversity&) const = default;
};

/// Measures diversity in O(players x chromosome length), keeping its work memory between
/// calls so that measuring often allocates nothing. One meter serves one thread at a time.
class DiversityMeter {
 public:
  /// The diversity of the team's living players. Throws std::bad_alloc, changing nothing
  /// in the team, when its work memory cannot be had.
  Diversity measure(const Team& team);

 private:
  // Open addressing over the chromosomes' hashes: the hash's top half and 1 + the index of
  // a player carrying it; 0 for a free slot.
  std::vector<std::uint64_t> table_;
  // Per gene position, how many players carry each of the 256 codes.
  std::vector<std::uint32_t> counts_;
};

/// The diversity of the team's living players, with a meter of its own (see DiversityMeter).
Diversity measureDiversity(const Team& team);

}  // namespace kestravin
