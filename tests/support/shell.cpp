/*
 * Starts the command through a pipe, gathers its output until the pipe ends, then closes the pipe
 * to obtain the exit status.
 */
#include "support/shell.h"

#include <sys/wait.h>

#include <cstdio>

namespace testing_support {

ShellRun runShell(const std::string& command) {
    ShellRun ran;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return ran;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) ran.out.append(chunk, got);
    const int raw = ::pclose(pipe);
    ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return ran;
}

}  // namespace testing_support
