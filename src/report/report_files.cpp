#include "report/report_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/records.h"
#include "platform/files.h"
#include "report/report_csv.h"

namespace {

std::string reason(int error) {
    return std::strerror(error != 0 ? error : EIO);
}

std::string directoryOf(const std::string& file) {
    const std::string parent = std::filesystem::path(file).parent_path().string();
    return parent.empty() ? "." : parent;
}

std::string joined(const std::string& directory, const char* name) {
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Whether a report file may be written under this name; a message when not.
bool mayWrite(const std::string& output, const std::string& recordsFile, std::string& message) {
    struct stat info {};
    if (::lstat(output.c_str(), &info) != 0)
        return true;  // not there yet
    std::error_code error;
    if (std::filesystem::equivalent(output, recordsFile, error)) {
        message = "The report would overwrite the records file " + recordsFile + "; nothing was written.";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        message = output + " is not a plain file (a link, a directory or a device); nothing was written.";
        return false;
    }
    return true;
}

bool writeText(const std::string& path, const std::string& text, std::string& message) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (pc::files::writeFileSafely(path.c_str(), bytes, text.size(), pc::files::WriteMode::Replace) ==
        pc::files::FileResult::Ok) {
        return true;
    }
    message = "Cannot write " + path + ": " + reason(pc::files::lastError()) + ".";
    return false;
}

}  // namespace

bool writeReportFiles(const std::string& recordsFile, const std::string& outDirectory, const ReportDate& date,
                      std::string& message) {
    // Image bytes a short file does not supply read as zero, as they do at start-up.
    uint8_t image[RecordsImageBytes] = {};
    if (!readRecordsImage(recordsFile.c_str(), image)) {
        message = "Cannot read the records file " + recordsFile + ": " + reason(pc::files::lastError()) + ".";
        return false;
    }
    const std::string directory = outDirectory.empty() ? directoryOf(recordsFile) : outDirectory;
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        message = "The report directory " + directory + " does not exist or is not a directory.";
        return false;
    }
    const std::string htmlPath = joined(directory, ReportHtmlName);
    const std::string csvPath = joined(directory, ReportCsvName);
    if (!mayWrite(htmlPath, recordsFile, message) || !mayWrite(csvPath, recordsFile, message))
        return false;
    if (!writeText(htmlPath, reportHtml(image, date), message))
        return false;
    if (!writeText(csvPath, reportCsv(image), message))
        return false;
    message = "Wrote " + htmlPath + " and " + csvPath + ".";
    return true;
}
