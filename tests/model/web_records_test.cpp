// The check of a records file loaded into the browser page: a file the tutor wrote passes, anything
// that is not exactly three records is refused with a reason.
#include "model/web_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "toolkit/drawing_state.h"

namespace {

// The file as the tutor writes it: the image with a CR before every LF.
std::vector<uint8_t> fileOf(const StudentRecord (&records)[StudentSlotCount]) {
    uint8_t image[RecordsImageBytes];
    encodeRecords(records, image);
    std::vector<uint8_t> file;
    for (uint8_t byte : image) {
        if (byte == 0x0A)
            file.push_back(0x0D);
        file.push_back(byte);
    }
    return file;
}

struct ResetRecords {
    StudentRecord records[StudentSlotCount];
    ResetRecords() {
        resetProgramState();
        resetDrawingState();
        for (int slot = 0; slot < StudentSlotCount; ++slot) {
            resetStudentRecord(slot);
            records[slot] = state.records[slot];
        }
        resetProgramState();
        resetDrawingState();
    }
};

const char* check(const std::vector<uint8_t>& file) {
    return checkRecordsUpload(file.data(), file.size());
}

TEST(WebRecordsUpload, FilesTheTutorWritesAreAccepted) {
    ResetRecords reset;
    EXPECT_EQ(check(fileOf(reset.records)), nullptr);

    // Levels of 10 are LF bytes, stored as CR LF: the file is longer than 1524 bytes and still exact.
    std::strcpy(reset.records[0].firstName, "Ann");
    std::strcpy(reset.records[0].lastName, "Lee");
    reset.records[0].categories[AddSlot].level = 10;
    reset.records[2].categories[CountingSlot].correct = 0x0A0A;
    const std::vector<uint8_t> file = fileOf(reset.records);
    EXPECT_EQ(file.size(), RecordsImageBytes + 3u);
    EXPECT_EQ(check(file), nullptr);

    // A CR not before an LF, and accented names as the keyboard stores them (code page 437).
    reset.records[1].categories[SubtractSlot].attempted = 0x0D;
    std::strcpy(reset.records[1].firstName, "Jos\x82");
    EXPECT_EQ(check(fileOf(reset.records)), nullptr);
}

TEST(WebRecordsUpload, FilesOfAnyOtherSizeAreRefused) {
    ResetRecords reset;
    const std::vector<uint8_t> good = fileOf(reset.records);
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    // A CR LF pair the tutor did not write reads back as one byte: the image comes out a byte short.
    std::vector<uint8_t> pairShort = good;
    pairShort[600] = 0x0D;
    pairShort[601] = 0x0A;
    const std::string text(2000, 'x');
    const std::vector<std::vector<uint8_t>> files = {
        {}, shorter, longer, pairShort, std::vector<uint8_t>(text.begin(), text.end()),
    };
    for (const std::vector<uint8_t>& file : files) {
        const char* reason = check(file);
        ASSERT_NE(reason, nullptr) << file.size() << " bytes";
        EXPECT_NE(std::strstr(reason, "not a records file"), nullptr) << reason;
    }
    EXPECT_NE(checkRecordsUpload(nullptr, 0), nullptr);
}

TEST(WebRecordsUpload, NamesThatAreNotTextAreRefused) {
    const auto refused = [](void (*spoil)(StudentRecord&), int slot) {
        ResetRecords reset;
        spoil(reset.records[slot]);
        const char* reason = check(fileOf(reset.records));
        return reason != nullptr &&
               std::strstr(reason, ("place " + std::to_string(slot + 1)).c_str()) != nullptr;
    };
    // No NUL inside the 18 bytes of the first name.
    EXPECT_TRUE(refused([](StudentRecord& r) { std::memset(r.firstName, 'A', NameFieldBytes); }, 0));
    // A control byte in a last name.
    EXPECT_TRUE(refused([](StudentRecord& r) { std::strcpy(r.lastName, "Le\x07"); }, 1));
    // A word-problem name that runs over its 12 bytes.
    EXPECT_TRUE(refused([](StudentRecord& r) { std::memset(r.problemNames[3], 'z', ProblemNameBytes); }, 2));
}

}  // namespace
