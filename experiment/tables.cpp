/*
 * Writes the experiment's CSV tables, one row per run, per set or per set and year, and reads a
 * run row back. Each row appends the plan's parameter fields for its set, quoted where needed,
 * between fixed leading and trailing columns, with reals printed through snprintf. readRunsCsvRow
 * parses a row from both ends and accepts it only when runsCsvRow reproduces the line exactly from
 * the record it parsed.
 */
#include "experiment/tables.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace kestravin {

namespace {

// A field holding a comma, quote, CR or LF is wrapped in quotes with each inner quote doubled, so
// a"b becomes "a""b"; any other text passes unchanged.
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Each name is preceded by a comma so the header appends to "run,set,seed"; the columns line up
// with paramsFields only while kParams lists exactly the parameters 0..kFitStringParam in that
// order.
std::string paramsHeader() {
  std::string header;
  for (const ParamInfo& info : kParams) {
    header += ',';
    header += info.name;
  }
  return header;
}

std::string paramsFields(const SimParams& params) {
  std::string fields;
  for (int k = 0; k <= kFitStringParam; ++k) {
    fields += ',';
    fields += csvField(paramText(params, k));
  }
  return fields;
}

// "time-limit" becomes "timeLimit".
std::string camel(std::string_view name) {
  std::string out;
  bool upper = false;
  for (char c : name) {
    if (c == '-') {
      upper = true;
      continue;
    }
    // Only the character right after a dash is raised; the dash itself is dropped.
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return out;
}

}  // namespace

// kFailed and any value outside the enum both fall through to "failed".
std::string_view completionName(Completion completion) {
  switch (completion) {
    case Completion::kComplete:
      return "complete";
    case Completion::kInterrupted:
      return "interrupted";
    case Completion::kFailed:
      break;
  }
  return "failed";
}

// NaN becomes an empty cell; other values are rounded to two decimals, 3.14159 giving "3.14".
std::string formatReal(double value) {
  if (std::isnan(value)) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

namespace {

// A diversity, which lies in 0..1, with four decimals; empty for NaN.
std::string formatDiversity(double value) {
  if (std::isnan(value)) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

}  // namespace

// Between the parameters and the optional diversity pair sit eleven fixed fields, the number
// readRunsCsvRow takes from the end.
std::string runsCsvHeader(bool diversity) {
  return "run,set,seed" + paramsHeader() +
         ",end,years,population,maxFitness,bestMaxFitness,bestAvgFitness,highestPop,"
         "lowestPop,births,deaths,firstPerfectYear" +
         (diversity ? ",distinct,diversity\n" : "\n");
}

std::string runsCsvRow(const Plan& plan, const RunRecord& r, bool diversity) {
  std::ostringstream out;
  out << r.run << ',' << r.set << ',' << r.seed << paramsFields(plan.sets[r.set].params) << ','
      << endName(r.end) << ',' << r.years << ',' << r.population << ',' << r.maxFitness << ','
      << r.bestMaxFitness << ',' << formatReal(r.bestAvgFitness) << ',' << r.highestPop << ','
      << r.lowestPop << ',' << r.births << ',' << r.deaths << ',';
  // A run with no perfect player leaves this cell empty.
  if (r.perfect()) out << r.firstPerfectYear;
  if (diversity) {
    out << ',';
    // An unmeasured diversity still writes both of its commas, leaving two empty cells so the
    // column count stays the same.
    if (r.distinct >= 0) {
      out << r.distinct << ',' << formatDiversity(r.diversity);
    } else {
      out << ',';
    }
  }
  out << '\n';
  return out.str();
}

void writeRunsCsv(std::ostream& out, const Plan& plan, const std::vector<RunRecord>& records,
                  bool diversity) {
  out << runsCsvHeader(diversity);
  for (const RunRecord& r : records) out << runsCsvRow(plan, r, diversity);
}

std::optional<RunRecord> readRunsCsvRow(std::string_view line, const Plan& plan, bool diversity) {
  const std::string_view whole = line;
  // The row is read from its ends: the parameters in the middle may hold quoted commas.
  const auto comma = [&](std::size_t from) { return line.find(',', from); };
  // a and b end the run and set fields; everything after b is the seed and parameters, so the
  // backward search for trailing fields must stay past b.
  const std::size_t a = comma(0), b = a == std::string_view::npos ? a : comma(a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  // Rejects empty text, trailing characters (leading zeros are caught later by the round trip) and
  // values outside low..high.
  const auto number = [](std::string_view text, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < low ||
        value > high) {
      return std::optional<std::int64_t>();
    }
    return std::optional<std::int64_t>(value);
  };
  RunRecord r;
  // Set and seed are derived from the run number, not read; the final comparison checks that the
  // row holds those same values.
  const auto run = number(line.substr(0, a), 0, plan.totalRuns() - 1);
  if (!run) return std::nullopt;
  r.run = *run;
  r.set = plan.setOf(r.run);
  r.seed = plan.seedOf(r.run);
  constexpr std::int64_t kInt = 2147483647;
  // The diversity pair is cut off first, so the eleven-field walk below starts at
  // firstPerfectYear.
  if (diversity) {
    // The last two fields, distinct and diversity, both empty when not measured.
    const std::size_t second = line.rfind(',');
    if (second == std::string_view::npos || second <= b) return std::nullopt;
    const std::size_t first = line.rfind(',', second - 1);
    if (first == std::string_view::npos || first <= b) return std::nullopt;
    const std::string_view distinct = line.substr(first + 1, second - first - 1);
    const std::string_view value = line.substr(second + 1);
    if (!distinct.empty()) {
      const auto count = number(distinct, 0, kInt);
      if (!count || value.empty()) return std::nullopt;
      r.distinct = static_cast<std::int32_t>(*count);
      // strtod accepts loose text, but the round trip rejects any value that does not print back
      // as the same four decimals.
      r.diversity = std::strtod(std::string(value).c_str(), nullptr);
    }
    line = line.substr(0, first);
  }
  std::vector<std::string_view> tail;  // the 11 fields after the parameters, from the end
  std::size_t end = line.size();
  // tail[0] is firstPerfectYear and tail[10] the end name; for a row ending ",5,7," tail[0] is
  // empty, tail[1] is "7" and tail[2] is "5".
  for (int k = 0; k < 11; ++k) {
    const std::size_t at = line.rfind(',', end - 1);
    if (end == 0 || at == std::string_view::npos || at < b) return std::nullopt;
    tail.push_back(line.substr(at + 1, end - at - 1));
    end = at;
  }
  const std::optional<RunRecord> none;
  const auto field = [&](int fromEnd, std::int64_t low, std::int64_t high) {
    return number(tail[static_cast<std::size_t>(fromEnd)], low, high);
  };
  const std::string_view endText = tail[10];
  // endName gives "other" for kIdsUsedUp, so an "other" cell reads back as kIdsUsedUp; a name
  // matching none leaves kNone and rejects the row.
  for (RunEnd e :
       {RunEnd::kTimeLimit, RunEnd::kEfficientPlayer, RunEnd::kExtinct, RunEnd::kIdsUsedUp}) {
    if (endName(e) == endText) r.end = e;
  }
  if (r.end == RunEnd::kNone) return none;
  // Indexes count from the end of the row; only the two fitness fields may be negative.
  const auto years = field(9, 0, kInt), population = field(8, 0, kInt),
             maxFitness = field(7, -kInt, kInt), bestMax = field(6, -kInt, kInt),
             highest = field(4, 0, kInt), lowest = field(3, 0, kInt),
             births = field(2, 0, INT64_MAX), deaths = field(1, 0, INT64_MAX);
  if (!years || !population || !maxFitness || !bestMax || !highest || !lowest || !births ||
      !deaths) {
    return none;
  }
  r.years = static_cast<std::int32_t>(*years);
  r.population = static_cast<std::int32_t>(*population);
  r.maxFitness = static_cast<std::int32_t>(*maxFitness);
  r.bestMaxFitness = static_cast<std::int32_t>(*bestMax);
  // bestAvgFitness is read loosely; the round trip holds it to its two written decimals.
  r.bestAvgFitness = std::strtof(std::string(tail[5]).c_str(), nullptr);
  r.highestPop = static_cast<std::int32_t>(*highest);
  r.lowestPop = static_cast<std::int32_t>(*lowest);
  r.births = *births;
  r.deaths = *deaths;
  if (!tail[0].empty()) {
    const auto perfect = field(0, 0, kInt);
    if (!perfect) return none;
    r.firstPerfectYear = static_cast<std::int32_t>(*perfect);
  }
  // The whole row must be the one this plan makes for it, byte for byte.
  std::string again = runsCsvRow(plan, r, diversity);
  again.pop_back();
  if (again != whole) return none;
  return r;
}

void writeSummaryCsv(std::ostream& out, const Plan& plan, const std::vector<SetSummary>& sets,
                     Completion completion) {
  out << "set" << paramsHeader() << ",runs";
  // One share column per named end, such as "extinctShare".
  for (RunEnd end : kNamedEnds) out << ',' << camel(endName(end)) << "Share";
  out << ",otherShare,perfectRuns,yearsMin,yearsQ1,yearsMedian,yearsQ3,yearsMax,yearsMean,"
         "yearsMeanLow,yearsMeanHigh,status\n";
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const SetSummary& s = sets[k];
    out << k << paramsFields(plan.sets[k].params) << ',' << s.runs;
    for (std::int64_t count : s.ends) {
      out << ',';
      // A set with no runs gets empty share cells rather than a division by zero; 3 of 8 runs
      // prints 0.3750.
      if (s.runs > 0) {
        char share[32];
        std::snprintf(share, sizeof share, "%.4f",
                      static_cast<double>(count) / static_cast<double>(s.runs));
        out << share;
      }
    }
    out << ',' << s.perfectRuns;
    // NaN statistics print as empty cells through formatReal.
    for (double v : {s.min, s.q1, s.median, s.q3, s.max, s.mean, s.meanLow, s.meanHigh}) {
      out << ',' << formatReal(v);
    }
    out << ',' << completionName(completion) << '\n';
  }
}

void writeYearsCsv(std::ostream& out, const std::vector<YearAggregate>& sets, bool diversity) {
  // Without diversity only the history's statistics are written; kStatNames must follow the same
  // indexes as the statistics.
  const int stats = diversity ? YearAggregate::kStats : History::kArrayCount;
  out << "set,year";
  for (int stat = 0; stat < stats; ++stat) {
    // Four columns per statistic, such as maxFitnessMean, maxFitnessQ1, maxFitnessMedian,
    // maxFitnessQ3.
    for (const char* part : {"Mean", "Q1", "Median", "Q3"}) out << ',' << kStatNames[stat] << part;
  }
  out << '\n';
  for (std::size_t k = 0; k < sets.size(); ++k) {
    sets[k].visitYears([&](std::int32_t year, const YearAggregate::Stats& all) {
      std::string line = std::to_string(k) + "," + std::to_string(year);
      for (int stat = 0; stat < stats; ++stat) {
        const YearPoint p = describeYear(all, stat);
        for (double v : {p.mean, p.q1, p.median, p.q3}) {
          line += ',';
          // distinct is printed with two decimals, since its mean and quartiles are reals.
          line += stat == YearAggregate::kDiversity ? formatDiversity(v) : formatReal(v);
        }
      }
      out << line << '\n';
    });
  }
}

}  // namespace kestravin
