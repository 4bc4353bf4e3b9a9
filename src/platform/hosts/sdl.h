// The SDL host: a resizable window showing the screen at 4:3, keys from the keyboard, the speaker as a
// square wave on the audio device.
#pragma once

#include "platform/hosts/options.h"

namespace pc {

// Resets the machine for the adapter, opens the window and audio and runs program; returns its status.
int runSdl(const HostOptions& options, int (*program)());

}  // namespace pc
