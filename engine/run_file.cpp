#include "engine/run_file.h"

#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "engine/portable_bytes.h"

namespace kestravin {

namespace {

// The first 16 bytes of every run file. The line end and the end-of-file character show up a
// transfer that changed them, as PNG's signature does.
constexpr std::string_view kMagic{"KESTRAVIN-RUN\r\n\x1a", 16};
// The header: the magic, the version, the payload's checksum and its length.
constexpr std::size_t kHeaderSize = kRunFileHeaderSize;
// One player's bytes besides its genes: id, parents, children, age, fertility, lastMutation,
// bred.
constexpr std::size_t kPlayerFixedSize = 4 * 5 + 4 + 2 + 1;
// One year of the history: seven counts and the mean fitness.
constexpr std::size_t kYearSize = 8 * 4;
constexpr std::uint8_t kOutOfMemoryFlag = 1;

// Why the bytes hold no run, thrown while the payload is read.
struct Refusal {
  std::string why;
};

[[noreturn]] void refuse(std::string why) {
  throw Refusal{std::move(why)};
}

std::string number(std::uint64_t v) {
  return std::to_string(v);
}

// The statistics' int32 fields in the order of the file; the two floats follow them.
constexpr std::int32_t TeamStats::*kStatFields[] = {
    &TeamStats::maxFitness,   &TeamStats::bestId,       &TeamStats::bestMaxFitness,
    &TeamStats::minFitness,   &TeamStats::worstId,      &TeamStats::population,
    &TeamStats::highestPop,   &TeamStats::lowestPop,    &TeamStats::births,
    &TeamStats::maxBirths,    &TeamStats::deaths,       &TeamStats::maxDeaths,
    &TeamStats::ageDeaths,    &TeamStats::maxAgeDeaths, &TeamStats::fitDeaths,
    &TeamStats::maxFitDeaths, &TeamStats::year};

// The fields of the seven int32 arrays of the history, in its order (History::Array): a row
// read back goes in through recordHistory.
constexpr std::int32_t TeamStats::*kHistoryFields[History::kAvgFitness] = {
    &TeamStats::maxFitness, &TeamStats::minFitness, &TeamStats::population, &TeamStats::births,
    &TeamStats::deaths,     &TeamStats::ageDeaths,  &TeamStats::fitDeaths};

void writeStats(PortableWriter& w, const TeamStats& s) {
  for (const auto field : kStatFields) w.i32(s.*field);
  w.f32(s.avgFitness);
  w.f32(s.bestAvgFitness);
}

TeamStats readStats(PortableReader& r) {
  TeamStats s;
  for (const auto field : kStatFields) s.*field = r.i32();
  s.avgFitness = r.f32();
  s.bestAvgFitness = r.f32();
  return s;
}

// Whether a gene lies in the team's range geneMin..geneMax, counted in 8-bit arithmetic as
// the genes are drawn (the range may wrap from 127 to -128).
bool geneInRange(char gene, const Team& team) {
  const auto offset = static_cast<std::uint8_t>(static_cast<std::uint8_t>(gene) -
                                                static_cast<std::uint8_t>(team.geneMin));
  return offset <= team.geneRange;
}

}  // namespace

// Reads and writes the members of a Simulation, whose friend it is.
class RunFileCodec {
 public:
  static std::string save(const Simulation& run);
  static Simulation load(PortableReader& r, std::uint32_t version);

