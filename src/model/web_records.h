// The browser page's records file from outside: a file a parent loads (from a backup or another
// machine) is checked before it replaces the records kept in the browser.
#pragma once

#include <cstddef>
#include <cstdint>

// Nullptr when the file is a records file the tutor can use: exactly the 1524-byte image of three
// records once its line ends are read back (nothing short, nothing left over), every name field
// NUL-terminated within its width and holding no control bytes. Otherwise the reason, in words for
// the person who chose the file.
const char* checkRecordsUpload(const uint8_t* data, size_t size);
