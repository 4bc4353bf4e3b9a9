// Making the report from a records file: any damaged file gives a sound report of what the tutor
// would load; the records file and everything else in its directory stay as they were.
#include "report/report_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "report/report_text.h"
#include "report_records.h"
#include "support/files.h"
#include "support/records_directory.h"
#include "support/shell.h"
#include "toolkit/drawing_state.h"

namespace {

using report_testing::countOf;
using report_testing::imageWith;
using report_testing::makeReport;
using report_testing::parseCsv;
using report_testing::storedFile;
using testing_support::Bytes;
using testing_support::directoryEntries;
using testing_support::readBytes;
using testing_support::writeBytes;

// A fixed date passed to every in-process report, so those tests do not depend on the day they
// run; the executable takes its own date and is checked against todayIso().
const ReportDate Date{2026, 12, 20};

// Built from the iterator range rather than a C string, so a NUL inside the file does not cut the
// text short.
std::string readText(const std::string& path) {
    const Bytes bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// True when the text is UTF-8 holding no control character but LF, CR and tab.
bool isCleanUtf8(const std::string& text) {
    // The step is made inside the body: one byte for ASCII, the whole sequence otherwise, so i
    // stands on a lead byte at the start of each turn.
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (b < 0x20 && b != '\n' && b != '\r' && b != '\t')
                return false;
            if (b == 0x7F)
                return false;
            ++i;
            continue;
        }
        // The lead byte gives the length: 0xC2 gives 2, 0xE2 gives 3. A stray continuation byte or
        // a four-byte lead gives 0 and fails; CP437 characters all lie below U+10000, so three
        // bytes are enough. The second half of the next test rejects a sequence cut off by the end
        // of the text before the loop below reads past it.
        const size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        // C1 controls are U+0080 to U+009F: 0xC2 0x80 to 0xC2 0x9F.
        if (b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return false;
        i += length;
    }
    return true;
}

// A name field as the report should give it, worked out byte by byte here.
std::string nameOf(const char* field) {
    // A name that fills its field has no terminator, hence strnlen with the field size as its
    // bound. The cast keeps bytes from 0x80 up at 128 to 255 where plain char is signed.
    std::string text;
    for (size_t i = 0; i < ::strnlen(field, NameFieldBytes); ++i)
        text += cp437ToUtf8(static_cast<uint8_t>(field[i]));
    return text;
}

// Two students, in places 0 and 2, with the place between them left empty. Tests that use this
// file count on exactly two students, Ann Lee and Bo Park, in that order.
Bytes validFile() {
    return storedFile(imageWith({{0, "Ann", "Lee", {{3, 10, 12}, {10, 4, 10}}}, {2, "Bo", "Park", {}}}));
}

// The count must not exceed the file's size; the iterator arithmetic does not check it.
Bytes prefixOf(const Bytes& file, size_t count) {
    return Bytes(file.begin(), file.begin() + count);
}

// The standard fixes the sequence mt19937 gives for a seed, so the same seed yields the same bytes
// on each run and platform and a failing case can be repeated.
Bytes garbage(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

// One way of spoiling a records file. The bytes are built when the test calls make, not when the
// table is set up, and the name labels the failing case through SCOPED_TRACE.
struct Damage {
    const char* name;
    std::function<Bytes()> make;
};

// The sizes sit around the 1524 bytes of a records image: nothing, 1, 2 and 1523 bytes fall short
// of it, the whole file is undamaged as a control, and others run over. The rest keep a full
// length but spoil the contents.
const Damage Damages[] = {
    {"empty", [] { return Bytes{}; }},
    {"one byte", [] { return Bytes{'Z'}; }},
    {"cut inside the first name", [] { return prefixOf(validFile(), 2); }},
    {"1523 bytes", [] { return prefixOf(validFile(), 1523); }},
    {"whole", [] { return validFile(); }},
    {"overlong",
     [] {
         // The image itself stays whole and the extra 5000 bytes follow it, so only the handling
         // of surplus length is tried.
         Bytes file = validFile();
         file.resize(file.size() + 5000, 'X');
         return file;
     }},
    {"10 KB of garbage", [] { return garbage(10 * 1024, 7); }},
    {"all 0xFF", [] { return Bytes(RecordsImageBytes, 0xFF); }},
    {"names without NULs",
     [] {
         Bytes file = validFile();
         // Fills the front of the file, as many bytes as two name fields and the problem names
         // take, with one non-NUL byte. Code that looks for a terminator without a bound would run
         // from one field into the next.
         std::memset(file.data(), 'A', 2 * NameFieldBytes + ProblemNameCount * ProblemNameBytes);
         return file;
     }},
    {"control bytes and markup in names",
     [] {
         Bytes file = validFile();
         // Control bytes mixed with the characters that matter to HTML. Only the ten bytes before
         // the literal's own NUL are copied, so what follows them in the file stays as it was.
         const char name[] = "\x01<\x1B&\x0D\x0A\x7F\x1A\"\x08";
         std::memcpy(file.data(), name, sizeof name - 1);
         // Tab, comma, quote and line feed: the characters that would split a CSV field or row if
         // the writer did not quote it.
         std::memcpy(file.data() + NameFieldBytes, "\t,\"\n", 4);
         return file;
     }},
};

// The fixture supplies an empty directory and path, the TW12RECS.DAT inside it. The tutor's loader
// reads that same file, which lets a test compare the report with what loadRecords() gives.
class ReportFiles : public testing_support::RecordsDirectoryTest {};

TEST_F(ReportFiles, EveryDamagedFileGivesASoundReportOfWhatLoadsAndStaysUnchanged) {
    // The directory is shared by all the cases, so from the second one on each report also has to
    // replace the one before it.
    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.name);
        const Bytes file = damage.make();
        writeBytes(path, file);
        std::string message;
        ASSERT_TRUE(makeReport({path}, "", Date, message)) << message;
        EXPECT_EQ(readBytes(path), file);
        std::vector<std::string> entries = directoryEntries(directory);
        // Sorted so that the comparison does not depend on the order in which the directory is
        // listed. Comparing the full list also catches a temporary file left behind.
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"TW12RECS.DAT", ReportCsvName, ReportHtmlName}));

        // What the tutor itself loads at start-up from the same file.
        resetProgramState();
        // Both states are cleared before loading, so nothing from an earlier case can pass for
        // data read from this file.
        resetDrawingState();
        ASSERT_TRUE(loadRecords());
        // The rows the CSV must hold, in order: one per tracked category for each place whose
        // first name is not empty. They come from the loaded state, so damaged values are expected
        // just as the tutor would see them.
        std::vector<std::vector<std::string>> expected;
        for (const StudentRecord& r : state.records) {
            if (r.firstName[0] == '\0')
                continue;
            for (int i = 0; i < TrackedCategoryCount; ++i) {
                expected.push_back({nameOf(r.firstName), nameOf(r.lastName), CategoryNames[i],
                                    std::to_string(r.categories[i].level),
                                    std::to_string(CategoryMaximumLevels[i]),
                                    std::to_string(r.categories[i].correct),
                                    std::to_string(r.categories[i].attempted), "TW12RECS.DAT"});
            }
        }
        // Exact, since each student adds TrackedCategoryCount rows or none at all.
        const int students = static_cast<int>(expected.size()) / TrackedCategoryCount;

        const std::string csv = readText(directory + "/" + ReportCsvName);
        EXPECT_TRUE(isCleanUtf8(csv));
        auto rows = parseCsv(csv);
        // Stops here on an empty result, because erasing the first element of an empty vector is
        // undefined. The row erased is the header.
        ASSERT_FALSE(rows.empty());
        rows.erase(rows.begin());
        EXPECT_EQ(rows, expected);

        const std::string html = readText(directory + "/" + ReportHtmlName);
        EXPECT_TRUE(isCleanUtf8(html));
        // The closing quote is left out of the search text so that longer class values starting
        // with the same word count too. For the whole file, with two students, this expects three
        // sections and the next check four drawings.
        EXPECT_EQ(countOf(html, "<section class=\"child"),
                  students + 1);  // the overview, or "No students yet"
        EXPECT_EQ(countOf(html, "<svg"), 2 * students);
        EXPECT_EQ(html.find("<script"), std::string::npos);
        // Markup from the records would unbalance the page's own elements.
        for (const char* element : {"section", "h1", "table", "svg", "ol", "title"}) {
            // An opening tag is counted with either a closing bracket or a space after its name,
            // so that a longer element name beginning with the same letters is not counted.
            EXPECT_EQ(countOf(html, std::string("<") + element + ">") +
                          countOf(html, std::string("<") + element + " "),
                      countOf(html, std::string("</") + element + ">"))
                << element;
        }
        // The last eight bytes, seven of the tag and one line feed, show that the page was written
        // to its end.
        EXPECT_EQ(html.substr(html.size() - 8), "</html>\n");
        // The name must appear in its escaped form, so dropping awkward characters from it would
        // fail here even though the page stayed balanced.
        for (const StudentRecord& r : state.records) {
            if (r.firstName[0] != '\0') {
                EXPECT_NE(html.find(escapeHtml(nameOf(r.firstName))), std::string::npos);
            }
        }
        // The state is global to the process, so it is cleared again for the next case and for
        // later tests.
        resetProgramState();
        resetDrawingState();
    }
}

