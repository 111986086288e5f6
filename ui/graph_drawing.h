#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/history.h"
#include "engine/team.h"
#include "ui/platform/platform.h"

namespace kestravin::ui {

/// The graph window's buffer, and the part of it a graph uses and shows at (5, 5).
inline constexpr platform::Size kGraphBufferSize{460, 340};
inline constexpr platform::Rect kGraphArea{0, 0, 440, 340};
inline constexpr platform::Point kGraphShownAt{5, 5};

inline constexpr int kGraphCount = 8;
/// The graph shown until the user picks another: Total Population.
inline constexpr int kInitialGraphType = 2;

inline constexpr platform::Rgb kCurveColor{98, 4, 178};

/// The graph list's row text of graph k (0..7).
std::string_view graphRowText(int graphType);
/// The title drawn above graph k (0..7).
std::string_view graphTitle(int graphType);

/// Where entry `index` of `count` with `value` of `maximum` lies in a plot area of the given
/// size and top-left corner. A maximum of 0 puts the point on the x-axis.
platform::Point graphPoint(std::int32_t index, std::int32_t value, std::int32_t count,
                           std::int32_t maximum, std::int32_t width, std::int32_t height,
                           std::int32_t left, std::int32_t top);

/// Entry `year` of graph k's series as it is plotted (Average Fitness truncated toward zero).
/// The year must have been recorded.
std::int32_t graphEntry(const History& history, int graphType, std::int32_t year);
/// Graph k's vertical scale for the run's statistics, and its label.
std::int32_t graphScale(const TeamStats& stats, int graphType);
std::string graphScaleLabel(const TeamStats& stats, int graphType);

/// The frame of every graph: cleared area, ticks and axes in blue, then the title, the number
/// of years under the x-axis and the scale label left of the y-axis.
void drawGraphFrame(platform::Surface& buffer, std::string_view title, std::int32_t years,
                    std::string_view scaleLabel);
/// A polyline in `color` through entries 0..points-1 (read through `entry`) of an x-axis of
/// `years` years and a y-axis of `scale`.
void drawGraphCurve(platform::Surface& buffer,
                    const std::function<std::int32_t(std::int32_t)>& entry, std::int32_t points,
                    std::int32_t years, std::int32_t scale, platform::Rgb color);

/// Draws graph `graphType` (0..7) of the run into `buffer`: frame, ticks, title, the number
/// of years, the scale and the curve of entries 0..year-1.
void drawGraph(platform::Surface& buffer, const Team& team, const History& history, int graphType);

/// The colours of the best, mean and worst fitness graph, and its menu entry's text.
inline constexpr platform::Rgb kBestColor{0, 220, 0};
inline constexpr platform::Rgb kMeanColor{255, 200, 0};
inline constexpr platform::Rgb kWorstColor{255, 80, 80};
inline constexpr std::string_view kFitnessTrioText = "Best, mean and worst fitness";

/// Draws Max, Avg and Min Fitness of the run over one scale, bestMaxFitness (no year's
/// value of the three exceeds it), each in its colour, with a legend in the title row.
void drawFitnessTrio(platform::Surface& buffer, const Team& team, const History& history);

}  // namespace kestravin::ui
