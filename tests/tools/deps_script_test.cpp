// tools/deps.sh with the package tools replaced by stand-ins on PATH: which packages it asks for (only
// the run's from tools/run), and that it goes through sudo when not root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/files.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeScript(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
}

class DepsScript : public ::testing::Test {
protected:
    void SetUp() override {
        bin = testing_support::makeTempDirectory("tw-deps");
        ASSERT_FALSE(bin.empty());
        log = bin + "/log";
        // Nothing is installed; apt-get and sudo write down how they were called.
        writeScript(bin + "/dpkg-query", "exit 1");
        writeScript(bin + "/apt-get", "echo \"apt-get $*\" >> '" + log + "'");
        writeScript(bin + "/sudo", "echo \"sudo $1\" >> '" + log + "'; exec \"$@\"");
    }
    void TearDown() override { std::filesystem::remove_all(bin); }

    // Runs tools/deps.sh with the arguments as the user with the id; its status.
    int runDeps(const std::string& arguments, int uid) {
        writeScript(bin + "/id", "echo " + std::to_string(uid));
        const std::string command = "PATH='" + bin +
                                    ":/usr/bin:/bin' bash '" TALLYWHIRL_SOURCE_DIR "/tools/deps.sh' " +
                                    arguments + " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    std::string bin;
    std::string log;
};

TEST_F(DepsScript, TheRunAsksOnlyForWhatBuildingAndRunningNeedThroughSudoWhenNotRoot) {
    ASSERT_EQ(runDeps("run", 1000), 0);
    const std::string calls = readText(log);
    EXPECT_NE(calls.find("sudo apt-get"), std::string::npos) << calls;
    EXPECT_NE(calls.find("apt-get install -y -qq build-essential cmake pkg-config libsdl2-dev libpng-dev "
                         "libespeak-ng-dev libespeak-ng1 espeak-ng-data\n"),
              std::string::npos)
        << calls;
    EXPECT_EQ(calls.find("gtest"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("xvfb"), std::string::npos) << calls;
}

TEST_F(DepsScript, TheTestsAskForEverythingAndRootNeedsNoSudo) {
    ASSERT_EQ(runDeps("", 0), 0);
    const std::string calls = readText(log);
    EXPECT_EQ(calls.find("sudo"), std::string::npos) << calls;
    for (const char* package :
         {"libsdl2-dev", "libgtest-dev", "libbenchmark-dev", "xvfb", "hershey-fonts-data"}) {
        EXPECT_NE(calls.find(package), std::string::npos) << package << " in " << calls;
    }
}

TEST_F(DepsScript, WithoutSudoANonRootUserIsToldWhatToInstall) {
    std::remove((bin + "/sudo").c_str());
    // Only the stand-ins and the shell's own directory: no sudo to be found anywhere.
    writeScript(bin + "/id", "echo 1000");
    const std::string err = bin + "/err";
    const std::string command = "PATH='" + bin +
                                "' /bin/bash '" TALLYWHIRL_SOURCE_DIR "/tools/deps.sh' run 2>'" + err +
                                "' >/dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_NE(readText(err).find("apt-get install build-essential"), std::string::npos) << readText(err);
    EXPECT_EQ(readText(log), "");
}

}  // namespace
