/*
 * Parses --vary options into Variations and expands them with makeSets into the cross product of
 * parameter sets over a base. It also describes and checks those sets, and reads and writes "K/N"
 * shards. Every varied value is kept as decimal text or as a fitness string. setParam turns a
 * value back into a field only when the sets are made. describeSet and findSetProblems rely on
 * each set's varied list lining up with the variations by position, as makeSets builds it.
 */
#include "experiment/plan.h"

#include <cctype>
#include <limits>

#include "config/decimal.h"

namespace kestravin {

namespace {

// A whole int32 in decimal.
std::optional<std::int32_t> parseNumber(std::string_view text) {
  // parseDecimal is given the int32 limits, so the cast below cannot change a value that passed
  // ok().
  const Decimal number = parseDecimal(text, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max());
  if (!number.ok()) return std::nullopt;
  return static_cast<std::int32_t>(number.value);
}

// 'text', in quotes.
std::string quoted(std::string_view text) {
  std::string q(1, '\'');
  q += text;
  q += '\'';
  return q;
}

// Empty pieces are kept: "a,,b" gives three parts and "" gives one empty part. parseVariation
// relies on this to report empty values.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(separator, start);
    // When at is npos, substr(start, npos) takes the rest of the text.
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool addRange(std::string_view item, std::vector<std::string>& values, std::string& error) {
  const auto parts = split(item, ':');
  // STEP defaults to 1. FIRST, and LAST when given, come from the item itself.
  std::optional<std::int32_t> bounds[3] = {std::nullopt, std::nullopt, 1};
  if (parts.size() > 3) {
    error = quoted(item) + " is not a range FIRST:LAST[:STEP]";
    return false;
  }
  for (std::size_t k = 0; k < parts.size(); ++k) {
    bounds[k] = parseNumber(parts[k]);
    if (!bounds[k]) {
      error = quoted(parts[k]) + " in " + quoted(item) +
              " is not a whole number (-2147483648..2147483647)";
      return false;
    }
  }
  // "7" becomes 7:7:1, a single value.
  if (parts.size() == 1) bounds[1] = bounds[0];  // one number
  // The values are widened to int64 so that LAST - FIRST cannot overflow. For example,
  // -2147483648:2147483647 spans 2^32 - 1.
  const std::int64_t first = *bounds[0], last = *bounds[1], step = *bounds[2];
  // Empty when the step goes away from LAST, even by less than one step ("5:1:10").
  if (step == 0 || (step > 0 && last < first) || (step < 0 && last > first)) {
    error = "the range " + quoted(item) + " is empty" +
            (step == 0 ? " (a step of 0)" : " (its step goes away from its end)");
    return false;
  }
  // Integer division drops a partial step, so LAST is left out when the step does not land on it.
  // For example, 1:10:4 gives (10 - 1) / 4 + 1 = 3 values (1, 5 and 9), and 10:1:-3 gives 4 values
  // (10, 7, 4 and 1).
  const std::int64_t count = (last - first) / step + 1;
  // The limit also counts the values already gathered from earlier items of the same list, so the
  // list as a whole stays within kMaxSets.
  if (count + static_cast<std::int64_t>(values.size()) > kMaxSets) {
    error = "the range " + quoted(item) + " has " + std::to_string(count) +
            " values; an experiment has at most " + std::to_string(kMaxSets) + " sets";
    return false;
  }
  for (std::int64_t k = 0; k < count; ++k) values.push_back(std::to_string(first + k * step));
  return true;
}

}  // namespace

// The name is the text before the first '='. An unknown name gets an error that lists every name
// in kParams. Each comma-separated item is then taken verbatim for the fitness string, or expanded
// as a number or range for every other parameter.
std::optional<Variation> parseVariation(std::string_view text, std::string& error) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    error = "--vary needs NAME=VALUES, not " + quoted(text);
    return std::nullopt;
  }
  const std::optional<int> param = findParam(text.substr(0, equals));
  if (!param) {
    std::string known;
    for (const ParamInfo& info : kParams) {
      known += (known.empty() ? "" : ", ") + std::string(info.name);
    }
    error =
        "--vary: unknown parameter " + quoted(text.substr(0, equals)) + " (known: " + known + ")";
    return std::nullopt;
  }
  Variation vary;
  vary.param = *param;
  const std::string_view name = kParams[vary.param].name;
  const std::string_view list = text.substr(equals + 1);
  if (list.empty()) {
    error = "--vary " + std::string(name) + ": no values";
    return std::nullopt;
  }
  for (const std::string_view item : split(list, ',')) {
    if (item.empty()) {
      error = "--vary " + std::string(name) + ": an empty value in " + quoted(list);
      return std::nullopt;
    }
    // A fitness-string item is never read as a number or a range, so "1:3" becomes one literal
    // value.
    if (vary.param == kFitStringParam) {
      // A constants file holds the fitness string as one word.
      for (char c : item) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
          error = "--vary " + std::string(name) + ": " + quoted(item) + " holds white space";
          return std::nullopt;
        }
      }
      // addRange holds the other parameters to kMaxSets; it is skipped for this parameter, so the
      // same limit is checked here.
      if (static_cast<std::int64_t>(vary.values.size()) >= kMaxSets) {
        error =
            "--vary " + std::string(name) + ": more than " + std::to_string(kMaxSets) + " values";
        return std::nullopt;
      }
      vary.values.emplace_back(item);
      continue;
    }
    // addRange has already filled error, and it gets prefixed here with the option and the
    // parameter name.
    if (!addRange(item, vary.values, error)) {
      error = "--vary " + std::string(name) + ": " + error;
      return std::nullopt;
    }
  }
  return vary;
}

