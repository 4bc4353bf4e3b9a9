// The records of an installed tutor: one file in the user's own data folder (--user-records).
#pragma once

#include <string>

// The records file in the user's data folder, $XDG_DATA_HOME/tallywhirl/TW12RECS.DAT, or
// ~/.local/share/tallywhirl/TW12RECS.DAT when XDG_DATA_HOME is unset, empty or not an absolute path
// (as the XDG base directory rules say). With create, the folders are made (the tutor's own with
// mode 0700: the records name children) when missing. False with a message for the user when no home
// is known or a folder cannot be made.
bool userRecordsPath(bool create, std::string& path, std::string& error);
