// Contour and criteria data of the OpenGL model cache: node values of nodal and elemental vectors
// (spread by the view's data conversion), element corner values, criteria element values, the
// displayed range by the view's level mode and the view's display tables 83 and 85.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/db/db.h"
#include "render_gdi/render_messages.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/output_record.h"
#include "core/records/post_display_tables.h"
#include "core/records/view_record.h"
#include "render_gl/gl_contour.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_render_state.h"
#include "results/output_convert.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "render_gdi/post_levels.h"
#include "render_gdi/post_view_data.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

constexpr int32_t CONTOUR_ITEM_CONTOUR_TYPE = 80;  // label mode: data at element corners
constexpr int32_t CONTOUR_ENTITY_NODAL = 7, CONTOUR_ENTITY_ELEMENTAL = 8;
constexpr int32_t LEVEL_AUTOMATIC = 0, LEVEL_AUTO_GROUP = 1, LEVEL_MAX_MIN = 2, LEVEL_USER = 3;
constexpr float UNDEFINED = static_cast<float>(OUTPUT_UNDEFINED);

ViewRecord* WritableView(ViewDrawState* ds) { return const_cast<ViewRecord*>(ds->view); }

double& ViewMax(ViewRecord* v) { return v->contour_level_values[0]; }
double& ViewMin(ViewRecord* v) { return v->contour_level_values[11]; }

// A stored value; one that is no number counts as the undefined value, never as a level.
bool ContourValue(int32_t dataSet, int32_t id, float* v)
{
    if (dataSet <= 0 || !Out_GetValue(dataSet, id, v)) return false;
    if (!std::isfinite(*v)) *v = UNDEFINED;
    return true;
}

void WriteTable(int32_t type, int32_t set, int32_t id, const void* record, int32_t size)
{
    int32_t key = id;
    if (set > 0) Db_WriteBytes(type, key, const_cast<void*>(record), size, set);
}

// Sorted element IDs of the group (false when it cannot be evaluated).
bool GroupElements(int32_t groupId, std::vector<int32_t>* ids)
{
    ids->clear();
    return Out_CollectElements(groupId, ids);
}

bool InSorted(const std::vector<int32_t>& ids, int32_t id)
{
    auto it = std::lower_bound(ids.begin(), ids.end(), id);
    return it != ids.end() && *it == id;
}

struct Range {
    float mx = -UNDEFINED, mn = UNDEFINED;
    int32_t mxId = 0, mnId = 0;
    void Add(float v, int32_t id)
    {
        if (v > mx) mx = v, mxId = id;
        if (v < mn) mn = v, mnId = id;
    }
};

// Receiving cells of each cached code and the corner component of each.
struct Spread {
    int8_t count;
    int8_t comp[8];
};
Spread SpreadOf(int32_t code)
{
    switch (code) {
    case TOPO_LINE2:
    case TOPO_LINE3: return {2, {0, 1}};
    case TOPO_TRIA3:
    case TOPO_TRIA6:
    case GL_CODE_TRIA6_CORNERS: return {3, {0, 1, 2}};
    case TOPO_QUAD4:
    case TOPO_QUAD8:
    case GL_CODE_QUAD8_CORNERS: return {4, {0, 1, 2, 3}};
    case TOPO_TETRA4:
    case TOPO_TETRA10:
    case GL_CODE_TETRA10_CORNERS: return {4, {0, 1, 2, 4}};
    case TOPO_WEDGE6:
    case TOPO_WEDGE15:
    case GL_CODE_WEDGE15_CORNERS: return {6, {0, 1, 2, 4, 5, 6}};
    case TOPO_BRICK8:
    case TOPO_BRICK20:
    case GL_CODE_BRICK20_CORNERS: return {8, {0, 1, 2, 3, 4, 5, 6, 7}};
    case TOPO_POINT1: return {1, {0}};
    default: return {0, {}};
    }
}

const GlMidEdge kTria6Corners[] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 0}};
const GlMidEdge kQuad8Corners[] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
const GlMidEdge kTetra10Corners[] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 0}, {7, 0, 3}, {8, 1, 3}, {9, 2, 3}};
const GlMidEdge kWedge15Corners[] = {{6, 0, 1},  {7, 1, 2},  {8, 2, 0},  {10, 0, 3}, {11, 1, 4},
                                     {12, 2, 5}, {13, 3, 4}, {14, 4, 5}, {15, 5, 3}};
