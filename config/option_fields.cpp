/*
 * Converts between SimParams and the option fields' texts, and reads the fields back together with
 * every problem that blocks a run. readFields runs fieldsToParams first, then adds
 * findFieldProblems' range problems for fields that did parse.
 */
#include "config/option_fields.h"

#include <algorithm>
#include <limits>

#include "config/decimal.h"

namespace kestravin {

OptionFields paramsToFields(const SimParams& params) {
  OptionFields fields;
  fields.fitString = params.fitString;
  for (int k = 0; k < kIntParamCount; ++k) {
    fields.numbers[k] = std::to_string(params.*kIntParams[k].field);
  }
  return fields;
}

FieldReading fieldsToParams(const OptionFields& fields) {
  FieldReading reading;
  SimParams& params = reading.params;
  // An empty fitness field installs kEmptyFieldFitString, so an empty string never reaches the
  // length check.
  params.fitString =
      fields.fitString.empty() ? std::string(kEmptyFieldFitString) : fields.fitString;
  for (int k = 0; k < kIntParamCount; ++k) {
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    const Decimal number = parseDecimal(fields.numbers[k], kLeast, kMost);
    // For every kind but kNumber, the Decimal's value is 0, so an unreadable field sets its
    // parameter to 0.
    params.*kIntParams[k].field = static_cast<std::int32_t>(number.value);
    const std::string name(kIntParams[k].caption);
    switch (number.kind) {
      case Decimal::Kind::kNumber:
        break;
      case Decimal::Kind::kEmpty:
        reading.problems.push_back({k, name + ": empty"});
        break;
      case Decimal::Kind::kNotANumber:
        reading.problems.push_back({k, name + ": not a number"});
        break;
      case Decimal::Kind::kOutOfRange:
        reading.problems.push_back({k, name + ": " + fields.numbers[k] + " is outside " +
                                           std::to_string(kLeast) + ".." + std::to_string(kMost)});
        break;
    }
  }
  return reading;
}

FieldReading readFields(const OptionFields& fields) {
  FieldReading reading = fieldsToParams(fields);
  // Only these first entries come from parsing, and only they are searched below; a fitness-string
  // problem is therefore always added.
  const std::size_t unread = reading.problems.size();
  for (auto& problem : findFieldProblems(reading.params)) {
    // The iterators are recomputed on each pass because push_back may reallocate. Example: a
    // Mutation Div field holding "abc" becomes 0, and its 0 outside 1..65535 is not reported a
    // second time.
    const auto begin = reading.problems.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(unread);
    const bool reported =
        std::any_of(begin, end, [&](const ParamProblem& p) { return p.param == problem.param; });
    if (!reported) reading.problems.push_back(std::move(problem));
  }
  return reading;
}

}  // namespace kestravin