TEST_F(ReportFiles, AMissingOrUnreadableFileIsAMessageAndWritesNothing) {
    std::string message;
    EXPECT_FALSE(makeReport({path}, "", Date, message));
    EXPECT_NE(message.find("cannot open the records file " + path + ": it is missing"), std::string::npos);
    EXPECT_NE(message.find("check the name given with --records"), std::string::npos);
    EXPECT_TRUE(directoryEntries(directory).empty());

    // One good file and one missing: still nothing is written.
    writeBytes(path, validFile());
    // The good file comes first, so this passes only if every input is read before any output is
    // made.
    EXPECT_FALSE(makeReport({path, directory + "/other.DAT"}, "", Date, message));
    EXPECT_NE(message.find(directory + "/other.DAT"), std::string::npos);
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"TW12RECS.DAT"});

    // An existing but empty folder: it can be opened, yet it gives no input, which must fail with
    // a message of its own and not produce an empty report.
    const std::string sub = directory + "/records.d";
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    EXPECT_FALSE(makeReport({sub}, "", Date, message));  // a folder without records files
    EXPECT_NE(message.find("holds no records files"), std::string::npos);
    std::vector<std::string> entries = directoryEntries(directory);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"TW12RECS.DAT", "records.d"}));
}

TEST_F(ReportFiles, OutGoesElsewhereAndAnOldReportIsReplaced) {
    writeBytes(path, validFile());
    const std::string out = directory + "/out";
    std::string message;
    // The output folder is refused, not created: the mkdir below would fail if the report had made
    // it.
    EXPECT_FALSE(makeReport({path}, out, Date, message));
    EXPECT_NE(message.find("does not exist"), std::string::npos);
    ASSERT_EQ(::mkdir(out.c_str(), 0700), 0);
    writeBytes(out + "/" + ReportCsvName, Bytes{'o', 'l', 'd'});
    // The trailing slash must not double up: the message is expected to hold the path with a
    // single slash before the file name.
    ASSERT_TRUE(makeReport({path}, out + "/", Date, message)) << message;
    EXPECT_NE(message.find(out + "/" + ReportHtmlName), std::string::npos);
    // One header row and a row per category for two students, which also shows that the old
    // contents are gone.
    EXPECT_EQ(parseCsv(readText(out + "/" + ReportCsvName)).size(), 1u + 2 * TrackedCategoryCount);
    EXPECT_NE(readText(out + "/" + ReportHtmlName).find("Ann Lee"), std::string::npos);
    std::vector<std::string> entries = directoryEntries(directory);
    std::sort(entries.begin(), entries.end());
    // Nothing but the folder itself was added beside the records file, so no part of the report
    // went to its usual place.
    EXPECT_EQ(entries, (std::vector<std::string>{"TW12RECS.DAT", "out"}));
}

