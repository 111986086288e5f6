/*
 * Builds the help window's text as lines: the version line, an empty line, then each fixed
 * paragraph word-wrapped to the given width, with an empty line between paragraphs. The version
 * comes from the build's KESTRAVIN_VERSION macro, or "unknown" when the build does not define it.
 */
#include "ui/help_text.h"

#include <string_view>

#ifndef KESTRAVIN_VERSION
#define KESTRAVIN_VERSION "unknown"
#endif

namespace kestravin::ui {

namespace {

// One paragraph a string; a heading is a paragraph of its own.
constexpr std::string_view kParagraphs[] = {
    "WHAT YOU ARE LOOKING AT",
    "Kestravin shows a genetic algorithm at work. A team of players lives through the years. "
    "Each player carries a chromosome: a string of characters as long as the fitness string, "
    "the target text. Every year the players grow older, some of them breed in pairs, and some "
    "die of old age or of low fitness. Over the years the chromosomes come closer to the "
    "target.",
    "A player's fitness says how close its chromosome is to the fitness string. For each "
    "character the difference of the character codes is taken (a and c differ by 2); the "
    "fitness is the target fitness minus the sum of these differences. The target fitness is "
    "the fitness of a perfect chromosome, the fitness string itself: the run ends with "
    "EFFICIENT PLAYER EVOLVED when a player reaches it.",
    "Breeding: two players make one child. Its chromosome is the front of one parent's and the "
    "back of the other's, cut at a random place (one-point crossover). Now and then the child "
    "mutates: one character, or its fertility, is drawn anew. Fertility (0 to 99) makes a player "
    "more likely to breed. Without mutation the team can only mix the characters its founders "
    "had.",
    "THE PANELS",
    "The status panel at the top: the year, the fitness string, and the team's figures: its "
    "population (now, highest, lowest), its maximum, average and minimum fitness, the best "
    "maximum and average of the whole run, and this year's births and deaths (of age and of "
    "low fitness). A finished run shows why it ended.",
    "The list shows the living players (id, fitness, chromosome) while the run is stopped; pick "
    "one to see its details below: age, fertility, children, its last mutation (the position "
    "of the changed character, 88 for a fertility mutation) and its parents.",
    "Graphs draws one figure over the years of the run. Best player (key B) sets the best "
    "chromosome against the fitness string, character by character, and shows how alike the "
    "players have become.",
    "THE PARAMETERS (Options)",
    "Where a row has two fields, the first is a chance's size and the second its range: 10 and "
    "100 mean 10 in 100.",
    "FitString: the target text the chromosomes evolve toward.",
    "Mutation: the chance that a child mutates (one character, or its fertility).",
    "Team Size: how many players, with random chromosomes, start a run.",
    "Age Start: a player can die of old age only when it is older than this.",
    "Age Death: the chance of dying of old age, growing with age past Age Start.",
    "Fit Death: the chance of dying of low fitness, greater the further a player's fitness is "
    "below the team's average.",
    "Birth Chance: the chance that a player breeds in a year, times its fertility.",
    "Max Gen: how many years a run lasts at most.",
    "Start Year: the year the run starts in, as the panels show it.",
    "Max Pop: no one is born while the population is this large or larger.",
    "Output to File: each new run writes a report of every year, generation N.txt.",
    "THE CONSTANTS FILE",
    "At start-up the program reads its parameters from consts.txt in its working folder, the "
    "folder it was started in. Without that file it says so and starts from defaults (every "
    "number 0, Start Year 888): fill in Options, or right-click the main window and choose Open "
    "constants file... to read one from elsewhere; a new run starts from it. Save constants "
    "file... writes the Options fields as a constants file, which kestravin-sim and "
    "kestravin-sweep read too.",
    "THINGS TO TRY",
    "1. Mutation 0, then 10, then 50 (of 100). With 0 nothing new can appear: the diversity "
    "in the Best player window falls year by year (the shipped constants take several hundred "
    "years) until the players are alike and the team stalls. "
    "With 50 good chromosomes are spoilt as fast as they are made.",
    "2. A tiny team (Team Size 4). Watch whether it dies out before it finds the target.",
    "3. A long fitness string (40 characters or more). How much longer does the run take?",
    "4. Fit Death 0: nobody dies of low fitness. Does the team still improve, and how fast?",
    "5. Keep a curve in the graph window (Keep this curve), change one parameter, Reset, and "
    "compare the two runs. Use a slow speed (the - and + keys) to watch a run year by year.",
    "KEYS",
    "Start/Stop runs or pauses, Step does one year, Reset starts a new run. - and + change the "
    "speed, F toggles Fast, B opens Best player, F1 this help. The windows' menus (right-click) "
    "hold the rest.",
};

// This is a greedy wrap. Words are taken one at a time up to the next space and appended to the
// current line until the next word, with its separating space, would pass width. The line is then
// pushed and a new one starts. For example, width 10 and "aa bbb cccc": "aa bbb" is 6 long, and
// adding " cccc" would make 11, so the lines are "aa bbb" and "cccc".
void wrap(std::string_view text, std::size_t width, std::vector<std::string>& lines) {
  std::string line;
  while (!text.empty()) {
    // This is npos on the last word: substr(0, npos) takes the rest, and text becomes empty, which
    // ends the loop.
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // The width test is skipped on an empty line, so the first word of each line is always placed.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  // The last line is pushed even when the text was empty, so an empty paragraph still yields one
  // line.
  lines.push_back(line);
}

}  // namespace

// It returns the string literal the macro expands to, which lives for the whole program.
const char* programVersion() {
  return KESTRAVIN_VERSION;
}

// A blank line follows every paragraph. The final pop_back removes the blank after the last
// paragraph, so the lines end with text.
std::vector<std::string> helpLines(std::size_t width) {
  std::vector<std::string> lines = {std::string("Kestravin ") + programVersion(), ""};
  for (std::string_view paragraph : kParagraphs) {
    wrap(paragraph, width, lines);
    lines.emplace_back();
  }
  lines.pop_back();
  return lines;
}

}  // namespace kestravin::ui
