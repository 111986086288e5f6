#include "engine/diversity.h"

#include <bit>
#include <cstring>

#include "engine/team.h"

namespace kestravin {

namespace {

constexpr std::uint64_t kTagBits = 0xFFFFFFFF00000000u;
constexpr std::size_t kCodes = 256;

// A chromosome's genes read as 64-bit words. A chromosome's slot in the arena is whole
// 16-byte blocks, so the last word can be read whole; the bytes past the genes are masked.
struct GeneWords {
  std::size_t whole;   // words made only of genes
  std::uint64_t tail;  // the mask of the genes in the word after them; 0 when none
  explicit GeneWords(std::size_t length) : whole(length / 8), tail(0) {
    const unsigned char ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(&tail, ones, length % 8);
  }
};

std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * 0x9E3779B97F4A7C15u;
  return h ^ (h >> 29);
}

std::uint64_t hashGenes(const char* genes, const GeneWords& words) {
  std::uint64_t h = 0;
  std::uint64_t word;
  for (std::size_t w = 0; w < words.whole; ++w) {
    std::memcpy(&word, genes + 8 * w, 8);
    h = mix(h, word);
  }
  if (words.tail != 0) {
    std::memcpy(&word, genes + 8 * words.whole, 8);
    h = mix(h, word & words.tail);
  }
  h = (h ^ (h >> 32)) * 0xD6E8FEB86659FD93u;
  return h ^ (h >> 32);
}

}  // namespace

Diversity DiversityMeter::measure(const Team& team) {
  const PlayerList& players = team.players;
  const std::size_t n = players.size();
  const std::size_t length = players.length();
  Diversity result;
  if (n == 0) return result;

  // All the work memory first: from here on nothing allocates. The table and the counts
  // are left all zero by every measurement, so that only a larger one has to clear them.
  const std::size_t slots = std::bit_ceil(n + n / 2);
  if (table_.size() < slots) table_.assign(slots, 0);
  if (counts_.size() != length * kCodes) counts_.assign(length * kCodes, 0);
  carrier_.clear();
  copies_.clear();
  carrier_.reserve(n);
  copies_.reserve(n);
  slotOf_.clear();
  slotOf_.reserve(n);

  // The different chromosomes, each with a carrier and its number of copies.
  const GeneWords words(length);
  const std::size_t mask = table_.size() - 1;
  std::uint64_t* table = table_.data();
  for (std::size_t i = 0; i < n; ++i) {
    const char* genes = players.chromosome(i);
    const std::uint64_t hash = hashGenes(genes, words);
    const std::uint64_t tag = hash & kTagBits;
    for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t entry = table[slot];
      if (entry == 0) {
        table[slot] = tag | (carrier_.size() + 1);
        carrier_.push_back(static_cast<std::uint32_t>(i));
        copies_.push_back(1);
        slotOf_.push_back(slot);
        break;
      }
      if ((entry & kTagBits) == tag) {
        const std::size_t d = (entry & ~kTagBits) - 1;
        if (std::memcmp(players.chromosome(carrier_[d]), genes, length) == 0) {
          ++copies_[d];
          break;
        }
      }
    }
  }
  for (std::size_t s : slotOf_) table[s] = 0;
  const std::size_t distinct = carrier_.size();
  result.distinct = static_cast<std::int32_t>(distinct);
  if (distinct < 2 || length == 0) return result;

  // Per position, the players with each code, counted once per different chromosome.
  std::uint32_t* counts = counts_.data();
  for (std::size_t d = 0; d < distinct; ++d) {
    const auto* genes = reinterpret_cast<const unsigned char*>(players.chromosome(carrier_[d]));
    const std::uint32_t copies = copies_[d];
    for (std::size_t i = 0; i < length; ++i) counts[i * kCodes + genes[i]] += copies;
  }
  // Of the N^2 ordered pairs at a position, the sum of n_c^2 carry the same code. Both fit
  // 64 bits for any population; their difference is exact in a double below 2^53.
  const std::uint64_t pairs = std::uint64_t{n} * n;
  double differing = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    std::uint32_t* count = counts + i * kCodes;
    std::uint64_t same = 0;
    for (std::size_t c = 0; c < kCodes; ++c) same += std::uint64_t{count[c]} * count[c];
    std::memset(count, 0, kCodes * sizeof *count);
    differing += static_cast<double>(pairs - same);
  }
  result.diversity = differing / (static_cast<double>(n) * static_cast<double>(n - 1)) /
                     static_cast<double>(length);
  return result;
}

Diversity measureDiversity(const Team& team) {
  DiversityMeter meter;
  return meter.measure(team);
}

}  // namespace kestravin
