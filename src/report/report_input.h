// What a report is made from: the records images of one or more files, the day it is dated and the
// class's name, and the students found in them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/program_state.h"

// The calendar day the report is dated; the caller supplies it, so a report can be made for any day.
struct ReportDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
};

// One records file as read: its path, its name as the report shows it (the file's own name where no
// other file of the report has the same, otherwise its path), its image (bytes a short file does not
// supply are zero, as at the tutor's start) and the loader's warnings about it, as sentences.
struct ReportFile {
    std::string path;
    std::string name;
    uint8_t image[RecordsImageBytes] = {};
    std::vector<std::string> warnings;
};

struct ReportInput {
    std::vector<ReportFile> files;
    ReportDate date;
    std::string title;  // the class's name as given (--title), UTF-8; empty for none
};

// One signed-in student of the report, numbered 1 onwards across every file in file and slot order.
// The same name in two files stays two students, told apart by file.
struct ReportStudent {
    int number = 0;
    int fileIndex = 0;
    StudentRecord record;
};

// A slot is signed in when its first name is not empty.
bool isSignedIn(const StudentRecord& record);
// Gives every file its name: its own name where that tells it apart from the others, else its path.
void nameReportFiles(std::vector<ReportFile>& files);
// Every signed-in student of every file; free places are left out.
std::vector<ReportStudent> reportStudents(const ReportInput& input);
// Today's date on this machine's calendar.
ReportDate reportDateToday();
