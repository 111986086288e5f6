#include "ui/graph_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/fp_precision.h"
#include "ui/text_format.h"

namespace kestravin::ui {

namespace {

struct GraphInfo {
  std::string_view rowText;
  std::string_view title;
  std::int32_t TeamStats::*scale;  // nullptr for Average Fitness, scaled by bestAvgFitness
};

constexpr GraphInfo kGraphs[kGraphCount] = {
    {"Graph Max. Fitness", "Maximum Fitness", &TeamStats::bestMaxFitness},
    {"Graph Min. Fitness", "Minimum Fitness", &TeamStats::bestMaxFitness},
    {"Graph Total Population", "Total Population", &TeamStats::highestPop},
    {"Graph Births", "Births", &TeamStats::maxBirths},
    {"Graph Deaths", "Deaths", &TeamStats::maxDeaths},
    {"Graph Age Deaths", "Age Deaths", &TeamStats::maxAgeDeaths},
    {"Graph Fitness Deaths", "Fitness Deaths", &TeamStats::maxFitDeaths},
    {"Graph Avg. Fitness", "Average Fitness", nullptr},
};

constexpr int kLeft = 45;
constexpr int kTop = 25;
constexpr int kWidth = 350;
constexpr int kHeight = 300;
constexpr int kAxisY = kTop + kHeight;    // 325
constexpr int kAxisEnd = kLeft + kWidth;  // 395

// A real that becomes an integer is truncated toward zero; an undefined or infinite one
// (a division by zero) becomes 0.
std::int32_t truncate(double value) {
  if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) return 0;
  return static_cast<std::int32_t>(value);
}

int clampType(int graphType) {
  return graphType < 0 || graphType >= kGraphCount ? 0 : graphType;
}

}  // namespace

std::string_view graphRowText(int graphType) {
  return kGraphs[clampType(graphType)].rowText;
}

std::string_view graphTitle(int graphType) {
  return kGraphs[clampType(graphType)].title;
}

platform::Point graphPoint(std::int32_t index, std::int32_t value, std::int32_t count,
                           std::int32_t maximum, std::int32_t width, std::int32_t height,
                           std::int32_t left, std::int32_t top) {
  const double xPart = static_cast<double>(index) / count * width;
  const double yPart = static_cast<double>(value) / maximum * height;
  return {left + truncate(xPart), top + height - truncate(yPart)};
}

std::int32_t graphEntry(const History& history, int graphType, std::int32_t year) {
  const int type = clampType(graphType);
  if (type == History::kAvgFitness) return truncate(static_cast<double>(history.avgFitness(year)));
  return history.intEntry(type, year);
}

std::int32_t graphScale(const TeamStats& stats, int graphType) {
  const GraphInfo& graph = kGraphs[clampType(graphType)];
  return graph.scale ? stats.*graph.scale : truncate(static_cast<double>(stats.bestAvgFitness));
}

std::string graphScaleLabel(const TeamStats& stats, int graphType) {
  const GraphInfo& graph = kGraphs[clampType(graphType)];
  return graph.scale ? std::to_string(stats.*graph.scale) : fixed2(stats.bestAvgFitness);
}

void drawGraphFrame(platform::Surface& buffer, std::string_view title, std::int32_t years,
                    std::string_view scaleLabel) {
  buffer.setTextColor(platform::kBlue);
  buffer.setPen(platform::kBlue);
  buffer.fillBlack(kGraphArea);
  for (int x = 80; x <= kAxisEnd; x += 35) {
    buffer.moveTo({x, 323});
    buffer.lineTo({x, 328});
  }
  for (int y = 295; y >= kTop; y -= 30) {
    buffer.moveTo({43, y});
    buffer.lineTo({48, y});
  }
  buffer.moveTo({kLeft, kTop});
  buffer.lineTo({kLeft, kAxisY});
  buffer.moveTo({kLeft, kAxisY});
  buffer.lineTo({kAxisEnd, kAxisY});

  buffer.drawText({45, 6}, title);
  buffer.drawText({384, 327}, std::to_string(years));
  buffer.drawText({0, 17}, scaleLabel);
}

void drawGraphCurve(platform::Surface& buffer,
                    const std::function<std::int32_t(std::int32_t)>& entry, std::int32_t points,
                    std::int32_t years, std::int32_t scale, platform::Rgb color) {
  const DoubleArithmetic doubles;  // the points are computed in doubles, on any unit
  buffer.setPen(color);
  const auto point = [&](std::int32_t i) {
    return graphPoint(i, entry(i), years, scale, kWidth, kHeight, kLeft, kTop);
  };
  if (points <= 0) return;
  // The polyline through the points, drawn a column of pixels at a time. A long run puts many
  // points in one column; their vertical lines, each painted up to but not including its end,
  // together paint that column from the lowest to the highest of them, since the line leaving
  // the column starts on its last point. One line per column paints the same pixels at a
  // fraction of the cost. The last column has no line leaving it and is drawn point by point.
  platform::Point last = point(0);
  buffer.moveTo(last);
  buffer.lineTo(last);
  std::int32_t columnStart = 0;
  int low = last.y;
  int high = last.y;
  for (std::int32_t i = 1; i < points; ++i) {
    const platform::Point p = point(i);
    if (p.x == last.x) {
      low = std::min(low, p.y);
      high = std::max(high, p.y);
      last = p;
      continue;
    }
    if (i - columnStart > 1) {
      buffer.moveTo({last.x, low});
      buffer.lineTo({last.x, high + 1});
      buffer.moveTo(last);
    }
    buffer.lineTo(p);
    columnStart = i;
    last = p;
    low = p.y;
    high = p.y;
  }
  for (std::int32_t i = columnStart + 1; i < points; ++i) buffer.lineTo(point(i));
}

void drawGraph(platform::Surface& buffer, const Team& team, const History& history, int graphType) {
  const std::int32_t n = team.stats.year;
  drawGraphFrame(buffer, graphTitle(graphType), n, graphScaleLabel(team.stats, graphType));
  // Only recorded years are read, whatever `year` says.
  drawGraphCurve(
      buffer, [&](std::int32_t i) { return graphEntry(history, graphType, i); },
      std::min(n, history.size()), n, graphScale(team.stats, graphType), kCurveColor);
}

namespace {

constexpr std::string_view kTrioTitle = "Fitness";

struct TrioCurve {
  int graphType;
  std::string_view legend;
  platform::Rgb color;
  int legendX;
};

// The legend stands in the title row, right of the title, each name in its curve's colour.
constexpr TrioCurve kTrio[] = {
    {History::kMaxFitness, "Max Fitness", kBestColor, 120},
    {History::kAvgFitness, "Avg Fitness", kMeanColor, 215},
    {History::kMinFitness, "Min Fitness", kWorstColor, 310},
};

}  // namespace

void drawFitnessTrio(platform::Surface& buffer, const Team& team, const History& history) {
  const std::int32_t n = team.stats.year;
  const std::int32_t scale = team.stats.bestMaxFitness;
  drawGraphFrame(buffer, kTrioTitle, n, std::to_string(scale));
  const std::int32_t points = std::min(n, history.size());
  for (const TrioCurve& curve : kTrio) {
    buffer.setTextColor(curve.color);
    buffer.drawText({curve.legendX, 6}, curve.legend);
    drawGraphCurve(
        buffer, [&](std::int32_t i) { return graphEntry(history, curve.graphType, i); }, points, n,
        scale, curve.color);
  }
}

}  // namespace kestravin::ui
