#include "report/report_csv.h"

#include "model/records.h"
#include "report/report_html.h"
#include "report/report_text.h"

namespace {

constexpr const char* LineEnd = "\r\n";

}  // namespace

std::string reportCsv(const uint8_t (&image)[RecordsImageBytes]) {
    StudentRecord records[StudentSlotCount];
    decodeRecords(image, records);
    std::string csv = std::string("first name,last name,category,level,highest level,right,tried") + LineEnd;
    for (const StudentRecord& record : records) {
        if (!isSignedIn(record))
            continue;
        const std::string first = csvField(fieldText(record.firstName, NameFieldBytes));
        const std::string last = csvField(fieldText(record.lastName, NameFieldBytes));
        for (int i = 0; i < TrackedCategoryCount; ++i) {
            const SkillCategory& category = record.categories[i];
            csv += first + "," + last + "," + csvField(CategoryNames[i]) + "," +
                   std::to_string(category.level) + "," + std::to_string(CategoryMaximumLevels[i]) + "," +
                   std::to_string(category.correct) + "," + std::to_string(category.attempted) + LineEnd;
        }
    }
    return csv;
}
