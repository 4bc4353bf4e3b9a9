// The records file: image layout, line-end translation, loading of any file, crash-safe saving and
// the starting file.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/trace.h"
#include "support/files.h"
#include "support/random_draws.h"
#include "toolkit/drawing_state.h"

namespace {

using testing_support::Bytes;
using testing_support::directoryEntries;
using testing_support::readBytes;
using testing_support::writeBytes;

// Comparing whole images rather than single fields also covers the bytes behind a NUL and the
// reserved words.
Bytes currentImage() {
    uint8_t image[RecordsImageBytes];
    encodeRecords(state.records, image);
    return Bytes(image, image + RecordsImageBytes);
}

// Exactly RecordsImageBytes are copied whatever the size of the vector, so the caller must pass at
// least that many. No file is involved, which lets a test prepare the records without relying on
// loadRecords.
void setImage(const Bytes& bytes) {
    uint8_t image[RecordsImageBytes];
    std::memcpy(image, bytes.data(), RecordsImageBytes);
    decodeRecords(image, state.records);
}

// What the file of an image must hold: a CR before every LF, nothing else changed.
Bytes withCarriageReturns(const Bytes& image) {
    Bytes file;
    for (uint8_t byte : image) {
        // The rule looks at the LF alone: 41 0A becomes 41 0D 0A, and a CR already in the image is
        // kept, so 0D 0A becomes 0D 0D 0A. Without that second CR a load would drop a byte that
        // belonged to the data.
        if (byte == 0x0A)
            file.push_back(0x0D);
        file.push_back(byte);
    }
    return file;
}

// The records, their path, the file operations and the trace capture are global, so each test
// starts from a reset state with a directory of its own, and TearDown undoes whatever the test
// replaced.
class RecordsFile : public ::testing::Test {
protected:
    void SetUp() override {
        directory = testing_support::makeTempDirectory("tw-records");
        ASSERT_FALSE(directory.empty());
        path = directory + "/TW12RECS.DAT";
        resetProgramState();
        resetDrawingState();
        setRecordsPath(path.c_str());
        pc::harderr(nullptr);
        // Trace lines are kept in memory so that traced() can read the events of a load or save.
        pc::trace::captureInMemory(true);
    }
    void TearDown() override {
        // Assigning the whole table undoes every replaced operation at once, even when a failed
        // ASSERT ended the test before it could restore them itself.
        pc::files::fileOps() = pc::files::systemFileOps();
        pc::trace::captureInMemory(false);
        setRecordsPath(nullptr);
        // rmdir removes only an empty directory, so its entries have to go first.
        for (const std::string& name : directoryEntries(directory))
            std::remove((directory + "/" + name).c_str());
        rmdir(directory.c_str());
        resetProgramState();
        resetDrawingState();
    }

    // The "ok" of every records trace event of the op, in order.
    std::vector<int> traced(const char* op) const {
        // The result gives the number of events as well as their outcome: {1} means one event of
        // that kind, which succeeded, and an empty vector means none was traced. A line without
        // "ok":1 counts as 0.
        std::vector<int> results;
        for (const std::string& line : pc::trace::capturedLines()) {
            if (line.find("\"ev\":\"records\"") == std::string::npos)
                continue;
            if (line.find(std::string("\"op\":\"") + op + "\"") == std::string::npos)
                continue;
            results.push_back(line.find("\"ok\":1") != std::string::npos ? 1 : 0);
        }
        return results;
    }

