// <shot NAME>: what the screen shows, as DIR/NAME.png.
#include <string>

#include "platform/hosts/headless_outputs.h"
#include "platform/hosts/key_script.h"
#include "platform/png.h"
#include "platform/present.h"
#include "platform/trace.h"

namespace pc {

bool takeShot(const std::string& dir, const std::string& name, std::string& error) {
    // The name comes from the script; checked again here so that no caller can write outside dir.
    if (!keyscript::validShotName(name)) {
        error = "refused shot name \"" + name + "\"";
        return false;
    }
    if (dir.empty()) {
        trace::event("shot", {trace::str("name", name.c_str()), trace::str("file", "")});
        return true;
    }
    const std::string file = dir + "/" + name + ".png";
    RgbImage image;
    renderScreen(machine(), image);
    const bool written = writePng(file.c_str(), image);
    trace::event("shot", {trace::str("name", name.c_str()), trace::str("file", file.c_str()),
                          trace::num("ok", written ? 1 : 0)});
    if (!written) error = "cannot write the shot " + file;
    return written;
}

}  // namespace pc
