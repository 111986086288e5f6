#include "engine/run_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/portable_bytes.h"
#include "support/run_params.h"

namespace kestravin {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

SimParams params(std::int32_t maxGen = 60) {
  SimParams p = test::smallRunParams();
  p.teamSize = 40;
  p.maxPop = 80;
  p.maxGen = maxGen;
  p.startYear = 1900;
  p.fitString = "Kestravin saves";
  return p;
}

// Parameters under which the team dies out within a few dozen years: nobody is born.
SimParams dyingParams() {
  SimParams p = params(500);
  p.birthChance = 0;
  p.ageStart = 2;
  return p;
}

Simulation advanced(const SimParams& p, std::uint32_t seed, std::int32_t years) {
  Simulation run(p, seed);
  for (std::int32_t y = 0; y < years && run.end() == RunEnd::kNone; ++y) run.advance();
  return run;
}

// Each year's statistics until the run ends: what the report and the CSV are made of.
std::vector<std::string> finishAndRecord(Simulation& run) {
  std::vector<std::string> years;
  while (run.end() == RunEnd::kNone) {
    run.advance();
    const TeamStats& s = run.stats();
    years.push_back(std::to_string(s.year) + " " + std::to_string(s.population) + " " +
                    std::to_string(s.maxFitness) + " " + std::to_string(s.avgFitness) + " " +
                    std::to_string(s.births) + " " + std::to_string(s.deaths));
  }
  return years;
}

Simulation reloaded(const Simulation& run) {
  const std::string bytes = saveRun(run);
  LoadedRun loaded = loadRun(bytes);
  EXPECT_TRUE(loaded.run) << loaded.error;
  EXPECT_EQ(saveRun(*loaded.run), bytes) << "saving what was loaded gives the same bytes";
  return std::move(*loaded.run);
}

// A run saved at any year and loaded goes on draw for draw as the run that never stopped:
// the same years, the same end, the same final state, generator included.
TEST(RunFile, SavedRunContinuesExactly) {
  struct Case {
    SimParams params;
    std::int32_t at;
  };
  const std::vector<Case> cases = {{params(), 0},  {params(), 1},      {params(), 27},
                                   {params(), 60}, {dyingParams(), 5}, {dyingParams(), 500}};
  for (const Case& c : cases) {
    Simulation whole(c.params, 77);
    Simulation first = advanced(c.params, 77, c.at);
    const std::int32_t stoppedAt = first.stats().year;
    Simulation rest = reloaded(first);
    EXPECT_EQ(rest.end(), first.end());
    EXPECT_EQ(rest.seed(), 77u);
    EXPECT_EQ(rest.params(), c.params);
    for (std::int32_t y = 0; y < stoppedAt; ++y) whole.advance();
    const auto wholeYears = finishAndRecord(whole);
    EXPECT_EQ(finishAndRecord(rest), wholeYears) << "saved at year " << c.at;
    EXPECT_EQ(saveRun(rest), saveRun(whole)) << "saved at year " << c.at;
    EXPECT_EQ(rest.end(), whole.end());
  }
  // The dying run really died out, and the one saved after its end stays ended.
  Simulation extinct = advanced(dyingParams(), 77, 500);
  ASSERT_EQ(extinct.end(), RunEnd::kExtinct);
  EXPECT_LT(extinct.stats().year, 100);
  EXPECT_EQ(reloaded(extinct).end(), RunEnd::kExtinct);
  EXPECT_EQ(reloaded(advanced(params(), 77, 60)).end(), RunEnd::kTimeLimit);
}

// The bytes are the same on every machine: a fixed run's file, checked against its stored
// checksum, pins the format, its byte order and its field widths.
TEST(RunFile, FormatIsFixed) {
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);  // the standard check value
  std::string text;
  for (int k = 0; k < 1000; ++k) text += static_cast<char>(k * 7 + k / 13);
  for (std::size_t cut : {0, 1, 7, 8, 9, 500, 999}) {  // in two pieces, any split
    EXPECT_EQ(crc32(text.substr(cut), crc32(text.substr(0, cut))), crc32(text)) << cut;
  }
  const std::string bytes = saveRun(advanced(params(), 7, 3));
  EXPECT_EQ(bytes.substr(0, 16), std::string("KESTRAVIN-RUN\r\n\x1a", 16));
  EXPECT_EQ(bytes.substr(16, 4), std::string("\2\0\0\0", 4));  // version 2
  PortableReader header(std::string_view(bytes).substr(20, 12));
  EXPECT_EQ(header.u32(), crc32(std::string_view(bytes).substr(32)));
  EXPECT_EQ(header.u64(), bytes.size() - 32);
  EXPECT_EQ(runFileSize(bytes.substr(0, kRunFileHeaderSize)), bytes.size());
  EXPECT_EQ(runFileSize(bytes.substr(0, kRunFileHeaderSize - 1)), std::nullopt);
  EXPECT_EQ(runFileSize("KESTRAVIN-RUN\r\n\x1a\x03" + bytes.substr(17)), std::nullopt);
  EXPECT_EQ(runFileSize("KESTRAVIN-RUN\r\n\x1a\x01" + bytes.substr(17, 15)), bytes.size());
  EXPECT_EQ(crc32(bytes), 0xF850AB4Bu) << "the stored run's file changed";
}

