// --user-records: the records of an installed tutor in the user's data folder, made at the first
// start, found again at the next, reported on without being made, and never together with --records.
#include "executables/user_records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/files.h"
#include "support/shell.h"

namespace {

using Ran = testing_support::ShellRun;

// The tutor run with the environment given before it (VAR=VALUE ... or env -u VAR).
Ran run(const std::string& environment, const std::string& arguments) {
    // The environment part is left unquoted so that the shell splits it into the env command and
    // its settings, which means callers must quote any path inside it or in the arguments. The
    // final 2>&1 puts error messages into the same text as normal output, where the tests search
    // for them.
    const std::string command = environment + " '" + TALLYWHIRL_BINARY + "' " + arguments + " 2>&1";
    return testing_support::runShell(command);
}

std::string textOf(const std::string& path) {
    const testing_support::Bytes bytes = testing_support::readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A path that can't be examined gives -1, which keeps a missing file apart from an empty one of
// size 0. Directories work too, so the tests use -1 to show that no folder was made.
long long sizeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

class UserRecords : public testing::Test {
protected:
    // Members are initialized in the order they are declared, so dir must stay above scriptPath,
    // which is built from it.
    std::string dir = testing_support::makeTempDirectory("tw-user-records");
    std::string scriptPath = dir + "/keys";

    // Opening with "w" empties the file, so a second call replaces the earlier keys under the same
    // path. A failed ASSERT here leaves only this helper, not the test that called it.
    void writeScript(const std::string& keys) {
        std::FILE* f = std::fopen(scriptPath.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(keys.c_str(), f);
        std::fclose(f);
    }
};

TEST_F(UserRecords, TheFirstStartMakesTheFolderAndTheFileAndTheNextFindsTheStudent) {
    // Neither this folder nor the one below it exists yet, so the first start has to make both
    // levels.
    const std::string data = dir + "/data";
    const std::string env = "env XDG_DATA_HOME='" + data + "'";
    writeScript("<Space> \"Ann\" <Enter> \"Lee\" <Enter> y <Esc> <Esc> x");
    const Ran first = run(env, "--headless --user-records --keys '" + scriptPath + "'");
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string records = data + "/tallywhirl/TW12RECS.DAT";
    // The image of three records with a CR before every LF: at least its 1524 bytes.
    EXPECT_GE(sizeOf(records), 1524);
    struct stat info {};
    ASSERT_EQ(::stat((data + "/tallywhirl").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);  // the records name children
    // The next start offers the student stored there.
    writeScript("<Space> y <Esc> <Esc> x");
    // The same XDG_DATA_HOME leads back to the file of the first run. The names are not typed this
    // time, so the trace can show them only if they were read from that file.
    const Ran second =
        run(env, "--headless --user-records --keys '" + scriptPath + "' --trace '" + dir + "/t'");
    ASSERT_EQ(second.status, 0) << second.out;
    const std::string trace = textOf(dir + "/t");
    EXPECT_NE(trace.find("Ann Lee ?"), std::string::npos);
}

TEST_F(UserRecords, WithoutXdgDataHomeTheFolderIsUnderHome) {
    for (const char* dataHome : {"", "relative/path"}) {
        SCOPED_TRACE(dataHome);
        // The length of the value gives each round its own home, home0 for the empty string and
        // home13 for "relative/path", so the second round can't pass on the file the first one
        // made.
        const std::string home = dir + "/home" + std::to_string(std::string(dataHome).size());
        const std::string env = "env HOME='" + home + "' XDG_DATA_HOME='" + dataHome + "'";
        writeScript("<Space> \"Bo\" <Enter> \"Ek\" <Enter> y <Esc> <Esc> x");
        const Ran ran = run(env, "--headless --user-records --keys '" + scriptPath + "'");
        ASSERT_EQ(ran.status, 0) << ran.out;
        EXPECT_GE(sizeOf(home + "/.local/share/tallywhirl/TW12RECS.DAT"), 1524);
    }
    // With both variables removed there is nothing to build a folder from. The run must fail with
    // 1 and name the option that gives the file directly.
    const Ran homeless = run("env -u HOME -u XDG_DATA_HOME", "--headless --user-records");
    EXPECT_EQ(homeless.status, 1);
    EXPECT_NE(homeless.out.find("--records FILE"), std::string::npos) << homeless.out;
}

TEST_F(UserRecords, TheReportReadsTheFileAndMakesNothing) {
    const std::string data = dir + "/data";
    const Ran missing =
        run("env XDG_DATA_HOME='" + data + "'", "--report --user-records --out '" + dir + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find(data + "/tallywhirl/TW12RECS.DAT"), std::string::npos) << missing.out;
    // The check is on the parent folder, so it covers both levels that a normal start would make.
    EXPECT_EQ(sizeOf(data), -1);  // no folder made for a report
    writeScript("<Space> \"Ann\" <Enter> \"Lee\" <Enter> y <Esc> <Esc> x");
    ASSERT_EQ(run("env XDG_DATA_HOME='" + data + "'", "--headless --user-records --keys '" + scriptPath + "'")
                  .status,
              0);
    // Only now, after a tutor run has stored a student under the same data home, can the report
    // succeed and write its CSV into the --out folder.
    const Ran report = run("env XDG_DATA_HOME='" + data + "'", "--report --user-records --out '" + dir + "'");
    EXPECT_EQ(report.status, 0) << report.out;
    EXPECT_NE(textOf(dir + "/tallywhirl-report.csv").find("Ann"), std::string::npos);
}

TEST_F(UserRecords, TogetherWithRecordsIsAUsageError) {
    // The data home is the existing temporary folder itself, so a folder made by mistake would be
    // dir/tallywhirl. Its absence below shows the conflict was found before anything was created.
    // Exit status 64 is EX_USAGE of sysexits.h.
    const Ran ran = run("env XDG_DATA_HOME='" + dir + "'", "--user-records --records '" + dir + "/x.DAT'");
    EXPECT_EQ(ran.status, 64);
    EXPECT_NE(ran.out.find("--user-records"), std::string::npos);
    EXPECT_EQ(sizeOf(dir + "/tallywhirl"), -1);
}

TEST(UserRecordsPath, FollowsTheBaseDirectoryRules) {
    // The value is copied into a string because a pointer from getenv may not outlive the setenv
    // calls below. This test changes the environment of the test process itself, not of a child.
    const std::string saved = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    std::string path, error;
    ::setenv("XDG_DATA_HOME", "/srv/data/", 1);
    // The trailing slash of the variable must not be doubled in the joined path.
    ASSERT_TRUE(userRecordsPath(false, path, error));
    EXPECT_EQ(path, "/srv/data/tallywhirl/TW12RECS.DAT");
    ::setenv("HOME", "/home/ann", 1);
    ::setenv("XDG_DATA_HOME", "data", 1);  // relative: ignored, as the rules say
    ASSERT_TRUE(userRecordsPath(false, path, error));
    EXPECT_EQ(path, "/home/ann/.local/share/tallywhirl/TW12RECS.DAT");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", saved.c_str(), 1);
}

}  // namespace
