#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestravin {

/// The thirteen integer parameters and the fitness string that govern a run.
struct SimParams {
  std::int32_t mutation = 0;        // a birth mutates when a draw over mutationDiv is below this
  std::int32_t mutationDiv = 0;     // range of that draw
  std::int32_t teamSize = 0;        // founders created at each reset
  std::int32_t ageStart = 0;        // a player can die of age only when older than this
  std::int32_t ageDeath = 0;        // scale of the age-death threshold
  std::int32_t ageDeathDiv = 0;     // range of the age-death draw
  std::int32_t fitDeath = 0;        // scale of the fitness-death threshold
  std::int32_t fitDeathDiv = 0;     // range of the fitness-death draw
  std::int32_t birthChance = 0;     // scale of the birth threshold
  std::int32_t birthChanceDiv = 0;  // range of the birth draw
  std::int32_t maxGen = 0;          // years a run lasts; sizes the history
  std::int32_t startYear = 0;       // added to the year counter wherever a year is shown
  std::int32_t maxPop = 0;          // a breeding pass takes place only below this population
  std::string fitString;            // the target chromosome

  bool operator==(const SimParams&) const = default;
};

/// The year shown to the user after `year` years simulated: startYear + year, wherever a year
/// is shown or reported. In 64 bits, so that no pair of 32-bit values wraps.
constexpr std::int64_t shownYear(std::int32_t startYear, std::int32_t year) {
  return std::int64_t{startYear} + year;
}

inline constexpr int kIntParamCount = 13;
/// The thirteen integer parameters and the fitness string, which comes last.
inline constexpr int kParamCount = kIntParamCount + 1;
inline constexpr int kFitStringParam = kIntParamCount;

inline constexpr std::size_t kMinFitStringLength = 1;
inline constexpr std::size_t kMaxFitStringLength = 255;

/// One parameter: how each place names it, where it lives and the values it may take.
struct ParamInfo {
  std::string_view label;    // in the constants file and its messages: "Mutation Div:" (the
                             // file itself holds it without spaces)
  std::string_view name;     // on command lines, in page addresses, file headers: "mutationDiv"
  std::string_view caption;  // as the option fields name it: "Mutation, second field"
  std::int32_t SimParams::*field;  // nullptr for the fitness string
  std::int32_t min;                // the values it may take; for the fitness string, the
  std::int32_t max;                // number of characters
  bool onlyWithTeam;               // the limits apply only when the team is not empty
};

/// Every parameter, in the order of the constants file and of the option fields: the integer
/// parameters, then the fitness string (kFitStringParam).
extern const std::array<ParamInfo, kParamCount> kParams;
/// The integer parameters alone: the first kIntParamCount entries of kParams.
extern const std::span<const ParamInfo, kIntParamCount> kIntParams;

/// Whether two names are the same without regard to ASCII case: how every name the user
/// gives (parameters, page entries) is compared.
bool sameName(std::string_view a, std::string_view b);

/// The index into kParams of the parameter with this name (ParamInfo::name), in any case
/// ("mutationDiv", "MutationDiv", "mutationdiv"); nullopt for no parameter.
std::optional<int> findParam(std::string_view name);

/// The start year of the built-in defaults, used when no constants file can be read; the
/// options window then shows it in its Start Year field.
inline constexpr std::int32_t kDefaultStartYear = 888;

/// The values used when no constants file can be read: every number 0 but the start year.
SimParams defaultParams();
inline constexpr std::string_view kDefaultFitString = "00000000000000000000";

/// One value that a run cannot use.
struct ParamProblem {
  int param;         // index into kParams
  std::string text;  // "Max Gen: 2000000 is outside 0..1000000"
};

/// Checks a set of parameters; returns every problem, none when the set is usable.
std::vector<ParamProblem> findProblems(const SimParams& params);

/// The same problems, each named as the options window shows its field, with the values the
/// field can take ("Max Pop: 1000001 is more than 1000000").
std::vector<ParamProblem> findFieldProblems(const SimParams& params);

/// The most characters a parameter's value can need in its field ("-1000000000": 11).
std::size_t fieldChars(const ParamInfo& info);

/// The same as readable lines.
std::vector<std::string> checkParams(const SimParams& params);

/// The same lines with each parameter called by its name, as command lines call it
/// ("maxGen: 2000000 is outside 0..1000000").
std::vector<std::string> checkNamedParams(const SimParams& params);

/// Replaces every value that checkParams refuses by the nearest valid one.
SimParams clampParams(SimParams params);

}  // namespace kestravin
