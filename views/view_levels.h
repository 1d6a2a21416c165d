// The Contour/Criteria Levels (143), Select Contour Options (391) and XY Titles (145) dialogs:
// user contour levels and key colours, nodal or elemental contour options, and XY plot titles of
// the view the view dialogs edit. Each puts back what it changed when it is cancelled.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewRecord;

struct ContourOptions {
    uint8_t contourType;       // item_label_mode[80]: 0 nodal, 1 elemental
    uint8_t dataConversion;    // item_color_mode[46]
    uint8_t renderedContours;  // item_color_mode[80]: 0 continuous, 1 level colours
    uint8_t doubleSided;       // item_draw[80]
    int32_t additionalVector;  // second_contour_vector
    uint8_t breakFlags[6];     // contour_break_flags
    double breakAngle;         // contour_break_angle
};

// fromRecord: record into holder; else holder into record.
void View_CopyContourOptions(ContourOptions* holder, ViewRecord* view, bool fromRecord);
// The level values and numbers, their count and the key colours.
void View_CopyContourLevels(const ViewRecord* from, ViewRecord* to);

// The rows of the levels dialog placed into the view: ascending level numbers from entry 1 (of
// equal numbers the later row), blank rows (number 0) skipped; the maximum (entry 0) and minimum
// (entry 11) stay. Returns the count placed.
int32_t View_PlaceContourLevels(ViewRecord* view, const int32_t numbers[10], const double values[10]);

bool View_ContourLevelsDialog(HWND parent);
intptr_t View_ContourLevelsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool View_StoreContourLevels(HWND dlg, bool fullCheck);

bool View_EditContourOptions(HWND parent, ViewRecord* view);
// The init parameter of dialog 391 is the ViewRecord it edits.
intptr_t View_ContourOptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool View_StoreContourOptions(HWND dlg);
void View_EnableLevelColors(HWND dlg);
void View_EnableElementalOptions(HWND dlg);

bool View_XYTitlesDialog(HWND parent);
intptr_t View_XYTitlesProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
