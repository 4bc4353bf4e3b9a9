// What the report makes of the stored figures: whether a level or a pair of counts can be right at
// all, how far along its skill a level is, and the share answered right.
#pragma once

#include "model/program_state.h"

// What the report prints in place of a value no run of the tutor can have stored.
constexpr const char* NotValidText = "not valid in the file";

enum class LevelStanding {
    InRange,    // 1 to the skill's top level
    AllPassed,  // above the top level, as passing a set at the top level leaves it
    NotValid,   // 0, or higher than playing or the options can ever make it: a damaged file
};

// The standing of a level in a tracked category (0 to 8).
LevelStanding levelStanding(int category, unsigned level);
// How far along its skill a level is, from 0 (level 1, nothing passed yet) to 1 (every level
// passed): the levels passed of the skill's levels. 0 for a level that is not valid.
double levelProgress(int category, unsigned level);
// Right can never exceed tried: every problem counted right was counted tried.
bool countsValid(const SkillCategory& category);
// The share right in whole per cent, rounded to the nearest (7 of 8 is 88), except that only all right
// is 100 and only none right is 0; -1 when nothing was tried or the counts are not valid.
int sharePercent(const SkillCategory& category);
