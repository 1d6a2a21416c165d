// Text entities: anchor, box, border, lines and pointer.
#include "render_gdi/gdi_geom_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/text_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_arrows.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_text_lines.h"

namespace {

// Draws one text entity: it filters by layer, view and kind, picks colours, finds the anchor and
// pointer tip in pixels, measures the lines, then paints box, text and leader in that order. Model
// text is projected from its point, while other text is placed by percentages of the window; after
// that both share one path. The box computed from the measured lines also decides where the leader
// starts, even when no border is drawn.
constexpr int32_t XY_STYLE_FIRST = 6;

}  // namespace

bool Gdi_DrawTextEntity(ViewDrawState* ds, int32_t textId, int32_t)
{
    TextRecord t;
    int32_t key = textId;
    if (!Db_Read(key, &t)) return false;
    const ViewRecord* v = ds->view;
    const bool model = t.modelText != 0;
    const int32_t only = Gdi_ItemOption(ds, VIEW_ITEM_TEXT);
    // Filtered-out text counts as success. Option 1 keeps only model text and option 2 only window
    // text, and display styles from XY_STYLE_FIRST up show no model text.
    if (!Gdi_LayerVisible(ds, t.layer) || (t.allViews == 0 && t.view != ds->viewId) ||
        (model && v->display_style >= XY_STYLE_FIRST) || (only == 1 && !model) || (only == 2 && model))
        return true;
    // Box outline, leader and arrow share the pointer colour. Modes 1 and 2 replace it together
    // with the text colour and fill the box with the view's background, so the stored border and
    // background colours then play no part.
    uint16_t textWord = t.textColor, pointerWord = t.borderColor, fillWord = t.backgroundColor;
    if (Gdi_ItemMode(ds, VIEW_ITEM_TEXT) == 1) {
        textWord = pointerWord = Gdi_ItemWord(ds, VIEW_ITEM_TEXT);
        fillWord = static_cast<uint16_t>(v->background_color);
    } else if (Gdi_ItemMode(ds, VIEW_ITEM_TEXT) == 2) {
        textWord = pointerWord = Gdi_LayerColor(t.layer, t.textColor);
        fillWord = static_cast<uint16_t>(v->background_color);
    }
    const uint32_t pointerColor = Gdi_DeviceColor(ds, pointerWord);
    const int32_t pointerStyle = Gdi_StyleOf(pointerWord);
    int32_t x = 0, y = 0, px = 0, py = 0;
    double anchor[3] = {0, 0, 0}, tip[3] = {0, 0, 0};
    const bool pointer = t.drawPointer != 0;
    if (model) {
        // A point that cannot be projected fails the whole call before anything is drawn.
        if (!View_ProjectEntity(ds, DBT_POINT, 0, anchor, &t.origin[0], &t.origin[1], &t.origin[2])) return false;
        View_ModelToScreen(ds, anchor[0], anchor[1], &x, &y);
        if (pointer) {
            if (!View_ProjectEntity(ds, DBT_POINT, 0, tip, &t.pointer[0], &t.pointer[1], &t.pointer[2])) return false;
            View_ModelToScreen(ds, tip[0], tip[1], &px, &py);
        }
    } else {
        auto place = [&](const double* pct, int32_t* wx, int32_t* wy, double* out) {
            *wx = ds->winLeft + Vec_Round(std::clamp(pct[0], -1e6, 1e6) / 100.0 * ds->winWidth);
            *wy = ds->winTop + Vec_Round(std::clamp(pct[1], -1e6, 1e6) / 100.0 * ds->winHeight);
            View_ScreenToModel(ds, *wx, *wy, &out[0], &out[1]);
        };
        place(t.origin, &x, &y, anchor);
        if (pointer) place(t.pointer, &px, &py, tip);
    }
    char text[TEXT_MAX_CHARS + 1];
    // Works on a copy because the split cuts the text in place, leaving the lines end to end, each
    // with its own NUL; the loops below step over them with strlen + 1.
    std::memcpy(text, t.text, TEXT_MAX_CHARS);
    text[TEXT_MAX_CHARS] = 0;  // a record without its NUL is read to its end and no further
    const int32_t lines = View_SplitTextLines(text);
    // With no text there is no box to start from, so the leader runs straight from the anchor to
    // the tip.
    if (lines == 0) {
        if (pointer) {
            Gdi_Line3D(ds, anchor[0], anchor[1], anchor[2], tip[0], tip[1], tip[2], pointerColor, pointerStyle);
            Sym_Arrow3D(ds, anchor, tip, pointerColor, pointerStyle, 1, 0.0);
        }
        return true;
    }
    // The font must be selected before measuring, since the box and line spacing come from these
    // extents.
    View_SelectFont(ds, t.font);
    SIZE m{0, 0};
    View_TextExtent(ds, "M", 1, &m);
    const int32_t cx = m.cx, cy = m.cy;
    const bool border = t.drawBorder != 0;
    // Margins follow the size of an M: 8 by 16 pixels gives 4 and 8 with a border, 1 and 2
    // without.
    const int32_t h = border ? cx / 2 : cx / 8, vm = border ? cy / 2 : cy / 8;
    int32_t W = 0;
    const char* line = text;
    for (int32_t k = 0; k < lines; k++) {
        const int32_t len = static_cast<int32_t>(std::strlen(line));
        SIZE e{0, 0};
        View_TextExtent(ds, line, len, &e);
        W = std::max<int32_t>(W, e.cx);
        line += len + 1;
    }
    const int32_t H = cy * lines;
    int32_t left, right, top, bottom, firstY = y;
    // With x = 100, W = 60 and h = 4 the box spans 96 to 164 for left, 36 to 104 for right and 66
    // to 134 for centred text.
    switch (t.justifyH) {
    case TEXT_JUSTIFY_LEFT: left = x - h, right = x + W + h; break;
    case TEXT_JUSTIFY_RIGHT: left = x - W - h, right = x + h; break;
    default: left = x - W / 2 - h, right = x + W / 2 + h; break;
    }
    switch (t.justifyV) {
    case TEXT_VJUSTIFY_TOP: top = y - vm, bottom = y + H + vm; break;
    case TEXT_VJUSTIFY_BOTTOM:
        top = y - H - vm, bottom = y + vm;
        // Each line is drawn with the vertical justification at its own y, so the block moves up
        // until the last line sits on the anchor: three lines of 16 start at y - 32.
        firstY -= (lines - 1) * cy;
        break;
    default:
        top = y - H / 2 - vm, bottom = y + H / 2 + vm;
        firstY -= Vec_RoundToShort((lines / 2.0 - 0.5) * cy);
        break;
    }
    // The view record is changed only while the lines are drawn, and only for bordered text. A
    // return added before the label mode is put back would leave the view altered.
    ViewRecord* writable = const_cast<ViewRecord*>(v);
    const uint8_t savedLabelMode = writable->item_color_mode[VIEW_ITEM_LABELS];
    if (border) {
        const int32_t box[8] = {left, top, right, top, right, bottom, left, bottom};
        Gdi_Polygon(ds, 4, box, pointerColor, pointerStyle, Gdi_DeviceColor(ds, fillWord), (fillWord >> 8 & 0xF) % 15,
                    true, true, false);
        writable->item_color_mode[VIEW_ITEM_LABELS] = 1;
    }
    const uint32_t textColor = Gdi_DeviceColor(ds, textWord);
    line = text;
    for (int32_t k = 0; k < lines; k++) {
        View_DrawText(ds, line, x, firstY + k * cy, textColor, textColor, t.font, t.justifyH, t.justifyV);
        line += std::strlen(line) + 1;
    }
    writable->item_color_mode[VIEW_ITEM_LABELS] = savedLabelMode;
    if (!pointer) return true;
    int32_t kx, ky, ex, ey;
    const int32_t middle = (top + bottom) / 2;
    // The sides are tested before top and bottom, so a tip beyond a corner leaves from the side. A
    // tip inside the box falls to the last branch and leaves from the bottom.
    if (px < left) {
        const int32_t my = border ? top + vm : middle;
        kx = left, ky = my, ex = left - h, ey = my;
    } else if (px > right) {
        const int32_t my = border ? bottom - vm : middle;
        kx = right, ky = my, ex = right + h, ey = my;
    } else if (py < top) {
        kx = left + h, ky = top, ex = left + h, ey = top - vm;
    } else {
        kx = right - h, ky = bottom, ex = right - h, ey = bottom + vm;
    }
    // A short stub leads out of the box by one margin, then a slanted line runs to the tip.
    Gdi_Line(ds, kx, ky, ex, ey, pointerColor, pointerStyle);
    Gdi_Line(ds, ex, ey, px, py, pointerColor, pointerStyle);
    double knee[3] = {0, 0, 0};
    // The arrow takes view-plane coordinates, so the bend is converted back from pixels and
    // borrows the depth of the tip, which pixels do not carry.
    View_ScreenToModel(ds, ex, ey, &knee[0], &knee[1]);
    knee[2] = tip[2];
    Sym_Arrow3D(ds, knee, tip, pointerColor, pointerStyle, 1, 0.0);
    return true;
}