TEST_F(ReportFiles, ItNeverWritesOverTheRecordsFileOrThroughALink) {
    // A records file that carries the report's own name.
    const std::string named = directory + "/" + ReportCsvName;
    const Bytes file = validFile();
    writeBytes(named, file);
    std::string message;
    // The report goes beside its input, so here its CSV would have the same path as the file being
    // read.
    EXPECT_FALSE(makeReport({named}, "", Date, message));
    EXPECT_NE(message.find("would overwrite the records file"), std::string::npos);
    EXPECT_EQ(readBytes(named), file);
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{ReportCsvName});
    // Cleared away so that the second half meets only the link as an obstacle.
    std::remove(named.c_str());

    // An output name that is a link to some other file.
    writeBytes(path, file);
    const std::string other = directory + "/other.txt";
    writeBytes(other, Bytes{'k', 'e', 'e', 'p'});
    // Opening the link's name for writing would change other.txt, so the report must refuse the
    // link itself; the checks below show that the target keeps its contents.
    ASSERT_EQ(::symlink(other.c_str(), (directory + "/" + ReportHtmlName).c_str()), 0);
    EXPECT_FALSE(makeReport({path}, "", Date, message));
    EXPECT_NE(message.find("not a plain file"), std::string::npos);
    EXPECT_EQ(readBytes(other), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(readBytes(path), file);
}

