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
// A value at most this many times the scale stays within the 32-bit range once multiplied by
// the plot's height (7000000 x 300 < 2^31).
constexpr std::int64_t kWithinRange = 7'000'000;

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

namespace {

// The two halves of graphPoint, each a double-precision quotient truncated toward zero.
std::int32_t pointX(std::int32_t index, std::int32_t count, std::int32_t width, std::int32_t left) {
  return left + truncate(static_cast<double>(index) / count * width);
}

std::int32_t pointY(std::int32_t value, std::int32_t maximum, std::int32_t height,
                    std::int32_t top) {
  return top + height - truncate(static_cast<double>(value) / maximum * height);
}

}  // namespace

platform::Point graphPoint(std::int32_t index, std::int32_t value, std::int32_t count,
                           std::int32_t maximum, std::int32_t width, std::int32_t height,
                           std::int32_t left, std::int32_t top) {
  return {pointX(index, count, width, left), pointY(value, maximum, height, top)};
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
  if (points <= 0) return;
  const auto x = [&](std::int32_t i) { return pointX(i, years, kWidth, kLeft); };
  const auto y = [&](std::int32_t value) { return pointY(value, scale, kHeight, kTop); };
  const auto point = [&](std::int32_t i) { return platform::Point{x(i), y(entry(i))}; };
  // The first index past the column of the points from `start`, x being `column`: estimated
  // from the quotient in integers, then settled on the points' own x.
  const auto columnEnd = [&](std::int32_t start, int column) {
    const std::int64_t past = (std::int64_t{column - kLeft + 1} * years + kWidth - 1) / kWidth;
    auto end = static_cast<std::int32_t>(std::clamp<std::int64_t>(past, start + 1, points));
    while (end > start + 1 && x(end - 1) != column) --end;
    while (end < points && x(end) == column) ++end;
    return end;
  };

  // The polyline through the points, drawn a column of pixels at a time. A long run puts many
  // points in one column; their vertical lines, each painted up to but not including its end,
  // together paint that column from the lowest to the highest of them, since the line leaving
  // the column starts on its last point. One line per column paints the same pixels at a
  // fraction of the cost; the line to the next column is drawn as it is. y only falls as a
  // value rises (or stays, on a scale of 0), so the column's extremes are those of its lowest
  // and highest values, unless a value lies so far beyond the scale that its quotient leaves
  // the 32-bit range (and becomes 0); such a column has each point's y computed. The last
  // column has no line leaving it and is drawn point by point.
  const platform::Point first = point(0);
  buffer.moveTo(first);
  buffer.lineTo(first);
  for (std::int32_t i = 0; i < points;) {
    const int column = x(i);
    const std::int32_t end = columnEnd(i, column);
    if (end == points) {
      for (std::int32_t k = i + 1; k < points; ++k) buffer.lineTo(point(k));
      break;
    }
    if (end - i > 1) {
      std::int32_t least = entry(i);
      std::int32_t most = least;
      for (std::int32_t k = i + 1; k < end; ++k) {
        const std::int32_t value = entry(k);
        least = std::min(least, value);
        most = std::max(most, value);
      }
      const std::int64_t biggest = std::max(-std::int64_t{least}, std::int64_t{most});
      const std::int64_t size = scale < 0 ? -std::int64_t{scale} : std::int64_t{scale};
      int low = std::min(y(least), y(most));
      int high = std::max(y(least), y(most));
      if (scale != 0 && biggest > kWithinRange * size) {
        low = high = y(entry(i));
        for (std::int32_t k = i + 1; k < end; ++k) {
          low = std::min(low, y(entry(k)));
          high = std::max(high, y(entry(k)));
        }
      }
      if (high > low) {
        buffer.moveTo({column, low});
        buffer.lineTo({column, high + 1});
      }
      buffer.moveTo({column, y(entry(end - 1))});
    }
    buffer.lineTo(point(end));
    i = end;
  }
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