// The fuzzing corpus: its whole files load and save back to their bytes, its cut ones are
// refused. One holds a run that ended out of memory, which no test run here reaches: it stays
// ended, without players, its statistics those of its last whole year.
TEST(RunFile, StoredCorpusLoads) {
  const std::string folder = std::string(KESTRAVIN_TEST_DATA) + "/run-file-corpus/";
  const auto read = [&folder](const char* name) {
    std::ifstream in(folder + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const char* name :
       {"year0.run", "middle.run", "ended.run", "extinct.run", "best-died.run"}) {
    const std::string bytes = read(name);
    const LoadedRun loaded = loadRun(bytes);
    ASSERT_TRUE(loaded.run) << name << ": " << loaded.error;
    EXPECT_EQ(saveRun(*loaded.run), bytes) << name;
  }
  EXPECT_EQ(loadRun(read("middle.run")).run->end(), RunEnd::kNone);
  EXPECT_EQ(loadRun(read("extinct.run")).run->end(), RunEnd::kExtinct);
  // A version 1 file loads, and saves as this version.
  const LoadedRun old = loadRun(read("version1.run"));
  ASSERT_TRUE(old.run) << old.error;
  EXPECT_EQ(saveRun(*old.run), read("middle.run"));
  const std::string starved = read("out-of-memory.run");
  const LoadedRun loaded = loadRun(starved);
  ASSERT_TRUE(loaded.run) << loaded.error;
  EXPECT_EQ(loaded.run->end(), RunEnd::kOutOfMemory);
  EXPECT_TRUE(loaded.run->team().players.empty());
  EXPECT_GT(loaded.run->stats().population, 0);
  EXPECT_EQ(saveRun(*loaded.run), starved);
  for (const char* name : {"cut-header.run", "cut-players.run"}) {
    EXPECT_THAT(loadRun(read(name)).error, HasSubstr("cut short")) << name;
  }
}

// Bytes for the payload of a saved run, with the header made again to fit: a file that
// passes every check of the container and must be judged on its contents.
std::string resealed(std::string bytes, const std::function<void(std::string&)>& change) {
  std::string payload = bytes.substr(32);
  change(payload);
  std::string out(bytes.substr(0, 20));
  PortableWriter w(out);
  w.u32(crc32(payload));
  w.u64(payload.size());
  return out + payload;
}

void put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) s[at + static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * k));
}

std::string refusal(std::string_view bytes) {
  const LoadedRun loaded = loadRun(bytes);
  EXPECT_FALSE(loaded.run);
  return loaded.error;
}