const GlMidEdge kBrick20Corners[] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 3, 0}, {12, 0, 4}, {13, 1, 5},
                                     {14, 2, 6}, {15, 3, 7}, {16, 4, 5}, {17, 5, 6}, {18, 6, 7}, {19, 7, 4}};

// Every mid-side node takes the mean of its edge's two corner values.
void MidsideValues(const GlModelCache& c)
{
    for (int32_t r = 0; r < c.rowCount; r++) {
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        const int32_t* extra = Gl_ExtraRowOf(row);
        int32_t count = 0;
        const GlMidEdge* edges = Gl_MidsideEdges(row[GL_ROW_CODE], &count);
        for (int32_t k = 0; k < count; k++) {
            const GlMidEdge& e = edges[k];
            const int32_t node = e.slot < 10 ? row[e.slot] : (extra != nullptr ? extra[e.slot - 10] : 0);
            const int32_t a = row[e.a], b = row[e.b];
            if (node <= 0 || node > c.nodeCount || a <= 0 || a > c.nodeCount || b <= 0 || b > c.nodeCount) continue;
            c.nodeValues[node] = (c.nodeValues[a] + c.nodeValues[b]) / 2;
        }
    }
}

void WriteNodeTable(const GlModelCache& c, int32_t viewId)
{
    for (int32_t i = 1; i <= c.nodeCount; i++) {
        const ContourValueRecord rec{c.nodeValues[i]};
        WriteTable(DBT_POST_CONTOUR, viewId, c.nodeId[i], &rec, sizeof rec);
    }
}

// Maximum and minimum of the contour vector over the animated output sets, into the view.
void ContourMultiSetRange(ViewDrawState* ds, ViewRecord* v)
{
    ViewMax(v) = -OUTPUT_UNDEFINED, ViewMin(v) = OUTPUT_UNDEFINED;
    std::vector<int32_t> sets;
    Gl_AnimatedSets(ds, &sets);
    for (int32_t set : sets) {
        OutputVectorRecord r{};
        if (!Out_ReadVector(set, v->contour_vector, &r)) continue;
        if (r.maxValue > ViewMax(v)) ViewMax(v) = r.maxValue;
        if (r.minValue < ViewMin(v)) ViewMin(v) = r.minValue;
    }
}

// The range over the rows of the group's elements (corner cells 0..cells-1) or over the nodes of
// those elements.
Range ContourGroupRange(const GlModelCache& c, const std::vector<int32_t>& elements, bool rowCells, int32_t cells)
{
    Range range;
    if (rowCells) {
        for (int32_t id : elements) {
            const int32_t r = Gl_ElementRowOf(id);
            if (r < 0 || c.cornerValues == nullptr) continue;
            for (int32_t k = 0; k < cells; k++)
                range.Add(c.cornerValues[static_cast<int64_t>(r) * GL_CORNER_CELLS + k], id);
        }
        return range;
    }
    std::vector<uint8_t> mark(static_cast<size_t>(c.nodeCount) + 1, 0);
    for (int32_t id : elements) {
        const int32_t r = Gl_ElementRowOf(id);
        if (r < 0) continue;
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        const int32_t code = row[GL_ROW_CODE];
        // Cells 0..9 hold nodes except where a non-solid code keeps its property in cell 9.
        const int32_t last = Gl_CodeIsNonSolid(code) ? 9 : 10;
        for (int32_t k = 0; k < last; k++)
            if (row[k] > 0 && row[k] <= c.nodeCount) mark[static_cast<size_t>(row[k])] = 1;
        const int32_t link = row[GL_ROW_LINK];
        if (Gl_SolidCorners(code) > 0 && c.extra != nullptr && link > 0 && link < c.extraRows)
            for (int32_t k = 0; k < GL_EXTRA_CELLS; k++) {
                const int32_t n = c.extra[static_cast<int64_t>(link) * GL_EXTRA_CELLS + k];
                if (n > 0 && n <= c.nodeCount) mark[static_cast<size_t>(n)] = 1;
            }
    }
    for (int32_t i = 1; i <= c.nodeCount; i++)
        if (mark[static_cast<size_t>(i)]) range.Add(c.nodeValues[i], c.nodeId[i]);
    return range;
}

