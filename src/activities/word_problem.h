// Word problems: a three-line story about two children and their things, two tries, "Yes!" and a praise
// burst for a right answer, the worked number sentence after two wrong ones.
#pragma once

// Operation 0 addition, 1 subtraction, 2 multiplication. The names and the object word are fixed-width
// fields of up to nameBytes bytes, read up to their NUL or their end.
void runWordProblem(int level, int operation, const char* firstName, const char* secondName, const char* object);
