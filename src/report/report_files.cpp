/*
 * Collects records files into a ReportInput and writes the report made from it. readReportInput
 * turns each given path into files, with folderFiles expanding a folder, and readOne loads them
 * one at a time, so the given order is kept. writeReportFiles settles the output directory, asks
 * mayWrite about both names, renders both texts in memory and only then hands them to one joint
 * write. Both entry points stop at the first failure and leave its text in message.
 */
#include "report/report_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/records.h"
#include "model/records_messages.h"
#include "platform/files.h"
#include "report/report_csv.h"
#include "report/report_html.h"

namespace {

// strerror(0) would describe success inside a failure message, so an error of 0 is reported as
// EIO.
std::string reason(int error) {
    return std::strerror(error != 0 ? error : EIO);
}

std::string directoryOf(const std::string& file) {
    // A bare name has an empty parent: "data/A.DAT" gives "data", "A.DAT" gives ".".
    const std::string parent = std::filesystem::path(file).parent_path().string();
    return parent.empty() ? "." : parent;
}

std::string joined(const std::string& directory, const std::string& name) {
    // back() needs a directory that is not empty: folderFiles passes a path that is_directory
    // accepted, and writeReportFiles falls back to ".".
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool endsInDat(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return end == ".DAT";
}

// The records files of a folder, by name; false with a message when it cannot be listed or has none.
bool folderFiles(const std::string& folder, std::vector<std::string>& files, std::string& message) {
    std::error_code error;
    std::vector<std::string> names;
    // Failure to open the folder or to read on arrives in error instead of being thrown. It ends
    // the loop and fails the whole folder below, even when some names were already found.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // Hidden files are no one's records (a copy from some machines brings "._NAME" files along).
        if (name[0] != '.' && endsInDat(name) && it->is_regular_file(typeError))
            names.push_back(name);
    }
    if (error) {
        message = "cannot read the folder " + fullPathOf(folder.c_str()) + ": " + error.message() + ".";
        return false;
    }
    if (names.empty()) {
        message = "the folder " + fullPathOf(folder.c_str()) +
                  " holds no records files (no file name in it ends in .DAT).\n"
                  "give the records files themselves with --records FILE, or a folder that holds them.";
        return false;
    }
    // directory_iterator gives names in no fixed order. Sorting makes the file order, and with it
    // the student numbers, repeatable; it goes by byte value, so B.DAT comes before a.dat.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) files.push_back(joined(folder, name));
    return true;
}

std::string readFailure(const std::string& path, int error, bool defaultFile) {
    std::string text = recordsOpenFailure(path.c_str(), error) + ".\n";
    switch (error) {
        case ENOENT:
            text += defaultFile
                        ? "run the report in the folder that holds the tutor's TW12RECS.DAT, or name "
                          "the records file (or a folder of them) with --records."
                        : "check the name given with --records: it takes a records file, or a folder "
                          "of records files (the tutor keeps its records in TW12RECS.DAT in the folder "
                          "it runs in).";
            break;
        case EACCES:
        case EPERM:
            text += "let this user read it, for example: chmod u+r " + shellQuoted(path.c_str());
            break;
        default:
            text += "check the file and the disk it is on; nothing was written.";
            break;
    }
    return text;
}

bool readOne(const std::string& path, bool defaultFile, ReportInput& input, std::string& message) {
    // equivalent compares the files themselves, not the spelling, so A.DAT, ./A.DAT and a link to
    // it all match. If it fails it gives false, and the read below reports the trouble.
    for (const ReportFile& file : input.files) {
        std::error_code error;
        if (std::filesystem::equivalent(file.path, path, error))
            return true;  // named twice: its students once
    }
    ReportFile file;
    file.path = path;
    file.name = path;
    RecordsRead read;
    if (!readRecordsImage(path.c_str(), file.image, &read)) {
        message = readFailure(path, pc::files::lastError(), defaultFile);
        return false;
    }
    const std::string size = recordsSizeWarning(path.c_str(), read.fileBytes, read.usedBytes, read.imageBytes,
                                                read.readLimitReached);
    if (!size.empty())
        file.warnings.push_back(size);
    // Decoded only for the control byte check; the report keeps the image, which reportStudents
    // decodes again.
    StudentRecord records[StudentSlotCount];
    decodeRecords(file.image, records);
    const std::string control = controlBytesWarning(path.c_str(), records);
    if (!control.empty())
        file.warnings.push_back(control);
    input.files.push_back(std::move(file));
    return true;
}

// Whether a report file may be written under this name; a message when not.
bool mayWrite(const std::string& output, const ReportInput& input, std::string& message) {
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link shows as a link and fails the S_ISREG
    // test below, where stat would have followed it.
    if (::lstat(output.c_str(), &info) != 0)
        return true;  // not there yet
    // Runs before the plain-file test so that a link to a records file gets the message naming
    // that file.
    for (const ReportFile& file : input.files) {
        std::error_code error;
        if (std::filesystem::equivalent(output, file.path, error)) {
            message = "The report would overwrite the records file " + file.path + "; nothing was written.";
            return false;
        }
    }
    if (!S_ISREG(info.st_mode)) {
        message = output + " is not a plain file (a link, a directory or a device); nothing was written.";
        return false;
    }
    return true;
}

}  // namespace