    std::string directory;
    std::string path;
};

TEST(RecordsImage, FieldsSitAtTheirOffsetsAsLittleEndianWords) {
    // The check further down that slots 0 and 2 are all zero depends on a default-constructed
    // StudentRecord encoding to zeros.
    StudentRecord records[StudentSlotCount];
    std::strcpy(records[1].firstName, "Ann");
    std::strcpy(records[1].lastName, "Lee");
    std::strcpy(records[1].problemNames[11], "Peter");
    std::strcpy(records[1].encouragingWords[0], "Yes!");
    // All the bytes differ, so two swapped words or a swapped high and low byte can't go
    // unnoticed.
    records[1].categories[0] = SkillCategory{0x0102, 0x0304, 0x0506};
    records[1].categories[13] = SkillCategory{0xA1B2, 0xC3D4, 0xE5F6};
    records[1].reserved1 = 0x1234;
    records[1].reserved2 = 0xFEDC;
    uint8_t image[RecordsImageBytes];
    // The filler makes a byte that encodeRecords skips show up as 0xEE instead of passing for a
    // zero.
    std::memset(image, 0xEE, sizeof image);
    encodeRecords(records, image);

    // Each slot takes 1524 / 3 = 508 bytes. Within it the first name is at 0, the last name at 18,
    // twelve problem names of 12 bytes from 36 to 180, the encouraging words from 180, fourteen
    // categories of 6 bytes from 420 to 504, and the two reserved words in the last 4 bytes.
    const uint8_t* slot1 = image + 508;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot1)), "Ann");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot1 + 18)), "Lee");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot1 + 36 + 11 * 12)), "Peter");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot1 + 180)), "Yes!");
    // Each word is stored low byte first, so 0x0102 appears as 02 01.
    const Bytes category0(slot1 + 420, slot1 + 426);
    EXPECT_EQ(category0, (Bytes{0x02, 0x01, 0x04, 0x03, 0x06, 0x05}));
    const Bytes category13(slot1 + 420 + 13 * 6, slot1 + 420 + 14 * 6);
    EXPECT_EQ(category13, (Bytes{0xB2, 0xA1, 0xD4, 0xC3, 0xF6, 0xE5}));
    EXPECT_EQ((Bytes{slot1[504], slot1[505], slot1[506], slot1[507]}), (Bytes{0x34, 0x12, 0xDC, 0xFE}));
    // Slots 0 and 2 are all zero: every one of the 1524 bytes was written.
    for (int i = 0; i < 508; ++i) {
        ASSERT_EQ(image[i], 0) << i;
        ASSERT_EQ(image[1016 + i], 0) << i;
    }

    // Decoding and encoding again must give the same bytes, which also covers the fields not
    // checked one by one above.
    StudentRecord decoded[StudentSlotCount];
    decodeRecords(image, decoded);
    uint8_t again[RecordsImageBytes];
    encodeRecords(decoded, again);
    EXPECT_EQ(std::memcmp(image, again, sizeof image), 0);
}

TEST_F(RecordsFile, SaveInsertsACarriageReturnBeforeEveryLineFeed) {
    state.records[0].categories[0].level = 10;          // 0x000A: one LF
    state.records[2].categories[4].correct = 0x0A0A;    // two LFs
    state.records[1].categories[1].attempted = 0x0D1A;  // CR and 0x1A stay as they are
    ASSERT_TRUE(saveRecords());
    const Bytes file = readBytes(path);
    // One LF from the level and two from 0x0A0A add three CRs to the 1524 bytes.
    ASSERT_EQ(file.size(), 1524u + 3u);
    // Level 10 of the first category is 0A 00 at offset 420, and the inserted CR pushes it one
    // byte on. No LF comes before it, so the offset in the file is still that of the image.
    EXPECT_EQ((Bytes{file[420], file[421], file[422]}), (Bytes{0x0D, 0x0A, 0x00}));
    EXPECT_EQ(file, withCarriageReturns(currentImage()));

    // The records are reset before loading, so an equal image can only have come from the file.
    const Bytes before = currentImage();
    resetProgramState();
    resetDrawingState();
    ASSERT_TRUE(loadRecords());
    EXPECT_EQ(currentImage(), before);
    // This word lies in the image as 1A 0D. The 0x1A must not end the read as an end-of-file mark,
    // and a CR without a LF behind it must come back as data.
    EXPECT_EQ(state.records[1].categories[1].attempted, 0x0D1A);
    EXPECT_EQ(traced("save"), (std::vector<int>{1}));
    EXPECT_EQ(traced("load"), (std::vector<int>{1}));
}

