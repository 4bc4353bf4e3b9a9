/*
 * Keeps the path and the last failure in two file-local variables; a pointer from recordsPath()
 * may dangle after the next setRecordsPath().
 */
#include "model/records_path.h"

#include <string>

namespace {

constexpr const char* DefaultRecordsPath = "TW12RECS.DAT";
std::string recordsFilePath = DefaultRecordsPath;
RecordsFailure lastFailure;

}  // namespace

const char* recordsPath() {
    return recordsFilePath.c_str();
}

void setRecordsPath(const char* path) {
    // Null or empty restores the default, so the path is never empty.
    recordsFilePath = (path == nullptr || *path == '\0') ? DefaultRecordsPath : path;
}

RecordsFailure lastRecordsFailure() {
    return lastFailure;
}

void setLastRecordsFailure(RecordsFailure failure) {
    lastFailure = failure;
}
