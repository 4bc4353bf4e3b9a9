// A shell command run to its end, for tests that start the tutor's executable as a user would.
#pragma once

#include <string>

namespace testing_support {

struct ShellRun {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;  // what it wrote on standard output (and standard error where the command joins it)
};

// Runs command with /bin/sh and waits for it.
ShellRun runShell(const std::string& command);

}  // namespace testing_support