TEST_F(RecordsFile, LoadReadsAnyFileAsData) {
    Bytes previous(RecordsImageBytes);
    // The values run from 0x40 to 0x71 and hold no zero, CR, LF or 0x1A, so a cleared byte or one
    // left over from a translation stands out from the previous content.
    for (int i = 0; i < RecordsImageBytes; ++i) previous[i] = static_cast<uint8_t>(0x40 + i % 50);

    // The file is longer than the image needs, and the surplus has to be ignored without failing
    // the load.
    Bytes longFile(5000);
    for (size_t i = 0; i < longFile.size(); ++i) longFile[i] = static_cast<uint8_t>(i * 7);
    // 7 * i never puts a LF right after a CR, so the image is the file's first 1524 bytes.
    const Bytes longImage(longFile.begin(), longFile.begin() + RecordsImageBytes);

    struct Case {
        const char* name;
        Bytes file;
        Bytes leading;  // the image starts with these bytes, the rest keeps the previous content
    };
    // In the CR CR LF case the four bytes 0D 0D 0A 0A give three: the first CR is followed by
    // another CR and stays, the second is dropped before its LF, and the last LF is taken although
    // it has no CR.
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"short", {'A', 'n', 'n', 0}, {'A', 'n', 'n', 0}},
        {"lone CR and 0x1A", {0x0D, 'x', 0x1A, 0x0D}, {0x0D, 'x', 0x1A, 0x0D}},
        {"CR CR LF", {0x0D, 0x0D, 0x0A, 0x0A}, {0x0D, 0x0A, 0x0A}},
        {"long", longFile, longImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same previous content, because a short file leaves the rest
        // of the image in place and would otherwise show bytes of the case before.
        setImage(previous);
        writeBytes(path, c.file);
        ASSERT_TRUE(loadRecords());
        Bytes expected = previous;
        std::copy(c.leading.begin(), c.leading.end(), expected.begin());
        EXPECT_EQ(currentImage(), expected);
    }
}

// The empty file changes nothing, so the zeros come from resetProgramState in SetUp. They differ
// from resetStudentRecord, which sets level 1.
TEST_F(RecordsFile, EmptyFileAtStartUpGivesThreeFreeSlotsAtLevelZero) {
    writeBytes(path, {});
    ASSERT_TRUE(loadRecords());
    for (const StudentRecord& record : state.records) {
        EXPECT_EQ(fieldLength(record.firstName, NameFieldBytes), 0);
        for (const SkillCategory& category : record.categories) {
            EXPECT_EQ(category.level, 0);
            EXPECT_EQ(category.correct, 0);
            EXPECT_EQ(category.attempted, 0);
        }
    }
}

TEST_F(RecordsFile, ImageEndingInCarriageReturnPairsIsReadUpToItsLastByte) {
    // Every image byte a LF: the file is twice the image, and every pair must be taken.
    const Bytes image(RecordsImageBytes, 0x0A);
    // The file has 3048 bytes. A loader that stopped after 1524 file bytes would fill only 762
    // bytes of the image.
    writeBytes(path, withCarriageReturns(image));
    ASSERT_TRUE(loadRecords());
    EXPECT_EQ(currentImage(), image);
}

TEST_F(RecordsFile, GarbageLoadsAndSurvivesASaveAndLoadUnchanged) {
    // Even if every image byte came from a CR LF pair, 3048 bytes would do, so 3100 are enough to
    // fill the image whatever the draws give. The fixed seed makes the same file on each run.
    Bytes garbage(3100);
    testing_support::Draws draws(12345);
    for (uint8_t& byte : garbage) {
        draws.rand();
        // Lean on the bytes that matter to the translation.
        const uint8_t pick = static_cast<uint8_t>(draws.next >> 16);
        // About a quarter each become CR, LF and 0x1A, so pairs, lone CRs and runs of them turn up
        // often. The remaining bytes come from other bits of the draw than the ones that made the
        // choice.
        byte = pick % 4 == 0   ? 0x0D
               : pick % 4 == 1 ? 0x0A
               : pick % 4 == 2 ? 0x1A
                               : static_cast<uint8_t>(draws.next >> 24);
    }
    writeBytes(path, garbage);
    ASSERT_TRUE(loadRecords());
    const Bytes loaded = currentImage();
    ASSERT_TRUE(saveRecords());
    // The saved file is compared with the loaded image and not with the garbage, since loading
    // drops the surplus bytes and saving gives every lone LF a CR.
    EXPECT_EQ(readBytes(path), withCarriageReturns(loaded));
    resetProgramState();
    resetDrawingState();
    ASSERT_TRUE(loadRecords());
    EXPECT_EQ(currentImage(), loaded);
}