void DecideRange(ViewDrawState* ds, ViewRecord* v, const OutputVectorRecord& working, OutputVectorRecord* copy,
                 int32_t style, bool corners)
{
    const GlModelCache& c = *Gl_Cache();
    const int32_t mode = v->item_label_mode[VIEW_ITEM_CONTOUR_LEVELS];
    const bool criteria = style == CONTOUR_STYLE_CRITERIA;
    const bool multiSet = Gl_Switches()->deformStyle == DEFORM_STYLE_ANIMATE_MULTISET || ds->traceData != 0;
    if (mode == LEVEL_MAX_MIN || mode == LEVEL_USER) {
        copy->maxValue = static_cast<float>(ViewMax(v));
        copy->minValue = static_cast<float>(ViewMin(v));
        return;
    }
    const bool groupRange = (mode == LEVEL_AUTO_GROUP || (mode == LEVEL_AUTOMATIC && ds->groupShown != 0 && !criteria));
    std::vector<int32_t> elements;
    if (groupRange && ds->groupShown != 0 && v->group > 0) {
        if (GroupElements(v->group, &elements)) {
            Range r = ContourGroupRange(c, elements, corners, GL_CORNER_CELLS);
            if (criteria) r = ContourGroupRange(c, elements, true, 1);
            ViewMax(v) = r.mx, ViewMin(v) = r.mn;
        }
        if (multiSet) ContourMultiSetRange(ds, v);
        copy->maxValue = static_cast<float>(ViewMax(v));
        copy->minValue = static_cast<float>(ViewMin(v));
        copy->absMax = std::fmax(std::fabs(copy->maxValue), std::fabs(copy->minValue));
        return;
    }
    if (mode != LEVEL_AUTOMATIC && mode != LEVEL_AUTO_GROUP) return;
    if (multiSet) {
        ContourMultiSetRange(ds, v);
        return;
    }
    Range r;
    if (!corners) {
        // A node at the global origin does not count.
        for (int32_t i = 1; i <= c.nodeCount; i++)
            if (c.x[i] != 0.0f || c.y[i] != 0.0f || c.z[i] != 0.0f) r.Add(c.nodeValues[i], c.nodeId[i]);
    } else if (c.cornerValues != nullptr) {
        for (int32_t e = 0; e < c.rowCount; e++)
            for (int32_t k = 0; k < GL_CORNER_CELLS; k++)
                r.Add(c.cornerValues[static_cast<int64_t>(e) * GL_CORNER_CELLS + k],
                      c.rows[static_cast<int64_t>(e) * GL_ROW_CELLS + GL_ROW_ID]);
    }
    copy->maxValue = r.mx, copy->minValue = r.mn, copy->maxId = r.mxId, copy->minId = r.mnId;
    ViewMax(v) = r.mx, ViewMin(v) = r.mn;
    if (criteria) {
        copy->maxValue = working.maxValue, copy->minValue = working.minValue;
        ViewMax(v) = working.maxValue, ViewMin(v) = working.minValue;
    }
}

// The fills take the range the levels are computed with, the one the legend and the GDI picture
// show: the automatic range of a nodal vector is the vector's own minimum and maximum (a node at
// the global origin counts like any other), and the level options (group, user range, user
// levels, animated sets) are applied by the levels' own computation.
void SharedLevelRange(ViewDrawState* ds, ViewRecord* v, const OutputVectorRecord& working, OutputVectorRecord* copy,
                      bool corners)
{
    if (!corners && working.entityKind == CONTOUR_ENTITY_NODAL && working.minValue <= working.maxValue) {
        copy->maxValue = working.maxValue, copy->minValue = working.minValue;
        copy->maxId = working.maxId, copy->minId = working.minId, copy->absMax = working.absMax;
    }
    Post_ComputeContourLevels(ds, v, copy);
    ViewMax(v) = v->criteria_max, ViewMin(v) = v->criteria_min;
    copy->maxValue = static_cast<float>(v->criteria_max), copy->minValue = static_cast<float>(v->criteria_min);
}

}  // namespace

const GlMidEdge* Gl_MidsideEdges(int32_t code, int32_t* count)
{
    auto give = [count](const GlMidEdge* t, size_t n) {
        *count = static_cast<int32_t>(n);
        return t;
    };
    switch (code) {
    case TOPO_TRIA6:
    case GL_CODE_TRIA6_CORNERS: return give(kTria6Corners, std::size(kTria6Corners));
    case TOPO_QUAD8:
    case GL_CODE_QUAD8_CORNERS: return give(kQuad8Corners, std::size(kQuad8Corners));
    case TOPO_TETRA10:
    case GL_CODE_TETRA10_CORNERS: return give(kTetra10Corners, std::size(kTetra10Corners));
    case TOPO_WEDGE15:
    case GL_CODE_WEDGE15_CORNERS: return give(kWedge15Corners, std::size(kWedge15Corners));
    case TOPO_BRICK20:
    case GL_CODE_BRICK20_CORNERS: return give(kBrick20Corners, std::size(kBrick20Corners));
    default: *count = 0; return nullptr;
    }
}

