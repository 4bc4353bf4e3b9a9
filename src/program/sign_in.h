// Signing in a student: the Num Lock notice, the offer of stored students, and the new-student entry
// (options/new_student.h) when none is taken.
#pragma once

// The first sign-in of a run: the Num Lock notice, then each stored student offered in turn ("Is this
// ... ?"), then a new student's entry when none is taken. Sets currentStudent, studentFirst and
// studentLast. Leaves the sign-in grid (unitX = maxX / 2, unitY = maxY / 10) and centred text.
void startSignIn();
// The sign-in after "n" at the exit question: the stored students offered from the one after the
// current, then a new entry. Leaves the same as startSignIn.
void offerNextStudent();
