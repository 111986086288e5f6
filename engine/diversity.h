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
  // One entry per different chromosome: a player carrying it, and how many do.
  std::vector<std::uint32_t> carrier_;
  std::vector<std::uint32_t> copies_;
  // Open addressing over the chromosomes' hashes: the hash's top half and 1 + the entry;
  // 0 for a free slot. slotOf_ holds each entry's slot, to free it again.
  std::vector<std::uint64_t> table_;
  std::vector<std::size_t> slotOf_;
  // Per gene position, how many players carry each of the 256 codes.
  std::vector<std::uint32_t> counts_;
};

/// The diversity of the team's living players, with a meter of its own (see DiversityMeter).
Diversity measureDiversity(const Team& team);

}  // namespace kestravin
