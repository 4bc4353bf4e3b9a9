// A run that dies in the middle of saving: the run is cut off before each step of the save at the exit
// question in turn, with no clean-up, as a power cut or a killed process would leave it. The records
// file must then be either the old file or the new one, whole, and the next run must start from it
// and save normally.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/files.h"
#include "platform/hosts/headless.h"
#include "program/startup.h"
#include "robustness_records.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"

namespace {

using robustness::Bytes;

// The run's end status when it is cut off.
constexpr int CutOffStatus = 9;

// Counts the steps of a save (from the creation of its temporary file on) and ends the run before the
// one numbered cutBefore.
struct CutOff {
    int cutBefore = 0;
    int steps = 0;
    bool saving = false;
};

CutOff cutOff;

void step() {
    if (!cutOff.saving)
        return;
    if (++cutOff.steps == cutOff.cutBefore)
        throw pc::RunEnded{CutOffStatus};
}

const pc::files::FileOps& real() {
    return pc::files::systemFileOps();
}

int cutOpenTemp(char* pathTemplate) {
    cutOff.saving = true;
    step();
    return real().openTemp(pathTemplate);
}
ssize_t cutWrite(int fd, const void* data, size_t bytes) {
    step();
    return real().write(fd, data, bytes);
}
int cutSetMode(int fd, mode_t mode) {
    step();
    return real().setMode(fd, mode);
}
int cutFsync(int fd) {
    step();
    return real().fsync(fd);
}
int cutClose(int fd) {
    step();
    return real().close(fd);
}
int cutRename(const char* from, const char* to) {
    step();
    return robustness::watchedRename(from, to);
}
int cutFsyncDirectory(const char* directory) {
    step();
    return real().fsyncDirectory(directory);
}

void installCutOff(int cutBefore) {
    cutOff = CutOff{cutBefore, 0, false};
    pc::files::FileOps& ops = pc::files::fileOps();
    ops.openTemp = cutOpenTemp;
    ops.write = cutWrite;
    ops.setMode = cutSetMode;
    ops.fsync = cutFsync;
    ops.close = cutClose;
    ops.rename = cutRename;
    ops.fsyncDirectory = cutFsyncDirectory;
}

class RobustnessSaveCutOff : public robustness::RecordsDirectory {};

TEST_F(RobustnessSaveCutOff, EveryStepLeavesTheOldOrTheNewFileWholeAndTheNextRunSaves) {
    // A new student signs in and leaves at once: the one save is the one at the exit question.
    const std::string firstRun = "<Space> \"Ann\" <Enter> \"Lee\" <Enter> y <Esc> y\n";
    resetProgramState();
    resetDrawingState();
    for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
    const Bytes originalFile = robustness::storedFileOf(state.records);
    std::strcpy(state.records[0].firstName, "Ann");
    std::strcpy(state.records[0].lastName, "Lee");
    const Bytes newFile = robustness::storedFileOf(state.records);

    // A whole save takes seven steps (create, mode, write, flush, close, rename, flush the directory);
    // the eighth cut never comes and the run ends normally.
    int completedSteps = 0;
    for (int cutBefore = 1; cutBefore <= 8; ++cutBefore) {
        SCOPED_TRACE("cut off before step " + std::to_string(cutBefore));
        startAfresh();
        robustness::writeBytes(path, originalFile);
        installCutOff(cutBefore);
        const testing_support::SessionResult cut = testing_support::runSession(firstRun, runProgram);
        const bool renamed = !robustness::saveWatch().landed.empty();
        completedSteps = cutOff.steps;
        pc::files::fileOps() = pc::files::systemFileOps();
        pc::files::fileOps().rename = robustness::watchedRename;

        const Bytes left = robustness::readBytes(path);
        EXPECT_EQ(cut.status, cutBefore <= 7 ? CutOffStatus : 0);
        EXPECT_TRUE(robustness::sameBytes(left, renamed ? newFile : originalFile));

        // The next run starts from what was left (and whatever the cut left beside it): Ann signs in
        // when her save landed, or signs up again, and leaving saves her.
        const std::string secondRun = renamed ? "<Space> y <Esc> y\n" : firstRun;
        resetProgramState();
        resetDrawingState();
        const testing_support::SessionResult next = testing_support::runSession(secondRun, runProgram);
        EXPECT_EQ(next.status, 0);
        EXPECT_TRUE(robustness::sameBytes(robustness::readBytes(path), newFile));
        if (HasFailure())
            return;
    }
    EXPECT_EQ(completedSteps, 7) << "a save takes another number of steps; the cut points above miss some";
}

}  // namespace