bool readReportInput(const std::vector<std::string>& records, ReportInput& input, std::string& message) {
    const bool defaultFile = records.empty();
    const std::vector<std::string> given = defaultFile ? std::vector<std::string>{recordsPath()} : records;
    for (const std::string& path : given) {
        std::error_code error;
        std::vector<std::string> files;
        if (std::filesystem::is_directory(path, error)) {
            if (!folderFiles(path, files, message))
                return false;
        } else {
            // A path that does not exist also comes here, so readOne produces the message for it.
            files.push_back(path);
        }
        for (const std::string& file : files) {
            if (!readOne(file, defaultFile, input, message))
                return false;
        }
    }
    // Needs the full list, since a file's name depends on whether another one shares it.
    nameReportFiles(input.files);
    return true;
}

bool writeReportFiles(const ReportInput& input, const std::string& outDirectory, std::string& message) {
    const std::string directory = !outDirectory.empty() ? outDirectory
                                  : input.files.empty() ? "."
                                                        : directoryOf(input.files[0].path);
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        message = "The report directory " + directory + " does not exist or is not a directory.";
        return false;
    }
    const std::string htmlPath = joined(directory, ReportHtmlName);
    const std::string csvPath = joined(directory, ReportCsvName);
    // Both names are checked before anything is rendered or written, so a refusal of the second
    // leaves the first untouched.
    if (!mayWrite(htmlPath, input, message) || !mayWrite(csvPath, input, message))
        return false;
    const std::string html = reportHtml(input);
    const std::string csv = reportCsv(input);
    // These entries only point into the strings above, which must stay alive and unchanged until
    // the write returns.
    const pc::files::FileContent files[] = {
        {htmlPath.c_str(), reinterpret_cast<const uint8_t*>(html.data()), html.size()},
        {csvPath.c_str(), reinterpret_cast<const uint8_t*>(csv.data()), csv.size()},
    };
    size_t failed = 0;
    const pc::files::FileResult result = pc::files::writeFilesTogether(files, 2, failed);
    // failed is the index of the file that could not be written; 2, one past the last, means both
    // are in place and only the directory flush failed. That still returns false.
    if (result != pc::files::FileResult::Ok && failed == 2) {
        message = "Wrote " + htmlPath + " and " + csvPath +
                  ", but the directory could not be flushed to disk: " + reason(pc::files::lastError()) + ".";
        return false;
    }
    if (result != pc::files::FileResult::Ok) {
        const std::string path = failed == 0 ? htmlPath : csvPath;
        message = "Cannot write " + path + ": " +
                  (result == pc::files::FileResult::ReadOnly ? std::string("it is read-only")
                                                             : reason(pc::files::lastError())) +
                  "; neither report file was changed.";
        return false;
    }
    message = "Wrote " + htmlPath + " and " + csvPath + ".";
    return true;
}