TEST_F(RecordsFile, BytesAfterTheNulsSurviveTheRoundTrip) {
    Bytes image(RecordsImageBytes);
    // The factor is odd, so the bytes pass through all 256 values, control characters included.
    for (int i = 0; i < RecordsImageBytes; ++i) image[i] = static_cast<uint8_t>(i * 31 + 5);
    // A short name followed by leftovers of a longer one, a CR, a LF and an end-of-file mark.
    const char name[] = {'B', 'o', 0, 'b', 'b', 'y', 0x0D, 0x0A, 0x1A, 'z'};
    // Offset 508 is the start of slot 1, so these bytes land in its first name.
    std::memcpy(image.data() + 508, name, sizeof name);
    setImage(image);
    ASSERT_TRUE(saveRecords());
    resetProgramState();
    resetDrawingState();
    ASSERT_TRUE(loadRecords());
    EXPECT_EQ(currentImage(), image);
    // As text the name ends at its first NUL, although the leftovers behind it were stored and
    // loaded too.
    EXPECT_STREQ(state.records[1].firstName, "Bo");
}

TEST_F(RecordsFile, NameOfSeventeenCharactersFillsItsField) {
    const char* longest = "Maximilianopolous";  // 17 characters
    ASSERT_EQ(std::strlen(longest), 17u);
    std::strcpy(state.records[0].lastName, longest);
    ASSERT_TRUE(saveRecords());
    const Bytes file = readBytes(path);
    // The last name takes bytes 18 to 34 and its NUL byte 35, the last of the 18-byte field.
    // Offsets of the image hold in the file only as long as no LF comes earlier.
    EXPECT_EQ(std::string(file.begin() + 18, file.begin() + 35), longest);
    EXPECT_EQ(file[35], 0);
    resetProgramState();
    resetDrawingState();
    ASSERT_TRUE(loadRecords());
    EXPECT_EQ(fieldLength(state.records[0].lastName, NameFieldBytes), 17);
}

TEST_F(RecordsFile, NameWithoutItsNulIsReadOnlyToTheFieldEnd) {
    Bytes image(RecordsImageBytes, 0);
    std::memset(image.data(), 'Q', 18);  // firstName: no NUL
    std::memset(image.data() + 18, 'R', 5);
    writeBytes(path, image);
    ASSERT_TRUE(loadRecords());
    // The length stops at the field width of 18. A plain strlen would run on through the five R of
    // the last name and give 23.
    EXPECT_EQ(fieldLength(state.records[0].firstName, NameFieldBytes), 18);
    char copy[40];
    copyField(copy, sizeof copy, state.records[0].firstName, NameFieldBytes);
    EXPECT_STREQ(copy, "QQQQQQQQQQQQQQQQQQ");  // not running on into the last name
    // A destination as wide as the field has room for 17 characters and the NUL, so the eighteenth
    // Q is cut off.
    char studentFirst[NameFieldBytes];
    copyField(studentFirst, NameFieldBytes, state.records[0].firstName, NameFieldBytes);
    EXPECT_EQ(std::strlen(studentFirst), 17u);
}

TEST_F(RecordsFile, MissingFileFailsAndLeavesTheRecordsAlone) {
    // Values unlike the reset state show that a failed load neither clears the records nor puts
    // defaults in their place.
    std::strcpy(state.records[2].firstName, "Kept");
    state.records[2].categories[3].level = 6;
    const Bytes before = currentImage();
    EXPECT_FALSE(loadRecords());
    EXPECT_EQ(currentImage(), before);
    EXPECT_EQ(traced("load"), (std::vector<int>{0}));
}

