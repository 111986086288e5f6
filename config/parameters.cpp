/*
 * Holds the table of parameters, each with its label, name, caption, member and limits, and the
 * checks built on it. Lookup, message wording and clamping all walk kParams, or its first thirteen
 * entries as kIntParams, in order, so problem lists follow the order of the file and the fields.
 * The three checks differ only in how problemsOf names a parameter. clampParams uses the same
 * limits and team rule, so its result passes them.
 */
#include "config/parameters.h"

#include <algorithm>
#include <limits>

namespace kestravin {

namespace {

// The int32 minimum doubles as the marker for "no lower limit" that rangeProblem tests for.
constexpr std::int32_t kAny = std::numeric_limits<std::int32_t>::min();     // no lower limit
constexpr std::int32_t kAnyMax = std::numeric_limits<std::int32_t>::max();  // no upper limit
constexpr std::int32_t kMaxDivisor = 65535;            // the generator's largest draw range
constexpr std::int32_t kMaxPlayers = 1'000'000;        // founders and population: memory
constexpr std::int32_t kMaxYears = 1'000'000;          // the history holds every year
constexpr std::int32_t kMaxStartYear = 1'000'000'000;  // shown years stay within 32 bits
constexpr auto kMinFitChars = static_cast<std::int32_t>(kMinFitStringLength);
constexpr auto kMaxFitChars = static_cast<std::int32_t>(kMaxFitStringLength);

// Divisors (onlyWithTeam) are held to their limits only for a non-empty team; every other
// parameter always is.
bool applies(const ParamInfo& info, const SimParams& params) {
  return !info.onlyWithTeam || params.teamSize > 0;
}

}  // namespace

// Divisors reach the generator, whose ranges are 1..65535; maxGen and teamSize size memory;
// maxPop bounds the population (it grows past it by at most one breeding pass); startYear
// keeps every displayed year within 32 bits.
constinit const std::array<ParamInfo, kParamCount> kParams = {{
    {"Mutation:", "mutation", "Mutation", &SimParams::mutation, kAny, kAnyMax, false},
    {"Mutation Div:", "mutationDiv", "Mutation, second field", &SimParams::mutationDiv, 1,
     kMaxDivisor, true},
    {"Team Size:", "teamSize", "Team Size", &SimParams::teamSize, 0, kMaxPlayers, false},
    {"Age Start:", "ageStart", "Age Start", &SimParams::ageStart, kAny, kAnyMax, false},
    {"Age Death:", "ageDeath", "Age Death", &SimParams::ageDeath, kAny, kAnyMax, false},
    {"Age Death Div:", "ageDeathDiv", "Age Death, second field", &SimParams::ageDeathDiv, 1,
     kMaxDivisor, true},
    {"Fit Death:", "fitDeath", "Fit Death", &SimParams::fitDeath, kAny, kAnyMax, false},
    {"Fit Death Div:", "fitDeathDiv", "Fit Death, second field", &SimParams::fitDeathDiv, 1,
     kMaxDivisor, true},
    {"Birth Chance:", "birthChance", "Birth Chance", &SimParams::birthChance, kAny, kAnyMax, false},
    {"Birth Chance Div:", "birthChanceDiv", "Birth Chance, second field",
     &SimParams::birthChanceDiv, 1, kMaxDivisor, true},
    {"Max Gen:", "maxGen", "Max Gen", &SimParams::maxGen, 0, kMaxYears, false},
    {"Start Year:", "startYear", "Start Year", &SimParams::startYear, -kMaxStartYear, kMaxStartYear,
     false},
    {"Max Pop:", "maxPop", "Max Pop", &SimParams::maxPop, kAny, kMaxPlayers, false},
    {"FitString:", "fitString", "FitString", nullptr, kMinFitChars, kMaxFitChars, false},
}};

// A view over the entries with a non-null field; the fitness string's entry, whose field is
// nullptr, lies past its end.
constinit const std::span<const ParamInfo, kIntParamCount> kIntParams{kParams.data(),
                                                                      kIntParamCount};

// Only A to Z are folded, so any other byte must match exactly, and names of different lengths
// never match.
bool sameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// All kParamCount entries are searched, so "fitString" is found too, as kFitStringParam, whose
// field is nullptr.
std::optional<int> findParam(std::string_view name) {
  for (int k = 0; k < kParamCount; ++k) {
    if (sameName(kParams[k].name, name)) return k;
  }
  return std::nullopt;
}

// Every number but startYear keeps SimParams's 0, divisors included; the checks accept that only
// because teamSize is 0 as well.
SimParams defaultParams() {
  SimParams params;
  params.startYear = kDefaultStartYear;
  params.fitString = std::string(kDefaultFitString);
  return params;
}

namespace {

enum class Naming { kFile, kName, kField };

// How a message names the parameter: "Mutation Div:", "mutationDiv:" or "Mutation, second
// field:".
std::string nameOf(const ParamInfo& info, Naming naming) {
  if (naming == Naming::kFile) return std::string(info.label);
  // kFile uses the label, which already ends in a colon; the other two namings add one.
  return std::string(naming == Naming::kName ? info.name : info.caption) + ":";
}

// A value outside its limits, in the words of the constants file's messages (named by label
// or by name) or of the options window's.
std::string rangeProblem(const ParamInfo& info, std::int32_t value, Naming naming) {
  const std::string v = std::to_string(value);
  // File and name messages always say "outside", with "...max" when there is no lower limit.
  // Example: maxPop 1000001 gives "maxPop: 1000001 is outside ...1000000" by name and "Max Pop:
  // 1000001 is more than 1000000" for a field.
  if (naming != Naming::kField) {
    std::string line = nameOf(info, naming) + " " + v + " is outside ";
    line += info.min == kAny ? "..." + std::to_string(info.max)
                             : std::to_string(info.min) + ".." + std::to_string(info.max);
    return line;
  }
  const std::string name = nameOf(info, naming) + " " + v;
  if (info.min == kAny) return name + " is more than " + std::to_string(info.max);
  if (info.max == kAnyMax) return name + " is less than " + std::to_string(info.min);
  return name + " is outside " + std::to_string(info.min) + ".." + std::to_string(info.max);
}

std::vector<ParamProblem> problemsOf(const SimParams& params, Naming naming) {
  std::vector<ParamProblem> problems;
  for (int k = 0; k < kIntParamCount; ++k) {
    const auto& info = kIntParams[k];
    const std::int32_t value = params.*info.field;
    // A parameter limited to kAny..kAnyMax can never fail this test.
    if (!applies(info, params) || (value >= info.min && value <= info.max)) continue;
    std::string line = rangeProblem(info, value, naming);
    if (info.onlyWithTeam) line += " (needed while the team is not empty)";
    problems.push_back({k, std::move(line)});
  }
  const std::size_t length = params.fitString.size();
  // Example: an empty string gives "FitString: 0 characters is outside 1..255 characters" in the
  // file's naming.
  if (length < kMinFitStringLength || length > kMaxFitStringLength) {
    const ParamInfo& info = kParams[kFitStringParam];
    problems.push_back({kFitStringParam, nameOf(info, naming) + " " + std::to_string(length) +
                                             " characters is outside " + std::to_string(info.min) +
                                             ".." + std::to_string(info.max) + " characters"});
  }
  return problems;
}

}  // namespace

std::vector<ParamProblem> findProblems(const SimParams& params) {
  return problemsOf(params, Naming::kFile);
}

std::vector<ParamProblem> findFieldProblems(const SimParams& params) {
  return problemsOf(params, Naming::kField);
}

std::size_t fieldChars(const ParamInfo& info) {
  // The wider of the two limits as decimal text, sign included: a kAny minimum gives 11 for
  // "-2147483648".
  return std::max(std::to_string(info.min).size(), std::to_string(info.max).size());
}

std::vector<std::string> checkParams(const SimParams& params) {
  std::vector<std::string> lines;
  for (auto& problem : findProblems(params)) lines.push_back(std::move(problem.text));
  return lines;
}

std::vector<std::string> checkNamedParams(const SimParams& params) {
  std::vector<std::string> lines;
  for (auto& problem : problemsOf(params, Naming::kName)) lines.push_back(std::move(problem.text));
  return lines;
}

SimParams clampParams(SimParams params) {
  // Clamping keeps teamSize positive or not, so the divisor limits apply as they did.
  for (const auto& info : kIntParams) {
    // Divisors of an empty team are left as they are, even 0, which the checks accept in that
    // case.
    if (!applies(info, params)) continue;
    auto& value = params.*info.field;
    value = std::clamp(value, info.min, info.max);
  }
  // An overlong string keeps its first 255 characters; an empty one becomes the default fitness
  // string.
  if (params.fitString.size() > kMaxFitStringLength) params.fitString.resize(kMaxFitStringLength);
  if (params.fitString.empty()) params.fitString = std::string(kDefaultFitString);
  return params;
}

}  // namespace kestravin
