#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "config/parameters.h"
#include "engine/simulation.h"
#include "ui/platform/platform.h"

namespace kestravin::ui {

/// One graph's curve of an earlier run, copied when the user kept it.
struct KeptCurve {
  int graphType = 0;                 // the graph (0..7) it belongs to
  std::uint32_t seed = 0;            // of the run it came from
  SimParams params;                  // of that run
  std::vector<std::int32_t> values;  // entries 0..year-1 as plotted
  std::int32_t scale = 0;            // that run's scale of the graph
  std::string scaleLabel;            // and its label
  int colorIndex = 0;                // into kKeptColors
};

/// The kept curves' colours, one each, none of them the current run's or the frame's.
inline constexpr std::array<platform::Rgb, 3> kKeptColors = {
    platform::Rgb{255, 160, 0}, platform::Rgb{0, 210, 210}, platform::Rgb{255, 110, 200}};

/// Up to three kept curves, oldest first; they outlive resets, as comparing runs needs.
class KeptCurves {
 public:
  static constexpr std::size_t kMost = kKeptColors.size();

  /// Copies graph k's curve of the run; a fourth curve replaces the oldest, whose colour it
  /// takes. Throws std::bad_alloc, the kept curves as they were, when the copy does not fit.
  void keep(const Simulation& run, int graphType);
  void forget() { curves_.clear(); }
  bool empty() const { return curves_.empty(); }
  const std::deque<KeptCurve>& curves() const { return curves_; }
  /// The kept curves of graph k, oldest first.
  std::vector<const KeptCurve*> of(int graphType) const;

 private:
  std::deque<KeptCurve> curves_;
};

/// The legend line of a kept curve: its seed and every parameter in which its run differs
/// from `current` (none named when there is no current run), e.g. "Seed 12: Mutation 20".
std::string keptCurveLegend(const KeptCurve& kept, const SimParams* current);

/// Draws graph k of the current run over the given kept curves of the same graph, each in its
/// colour, with a legend of the kept runs and of the current one (`current`, null for none).
void drawGraphWithKept(platform::Surface& buffer, const Team& team, const History& history,
                       int graphType, const std::vector<const KeptCurve*>& kept,
                       const Simulation* current);

}  // namespace kestravin::ui
