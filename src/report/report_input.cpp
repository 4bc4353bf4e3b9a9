/*
 * Turns records images into the numbered list of students and settles how files are named. The
 * images stay as read and are decoded afresh on each reportStudents call.
 */
#include "report/report_input.h"

#include <ctime>

#include "model/records.h"

bool isSignedIn(const StudentRecord& record) {
    return record.firstName[0] != '\0';
}

void nameReportFiles(std::vector<ReportFile>& files) {
    const auto baseName = [](const std::string& path) {
        const size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    };
    for (ReportFile& file : files) {
        // The count includes the file itself, so 1 means unique: a/X.DAT and b/X.DAT both show
        // their paths, while b/Y.DAT shows Y.DAT.
        int same = 0;
        for (const ReportFile& other : files) same += baseName(other.path) == baseName(file.path);
        file.name = same == 1 ? baseName(file.path) : file.path;
    }
}

std::vector<ReportStudent> reportStudents(const ReportInput& input) {
    std::vector<ReportStudent> students;
    for (size_t file = 0; file < input.files.size(); ++file) {
        StudentRecord records[StudentSlotCount];
        decodeRecords(input.files[file].image, records);
        for (const StudentRecord& record : records) {
            if (!isSignedIn(record))
                continue;
            ReportStudent student;
            // Taken before the push, so the numbers run on without gaps across free places and
            // files.
            student.number = static_cast<int>(students.size()) + 1;
            student.fileIndex = static_cast<int>(file);
            student.record = record;
            students.push_back(student);
        }
    }
    return students;
}

ReportDate reportDateToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return ReportDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