// Failures of one step of the pair's writing, counted from the start of a report.
int openTempCalls = 0;
// These live at namespace scope because the replacement operations below capture nothing and have
// no other place to keep a count between calls.
int renameCalls = 0;
// The descriptor whose writes are to fail; -1 is no open descriptor, so no write fails until one
// is recorded.
int failingFd = -1;

// Must run before each install. The hooks fail on a count of exactly 2, so a count carried over
// from an earlier report would pass that value and the failure would not happen.
void resetCounts() {
    openTempCalls = 0;
    renameCalls = 0;
    failingFd = -1;
}

// A failure to bring about while the pair is written. install changes the process-wide fileOps(),
// so the caller has to put systemFileOps() back afterwards.
struct PairFailure {
    const char* name;
    void (*install)();
};

// Each case aims at the CSV, which is second in the pair: the first temporary file and the first
// rename belong to the page. If the writing order changed, the number 2 in these hooks would hit
// the other file.
const PairFailure PairFailures[] = {
    {"the CSV's temporary file cannot be made",
     [] {
         // Fails the way the system call does, with -1 and errno set; the first call goes through,
         // so the page's temporary file already exists and has to be cleaned up.
         pc::files::fileOps().openTemp = [](char* pattern) {
             if (++openTempCalls == 2) {
                 errno = ENOSPC;
                 return -1;
             }
             return pc::files::systemFileOps().openTemp(pattern);
         };
     }},
    {"the disk fills while the CSV is written",
     [] {
         pc::files::fileOps().openTemp = [](char* pattern) {
             const int fd = pc::files::systemFileOps().openTemp(pattern);
             // The CSV's file opens normally here and only its descriptor is remembered, so that
             // the write hook can fail for it and leave the page's writes alone.
             if (++openTempCalls == 2)
                 failingFd = fd;
             return fd;
         };
         pc::files::fileOps().write = [](int fd, const void* data, size_t bytes) -> ssize_t {
             if (fd == failingFd) {
                 errno = ENOSPC;
                 return -1;
             }
             return pc::files::systemFileOps().write(fd, data, bytes);
         };
     }},
    {"the CSV's rename fails after the page's",
     [] {
         // The hardest case: the new page is already in place when the CSV's rename fails, so the
         // page has to be undone. Only call 2 fails; a later rename, such as one that puts an old
         // file back, goes through.
         pc::files::fileOps().rename = [](const char* from, const char* to) {
             if (++renameCalls == 2) {
                 errno = EIO;
                 return -1;
             }
             return pc::files::systemFileOps().rename(from, to);
         };
     }},
};

