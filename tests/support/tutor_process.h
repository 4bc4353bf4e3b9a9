// The tutor's executable run as a process of its own, for what only separate processes show: two
// tutors on one records file, a tutor killed or hung up on, a display that goes away. Every wait is on
// the process's pipes or its end, bounded by a timeout, never a sleep.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

struct TutorProcess {
    pid_t pid = -1;
    int keys = -1;    // its standard input (for --keys -), until closeKeys
    int out = -1;     // its standard output (the trace, with --trace /dev/stdout)
    int err = -1;     // its standard error
    int exitFd = -1;  // becomes readable when it ends
    std::string outText;
    std::string errText;
};

// Starts TALLYWHIRL_BINARY with the arguments, in directory, with environment additions ("NAME=value")
// on top of this process's environment.
TutorProcess startTutor(const std::vector<std::string>& arguments, const std::string& directory = ".",
                        const std::vector<std::string>& environment = {});
// Reads its output until outText holds needle count times (true), it ends, or timeoutMs pass.
bool readOutputUntil(TutorProcess& tutor, const std::string& needle, int timeoutMs, size_t count = 1);
void sendKeys(TutorProcess& tutor, const std::string& keys);
void closeKeys(TutorProcess& tutor);
// Waits at most timeoutMs for its end (then kills it), reading all it writes; its exit status, or -1
// when a signal ended it (or it had to be killed).
int finishTutor(TutorProcess& tutor, int timeoutMs);
// Ends it with SIGKILL at once and collects it.
void killTutor(TutorProcess& tutor);

}  // namespace testing_support
