// The instruction pages on the text screen: the menu page, the seven topic pages in their frame, and
// the keys that show, close and leave them.
#include "options/instructions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc.h"
#include "support/session.h"

using testing_support::eventsOf;
using testing_support::runSession;
using testing_support::SessionResult;
using testing_support::textRow;

namespace {

// The session body returns 0 only once showInstructions has come back, so the tests below read a
// status of 0 as a normal return from the instructions.
SessionResult runInstructions(const std::string& keys) {
    return runSession(keys, [] {
        showInstructions();
        return 0;
    });
}

// Splits the text at each line break and keeps empty lines, so the index of a line is also its
// screen row when the page is written from the top. The page must not be null, as the loop reads
// its first character at once.
std::vector<std::string> linesOf(const char* page) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* c = page; *c != '\0'; ++c) {
        if (*c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += *c;
        }
    }
    // Text after the last break is not added to the result, so the later checks would miss it
    // without this expectation.
    EXPECT_TRUE(line.empty()) << "the page's last line has no line break";
    return lines;
}

// Cuts blanks on the right only: an unused row compares equal to "", while the blanks on the left
// stay and the indentation is checked with the text.
std::string trimmedRow(const pc::TextScreen& text, int row) {
    std::string s = textRow(text, row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// How many times a page with this title line was written (each line is one console write).
int pagesShown(const SessionResult& result, const std::string& title) {
    // A topic title is centred in 80 columns with the division rounding down: RECORDS has 7
    // letters and gets (80 - 7) / 2 = 36 blanks.
    const std::string line = std::string((80 - title.size()) / 2, ' ') + title;
    // The menu's title is not centred. Its 37 characters would get 21 blanks by the rule above but
    // stand after 13, so it needs a line of its own.
    const std::string menuLine = std::string(13, ' ') + title;
    int n = 0;
    // Whole lines are compared, so the menu's entry "2.)  RECORDS" does not count as a showing of
    // the RECORDS page.
    for (const auto& e : eventsOf(result, "console"))
        n += e.text.at("s") == line || e.text.at("s") == menuLine ? 1 : 0;
    return n;
}

TEST(InstructionPages, TheMenuPageListsTheSevenTopics) {
    const SessionResult result = runInstructions("<Esc>");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(trimmedRow(result.text, 0), std::string(13, ' ') + "INSTRUCTIONS FOR PARENTS AND TEACHERS");
    EXPECT_EQ(trimmedRow(result.text, 1), "");
    EXPECT_EQ(trimmedRow(result.text, 6),
              std::string(8, ' ') + "The Num Lock key must be ON if the number key pad is used!");
    const char* const topics[] = {"1.)  GETTING STARTED",
                                  "2.)  RECORDS",
                                  "3.)  LEVELS OF DIFFICULTY",
                                  "4.)  DELETING NAMES",
                                  "5.)  CHANGING NAMES IN WORD PROBLEMS",
                                  "6.)  PROGRAM SPEED",
                                  "7.)  IF YOU NEED ADDITIONAL HELP"};
    // Topics take every other row: the first is on row 8, the seventh on row 20, and the empty row
    // 21 parts it from the prompt on row 22.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(trimmedRow(result.text, 8 + 2 * i), std::string(4, ' ') + topics[i]);
        EXPECT_EQ(trimmedRow(result.text, 9 + 2 * i), "");
    }
    EXPECT_EQ(trimmedRow(result.text, 22), std::string(23, ' ') + "(Select a number or press Esc)");
}

TEST(InstructionPages, EveryTopicPageHasTheSameFrameAndFitsTheScreen) {
    const char* const titles[] = {"GETTING STARTED",
                                  "RECORDS",
                                  "LEVELS OF DIFFICULTY",
                                  "DELETING NAMES",
                                  "CHANGING NAMES IN WORD PROBLEMS",
                                  "PROGRAM SPEED",
                                  "IF YOU NEED ADDITIONAL HELP"};
    for (int page = 1; page <= 7; ++page) {
        SCOPED_TRACE(titles[page - 1]);
        const std::vector<std::string> lines = linesOf(instructionPage(page));
        // The last line ends in a break too, which moves the cursor one row further down. 24 lines
        // and that cursor row fill the 25 rows of the text screen.
        ASSERT_LE(lines.size(), 24u) << "the page would scroll its first line away";
        size_t at = 0;
        while (at < lines.size() && lines[at].empty()) ++at;
        EXPECT_GE(at, 1u);
        EXPECT_LE(at, 4u);
        const std::string title = titles[page - 1];
        // A page of nothing but empty lines would leave no title to read, so the test stops here
        // before indexing it.
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at], std::string((80 - title.size()) / 2, ' ') + title);
        EXPECT_EQ(lines[at + 1], "");
        // Body lines indented by four, then one to seven empty lines, the prompt and an empty line.
        ASSERT_GE(lines.size(), at + 5);
        EXPECT_EQ(lines.back(), "");
        EXPECT_EQ(lines[lines.size() - 2], std::string(32, ' ') + "Press any key");
        // Starts just above the prompt and the closing empty line, then walks up over the empty
        // lines. The title is not empty, so the walk stops there at the latest.
        size_t end = lines.size() - 3;
        int trailing = 0;
        while (lines[end].empty()) {
            ++trailing;
            --end;
        }
        EXPECT_GE(trailing, 1);
        EXPECT_LE(trailing, 7);
        // The body begins two lines below the title, after the empty line checked above, and runs
        // to the last line with text.
        for (size_t i = at + 2; i <= end; ++i) {
            // A line of 80 characters would wrap by itself, and its own break would then use up
            // one more row.
            EXPECT_LT(lines[i].size(), 80u) << lines[i];
            // Every body line, a list's continuation lines among them, stands four blanks in.
            if (!lines[i].empty()) {
                // Searching backwards from position 0 can match only at the start, so this is a
                // test for the prefix. With the next check the indentation is exactly four blanks.
                EXPECT_EQ(lines[i].rfind("    ", 0), 0u) << lines[i];
                EXPECT_NE(lines[i][4], ' ') << lines[i];
            }
        }
    }
    // Repeats the width check from page 0, which the loop above does not visit.
    for (int page = 0; page <= 7; ++page) {
        for (const std::string& line : linesOf(instructionPage(page))) EXPECT_LT(line.size(), 80u) << line;
    }
    EXPECT_EQ(instructionPage(8), nullptr);
    // The product and its records file by their names.
    EXPECT_NE(std::string(instructionPage(1)).find("Tallywhirl 1+2"), std::string::npos);
    EXPECT_NE(std::string(instructionPage(2)).find("TW12RECS.DAT"), std::string::npos);
    EXPECT_NE(std::string(instructionPage(5)).find("You can use UP TO 10 CHARACTERS for each name."),
              std::string::npos);
}

