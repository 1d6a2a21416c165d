// Geometry / Solid commands that repair or divide bodies in place: Cleanup (redundant geometry,
// sliver faces, geometry check), Slice Along Face, Embed and Embed Face. Each has a plain form
// that the program-file and test paths call and a command form with the picks and dialogs.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct CleanupOptions {
    uint8_t sliverAvailable;  // cleared when any picked solid is of the second engine
    uint8_t removeRedundant;
    uint8_t removeSlivers;
    uint8_t checkGeometry;
};
static_assert(sizeof(CleanupOptions) == 4);

// The remembered options (sliver removal available, redundant geometry on, slivers and check off).
CleanupOptions* Kernel_CleanupOptions();
// Cleans up each solid as the options ask: redundant geometry removed and the body faceted again,
// slivers re-stitched away (first engine only) at sliverTolerance (negative: the body's default
// merge tolerance; 0: asked for), the geometry check printed (22560/22561). True when any body
// changed.
bool Kernel_CleanupSolids(const int32_t* solids, int32_t count, const CleanupOptions& o, double sliverTolerance);
bool Kernel_CleanupCmd(HWND owner);
intptr_t Kernel_CleanupDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// Cuts the solid that owns the surface's face with that face; true when it was cut.
bool Kernel_SliceAlongFace(int32_t surface);
bool Kernel_SliceAlongFaceCmd(HWND owner);
// Embeds tool into base (different solids of one engine); true when the model changed.
bool Kernel_EmbedSolid(int32_t base, int32_t tool);
bool Kernel_EmbedCmd(HWND owner);

enum : int32_t { EMBED_AUTOMATIC = 0, EMBED_DIRECTION = 1, EMBED_OFFSET = 2 };
struct EmbedFaceOptions {
    uint8_t planar;
    uint8_t pad[3];
    int32_t method;  // EMBED_*
    int32_t curves;  // 0 outline only, 1 all curves
};
static_assert(sizeof(EmbedFaceOptions) == 12);
// Embeds a solid face (surface ID) along direction (unit) by distance with the method; true when
// the model changed.
bool Kernel_EmbedFace(int32_t surface, const double direction[3], double distance, int32_t curves, int32_t method);
bool Kernel_EmbedFaceCmd(HWND owner);
intptr_t Kernel_EmbedFaceDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
