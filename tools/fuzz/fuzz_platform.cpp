// The few platform services the records code and the key-script reader call, for the fuzz targets:
// no trace, no quit signal, no critical-error handler. The rest of the platform (hosts, graphics) is
// not linked, so the targets stay small and fast.
#include <cstring>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/trace.h"

namespace pc {

bool quitSignalled() {
    return false;
}

// Without a handler a device error fails the call, as on a machine with none installed.
int raiseHardError(unsigned) {
    return HardReturn;
}

namespace trace {

Field str(const char* key, const char* text) {
    return Field{key, true, 0, text, std::strlen(text)};
}
void event(const char*, std::initializer_list<Field>) {}

}  // namespace trace
}  // namespace pc
