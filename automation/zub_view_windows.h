// The view-window functions of the script interface: paint, regenerate, autoscale, open, activate,
// close and tile view windows, the group and sets a view shows, its layer list, and the view
// library. Owns only the library hooks the shell installs.
#pragma once
#include <cstdint>

struct ViewRecord;

// The view library as scripts use it; a hook left empty makes its function answer 0.
struct ZubViewLibraryHooks {
    // Entry number index (from 0, file order) into out; index below 0 lets the user choose.
    bool (*read)(int32_t index, ViewRecord* out);
    bool (*write)(const ViewRecord* view);  // asks, then appends; false when nothing was saved
};
void Zub_SetViewLibraryHooks(const ZubViewLibraryHooks& hooks);

// Installs the family's handlers in the signature table.
void Zub_InstallViewWindows();