 private:
  static void readPlayers(PortableReader& r, Simulation& run, std::uint32_t count);
  static void readBestPlayer(PortableReader& r, Simulation& run);
  static void checkBestPlayer(Simulation& run);
  static void readHistory(PortableReader& r, Simulation& run);
};

std::string RunFileCodec::save(const Simulation& run) {
  const Team& team = run.team_;
  const PlayerList& players = team.players;
  const auto length = static_cast<std::size_t>(team.chromoLength());
  const std::int32_t years = run.team_.stats.year + 1;
  std::string payload;
  payload.reserve(256 + 2 * Random::kWords + players.size() * (kPlayerFixedSize + length) +
                  static_cast<std::size_t>(years) * kYearSize);
  PortableWriter w(payload);

  for (const ParamInfo& info : kIntParams) w.i32(run.params_.*info.field);
  w.u32(static_cast<std::uint32_t>(run.params_.fitString.size()));
  w.raw(run.params_.fitString);
  w.u32(run.seed_);
  w.u32(run.rng_.index());
  for (std::uint32_t word : run.rng_.table()) w.u16(static_cast<std::uint16_t>(word));

  w.i32(team.nextId);
  writeStats(w, team.stats);
  w.u8(run.outOfMemory_ ? kOutOfMemoryFlag : 0);
  w.u32(static_cast<std::uint32_t>(players.size()));
  for (std::size_t i = 0; i < players.size(); ++i) {
    const Player& p = players[i];
    for (std::int32_t v : {p.id, p.parent1Id, p.parent2Id, p.children, p.age}) w.i32(v);
    w.f32(p.fertility);
    w.i16(p.lastMutation);
    w.u8(p.bred);
    w.raw(players.chromosomeView(i));
  }

  // The best player of the run: its id, and unless that is 0 (none) its birth, parents and
  // genes; its fitness follows from them.
  const BestPlayer& best = run.best_;
  w.i32(best.id);
  if (best.id != 0) {
    w.i64(best.bornYear);
    w.i32(best.parent1Id);
    w.i32(best.parent2Id);
    w.raw(best.chromosome);
  }

  const History& history = run.history_;
  for (std::int32_t y = 0; y < years && y < history.size(); ++y) {
    for (int k = 0; k < History::kAvgFitness; ++k) w.i32(history.intEntry(k, y));
    w.f32(history.avgFitness(y));
  }

  std::string out;
  out.reserve(kHeaderSize + payload.size());
  PortableWriter header(out);
  header.raw(kMagic);
  header.u32(kRunFileVersion);
  header.u32(crc32(payload));
  header.u64(payload.size());
  out += payload;
  return out;
}

Simulation RunFileCodec::load(PortableReader& r, std::uint32_t version) {
  Simulation run;
  SimParams& params = run.params_;
  for (const ParamInfo& info : kIntParams) params.*info.field = r.i32();
  const std::uint32_t fitLength = r.u32();
  if (fitLength > kMaxFitStringLength) {
    refuse("Its fitness string is " + number(fitLength) + " characters long, more than " +
           number(kMaxFitStringLength) + ".");
  }
  params.fitString.assign(r.raw(fitLength));
  if (r.isShort()) refuse("It ends inside its parameters.");
  if (const auto problems = checkParams(params); !problems.empty()) {
    refuse("Its parameters cannot be used: " + problems.front() + ".");
  }
  run.seed_ = r.u32();

  std::array<std::uint32_t, Random::kWords> table{};
  const std::uint32_t index = r.u32();
  for (auto& word : table) word = r.u16();
  if (index >= Random::kWords) {
    refuse("Its generator position " + number(index) + " is outside 0.." +
           number(Random::kWords - 1) + ".");
  }
  run.rng_.setState(table, index);

  Team& team = run.team_;
  team.installFitString(params.fitString);
  team.nextId = r.i32();
  team.stats = readStats(r);
  const std::uint8_t flags = r.u8();
  const std::uint32_t count = r.u32();
  if (r.isShort()) refuse("It ends before its players.");
  const TeamStats& s = team.stats;
  if (s.year < 0 || s.year > params.maxGen) {
    refuse("Its year " + std::to_string(s.year) + " is outside 0.." + number(params.maxGen) +
           ", the years of its run.");
  }
  if (team.nextId < 1) refuse("Its next id " + std::to_string(team.nextId) + " is below 1.");
  if ((flags & ~kOutOfMemoryFlag) != 0) refuse("It holds flags this program does not know.");
  run.outOfMemory_ = (flags & kOutOfMemoryFlag) != 0;
  // Every player takes its bytes, so a count the rest of the file cannot hold is refused
  // before any room is made for it.
  const std::size_t perPlayer = kPlayerFixedSize + params.fitString.size();
  if (count > r.left() / perPlayer) {
    refuse("It names " + number(count) + " players, more than its remaining " + number(r.left()) +
           " bytes can hold.");
  }
  if (run.outOfMemory_ ? count != 0 : std::int64_t{count} != s.population) {
    refuse("It holds " + number(count) + " players where its population is " +
           std::to_string(s.population) + ".");
  }
  readPlayers(r, run, count);
  if (version >= 2) {
    readBestPlayer(r, run);
  } else {
    // A version 1 file keeps no best player of the run: the best of its players stands for it.
    keepBestPlayer(run.best_, team, params.startYear);
  }
  checkBestPlayer(run);
  readHistory(r, run);
  if (run.outOfMemory_) team.players.release();
  return run;
}

void RunFileCodec::readPlayers(PortableReader& r, Simulation& run, std::uint32_t count) {
  Team& team = run.team_;
  const std::int32_t length = team.chromoLength();
  const std::int32_t year = team.stats.year;
  team.startList();
  team.players.reserve(count);
  std::int32_t lastId = 0;
  for (std::uint32_t n = 0; n < count; ++n) {
    Player p;
    p.id = r.i32();
    p.parent1Id = r.i32();
    p.parent2Id = r.i32();
    p.children = r.i32();
    p.age = r.i32();
    p.fertility = r.f32();
    p.lastMutation = r.i16();
    p.bred = r.u8();
    const std::string_view genes = r.raw(static_cast<std::size_t>(length));
    if (r.isShort()) refuse("It ends inside player " + number(n + 1) + ".");
    const std::string which = "Player " + number(n + 1) + " (id " + std::to_string(p.id) + ")";
    // What a run can make and no more: ids growing along the list below nextId, parents born
    // before their children, ages within the years simulated, whole fertilities 0..99.
    if (p.id <= lastId || p.id >= team.nextId) {
      refuse(which + " is out of order: ids grow along the list and stay below the next id.");
    }
    if (p.parent1Id < 0 || p.parent1Id >= p.id || p.parent2Id < 0 || p.parent2Id >= p.id) {
      refuse(which + " has a parent that is not older than it.");
    }
    if (p.age < 0 || p.age > year) {
      refuse(which + " is aged " + std::to_string(p.age) + ", outside 0.." + std::to_string(year) +
             ".");
    }
    const bool wholeFertility = p.fertility >= 0.0f &&
                                p.fertility < static_cast<float>(kFertilityLevels) &&
                                static_cast<float>(static_cast<int>(p.fertility)) == p.fertility;
    if (!wholeFertility || p.children < 0 || p.bred > 1 ||
        !(p.lastMutation == kFertilityMutation ||
          (p.lastMutation >= 0 && p.lastMutation <= length))) {
      refuse(which + " has a fertility, child count or mutation no run makes.");
    }
    for (char gene : genes) {
      if (!geneInRange(gene, team))
        refuse(which + " has a gene outside the fitness string's range.");
    }
    const std::size_t i = team.players.append();
    std::memcpy(team.players.chromosome(i), genes.data(), genes.size());
    p.fitness = team.fitnessOf(team.players.chromosome(i));
    team.players[i] = p;
    lastId = p.id;
  }
}

void RunFileCodec::readBestPlayer(PortableReader& r, Simulation& run) {
  BestPlayer& best = run.best_;
  best.id = r.i32();
  if (best.id != 0) {
    best.bornYear = r.i64();
    best.parent1Id = r.i32();
    best.parent2Id = r.i32();
    best.chromosome.assign(r.raw(static_cast<std::size_t>(run.team_.chromoLength())));
  }
  if (r.isShort()) refuse("It ends inside its best player of the run.");
}

// What a run makes of its best player, read from the file or taken from the players; sets
// its fitness from its genes.
void RunFileCodec::checkBestPlayer(Simulation& run) {
  const Team& team = run.team_;
  BestPlayer& best = run.best_;
  if (best.id == 0) {
    // Only a file without players may keep none (a run that never had one, or a version 1
    // file's run whose players were all gone).
    if (!team.players.empty()) refuse("It has players but no best player of the run.");
    return;
  }
  const std::string which = "Its best player of the run (id " + std::to_string(best.id) + ")";
  const std::int64_t start = run.params_.startYear;
  if (best.id < 0 || best.id >= team.nextId || best.parent1Id < 0 || best.parent1Id >= best.id ||
      best.parent2Id < 0 || best.parent2Id >= best.id) {
    refuse(which + " has an id or a parent no run makes.");
  }
  if (best.bornYear < start || best.bornYear > start + team.stats.year) {
    refuse(which + " is born in " + std::to_string(best.bornYear) + ", outside the years " +
           std::to_string(start) + ".." + std::to_string(start + team.stats.year) + " of its run.");
  }
  for (char gene : best.chromosome) {
    if (!geneInRange(gene, team)) refuse(which + " has a gene outside the fitness string's range.");
  }
  std::string genes(team.players.stride(), '\0');  // as in the players' arena, NUL after
  std::memcpy(genes.data(), best.chromosome.data(), best.chromosome.size());
  best.fitness = team.fitnessOf(genes.data());
  if (best.fitness > team.stats.bestMaxFitness) {
    refuse(which + " is fitter than its best fitness " + std::to_string(team.stats.bestMaxFitness) +
           ".");
  }
}

void RunFileCodec::readHistory(PortableReader& r, Simulation& run) {
  const std::int32_t years = run.team_.stats.year + 1;
  if (r.left() != static_cast<std::size_t>(years) * kYearSize) {
    refuse("Its history holds " + number(r.left()) + " bytes where its " + std::to_string(years) +
           " years take " + number(static_cast<std::size_t>(years) * kYearSize) + ".");
  }
  run.history_.allocHistory(run.params_.maxGen);
  for (std::int32_t y = 0; y < years; ++y) {
    TeamStats row;
    for (const auto field : kHistoryFields) row.*field = r.i32();
    row.avgFitness = r.f32();
    row.year = y;
    run.history_.recordHistory(row);
  }
}

std::string saveRun(const Simulation& run) {
  return RunFileCodec::save(run);
}

std::optional<std::uint64_t> runFileSize(std::string_view header) {
  if (header.size() < kHeaderSize || header.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  PortableReader r(header.substr(kMagic.size(), kHeaderSize - kMagic.size()));
  const std::uint32_t version = r.u32();
  if (version < kOldestRunFileVersion || version > kRunFileVersion) return std::nullopt;
  r.u32();  // the checksum
  const std::uint64_t length = r.u64();
  if (length > std::numeric_limits<std::uint64_t>::max() - kHeaderSize) return std::nullopt;
  return kHeaderSize + length;
}

LoadedRun loadRun(std::string_view bytes) {
  LoadedRun out;
  const auto fail = [&out](std::string why) {
    out.error = std::move(why);
    return std::move(out);
  };
  if (bytes.empty()) return fail("The run file is empty.");
  if (bytes.substr(0, kMagic.size()) != kMagic.substr(0, bytes.size())) {
    return fail("This is not a Kestravin run file.");
  }
  if (bytes.size() < kHeaderSize) return fail("The run file is cut short in its header.");
  PortableReader header(bytes.substr(kMagic.size(), kHeaderSize - kMagic.size()));
  const std::uint32_t version = header.u32();
  const std::uint32_t checksum = header.u32();
  const std::uint64_t length = header.u64();
  if (version < kOldestRunFileVersion || version > kRunFileVersion) {
    return fail("The run file is of version " + number(version) + "; this program reads versions " +
                number(kOldestRunFileVersion) + " to " + number(kRunFileVersion) + ".");
  }
  const std::string_view payload = bytes.substr(kHeaderSize);
  if (length > payload.size()) {
    return fail("The run file is cut short: it holds " + number(payload.size()) + " of its " +
                number(length) + " bytes after the header.");
  }
  if (length < payload.size()) {
    return fail("The run file has " + number(payload.size() - length) +
                " bytes more than it should.");
  }
  if (crc32(payload) != checksum) return fail("The run file is damaged: its checksum differs.");
  try {
    PortableReader reader(payload);
    out.run.emplace(RunFileCodec::load(reader, version));
  } catch (const Refusal& refusal) {
    return fail("The run file cannot be used. " + refusal.why);
  } catch (const std::bad_alloc&) {
    return fail("The run file's run does not fit in memory.");
  }
  return out;
}

}  // namespace kestravin
