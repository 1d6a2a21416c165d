// The printer device: jobs, pages and the escapes printing code asks for.
#include "platform/gdi/printer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/pdf_pages.h"
#include "platform/gdi/png_io.h"

// Printing draws each page on one raster kept by the context, and ending a page writes that raster
// out as a numbered PNG and, when the caller named an output file, also as a page of a PDF. The
// calls go StartDoc, then StartPage and EndPage for each page, then EndDoc; the inDoc and inPage
// flags refuse calls out of that order. The job hangs on the printer context and is looked up
// again from the handle by each call. AbortDoc takes back what the current document has written.
struct PrintJob {
    PRINTERSPEC spec;
    std::string stem;
    bool inDoc = false, inPage = false;
    std::vector<std::string> pages;
    ABORTPROC abortProc = nullptr;
    int copies = 1;
    PdfPages* document = nullptr;  // the job's output file, when the job names one
};

void Prn_FreeJob(PrintJob* job)
{
    if (job != nullptr) PdfPages_Discard(job->document);  // a job never ended leaves no file
    delete job;
}

// At 300 dpi this is 8.5 by 11 inches; the 75-pixel offset leaves a quarter inch on each side, so
// the drawing area is 2400 by 3150.
PRINTERSPEC Prn_DefaultSpec(const char* output)
{
    PRINTERSPEC s{};
    snprintf(s.name, sizeof s.name, "%s", "TARKO page printer");
    s.dpi = 300;
    s.pageWidth = 2550;
    s.pageHeight = 3300;
    s.offsetX = s.offsetY = 75;
    s.technology = DT_RASPRINTER;
    snprintf(s.output, sizeof s.output, "%s", output ? output : "");
    return s;
}

int Prn_EnumPrinters(const char* output, PRINTERSPEC* out, int max)
{
    if (out == nullptr || max < 1) return 0;
    PRINTERSPEC s = Prn_DefaultSpec(output);
    snprintf(s.name, sizeof s.name, "%s", "PNG pages");
    s.dpi = 600;
    s.pageWidth = 5100;  // 8.5 by 11 inches
    s.pageHeight = 6600;
    s.offsetX = s.offsetY = 100;
    out[0] = s;
    return 1;
}

// Null for a handle that is not a printer context with a job. out is set only on success, so
// callers must test the job before they read their dc.
static PrintJob* Job(HDC hdc, Dc** out = nullptr)
{
    Dc* dc = Dc_Get(hdc);
    if (!dc || dc->kind != DCK_PRINTER || !dc->job) return nullptr;
    if (out) *out = dc;
    return dc->job;
}

// The offset counts on both sides of the page, so 5100 wide with an offset of 100 leaves 4900
// pixels. The limit of 20000 applies to this printable area, not to the physical page.
bool Prn_SpecIsUsable(const PRINTERSPEC* spec)
{
    if (!spec || spec->dpi <= 0 || spec->offsetX < 0 || spec->offsetY < 0) return false;
    int w = spec->pageWidth - 2 * spec->offsetX, h = spec->pageHeight - 2 * spec->offsetY;
    if (w <= 0 || h <= 0 || w > 20000 || h > 20000) return false;
    return spec->technology == DT_RASPRINTER || spec->technology == DT_PLOTTER;
}

HDC Prn_CreateDC(const PRINTERSPEC* spec)
{
    if (!Prn_SpecIsUsable(spec)) return nullptr;
    int w = spec->pageWidth - 2 * spec->offsetX, h = spec->pageHeight - 2 * spec->offsetY;
    Dc* dc;
    HDC hdc = Dc_New(DCK_PRINTER, &dc);
    if (!hdc) return nullptr;
    dc->tech = spec->technology;
    dc->dpiX = dc->dpiY = spec->dpi;
    dc->horzRes = w;
    dc->vertRes = h;
    dc->physW = spec->pageWidth;
    dc->physH = spec->pageHeight;
    dc->offX = spec->offsetX;
    dc->offY = spec->offsetY;
    dc->own = std::make_unique<Raster>();
    dc->own->Resize(w, h, 0xFFFFFF);
    dc->target = dc->own.get();
    dc->job = new PrintJob();
    dc->job->spec = *spec;
    // The caller's arrays may be full with no terminator; the copies are ended here because the
    // output name is later read as a C string.
    dc->job->spec.name[sizeof spec->name - 1] = 0;
    dc->job->spec.output[sizeof spec->output - 1] = 0;
    return hdc;
}

int StartDoc(HDC hdc, const DOCINFO* doc)
{
    PrintJob* j = Job(hdc);
    if (!j || j->inDoc) return SP_ERROR;
    // The caller's file name wins over the printer's own output, but only the caller's name also
    // starts a PDF below.
    std::string stem = (doc && doc->lpszOutput && doc->lpszOutput[0]) ? doc->lpszOutput : j->spec.output;
    if (stem.empty()) return SP_ERROR;
    j->stem = stem;
    j->pages.clear();
    // A job sent to a file writes that file as one document, its pages beside it as pictures.
    PdfPages_Discard(j->document);
    j->document = nullptr;
    if (doc && doc->lpszOutput && doc->lpszOutput[0]) {
        j->document = PdfPages_Open(doc->lpszOutput);
        if (j->document == nullptr) return SP_ERROR;
    }
    j->inDoc = true;
    return 1;
}

