/*
 * Turns the plan that process 0 sends, each process's final result and its interim progress
 * reports into byte strings and back, through ByteWriter and ByteReader. Each decoder reads the
 * fields in exactly the order its encoder writes them, so a change to one side must be made on the
 * other as well. Before looping, decoders compare several counts against kMaxSets or against the
 * size of the bytes received, and throw std::runtime_error when a count is too large. mergeResults
 * then joins the decoded results of all processes into one result.
 */
#include "experiment/exchange.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "config/constants_file.h"

namespace kestravin {

// status and jobs are cast to int32 so that their width is fixed and matches the get<std::int32_t>
// reads in decodePlan. Each parameter set travels as constants-file text, followed by the count
// and the texts of its varied values.
std::string encodePlan(const PlanMessage& message) {
  ByteWriter out;
  out.put(static_cast<std::int32_t>(message.status));
  out.put(static_cast<std::int32_t>(message.jobs));
  out.put(message.perYear);
  out.put(message.diversity);
  out.put(message.plan.runsPerSet);
  out.put(message.plan.seed);
  out.put(message.firstRun);
  out.put(message.plan.shard.index);
  out.put(message.plan.shard.count);
  out.put(static_cast<std::uint64_t>(message.plan.sets.size()));
  for (const ParamSet& set : message.plan.sets) {
    out.putText(formatConstants(set.params));
    out.put(static_cast<std::uint64_t>(set.varied.size()));
    for (const std::string& value : set.varied) out.putText(value);
  }
  return std::move(out.bytes());
}

PlanMessage decodePlan(const std::string& bytes) {
  ByteReader in(bytes);
  PlanMessage message;
  message.status = in.get<std::int32_t>();
  message.jobs = in.get<std::int32_t>();
  message.perYear = in.get<bool>();
  message.diversity = in.get<bool>();
  message.plan.runsPerSet = in.get<std::int64_t>();
  message.plan.seed = in.get<std::uint32_t>();
  message.firstRun = in.get<std::int64_t>();
  message.plan.shard.index = in.get<std::int64_t>();
  message.plan.shard.count = in.get<std::int64_t>();
  // A count below 1 is refused because Shard::runsOf divides by count.
  if (message.plan.shard.count < 1) throw std::runtime_error("a shard of no runs");
  const auto sets = in.get<std::uint64_t>();
  // The loop is bounded before any set is parsed, so a corrupt count cannot drive a long loop.
  if (sets > static_cast<std::uint64_t>(kMaxSets)) throw std::runtime_error("too many sets");
  for (std::uint64_t k = 0; k < sets; ++k) {
    std::istringstream text(in.getText());
    const ConstantsReading reading = readConstants(text);
    // Any problem that readConstants reports fails the whole message, so no set runs with
    // parameters other than the ones sent.
    if (!reading.problems.empty()) throw std::runtime_error("a set's parameters do not read back");
    ParamSet set{reading.params, {}};
    const auto varied = in.get<std::uint64_t>();
    for (std::uint64_t v = 0; v < varied; ++v) set.varied.push_back(in.getText());
    message.plan.sets.push_back(std::move(set));
  }
  return message;
}

// A count comes before the records and before the aggregates, so decodeResult knows how many of
// each to read. Aggregates are written by YearAggregate's own encode.
std::string encodeResult(const RunnerResult& result) {
  ByteWriter out;
  out.put(result.stopped);
  out.putText(result.failure);
  out.put(static_cast<std::uint64_t>(result.records.size()));
  for (const RunRecord& r : result.records) out.put(r);
  out.put(static_cast<std::uint64_t>(result.years.size()));
  for (const YearAggregate& a : result.years) a.encode(out);
  return std::move(out.bytes());
}

RunnerResult decodeResult(const std::string& bytes) {
  ByteReader in(bytes);
  RunnerResult result;
  result.stopped = in.get<bool>();
  result.failure = in.getText();
  const auto records = in.get<std::uint64_t>();
  // Each record is read as one RunRecord, so a count greater than bytes.size() / sizeof(RunRecord)
  // cannot fit in the message. This check refuses such a count before reserve allocates for it.
  // For example, 4000 bytes with a 40-byte RunRecord allow at most 100 records.
  if (records > bytes.size() / sizeof(RunRecord)) throw std::runtime_error("too many runs");
  result.records.reserve(static_cast<std::size_t>(records));
  for (std::uint64_t k = 0; k < records; ++k) result.records.push_back(in.get<RunRecord>());
  const auto years = in.get<std::uint64_t>();
  // There is one aggregate per parameter set, so the count is held to kMaxSets.
  if (years > static_cast<std::uint64_t>(kMaxSets)) throw std::runtime_error("too many sets");
  for (std::uint64_t k = 0; k < years; ++k) result.years.push_back(YearAggregate::decode(in));
  return result;
}

// Each finished run is written as its record followed by its own YearAggregate, after the ended
// and stopped flags and the failure text.
std::string encodeProgress(const Progress& progress) {
  ByteWriter out;
  out.put(progress.ended);
  out.put(progress.stopped);
  out.putText(progress.failure);
  out.put(static_cast<std::uint64_t>(progress.runs.size()));
  for (const FinishedRun& made : progress.runs) {
    out.put(made.record);
    made.years.encode(out);
  }
  return std::move(out.bytes());
}

Progress decodeProgress(const std::string& bytes) {
  ByteReader in(bytes);
  Progress progress;
  progress.ended = in.get<bool>();
  progress.stopped = in.get<bool>();
  progress.failure = in.getText();
  const auto runs = in.get<std::uint64_t>();
  // This is the same bound as in decodeResult: each run holds at least one RunRecord.
  if (runs > bytes.size() / sizeof(RunRecord)) throw std::runtime_error("too many runs");
  for (std::uint64_t k = 0; k < runs; ++k) {
    FinishedRun made;
    made.record = in.get<RunRecord>();
    made.years = YearAggregate::decode(in);
    progress.runs.push_back(std::move(made));
  }
  return progress;
}

// Records are concatenated and stopped is ORed across the parts. Only the first non-empty failure
// is kept, prefixed with the index of its part. Aggregate k of every part is merged into slot k. A
// part with fewer aggregates than sets adds only those it has.
RunnerResult mergeResults(const std::vector<RunnerResult>& parts, std::size_t sets) {
  RunnerResult all;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const RunnerResult& part = parts[p];
    all.records.insert(all.records.end(), part.records.begin(), part.records.end());
    all.stopped = all.stopped || part.stopped;
    if (all.failure.empty() && !part.failure.empty()) {
      all.failure = "process " + std::to_string(p) + ": " + part.failure;
    }
    if (part.years.empty()) continue;
    // all.years is sized only once some part brings aggregates, so it stays empty when no part
    // sent any. Resizing again to the same size keeps the merged values.
    all.years.resize(sets);
    for (std::size_t k = 0; k < sets && k < part.years.size(); ++k) {
      all.years[k].merge(part.years[k]);
    }
  }
  // Parts arrive in process order, not in run order, so the records are sorted by run number.
  std::sort(all.records.begin(), all.records.end(),
            [](const RunRecord& a, const RunRecord& b) { return a.run < b.run; });
  return all;
}

}  // namespace kestravin