TEST_F(ReportFiles, WhenEitherFileCannotBeWrittenNeitherIsReplaced) {
    writeBytes(path, validFile());
    const std::string html = directory + "/" + ReportHtmlName;
    const std::string csv = directory + "/" + ReportCsvName;
    // Over an old report both old files must survive; for a first report neither file may appear.
    // Together with the three failures this makes six runs.
    for (const bool oldReport : {true, false}) {
        for (const PairFailure& failure : PairFailures) {
            SCOPED_TRACE(std::string(failure.name) +
                         (oldReport ? ", over an old report" : ", a first report"));
            // Starts each run without report files. When there is none to remove, the call just
            // fails and its result is ignored.
            std::remove(html.c_str());
            std::remove(csv.c_str());
            if (oldReport) {
                writeBytes(html, Bytes{'o', 'l', 'd'});
                // One byte longer than the old page, so the checks would notice if the two files
                // were swapped while being put back.
                writeBytes(csv, Bytes{'o', 'l', 'd', ','});
            }
            resetCounts();
            failure.install();
            std::string message;
            EXPECT_FALSE(makeReport({path}, "", Date, message));
            // The real operations return before anything is checked, so neither the checks nor the
            // next run meet the failing ones.
            pc::files::fileOps() = pc::files::systemFileOps();
            EXPECT_NE(message.find("neither report file was changed"), std::string::npos) << message;
            // The exact listing shows that no temporary file or saved copy remains after the
            // failure.
            std::vector<std::string> entries = directoryEntries(directory);
            std::sort(entries.begin(), entries.end());
            if (oldReport) {
                EXPECT_EQ(readBytes(html), (Bytes{'o', 'l', 'd'}));
                EXPECT_EQ(readBytes(csv), (Bytes{'o', 'l', 'd', ','}));
                EXPECT_EQ(entries, (std::vector<std::string>{"TW12RECS.DAT", ReportCsvName, ReportHtmlName}));
            } else {
                EXPECT_EQ(entries, std::vector<std::string>{"TW12RECS.DAT"});
            }
        }
    }
    // A read-only report file is left as it is, and so is the other.
    writeBytes(html, Bytes{'o', 'l', 'd'});
    writeBytes(csv, Bytes{'o', 'l', 'd', ','});
    // Renaming over a file needs write permission on the directory, not on the file, so the rename
    // alone would replace a read-only CSV; the refusal has to come from a check of the file's
    // mode.
    ASSERT_EQ(::chmod(csv.c_str(), 0444), 0);
    std::string message;
    EXPECT_FALSE(makeReport({path}, "", Date, message));
    EXPECT_NE(message.find(csv + ": it is read-only; neither report file was changed"), std::string::npos)
        << message;
    EXPECT_EQ(readBytes(html), (Bytes{'o', 'l', 'd'}));
    // And once nothing stands in the way, both are replaced.
    ASSERT_EQ(::chmod(csv.c_str(), 0644), 0);
    EXPECT_TRUE(makeReport({path}, "", Date, message)) << message;
    EXPECT_NE(readText(html).find("Ann Lee"), std::string::npos);
    EXPECT_EQ(parseCsv(readText(csv)).size(), 1u + 2 * TrackedCategoryCount);
    // The records file and the two reports, with nothing left over from writing them.
    EXPECT_EQ(directoryEntries(directory).size(), 3u);
}