int StartPage(HDC hdc)
{
    Dc* dc;
    PrintJob* j = Job(hdc, &dc);
    if (!j || !j->inDoc || j->inPage) return SP_ERROR;
    // The raster is reused for each page, so it goes back to white here; anything drawn before
    // StartPage is lost.
    std::fill(dc->own->px.begin(), dc->own->px.end(), 0xFFFFFF);
    j->inPage = true;
    return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC proc)
{
    PrintJob* j = Job(hdc);
    if (!j) return SP_ERROR;
    j->abortProc = proc;
    return 1;
}

int EndPage(HDC hdc)
{
    Dc* dc;
    PrintJob* j = Job(hdc, &dc);
    if (!j || !j->inPage) return SP_ERROR;
    // Cleared before the steps that can fail: after an error the page is over, and StartPage may
    // be called again.
    j->inPage = false;
    // A zero from the abort procedure cancels the whole document, not just this page.
    if (j->abortProc && !j->abortProc(hdc, 0)) {
        AbortDoc(hdc);
        return SP_APPABORT;
    }
    char name[32];
    // The number follows the pages already stored: a stem of "out.pdf" gives "out.pdf-001.png"
    // first.
    snprintf(name, sizeof name, "-%03d.png", (int)j->pages.size() + 1);
    std::string path = j->stem + name;
    if (!Png_Write(path.c_str(), dc->own->px.data(), dc->own->w, dc->own->h)) return SP_ERROR;
    j->pages.push_back(path);
    if (j->document != nullptr &&
        !PdfPages_AddPage(j->document, dc->own->px.data(), dc->own->w, dc->own->h, j->spec.dpi, dc->physW, dc->physH,
                          dc->offX, dc->offY))
        return SP_ERROR;
    return 1;
}

int EndDoc(HDC hdc)
{
    PrintJob* j = Job(hdc);
    if (!j || !j->inDoc) return SP_ERROR;
    // A page still open is finished first. Both SP_ERROR and SP_APPABORT are negative; after an
    // abort the document is already null, which the discard accepts.
    if (j->inPage && EndPage(hdc) < 0) {
        j->inDoc = false;
        PdfPages_Discard(j->document);
        j->document = nullptr;
        return SP_ERROR;
    }
    j->inDoc = false;
    PdfPages* document = j->document;
    // PdfPages_Close frees the document whether it succeeds or not, so the job must let go of the
    // pointer first.
    j->document = nullptr;
    if (document != nullptr && !PdfPages_Close(document)) return SP_ERROR;
    return 1;
}

int AbortDoc(HDC hdc)
{
    PrintJob* j = Job(hdc);
    if (!j || !j->inDoc) return SP_ERROR;
    // Only PNGs of finished pages are in the list; an open page has no file yet.
    for (const std::string& p : j->pages) remove(p.c_str());
    j->pages.clear();
    PdfPages_Discard(j->document);
    j->document = nullptr;
    j->inDoc = j->inPage = false;
    return 1;
}

// The list outlives EndDoc, so pages can be counted and fetched until the next StartDoc or
// AbortDoc empties it.
int Prn_PageCount(HDC hdc)
{
    PrintJob* j = Job(hdc);
    return j ? (int)j->pages.size() : 0;
}

bool Prn_PagePath(HDC hdc, int page, char* out, size_t size)
{
    PrintJob* j = Job(hdc);
    if (!j || page < 1 || page > (int)j->pages.size() || !out || size == 0) return false;
    snprintf(out, size, "%s", j->pages[(size_t)page - 1].c_str());
    // False when the path was cut short: a path of 10 characters needs a size of at least 11 for
    // the terminator.
    return j->pages[(size_t)page - 1].size() < size;
}

int Escape(HDC hdc, int escape, int inCount, const void* in, void* out)
{
    Dc* dc;
    PrintJob* j = Job(hdc, &dc);
    if (!j) return 0;
    switch (escape) {
    case QUERYESCSUPPORT: {
        if (inCount < (int)sizeof(int32_t) || !in) return 0;
        // Copied out bytewise, since the caller's buffer need not be aligned for an int32_t.
        int32_t q;
        memcpy(&q, in, sizeof q);
        return (q == GETSCALINGFACTOR || q == GETPHYSPAGESIZE || q == GETPRINTINGOFFSET || q == QUERYESCSUPPORT ||
                q == SETCOPYCOUNT || q == SET_BOUNDS)
                   ? 1
                   : 0;
    }
    case SETCOPYCOUNT: {
        // Each page file is written once; the count is kept and reported back.
        if (inCount < (int)sizeof(int32_t) || !in) return 0;
        int32_t n;
        memcpy(&n, in, sizeof n);
        if (n < 1) return 0;
        j->copies = n;
        if (out) memcpy(out, &n, sizeof n);
        return 1;
    }
    case SET_BOUNDS: return 1;
    case GETSCALINGFACTOR:
        if (out) *(POINT*)out = {j->spec.scalingX, j->spec.scalingY};
        return 1;
    case GETPHYSPAGESIZE:
        if (out) *(POINT*)out = {dc->physW, dc->physH};
        return 1;
    case GETPRINTINGOFFSET:
        if (out) *(POINT*)out = {dc->offX, dc->offY};
        return 1;
    }
    return 0;
}
