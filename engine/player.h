#pragma once

#include <cstddef>
#include <cstdint>

namespace kestravin {

/// Fertilities are whole numbers below this: drawn with randomBelow(kFertilityLevels).
inline constexpr std::int32_t kFertilityLevels = 100;
/// lastMutation of a player whose fertility mutated at birth rather than a gene. Shown raw,
/// it looks the same as a gene mutation at position 88 of a long fitness string.
inline constexpr std::int16_t kFertilityMutation = 88;

/// One living player. Its chromosome is kept by the player list, found by the record's index.
struct Player {
  std::int32_t id = 0;
  std::int32_t parent1Id = 0;     // 0 for a founder
  std::int32_t parent2Id = 0;     // 0 for a founder
  std::int32_t children = 0;      // births this player has taken part in
  std::int32_t fitness = 0;       // computed once, when the player is created
  std::int32_t age = 0;           // years lived; 0 at birth
  float fertility = 0.0f;         // a whole number 0..kFertilityLevels-1
  std::int16_t lastMutation = 0;  // 0 none, 1..chromoLength the gene, or kFertilityMutation
  std::uint8_t bred = 0;          // took part in a birth in the current breeding pass
  // Unused, and there so that no byte is padding. With a padding byte GCC builds a newborn's
  // record on the stack and copies its 31 bytes in two 16-byte loads, which stall on the field
  // stores just made: the yearly cycle took 2 ns more per player-year (a fifth more with a
  // 20-character string). With every byte a member the fields are stored in place.
  std::uint8_t spare = 0;
};

static_assert(sizeof(Player) == 32, "two records to a 64-byte cache line");
static_assert(offsetof(Player, spare) == sizeof(Player) - 1, "no padding at the end: see spare");

}  // namespace kestravin
