// The backup every save keeps of the records file it replaces: its name, its content, the copy made
// where no hard link can be had, and a failed backup that is reported and lets the save go on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/files.h"
#include "support/files.h"
#include "support/records_directory.h"
#include "support/records_oracle.h"

namespace {

using testing_support::Bytes;
using testing_support::directoryEntries;
using testing_support::readBytes;
using testing_support::writeBytes;

// The file the records in memory give, as saveRecords writes it.
Bytes fileOfRecords() {
    uint8_t image[RecordsImageBytes];
    encodeRecords(state.records, image);
    return records_oracle::storedFileOf(Bytes(image, image + RecordsImageBytes));
}

std::vector<std::string> sortedEntries(const std::string& directory) {
    std::vector<std::string> entries = directoryEntries(directory);
    std::sort(entries.begin(), entries.end());
    return entries;
}

ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(RecordsBackupName, TheExtensionIsReplacedByBak) {
    const std::pair<const char*, const char*> cases[] = {
        {"TW12RECS.DAT", "TW12RECS.BAK"},
        {"/home/ann/recs.dat", "/home/ann/recs.BAK"},
        {"school.v2/records", "school.v2/records.BAK"},
        {"./.records", "./.records.BAK"},
        {"a/b.c.dat", "a/b.c.BAK"},
        {"plain", "plain.BAK"},
        {"old.BAK", "old.BAK"},
    };
    for (const auto& [path, backup] : cases) EXPECT_EQ(backupPathFor(path), backup) << path;
}

class RecordsBackup : public testing_support::RecordsDirectoryTest {
protected:
    std::string backup() const { return directory + "/TW12RECS.BAK"; }

    // A records file on disk, then the records in memory changed so the next save differs from it.
    Bytes oldFileOnDisk() {
        for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
        std::strcpy(state.records[0].firstName, "Ann");
        state.records[0].categories[AddSlot].level = 10;  // a line feed in the image
        const Bytes old = fileOfRecords();
        writeBytes(path, old);
        std::strcpy(state.records[0].firstName, "Bo");
        return old;
    }
};

TEST_F(RecordsBackup, EachSaveKeepsTheFileItReplaces) {
    const Bytes old = oldFileOnDisk();
    ASSERT_TRUE(saveRecords());
    const Bytes first = fileOfRecords();
    EXPECT_EQ(readBytes(path), first);
    EXPECT_EQ(readBytes(backup()), old);
    EXPECT_NE(inodeOf(path), inodeOf(backup()));
    EXPECT_EQ(sortedEntries(directory), (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));

    std::strcpy(state.records[0].firstName, "Cy");
    ASSERT_TRUE(saveRecords());
    EXPECT_EQ(readBytes(path), fileOfRecords());
    EXPECT_EQ(readBytes(backup()), first);
    EXPECT_EQ(sortedEntries(directory), (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));
}

TEST_F(RecordsBackup, NoFileNoBackup) {
    ASSERT_TRUE(saveRecords());
    EXPECT_EQ(sortedEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});
}

