// Times a program's first frame from outside it, the same way for any SDL program that shows its
// window's surface on X11: preloaded (LD_PRELOAD), it wraps the X library's image puts and the sync
// that follows them, and at the return of the first sync after a put (the frame is then in the
// server) it writes "first frame MS" to the file TALLYWHIRL_PROBE_OUT, counted from the moment of
// exec in TALLYWHIRL_EXEC_US (CLOCK_REALTIME, µs), and ends the process: the first frame is all it
// measures. TALLYWHIRL_PROBE_FRAME=N times the Nth frame instead (a program that sends an empty frame
// before its first picture shows that picture in its second). With TALLYWHIRL_PROBE_PICTURE=FILE.ppm the first image put is also saved, to see what the
// first frame showed. Built by bench/measure_window.sh.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int imagePut;

// The part of the image put, as a binary PPM (32-bit pixels, red in bits 16 to 23).
static void savePicture(const XImage* image, int sx, int sy, unsigned width, unsigned height) {
    const char* path = getenv("TALLYWHIRL_PROBE_PICTURE");
    if (path == NULL || imagePut || image->bits_per_pixel != 32)
        return;
    FILE* f = fopen(path, "wb");
    if (f == NULL)
        return;
    fprintf(f, "P6\n%u %u\n255\n", width, height);
    for (unsigned y = 0; y < height; ++y) {
        const unsigned char* row =
            (const unsigned char*)image->data + (size_t)(sy + (int)y) * image->bytes_per_line;
        for (unsigned x = 0; x < width; ++x) {
            unsigned pixel;
            memcpy(&pixel, row + (size_t)(sx + (int)x) * 4, 4);
            const unsigned char rgb[3] = {(unsigned char)(pixel >> 16), (unsigned char)(pixel >> 8),
                                          (unsigned char)pixel};
            fwrite(rgb, 1, 3, f);
        }
    }
    fclose(f);
}

// The X library's own routine. A program that loads SDL with dlopen (RTLD_LOCAL), as the tutor does,
// has the X libraries outside the global scope, where RTLD_NEXT does not look.
static void* next(const char* name) {
    void* routine = dlsym(RTLD_NEXT, name);
    const char* const libraries[] = {"libX11.so.6", "libXext.so.6"};
    for (int i = 0; routine == NULL && i < 2; ++i) {
        void* library = dlopen(libraries[i], RTLD_LAZY | RTLD_NOLOAD);
        if (library != NULL)
            routine = dlsym(library, name);
    }
    if (routine == NULL)
        _exit(70);
    return routine;
}

int XPutImage(Display* d, Drawable w, GC gc, XImage* image, int sx, int sy, int dx, int dy, unsigned width,
              unsigned height) {
    typedef int (*Routine)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
    savePicture(image, sx, sy, width, height);
    imagePut = 1;
    return ((Routine)next("XPutImage"))(d, w, gc, image, sx, sy, dx, dy, width, height);
}

int XShmPutImage(Display* d, Drawable w, GC gc, XImage* image, int sx, int sy, int dx, int dy, unsigned width,
                 unsigned height, Bool sendEvent) {
    typedef int (*Routine)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool);
    savePicture(image, sx, sy, width, height);
    imagePut = 1;
    return ((Routine)next("XShmPutImage"))(d, w, gc, image, sx, sy, dx, dy, width, height, sendEvent);
}

int XSync(Display* d, Bool discard) {
    typedef int (*Routine)(Display*, Bool);
    const int result = ((Routine)next("XSync"))(d, discard);
    if (!imagePut)
        return result;
    static int frames = 0;
    const char* wanted = getenv("TALLYWHIRL_PROBE_FRAME");
    imagePut = 0;
    if (++frames < (wanted != NULL && atoi(wanted) > 1 ? atoi(wanted) : 1))
        return result;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* exec = getenv("TALLYWHIRL_EXEC_US");
    const char* out = getenv("TALLYWHIRL_PROBE_OUT");
    const double ms = ((double)now.tv_sec * 1e6 + (double)now.tv_nsec / 1e3 - atof(exec ? exec : "0")) / 1e3;
    FILE* f = fopen(out ? out : "/dev/stderr", "a");
    if (f != NULL) {
        fprintf(f, "first frame %.1f ms\n", ms);
        fclose(f);
    }
    _exit(0);
}
