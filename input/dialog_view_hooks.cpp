// The views' entries of the definition dialogs.
#include "input/dialog_view_hooks.h"

namespace {

// Zero until the views install their entries (constant-initialised, so an installer that runs
// before this file's own initialisers still finds it ready).
DlgViewHooks s_dlgViewHooks;

}  // namespace

// Merges entry by entry: a null entry of h leaves the installed one alone, so several installers
// can each bring a part, the later one wins where both bring the same entry, and none can be taken
// off again here. The functions below forward their arguments to one entry each and check it at
// every call, so they may run before anything is installed.
void Dlg_InstallViewHooks(const DlgViewHooks& h)
{
    if (h.tempDrawPoint) s_dlgViewHooks.tempDrawPoint = h.tempDrawPoint;
    if (h.tempDrawVector) s_dlgViewHooks.tempDrawVector = h.tempDrawVector;
    if (h.tempDrawPlane) s_dlgViewHooks.tempDrawPlane = h.tempDrawPlane;
    if (h.pickColor) s_dlgViewHooks.pickColor = h.pickColor;
    if (h.viewIdOfSlot) s_dlgViewHooks.viewIdOfSlot = h.viewIdOfSlot;
    if (h.resetPickHighlight) s_dlgViewHooks.resetPickHighlight = h.resetPickHighlight;
}

void Dlg_TempDrawPoint(const double point[3])
{
    if (s_dlgViewHooks.tempDrawPoint) s_dlgViewHooks.tempDrawPoint(point);
}

void Dlg_TempDrawVector(const double base[3], const double direction[3], double length, bool relative, bool xorMode)
{
    if (s_dlgViewHooks.tempDrawVector) s_dlgViewHooks.tempDrawVector(base, direction, length, relative, xorMode);
}

void Dlg_TempDrawPlane(const double origin[3], const double first[3], const double second[3])
{
    if (s_dlgViewHooks.tempDrawPlane) s_dlgViewHooks.tempDrawPlane(origin, first, second);
}

// Without a picker the caller gets its own word back and can store the result unconditionally.
uint16_t Dlg_PickColor(HWND parent, uint16_t word)
{
    return s_dlgViewHooks.pickColor ? s_dlgViewHooks.pickColor(parent, word) : word;
}

// Gives 0 for every slot until the entry is installed.
int32_t Dlg_ViewIdOfSlot(int32_t slot) { return s_dlgViewHooks.viewIdOfSlot ? s_dlgViewHooks.viewIdOfSlot(slot) : 0; }

void Dlg_ResetPickHighlight(HWND owner)
{
    if (s_dlgViewHooks.resetPickHighlight) s_dlgViewHooks.resetPickHighlight(owner);
}
