// The executable's command line: parsing it into the host settings, the usage line and the help text.
#pragma once

#include <string>

#include "platform/hosts/options.h"

// Parses argv; false with a message in error for a bad option (the caller prints usage, exits 64).
bool parseHostOptions(int argc, char** argv, pc::HostOptions& options, std::string& error);
// The usage line and the help text.
const char* usageLine();
const char* helpText();
