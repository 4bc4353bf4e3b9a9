// Damaged records files: truncated, overlong, garbage, runs of the bytes the line-end translation
// cares about, CR LF pairs at the end of the image, names without their NULs. Each loads as the
// translation says, then a whole session runs on it (sign-in, the menus, leaving) and saves a file
// that loads back to exactly the records that were in memory at the save.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "program/startup.h"
#include "robustness_records.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"

namespace {

using robustness::Bytes;

Bytes repeated(uint8_t byte, size_t count) {
    return Bytes(count, byte);
}

// The stored form of three reset records holding two students (no byte 0x0A in it, so file and image
// are the same 1524 bytes).
Bytes validFile() {
    resetProgramState();
    resetDrawingState();
    for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
    std::strcpy(state.records[0].firstName, "Ann");
    std::strcpy(state.records[0].lastName, "Lee");
    std::strcpy(state.records[2].firstName, "Bo");
    std::strcpy(state.records[2].lastName, "Park");
    Bytes file = robustness::storedFileOf(state.records);
    resetProgramState();
    resetDrawingState();
    return file;
}

Bytes prefixOf(const Bytes& file, size_t count) {
    return Bytes(file.begin(), file.begin() + count);
}

Bytes garbage(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

Bytes withTail(Bytes head, std::initializer_list<uint8_t> tail) {
    head.insert(head.end(), tail);
    return head;
}

// Names that fill their fields to the last byte: the first name runs straight into the last name,
// and that into the first word-problem name, which has no NUL either.
Bytes namesWithoutNuls() {
    Bytes file = validFile();
    std::memset(file.data(), 'A', NameFieldBytes);
    std::memset(file.data() + NameFieldBytes, 'B', NameFieldBytes);
    std::memset(file.data() + 2 * NameFieldBytes, 'C', ProblemNameBytes);
    std::memset(file.data() + StudentRecordBytes, 'D', 2 * NameFieldBytes);
    return file;
}

struct Damage {
    const char* name;
    std::function<Bytes()> make;
};

const Damage Damages[] = {
    {"empty", [] { return Bytes{}; }},
    {"one byte", [] { return Bytes{'Z'}; }},
    {"1523 bytes", [] { return prefixOf(validFile(), 1523); }},
    {"1524 bytes", [] { return validFile(); }},
    {"1525 bytes", [] { return withTail(validFile(), {0x5A}); }},
    {"10 KB of garbage", [] { return garbage(10 * 1024, 12345); }},
    {"all 0xFF", [] { return repeated(0xFF, RecordsImageBytes); }},
    {"all 0x0D", [] { return repeated(0x0D, RecordsImageBytes); }},
    {"all 0x0A", [] { return repeated(0x0A, RecordsImageBytes); }},
    {"all 0x1A", [] { return repeated(0x1A, RecordsImageBytes); }},
    {"CR LF pairs for the whole image",
     [] {
         Bytes file;
         for (int i = 0; i < RecordsImageBytes; ++i) file.insert(file.end(), {0x0D, 0x0A});
         return file;
     }},
    // The last image byte comes from a CR LF pair that straddles the 1524th file byte.
    {"CR LF as the last image byte",
     [] {
         return withTail(prefixOf(validFile(), 1523), {0x0D, 0x0A});
     }},
    {"CR LF then one more byte",
     [] {
         return withTail(prefixOf(validFile(), 1522), {0x0D, 0x0A, 0x41});
     }},
    {"a lone CR as the last image byte",
     [] {
         return withTail(prefixOf(validFile(), 1523), {0x0D, 0x41});
     }},
    {"a CR as the file's last byte", [] { return withTail(prefixOf(validFile(), 1523), {0x0D}); }},
    {"CR CR LF across the end",
     [] {
         return withTail(prefixOf(validFile(), 1522), {0x0D, 0x0D, 0x0A});
     }},
    {"a full image, then CR LF",
     [] {
         return withTail(validFile(), {0x0D, 0x0A});
     }},
    {"names without NULs", namesWithoutNuls},
};

class RobustnessDamagedRecords : public robustness::RecordsDirectory {};

// A stored name as the screens show it: up to its NUL or its field's end, at most 17 characters.
std::string nameOf(const char* field) {
    std::string name(field, strnlen(field, NameFieldBytes));
    if (name.size() > NameFieldBytes - 1)
        name.resize(NameFieldBytes - 1);
    return name;
}

TEST_F(RobustnessDamagedRecords, LoadAsReadThenASessionSavesWhatWasInMemory) {
    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.name);
        startAfresh();
        const Bytes file = damage.make();
        robustness::writeBytes(path, file);

        // Loading: a CR right before an LF is dropped, every other byte is data, and what a short file
        // leaves out stays as it was (zero at start-up).
        ASSERT_TRUE(loadRecords());
        const Bytes loaded = robustness::imageOf(state.records);
        ASSERT_TRUE(
            robustness::sameBytes(loaded, robustness::imageReadFrom(file, Bytes(RecordsImageBytes, 0))));

        // The session signs in: as the stored student in slot 0 when there is one, else as a new one.
        const bool slotZeroFree = state.records[0].firstName[0] == '\0';
        const std::string first = nameOf(state.records[0].firstName);
        const std::string last = nameOf(state.records[0].lastName);
        const std::string signIn = slotZeroFree ? "\"Ann\" <Enter> \"Lee\" <Enter> y" : "y";
        const std::string keys = "<Space> " + signIn + "\n2 <Esc> 3 <Esc> 4 <Esc>\n<Esc> y\n";
        SCOPED_TRACE("key script: " + keys);
        resetProgramState();
        resetDrawingState();
        const testing_support::SessionResult result = testing_support::runSession(keys, runProgram);

        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(testing_support::eventsOf(result, "end").empty()) << "the script ran out";
        if (slotZeroFree) {
            EXPECT_GT(testing_support::countText(result, "Hello Ann !"), 0);
        } else {
            // The offer shows each name only up to its field's end, never the field after it.
            EXPECT_GT(testing_support::countText(result, first + " " + last + " ?"), 0);
            EXPECT_GT(testing_support::countText(result, first + " !"), 0);
        }

        // One save, at the exit question; it holds the records as they were in memory then: the file
        // as loaded, with only the names of a new student written into their fields.
        const robustness::SaveWatch& saves = robustness::saveWatch();
        ASSERT_EQ(saves.images.size(), 1u);
        Bytes expected = loaded;
        if (slotZeroFree) {
            std::memcpy(expected.data(), "Ann", 4);
            std::memcpy(expected.data() + NameFieldBytes, "Lee", 4);
        }
        EXPECT_TRUE(robustness::sameBytes(saves.images[0], expected));
        EXPECT_TRUE(robustness::sameBytes(saves.landed[0], saves.expected[0]));
        const Bytes saved = robustness::readBytes(path);
        EXPECT_TRUE(robustness::sameBytes(saved, robustness::storedFileOf(saves.images[0])));
        // The save kept the damaged file, byte for byte, as the backup.
        EXPECT_TRUE(robustness::holdsRecordsAndBackup(directory, true, file));

        resetProgramState();

        resetDrawingState();
        ASSERT_TRUE(loadRecords());
        EXPECT_TRUE(robustness::sameBytes(robustness::imageOf(state.records), saves.images[0]));
    }
}

}  // namespace
