// What the program and its OpenGL module lend each other across the library boundary: the
// program's device-context services (the raster a context draws into, the pixel format set on it,
// the glyphs of its font) and the module's present hook that swaps a back buffer into a raster.
// Plain C types only: both sides compile this header, neither needs the other's headers.
#pragma once
#include <cstdint>

constexpr int32_t GL_HOST_VERSION = 2;
constexpr int32_t GL_GLYPH_MAX = 64;  // glyph cells are at most 64 x 64 pixels

// One glyph of a context's font: 8-bit coverage (0 blank, 255 ink), rows top-down.
struct GlGlyph {
    int32_t width, height;  // cell size
    int32_t originX;        // pixels left of the pen position to the cell's left edge
    int32_t descent;        // rows of the cell below the baseline
    int32_t advance;        // pen movement after the glyph
    uint8_t coverage[GL_GLYPH_MAX * GL_GLYPH_MAX];
};

struct GlHostServices {
    int32_t version;
    // Writable pixels of a device context (rows top-down, 0x00BBGGRR) and its size; null when
    // the context has no raster.
    uint32_t* (*pixels)(void* dc, int32_t* width, int32_t* height);
    // The flags of the pixel format set on the context (PFD_* values), 0 when none is set.
    uint32_t (*formatFlags)(void* dc);
    // Glyph ch (0..255) of the font selected into the context; false when it cannot be made.
    bool (*glyph)(void* dc, int32_t ch, GlGlyph* out);
    // The X display (a Display*) when the format set on the context is the display's, else null:
    // the module then renders through GLX and reads the picture back into the raster.
    void* (*display)(void* dc);
};

struct GlModuleHooks {
    // Copies the back buffer of the context last made current on dc into dc's raster.
    bool (*swapBuffers)(void* dc);
};

// The module exports, beside its entry table, one function under this name: the program hands
// its services over and gets the module's hooks back (null when the services are refused).
typedef const GlModuleHooks* (*GlAttachHostFn)(const GlHostServices* host);
#define GL_ATTACH_HOST_SYMBOL "GlModule_AttachHost"
