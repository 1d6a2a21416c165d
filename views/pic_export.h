// Picture export of the view windows: DIB blocks made from bitmaps with their colour
// adjustments, bitmap, animation bitmap and series files, Windows, placeable and enhanced
// metafiles, JPEG pictures and AVI frames, and the Picture commands (Save, Save Desktop, Copy,
// Replay). Owns no state beyond one command.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/metafile.h"
#include "platform/win/win_defs.h"

struct AviFile;

// A DIB block: the 40-byte BITMAPINFOHEADER, the colour table and the image data.
typedef std::vector<uint8_t> PicDib;

// Colour-table entries of a DIB header (colours used, else 2/16/256 for 1/4/8 bits) and their
// size in bytes (4 an entry, 3 after a 12-byte core header).
int32_t Pic_DibColorCount(const void* header);
int32_t Pic_DibColorTableSize(const void* header);

// A new palette with all entries of the given one; 0 for none or an empty one.
HPALETTE Pic_CopyPalette(HPALETTE palette);

// The DIB of a bitmap at the display's depth (1-bit bitmaps stay 1 bit; a 16 or 256-colour
// display gives 4 or 8 bits, others 24), RLE4/RLE8 with compress for 4 and 8 bits; palette 0
// means the default palette. False (and out emptied) when it cannot be made.
bool Pic_BitmapToDib(HBITMAP bitmap, HPALETTE palette, bool compress, PicDib* out);
// The same at a depth the caller names (1, 4, 8 or 24; others are taken as 24).
bool Pic_BitmapToDibDepth(HBITMAP bitmap, HPALETTE palette, bool compress, int32_t depth, PicDib* out);
// Monochrome: entry 0 black, the others white; then swap: pure black and pure white exchange.
// A DIB without colour table is left alone.
void Pic_AdjustDibColors(PicDib* dib, bool swap, bool monochrome);
// With a stream: sample frame - 1. Without: frame 0 or 1 creates the file (type "BM" for 0,
// "AN" otherwise), a larger frame appends to the existing file with the frame number and count.
bool Pic_WriteDib(const char* path, const PicDib& dib, int32_t frame, int32_t count, AviFile* stream);
// A new picture file made of size bytes: written under a temporary name and put in place of path
// only once whole (a device or FIFO written in place). A failure is printed as "Error Writing File
// <path>: <reason>." and leaves the old file as it was.
bool Pic_WriteFileBytes(const char* path, const void* data, size_t size);

// The file of frame `index` of a series of `count` named after base (ANIM.BMP -> ANIM0000.BMP).
// False when count or index is above 999, or the file exists and the user declines to replace it.
bool Pic_SeriesFileName(const char* base, int32_t index, int32_t count, char* out, size_t size);
// The same without the overwrite question.
bool Pic_SeriesName(const char* base, int32_t index, int32_t count, char* out, size_t size);

// The placeable header of a client area width x height (bounding box scaled to 16000, 1400
// units per inch) with its checksum.
PLACEABLEMETAHEADER Pic_PlaceableHeader(int32_t width, int32_t height);
// Writes the header and the Windows metafile `tempName` as a new file `path`, and deletes the
// temporary file in any case. A failure prints the save failure message and returns false.
bool Pic_WritePlaceableMetafile(const PLACEABLEMETAHEADER& header, const char* path, const char* tempName);
// The same for a plain Windows metafile: `tempName` as it was drawn becomes `path`, put in place of
// the old file only once written whole.
bool Pic_WritePlainMetafile(const char* path, const char* tempName);

// A metafile context for the view window: a Windows metafile on disk with a name, else an
// enhanced metafile in memory framed by the client area in 0.01 mm. Pic_CloseMetafile ends it
// and gives the HMETAFILE (windows) or HENHMETAFILE (cast to a pointer), null on failure.
HDC Pic_CreateMetafile(HWND window, const char* path);
void* Pic_CloseMetafile(HDC dc, bool windows);

// A compatible bitmap holding the window's client area, or the whole screen for the desktop; 0
// when it cannot be made.
HBITMAP Pic_CaptureClient(HWND window, bool desktop);

// Encodes a bitmap file as a JPEG; false when either cannot be read or written.
bool Pic_BitmapFileToJpeg(const char* bitmapPath, const char* jpegPath);

// The commands. Pic_Save: "Save..." (desktop false) and "Save Desktop..." (true); true when a
// file was written. Pic_Replay: false when the viewer cannot be started.
bool Pic_Save(HWND parent, bool desktop);
void Pic_CopyToClipboard(HWND parent);
bool Pic_Replay(HWND parent);
// A picture of a view window without dialogs, for scripts: kind 1 bitmap, 2 Windows metafile,
// 3 placeable metafile, 4 JPEG. False when nothing was written: another kind, no window, a
// metafile of a window drawn through OpenGL, or a failed write (reported).
bool Pic_SaveViewPicture(HWND window, const char* path, int32_t kind);

// The frames of an animating window (the frame store's bitmaps); monochrome and fullCycle
// describe them.
struct PicFrames {
    const HBITMAP* frames;
    int32_t count;
    bool monochrome;
    bool fullCycle;
    uint32_t monoColors[2];  // RGB of colour 0 and colour 1 for monochrome frames
};

// The frames as an animation bitmap file (run-length compressed unless monochrome) or, with
// series, as one bitmap file each; stops at the first frame that cannot be written.
bool Pic_WriteFrames(const char* path, const PicFrames& frames, bool series);
// The frames as an AVI video at 15 frames a second (full cycle: back again to frame 0); mode 0
// full frames, 1 Motion JPEG. Stops at a frame that cannot be written, keeping the ones before.
bool Pic_WriteAvi(const char* path, const PicFrames& frames, int32_t mode);

// The AVI compression dialog: 0 full frames (uncompressed DIB), 1 Motion JPEG, -1 cancelled.
int32_t Pic_AskAviCompression(HWND parent);
