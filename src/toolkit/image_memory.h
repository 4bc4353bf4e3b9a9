// Memory for temporary screen copies (getimage buffers). The PC had little of it, and a copy may not
// be had; every caller checks for nullptr and draws without the copy. Tests can set a limit to take
// those paths.
#pragma once

// A buffer of bytes, or nullptr when it cannot be had (bytes 0, over the limit, or out of memory).
void* allocateImage(unsigned bytes);
void releaseImage(void* image);
// The largest buffer allocateImage hands out; 0 refuses every request. The default has no limit.
void setImageMemoryLimit(unsigned bytes);
void clearImageMemoryLimit();
