// The adapter table: what each supported adapter sets at start-up (colours, layout numerators).
#pragma once

// One row of the adapter table: what each supported adapter sets. maxXOverride -1 keeps the reported
// value; colourMode -1 keeps the value it had (0 at start-up).
struct AdapterSettings {
    int driver = 0;
    int foregroundColour = 0;
    int colourMode = -1;
    int maxXOverride = -1;
    int textWidthNumerator = 0;
    int textHeightNumerator = 0;
};

// The row of the driver; nullptr for an adapter not in the table.
const AdapterSettings* findAdapterSettings(int driver);
// The foregroundColour the adapter table gives the driver at start-up (0 for an adapter not in it).
int startupForegroundColour(int driver);
