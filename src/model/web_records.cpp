#include "model/web_records.h"

#include <cstdio>

#include "model/program_state.h"
#include "model/records.h"

namespace {

constexpr uint8_t CarriageReturn = 0x0D;
constexpr uint8_t LineFeed = 0x0A;

// The records file's line-end translation read back: a CR before an LF is dropped. Returns false when
// the file does not hold exactly one image.
bool readImage(const uint8_t* data, size_t size, uint8_t (&image)[RecordsImageBytes]) {
    size_t in = 0;
    size_t out = 0;
    while (in < size) {
        if (out == RecordsImageBytes)
            return false;  // bytes left over
        if (data[in] == CarriageReturn && in + 1 < size && data[in + 1] == LineFeed)
            ++in;
        image[out++] = data[in++];
    }
    return out == RecordsImageBytes;
}

// A name field: text up to a NUL inside the field, no control bytes (the keyboard never stores one).
bool isNameField(const char* field, int width) {
    for (int i = 0; i < width; ++i) {
        const auto byte = static_cast<uint8_t>(field[i]);
        if (byte == 0)
            return true;
        if (byte < 32 || byte == 127)
            return false;
    }
    return false;
}

}  // namespace

const char* checkRecordsUpload(const uint8_t* data, size_t size) {
    static char message[200];
    uint8_t image[RecordsImageBytes];
    if (data == nullptr || !readImage(data, size, image)) {
        std::snprintf(message, sizeof message,
                      "This is not a records file: it holds %zu bytes, which is not the size of the "
                      "records of three students.",
                      size);
        return message;
    }
    StudentRecord records[StudentSlotCount];
    decodeRecords(image, records);
    for (int slot = 0; slot < StudentSlotCount; ++slot) {
        const StudentRecord& record = records[slot];
        bool names =
            isNameField(record.firstName, NameFieldBytes) && isNameField(record.lastName, NameFieldBytes);
        for (const auto& name : record.problemNames) names = names && isNameField(name, ProblemNameBytes);
        if (!names) {
            std::snprintf(message, sizeof message,
                          "This is not a records file: the names in place %d are not text.", slot + 1);
            return message;
        }
    }
    return nullptr;
}