TEST_F(RecordsFile, ReadOrSaveErrorsLeaveRecordsAndFileAsTheyWere) {
    // The file on disk differs from the records in memory, so a change to either side by a failed
    // call would be seen.
    const Bytes onDisk = withCarriageReturns(Bytes(RecordsImageBytes, 0x0A));
    writeBytes(path, onDisk);
    std::strcpy(state.records[0].firstName, "Kept");
    const Bytes before = currentImage();

    // A file that opens but cannot be read is not half-loaded.
    pc::files::fileOps().read = [](int, void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    EXPECT_FALSE(loadRecords());
    EXPECT_EQ(currentImage(), before);

    // The read error is taken away first, which leaves rename as the only operation that fails
    // during the save.
    pc::files::fileOps() = pc::files::systemFileOps();
    pc::files::fileOps().rename = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    EXPECT_FALSE(saveRecords());
    pc::files::fileOps() = pc::files::systemFileOps();
    EXPECT_EQ(readBytes(path), onDisk);
    // The failed save must clean up after itself: neither a temporary file nor a backup may remain
    // beside the records file.
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});
    EXPECT_EQ(traced("load"), (std::vector<int>{0}));
    EXPECT_EQ(traced("save"), (std::vector<int>{0}));
}

TEST_F(RecordsFile, DirectoryUnderTheNameFailsToLoadAndToSave) {
    // A directory under the records name is something a load can't read and a save must not
    // replace.
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    EXPECT_FALSE(loadRecords());
    EXPECT_FALSE(saveRecords());
    EXPECT_EQ(traced("save"), (std::vector<int>{0}));
    // Once the directory is gone, the empty listing shows that the failed save left nothing else
    // behind.
    rmdir(path.c_str());
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{});
}

TEST_F(RecordsFile, SaveKeepsThePermissionBitsAndWritesThroughALink) {
    writeBytes(path, Bytes(1524, 1));
    // 0604 is not what a new file usually gets, so finding it again shows that the bits were taken
    // over from the old file.
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    const std::string link = directory + "/link.dat";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    setRecordsPath(link.c_str());
    state.records[0].reserved2 = 100;
    ASSERT_TRUE(saveRecords());

    struct stat info {};
    // lstat examines the link itself, while stat below follows it to the file. Had the save
    // replaced the link by a regular file, S_ISLNK would fail and the target would still hold its
    // old bytes.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(readBytes(path), withCarriageReturns(currentImage()));
}

TEST_F(RecordsFile, NewFileGetsTheUsualPermissions) {
    // The mask belongs to the whole process, so the former one is kept and put back. With 022 the
    // usual 0666 becomes 0644.
    const mode_t mask = umask(022);
    ASSERT_TRUE(saveRecords());
    umask(mask);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    // There was no file to replace, so no backup appears either.
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});
}

