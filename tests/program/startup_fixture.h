// A records file of its own for each test: a fresh temporary directory, the records path pointed at
// it, and helpers to write a records file and read back what the program saved.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/files.h"
#include "support/files.h"
#include "support/records_directory.h"
#include "toolkit/drawing_state.h"

namespace startup_test {

// Three reset records, with the names given for the slots that should be taken.
struct Students {
    StudentRecord records[StudentSlotCount];
};

inline Students resetStudents(const char* firstNames[StudentSlotCount] = nullptr,
                              const char* lastNames[StudentSlotCount] = nullptr) {
    resetProgramState();
    resetDrawingState();
    Students students;
    for (int slot = 0; slot < StudentSlotCount; ++slot) {
        resetStudentRecord(slot);
        if (firstNames != nullptr && firstNames[slot] != nullptr) {
            std::strncpy(state.records[slot].firstName, firstNames[slot], NameFieldBytes - 1);
        }
        if (lastNames != nullptr && lastNames[slot] != nullptr) {
            std::strncpy(state.records[slot].lastName, lastNames[slot], NameFieldBytes - 1);
        }
        students.records[slot] = state.records[slot];
    }
    resetProgramState();
    resetDrawingState();
    return students;
}

class RecordsDirectory : public testing_support::RecordsDirectoryTest {
protected:
    // The file as the program has always stored it: a CR before every LF of the image.
    void writeRecordsFile(const Students& students) {
        uint8_t image[RecordsImageBytes];
        encodeRecords(students.records, image);
        std::string bytes;
        for (uint8_t b : image) {
            if (b == 0x0A)
                bytes.push_back('\r');
            bytes.push_back(static_cast<char>(b));
        }
        std::ofstream(path, std::ios::binary) << bytes;
    }

    bool recordsFileExists() const { return std::filesystem::exists(path); }

    std::vector<uint8_t> fileBytes() const {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The records the file holds now (the translation undone).
    Students savedStudents() const {
        const std::vector<uint8_t> bytes = fileBytes();
        std::vector<uint8_t> image;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == 0x0D && i + 1 < bytes.size() && bytes[i + 1] == 0x0A)
                continue;
            image.push_back(bytes[i]);
        }
        EXPECT_EQ(image.size(), static_cast<size_t>(RecordsImageBytes));
        image.resize(RecordsImageBytes);
        uint8_t fixed[RecordsImageBytes];
        std::memcpy(fixed, image.data(), RecordsImageBytes);
        Students students;
        decodeRecords(fixed, students.records);
        return students;
    }
};

}  // namespace startup_test