// Where the fields of a payload start, for a fitness string of `length` characters.
struct Offsets {
  std::size_t length;
  std::size_t fitLength() const { return 13 * 4; }
  std::size_t index() const { return fitLength() + 4 + length + 4; }
  std::size_t nextId() const { return index() + 4 + 250 * 2; }
  std::size_t year() const { return nextId() + 4 + 16 * 4; }
  std::size_t flags() const { return nextId() + 4 + 17 * 4 + 2 * 4; }
  std::size_t count() const { return flags() + 1; }
  std::size_t player(std::size_t n) const { return count() + 4 + n * (27 + length); }
};

TEST(RunFile, BadFilesAreRefusedWithAReason) {
  const std::string good = saveRun(advanced(params(), 7, 3));
  ASSERT_TRUE(loadRun(good).run);
  for (std::size_t n = 0; n < good.size(); ++n) {
    const LoadedRun cut = loadRun(std::string_view(good).substr(0, n));
    ASSERT_FALSE(cut.run) << n;
    ASSERT_FALSE(cut.error.empty()) << n;
  }
  EXPECT_THAT(refusal(good.substr(0, 10)), HasSubstr("cut short"));
  EXPECT_THAT(refusal(good.substr(0, good.size() - 1)), HasSubstr("cut short"));
  EXPECT_EQ(refusal("consts.txt: Mutation: 20"), "This is not a Kestravin run file.");
  EXPECT_THAT(refusal(good + "x"), HasSubstr("1 bytes more than it should"));
  std::string other = good;
  other[16] = 3;
  EXPECT_EQ(refusal(other), "The run file is of version 3; this program reads versions 1 to 2.");
  for (std::size_t at : {std::size_t{32}, good.size() / 2, good.size() - 1}) {
    std::string damaged = good;
    damaged[at] ^= 0x10;
    EXPECT_EQ(refusal(damaged), "The run file is damaged: its checksum differs.") << at;
  }

  // Contents no run makes, behind a sound container.
  const Offsets at{std::string("Kestravin saves").size()};
  const auto refused = [&](const std::function<void(std::string&)>& change) {
    return refusal(resealed(good, change));
  };
  EXPECT_THAT(refused([](std::string& p) { put32(p, 4, 0); }),
              HasSubstr("Its parameters cannot be used: Mutation Div: 0 is outside 1..65535"));
  EXPECT_THAT(refused([&](std::string& p) { put32(p, at.fitLength(), 0xFFFFFFFFu); }),
              HasSubstr("4294967295 characters long"));
  EXPECT_THAT(refused([&](std::string& p) { put32(p, at.index(), 250); }),
              HasSubstr("generator position 250"));
  EXPECT_THAT(refused([&](std::string& p) { put32(p, at.year(), 61); }),
              HasSubstr("year 61 is outside 0..60"));
  EXPECT_THAT(refused([&](std::string& p) { put32(p, at.count(), 0xFFFFFFFFu); }),
              HasSubstr("names 4294967295 players, more than its remaining"));
  EXPECT_THAT(refused([&](std::string& p) { put32(p, at.count(), 1); }),
              HasSubstr("holds 1 players where its population is"));
  EXPECT_THAT(refused([&](std::string& p) { p[at.flags()] = 4; }), HasSubstr("flags"));
  EXPECT_THAT(refused([&](std::string& p) { put32(p, at.player(1), 1); }),
              HasSubstr("Player 2 (id 1) is out of order"));
  EXPECT_THAT(refused([&](std::string& p) { put32(p, at.player(0) + 16, 4); }),
              HasSubstr("is aged 4, outside 0..3"));
  EXPECT_THAT(
      refused([&](std::string& p) { p[at.player(0) + 23] = 0x7F; }),  // fertility far above 99
      HasSubstr("no run makes"));
  EXPECT_THAT(refused([&](std::string& p) { p[at.player(0) + 27] = '~'; }),
              HasSubstr("gene outside the fitness string's range"));
  EXPECT_THAT(refused([](std::string& p) { p.resize(p.size() - 32); }), HasSubstr("history holds"));

  // The best player of the run, between the players and the four years of history: id,
  // bornYear (i64), parents, genes.
  const auto best = [&good](std::size_t field) { return good.size() - 32 - 4 * 32 - 35 + field; };
  ASSERT_EQ(best(0) + 35 + 4 * 32, good.size() - 32);
  EXPECT_THAT(refused([&](std::string& p) { put32(p, best(0), 0x7FFFFFFF); }),
              HasSubstr("has an id or a parent no run makes"));
  EXPECT_THAT(refused([&](std::string& p) { put32(p, best(0), 0); }),
              HasSubstr("has players but no best player"));
  EXPECT_THAT(refused([&](std::string& p) { put32(p, best(4), 1899); }),
              HasSubstr("is born in 1899, outside the years 1900..1903"));
  EXPECT_THAT(refused([&](std::string& p) { p[best(20)] = '~'; }),
              HasSubstr("gene outside the fitness string's range"));
  EXPECT_THAT(refused([&](std::string& p) {
                for (std::size_t k = 0; k < 15; ++k) p[best(20) + k] = "Kestravin saves"[k];
              }),
              HasSubstr("is fitter than its best fitness"));
}

