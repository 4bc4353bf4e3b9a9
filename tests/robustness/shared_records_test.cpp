// Tutors as separate processes on one records file: a second tutor is refused while the first runs,
// whatever the order of starts and saves, and the first one's saves land whole; a tutor killed with
// the lock held never blocks the next; a hundred kills at random moments of saving sessions leave the
// old or a new file whole and, after the next start, nothing beside it; a hung-up terminal saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "program/startup.h"
#include "robustness_records.h"
#include "support/session.h"
#include "support/tutor_process.h"

namespace {

using robustness::Bytes;
using testing_support::TutorProcess;

// Bounds on a tutor process (a sanitized build under a loaded machine); none is waited out when all
// goes well.
constexpr int StartMs = 20000;
constexpr int EndMs = 20000;

const char* const AnnSignsUp = "<Space> \"Ann\" <Enter> \"Lee\" <Enter> y ";
const char* const Loaded = "\"op\":\"load\"";

// What a save of three reset records with Ann Lee in the first place stores, and the starting file.
struct Files {
    Bytes starting;
    Bytes withAnn;
};

Files expectedFiles() {
    resetProgramState();
    for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
    Files files;
    files.starting = robustness::storedFileOf(state.records);
    std::strcpy(state.records[0].firstName, "Ann");
    std::strcpy(state.records[0].lastName, "Lee");
    files.withAnn = robustness::storedFileOf(state.records);
    resetProgramState();
    return files;
}

class SharedRecords : public ::testing::Test {
protected:
    void SetUp() override {
        directory = testing_support::makeTempDirectory("tw-shared");
        ASSERT_FALSE(directory.empty());
        path = directory + "/TW12RECS.DAT";
        files = expectedFiles();
        robustness::writeBytes(path, files.starting);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    // A tutor that takes its keys as they are sent, its trace on its standard output.
    TutorProcess startInteractive() {
        return testing_support::startTutor(
            {"--headless", "--records", path, "--keys", "-", "--trace", "/dev/stdout"}, directory);
    }

    // A tutor with a whole key script, run to its end; its status.
    int runScripted(const std::string& keys, std::string* errors = nullptr) {
        const std::string script = directory + "/../" + std::to_string(::getpid()) + "-keys";
        robustness::writeBytes(script, Bytes(keys.begin(), keys.end()));
        TutorProcess tutor = testing_support::startTutor({"--headless", "--records", path, "--keys", script});
        const int status = testing_support::finishTutor(tutor, EndMs);
        ::unlink(script.c_str());
        if (errors != nullptr)
            *errors = tutor.errText;
        return status;
    }

    std::vector<std::string> sortedEntries() {
        std::vector<std::string> entries = testing_support::directoryEntries(directory);
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    std::string directory;
    std::string path;
    Files files;
};

TEST_F(SharedRecords, ASecondTutorIsRefusedInEveryOrderOfStartAndSaveAndTheFirstSavesWhole) {
    enum class SecondStarts { BeforeTheFirstSaves, AfterTheFirstSaved, AfterTheFirstEnded };
    for (SecondStarts when : {SecondStarts::BeforeTheFirstSaves, SecondStarts::AfterTheFirstSaved,
                              SecondStarts::AfterTheFirstEnded}) {
        SCOPED_TRACE("case " + std::to_string(static_cast<int>(when)));
        robustness::writeBytes(path, files.starting);
        ::unlink((directory + "/TW12RECS.BAK").c_str());

        TutorProcess first = startInteractive();
        ASSERT_TRUE(testing_support::readOutputUntil(first, Loaded, StartMs)) << first.errText;
        if (when != SecondStarts::BeforeTheFirstSaves) {
            // 'n' saves and hands over to the next sign-in, which waits at "Is this Ann Lee?".
            testing_support::sendKeys(first, std::string(AnnSignsUp) + "<Esc> n\n");
            ASSERT_TRUE(testing_support::readOutputUntil(first, "\"op\":\"save\",\"ok\":1", StartMs));
            EXPECT_TRUE(robustness::sameBytes(robustness::readBytes(path), files.withAnn));
        }
        if (when == SecondStarts::AfterTheFirstEnded) {
            testing_support::sendKeys(first, "y <Esc> y\n");
            testing_support::closeKeys(first);
            EXPECT_EQ(testing_support::finishTutor(first, EndMs), 0) << first.errText;
            // The next tutor starts as ever, finds Ann and saves her again.
            EXPECT_EQ(runScripted("<Space> y <Esc> y\n"), 0);
            EXPECT_TRUE(robustness::sameBytes(robustness::readBytes(path), files.withAnn));
            EXPECT_EQ(sortedEntries(), (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));
            continue;
        }

        // The second tutor would sign up Bea and save over Ann; it ends before its load, at the key
        // that dismisses its message.
        std::string errors;
        EXPECT_EQ(runScripted("x <Space> \"Bea\" <Enter> \"Kim\" <Enter> y <Esc> y\n", &errors), 1);
        EXPECT_NE(errors.find("tallywhirl: the records file " + path +
                              " is in use by another Tallywhirl (process " + std::to_string(first.pid) + ")"),
                  std::string::npos)
            << errors;

        testing_support::sendKeys(first, when == SecondStarts::BeforeTheFirstSaves
                                             ? std::string(AnnSignsUp) + "<Esc> y\n"
                                             : "y <Esc> y\n");
        testing_support::closeKeys(first);
        EXPECT_EQ(testing_support::finishTutor(first, EndMs), 0) << first.errText;
        EXPECT_TRUE(robustness::sameBytes(robustness::readBytes(path), files.withAnn));
        EXPECT_EQ(sortedEntries(), (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));
    }
}

TEST_F(SharedRecords, ALockHeldByAKilledTutorNeverBlocksTheNext) {
    TutorProcess killed = startInteractive();
    ASSERT_TRUE(testing_support::readOutputUntil(killed, Loaded, StartMs));
    testing_support::killTutor(killed);
    // Its lock file is still there, its lock gone with the process.
    EXPECT_EQ(sortedEntries(), (std::vector<std::string>{".TW12RECS.DAT.lock", "TW12RECS.DAT"}));

    EXPECT_EQ(runScripted(std::string(AnnSignsUp) + "<Esc> y\n"), 0);
    EXPECT_TRUE(robustness::sameBytes(robustness::readBytes(path), files.withAnn));
    EXPECT_EQ(sortedEntries(), (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));
}

TEST_F(SharedRecords, AHangUpSavesTheSessionAndEndsAsATerminateDoes) {
    TutorProcess tutor = startInteractive();
    ASSERT_TRUE(testing_support::readOutputUntil(tutor, Loaded, StartMs));
    // Ann signs up and stands at the exit question when the terminal goes.
    testing_support::sendKeys(tutor, std::string(AnnSignsUp) + "<Esc>\n");
    ASSERT_TRUE(testing_support::readOutputUntil(tutor, "Exit Tallywhirl", StartMs)) << tutor.outText;
    ::kill(tutor.pid, SIGHUP);
    EXPECT_EQ(testing_support::finishTutor(tutor, EndMs), 0) << tutor.errText;
    EXPECT_NE(tutor.outText.find("\"op\":\"save\",\"ok\":1"), std::string::npos);
    EXPECT_TRUE(robustness::sameBytes(robustness::readBytes(path), files.withAnn));
}

// Sessions that save again and again (each Add set, answered wrong, adds 4 problems tried), killed at
// random moments, each followed by a start that ends at the title.
TEST_F(SharedRecords, AHundredKillsAtRandomMomentsLeaveAWholeFileAndTheNextStartCleansUp) {
    std::string session = AnnSignsUp;
    const std::string addSet =
        "2 1 9 9 <Enter> 9 8 <Enter> <Space> 9 9 <Enter> 9 8 <Enter> <Space> 9 9 <Enter> "
        "9 8 <Enter> <Space> 9 9 <Enter> 9 8 <Enter> <Space> <Esc> ";
    for (int i = 0; i < 6; ++i) session += addSet + "<Esc> n y ";
    session += "<Esc> y\n";

    // Every file the session's saves put in place, from the same session run here.
    robustness::saveWatch() = robustness::SaveWatch{path, {}, {}, {}};
    setRecordsPath(path.c_str());
    pc::files::fileOps().rename = robustness::watchedRename;
    resetProgramState();
    const testing_support::SessionResult reference = testing_support::runSession(session, runProgram);
    pc::files::fileOps() = pc::files::systemFileOps();
    setRecordsPath("TW12RECS.DAT");
    ASSERT_EQ(reference.status, 0);
    std::vector<Bytes> whole = robustness::saveWatch().landed;
    ASSERT_EQ(whole.size(), 7u);
    whole.push_back(files.starting);
    const auto isWhole = [&](const Bytes& file) {
        return std::find(whole.begin(), whole.end(), file) != whole.end();
    };
    // How long a whole session takes here, to spread the kills over it.
    robustness::writeBytes(path, files.starting);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(runScripted(session), 0);
    const int sessionUs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
            .count());

    constexpr int Lanes = 4;
    constexpr int KillsPerLane = 25;
    int leftBehind[Lanes] = {};
    int broken[Lanes] = {};
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < Lanes; ++lane) {
        lanes.emplace_back([&, lane] {
            const std::string folder = directory + "/lane" + std::to_string(lane);
            std::filesystem::create_directory(folder);
            const std::string records = folder + "/TW12RECS.DAT";
            const std::string script = folder + "/../session" + std::to_string(lane) + ".keys";
            robustness::writeBytes(script, Bytes(session.begin(), session.end()));
            std::mt19937 random(static_cast<unsigned>(1234 + lane));
            std::uniform_int_distribution<int> moment(0, sessionUs);
            for (int kill = 0; kill < KillsPerLane; ++kill) {
                // Each session starts from the starting file, so its saves are the reference's.
                robustness::writeBytes(records, files.starting);
                ::unlink((folder + "/TW12RECS.BAK").c_str());
                TutorProcess tutor = testing_support::startTutor(
                    {"--headless", "--records", records, "--keys", script}, folder);
                // The one wait on the clock: the random moment of the kill itself.
                std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
                testing_support::killTutor(tutor);
                std::vector<std::string> entries = testing_support::directoryEntries(folder);
                for (const std::string& name : entries) {
                    leftBehind[lane] +=
                        name.rfind(".TW12RECS.", 0) == 0 && name != ".TW12RECS.DAT.lock" ? 1 : 0;
                }
                broken[lane] += isWhole(robustness::readBytes(records)) ? 0 : 1;
                TutorProcess next = testing_support::startTutor(
                    {"--headless", "--records", records, "--keys", "/dev/null"}, folder);
                const int nextStatus = testing_support::finishTutor(next, EndMs);
                if (nextStatus != 3) {
                    ++broken[lane];  // it must start, and end at the title for want of keys
                    ADD_FAILURE() << "status " << nextStatus << ": " << next.errText;
                }
                entries = testing_support::directoryEntries(folder);
                std::sort(entries.begin(), entries.end());
                const bool clean = entries == std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"} ||
                                   entries == std::vector<std::string>{"TW12RECS.DAT"};
                const Bytes backup = robustness::readBytes(folder + "/TW12RECS.BAK");
                if (!clean || !isWhole(robustness::readBytes(records)) ||
                    (entries.size() == 2 && !isWhole(backup))) {
                    ++broken[lane];
                    std::string listed;
                    for (const std::string& name : entries) listed += " " + name;
                    ADD_FAILURE() << "left:" << listed;
                }
            }
        });
    }
    for (std::thread& lane : lanes) lane.join();
    int left = 0;
    for (int lane = 0; lane < Lanes; ++lane) {
        EXPECT_EQ(broken[lane], 0) << "lane " << lane;
        left += leftBehind[lane];
    }
    // Kills land inside saves often enough that the clean-up is exercised.
    RecordProperty("temporaryFilesLeftByKills", left);
    std::printf("%d of %d kills left a temporary file beside the records\n", left, Lanes * KillsPerLane);
}

}  // namespace
