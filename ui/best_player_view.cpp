/*
 * Draws the best-player window into a surface: the fitness string with the current best player's
 * chromosome under it, the run's best player with its own rows, the diversity figures, and a curve
 * of diversity by year. drawMatchedRows draws both pairs of rows and returns the y just below what
 * it drew. drawBestPlayer passes that y from section to section, so each section starts where the
 * previous one ended. Matching genes are drawn in kMatchColor and underlined.
 */
#include "ui/best_player_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace kestravin::ui {

namespace {

constexpr int kLeft = 5;
constexpr int kLine = 17;     // one line of text
constexpr int kIndent = 20;   // a line that goes on from the one above
constexpr int kRowPair = 40;  // a target row, a chromosome row and its underlines
constexpr int kCurveWidth = 240;
constexpr int kCurveHeight = 60;

void drawCell(platform::Surface& buffer, platform::Point at, char c) {
  buffer.drawText(at, std::string_view(&c, 1));
}

std::string diversityText(double value) {
  char text[32];
  // Four decimals, so a diversity of 1/3 reads 0.3333.
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

}  // namespace

int drawMatchedRows(platform::Surface& buffer, platform::Point at, std::string_view target,
                    std::string_view chromosome) {
  // At most kBestRows rows of kBestCellsPerRow cells are drawn, and a longer target is cut off and
  // noted below. Each row pair is the target line, the chromosome line one kLine lower, and a
  // one-pixel underline at 2 * kLine + 1 under matching cells. A target of two full rows therefore
  // moves y down by 2 * kRowPair = 80.
  const std::size_t shown =
      std::min<std::size_t>(target.size(), std::size_t{kBestCellsPerRow} * kBestRows);
  int y = at.y;
  for (std::size_t row = 0; row * kBestCellsPerRow < shown; ++row) {
    for (std::size_t k = row * kBestCellsPerRow; k < std::min(shown, (row + 1) * kBestCellsPerRow);
         ++k) {
      const int x = at.x + static_cast<int>(k % kBestCellsPerRow) * kBestCell;
      buffer.setTextColor(platform::kBlue);
      drawCell(buffer, {x, y}, target[k]);
      // A chromosome shorter than the target leaves the cells past its end empty under their
      // target characters.
      if (k >= chromosome.size()) continue;
      const bool match = chromosome[k] == target[k];
      buffer.setTextColor(match ? kMatchColor : platform::kBlue);
      drawCell(buffer, {x, y + kLine}, chromosome[k]);
      if (match) {
        buffer.setPen(kMatchColor);
        buffer.moveTo({x, y + 2 * kLine + 1});
        buffer.lineTo({x + kBestCell - 2, y + 2 * kLine + 1});
      }
    }
    y += kRowPair;
  }
  // The colour is reset here because the last cell drawn may have left kMatchColor set.
  buffer.setTextColor(platform::kBlue);
  if (shown < target.size()) {
    buffer.drawText({at.x, y}, "(the first " + std::to_string(shown) + " of " +
                                   std::to_string(target.size()) + " characters)");
    y += kLine;
  }
  return y;
}

void drawBestPlayer(platform::Surface& buffer, const BestPlayerView& view) {
  buffer.fillBlack(kBestArea);
  buffer.setTextColor(platform::kBlue);
  if (!view.team) return;
  const Team& team = *view.team;
  int y = 2;
  buffer.drawText({kLeft, y}, "Fitness string, and under it the best player now:");
  y += kLine + 3;

  // A bestId of 0 means there is no best player now, and find returns a negative index for an id
  // no longer in the team. In both cases found is -1 and the rows show only the target.
  const std::ptrdiff_t found = team.stats.bestId ? team.players.find(team.stats.bestId) : -1;
  const std::string_view now = found >= 0
                                   ? team.players.chromosomeView(static_cast<std::size_t>(found))
                                   : std::string_view();
  y = drawMatchedRows(buffer, {kLeft, y}, team.fitString(), now);
  if (found >= 0) {
    const Player& p = team.players[static_cast<std::size_t>(found)];
    // Two lines, so that ten-digit ids and fitnesses stay inside the window.
    buffer.drawText({kLeft, y}, "Best now: ID " + std::to_string(p.id) + ", fitness " +
                                    std::to_string(p.fitness) + " of " +
                                    std::to_string(team.targetFitness) + ",");
    y += kLine;
    buffer.drawText({kLeft + kIndent, y}, "age " + std::to_string(p.age) + ", parents " +
                                              std::to_string(p.parent1Id) + " and " +
                                              std::to_string(p.parent2Id));
  } else {
    buffer.drawText({kLeft, y}, "Best now: no player lives");
  }
  y += kLine + 6;

  // An id of 0 means the run has no best player yet, and this whole section is left out.
  if (view.bestEver && view.bestEver->id != 0) {
    const BestPlayer& best = *view.bestEver;
    buffer.drawText({kLeft, y}, "Best of the run: ID " + std::to_string(best.id) + ", born " +
                                    std::to_string(best.bornYear) + ",");
    y += kLine;
    buffer.drawText({kLeft + kIndent, y}, "fitness " + std::to_string(best.fitness) + ", parents " +
                                              std::to_string(best.parent1Id) + " and " +
                                              std::to_string(best.parent2Id));
    y += kLine + 2;
    y = drawMatchedRows(buffer, {kLeft, y}, team.fitString(), best.chromosome);
  }
  y += 2;

  const std::int32_t population = team.stats.population;
  buffer.drawText({kLeft, y}, "Distinct chromosomes: " + std::to_string(view.diversity.distinct) +
                                  " of " + std::to_string(population) + " players");
  y += kLine;
  buffer.drawText({kLeft, y}, "Diversity: " + diversityText(view.diversity.diversity) +
                                  " (0: all alike, 1: every two differ in every gene)");
  y += kLine + 2;

  // The diversity's curve: years across, 0 to 1 up.
  const int top = std::min(y + 4, kBestArea.h - kCurveHeight - 2);
  const int bottom = top + kCurveHeight;
  buffer.setPen(platform::kBlue);
  buffer.moveTo({kLeft + 30, top});
  buffer.lineTo({kLeft + 30, bottom});
  buffer.lineTo({kLeft + 31 + kCurveWidth, bottom});
  buffer.drawText({kLeft, top - 4}, "1");
  buffer.drawText({kLeft, bottom - 14}, "0");
  buffer.drawText({kLeft + 40 + kCurveWidth, bottom - 14}, "diversity by year");
  if (!view.samples || view.samples->empty()) return;
  const std::vector<DiversitySample>& samples = *view.samples;
  // lastYear is at least 1, so samples from year 0 alone do not divide by zero. A year maps onto
  // kCurveWidth - 1 pixels: year 10 of 20 gives kLeft + 31 + 119.
  const double lastYear = std::max(1, samples.back().year);
  buffer.setPen(kMatchColor);
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const platform::Point p{
        kLeft + 31 + static_cast<int>(samples[k].year / lastYear * (kCurveWidth - 1)),
        bottom - 1 -
            static_cast<int>(std::clamp(samples[k].diversity, 0.0, 1.0) * (kCurveHeight - 2))};
    if (k == 0) buffer.moveTo(p);
    buffer.lineTo(p);
    // With a single sample, this extra one-pixel stroke makes the point visible.
    if (samples.size() == 1) buffer.lineTo({p.x + 1, p.y});
  }
}

}  // namespace kestravin::ui
