#include "engine/diversity.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/team.h"

namespace kestravin {

namespace {

constexpr std::uint64_t kTagBits = 0xFFFFFFFF00000000u;
constexpr std::size_t kCodes = 256;
// Players hashed ahead of their table look-ups, so that the table's lines are on their way.
constexpr std::size_t kBatch = 32;

void prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * 0x9E3779B97F4A7C15u;
  return h ^ (h >> 29);
}

// Gene k of a word read from memory, whatever the byte order.
template <int k>
std::size_t codeAt(std::uint64_t word) {
  constexpr int shift = std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k;
  return static_cast<std::size_t>((word >> shift) & 0xFF);
}

// Counts the eight genes of a word, row k of counts being gene k's.
void countWord(std::uint32_t* counts, std::uint64_t word) {
  ++counts[0 * kCodes + codeAt<0>(word)];
  ++counts[1 * kCodes + codeAt<1>(word)];
  ++counts[2 * kCodes + codeAt<2>(word)];
  ++counts[3 * kCodes + codeAt<3>(word)];
  ++counts[4 * kCodes + codeAt<4>(word)];
  ++counts[5 * kCodes + codeAt<5>(word)];
  ++counts[6 * kCodes + codeAt<6>(word)];
  ++counts[7 * kCodes + codeAt<7>(word)];
}

// Counts a chromosome's genes per position and returns a hash of them. The genes are read
// as 64-bit words: a chromosome's slot in the arena is whole 16-byte blocks, so the word
// holding the last genes is read whole and the bytes past them masked off.
std::uint64_t countAndHash(const char* genes, std::size_t length, std::uint64_t tailMask,
                           std::uint32_t* counts) {
  std::uint64_t h = 0;
  std::uint64_t word;
  std::size_t g = 0;
  for (; g + 8 <= length; g += 8) {
    std::memcpy(&word, genes + g, 8);
    h = mix(h, word);
    countWord(counts + g * kCodes, word);
  }
  if (g < length) {
    std::memcpy(&word, genes + g, 8);
    h = mix(h, word & tailMask);
    for (; g < length; ++g) ++counts[g * kCodes + static_cast<unsigned char>(genes[g])];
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

  // All the work memory first: from here on nothing allocates. The counts are left all
  // zero by every measurement.
  const std::size_t slots = std::bit_ceil(n + n / 2);
  if (table_.size() < slots) table_.resize(slots);
  if (counts_.size() != length * kCodes) counts_.assign(length * kCodes, 0);
  std::fill(table_.begin(), table_.end(), 0);

  // One walk over the chromosomes: each counted per position and hashed while at hand, and
  // looked up a batch later in a table of the different ones.
  std::uint64_t tailMask = 0;
  const unsigned char ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::memcpy(&tailMask, ones, length % 8);
  const std::size_t mask = table_.size() - 1;
  std::uint64_t* table = table_.data();
  std::uint32_t* counts = counts_.data();
  std::size_t distinct = 0;
  std::uint64_t hashes[kBatch];
  for (std::size_t first = 0; first < n; first += kBatch) {
    const std::size_t batch = std::min(kBatch, n - first);
    for (std::size_t b = 0; b < batch; ++b) {
      hashes[b] = countAndHash(players.chromosome(first + b), length, tailMask, counts);
      prefetch(table + (hashes[b] & mask));
    }
    for (std::size_t b = 0; b < batch; ++b) {
      const std::uint64_t tag = hashes[b] & kTagBits;
      const char* genes = players.chromosome(first + b);
      for (std::size_t slot = hashes[b] & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = table[slot];
        if (entry == 0) {
          table[slot] = tag | (first + b + 1);
          ++distinct;
          break;
        }
        if ((entry & kTagBits) == tag &&
            std::memcmp(players.chromosome((entry & ~kTagBits) - 1), genes, length) == 0) {
          break;
        }
      }
    }
  }
  result.distinct = static_cast<std::int32_t>(distinct);

  // Of the N^2 ordered pairs at a position, the sum of n_c^2 carry the same code. Both fit
  // 64 bits for any population; their difference is exact in a double below 2^53.
  const std::uint64_t pairs = std::uint64_t{n} * n;
  double differing = 0.0;
  for (std::size_t g = 0; g < length; ++g) {
    std::uint32_t* count = counts + g * kCodes;
    std::uint64_t same = 0;
    for (std::size_t c = 0; c < kCodes; ++c) same += std::uint64_t{count[c]} * count[c];
    std::memset(count, 0, kCodes * sizeof *count);
    differing += static_cast<double>(pairs - same);
  }
  if (n >= 2 && length > 0) {
    result.diversity = differing / (static_cast<double>(n) * static_cast<double>(n - 1)) /
                       static_cast<double>(length);
  }
  return result;
}

Diversity measureDiversity(const Team& team) {
  DiversityMeter meter;
  return meter.measure(team);
}

}  // namespace kestravin
