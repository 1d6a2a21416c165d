// A PDF document of printed pages: each page raster becomes one page of the document, its picture
// placed at the printer's unprintable offsets on a page of the printer's physical size. Written
// as the pages come, closed with the page tree and the cross-reference table.
#pragma once
#include <cstdint>

struct PdfPages;

// A new document at path (replacing a file there); null when it cannot be made.
PdfPages* PdfPages_Open(const char* path);
// One page: the picture px (w by h pixels, 0x00BBGGRR) at dpi, on a page of pageW by pageH
// pixels whose picture starts offX, offY pixels from the top-left corner. False when the file
// could not be written.
bool PdfPages_AddPage(PdfPages* doc, const uint32_t* px, int32_t w, int32_t h, int32_t dpi, int32_t pageW,
                      int32_t pageH, int32_t offX, int32_t offY);
// Ends the document; false (the file removed) when any page or the ending failed.
bool PdfPages_Close(PdfPages* doc);
// Drops the document and its file.
void PdfPages_Discard(PdfPages* doc);