TEST_F(ReportFiles, AFolderGivesItsDatFilesByNameAndAFileNamedTwiceIsReadOnce) {
    const std::string folder = directory + "/class";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // Created out of order and with the extension in three different cases, so neither creation
    // order nor an exact match on .DAT could give the expected list.
    writeBytes(folder + "/b.DAT", storedFile(imageWith({{0, "Bea", "", {}}})));
    writeBytes(folder + "/A.dat", storedFile(imageWith({{0, "Al", "", {}}, {1, "Ann", "", {}}})));
    writeBytes(folder + "/c.Dat", storedFile(imageWith({{2, "Cy", "", {}}})));
    writeBytes(folder + "/TW12RECS.BAK", validFile());           // a backup is no records file
    writeBytes(folder + "/notes.txt", Bytes{'h', 'i'});          // nor are notes
    writeBytes(folder + "/._b.DAT", garbage(4096, 3));           // nor what some machines copy along
    ASSERT_EQ(::mkdir((folder + "/old.DAT").c_str(), 0700), 0);  // nor a folder
    writeBytes(path, validFile());
    ReportInput input;
    std::string message;
    // c.Dat is reached twice, through the folder and by its own path, and must be read once, at
    // the place where it first turns up.
    ASSERT_TRUE(readReportInput({path, folder, folder + "/c.Dat"}, input, message)) << message;
    std::vector<std::string> names;
    for (const ReportFile& file : input.files) names.push_back(file.name);
    EXPECT_EQ(names, (std::vector<std::string>{"TW12RECS.DAT", "A.dat", "b.DAT", "c.Dat"}));
    std::vector<std::string> firstNames;
    for (const ReportStudent& student : reportStudents(input)) firstNames.push_back(student.record.firstName);
    // Files in the order above, then places within each file. Ann appears twice because students
    // from different files are kept apart even when their names match.
    EXPECT_EQ(firstNames, (std::vector<std::string>{"Ann", "Bo", "Al", "Ann", "Bea", "Cy"}));
    // Written beside the first file.
    ASSERT_TRUE(writeReportFiles(input, "", message)) << message;
    EXPECT_EQ(parseCsv(readText(directory + "/" + ReportCsvName)).size(), 1u + 6 * TrackedCategoryCount);
    // The seven entries set up above and no more: the report was not written into the folder.
    EXPECT_TRUE(directoryEntries(folder).size() == 7u);
}

// The executable, through the shell: status, standard output and standard error.
using Ran = testing_support::ShellRun;

// Standard error is folded into out, so messages and warnings can be looked for in one text. The
// binary's path is used after the cd, so a relative one would be taken from workingDirectory. The
// single quotes allow spaces in the paths but not a quote mark.
Ran run(const std::string& arguments, const std::string& workingDirectory = ".") {
    const std::string command =
        "cd '" + workingDirectory + "' && '" + std::string(TALLYWHIRL_BINARY) + "' " + arguments + " 2>&1";
    return testing_support::runShell(command);
}

// Local time, in the form the page's datetime attribute uses. The ten characters and the NUL fit
// the 16-byte buffer.
std::string todayIso() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

TEST_F(ReportFiles, TheReportOptionOfTheExecutable) {
    const Bytes file = validFile();
    writeBytes(path, file);
    // The date is taken on both sides of the run, because midnight may pass while the program
    // works; the page may carry either one.
    const std::string before = todayIso();
    const Ran ran = run("--report --records '" + path + "'");
    const std::string after = todayIso();
    EXPECT_EQ(ran.status, 0) << ran.out;
    EXPECT_NE(ran.out.find("Wrote "), std::string::npos);
    const std::string html = readText(directory + "/" + ReportHtmlName);
    EXPECT_TRUE(html.find("datetime=\"" + before + "\"") != std::string::npos ||
                html.find("datetime=\"" + after + "\"") != std::string::npos);
    EXPECT_EQ(readBytes(path), file);

    const std::string out = directory + "/elsewhere";
    ASSERT_EQ(::mkdir(out.c_str(), 0700), 0);
    EXPECT_EQ(run("--report --records '" + path + "' --out '" + out + "'").status, 0);
    EXPECT_EQ(directoryEntries(out).size(), 2u);

    const Ran missing = run("--report --records '" + directory + "/none.dat'");
    // Status 1 marks a report that could not be made; the wrong combinations of options further
    // down give 64.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("tallywhirl: cannot open the records file " + directory +
                               "/none.dat: it is missing (No such file or directory).\n"
                               "tallywhirl: check the name given with --records"),
              std::string::npos)
        << missing.out;
    // Without --records the report looks for the tutor's file where it runs, and says so.
    const Ran none = run("--report", out);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("cannot open the records file " + out + "/TW12RECS.DAT: it is missing"),
              std::string::npos)
        << none.out;
    EXPECT_NE(none.out.find("run the report in the folder that holds the tutor's TW12RECS.DAT"),
              std::string::npos);

    const Ran outAlone = run("--out '" + out + "'");
    EXPECT_EQ(outAlone.status, 64);
    EXPECT_NE(outAlone.out.find("--out works only with --report"), std::string::npos);
    EXPECT_EQ(run("--title 2B").status, 64);
    // Refused for its options alone, so it makes no difference whether a.DAT and b.DAT exist.
    const Ran twice = run("--headless --records a.DAT --records b.DAT");
    EXPECT_EQ(twice.status, 64);
    EXPECT_NE(twice.out.find("--records more than once works only with --report"), std::string::npos);
}

