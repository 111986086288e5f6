#pragma once

#include "config/parameters.h"

namespace kestravin::test {

/// The parameters of a small run that goes on for its years: ten founders of "evolution",
/// every chance a share of 100, births ahead of deaths until the population nears 50.
/// Tests build on it, changing what they are about.
inline SimParams smallRunParams() {
  SimParams p = defaultParams();
  p.mutation = 10;
  p.mutationDiv = 100;
  p.teamSize = 10;
  p.ageStart = 5;
  p.ageDeath = 10;
  p.ageDeathDiv = 100;
  p.fitDeath = 30;
  p.fitDeathDiv = 100;
  p.birthChance = 80;
  p.birthChanceDiv = 100;
  p.maxGen = 5;
  p.maxPop = 50;
  p.fitString = "evolution";
  return p;
}

}  // namespace kestravin::test
