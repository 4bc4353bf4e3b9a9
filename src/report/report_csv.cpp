/*
 * Builds the whole table in one string, repeating each student's names and file name on every
 * category row so that a row can be sorted or filtered on its own.
 */
#include "report/report_csv.h"

#include "report/report_text.h"

namespace {

constexpr const char* LineEnd = "\r\n";

}  // namespace

std::string reportCsv(const ReportInput& input) {
    std::string csv = std::string("first name,last name,category,level,top level,right,tried,file") + LineEnd;
    for (const ReportStudent& student : reportStudents(input)) {
        const StudentRecord& record = student.record;
        // csvField comes last, because quoting has to be decided on the text as it will be
        // written.
        const std::string first = csvField(fieldText(record.firstName, NameFieldBytes));
        const std::string last = csvField(fieldText(record.lastName, NameFieldBytes));
        const std::string file = csvField(cleanText(input.files[student.fileIndex].name));
        for (int i = 0; i < TrackedCategoryCount; ++i) {
            const SkillCategory& category = record.categories[i];
            // Unlike the chart, this makes no countsValid test: 5 right of 3 tried is written as
            // 5,3.
            csv += first + "," + last + "," + csvField(CategoryNames[i]) + "," +
                   std::to_string(category.level) + "," + std::to_string(CategoryMaximumLevels[i]) + "," +
                   std::to_string(category.correct) + "," + std::to_string(category.attempted) + "," + file +
                   LineEnd;
        }
    }
    return csv;
}
