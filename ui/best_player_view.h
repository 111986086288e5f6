#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/best_player.h"
#include "engine/diversity.h"
#include "engine/team.h"
#include "ui/platform/platform.h"

namespace kestravin::ui {

/// The best player window's buffer.
inline constexpr platform::Rect kBestArea{0, 0, 510, 379};
/// Characters of a chromosome shown side by side, each in a cell of its own, and the rows shown.
inline constexpr int kBestCell = 13;
inline constexpr int kBestCellsPerRow = 38;
inline constexpr int kBestRows = 3;
/// A matching character's colour; it is underlined too, for those who do not see colour.
inline constexpr platform::Rgb kMatchColor{0, 255, 0};

/// The diversity of a year, as the window keeps it for its curve.
struct DiversitySample {
  std::int32_t year = 0;  // years simulated
  double diversity = 0.0;
};

/// What the window shows of a run.
struct BestPlayerView {
  const Team* team = nullptr;            // the team on show
  const BestPlayer* bestEver = nullptr;  // the best of the run; nullptr without a run
  Diversity diversity;
  const std::vector<DiversitySample>* samples = nullptr;
};

/// Draws into `buffer`, cleared first: the fitness string over the current best player's
/// chromosome, every matching character marked in kMatchColor and underlined; that player's
/// id, fitness against the target fitness, age and parents; the best player of the run (id,
/// year of birth, fitness, parents, chromosome marked the same way); the distinct
/// chromosomes and the diversity; and a small curve of the diversity over the years.
void drawBestPlayer(platform::Surface& buffer, const BestPlayerView& view);

/// Draws `chromosome` under `target` in cells from `at`, kBestCellsPerRow to a row, at most
/// kBestRows row pairs; the matching characters marked. The y under the last row drawn.
int drawMatchedRows(platform::Surface& buffer, platform::Point at, std::string_view target,
                    std::string_view chromosome);

}  // namespace kestravin::ui
