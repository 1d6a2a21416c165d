// Listing sessions: while one is open every stored message line also goes, page by page, to the
// destinations chosen for listings (the messages window, the printer, a listing file). Owns the
// listing settings (page setup, the print job's fonts and page state), the destination word and
// the page-full callback. The printer side is installed by the shell (List_SetPrinterHooks).
#pragma once
#include <cstdint>

#include "platform/gdi/gdi.h"

enum : int32_t {
    LIST_TO_WINDOW = 0x1,
    LIST_TO_PRINTER = 0x10,
    LIST_TO_FILE = 0x100,
};
constexpr int32_t LIST_NO_PAGE_BREAKS = 2147483647;

using ListPageCallback = void (*)(int32_t first, int32_t second);

// The settings of listings and printed pages, in the order the shell and Page Setup fill them.
struct ListingSettings {
    int32_t printerState;  // 2 once a printer context was made, 0 when no default printer was found
    HDC printerDC;
    HFONT textFont;
    HFONT pageFont;
    bool abortFlag;
    char header[160];
    char footer[160];
    float topMargin, bottomMargin, leftMargin, rightMargin;  // inches
    float customWidth, customHeight;                         // inches
    float renderScale;                                       // above 0, at most 100
    bool fillMargins;
    uint8_t horzPosition;  // 0 centred, 1 left, 2 right
    uint8_t vertPosition;  // 0 centred, 1 top, 2 bottom
    bool integerScaling;
    bool keepAspect;
    int32_t pageLength;  // lines per listing page; 0 or less: no page breaks
    bool pageFontDefault;
    int32_t pageFontSize;
    char pageFontFace[32];
    bool textFontDefault;
    int32_t textFontSize;
    char textFontFace[32];
    uint8_t copies;
    uint8_t whatToPrint;
    bool screenResolution;
    bool monochrome;
    bool drawBorder;
    bool swapBlackWhite;
    bool transparentBack;
    bool resetClipping;
    int32_t penScale;
    ListPageCallback pageCallback;
    int32_t callbackSecond;
    int32_t callbackFirst;
    bool inCallback;
    int32_t linesPerPage;
    int32_t printerLineHeight;
    RECT textRect;
    int32_t pageLineCounter;
    char outputFile[260];  // when not empty the print job goes to this file
    RECT destination;      // where the picture goes on the page, printer units (set when a job starts)
};

ListingSettings& List_Settings();

// Destination word (LIST_TO_*, initially the window) and the listing file's name.
int32_t List_Destination();
void List_SetDestination(int32_t destination);
const char* List_FileName();
void List_SetFileName(const char* path);  // listings are added to the file's end
// The next listing to the file replaces it (written whole under the output rule, the old file kept
// until then and on a failure) and the ones after it are added to it.
void List_StartFileEmpty();
bool List_Active();

// Opens a session: the file (appending), the print job, then a page check of the caller's block.
// False (after the reason was reported) when no session started.
bool List_Begin(ListPageCallback callback, int32_t lines, int32_t first, int32_t second);
// Registers the callback; a block of lines that does not fit moves to the next page under its
// heading. A negative count does not keep the block together. False when no page holds it (10203).
bool List_PageCheck(ListPageCallback callback, int32_t lines, int32_t first, int32_t second);
void List_End();
// True when the user asked to stop: Cancel waiting for the abort dialog, or any key or click.
bool List_CheckAbort();
bool List_PollAbort();

// The printer side of listings, installed by the shell. beginJob starts the job and its first page
// (false after reporting why); startPage starts a following page and resets the page line counter;
// printLine draws a segment (a new line at the page line counter); endJob ends the job, the page
// and the document only when endDocument is set.
struct ListPrinterHooks {
    bool (*beginJob)();
    bool (*startPage)();
    void (*printLine)(int32_t flags, bool newLine, const char* text);
    void (*endJob)(bool endDocument);
};
void List_SetPrinterHooks(const ListPrinterHooks* hooks);  // null: none
using ListAbortHook = bool (*)();
void List_SetAbortHooks(ListAbortHook checkAbort, ListAbortHook pollAbort);

// Called by the message output for every line it stores: the page check before a new line and
// its count. True when the line goes to the history and the window.
bool List_BeforeStoredLine(bool newLine);
// Hands a stored segment to the printer and the listing file of an active session.
void List_AfterStoredLine(int32_t flags, bool newLine, const char* text);

// Clears the session and the settings; the hooks stay with their installer.
void List_Reset();
