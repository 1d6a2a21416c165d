// Face shading and trace lines.
#include "render_gdi/gdi_shading.h"

#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/util/vec_math.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_primitives.h"
#include "views/view_draw.h"
#include "views/view_projection.h"

// Works out how brightly a face is lit, applies such an intensity to a colour, and draws the paths
// that nodes take through the frames of a trace. Lighting uses the normal of three face points and
// mixes the result with the view's ambient share. Traces are stored with one set per frame, keyed
// by node, so a path is followed by reading the same key from set 1 upwards until a set lacks it.
// Each step becomes a line, with optional diamond markers and labels.
double Gdi_FaceLightIntensity(const ViewDrawState* ds, const double (*points)[3], int32_t i0, int32_t i1, int32_t i2,
                              bool backFace)
{
    const double a = ds->view->ambient_percent / 100.0;
    const double* p0 = points[i0];
    const double* p1 = points[i1];
    const double* p2 = points[i2];
    // The second edge comes first in the cross product, so points (0,0), (1,0), (0,1) give a
    // normal of (0,0,-1). The sign matters to the back-face test alone; brightness uses the
    // absolute value.
    const double u[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    const double v[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    double n[3];
    Vec_Cross(u, v, &n[0], &n[1], &n[2]);
    Vec_Normalize(&n[0], &n[1], &n[2], true);
    double t = 1;
    // Modes 0 and 2 light the face along the viewing axis, 1 and 3 from the light's position
    // towards the face centre. Other modes keep t at 1, which is full brightness.
    switch (Gdi_ItemMode(ds, GDI_ITEM_SHADING)) {
    case 0:
    case 2: t = n[2]; break;
    case 1:
    case 3: {
        double l[3];
        for (int32_t c = 0; c < 3; c++) l[c] = ds->light[c] - (p0[c] + p1[c] + p2[c]) / 3;
        Vec_Normalize(&l[0], &l[1], &l[2], true);
        t = Vec_Dot(n, l);
        break;
    }
    default: break;
    }
    if (backFace && t > 0) return a;
    // Ambient light is the floor and the angle fills the rest: ambient 0.3 and t = -0.5 give 0.3 +
    // 0.5 * 0.7 = 0.65.
    const double r = a + std::fabs(t) * (1 - a);
    return r > 1 ? 1 : r;
}

uint32_t Gdi_ShadeColor(HGDIOBJ palette, uint32_t color, double intensity)
{
    const uint32_t rgb = Color_ToRgb(palette, color);
    const int32_t ch[3] = {static_cast<int32_t>(rgb & 0xFF), static_cast<int32_t>((rgb >> 8) & 0xFF),
                           static_cast<int32_t>((rgb >> 16) & 0xFF)};
    uint32_t out[3];
    if (ch[0] != 0 || ch[1] != 0 || ch[2] != 0) {
        // Intensity should not exceed 1: the mask keeps the low byte, so a result above 255 would
        // wrap to a dark value.
        for (int32_t i = 0; i < 3; i++) out[i] = static_cast<uint16_t>(Vec_RoundToShort(ch[i] * intensity)) & 0xFF;
    } else {
        // Black would stay black under any factor, so it is lightened instead: intensity 0.8 gives
        // grey 51, and 1 leaves it black.
        double k = 1 - intensity;
        if (k < 0) k = 0;
        for (uint32_t& o : out) o = static_cast<uint16_t>(Vec_RoundToShort(255 * k)) & 0xFF;
    }
    return out[0] | (out[1] << 8) | (out[2] << 16);
}

namespace {

bool ReadPosition(int32_t set, int32_t node, double p[3])
{
    int32_t key = node;
    return Db_ReadBytes(DBT_POST_TRACE, key, p, 3 * sizeof(double), set);
}

}  // namespace

bool Gdi_DrawTraces(ViewDrawState* ds)
{
    const bool growth = Gdi_ItemMode(ds, GDI_ITEM_TRACE_STYLE) == 1;
    if (growth && ds->currentFrame == 0) return true;
    const uint16_t word = Gdi_ItemWord(ds, GDI_ITEM_TRACE_STYLE);
    const uint32_t color = Gdi_DeviceColor(ds, static_cast<uint16_t>((word & 0xF000) | ((word & 0xFF) % 150)));
    const int32_t style = Gdi_StyleOf(word);
    const bool markers = Gdi_ItemOn(ds, GDI_ITEM_TRACE_STYLE);
    for (int32_t id = Db_NextId(0, DBT_POST_TRACE, DB_SEEK_AT_OR_AFTER, 1, ID_MIN, 1); id >= ID_MIN && id <= ID_MAX;
         id = Db_NextId(0, DBT_POST_TRACE, DB_SEEK_NEXT, 1, id, 1)) {
        double p[3];
        if (!ReadPosition(1, id, p)) break;
        for (int32_t n = 2;; n++) {
            double q[3];
            if (!ReadPosition(n, id, q)) break;
            Gdi_Line3D(ds, p[0], p[1], p[2], q[0], q[1], q[2], color, style);
            if (markers) {
                // The starting marker waits for the second position, so a node with a single
                // stored frame shows nothing.
                if (n == 2) Gdi_DrawTraceMarker(ds, 1, p);
                Gdi_DrawTraceMarker(ds, n, q);
            }
            p[0] = q[0], p[1] = q[1], p[2] = q[2];
            // A growing trace at frame 3 draws the segments to sets 2, 3 and 4, then stops; frame
            // 0 has returned earlier.
            if (growth && ds->currentFrame < n) break;
        }
    }
    return true;
}

void Gdi_DrawTraceMarker(ViewDrawState* ds, int32_t frameSet, const double position[3])
{
    if (!Gdi_PointInViewBox(ds, position[0], position[1], position[2])) return;
    int32_t x, y;
    View_ModelToScreen(ds, position[0], position[1], &x, &y);
    const int32_t s = ds->symbolSize;
    const uint16_t nodeWord = Gdi_ItemWord(ds, VIEW_ITEM_NODE);
    // The fifth point repeats the first to close the diamond.
    const int32_t pts[10] = {x - s, y, x, y + s, x + s, y, x, y - s, x - s, y};
    Gdi_Polyline(ds, pts, 5, Gdi_DeviceColor(ds, nodeWord), Gdi_StyleOf(nodeWord));
    const int32_t mode = Gdi_ItemOption(ds, GDI_ITEM_TRACE_STYLE);
    if (mode != 1 && mode != 2) return;
    int32_t set = ds->firstOutputSet;
    // Trace set 1 belongs to the first output set, so set 3 takes two steps forward. Running out
    // of sets leaves an ID outside the valid range, which the value label below checks for.
    for (int32_t k = 1; k < frameSet && set >= ID_MIN && set <= ID_MAX; k++)
        set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1);
    const uint16_t labelWord = Gdi_ItemWord(ds, VIEW_ITEM_LABELS);
    const int32_t font = Gdi_ItemOption(ds, VIEW_ITEM_LABELS);
    if (mode == 1) {
        View_DrawIdLabel(ds, ' ', set, x + s, y - s, labelWord, nodeWord, font, 1, 2);
    } else {
        OutputSetRecord r;
        int32_t key = set;
        if (set >= ID_MIN && set <= ID_MAX && Db_Read(key, &r))
            View_DrawValueLabel(ds, r.value, 8, 5, x + s, y + s, labelWord, nodeWord, font, 1, 2);
    }
}