// A version 1 file: the same bytes without the best player of the run.
std::string asVersion1(const std::string& bytes, std::int32_t years, std::size_t length) {
  std::string out = resealed(bytes, [&](std::string& p) {
    const std::size_t history = static_cast<std::size_t>(years) * 32;
    p.erase(p.size() - history - 20 - length, 20 + length);
  });
  out[16] = 1;
  return out;
}

// The best player of the run is saved with it, so a run loaded after its best died shows the
// same best, and goes on changing it as the run never stopped; a version 1 file, which keeps
// none, takes the best of its living players.
TEST(RunFile, KeepsTheBestPlayerOfTheRunAfterItDied) {
  for (std::uint32_t seed : {1u, 2u}) {  // 1: that best stays to the end; 2: a fitter one comes
    Simulation whole(params(), seed);
    Simulation first = advanced(params(), seed, 30);
    const BestPlayer best = first.bestEver();
    ASSERT_LT(first.team().players.find(best.id), 0) << "the best of the run has died";
    ASSERT_EQ(best.fitness, first.stats().bestMaxFitness);
    Simulation rest = reloaded(first);
    EXPECT_EQ(rest.bestEver(), best);
    for (std::int32_t y = 0; y < 30; ++y) whole.advance();
    while (whole.end() == RunEnd::kNone) {
      whole.advance();
      rest.advance();
      ASSERT_EQ(rest.stats().year, whole.stats().year);
      ASSERT_EQ(rest.bestEver(), whole.bestEver()) << "year " << whole.stats().year;
    }
    EXPECT_EQ(rest.end(), whole.end());
    EXPECT_EQ(saveRun(rest), saveRun(whole));
    EXPECT_EQ(whole.bestEver() == best, seed == 1);

    const std::string old = asVersion1(saveRun(first), 31, 15);
    const LoadedRun loaded = loadRun(old);
    ASSERT_TRUE(loaded.run) << loaded.error;
    EXPECT_EQ(loaded.run->bestEver().id, first.stats().bestId);
    EXPECT_LT(loaded.run->bestEver().fitness, best.fitness);
    const std::string saved = saveRun(*loaded.run);
    EXPECT_EQ(saved.substr(16, 4), std::string("\2\0\0\0", 4));
    EXPECT_EQ(asVersion1(saved, 31, 15), old);
    ASSERT_TRUE(loadRun(saved).run);
    EXPECT_EQ(saveRun(*loadRun(saved).run), saved);
    // Statistics whose best id names none of the players give no best to stand for it.
    const Offsets at{15};
    EXPECT_THAT(refusal(resealed(old, [&](std::string& p) { put32(p, at.nextId() + 8, 99999); })),
                HasSubstr("has players but no best player"));
  }
}

}  // namespace
}  // namespace kestravin
