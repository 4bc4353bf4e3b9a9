// The manual page names every option the tutor's help names, so a new option is documented where a
// Debian user looks first.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "executables/command_line.h"

TEST(ManualPage, NamesEveryOptionOfTheHelp) {
    std::ifstream in(std::string(TALLYWHIRL_SOURCE_DIR) + "/packaging/tallywhirl.6");
    ASSERT_TRUE(in.good());
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string help = helpText();
    const std::regex option("--([a-z][a-z0-9-]*)");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    names.erase("name");  // "--name VALUE", how a value follows an option
    ASSERT_GE(names.size(), 15u);
    for (const std::string& name : names) {
        // roff writes a hyphen of an option as \-.
        std::string roff = "\\-\\-";
        for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(roff), std::string::npos) << "--" << name << " is not in packaging/tallywhirl.6";
    }
}