TEST_F(RecordsBackup, WithoutHardLinksTheBackupIsACopyWithTheFilesPermissions) {
    const Bytes old = oldFileOnDisk();
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    pc::files::fileOps().link = [](const char*, const char*) {
        errno = EPERM;  // as on file systems without hard links
        return -1;
    };
    ASSERT_TRUE(saveRecords());
    EXPECT_EQ(readBytes(path), fileOfRecords());
    EXPECT_EQ(readBytes(backup()), old);
    struct stat info {};
    ASSERT_EQ(::stat(backup().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(sortedEntries(directory), (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));
}

// Fails the first write of a save: the backup's copy, when no link can be made.
int writesSoFar = 0;
ssize_t failFirstWrite(int fd, const void* data, size_t bytes) {
    if (++writesSoFar == 1) {
        errno = ENOSPC;
        return -1;
    }
    return pc::files::systemFileOps().write(fd, data, bytes);
}

TEST_F(RecordsBackup, AFailedBackupIsReportedKeepsTheOldBackupAndTheSaveGoesOn) {
    const Bytes old = oldFileOnDisk();
    writeBytes(backup(), Bytes{'o', 'l', 'd', 'e', 'r'});
    writesSoFar = 0;
    pc::files::fileOps().link = [](const char*, const char*) {
        errno = EPERM;
        return -1;
    };
    pc::files::fileOps().write = failFirstWrite;
    testing::internal::CaptureStderr();
    const bool saved = saveRecords();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(saved);
    EXPECT_EQ(readBytes(path), fileOfRecords());
    EXPECT_EQ(readBytes(backup()), (Bytes{'o', 'l', 'd', 'e', 'r'}));
    EXPECT_NE(told.find(backup()), std::string::npos) << told;
    EXPECT_NE(told.find(std::strerror(ENOSPC)), std::string::npos) << told;
    // No temporary copy is left behind.
    EXPECT_EQ(sortedEntries(directory), (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));
}

TEST_F(RecordsBackup, AReadOnlyFileIsNeitherReplacedNorBackedUpAgain) {
    const Bytes old = oldFileOnDisk();
    writeBytes(backup(), Bytes{'o', 'l', 'd', 'e', 'r'});
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(saveRecords());
    EXPECT_EQ(readBytes(path), old);
    // The backup of the last real save is what a regretted change needs: it stays.
    EXPECT_EQ(readBytes(backup()), (Bytes{'o', 'l', 'd', 'e', 'r'}));
    EXPECT_EQ(sortedEntries(directory), (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));
}

TEST_F(RecordsBackup, WhereTheDirectoryRefusesNewFilesTheOldBackupStaysAndTheSaveIsWrittenInPlace) {
    oldFileOnDisk();
    writeBytes(backup(), Bytes{'o', 'l', 'd', 'e', 'r'});
    // A directory without write permission refuses every new name: links and temporary files alike.
    pc::files::fileOps().link = [](const char*, const char*) {
        errno = EACCES;
        return -1;
    };
    pc::files::fileOps().openTemp = [](char*) {
        errno = EACCES;
        return -1;
    };
    testing::internal::CaptureStderr();
    EXPECT_TRUE(saveRecords());
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readBytes(path), fileOfRecords());
    EXPECT_EQ(readBytes(backup()), (Bytes{'o', 'l', 'd', 'e', 'r'}));
    EXPECT_NE(told.find(backup()), std::string::npos) << told;
    EXPECT_EQ(sortedEntries(directory), (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));
}

TEST_F(RecordsBackup, ABackupLeftLinkedToTheFileIsReplacedCleanly) {
    // A run cut off between its backup and its save leaves the backup as a second name of the file.
    const Bytes old = oldFileOnDisk();
    ASSERT_EQ(::link(path.c_str(), backup().c_str()), 0);
    ASSERT_TRUE(saveRecords());
    EXPECT_EQ(readBytes(backup()), old);
    EXPECT_EQ(readBytes(path), fileOfRecords());
    EXPECT_EQ(sortedEntries(directory), (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));
}

TEST_F(RecordsBackup, ThroughASymbolicLinkTheBackupHoldsTheFilesContent) {
    const Bytes old = oldFileOnDisk();
    const std::string link = directory + "/class.dat";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    setRecordsPath(link.c_str());
    ASSERT_TRUE(saveRecords());
    struct stat info {};
    ASSERT_EQ(::lstat((directory + "/class.BAK").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(readBytes(directory + "/class.BAK"), old);
    EXPECT_EQ(readBytes(path), fileOfRecords());
}

TEST_F(RecordsBackup, ARecordsFileNamedLikeABackupIsSavedWithoutOne) {
    const std::string named = directory + "/restore.BAK";
    writeBytes(named, Bytes{'x'});
    setRecordsPath(named.c_str());
    ASSERT_TRUE(saveRecords());
    EXPECT_EQ(readBytes(named), fileOfRecords());
    EXPECT_EQ(sortedEntries(directory), std::vector<std::string>{"restore.BAK"});
}

}  // namespace
