// A save cut off at any step, the backup's steps among them, as a power cut or a killed process would
// leave it: the records file is then the old file or the new one, whole, and the backup is absent, the
// old backup or the old records file, whole. The next save goes through and keeps its backup. Both
// ways of making the backup are cut: a hard link, and a copy where the file system refuses links.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/files.h"
#include "robustness_records.h"

namespace {

using robustness::Bytes;

struct Cut {};

struct CutPlan {
    int cutBefore = 0;
    int steps = 0;
    bool noLinks = false;
};
CutPlan plan;

void step() {
    if (++plan.steps == plan.cutBefore)
        throw Cut{};
}

const pc::files::FileOps& real() {
    return pc::files::systemFileOps();
}

void installCuts() {
    pc::files::FileOps& ops = pc::files::fileOps();
    ops.openTemp = [](char* pattern) {
        step();
        return real().openTemp(pattern);
    };
    ops.write = [](int fd, const void* data, size_t bytes) {
        step();
        return real().write(fd, data, bytes);
    };
    ops.setMode = [](int fd, mode_t mode) {
        step();
        return real().setMode(fd, mode);
    };
    ops.fsync = [](int fd) {
        step();
        return real().fsync(fd);
    };
    ops.close = [](int fd) {
        step();
        return real().close(fd);
    };
    ops.rename = [](const char* from, const char* to) {
        step();
        return real().rename(from, to);
    };
    ops.link = [](const char* from, const char* to) {
        step();
        if (plan.noLinks) {
            errno = EPERM;
            return -1;
        }
        return real().link(from, to);
    };
    ops.unlink = [](const char* path) {
        step();
        return real().unlink(path);
    };
    ops.fsyncDirectory = [](const char* directory) {
        step();
        return real().fsyncDirectory(directory);
    };
}

class RobustnessBackupCutOff : public robustness::RecordsDirectory {};

TEST_F(RobustnessBackupCutOff, EveryStepLeavesWholeFilesAndTheNextSaveKeepsItsBackup) {
    const std::string backup = directory + "/TW12RECS.BAK";
    for (const bool noLinks : {false, true}) {
        for (const bool hadBackup : {false, true}) {
            int completed = 0;
            for (int cutBefore = 1;; ++cutBefore) {
                SCOPED_TRACE(std::string(noLinks ? "copy" : "link") + (hadBackup ? ", old backup" : "") +
                             ", cut before step " + std::to_string(cutBefore));
                startAfresh();
                for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
                std::strcpy(state.records[0].firstName, "Ann");
                const Bytes oldFile = robustness::storedFileOf(state.records);
                robustness::writeBytes(path, oldFile);
                const Bytes oldBackup{'o', 'l', 'd'};
                if (hadBackup)
                    robustness::writeBytes(backup, oldBackup);
                std::strcpy(state.records[0].firstName, "Bo");
                const Bytes newFile = robustness::storedFileOf(state.records);

                plan = CutPlan{cutBefore, 0, noLinks};
                installCuts();
                bool cut = false;
                try {
                    EXPECT_TRUE(saveRecords());
                } catch (const Cut&) {
                    cut = true;
                }
                pc::files::fileOps() = pc::files::systemFileOps();

                const Bytes left = robustness::readBytes(path);
                EXPECT_TRUE(left == oldFile || left == newFile) << "the records file is torn";
                const Bytes kept = robustness::readBytes(backup);
                const bool backupThere = access(backup.c_str(), F_OK) == 0;
                if (backupThere) {
                    EXPECT_TRUE(kept == oldFile || (hadBackup && kept == oldBackup)) << "the backup is torn";
                } else {
                    EXPECT_FALSE(hadBackup) << "the old backup was lost";
                }
                if (!cut) {
                    EXPECT_TRUE(robustness::sameBytes(left, newFile));
                    EXPECT_TRUE(robustness::sameBytes(kept, oldFile));
                    completed = plan.steps;
                }

                // The next save starts from whatever the cut left and goes through.
                const Bytes before = left;
                ASSERT_TRUE(saveRecords());
                EXPECT_TRUE(robustness::sameBytes(robustness::readBytes(path), newFile));
                EXPECT_TRUE(robustness::sameBytes(robustness::readBytes(backup), before));
                if (HasFailure() || !cut)
                    break;
            }
            // A link backup takes its unlink, link, rename, unlink and directory flush; a copy its
            // refused link and a whole temporary file; the save its seven steps after them.
            EXPECT_GE(completed, noLinks ? 7 + 10 : 7 + 5);
        }
    }
}

}  // namespace
