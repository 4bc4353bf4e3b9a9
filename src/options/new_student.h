// A new student's entry, shared by the sign-in and the deletion of a student in the options.
#pragma once

// A new student's first and last name typed and confirmed, written into the record in slot
// currentStudent (the caller picks the slot: the first free one at sign-in, the freed one after a
// deletion). Leaves the same as startSignIn.
void enterNewStudent();
// Reads a name of up to 17 characters into buffer (18 bytes), echoed left-justified after "? >".
// Leaves justification left after Enter and centred both ways after the 17th character, and unitX at
// maxX / 2.
void readName(char* buffer);
