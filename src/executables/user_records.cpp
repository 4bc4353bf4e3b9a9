#include "executables/user_records.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Makes every missing folder of path; the last one with mode, the ones above it as the user's
// umask allows. False with errno set when one cannot be made or is not a folder.
bool makeFolders(const std::string& path, mode_t mode) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string above = path.substr(0, slash);
        if (::mkdir(above.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

}  // namespace

bool userRecordsPath(bool create, std::string& path, std::string& error) {
    std::string base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            error = "--user-records: neither XDG_DATA_HOME nor HOME names a folder; use --records FILE";
            return false;
        }
        base = std::string(home) + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string folder = base + "/tallywhirl";
    if (create && !makeFolders(folder, 0700)) {
        error = "cannot make the folder " + folder + " for the records: " + std::strerror(errno);
        return false;
    }
    path = folder + "/TW12RECS.DAT";
    return true;
}
