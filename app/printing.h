// The printer: the chosen printer (a page device writing PNG pages), the Page Setup dialog, the
// page layout in device units and the print job with its abort dialog. Owns the printer choice and
// the abort dialog; the settings live in the listing settings (core/msg/listing.h).
#pragma once
#include <cstdint>

#include "app/preferences.h"
#include "platform/win/win_defs.h"

typedef struct HDC__* HDC;
typedef struct HGDIOBJ__* HGDIOBJ;

// The four rectangles of a page in printer units.
struct PrintPageLayout {
    RECT page, margin, picture, header, footer;
};

void Print_SetupCmd(HWND owner);
intptr_t Print_PageSetupCmd(HWND owner);
bool Print_ReadPageSetupFields(HWND dialog, bool store);
HDC Print_GetPrinterDC();
// Sets the printer state as Print_GetPrinterDC does, without making a context and its page.
void Print_ProbePrinter();
void Print_DeleteDC(HDC dc);
bool Print_GetPrinterNames(char* device, char* driver, char* port, int32_t size);
bool Print_ComputePageLayout(const RECT* source, const RECT* sub, HDC dc, bool listing, PrintPageLayout* out);
bool Print_BeginJob(const RECT* source, HGDIOBJ palette, bool listing);
bool Print_StartPage(HGDIOBJ palette, const RECT* source, bool startDocument, bool listing);
bool Print_ClipToPage(const RECT* source, const RECT* sub);
void Print_EndJob(bool endDocument);
bool Print_AbortDialog(HWND owner, bool listing);
int32_t Print_AbortProc(HDC dc, int error);
HWND Print_AbortWindow();

// Page setup between the preferences' section and the listing settings.
void Print_SettingsFromPageSetup(const PageSetupSettings& page);
void Print_SettingsToPageSetup(PageSetupSettings* page);
// Installs the printer side of listings.
void Print_InstallListingHooks();
// Installs the print job of the Print command (views/pic_print.h).
void Print_InstallPictureHooks();

void Print_Reset();
