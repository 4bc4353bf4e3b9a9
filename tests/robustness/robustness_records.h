// Records files for the robustness tests: a fresh directory per run, the bytes of a file as the program
// stores an image, and a watch on every save that lands in the records file.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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
#include "support/records_oracle.h"
#include "toolkit/drawing_state.h"

namespace robustness {

using testing_support::Bytes;
using testing_support::directoryEntries;
using testing_support::readBytes;
using testing_support::writeBytes;

// Equal byte strings, or where they first part (a whole image printed helps nobody).
inline ::testing::AssertionResult sameBytes(const Bytes& actual, const Bytes& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    auto byteAt = [](const Bytes& bytes, size_t i) {
        return i < bytes.size() ? std::to_string(bytes[i]) : std::string("(end)");
    };
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected; first difference at offset " << at << ": "
                                         << byteAt(actual, at) << " instead of " << byteAt(expected, at);
}

inline Bytes imageOf(const StudentRecord (&records)[StudentSlotCount]) {
    uint8_t image[RecordsImageBytes];
    encodeRecords(records, image);
    return Bytes(image, image + RecordsImageBytes);
}

using records_oracle::storedFileOf;

inline Bytes storedFileOf(const StudentRecord (&records)[StudentSlotCount]) {
    return storedFileOf(imageOf(records));
}

using records_oracle::imageReadFrom;

// Every save that reaches the records file, as the file then held it, next to the file the records in
// memory at that moment should have given. The rename that puts a save in place is the moment the
// save lands; the records in memory are the ones being saved.
struct SaveWatch {
    std::string recordsFile;
    std::vector<Bytes> landed;
    std::vector<Bytes> expected;
    std::vector<Bytes> images;  // the records in memory at each save, as an image
};

inline SaveWatch& saveWatch() {
    static SaveWatch watch;
    return watch;
}

inline int watchedRename(const char* from, const char* to) {
    const int result = pc::files::systemFileOps().rename(from, to);
    SaveWatch& watch = saveWatch();
    if (result == 0 && watch.recordsFile == to) {
        watch.landed.push_back(readBytes(to));
        watch.expected.push_back(storedFileOf(state.records));
        watch.images.push_back(imageOf(state.records));
    }
    return result;
}

// Each save put exactly the records then in memory into the file, in the stored form.
inline ::testing::AssertionResult everySaveLandedAsMeant() {
    const SaveWatch& saves = saveWatch();
    if (saves.landed.size() != saves.expected.size()) {
        return ::testing::AssertionFailure()
               << saves.landed.size() << " saves landed where " << saves.expected.size() << " were made";
    }
    for (size_t i = 0; i < saves.landed.size(); ++i) {
        ::testing::AssertionResult same = sameBytes(saves.landed[i], saves.expected[i]);
        if (!same)
            return ::testing::AssertionFailure() << "save " << i << ": " << same.message();
    }
    return ::testing::AssertionSuccess();
}

// What a directory holds after a run: the records file alone when nothing was saved, and beside it the
// backup every save keeps of the file it replaced, holding exactly those bytes. Nothing else: no
// temporary file of a save or a backup is left behind.
inline ::testing::AssertionResult holdsRecordsAndBackup(const std::string& directory, bool saved,
                                                        const Bytes& backupContent) {
    std::vector<std::string> entries = directoryEntries(directory);
    std::sort(entries.begin(), entries.end());
    const std::vector<std::string> expected = saved ? std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}
                                                    : std::vector<std::string>{"TW12RECS.DAT"};
    if (entries != expected) {
        std::string listed;
        for (const std::string& name : entries) listed += " " + name;
        return ::testing::AssertionFailure() << "the directory holds" << listed;
    }
    if (saved)
        return sameBytes(readBytes(directory + "/TW12RECS.BAK"), backupContent);
    return ::testing::AssertionSuccess();
}

// A fresh directory holding the records file, the records path pointed at it and the saves watched.
class RecordsDirectory : public testing_support::RecordsDirectoryTest {
protected:
    void SetUp() override {
        testing_support::RecordsDirectoryTest::SetUp();
        saveWatch() = SaveWatch{path, {}, {}, {}};
        pc::files::fileOps().rename = watchedRename;
    }

    // Empties the directory and the watch between runs of one test.
    void startAfresh() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
        saveWatch() = SaveWatch{path, {}, {}, {}};
        resetProgramState();
        resetDrawingState();
    }
};

}  // namespace robustness
