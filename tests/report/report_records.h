// Records images for the report tests: three reset records, students written into chosen slots.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "report/report_files.h"
#include "report/report_input.h"
#include "toolkit/drawing_state.h"

namespace report_testing {

struct Student {
    int slot;
    std::string first;  // record bytes (code page 437), at most 18
    std::string last;
    std::vector<SkillCategory> categories;  // slots 0 onwards; the rest keep level 1, no counts
};

// Three reset records with the students written in; every other slot is free.
inline std::vector<uint8_t> imageWith(const std::vector<Student>& students) {
    ProgramState saved = state;
    resetProgramState();
    resetDrawingState();
    for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
    for (const Student& s : students) {
        StudentRecord& r = state.records[s.slot];
        std::memcpy(r.firstName, s.first.data(), std::min<size_t>(s.first.size(), NameFieldBytes));
        std::memcpy(r.lastName, s.last.data(), std::min<size_t>(s.last.size(), NameFieldBytes));
        for (size_t i = 0; i < s.categories.size(); ++i) r.categories[i] = s.categories[i];
    }
    uint8_t image[RecordsImageBytes];
    encodeRecords(state.records, image);
    state = saved;
    return std::vector<uint8_t>(image, image + RecordsImageBytes);
}

inline const uint8_t (&asImage(const std::vector<uint8_t>& bytes))[RecordsImageBytes] {
    return *reinterpret_cast<const uint8_t(*)[RecordsImageBytes]>(bytes.data());
}

// A report of images, each as a file of the given name.
inline ReportInput inputOf(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                           const ReportDate& date = ReportDate{2026, 12, 20}, const std::string& title = "") {
    ReportInput input;
    input.date = date;
    input.title = title;
    for (const auto& [name, image] : files) {
        ReportFile file;
        file.path = name;
        std::memcpy(file.image, image.data(), std::min<size_t>(image.size(), RecordsImageBytes));
        input.files.push_back(file);
    }
    nameReportFiles(input.files);
    return input;
}

// The report of one image, as the file TW12RECS.DAT.
inline ReportInput oneFile(const std::vector<uint8_t>& image,
                           const ReportDate& date = ReportDate{2026, 12, 20}) {
    return inputOf({{"TW12RECS.DAT", image}}, date);
}

// What --report does: reads the records files (and folders) and writes the two files.
inline bool makeReport(const std::vector<std::string>& records, const std::string& out,
                       const ReportDate& date, std::string& message, const std::string& title = "") {
    ReportInput input;
    input.date = date;
    input.title = title;
    return readReportInput(records, input, message) && writeReportFiles(input, out, message);
}

// The file bytes of an image: a CR before every LF.
inline std::vector<uint8_t> storedFile(const std::vector<uint8_t>& image) {
    std::vector<uint8_t> file;
    for (uint8_t byte : image) {
        if (byte == 0x0A)
            file.push_back(0x0D);
        file.push_back(byte);
    }
    return file;
}

// Parses RFC 4180 text: CRLF between records, quoted fields with doubled quotes. A bare CR or LF
// outside quotes, or text after a closing quote, makes the whole parse fail (empty result).
inline std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    size_t i = 0;
    bool fieldStarted = false;
    while (i < text.size()) {
        char c = text[i];
        if (!fieldStarted && c == '"') {
            ++i;
            for (;;) {
                if (i >= text.size())
                    return {};
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            fieldStarted = true;
            if (i < text.size() && text[i] != ',' && text[i] != '\r')
                return {};
            continue;
        }
        if (c == ',') {
            row.push_back(field);
            field.clear();
            fieldStarted = false;
            ++i;
        } else if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                return {};
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            fieldStarted = false;
            i += 2;
        } else if (c == '\n' || c == '"') {
            return {};
        } else {
            field += c;
            fieldStarted = true;
            ++i;
        }
    }
    if (fieldStarted || !row.empty())
        return {};  // the last record must end in CRLF
    return rows;
}

// Occurrences of a fragment in a text.
inline int countOf(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

}  // namespace report_testing
