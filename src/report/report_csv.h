// The progress report as a CSV table made from a records image (RFC 4180: CRLF line ends, fields
// quoted where they need it, UTF-8 text). A header row, then one row per signed-in student and
// tracked category: first name, last name, category, level, highest level, right, tried.
#pragma once

#include <cstdint>
#include <string>

#include "model/program_state.h"

std::string reportCsv(const uint8_t (&image)[RecordsImageBytes]);
