#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kestravin {

class PlayerList;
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

/// Measures diversity: afresh in O(players x chromosome length), or, following a run year
/// by year, in O(players + changed players x length). Keeps its work memory between calls,
/// so that measuring often allocates little. One meter serves one thread at a time.
class DiversityMeter {
 public:
  /// The diversity of the team's living players, measured afresh. Throws std::bad_alloc
  /// when its work memory cannot be had.
  Diversity measure(const Team& team);
  /// The same figures, worked out from the last measure or follow by the players that have
  /// died and been born since. The team must be the one then measured, later in the same
  /// run (players are only born and die, their ids growing along the list); after anything
  /// else, call measure. Throws std::bad_alloc, changing nothing, when its work memory
  /// cannot be had.
  Diversity follow(const Team& team);
  /// The same again, told what the year did: the team had `before` players when the last
  /// measure or follow saw it, and `deaths` are the ascending list indices of the players
  /// that died since, as the list stood with its newborns appended (YearlyCycle::runYear).
  /// Only the dead and the newborns are visited. When the meter did not see a team of
  /// `before` players last, it measures afresh. Throws std::bad_alloc, changing nothing,
  /// when its work memory cannot be had.
  Diversity followYear(const Team& team, std::size_t before, std::span<const std::uint32_t> deaths);
  /// The same without the team: the year's newborns are given as `born` chromosomes of the
  /// team's length, `stride` bytes apart (a multiple of 8, zero after the genes), in list order.
  /// The meter must have seen last a team of `before` players of that length (as the meter
  /// that measured or followed the team before this year has); false, changing nothing, when
  /// it has not. Throws std::bad_alloc, changing nothing, when its memory cannot be had.
  bool followChanges(std::size_t before, std::span<const std::uint32_t> deaths, const char* born,
                     std::size_t stride, std::size_t bornCount, Diversity& figures);

 private:
  // A kind of chromosome is kindWords_ words: the top half of its hash and its carriers in
  // one, then its genes (zero after them): 32 bytes for up to 24 genes.
  static constexpr std::size_t kHeadWords = 1;
  std::uint64_t* kindAt(std::uint32_t k) { return kinds_.data() + k * kindWords_; }
  static std::uint32_t kindIn(std::uint64_t entry) {
    return static_cast<std::uint32_t>(entry & 0xFFFFFFFFu) - 1;
  }
  static std::uint32_t carriersOf(const std::uint64_t* kind) {
    return static_cast<std::uint32_t>(kind[0]);
  }
  static void setCarriers(std::uint64_t* kind, std::uint32_t carriers) {
    kind[0] = (kind[0] & 0xFFFFFFFF00000000u) | carriers;
  }
  static char* genesOf(std::uint64_t* kind) { return reinterpret_cast<char*>(kind + kHeadWords); }

  void reset(std::size_t length);
  void prepareKinds(std::size_t births);
  void rebuildTable(std::size_t slots);
  std::uint32_t addPlayer(const char* genes, std::uint64_t hash);
  void removeDead(std::size_t deaths);
  template <typename GenesOf>
  void addNewborns(GenesOf genesOf, std::size_t first, std::size_t n, std::uint32_t* kindOf);
  void closeUpOverDead(std::size_t before, std::size_t oldDeaths,
                       std::span<const std::uint32_t> deaths, std::size_t n);
  Diversity figures(std::size_t players) const;

  static constexpr std::size_t kNoLength = ~std::size_t{0};
  std::size_t length_ = kNoLength;  // genes per chromosome; kNoLength: nothing followed
  // The players last followed, in list order, and the kind of chromosome each carries.
  // followYear keeps no ids: idsKnown_ tells whether ids_ is the list's.
  std::vector<std::int32_t> ids_;
  bool idsKnown_ = false;
  std::vector<std::uint32_t> kindOf_;
  // The different chromosomes, "kinds": liveKinds_ have carriers, tabled_ are in the table
  // (those that lost their carriers stay there until it is rebuilt), the others wait in
  // freeKinds_ to be reused.
  std::size_t kindWords_ = kHeadWords + 1;
  std::vector<std::uint64_t> kinds_;
  std::vector<std::uint32_t> freeKinds_;
  std::size_t liveKinds_ = 0;
  std::size_t tabled_ = 0;
  // Open addressing over the kinds: the hash's top half, which also gives the first slot
  // tried, and 1 + the kind; 0 for a free slot. At most half full; nothing is taken out
  // between rebuilds.
  std::vector<std::uint64_t> table_;
  std::vector<std::uint64_t> spareTable_;
  // Per gene position, how many living players carry each of the 256 codes.
  std::vector<std::uint32_t> counts_;
  // Scratch of one follow: the ids and kinds of the new list, and the kinds of the players
  // who died.
  std::vector<std::int32_t> nextIds_;
  std::vector<std::uint32_t> nextKindOf_;
  std::vector<std::uint32_t> dead_;
};

/// The diversity of the team's living players, with a meter of its own (see DiversityMeter).
Diversity measureDiversity(const Team& team);

}  // namespace kestravin
