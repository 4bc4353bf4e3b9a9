// Signing in a student: the Num Lock notice, the offer of stored students, the new-student entry.
#pragma once

void startSignIn();
void offerNextStudent();
void enterNewStudent();
void readName(char* buffer);