const int32_t* Gl_ExtraRowOf(const int32_t* row)
{
    const GlModelCache& c = *Gl_Cache();
    const int32_t link = row[GL_ROW_LINK];
    if (Gl_SolidCorners(row[GL_ROW_CODE]) == 0 || c.extra == nullptr || link <= 0 || link >= c.extraRows)
        return nullptr;
    return c.extra + static_cast<int64_t>(link) * GL_EXTRA_CELLS;
}

bool Gl_AllocNodeValues(int32_t count)
{
    GlModelCache& c = *Gl_Cache();
    void* p = c.nodeValues;
    const bool ok = Gl_AllocArray(&p, &c.nodeValuesHandle, count, 1);
    c.nodeValues = static_cast<float*>(p);
    return ok;
}

void Gl_AnimatedSets(const ViewDrawState* ds, std::vector<int32_t>* sets)
{
    sets->clear();
    const ViewRecord* v = ds->view;
    const int32_t step = v->anim_set_step > 0 ? v->anim_set_step : 1;
    const int32_t last = v->anim_final_set;
    // The sets the frame count takes: every step-th set the model holds from the first (the final
    // set may stand far beyond the last one there is: its default is the highest number an ID
    // takes), of those only the ones that hold the deformation vector.
    const int32_t from = ds->firstOutputSet > 0 ? ds->firstOutputSet : 1;
    int32_t index = 0;
    for (int32_t set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, from, 1);
         !Id_IsNone(set) && set <= last; set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1)) {
        if (index++ % step != 0) continue;
        if (Db_RecordExists(DBT_OUTPUT_VECTOR, set, v->deform_vector)) sets->push_back(set);
    }
}

bool Gl_SpreadElementValues(int32_t outputSet, int32_t viewId, int32_t groupId, const OutputVectorRecord* vector,
                            int32_t conversion)
{
    const GlModelCache& c = *Gl_Cache();
    if (c.nodeValues == nullptr || c.work == nullptr) return false;
    const bool smallest = conversion == OUT_CONVERT_MINIMUM || conversion == OUT_CONVERT_MIN_SKIP_CORNER;
    const bool average = conversion == OUT_CONVERT_AVERAGE || conversion == OUT_CONVERT_AVERAGE_SKIP_CORNER;
    for (int32_t i = 1; i <= c.nodeCount; i++) c.nodeValues[i] = smallest ? UNDEFINED : 0.0f, c.work[i] = 0;
    int32_t cornerSets[8] = {};
    bool cornersUsed = false;
    if (conversion == OUT_CONVERT_AVERAGE || conversion == OUT_CONVERT_MAXIMUM || conversion == OUT_CONVERT_MINIMUM)
        for (int32_t k = 0; k < 8; k++)
            if (vector->component[k] != 0) {
                cornerSets[k] = Out_GetVectorDataSet(outputSet, vector->component[k]);
                if (cornerSets[k] != 0) cornersUsed = true;
            }
    std::vector<int32_t> members;
    if (groupId > 0 && !GroupElements(groupId, &members)) return false;
    for (int32_t r = 0; r < c.rowCount; r++) {
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        const int32_t id = row[GL_ROW_ID];
        if (groupId > 0 && !InSorted(members, id)) continue;
        float value = 0;
        if (!ContourValue(vector->dataSet, id, &value)) continue;
        float corner[8];
        for (float& v : corner) v = value;
        if (cornersUsed)
            for (int32_t k = 0; k < 8; k++) {
                float cv = 0;
                if (cornerSets[k] != 0 && ContourValue(cornerSets[k], id, &cv)) corner[k] = cv;
            }
        const int32_t code = row[GL_ROW_CODE];
        const Spread s = SpreadOf(code);
        if ((code == TOPO_LINE2 || code == TOPO_LINE3) && row[0] == 0) continue;
        for (int32_t k = 0; k < s.count; k++) {
            const int32_t node = row[k];
            if (node <= 0 || node > c.nodeCount) continue;
            const float v = corner[s.comp[k]];
            float& cell = c.nodeValues[node];
            if (average) cell += v, c.work[node]++;
            else if (smallest ? std::fabs(v) < std::fabs(cell) : std::fabs(v) > std::fabs(cell)) cell = v;
        }
    }
    if (average)
        for (int32_t i = 1; i <= c.nodeCount; i++)
            if (c.work[i] > 0) c.nodeValues[i] /= static_cast<float>(c.work[i]);
    MidsideValues(c);
    WriteNodeTable(c, viewId);
    return true;
}

