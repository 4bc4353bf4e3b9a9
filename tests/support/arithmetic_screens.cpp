/*
 * Recovers the problems of a run by walking its trace once from start to end. A centred title
 * opens a problem, dated from the latest screen clear, and the coloured texts after it fill in its
 * operation and numbers by their exact place on the screen. The first "?", key, clear or new title
 * closes it, and closing works out which number was hidden and its value. The places come from the
 * global drawing state, so it must still hold the run's screen size when problemsAsked is called.
 */
#include "support/arithmetic_screens.h"

#include <cctype>

#include "model/program_state.h"
#include "toolkit/drawing_state.h"

namespace testing_support {

namespace {

// Digits only, so "12" passes while "" and "-3" do not. The cast is needed because isdigit is
// undefined for a negative char.
bool isNumber(const std::string& s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            return false;
    return true;
}

// Fills the hidden number from the other two. Subtraction with its result hidden gives 2 * 10 + 3
// = 23, so 9 and 4 yield 5. An unknown operation or position matches no case and leaves the
// numbers as read.
void solve(AskedProblem& p) {
    int* n = p.numbers;
    switch (p.operation * 10 + p.position) {
        case 11:
            n[0] = n[2] - n[1];
            break;
        case 12:
            n[1] = n[2] - n[0];
            break;
        case 13:
            n[2] = n[0] + n[1];
            break;
        case 21:
            n[0] = n[2] + n[1];
            break;
        case 22:
            n[1] = n[0] - n[2];
            break;
        case 23:
            n[2] = n[0] - n[1];
            break;
        case 31:
            // A zero factor leaves the other one undetermined, so it becomes 0 instead of dividing
            // by zero.
            n[0] = n[1] == 0 ? 0 : n[2] / n[1];
            break;
        case 32:
            n[1] = n[0] == 0 ? 0 : n[2] / n[0];
            break;
        case 33:
            n[2] = n[0] * n[1];
            break;
        default:
            break;
    }
}

}  // namespace

std::vector<AskedProblem> problemsAsked(const SessionResult& result) {
    const int maxX = drawing.maxX;
    const int maxY = drawing.maxY;
    // Stacked: numbers right-justified at 9u + u/2 on rows 3v, 6v, 9v (u = maxX / 12, v = maxY / 12).
    // Sentence: numbers centred on 5v (v = maxY / 10) at 2u + u/5, 6u + u/5 and 10u.
    const int u = maxX / 12;
    // On a 640 x 480 screen u is 53 and x is 477 + 26 = 503. Matching is exact, so the order of
    // the integer divisions counts: 479 / 12 * 3 is 117, but 479 * 3 / 12 would be 119.
    const int stackedX = 9 * u + u / 2;
    const int stackedRows[3] = {maxY / 12 * 3, maxY / 12 * 6, maxY / 12 * 9};
    const int sentenceY = maxY / 10 * 5;
    const int sentenceXs[3] = {2 * u + u / 5, 6 * u + u / 5, 10 * u};

    std::vector<AskedProblem> problems;
    size_t lastClear = 0;
    bool open = false;  // reading the newest problem's picture, up to its first "?" or key
    // Kept apart from the numbers so that a shown 0 differs from a slot where nothing was drawn.
    bool seen[3] = {};
    // Safe to call at every possible end of a picture, since it does nothing once the problem is
    // closed.
    auto close = [&]() {
        if (!open)
            return;
        AskedProblem& p = problems.back();
        int missing = 0;
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            if (!seen[i]) {
                missing = i + 1;
                ++count;
            }
        }
        // Only a single gap names the hidden number. With none or several the position is 0, and
        // solve then changes nothing.
        p.position = count == 1 ? missing : 0;
        solve(p);
        open = false;
    };
    for (size_t i = 0; i < result.trace.size(); ++i) {
        const TraceEvent& e = result.trace[i];
        if (e.ev == "clear") {
            close();
            lastClear = i;
            // An endEvent of 0 means not yet set; no real end can be 0, because the problem's
            // title comes before this clear.
            if (!problems.empty() && problems.back().endEvent == 0)
                problems.back().endEvent = i;
            continue;
        }
        if (e.ev == "key") {
            close();  // the picture is complete when the first key is taken
            continue;
        }
        if (e.ev != "text")
            continue;
        const std::string& s = e.text.at("s");
        const long long x = e.number.at("x");
        const long long y = e.number.at("y");
        // Column addition says it too, left of its column: only a centred one starts these problems.
        if (s == "Fill in the box..." && x == maxX / 2) {
            close();
            if (!problems.empty() && problems.back().endEvent == 0)
                problems.back().endEvent = lastClear;
            AskedProblem p;
            p.kind = y == maxY / 9 ? ProblemKind::Stacked : ProblemKind::Sentence;
            p.startMs = result.trace[lastClear].t;
            p.firstEvent = lastClear;
            problems.push_back(p);
            open = true;
            seen[0] = seen[1] = seen[2] = false;
            continue;
        }
        // Text in colour 0 is drawn in the background colour, so it shows no number.
        if (!open || e.number.at("colour") == 0)
            continue;
        AskedProblem& p = problems.back();
        if (s == "?") {
            close();
        } else if (s == "+" || s == "-" || s == "x") {
            p.operation = s == "+" ? 1 : s == "-" ? 2 : 3;
        } else if (isNumber(s)) {
            for (int k = 0; k < 3; ++k) {
                const bool here = p.kind == ProblemKind::Stacked ? (x == stackedX && y == stackedRows[k])
                                                                 : (x == sentenceXs[k] && y == sentenceY);
                // The first number drawn in a slot stands; a later one there does not replace it.
                if (here && !seen[k]) {
                    seen[k] = true;
                    p.numbers[k] = std::stoi(s);
                }
            }
        }
    }
    // The trace may stop while a picture is still being read.
    close();
    if (!problems.empty() && problems.back().endEvent == 0)
        problems.back().endEvent = result.trace.size();
    return problems;
}

std::string answerKeys(int value) {
    return "\"" + std::to_string(value) + "\" <Enter> ";
}

}  // namespace testing_support