// Every parameter except the fitness string is read through the member pointer in kIntParams.
std::string paramText(const SimParams& params, int param) {
  if (param == kFitStringParam) return params.fitString;
  return std::to_string(params.*kIntParams[param].field);
}

namespace {

void setParam(SimParams& params, int param, const std::string& value) {
  if (param == kFitStringParam) {
    params.fitString = value;
  } else {
    // A text that parseNumber refuses sets the field to 0. The texts that addRange makes are
    // always decimal int32 values.
    params.*kIntParams[param].field = parseNumber(value).value_or(0);
  }
}

}  // namespace

// Each variation copies every existing set once per value, in value order, so the first variation
// changes slowest. For example, a=1,2 and then b=x,y give (1,x), (1,y), (2,x), (2,y). With no
// variations, the base alone comes back with an empty varied list.
std::vector<ParamSet> makeSets(const SimParams& base, const std::vector<Variation>& vary) {
  std::vector<ParamSet> sets = {{base, {}}};
  for (const Variation& v : vary) {
    std::vector<ParamSet> next;
    next.reserve(sets.size() * v.values.size());
    for (const ParamSet& set : sets) {
      for (const std::string& value : v.values) {
        ParamSet made = set;
        setParam(made.params, v.param, value);
        made.varied.push_back(value);
        next.push_back(std::move(made));
      }
    }
    sets = std::move(next);
  }
  return sets;
}

std::string describeSet(const std::vector<Variation>& vary, const ParamSet& set) {
  std::string text;
  // Variations and values are paired by position, and pairing stops at the shorter of the two
  // lists.
  for (std::size_t k = 0; k < vary.size() && k < set.varied.size(); ++k) {
    if (!text.empty()) text += ' ';
    text += std::string(kParams[vary[k].param].name) + "=" + set.varied[k];
  }
  return text;
}

std::vector<std::string> findSetProblems(const std::vector<Variation>& vary,
                                         const std::vector<ParamSet>& sets) {
  std::vector<std::string> lines;
  // Sets are numbered from 0 in list order. A set with no varied values is named without
  // parentheses.
  for (std::size_t s = 0; s < sets.size(); ++s) {
    const std::vector<std::string> problems = checkNamedParams(sets[s].params);
    if (problems.empty()) continue;
    std::string where = "set " + std::to_string(s);
    const std::string described = describeSet(vary, sets[s]);
    if (!described.empty()) where += " (" + described + ")";
    for (const std::string& problem : problems) lines.push_back(where + ": " + problem);
  }
  return lines;
}

}  // namespace kestravin

namespace kestravin {

std::optional<Shard> parseShard(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  // The count is read first because it bounds the index to count - 1. "3/3" and text with no slash
  // give nullopt, while "0/1" is the whole experiment.
  const Decimal count = parseDecimal(text.substr(slash + 1), 1, kMaxRuns);
  if (!count.ok()) return std::nullopt;
  const Decimal index = parseDecimal(text.substr(0, slash), 0, count.value - 1);
  if (!index.ok()) return std::nullopt;
  return Shard{index.value, count.value};
}

std::string shardText(const Shard& shard) {
  return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}

}  // namespace kestravin
