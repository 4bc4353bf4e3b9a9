// Column addition with carrying: three (or four) one-digit numbers in a column, the sum typed digit by
// digit, and the sum counted out square by square after a digit missed twice. Adds nothing to setCorrect.
#pragma once

// One problem; leaves the standard grid (unitX = maxX / 10, unitY = maxY / 12).
void runColumnAddition(int addendCount);