TEST_F(RecordsFile, ResetStudentRecordGivesTheResetValues) {
    // Filling everything with 0x77 shows which bytes the reset writes and which it leaves alone.
    Bytes image(RecordsImageBytes, 0x77);
    setImage(image);
    resetStudentRecord(1);
    const StudentRecord& record = state.records[1];
    EXPECT_STREQ(record.firstName, "");
    EXPECT_STREQ(record.lastName, "");
    const char* names[] = {"Susan", "Brian", "James", "Jacob",  "Taryn", "Maya",
                           "John",  "Nicky", "Sarah", "Kristy", "Jessa", "Peter"};
    for (int i = 0; i < ProblemNameCount; ++i) EXPECT_STREQ(record.problemNames[i], names[i]);
    const char* words[] = {"Yes! Yes!",   "Zowie Bingo!",  "Excellent !", "Very Good !",
                           "You got it!", "That's it!",    "All right!",  "Good for you!",
                           "Yes!",        "That's right!", "Terrific!",   "Cool !"};
    for (int i = 0; i < EncouragingWordCount; ++i) EXPECT_STREQ(record.encouragingWords[i], words[i]);
    // Text is copied into the fields; what lay after the NUL stays.
    EXPECT_EQ(static_cast<uint8_t>(record.problemNames[0][6]), 0x77);
    // An empty name writes just its NUL at byte 0, so byte 1 keeps the filler. In the same way
    // "Susan" and its NUL end at byte 5, and byte 6 is the first one left alone.
    EXPECT_EQ(static_cast<uint8_t>(record.firstName[1]), 0x77);
    for (const SkillCategory& category : record.categories) {
        EXPECT_EQ(category.level, 1);
        EXPECT_EQ(category.correct, 0);
        EXPECT_EQ(category.attempted, 0);
    }
    EXPECT_EQ(record.reserved1, 1);
    EXPECT_EQ(record.reserved2, 100);
    // The other slots are not touched.
    const Bytes after = currentImage();
    // Slot 1 covers bytes 508 to 1015, so everything before and after that range must equal the
    // original image.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 508, image.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 1016, after.end(), image.begin() + 1016));
}

TEST_F(RecordsFile, NewRecordsFileHoldsThreeResetRecordsAndIsNeverOverwritten) {
    // A null result means success. Otherwise the function returns a message saying what went
    // wrong.
    EXPECT_EQ(writeNewRecordsFile(path.c_str()), nullptr);
    // The expected content is built only after the file was written, which ties the starting file
    // to resetStudentRecord for all three slots.
    for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
    const Bytes expected = withCarriageReturns(currentImage());
    EXPECT_EQ(readBytes(path), expected);

    // Three bytes that are no records image make an overwrite of the existing file easy to detect.
    writeBytes(path, {'o', 'l', 'd'});
    const char* message = writeNewRecordsFile(path.c_str());
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message).find("exists"), std::string::npos) << message;
    EXPECT_EQ(readBytes(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});

    // A missing parent folder is reported by a message too.
    ASSERT_NE(writeNewRecordsFile((directory + "/no/such/dir/f.dat").c_str()), nullptr);
}

TEST(RecordsPath, DefaultsToTheBareNameInTheCurrentDirectory) {
    setRecordsPath(nullptr);
    EXPECT_STREQ(recordsPath(), "TW12RECS.DAT");
    setRecordsPath("/somewhere/else.dat");
    EXPECT_STREQ(recordsPath(), "/somewhere/else.dat");
    // An empty path counts as none. Ending on it also leaves the global path at its default for
    // the tests that follow.
    setRecordsPath("");
    EXPECT_STREQ(recordsPath(), "TW12RECS.DAT");
}

TEST(RecordsFields, CopyFieldStopsAtTheNulOrTheFieldEnd) {
    struct Case {
        const char* field;
        int width;
        int dstBytes;
        const char* expected;
    };
    // The literal "Sam\0xyz" has exactly 8 bytes with its closing NUL, so a width of 8 stays
    // inside it. The empty field has only its NUL, and the copy may not read beyond that.
    const Case cases[] = {
        {"Sam\0xyz", 8, 18, "Sam"},
        {"ABCDEFGH", 8, 18, "ABCDEFGH"},  // no NUL inside the width
        {"ABCDEFGH", 8, 5, "ABCD"},       // destination bound
        {"", 8, 18, ""},
    };
    for (const Case& c : cases) {
        char dst[32];
        // With the buffer full of x, the comparison holds only if copyField writes the closing NUL
        // itself.
        std::memset(dst, 'x', sizeof dst);
        copyField(dst, c.dstBytes, c.field, c.width);
        EXPECT_STREQ(dst, c.expected) << c.field;
        // The length depends on the field and its width, not on the destination: the third case
        // still gives 8 although only 4 characters were copied.
        EXPECT_EQ(fieldLength(c.field, c.width),
                  static_cast<int>(std::min(std::strlen(c.field), size_t(c.width))));
    }
}

}  // namespace
