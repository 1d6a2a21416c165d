// The printer device: a context whose pages are rasters at the printer's resolution, each page
// written as a PNG file when it ends (<output>-001.png, <output>-002.png, ...); a job that names
// its output file also writes that file, a PDF document of all its pages.
#pragma once
#include <cstddef>

#include "platform/gdi/gdi.h"

// What the printer is: resolution, physical page and its unprintable margins in device pixels,
// technology (DT_RASPRINTER or DT_PLOTTER), the scaling factor it reports (GETSCALINGFACTOR,
// power-of-two shifts, usually 0) and where pages go when the job names no output.
struct PRINTERSPEC {
    char name[64];
    int32_t dpi;
    int32_t pageWidth, pageHeight;
    int32_t offsetX, offsetY;
    int32_t technology;
    int32_t scalingX, scalingY;
    char output[260];
};

struct DOCINFO {
    int32_t cbSize;
    const char* lpszDocName;
    const char* lpszOutput;  // the PDF document and stem of the page files; null: the printer's pages only
    const char* lpszDatatype;
    DWORD fwType;
};

constexpr int SP_ERROR = -1, SP_APPABORT = -2;

// Called while a page is written; returning FALSE cancels the job (its pages are removed).
typedef BOOL (*ABORTPROC)(HDC hdc, int error);
int SetAbortProc(HDC hdc, ABORTPROC proc);

// A US letter page at 300 dpi with quarter-inch margins, pages to `output`.
PRINTERSPEC Prn_DefaultSpec(const char* output);
// The printers of this system, at most max of them into out; the count. Without a print service
// there is one: the page printer, whose pages (US letter at 600 dpi) go to output as pictures.
int Prn_EnumPrinters(const char* output, PRINTERSPEC* out, int max);
HDC Prn_CreateDC(const PRINTERSPEC* spec);
// Whether Prn_CreateDC takes spec: the same checks, without the page's pixels.
bool Prn_SpecIsUsable(const PRINTERSPEC* spec);
int StartDoc(HDC hdc, const DOCINFO* doc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
// Pages written by the current or last job of this context, and the file of page n (from 1).
int Prn_PageCount(HDC hdc);
bool Prn_PagePath(HDC hdc, int page, char* out, size_t size);
