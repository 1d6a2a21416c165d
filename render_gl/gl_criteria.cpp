// Colour levels of the OpenGL contour drawers: every element corner's level (0..1000) and texture
// coordinate from its value and the view's range, or, for a criteria display, each row's level
// or failure mark by the view's limit mode.
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/model_header.h"
#include "core/records/view_record.h"
#include "render_gl/gl_contour.h"
#include "render_gl/gl_draw_elements.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_render_state.h"
#include "views/view_draw_state.h"

namespace {

// Runs over the cached element rows once and turns contour values into colours, with one scaling
// function serving both display families. Contour, beam, isosurface and section styles fill the
// corner level and texture tables, taking values per corner or through the row's nodes. The
// criteria style reads just the first corner cell of a row and writes the result into the row's
// own colour cell. The cache must already hold rows and values, because nothing is allocated here.
constexpr int32_t CRIT_ITEM_CONTOUR_TYPE = 80;   // label mode: data at element corners
constexpr int32_t CRIT_ITEM_BEAM_DIAGRAMS = 49;  // label mode: criteria limit mode

enum : int32_t { LIMIT_NONE = 0, LIMIT_ABOVE = 1, LIMIT_BELOW = 2, LIMIT_BETWEEN = 3, LIMIT_OUTSIDE = 4 };

// Corner value cell feeding row cell k: corner values are stored by element node slot.
int32_t CornerSource(int32_t code, int32_t k)
{
    // The fourth corner of a tetrahedron sits in slot 4, not 3, so k = 3 reads cell 4.
    if ((code == TOPO_TETRA4 || code == TOPO_TETRA10 || code == GL_CODE_TETRA10_CORNERS) && k == 3) return 4;
    // Slot 3 is passed over for wedges too: the upper corners k = 3, 4, 5 read cells 4, 5, 6.
    if ((code == TOPO_WEDGE6 || code == TOPO_WEDGE15 || code == GL_CODE_WEDGE15_CORNERS) && k >= 3 && k <= 5)
        return k + 1;
    return k;
}

}  // namespace

void Gl_ContourLevel(double value, double minimum, double maximum, double factor, int32_t* level, float* coord)
{
    if (!std::isfinite(factor)) factor = 1.0;
    const double top = 1000.0 * factor;
    // Tested before the range width, so a value above a zero-width range still gets the top level.
    if (value > maximum) {
        *level = static_cast<int32_t>(std::fmin(std::fmax(top, -1.0e9), 1.0e9));
        *coord = static_cast<float>(factor);
        return;
    }
    // The negated comparison also catches limits that are NaN.
    if (value < minimum || std::isnan(value) || !(maximum > minimum)) {
        // Below the range, no number, or a range of no width with the value at or below it.
        *level = 0;
        *coord = 0.0f;
        return;
    }
    // With range 50..100 and factor 1, value 75 gives t = 0.5 and level 500; factor 0.5 halves
    // both.
    double t = (value - minimum) * factor / (maximum - minimum);
    if (!std::isfinite(t)) t = 0.0;
    *coord = static_cast<float>(t);
    // Bounded before the cast, since converting a double outside the int32 range is undefined.
    const double l = std::fmin(std::fmax(t * 1000.0, -1.0e9), 1.0e9);
    *level = static_cast<int32_t>(l);
}

void Gl_FilterCriteria(ViewDrawState* ds, double factor)
{
    GlModelCache& c = *Gl_Cache();
    const ViewRecord* v = ds->view;
    if (v == nullptr) return;
    GlRenderSwitches& sw = *Gl_Switches();
    // Set ahead of the data checks, so the style is current even when no levels are computed.
    sw.contourStyle = v->contour_style;
    if (v->contour_vector == 0 || c.rows == nullptr || c.cornerValues == nullptr || c.cornerLevels == nullptr ||
        c.cornerTexCoords == nullptr)
        return;
    const double mx = v->contour_level_values[0], mn = v->contour_level_values[11];
    switch (v->contour_style) {
    case CONTOUR_STYLE_CONTOUR:
    case CONTOUR_STYLE_BEAM_DIAGRAM:
    case CONTOUR_STYLE_ISOSURFACE:
    case CONTOUR_STYLE_SECTION_CUT: {
        const bool corners = v->item_label_mode[CRIT_ITEM_CONTOUR_TYPE] != 0;
        for (int32_t e = 0; e < c.rowCount; e++) {
            const int32_t* row = c.rows + static_cast<int64_t>(e) * GL_ROW_CELLS;
            const int64_t at = static_cast<int64_t>(e) * GL_CORNER_CELLS;
            for (int32_t k = 0; k < GL_CORNER_CELLS; k++) {
                float value = 0.0f;
                if (corners) {
                    value = c.cornerValues[at + CornerSource(row[GL_ROW_CODE], k)];
                } else {
                    const int32_t node = row[k];
                    // A node number outside 1..nodeCount counts as value 0, which is then scaled
                    // like any other.
                    value = c.nodeValues != nullptr && node > 0 && node <= c.nodeCount ? c.nodeValues[node] : 0.0f;
                    c.cornerValues[at + k] = value;
                }
                Gl_ContourLevel(value, mn, mx, factor, &c.cornerLevels[at + k], &c.cornerTexCoords[at + k]);
            }
        }
        break;
    }
    case CONTOUR_STYLE_CRITERIA: {
        const int32_t mode = v->item_label_mode[CRIT_ITEM_BEAM_DIAGRAMS];
        // An unknown limit mode leaves the row colours as they were.
        if (mode < LIMIT_NONE || mode > LIMIT_OUTSIDE) break;
        const double hi = v->criteria_max, lo = v->criteria_min;
        const int32_t highest = Db_Header()->highestId[DBT_ELEMENT];
        for (int32_t e = 0; e < c.rowCount; e++) {
            int32_t* row = c.rows + static_cast<int64_t>(e) * GL_ROW_CELLS;
            if (row[GL_ROW_ID] > highest) continue;
            const double value = c.cornerValues[static_cast<int64_t>(e) * GL_CORNER_CELLS];
            bool pass = true;
            switch (mode) {
            // Limits are inclusive: with lo 10 and hi 20, the values 10 and 20 pass both BETWEEN
            // and OUTSIDE. A NaN fails all four tests, while LIMIT_NONE passes it and gives it
            // level 0.
            case LIMIT_ABOVE: pass = value >= hi; break;
            case LIMIT_BELOW: pass = value <= lo; break;
            case LIMIT_BETWEEN: pass = lo <= value && value <= hi; break;
            case LIMIT_OUTSIDE: pass = value >= hi || value <= lo; break;
            default: break;
            }
            int32_t level = 0;
            float coord = 0;
            Gl_ContourLevel(value, mn, mx, factor, &level, &coord);
            row[GL_ROW_COLOR] = pass ? level : GL_CRITERIA_FAIL_LEVEL;
        }
        break;
    }
    default: break;
    }
}
