#include "ui/kept_curves.h"

#include <algorithm>

#include "ui/graph_drawing.h"

namespace kestravin::ui {

namespace {

constexpr std::string_view kSeedText = "Seed ";
constexpr std::string_view kThisRunText = " (this run)";
// A long fitness string is cut in the legend; the line must stay within the graph.
constexpr std::size_t kLegendFitChars = 10;
constexpr int kLegendLeft = 50;
constexpr int kLegendStep = 16;
constexpr int kAxisY = 325;

std::string withoutColon(std::string_view label) {
  if (!label.empty() && label.back() == ':') label.remove_suffix(1);
  return std::string(label);
}

platform::Rgb colorOf(const KeptCurve& curve) {
  return kKeptColors[static_cast<std::size_t>(curve.colorIndex) % kKeptColors.size()];
}

}  // namespace

void KeptCurves::keep(const Simulation& run, int graphType) {
  const std::int32_t years = std::min(run.stats().year, run.history().size());
  KeptCurve kept{graphType,
                 run.seed(),
                 run.params(),
                 {},
                 graphScale(run.stats(), graphType),
                 graphScaleLabel(run.stats(), graphType),
                 0};
  kept.values.reserve(static_cast<std::size_t>(std::max(years, 0)));
  for (std::int32_t i = 0; i < years; ++i) {
    kept.values.push_back(graphEntry(run.history(), graphType, i));
  }
  if (curves_.size() == kMost) {
    kept.colorIndex = curves_.front().colorIndex;
  } else {
    // The first colour no kept curve has.
    while (std::any_of(curves_.begin(), curves_.end(),
                       [&](const KeptCurve& c) { return c.colorIndex == kept.colorIndex; })) {
      ++kept.colorIndex;
    }
  }
  curves_.push_back(std::move(kept));
  if (curves_.size() > kMost) curves_.pop_front();
}

std::vector<const KeptCurve*> KeptCurves::of(int graphType) const {
  std::vector<const KeptCurve*> found;
  for (const KeptCurve& curve : curves_) {
    if (curve.graphType == graphType) found.push_back(&curve);
  }
  return found;
}

std::string keptCurveLegend(const KeptCurve& kept, const SimParams* current) {
  std::string line = std::string(kSeedText) + std::to_string(kept.seed);
  if (!current) return line;
  std::string differences;
  const auto add = [&](std::string_view label, const std::string& value) {
    differences += (differences.empty() ? ": " : ", ") + withoutColon(label) + " " + value;
  };
  for (const ParamInfo& info : kIntParams) {
    if (kept.params.*info.field != current->*info.field) {
      add(info.label, std::to_string(kept.params.*info.field));
    }
  }
  if (kept.params.fitString != current->fitString) {
    const std::string& fit = kept.params.fitString;
    add(kParams[kFitStringParam].label,
        fit.size() > kLegendFitChars ? fit.substr(0, kLegendFitChars) + "..." : fit);
  }
  return line + differences;
}

void drawGraphWithKept(platform::Surface& buffer, const Team& team, const History& history,
                       int graphType, const std::vector<const KeptCurve*>& kept,
                       const Simulation* current) {
  // Every curve keeps its own years and all share one frame: the x-axis spans the longest of
  // the runs, so year y of each lies at the same x, and the scale is the highest of the runs'
  // scales, so no curve leaves the frame and equal values stand at equal heights.
  const std::int32_t n = team.stats.year;
  std::int32_t years = n;
  std::int32_t scale = graphScale(team.stats, graphType);
  std::string scaleLabel = graphScaleLabel(team.stats, graphType);
  for (const KeptCurve* curve : kept) {
    years = std::max(years, static_cast<std::int32_t>(curve->values.size()));
    if (curve->scale > scale) {
      scale = curve->scale;
      scaleLabel = curve->scaleLabel;
    }
  }
  drawGraphFrame(buffer, graphTitle(graphType), years, scaleLabel);
  // Later runs are drawn over earlier ones, the current run last; the legend, oldest at the
  // top, stands just above the x-axis, over the curves so that it stays readable.
  for (const KeptCurve* curve : kept) {
    drawGraphCurve(
        buffer, [curve](std::int32_t i) { return curve->values[static_cast<std::size_t>(i)]; },
        static_cast<std::int32_t>(curve->values.size()), years, scale, colorOf(*curve));
  }
  drawGraphCurve(
      buffer, [&](std::int32_t i) { return graphEntry(history, graphType, i); },
      std::min(n, history.size()), years, scale, kCurveColor);
  const int lines = static_cast<int>(kept.size()) + (current ? 1 : 0);
  int legendY = kAxisY - kLegendStep * lines - 2;
  for (const KeptCurve* curve : kept) {
    buffer.setTextColor(colorOf(*curve));
    buffer.drawText({kLegendLeft, legendY},
                    keptCurveLegend(*curve, current ? &current->params() : nullptr));
    legendY += kLegendStep;
  }
  if (current) {
    buffer.setTextColor(kCurveColor);
    buffer.drawText(
        {kLegendLeft, legendY},
        std::string(kSeedText) + std::to_string(current->seed()) + std::string(kThisRunText));
  }
}

}  // namespace kestravin::ui
