/*
 * Gathers the yearly History values of finished runs into one ValueHistogram per statistic and
 * year, and describes them. addRun adds every year a run reached to reached_ and its last year's
 * values once more to ended_ under that year. visitYears carries those last values into every
 * later year, and merge adds the histograms element by element, so parts combine in any order.
 * encode and decode share one layout, sizes first.
 */
#include "experiment/year_aggregate.h"

#include <cmath>

namespace kestravin {

namespace {

// avgFitness goes in as fixed point: 2.5 becomes 2.5 × 4096 = 10240. The other statistics are
// taken as they are.
std::int32_t valueOf(const History& history, int stat, std::int32_t year) {
  if (stat == History::kAvgFitness) {
    return static_cast<std::int32_t>(
        std::llround(static_cast<double>(history.avgFitness(year)) * YearAggregate::kAvgScale));
  }
  return history.intEntry(stat, year);
}

// The histograms are written in stat index order, the order decodeStats reads them back.
void encodeStats(ByteWriter& out, const YearAggregate::Stats& stats) {
  for (const ValueHistogram& h : stats) h.encode(out);
}

YearAggregate::Stats decodeStats(ByteReader& in) {
  YearAggregate::Stats stats;
  for (ValueHistogram& h : stats) h = ValueHistogram::decode(in);
  return stats;
}

}  // namespace

void YearAggregate::addRun(const History& history, std::int32_t lastYear,
                           const std::vector<Diversity>* diversity) {
  // A lastYear outside the history adds nothing.
  if (lastYear < 0 || lastYear >= history.size()) return;
  // reached_ only grows; a shorter run leaves the later years as they were.
  if (lastYear > this->lastYear()) reached_.resize(static_cast<std::size_t>(lastYear) + 1);
  const auto addYear = [&](Stats& stats, std::int32_t y) {
    for (int k = 0; k < History::kArrayCount; ++k) stats[k].add(valueOf(history, k, y));
    // Years past the diversity vector add nothing to its two histograms, so these may hold fewer
    // values than the history's.
    if (diversity != nullptr && static_cast<std::size_t>(y) < diversity->size()) {
      const Diversity& d = (*diversity)[static_cast<std::size_t>(y)];
      stats[kDistinct].add(d.distinct);
      // A diversity of 0.5 is stored as 0.5 × 1048576 = 524288.
      stats[kDiversity].add(static_cast<std::int32_t>(std::llround(d.diversity * kDiversityScale)));
    }
  };
  for (std::int32_t y = 0; y <= lastYear; ++y) addYear(reached_[y], y);
  // The last year's values go into ended_ as well, so later years can count the run.
  addYear(ended_[lastYear], lastYear);
}

void YearAggregate::merge(const YearAggregate& other) {
  // Growing first gives each of other's years a slot to merge into.
  if (other.lastYear() > lastYear()) reached_.resize(other.reached_.size());
  for (std::size_t y = 0; y < other.reached_.size(); ++y) {
    for (int k = 0; k < kStats; ++k) reached_[y][k].merge(other.reached_[y][k]);
  }
  for (const auto& [year, stats] : other.ended_) {
    Stats& mine = ended_[year];
    for (int k = 0; k < kStats; ++k) mine[k].merge(stats[k]);
  }
}

void YearAggregate::visitYears(const std::function<void(std::int32_t, const Stats&)>& visit) const {
  Stats before;  // the last values of the runs that ended before the year visited
  auto ended = ended_.begin();
  for (std::int32_t y = 0; y <= lastYear(); ++y) {
    // ended_ is ordered by year, so one iterator walks it once; a run that ended in year 2 counts
    // through reached_ in years 0..2 and through before from year 3 on.
    for (; ended != ended_.end() && ended->first < y; ++ended) {
      for (int k = 0; k < kStats; ++k) before[k].merge(ended->second[k]);
    }
    // A copy, so reached_ itself stays unchanged.
    Stats all = reached_[y];
    for (int k = 0; k < kStats; ++k) all[k].merge(before[k]);
    visit(y, all);
  }
}

void YearAggregate::encode(ByteWriter& out) const {
  // Counts are written as 64-bit values ahead of their entries; decode reads them in the same
  // order.
  out.put(static_cast<std::uint64_t>(reached_.size()));
  for (const Stats& stats : reached_) encodeStats(out, stats);
  out.put(static_cast<std::uint64_t>(ended_.size()));
  for (const auto& [year, stats] : ended_) {
    out.put(year);
    encodeStats(out, stats);
  }
}

YearAggregate YearAggregate::decode(ByteReader& in) {
  YearAggregate a;
  const auto years = in.get<std::uint64_t>();
  for (std::uint64_t y = 0; y < years; ++y) a.reached_.push_back(decodeStats(in));
  const auto ends = in.get<std::uint64_t>();
  for (std::uint64_t e = 0; e < ends; ++e) {
    const auto year = in.get<std::int32_t>();
    a.ended_[year] = decodeStats(in);
  }
  return a;
}

YearPoint describeYear(const YearAggregate::Stats& stats, int stat) {
  const ValueHistogram& h = stats[stat];
  // Undoes the fixed point of avgFitness and diversity; the other statistics keep their own units.
  const double scale = stat == History::kAvgFitness        ? 1.0 / YearAggregate::kAvgScale
                       : stat == YearAggregate::kDiversity ? 1.0 / YearAggregate::kDiversityScale
                                                           : 1.0;
  const auto n = static_cast<double>(h.count());
  YearPoint p;
  // An empty histogram gives a mean of 0.
  p.mean = n > 0 ? static_cast<double>(h.sum()) / n * scale : 0.0;
  p.q1 = h.quantile(0.25) * scale;
  p.median = h.quantile(0.5) * scale;
  p.q3 = h.quantile(0.75) * scale;
  return p;
}

}  // namespace kestravin