bool Gl_BuildContourData(ViewDrawState* ds, double, int32_t outputSet)
{
    GlModelCache& c = *Gl_Cache();
    GlRenderSwitches& sw = *Gl_Switches();
    ViewRecord* v = WritableView(ds);
    if (v == nullptr) return false;
    sw.contourStyle = v->contour_style;
    if (!Gl_AllocNodeValues(c.nodeCount + 1)) return false;
    if (v->contour_vector == 0) return true;
    OutputVectorRecord working{};
    OutputVectorRecord* copy = &Post_DrawData()->contour;
    // A vector without a value left (its mesh deleted) has nothing to contour, as a missing one.
    if (!Out_ReadVector(outputSet, v->contour_vector, &working) || working.minValue > working.maxValue ||
        !Out_AnyValueOnModel(working) ||
        (working.entityKind != CONTOUR_ENTITY_NODAL && working.entityKind != CONTOUR_ENTITY_ELEMENTAL)) {
        sw.contourStyle = 0;
        v->contour_style = 0;
        return false;
    }
    *copy = working;
    Msg_Print(MSGF_WARNING, MSG_LOADING_CONTOUR);
    const int32_t style = v->contour_style;
    const bool corners = v->item_label_mode[CONTOUR_ITEM_CONTOUR_TYPE] != 0;
    const int32_t conversion = v->item_color_mode[VIEW_ITEM_CONTOUR_STYLE];
    int32_t temporarySet = 0;
    switch (style) {
    case CONTOUR_STYLE_CONTOUR:
    case CONTOUR_STYLE_ISOSURFACE:
    case CONTOUR_STYLE_SECTION_CUT:
        if (corners) {
            Post_BuildCornerData(ds);
            for (int32_t r = 0; r < c.rowCount && c.cornerValues != nullptr; r++) {
                CornerValueRecord rec{};
                int32_t key = c.rows[static_cast<int64_t>(r) * GL_ROW_CELLS + GL_ROW_ID];
                if (!Db_Read(key, &rec, ds->viewId)) continue;
                for (int32_t k = 0; k < GL_CORNER_CELLS; k++)
                    c.cornerValues[static_cast<int64_t>(r) * GL_CORNER_CELLS + k] =
                        std::isfinite(rec.corner[k]) ? rec.corner[k] : UNDEFINED;
            }
        } else if (working.entityKind == CONTOUR_ENTITY_ELEMENTAL) {
            if (!Gl_SpreadElementValues(outputSet, ds->viewId, v->group, &working, conversion)) v->contour_style = 0;
        } else {
            for (int32_t i = 1; i <= c.nodeCount; i++) {
                float value = 0;
                if (!ContourValue(working.dataSet, c.nodeId[i], &value)) value = 0;
                c.nodeValues[i] = value;
                const ContourValueRecord rec{value};
                WriteTable(DBT_POST_CONTOUR, ds->viewId, c.nodeId[i], &rec, sizeof rec);
            }
        }
        break;
    case CONTOUR_STYLE_CRITERIA: {
        bool ok = true;
        if (working.entityKind == CONTOUR_ENTITY_NODAL) {
            ok = Out_ConvertNodalToElemental(false, outputSet, v->contour_vector, v->group, &working, conversion);
            if (ok) temporarySet = working.dataSet;
            else v->contour_style = 0;
        }
        for (int32_t r = 0; ok && r < c.rowCount && c.cornerValues != nullptr; r++) {
            float value = 0;
            if (ContourValue(working.dataSet, c.rows[static_cast<int64_t>(r) * GL_ROW_CELLS + GL_ROW_ID], &value))
                c.cornerValues[static_cast<int64_t>(r) * GL_CORNER_CELLS] = value;
        }
        break;
    }
    default: break;
    }
    DecideRange(ds, v, working, copy, style, corners);
    if (style != CONTOUR_STYLE_CRITERIA) SharedLevelRange(ds, v, working, copy, corners);
    // The converted element values served only this build.
    if (temporarySet != 0) Db_DeleteSet(DBT_OUTPUT_DATA, temporarySet);
    WriteTable(DBT_POST_VECTOR_COPY, POST_COPY_CONTOUR, ds->viewId, copy, sizeof *copy);
    return true;
}
