#include "engine/diversity.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/team.h"

namespace kestravin {

namespace {

constexpr std::uint64_t kTagBits = 0xFFFFFFFF00000000u;
constexpr std::size_t kCodes = 256;
constexpr std::size_t kFewestSlots = 16;
// Newborns hashed ahead of their table look-ups, so that the table's lines are on their way.
constexpr std::size_t kBatch = 32;

void prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

std::size_t homeSlot(std::uint64_t hashOrEntry, std::size_t mask) {
  return static_cast<std::size_t>(hashOrEntry >> 32) & mask;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * 0x9E3779B97F4A7C15u;
  return h ^ (h >> 29);
}

// Genes are read as 64-bit words. A chromosome's slot in the arena is whole 16-byte blocks,
// so the word holding its last genes is read whole and the bytes past them masked off.
std::uint64_t hashGenes(const char* genes, std::size_t length, std::uint64_t tailMask) {
  std::uint64_t h = 0;
  std::uint64_t word;
  std::size_t g = 0;
  for (; g + 8 <= length; g += 8) {
    std::memcpy(&word, genes + g, 8);
    h = mix(h, word);
  }
  if (g < length) {
    std::memcpy(&word, genes + g, 8);
    h = mix(h, word & tailMask);
  }
  h = (h ^ (h >> 32)) * 0xD6E8FEB86659FD93u;
  return h ^ (h >> 32);
}

// The mask of the genes in the word that holds the last of them.
std::uint64_t tailMaskOf(std::size_t length) {
  std::uint64_t mask = 0;
  const unsigned char ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::memcpy(&mask, ones, length % 8);
  return mask;
}

// Gene k of a word read from memory, whatever the byte order.
template <int k>
std::size_t codeAt(std::uint64_t word) {
  constexpr int shift = std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k;
  return static_cast<std::size_t>((word >> shift) & 0xFF);
}

// Adds delta (modulo 2^32, so ~0u takes one away) to the count of each gene's code at its
// position, row g of counts being position g's. Whole words are read only within the genes.
void countGenes(std::uint32_t* counts, const char* genes, std::size_t length, std::uint32_t delta) {
  std::size_t g = 0;
  for (; g + 8 <= length; g += 8) {
    std::uint64_t word;
    std::memcpy(&word, genes + g, 8);
    std::uint32_t* row = counts + g * kCodes;
    row[0 * kCodes + codeAt<0>(word)] += delta;
    row[1 * kCodes + codeAt<1>(word)] += delta;
    row[2 * kCodes + codeAt<2>(word)] += delta;
    row[3 * kCodes + codeAt<3>(word)] += delta;
    row[4 * kCodes + codeAt<4>(word)] += delta;
    row[5 * kCodes + codeAt<5>(word)] += delta;
    row[6 * kCodes + codeAt<6>(word)] += delta;
    row[7 * kCodes + codeAt<7>(word)] += delta;
  }
  for (; g < length; ++g) counts[g * kCodes + static_cast<unsigned char>(genes[g])] += delta;
}

}  // namespace

void DiversityMeter::reset(std::size_t length) {
  // Unusable until the counts are cleared, should that fail.
  length_ = kNoLength;
  ids_.clear();
  kindOf_.clear();
  kinds_.clear();
  freeKinds_.clear();
  liveKinds_ = 0;
  tabled_ = 0;
  std::fill(table_.begin(), table_.end(), 0);
  kindWords_ = kHeadWords + std::max<std::size_t>(1, (length + 7) / 8);
  counts_.assign(length * kCodes, 0);
  idsKnown_ = true;
  length_ = length;
}

Diversity DiversityMeter::measure(const Team& team) {
  reset(team.players.length());
  return follow(team);
}

void DiversityMeter::rebuildTable(std::size_t slots) {
  // The old table's memory is kept for the next rebuild: fresh memory costs page faults.
  std::vector<std::uint64_t>& table = spareTable_;
  table.resize(slots);
  std::fill(table.begin(), table.end(), 0);
  const std::size_t kinds = kinds_.size() / kindWords_;
  freeKinds_.reserve(kinds);
  const std::size_t mask = slots - 1;
  // Kinds left without carriers stay in the table until here, where they are freed.
  freeKinds_.clear();
  for (std::uint32_t k = 0; k < kinds; ++k) {
    const std::uint64_t* kind = kindAt(k);
    if (carriersOf(kind) == 0) {
      freeKinds_.push_back(k);
      continue;
    }
    std::size_t slot = homeSlot(kind[0], mask);
    while (table[slot] != 0) slot = (slot + 1) & mask;
    table[slot] = (kind[0] & kTagBits) | (k + 1);
  }
  table_.swap(table);
  tabled_ = liveKinds_;
}

// Room for `births` new kinds, so that adding them allocates nothing.
void DiversityMeter::prepareKinds(std::size_t births) {
  // A table at most half full, rebuilt a quarter full so that rebuilds stay rare.
  if (table_.size() < kFewestSlots || 2 * (tabled_ + births) > table_.size()) {
    rebuildTable(std::bit_ceil(std::max(kFewestSlots, 4 * (liveKinds_ + births))));
  }
  const std::size_t kinds = kinds_.size() / kindWords_;
  const std::size_t fresh = births > freeKinds_.size() ? births - freeKinds_.size() : 0;
  if ((kinds + fresh) * kindWords_ > kinds_.capacity()) {
    kinds_.reserve(std::max(kinds + fresh, 2 * kinds) * kindWords_);
  }
}

std::uint32_t DiversityMeter::addPlayer(const char* genes, std::uint64_t hash) {
  const std::size_t mask = table_.size() - 1;
  const std::uint64_t tag = hash & kTagBits;
  std::size_t slot = homeSlot(hash, mask);
  for (;; slot = (slot + 1) & mask) {
    const std::uint64_t entry = table_[slot];
    if (entry == 0) break;
    std::uint64_t* kind = kindAt(kindIn(entry));
    if ((entry & kTagBits) == tag && std::memcmp(genesOf(kind), genes, length_) == 0) {
      if (carriersOf(kind) == 0) ++liveKinds_;
      setCarriers(kind, carriersOf(kind) + 1);
      return kindIn(entry);
    }
  }
  std::uint32_t k;
  if (!freeKinds_.empty()) {
    k = freeKinds_.back();
    freeKinds_.pop_back();
  } else {
    k = static_cast<std::uint32_t>(kinds_.size() / kindWords_);
    kinds_.resize(kinds_.size() + kindWords_, 0);
  }
  std::uint64_t* kind = kindAt(k);
  std::memcpy(genesOf(kind), genes, length_);
  kind[0] = tag | 1;  // one carrier
  table_[slot] = tag | (k + 1);
  ++liveKinds_;
  ++tabled_;
  return k;
}

void DiversityMeter::removeDead(std::size_t deaths) {
  std::uint32_t* counts = counts_.data();
  const std::uint32_t* dead = dead_.data();
  // The kinds of the coming deaths are fetched ahead. A kind left without carriers stays
  // in the table, for a newborn to carry again, until the table is rebuilt.
  constexpr std::size_t kAhead = 8;
  for (std::size_t d = 0; d < deaths; ++d) {
    if (d + kAhead < deaths) prefetch(kindAt(dead[d + kAhead]));
    std::uint64_t* kind = kindAt(dead[d]);
    countGenes(counts, genesOf(kind), length_, ~0u);
    setCarriers(kind, carriersOf(kind) - 1);
    if (carriersOf(kind) == 0) --liveKinds_;
  }
}

// The players from list index `first` to `n` are counted and given their kinds in kindOf;
// genesOf(i) is the chromosome of player i, read in whole 8-byte words.
template <typename GenesOf>
void DiversityMeter::addNewborns(GenesOf genesOf, std::size_t first, std::size_t n,
                                 std::uint32_t* kindOf) {
  std::uint32_t* counts = counts_.data();
  const std::size_t length = length_;
  std::uint64_t hashes[kBatch];
  const std::size_t mask = table_.size() - 1;
  const std::uint64_t tailMask = tailMaskOf(length);
  for (; first < n; first += kBatch) {
    const std::size_t batch = std::min(kBatch, n - first);
    for (std::size_t b = 0; b < batch; ++b) {
      const char* genes = genesOf(first + b);
      countGenes(counts, genes, length, 1);
      hashes[b] = hashGenes(genes, length, tailMask);
      prefetch(table_.data() + homeSlot(hashes[b], mask));
      // Most newborns make a kind of their own, in the free kind taken next.
      if (b < freeKinds_.size()) prefetch(kindAt(freeKinds_[freeKinds_.size() - 1 - b]));
    }
    for (std::size_t b = 0; b < batch; ++b) {
      kindOf[first + b] = addPlayer(genesOf(first + b), hashes[b]);
    }
  }
}

Diversity DiversityMeter::follow(const Team& team) {
  const PlayerList& players = team.players;
  if (players.length() != length_ || !idsKnown_) reset(players.length());
  const std::size_t n = players.size();

  // Who lives on, in the order of the list, and who died: ids grow along both lists and
  // the newborns' exceed every id of the last, so one walk of both tells them apart. Only
  // scratch memory is written until every allocation has been made.
  nextIds_.resize(n);
  for (std::size_t i = 0; i < n; ++i) nextIds_[i] = players[i].id;
  nextKindOf_.resize(n);
  dead_.resize(ids_.size());
  const std::size_t m = ids_.size();
  const std::int32_t* was = ids_.data();
  const std::int32_t* is = nextIds_.data();
  std::size_t j = 0, k = 0, deaths = 0;
  while (k < m) {
    // A run of eight that ends alike lost nobody: the ids between are the same few.
    if (k + 8 <= m && j + 8 <= n && was[k + 7] == is[j + 7]) {
      std::copy_n(kindOf_.begin() + k, 8, nextKindOf_.begin() + j);
      k += 8;
      j += 8;
    } else if (j < n && is[j] == was[k]) {
      nextKindOf_[j++] = kindOf_[k++];
    } else {
      dead_[deaths++] = kindOf_[k++];
    }
  }
  const std::size_t survivors = j;
  prepareKinds(n - survivors);
  removeDead(deaths);
  addNewborns([&players](std::size_t i) { return players.chromosome(i); }, survivors, n,
              nextKindOf_.data());
  kindOf_.swap(nextKindOf_);
  ids_.swap(nextIds_);
  return figures(n);
}

Diversity DiversityMeter::followYear(const Team& team, std::size_t before,
                                     std::span<const std::uint32_t> deaths) {
  const PlayerList& players = team.players;
  const std::size_t n = players.size();
  // The dead among last year's players; the others were born this year and never counted.
  const std::size_t oldDeaths = static_cast<std::size_t>(
      std::lower_bound(deaths.begin(), deaths.end(), before) - deaths.begin());
  if (players.length() != length_ || kindOf_.size() != before || before - oldDeaths > n) {
    return measure(team);
  }
  closeUpOverDead(before, oldDeaths, deaths, n);
  addNewborns([&players](std::size_t i) { return players.chromosome(i); }, before - oldDeaths, n,
              kindOf_.data());
  return figures(n);
}

bool DiversityMeter::followChanges(std::size_t before, std::span<const std::uint32_t> deaths,
                                   const char* born, std::size_t stride, std::size_t bornCount,
                                   Diversity& result) {
  const std::size_t oldDeaths = static_cast<std::size_t>(
      std::lower_bound(deaths.begin(), deaths.end(), before) - deaths.begin());
  if (length_ == kNoLength || kindOf_.size() != before) return false;
  const std::size_t survivors = before - oldDeaths;
  const std::size_t n = survivors + bornCount;
  closeUpOverDead(before, oldDeaths, deaths, n);
  addNewborns([born, stride, survivors](std::size_t i) { return born + (i - survivors) * stride; },
              survivors, n, kindOf_.data());
  result = figures(n);
  return true;
}

// The survivors' kinds close up over the dead's, run by run, and the dead's kinds go to dead_;
// then there is room for n players. Allocates before it changes anything.
void DiversityMeter::closeUpOverDead(std::size_t before, std::size_t oldDeaths,
                                     std::span<const std::uint32_t> deaths, std::size_t n) {
  const std::size_t survivors = before - oldDeaths;
  dead_.resize(oldDeaths);
  kindOf_.reserve(n);
  prepareKinds(n - survivors);
  std::uint32_t* kindOf = kindOf_.data();
  std::size_t to = 0, from = 0;
  for (std::size_t d = 0; d < oldDeaths; ++d) {
    const std::size_t gone = deaths[d];
    std::copy(kindOf + from, kindOf + gone, kindOf + to);
    to += gone - from;
    dead_[d] = kindOf[gone];
    from = gone + 1;
  }
  std::copy(kindOf + from, kindOf + before, kindOf + to);
  kindOf_.resize(n);
  idsKnown_ = false;
  removeDead(oldDeaths);
}

Diversity DiversityMeter::figures(std::size_t n) const {
  // Of the N^2 ordered pairs at a position, the sum of n_c^2 carry the same code. Both fit
  // 64 bits for any population; their difference is exact in a double below 2^53.
  Diversity result;
  result.distinct = static_cast<std::int32_t>(liveKinds_);
  const std::size_t length = length_;
  if (n < 2 || length == 0) return result;
  const std::uint32_t* counts = counts_.data();
  const std::uint64_t pairs = std::uint64_t{n} * n;
  double differing = 0.0;
  for (std::size_t g = 0; g < length; ++g) {
    const std::uint32_t* count = counts + g * kCodes;
    std::uint64_t same = 0;
    for (std::size_t c = 0; c < kCodes; ++c) same += std::uint64_t{count[c]} * count[c];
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
