// The two list screens of the options: the signed-in student's twelve word-problem names, which can be
// replaced one by one, and the three students, of whom one or all can be deleted with their records.
// Both draw the list at the left (Triplex scale 3, maxY / 12 apart) with the prompts in a column at
// maxX / 7 x 4. Changes stay in the records in memory until the next save.
#pragma once

// Up to 12 changes: an item number from 1 to 12, then the new name of up to 10 characters (Enter
// alone keeps the old name). Any other number, or Enter alone, ends the editor. Leaves justification
// centred both ways, Triplex at the fixed size 3, unitX = maxX / 7 x 4 or maxX / 15, unitY = maxY / 12
// and the colour foregroundColour.
void editWordProblemNames();

// "1" to "3" reset that student's record and "4" all three; the freed slot (slot 0 after "4") is then
// filled at once by a new student, who is signed in. Esc returns with nothing changed; every other key
// is ignored. Leaves justification centred both ways and, after a deletion, what the new-student
// entry leaves (the sign-in grid, Triplex at scale 7, the colour foregroundColour).
void deleteStudents();
