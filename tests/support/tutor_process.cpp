/*
 * Runs the executable as a child with its three standard streams on pipes. startTutor fills the
 * TutorProcess that the later calls share: sendKeys and closeKeys work on the input pipe, while
 * readOutputUntil and finishTutor wait through pump, which appends what arrives to outText and
 * errText. A descriptor of -1 means closed, and the helpers rely on that. finishTutor collects the
 * child and closes what is still open, so it comes last, directly or through killTutor.
 */
#include "support/tutor_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace testing_support {

namespace {

// A steady clock, so that setting the system time cannot move a deadline.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Takes the descriptor by reference and leaves -1 behind, so a second call does nothing and pump
// stops polling that pipe.
void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Reads what is there on the pipe; false at its end.
bool drain(int& fd, std::string& into) {
    char buffer[8192];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
        into.append(buffer, static_cast<size_t>(got));
        return true;
    }
    // An interrupted or empty read is not the end: the pipe stays open and the next round tries
    // again.
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    closeFd(fd);
    return false;
}

// One round of waiting on the output pipes and the end, at most timeoutMs; false once it has ended
// and its pipes are read to their end.
bool pump(TutorProcess& tutor, int timeoutMs) {
    pollfd fds[3];
    int count = 0;
    if (tutor.out >= 0)
        fds[count++] = pollfd{tutor.out, POLLIN, 0};
    if (tutor.err >= 0)
        fds[count++] = pollfd{tutor.err, POLLIN, 0};
    if (count == 0)
        return false;
    // The end alone is not waited for while output remains: the pipes close when it ends.
    if (::poll(fds, static_cast<nfds_t>(count), timeoutMs) <= 0)
        return true;
    for (int i = 0; i < count; ++i) {
        // A hang-up counts as ready too. When the writer is gone and nothing is left, it may be
        // the sole sign, and drain must still read the end of file to close the descriptor.
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        if (fds[i].fd == tutor.out)
            drain(tutor.out, tutor.outText);
        else
            drain(tutor.err, tutor.errText);
    }
    return true;
}

}  // namespace

TutorProcess startTutor(const std::vector<std::string>& arguments, const std::string& directory,
                        const std::vector<std::string>& environment) {
    TutorProcess tutor;
    // Close-on-exec keeps these ends out of other programs started later, where a stray write end
    // would hold back the end of file. The copies made by dup2 in the child do not inherit the
    // flag.
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return tutor;
    std::vector<std::string> argumentText{TALLYWHIRL_BINARY};
    argumentText.insert(argumentText.end(), arguments.begin(), arguments.end());
    // execve wants arrays of pointers ended by null. They point into argumentText and
    // environmentText, which must not change once the pointers are taken.
    std::vector<char*> argv;
    for (std::string& argument : argumentText) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environmentText;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // An addition replaces the variable of the same name.
        const std::string text = *entry;
        // The comparison includes the equals sign, so an added HOME=x replaces HOME=y but not
        // HOMEDIR=y.
        bool replaced = false;
        for (const std::string& added : environment)
            replaced = replaced || text.compare(0, added.find('=') + 1, added, 0, added.find('=') + 1) == 0;
        if (!replaced)
            environmentText.push_back(text);
    }
    environmentText.insert(environmentText.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& entry : environmentText) envp.push_back(entry.data());
    envp.push_back(nullptr);

    // The strings and arrays are ready before the fork, so the child has no memory to allocate
    // before execve.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // 126 tells the test that the directory could not be entered, 127 below that execve
        // failed. _exit skips the exit handlers and stream buffers inherited from the test.
        if (::chdir(directory.c_str()) != 0)
            ::_exit(126);
        // The test's own handlers and mask are not the tutor's.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGHUP, SIG_DFL);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    tutor.pid = child;
    tutor.keys = in[1];
    tutor.out = out[0];
    tutor.err = err[0];
    // Lets finishTutor wait for the end with poll and a timeout, which waitpid does not offer.
    tutor.exitFd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    return tutor;
}

namespace {

// The search resumes one character further on, so overlapping matches count: "aa" occurs twice in
// "aaa".
size_t occurrences(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

}  // namespace

// Counts over the whole of outText since the start, not just new output. A needle that has already
// been read satisfies the call at once, so waiting for a second one needs count 2.
bool readOutputUntil(TutorProcess& tutor, const std::string& needle, int timeoutMs, size_t count) {
    const int64_t deadline = nowMs() + timeoutMs;
    while (occurrences(tutor.outText, needle) < count) {
        // Worked out anew in each round, so output arriving in small pieces cannot stretch the
        // timeout.
        const int64_t left = deadline - nowMs();
        if (left <= 0 || !pump(tutor, static_cast<int>(left)))
            return occurrences(tutor.outText, needle) >= count;
    }
    return true;
}

void sendKeys(TutorProcess& tutor, const std::string& keys) {
    if (tutor.keys >= 0 && ::write(tutor.keys, keys.data(), keys.size()) < 0)
        closeFd(tutor.keys);
}

void closeKeys(TutorProcess& tutor) {
    closeFd(tutor.keys);
}

// Leaves the input pipe open while it waits, so a child that reads its input to the end needs
// closeKeys first, or it runs into the timeout and is killed.
int finishTutor(TutorProcess& tutor, int timeoutMs) {
    const int64_t deadline = nowMs() + timeoutMs;
    bool ended = false;
    while (!ended) {
        const int64_t left = deadline - nowMs();
        if (left <= 0)
            break;
        if (tutor.out < 0 && tutor.err < 0) {
            // Its output is closed (a child of it may hold it no longer): wait for the end itself.
            pollfd end{tutor.exitFd, POLLIN, 0};
            ended = tutor.exitFd < 0 || ::poll(&end, 1, static_cast<int>(left)) > 0;
            break;
        }
        pump(tutor, static_cast<int>(left));
    }
    int status = 0;
    pid_t reaped = ::waitpid(tutor.pid, &status, WNOHANG);
    // 0 means the child is still running. It is killed and then waited for without a limit, and
    // the -1 reports the kill whatever status came back.
    if (reaped == 0) {
        ::kill(tutor.pid, SIGKILL);
        reaped = ::waitpid(tutor.pid, &status, 0);
        status = -1;
    }
    closeKeys(tutor);
    closeFd(tutor.out);
    closeFd(tutor.err);
    closeFd(tutor.exitFd);
    if (reaped != tutor.pid || status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The child cannot catch SIGKILL, so finishTutor has just the remaining output to read and the
// process to collect. The 5000 ms bound the wait if another process still holds the pipes.
void killTutor(TutorProcess& tutor) {
    ::kill(tutor.pid, SIGKILL);
    finishTutor(tutor, 5000);
}

}  // namespace testing_support
