// Signing in a student: the Num Lock notice, the offer of stored students, the new-student entry.
#pragma once

// The first sign-in of a run: the Num Lock notice, then each stored student offered in turn ("Is this
// ... ?"), then a new student's entry when none is taken. Sets currentStudent, studentFirst and
// studentLast. Leaves the sign-in grid (unitX = maxX / 2, unitY = maxY / 10) and centred text.
void startSignIn();
// The sign-in after "n" at the exit question: the stored students offered from the one after the
// current, then a new entry. Leaves the same as startSignIn.
void offerNextStudent();
// A new student's first and last name typed and confirmed, written into the record in slot
// currentStudent (the caller picks the slot: the first free one at sign-in, the freed one after a
// deletion). Leaves the same as startSignIn.
void enterNewStudent();
// Reads a name of up to 17 characters into buffer (18 bytes), echoed left-justified after "? >".
// Leaves justification left after Enter and centred both ways after the 17th character, and unitX at
// maxX / 2.
void readName(char* buffer);
