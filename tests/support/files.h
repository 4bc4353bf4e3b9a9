// Small file helpers for tests: whole files as bytes, directory listings, fresh temporary directories.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<uint8_t>;

// The whole file (empty when it cannot be read).
Bytes readBytes(const std::string& path);
// Replaces the file with the bytes.
void writeBytes(const std::string& path, const Bytes& bytes);
// The names in a directory, without "." and "..".
std::vector<std::string> directoryEntries(const std::string& directory);
// A new empty directory under the system's temporary directory, named prefix-XXXXXX; empty on failure.
std::string makeTempDirectory(const char* prefix);

}  // namespace testing_support
