// A test fixture whose records file lives in a fresh temporary directory: the records path points at
// it, the program state starts afresh, and everything is put back (and the directory removed) after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/files.h"
#include "support/files.h"
#include "toolkit/drawing_state.h"

namespace testing_support {

class RecordsDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProgramState();
        resetDrawingState();
        directory = makeTempDirectory("tw-records");
        ASSERT_FALSE(directory.empty());
        path = directory + "/TW12RECS.DAT";
        setRecordsPath(path.c_str());
        pc::files::fileOps() = pc::files::systemFileOps();
    }

    void TearDown() override {
        pc::files::fileOps() = pc::files::systemFileOps();
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
        setRecordsPath("TW12RECS.DAT");
        resetProgramState();
        resetDrawingState();
    }

    std::string directory;
    std::string path;
};

}  // namespace testing_support
