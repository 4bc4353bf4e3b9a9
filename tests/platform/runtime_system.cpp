/*
 * Checks how a program ends: exit and its routines, quit requests, quit signals and the critical
 * error handler. The fake host's terminate throws Terminated, which lets a test run code that
 * would end the process and read the status it ended with.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/runtime_fake_host.h"
#include "platform/trace.h"

namespace {

using runtime_test::Terminated;

// The routines are lambdas without captures, so they report through this shared list. It outlives
// a test, which is why SetUp clears it.
std::vector<std::string>& ran() {
    static std::vector<std::string> names;
    return names;
}

class RuntimeSystem : public ::testing::Test {
protected:
    void SetUp() override {
        runtime_test::resetOnFakeHost();
        ran().clear();
    }
    void TearDown() override { pc::trace::close(); }

    // Runs body and returns the status carried by the exception. A body that simply returns is
    // recorded as a failure, and -1 is handed back.
    static int exitStatusOf(void (*body)()) {
        try {
            body();
        } catch (const Terminated& t) {
            return t.status;
        }
        ADD_FAILURE() << "the program did not end";
        return -1;
    }
};

TEST_F(RuntimeSystem, ExitRunsTheAtExitRoutinesMostRecentFirstThenTerminates) {
    pc::atexit([] { ran().push_back("first"); });
    pc::atexit([] { ran().push_back("second"); });
    pc::atexit([] { ran().push_back("third"); });
    EXPECT_EQ(exitStatusOf([] { pc::exit(1); }), 1);
    EXPECT_EQ(ran(), (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(pc::trace::capturedLines(), (std::vector<std::string>{R"({"ev":"exit","t":0,"status":1})"}));
}

TEST_F(RuntimeSystem, AnAtExitRoutineCallingExitRunsNothingTwice) {
    pc::atexit([] { ran().push_back("outer"); });
    pc::atexit([] {
        ran().push_back("calls exit");
        pc::exit(7);
    });
    // The inner exit carries on with the routines still to run and its status replaces the first:
    // 7, not 1.
    EXPECT_EQ(exitStatusOf([] { pc::exit(1); }), 7);
    EXPECT_EQ(ran(), (std::vector<std::string>{"calls exit", "outer"}));
    EXPECT_EQ(pc::trace::capturedLines().size(), 1u);
}

TEST_F(RuntimeSystem, CriticalErrorHandlerAnswersForTheProgram) {
    EXPECT_EQ(pc::raiseHardError(0x8000), pc::HardReturn) << "no handler: the call fails back";
    static unsigned seen = 0;
    pc::harderr([](unsigned word) {
        seen = word;
        return (word & 0x8000) ? int(pc::HardReturn) : int(pc::HardRetry);
    });
    EXPECT_EQ(pc::raiseHardError(0x0001), pc::HardRetry);
    EXPECT_EQ(seen, 0x0001u);
    EXPECT_EQ(pc::raiseHardError(0x8000), pc::HardReturn);
    EXPECT_EQ(seen, 0x8000u);
}

TEST_F(RuntimeSystem, QuitRequestRunsTheQuitRoutineOrEndsWithZero) {
    EXPECT_EQ(exitStatusOf([] { pc::handleQuitRequest(); }), 0);

    // The second case needs a machine that has not already gone through an exit.
    pc::resetMachine(pc::Adapter{}, &runtime_test::fakeHost());
    static int calls = 0;
    pc::onQuitRequest([] {
        ++calls;
        pc::exit(4);
    });
    EXPECT_EQ(exitStatusOf([] { pc::handleQuitRequest(); }), 4);
    EXPECT_EQ(calls, 1);
}

TEST_F(RuntimeSystem, QuitSignalsRaiseTheFlagThatHandlingClears) {
    struct sigaction oldInt = {}, oldTerm = {}, oldHup = {};
    // Signal handling belongs to the whole process, so the old settings are saved here and put
    // back at the end.
    sigaction(SIGINT, nullptr, &oldInt);
    sigaction(SIGTERM, nullptr, &oldTerm);
    sigaction(SIGHUP, nullptr, &oldHup);
    // Installing leaves an ignored SIGHUP alone, and the test run may itself have been started
    // that way. Without this line the SIGHUP round could fail.
    signal(SIGHUP, SIG_DFL);
    pc::installQuitSignals();
    EXPECT_FALSE(pc::quitSignalled());
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::raise(signal);
        // raise returns after the handler has run, so the flag can be read at once.
        EXPECT_TRUE(pc::quitSignalled()) << signal;
        EXPECT_EQ(exitStatusOf([] { pc::handleQuitRequest(); }), 0);
        EXPECT_FALSE(pc::quitSignalled());
    }
    // A run started to outlive its terminal (nohup) keeps SIGHUP ignored.
    signal(SIGHUP, SIG_IGN);
    pc::installQuitSignals();
    struct sigaction hup = {};
    sigaction(SIGHUP, nullptr, &hup);
    EXPECT_EQ(hup.sa_handler, SIG_IGN);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGHUP, &oldHup, nullptr);
}

}  // namespace
