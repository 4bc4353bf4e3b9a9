#include "toolkit/adapter_settings.h"

#include "platform/pc.h"

namespace {

// The height numerator follows the line count (6 for 200 lines, 10 for 348 and 350, 13 for 480 and
// more) and the width numerator the pixel width (10 for the 720-pixel Hercules screen, 9 for 640).
// Layout on the 1024 x 768 adapter uses only its left 640 columns.
constexpr AdapterSettings AdapterTable[] = {
    {pc::Cga, 15, 2, -1, 9, 6},       {pc::Ega, 63, 1, 639, 9, 10},      {pc::EgaMono, 63, -1, 639, 9, 10},
    {pc::Ibm8514, 63, 1, 639, 9, 13}, {pc::HercMono, 1, -1, -1, 10, 10}, {pc::Vga, 63, 1, 639, 9, 13},
};

}  // namespace

const AdapterSettings* findAdapterSettings(int driver) {
    for (const AdapterSettings& row : AdapterTable) {
        if (row.driver == driver)
            return &row;
    }
    return nullptr;
}

int startupForegroundColour(int driver) {
    const AdapterSettings* row = findAdapterSettings(driver);
    return row == nullptr ? 0 : row->foregroundColour;
}
