// Scoring a finished problem set: counts, percentage, level rise and praise.
#pragma once

void scoreProblemSet(int category);
