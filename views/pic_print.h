// Printing pictures: the Print dialog with its page preview, and the five things it prints (the
// active view as a bitmap or drawn again on the printer, the desktop, a bitmap or metafile file,
// the layout of all view windows, the messages). The print job itself belongs to the shell,
// which installs it here (Pic_SetPrintHooks). Owns no state beyond one command.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gdi/dib.h"
#include "platform/gdi/metafile.h"
#include "platform/win/win_defs.h"
#include "views/pic_export.h"

// The rectangles of a page in printer units, as the shell's page layout gives them.
struct PicPageLayout {
    RECT page, margin, picture, header, footer;
};

// The shell's print job. Every entry may be null (nothing printed, no preview).
struct PicPrintHooks {
    HDC (*getPrinterDC)();
    void (*deleteDC)(HDC dc);
    bool (*computePageLayout)(const RECT* source, const RECT* sub, HDC dc, PicPageLayout* out);
    bool (*beginJob)(const RECT* source, HGDIOBJ palette);
    void (*endJob)(bool endDocument);
    bool (*clipToPage)(const RECT* source, const RECT* sub);
    void (*pageSetup)(HWND owner);
    void (*printerSetup)(HWND owner);
};
void Pic_SetPrintHooks(const PicPrintHooks* hooks);

// What to print (the listing settings' whatToPrint).
enum : uint8_t {
    PIC_PRINT_VIEW = 0,
    PIC_PRINT_DESKTOP = 1,
    PIC_PRINT_FILE = 2,
    PIC_PRINT_LAYOUT = 3,
    PIC_PRINT_MESSAGES = 4
};

// The commands: the Print dialog, then what it chose. The dialog's end code, or what the print
// path gave (0 when the file choice was cancelled).
intptr_t Pic_PrintDialog(HWND owner);
intptr_t Pic_PrintDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Redraws the preview control of the dialog (the picture comes from a new printer context).
void Pic_PrintPreview(HWND dlg, HDC printerDc);
// Draws the page preview into box of target for the picture size of what is chosen.
void Pic_DrawPreview(HDC target, const RECT& box, HDC printerDc, uint8_t what);
// The picture size of what is chosen (client area, screen, layout of the view windows).
RECT Pic_PrintPictureRect(uint8_t what);
void Pic_PrintBitmap(const char* path);
void Pic_PrintFile(const char* path);
void Pic_PrintMessages();

// A bitmap file held in memory, checked: the file header and the block after it (header,
// colour table, pixels at pixelOffset within the block).
struct PicBitmapFile {
    BITMAPFILEHEADER file;
    PicDib block;
    size_t pixelOffset;
};
// False when the data is not a bitmap this path can print: wrong type, sizes or offsets past
// what was read, a width x height that overflows, a colour count or compression that does not
// fit the bit count, run-length data that runs past its rows or the block.
bool Pic_ReadBitmapFile(const uint8_t* data, size_t len, PicBitmapFile* out);
// Replaces a compressed (or other than 40-byte header, bit-field or top-down) block by an
// uncompressed bottom-up one with a 40-byte header: 8 bits with the colour table for tables,
// else 24 bits. False when the pixels cannot be decoded.
bool Pic_DecompressDib(const BITMAPFILEHEADER& file, HPALETTE palette, PicBitmapFile* bitmap);

// A metafile to print held in memory: where the Windows metafile starts (0 plain, 22 after a
// placeable header) and the placeable header's units per inch and box (0 for a plain one).
struct PicPrintMetafile {
    size_t offset;
    int32_t unitsPerInch;
    int32_t right, bottom;
};
// False when the data is neither a plain nor a placeable metafile, or its records run past it.
bool Pic_ReadPrintMetafile(const uint8_t* data, size_t len, PicPrintMetafile* out);

// The context of playing a metafile onto the printer: the page and scaled clip regions (both
// null when not used), the text-clip flag and the units per inch (0 for a plain metafile).
struct PicMetaPlay {
    HRGN pageRegion;
    HRGN scaledRegion;
    bool textClip;
    int32_t unitsPerInch;
};
// Metafile enumeration callback (lParam a PicMetaPlay): font heights of placeable metafiles
// scaled to the device, clip regions switched around text; plays the record and goes on.
int Pic_PlayMetaRecord(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, intptr_t lParam);