TEST(InstructionPages, ADigitShowsItsPageAnyKeyBringsTheMenuBackAndEscLeaves) {
    const SessionResult page = runInstructions("2");
    // The script runs out on the page: it is on the screen, as written, from the top row.
    const std::vector<std::string> lines = linesOf(instructionPage(2));
    for (size_t row = 0; row < lines.size(); ++row)
        EXPECT_EQ(trimmedRow(page.text, static_cast<int>(row)), lines[row]);

    // The first Esc only closes the page and the second leaves from the menu, so the menu is
    // written twice and the page once.
    const SessionResult back = runInstructions("2 <Esc> <Esc>");
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(pagesShown(back, "INSTRUCTIONS FOR PARENTS AND TEACHERS"), 2);
    EXPECT_EQ(pagesShown(back, "RECORDS"), 1);
    EXPECT_TRUE(eventsOf(back, "end").empty());
    EXPECT_EQ(trimmedRow(back.text, 0), std::string(13, ' ') + "INSTRUCTIONS FOR PARENTS AND TEACHERS");

    // Each of the seven pages, closed by a different key.
    const SessionResult all = runInstructions("1 x 2 <Enter> 3 <Space> 4 7 5 <F1> 6 0 7 <Esc> <Esc>");
    // On a page a digit is just a closing key: in "4 7" the 7 closes page 4 and does not open page
    // 7.
    EXPECT_EQ(all.status, 0);
    EXPECT_TRUE(eventsOf(all, "end").empty());
    EXPECT_EQ(pagesShown(all, "INSTRUCTIONS FOR PARENTS AND TEACHERS"),
              8);  // at the start and after each page
    EXPECT_EQ(pagesShown(all, "PROGRAM SPEED"), 1);
}

TEST(InstructionPages, OtherKeysOnTheMenuPageDoNothingAndDoNotRedrawIt) {
    const SessionResult result = runInstructions("x 8 0 9 <Enter> <Space> <F1> <Up> <Esc>");
    EXPECT_EQ(result.status, 0);
    // One writing of the title for eight ignored keys shows that the menu kept waiting without
    // drawing itself again.
    EXPECT_EQ(pagesShown(result, "INSTRUCTIONS FOR PARENTS AND TEACHERS"), 1);
    EXPECT_EQ(pagesShown(result, "Press any key"), 0);
}

}  // namespace
