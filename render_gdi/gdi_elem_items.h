// The view's draw items and options that element drawing reads, by their places in the item
// table, with the small accessors every element drawing file shares.
#pragma once
#include <cstdint>

#include "core/records/post_display_tables.h"
#include "core/records/view_record.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

enum : int32_t {
    GDI_ITEM_ELEM_DIRECTIONS = 10,
    GDI_ITEM_ELEM_OFFSETS = 11,
    GDI_ITEM_ELEM_SHAPE = 12,
    GDI_ITEM_ELEM_YAXIS = 13,
    GDI_ITEM_FREE_EDGE = 22,
    GDI_ITEM_SHRINK = 23,
    GDI_ITEM_FILL = 25,
    GDI_ITEM_FILLED_EDGES = 26,
    GDI_ITEM_SHADING = 28,
    GDI_ITEM_ACCURACY = 39,
    GDI_ITEM_ANIMATED_STYLE = 43,
    GDI_ITEM_DEFORMED_MODEL = 44,
    GDI_ITEM_UNDEFORMED_MODEL = 45,
    GDI_ITEM_CONTOUR_STYLE = 46,
    GDI_ITEM_CONTOUR_LEVELS = 47,
    GDI_ITEM_CRIT_LIMITS = 49,
    GDI_ITEM_CRIT_PASS = 50,
    GDI_ITEM_CRIT_FAIL = 51,
    GDI_ITEM_TRACE_STYLE = 74,
    GDI_ITEM_CONTOUR_TYPE = 80,
};

inline bool Gdi_ItemOn(const ViewDrawState* ds, int32_t item) { return ds->view->item_draw[item] != 0; }
inline int32_t Gdi_ItemMode(const ViewDrawState* ds, int32_t item) { return ds->view->item_color_mode[item]; }
inline int32_t Gdi_ItemOption(const ViewDrawState* ds, int32_t item) { return ds->view->item_label_mode[item]; }
inline uint16_t Gdi_ItemWord(const ViewDrawState* ds, int32_t item)
{
    return static_cast<uint16_t>(ds->view->item_color[item]);
}
inline uint32_t Gdi_DeviceColor(const ViewDrawState* ds, uint16_t word)
{
    return Color_ToDevice(ds->deviceKind, ds->palette, word);
}
// Deformed positions apply: Deform, or Animate / Animate-Multi without Undeformed Animation.
inline bool Gdi_Deformed(const ViewDrawState* ds)
{
    const int32_t m = ds->view->deform_style;
    return m == 1 || ((m == 2 || m == 3) && ds->view->skip_deformation == 0);
}