TEST_F(ReportFiles, TheClassReportOfTheExecutableWarnsAboutADamagedFileAsTheTutorDoes) {
    const std::string second = directory + "/room-b.DAT";
    const std::string damaged = directory + "/room-c.DAT";
    writeBytes(path, validFile());
    writeBytes(second, storedFile(imageWith({{1, "Ann", "Lee", {{2, 9, 4}}}})));  // the same name again
    // Student and control byte sit at the front of the image and so survive the cut to 800 bytes;
    // the missing 724 load as zeros. The file therefore earns two warnings but still gives one
    // student.
    Bytes cut = prefixOf(storedFile(imageWith({{0, "Cy", "\x01", {{2, 1, 4}}}})), 800);
    writeBytes(damaged, cut);
    const Ran ran = run("--report --title 'Class 2B' --records '" + path + "' --records '" + second +
                        "' --records '" + damaged + "'");
    // Damage is only warned about; it does not turn the exit status into a failure.
    EXPECT_EQ(ran.status, 0) << ran.out;
    // The same lines the tutor gives when it loads the file.
    EXPECT_NE(
        ran.out.find("tallywhirl: warning: " + damaged +
                     " is short: 800 bytes, less than the 1524 of a records image; the rest loads as zero "
                     "bytes.\n"),
        std::string::npos)
        << ran.out;
    EXPECT_NE(
        ran.out.find("tallywhirl: warning: " + damaged +
                     ": names in place 1 hold control bytes (the first is 0x01); they load as they are.\n"),
        std::string::npos)
        << ran.out;
    resetProgramState();
    setRecordsPath(damaged.c_str());
    // Loads the damaged file in this process and takes what the tutor prints. That text must occur
    // in the executable's output as one unbroken piece, so the wording and order of the warnings
    // must match.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(loadRecords());
    const std::string tutor = testing::internal::GetCapturedStderr();
    EXPECT_NE(ran.out.find(tutor), std::string::npos) << tutor;

    const std::string html = readText(directory + "/" + ReportHtmlName);
    EXPECT_NE(html.find("<h1 id=\"overview\">Class 2B</h1>"), std::string::npos);
    EXPECT_NE(html.find("Warning: " + damaged + " is short"), std::string::npos);
    // Two students from the first file and one from each of the others; the two named Ann Lee keep
    // separate links.
    EXPECT_EQ(countOf(html, "<a href=\"#student-"), 4);
    EXPECT_EQ(countOf(html, ">Ann Lee</a>"), 2);
    EXPECT_NE(html.find("not valid in the file"), std::string::npos);  // 9 right of 4 tried
    const auto rows = parseCsv(readText(directory + "/" + ReportCsvName));
    ASSERT_EQ(rows.size(), 1u + 4 * TrackedCategoryCount);
    EXPECT_EQ(rows[1].back(), "TW12RECS.DAT");
    // Row 0 is the header. With nine categories a student, the first file's two students take rows
    // 1 to 18, so row 19 opens the second file and row 28 the third.
    EXPECT_EQ(rows[19].back(), "room-b.DAT");
    EXPECT_EQ(rows[28].back(), "room-c.DAT");
}

}  // namespace
