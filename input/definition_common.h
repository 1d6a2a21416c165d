// Pieces shared by the plane and vector definition dialogs: the coordinate-system field, the
// caption, the method popup, coordinate triples, default entity IDs, the two small checks, and
// the rubber-band feedback hooks that the graphic tracker installs. Owns the feedback hooks.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t DEF_CSYS = 19501, DEF_METHODS = 12501, DEF_PREVIEW = 12521;

// The rubber-band tracker of the views: every entry may be null (nothing is drawn).
struct DefFeedbackHooks {
    void (*resetShapes)();                                // erase the shape and forget the anchors
    void (*setAnchor)(int32_t index, const double p[3]);  // model position of anchor index
    void (*setShape)(int32_t code, int32_t curveId);      // shape drawn between the anchors
    void (*eraseShape)();
    bool (*windowHasFocus)();  // a view window has the focus
};
void Dlg_SetFeedbackHooks(const DefFeedbackHooks* hooks);  // null: none
const DefFeedbackHooks& Dlg_FeedbackHooks();

// True when all three components are exactly zero; with report "Vector is Zero Length.".
bool Dlg_IsZeroVector(double x, double y, double z, bool report);
// True when the locations differ by less than 1e-15 in each component; with report
// "Specified Locations are Coincident.".
bool Dlg_AreCoincident(const double a[3], const double b[3], bool report);
// Labels the coordinate triples by the kind of the system in the CSys field.
void Dlg_SetCsysLabels(HWND dlg);

int32_t Def_ActiveCsys();
void Def_SetActiveCsys(int32_t id);
// The caption: the template's caption and the suffix (custom text for -999999, else titleNumber,
// 20029 or for ID methods 20030 when 0 or less).
void Def_SetCaption(HWND dlg, int32_t titleNumber, bool idMethod, const char* customText);
// Method popup menuId under the Methods button (currentMethod checked); the chosen command is posted to the dialog.
void Def_ShowMethods(HWND dlg, int32_t menuId, int32_t currentMethod);
void Def_SetTriple(HWND dlg, int32_t first, const double v[3]);
bool Def_GetTriple(HWND dlg, int32_t first, double v[3]);
// The highest used ID of a type (0 none), and the used ID before id (0 none).
int32_t Def_HighestUsed(int32_t type);
int32_t Def_UsedBefore(int32_t type, int32_t id);
// The position of a point or node record; false when it cannot be read.
bool Def_EntityPosition(int32_t type, int32_t id, double out[3]);
// The rotation matrix of the view in window slot 0; false when no view can be read.
bool Def_FrontViewMatrix(double m[3][3]);
// "Active Coordinate System Changed to %s %ld. Vector is not defined." after a failed compute
// when the CSys field read differs from the active system (which then becomes it).
void Def_FailCsys(bool csysRead, int32_t csys);
