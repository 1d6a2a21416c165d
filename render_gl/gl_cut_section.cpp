// The section cut of a rendered view: sizing the cut tables for the model cache, and the cut of
// every candidate solid row at one level of the view's cutting frame into the triangle list.
#include <algorithm>
#include <cmath>

#include "core/lists/id_list.h"
#include "core/entity_types.h"
#include "core/records/group_record.h"
#include "core/records/view_record.h"
#include "render_gl/gl_contour.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_model_cache.h"
#include "views/view_draw_state.h"

namespace {

// Cuts the solid rows of the model cache with a plane and leaves the section as triangles in the
// shared triangle list. The prepare step counts candidate rows, refreshes deformation and contour
// data and sizes the tables, so it has to run before a draw. Each draw then makes two passes: it
// stores the extent of the rows along the frame's u axis, then divides the rows whose extent holds
// the level into tetrahedra and cuts them.
constexpr int32_t SECTION_ITEM_CONTOUR_TYPE = 80;  // label mode: data at element corners
constexpr int32_t SECTION_GROUP_ELEMENTS = 8;      // group list category of elements

bool InGroup(const ViewDrawState* ds, const int32_t* row)
{
    // Without a shown group all rows pass. With one, a missing element list admits no row instead
    // of all of them.
    if (!ds->groupShown || ds->group == nullptr) return true;
    const int32_t list = ds->group->listSet[SECTION_GROUP_ELEMENTS];
    return list > 0 && IdList_Contains(DBT_GROUP_LIST, list, row[GL_ROW_ID]);
}

// Corner value cell of corner k: with data at corners the fourth tetrahedron corner and wedge
// corners 3..5 sit one node slot further on.
int32_t ValueCell(int32_t corners, int32_t k, bool atCorners)
{
    if (!atCorners) return k;
    if (corners == 4 && k == 3) return 4;
    // Wedge corners 3, 4, 5 read cells 4, 5, 6 here; with nodal data they read cells 3, 4, 5.
    if (corners == 6 && k >= 3) return k + 1;
    return k;
}

void CornerPosition(const GlModelCache& c, int32_t node, double s, double p[3])
{
    p[0] = p[1] = p[2] = 0.0;
    // Node indices start at 1. A row cell that names no cached node leaves the corner at the
    // origin.
    if (node <= 0 || node > c.nodeCount || c.x == nullptr) return;
    p[0] = c.x[node], p[1] = c.y[node], p[2] = c.z[node];
    double d[3];
    if (s != 0.0 && Gl_NodeDeform(node, d))
        for (int i = 0; i < 3; i++) p[i] += s * d[i];
}

}  // namespace

void Gl_PrepareSectionCut(ViewDrawState* ds)
{
    GlModelCache& c = *Gl_Cache();
    Gl_SliceRanges()->count = 0;
    Gl_TriangleList()->count = 0;
    int64_t tets = 0, solids = 0;
    for (int32_t r = 0; c.rows != nullptr && r < c.rowCount; r++) {
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        const int32_t n = Gl_TetrahedraOfCode(row[GL_ROW_CODE]);
        // The draw step applies the same code and group tests, so the range table has room for one
        // entry per candidate.
        if (n == 0 || !InGroup(ds, row)) continue;
        tets += n, solids++;
    }
    if (ds->view != nullptr) {
        const int32_t set = ds->view->output_set;
        Gl_BuildDeformData(ds, set);
        Gl_BuildContourData(ds, 1.0, set);
        Gl_FilterCriteria(ds, 1.0);
    }
    // A failed allocation leaves the tables without data, and Gl_DrawSectionCut then returns at
    // its test of ranges.data.
    Gl_AllocCutTables(tets, solids);
}

void Gl_DrawSectionCut(ViewDrawState* ds, double level, double factor)
{
    GlModelCache& c = *Gl_Cache();
    GlFloatTable& ranges = *Gl_SliceRanges();
    // Both lists are emptied before the tests, so an early return shows no section instead of the
    // previous one.
    ranges.count = 0;
    Gl_TriangleList()->count = 0;
    if (ds->view == nullptr || c.rows == nullptr || ranges.data == nullptr || !std::isfinite(level)) return;
    const ViewRecord& v = *ds->view;
    const double s = Gl_DeformScale(ds);
    const GlCutFrame frame = Gl_CutFrameOf(v.section_normal);
    const bool atCorners = v.item_label_mode[SECTION_ITEM_CONTOUR_TYPE] != 0;
    const double mx = v.contour_level_values[0], mn = v.contour_level_values[11];

    // Candidates: the frame's u range of each solid row.
    for (int32_t r = 0; r < c.rowCount && ranges.count + GL_SLICE_FLOATS <= ranges.capacity; r++) {
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        const int32_t corners = Gl_SolidCorners(row[GL_ROW_CODE]);
        if (corners == 0 || !InGroup(ds, row)) continue;
        double hi = -9.99e30, lo = 9.99e30;
        for (int32_t k = 0; k < corners; k++) {
            double p[3], uvw[3];
            CornerPosition(c, row[k], s, p);
            Gl_CutFrameToFrame(frame, p, uvw);
            // A NaN u loses both comparisons and is passed over. If no corner has a usable u, hi
            // stays below lo and no level can select the row.
            hi = std::max(hi, uvw[0]), lo = std::min(lo, uvw[0]);
        }
        Gl_AppendSliceRange(&ranges, r, hi, lo);
    }

    // Cut: the rows whose range holds the level, divided into tetrahedra.
    for (int64_t i = 0; i + GL_SLICE_FLOATS <= ranges.count; i += GL_SLICE_FLOATS) {
        const float* e = ranges.data + i;
        // The bounds are inclusive, so a solid that only touches the plane is still tried. For
        // example, a range of 0 to 2 is cut at level 2 but not at 2.5.
        if (!(e[1] >= level && e[2] <= level)) continue;
        const int32_t r = static_cast<int32_t>(e[0]);
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        const int32_t corners = Gl_SolidCorners(row[GL_ROW_CODE]);
        const int8_t(*tets)[4] = nullptr;
        const GlCutCentre* centres = nullptr;
        int32_t centreCount = 0;
        const int32_t tetCount = Gl_SolidTetrahedra(corners, &tets, &centres, &centreCount);
        GlCutPoint pts[15] = {};
        for (int32_t k = 0; k < corners; k++) {
            double p[3];
            CornerPosition(c, row[k], s, p);
            Gl_CutFrameToFrame(frame, p, pts[k].c);
            const double value =
                c.cornerValues != nullptr
                    ? c.cornerValues[static_cast<int64_t>(r) * GL_CORNER_CELLS + ValueCell(corners, k, atCorners)]
                    : 0.0;
            pts[k].c[3] = Gl_CutColorLevel(value, mn, mx, factor);
        }
        for (int32_t m = 0; m < centreCount; m++) {
            // Centres start at point 8 for wedges too, whose points 6 and 7 stay unused. The sums
            // rely on pts starting at zero. Cells 0 to 3 are averaged, so corner colour levels 0,
            // 0, 400 and 400 give a face centre 200.
            GlCutPoint& ctr = pts[8 + m];
            for (int32_t j = 0; j < centres[m].count; j++)
                for (int q = 0; q < 4; q++) ctr.c[q] += pts[centres[m].corners[j]].c[q] / centres[m].count;
        }
        for (int32_t t = 0; t < tetCount; t++) {
            const GlCutPoint four[4] = {pts[tets[t][0]], pts[tets[t][1]], pts[tets[t][2]], pts[tets[t][3]]};
            Gl_CutTetraByPlane(level, four, frame);
        }
    }
}
