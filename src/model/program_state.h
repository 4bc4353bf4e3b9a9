// The program-wide state and the student records it holds.
//
// The records image is three 508-byte StudentRecords back to back, 1524 bytes, every integer a 16-bit
// little-endian word; records.h reads and writes it. In memory the records are kept as plain structs and
// converted to and from that image, so the layout never depends on the compiler.
#pragma once

#include <cstdint>

// One skill category of a student: level and cumulative counts (they wrap at 65536).
struct SkillCategory {
    uint16_t level = 0;
    uint16_t correct = 0;
    uint16_t attempted = 0;
};

constexpr int NameFieldBytes = 18;  // first and last name, NUL-terminated, at most 17 characters
constexpr int ProblemNameCount = 12;
constexpr int ProblemNameBytes = 12;
constexpr int EncouragingWordCount = 12;
constexpr int EncouragingWordBytes = 20;
constexpr int CategorySlotCount = 14;  // 0 to 8 tracked, 9 to 13 reserved
constexpr int TrackedCategoryCount = 9;
constexpr int StudentSlotCount = 3;
constexpr int StudentRecordBytes = 508;
constexpr int RecordsImageBytes = StudentSlotCount * StudentRecordBytes;  // 1524

struct StudentRecord {
    char firstName[NameFieldBytes] = {};  // empty: the slot is free
    char lastName[NameFieldBytes] = {};
    char problemNames[ProblemNameCount][ProblemNameBytes] = {};
    char encouragingWords[EncouragingWordCount][EncouragingWordBytes] = {};
    SkillCategory categories[CategorySlotCount] = {};
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
};

// The skill category slots.
enum SkillSlot : int {
    CountingSlot = 0,
    AddSlot = 1,
    SubtractSlot = 2,
    MultiplySlot = 3,
    MoreOrLessSlot = 4,
    TellTimeSlot = 5,
    WordProblemsAddSlot = 6,
    WordProblemsSubtractSlot = 7,
    WordProblemsMultiplySlot = 8,
};

// Names the activity graph shows, and the highest level of each tracked category.
extern const char* const CategoryNames[TrackedCategoryCount];
extern const int CategoryMaximumLevels[TrackedCategoryCount];

// What the run and the signed-in child have done so far; how the screen is laid out is the toolkit's
// (toolkit/drawing_state.h). Fields are 16-bit signed integers where the program's arithmetic is 16-bit.
struct ProgramState {
    int16_t soundOn = 1;
    double speedFactor = 100.0;  // milliseconds per speed unit
    int16_t problemsPerSet = 4;
    int16_t praiseStep = 0;
    int16_t lastSetPercent = 0;
    int16_t currentStudent = 0;
    char studentFirst[NameFieldBytes] = {};
    char studentLast[NameFieldBytes] = {};
    int16_t newNamePrompt = 0;
    StudentRecord records[StudentSlotCount] = {};
};

// The one program state.
extern ProgramState state;

// Puts every field back to its initial value (tests call it before each run).
void resetProgramState();

// Copies a fixed-width text field into a buffer of dstBytes, stopping at the field's NUL or at its end
// (a field without its NUL is read only up to the field's end); the copy is always NUL-terminated.
void copyField(char* dst, int dstBytes, const char* src, int srcBytes);
// Length of a fixed-width text field: up to its NUL or its width.
int fieldLength(const char* field, int width);

// The record in slot currentStudent.
StudentRecord& currentRecord();
