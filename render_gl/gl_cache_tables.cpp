// The node and element tables of the OpenGL model cache, their colours, the mid-side option and
// the visibility test the face list and the drawers share.
#include <algorithm>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/layer_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "core/settings.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_slots.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

enum : int32_t { TABLES_CAT_NODE = 7, TABLES_CAT_ELEMENT = 8 };
constexpr int32_t CORNERS_ONLY_OFFSET = 100;
constexpr int32_t TABLES_PALETTE_ENTRIES = 150;

template <typename Record> bool ReadTableRecord(int32_t type, int32_t id, Record* r)
{
    int32_t key = id;
    return Id_IsValid(id) && Db_ReadBytes(type, key, r, DB_ALL_RECORD);
}

uint16_t NodeColor(const ViewRecord* v, const NodeRecord& n)
{
    uint16_t word = n.color;
    switch (v->item_color_mode[VIEW_ITEM_NODE]) {
    case 1: word = static_cast<uint16_t>(v->item_color[VIEW_ITEM_NODE]); break;
    case 2: {
        LayerRecord l;
        if (ReadTableRecord(DBT_LAYER, n.layer, &l)) word = l.color;
        break;
    }
    case 3:
    case 4: {
        CsysRecord c;
        if (ReadTableRecord(DBT_CSYS, v->item_color_mode[VIEW_ITEM_NODE] == 3 ? n.defCsys : n.outCsys, &c))
            word = c.color;
        break;
    }
    default: break;
    }
    return word;
}

uint16_t ElementColor(const ViewRecord* v, const ElementRecord& e)
{
    uint16_t word = e.color;
    switch (v->item_color_mode[VIEW_ITEM_ELEMENT]) {
    case 1: word = static_cast<uint16_t>(v->item_color[VIEW_ITEM_ELEMENT]); break;
    case 2: {
        LayerRecord l;
        if (ReadTableRecord(DBT_LAYER, e.layer, &l)) word = l.color;
        break;
    }
    case 3:
    case 4: {
        PropertyRecord p;
        if (!ReadTableRecord(DBT_PROPERTY, e.property, &p)) break;
        if (v->item_color_mode[VIEW_ITEM_ELEMENT] == 3) {
            word = p.color;
            break;
        }
        MaterialRecord m;
        if (ReadTableRecord(DBT_MATERIAL, p.material, &m)) word = m.color;
        break;
    }
    default: break;
    }
    return word;
}

bool CornersOnly(const ViewRecord* v) { return v->item_color_mode[VIEW_ITEM_RENDER_OPTIONS] != 0; }

// Appends (id, index) to the overflow pairs, growing the table when the pair would start at a
// multiple of the growth step.
bool AppendOverflow(GlModelCache& c, int32_t id, int32_t index)
{
    int32_t at = c.overflow[0];
    if (at + 2 > c.overflowCells) {  // the pair would start at the next multiple of the step
        if (!Gl_ResizeTable(&c.overflow, &c.overflowHandle, c.overflowCells + GL_OVERFLOW_STEP, 1)) return false;
        c.overflowCells += GL_OVERFLOW_STEP;
    }
    c.overflow[at] = id;
    c.overflow[at + 1] = index;
    c.overflow[0] = at + 2;
    return true;
}

// Fills the node cells of a row in the cache layout; Wedge15 and Brick20 also fill the next extra
// row.
void FillRow(GlModelCache& c, int32_t* row, const ElementRecord& e, int32_t offset)
{
    auto idx = [](int32_t id) { return Gl_NodeIndex(id); };
    const int32_t* s = e.node;
    switch (e.topology) {
    case TOPO_LINE2:
    case TOPO_LINE3:
    case TOPO_TRIA3:
    case TOPO_TRIA6:
    case TOPO_QUAD4:
    case TOPO_QUAD8:
    case TOPO_POINT1:
    case TOPO_RIGID:
    case TOPO_MASTER_SLAVE:
        for (int32_t k = 0; k <= 8; k++) row[k] = idx(s[k]);
        row[GL_ROW_PROPERTY] = e.property;
        c.nonSolidCount++;
        break;
    case TOPO_TETRA4:
        row[0] = idx(s[0]), row[1] = idx(s[1]), row[2] = idx(s[2]), row[3] = idx(s[4]), row[4] = idx(s[3]);
        break;
    case TOPO_WEDGE6:
        for (int32_t k = 0; k < 3; k++) row[k] = idx(s[k]), row[3 + k] = idx(s[4 + k]);
        break;
    case TOPO_BRICK8:
        for (int32_t k = 0; k < 8; k++) row[k] = idx(s[k]);
        break;
    case TOPO_TETRA10:
        row[0] = idx(s[0]), row[1] = idx(s[1]), row[2] = idx(s[2]), row[3] = idx(s[4]);
        for (int32_t k = 0; k < 3; k++) row[4 + k] = idx(s[8 + k]), row[7 + k] = idx(s[12 + k]);
        row[9] = idx(s[14]);
        break;
    case TOPO_WEDGE15: {
        for (int32_t k = 0; k < 3; k++) row[k] = idx(s[k]), row[3 + k] = idx(s[4 + k]), row[6 + k] = idx(s[8 + k]);
        int32_t* x = c.extra + static_cast<int64_t>(c.extraRows) * GL_EXTRA_CELLS;
        for (int32_t k = 0; k < 3; k++) x[k] = idx(s[12 + k]), x[3 + k] = idx(s[16 + k]);
        row[GL_ROW_LINK] = c.extraRows++;
        break;
    }
    case TOPO_BRICK20: {
        for (int32_t k = 0; k < 10; k++) row[k] = idx(s[k]);
        int32_t* x = c.extra + static_cast<int64_t>(c.extraRows) * GL_EXTRA_CELLS;
        for (int32_t k = 0; k < 10; k++) x[k] = idx(s[10 + k]);
        row[GL_ROW_LINK] = c.extraRows++;
        break;
    }
    case TOPO_CONTACT: row[0] = e.masterSegment, row[1] = e.slaveSegment; break;
    default: return;  // other topologies keep a zero row
    }
    int32_t code = e.topology;
    if (code == TOPO_TETRA10 || code == TOPO_WEDGE15 || code == TOPO_BRICK20) code += offset;
    row[GL_ROW_CODE] = code;
    const int32_t corners = Gl_SolidCorners(code);
    for (int32_t k = 0; k < corners; k++) c.largestCorner = std::max(c.largestCorner, row[k]);
}

}  // namespace

int32_t Gl_SolidCorners(int32_t code)
{
    switch (code) {
    case TOPO_TETRA4:
    case TOPO_TETRA10:
    case GL_CODE_TETRA10_CORNERS: return 4;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15:
    case GL_CODE_WEDGE15_CORNERS: return 6;
    case TOPO_BRICK8:
    case TOPO_BRICK20:
    case GL_CODE_BRICK20_CORNERS: return 8;
    default: return 0;
    }
}

bool Gl_CodeIsNonSolid(int32_t code)
{
    return (code >= TOPO_LINE2 && code <= TOPO_QUAD8) || code == TOPO_POINT1 || code == TOPO_RIGID ||
           code == TOPO_MASTER_SLAVE || code == TOPO_CONTACT || code == GL_CODE_TRIA6_CORNERS ||
           code == GL_CODE_QUAD8_CORNERS;
}

int32_t Gl_NodeIndex(int32_t id)
{
    const GlModelCache& c = *Gl_Cache();
    if (c.direct == nullptr) return 0;
    const int64_t offset = static_cast<int64_t>(id) - c.lowestNodeId;
    if (offset < 0) return 0;
    if (offset < c.directSize) return c.direct[offset];
    if (c.overflow == nullptr) return 0;
    for (int32_t at = 2; at + 1 < c.overflow[0]; at += 2)
        if (c.overflow[at] == id) return c.overflow[at + 1];
    return 0;
}

int32_t Gl_ElementRowOf(int32_t elementId)
{
    const GlModelCache& c = *Gl_Cache();
    int32_t lo = 0, hi = c.rowCount;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (c.rows[static_cast<int64_t>(mid) * GL_ROW_CELLS + GL_ROW_ID] < elementId) lo = mid + 1;
        else hi = mid;
    }
    if (lo < c.rowCount && c.rows[static_cast<int64_t>(lo) * GL_ROW_CELLS + GL_ROW_ID] == elementId) return lo;
    // Rows of unreadable records keep ID 0 and break the order; look through them all.
    for (int32_t r = 0; r < c.rowCount; r++)
        if (c.rows[static_cast<int64_t>(r) * GL_ROW_CELLS + GL_ROW_ID] == elementId) return r;
    return -1;
}

bool Gl_EntityVisible(const ViewDrawState* ds, int32_t category, int32_t id)
{
    if (ds->groupShown && ds->group != nullptr) {
        const int32_t list = ds->group->listSet[category];
        if (list <= 0 || !IdList_Contains(DBT_GROUP_LIST, list, id)) return false;
    }
    if (ds->view == nullptr || ds->view->show_all_layers != 0) return true;
    int32_t layer = 0;
    if (category == TABLES_CAT_ELEMENT) {
        ElementRecord e;
        if (!ReadTableRecord(DBT_ELEMENT, id, &e)) return false;
        layer = e.layer;
    } else if (category == TABLES_CAT_NODE) {
        NodeRecord n;
        if (!ReadTableRecord(DBT_NODE, id, &n)) return false;
        layer = n.layer;
    }
    return ds->viewId > 0 && IdList_Contains(DBT_VIEW_LAYER_LIST, ds->viewId, layer);
}

bool Gl_BuildNodeTable(ViewDrawState* ds)
{
    Gl_SetModelCacheFree(Gl_FreeModelCache);
    GlModelCache& c = *Gl_Cache();
    const ModelHeader* h = Db_Header();
    const int32_t count = std::max(0, h->recordCount[DBT_NODE]);
    const int32_t lowest = h->lowestId[DBT_NODE], highest = h->highestId[DBT_NODE];
    const int64_t span = count > 0 && highest >= lowest ? static_cast<int64_t>(highest) - lowest + 1 : 1;
    const int64_t cap = std::max<int64_t>(1, Core_Settings().MaxCacheLabel);
    c.nodeCount = 0;
    c.lowestNodeId = count > 0 ? lowest : 0;
    c.directSize = static_cast<int32_t>(std::min(span, cap));
    c.overflowCells = GL_OVERFLOW_STEP;
    if (!Gl_AllocTable(&c.direct, &c.directHandle, c.directSize, 1) ||
        !Gl_AllocTable(&c.overflow, &c.overflowHandle, c.overflowCells, 1) || !Gl_AllocNodeArrays(count + 1, false)) {
        c.directSize = 0;
        return false;
    }
    c.overflow[0] = 2;
    int32_t next = 1;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        if (!ReadTableRecord(DBT_NODE, id, &n)) continue;
        if (next > count) break;  // more records than the header counts: the tables have no room
        c.x[next] = static_cast<float>(n.x);
        c.y[next] = static_cast<float>(n.y);
        c.z[next] = static_cast<float>(n.z);
        c.colorIndex[next] = static_cast<float>((NodeColor(ds->view, n) & 0xFF) % TABLES_PALETTE_ENTRIES);
        c.nodeId[next] = id;
        const int64_t offset = static_cast<int64_t>(id) - c.lowestNodeId;
        if (offset >= 0 && offset < c.directSize) c.direct[offset] = next;
        else if (!AppendOverflow(c, id, next)) return false;
        next++;
    }
    c.nodeCount = next - 1;
    return Gl_AllocNodeArrays(next, true);
}

bool Gl_BuildElementTable(ViewDrawState* ds)
{
    GlModelCache& c = *Gl_Cache();
    c.rowCount = c.nonSolidCount = c.largestCorner = 0;
    c.extraRows = 1;
    const bool cornersOnly = CornersOnly(ds->view);
    const int32_t offset = cornersOnly ? CORNERS_ONLY_OFFSET : 0;
    const int32_t count = std::max(0, Db_Header()->recordCount[DBT_ELEMENT]);
    if (!Gl_AllocTable(&c.extra, &c.extraHandle, count + 1, GL_EXTRA_CELLS) ||
        !Gl_AllocTable(&c.cornerValues, &c.cornerValuesHandle, count + 1, GL_CORNER_CELLS) ||
        !Gl_AllocTable(&c.cornerLevels, &c.cornerLevelsHandle, count + 1, GL_CORNER_CELLS) ||
        !Gl_AllocTable(&c.cornerTexCoords, &c.cornerTexCoordsHandle, count + 1, GL_CORNER_CELLS) ||
        !Gl_AllocTable(&c.rows, &c.rowsHandle, count + 1, GL_ROW_CELLS))
        return false;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        if (c.rowCount >= count) break;  // more records than the header counts
        int32_t* row = c.rows + static_cast<int64_t>(c.rowCount) * GL_ROW_CELLS;
        c.rowCount++;
        ElementRecord e;
        if (!ReadTableRecord(DBT_ELEMENT, id, &e)) continue;
        row[GL_ROW_COLOR] = ElementColor(ds->view, e);
        row[GL_ROW_ID] = id;
        FillRow(c, row, e, offset);
    }
    c.midsideShown = cornersOnly ? 0 : 1;
    c.windowCornersOnly = cornersOnly ? 1 : 0;
    return Gl_ResizeTable(&c.extra, &c.extraHandle, c.extraRows, GL_EXTRA_CELLS) &&
           Gl_ResizeTable(&c.rows, &c.rowsHandle, static_cast<int64_t>(c.rowCount) * GL_ROW_CELLS + 1, 1);
}

void Gl_RefreshElementColors(ViewDrawState* ds)
{
    GlModelCache& c = *Gl_Cache();
    if (c.rows == nullptr || ds->view == nullptr) return;
    for (int32_t r = 0; r < c.rowCount; r++) {
        int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        if (ds->view->item_color_mode[VIEW_ITEM_ELEMENT] == 1) {
            row[GL_ROW_COLOR] = static_cast<uint16_t>(ds->view->item_color[VIEW_ITEM_ELEMENT]);
            continue;
        }
        ElementRecord e;
        if (ReadTableRecord(DBT_ELEMENT, row[GL_ROW_ID], &e)) row[GL_ROW_COLOR] = ElementColor(ds->view, e);
    }
}

void Gl_ApplyMidsideOption()
{
    GlModelCache& c = *Gl_Cache();
    if (c.rows == nullptr) return;
    for (int32_t r = 0; r < c.rowCount; r++) {
        int32_t& code = c.rows[static_cast<int64_t>(r) * GL_ROW_CELLS + GL_ROW_CODE];
        const bool parabolic = code == TOPO_TRIA6 || code == TOPO_QUAD8 || code == TOPO_TETRA10 ||
                               code == TOPO_WEDGE15 || code == TOPO_BRICK20;
        const bool corners = code == GL_CODE_TRIA6_CORNERS || code == GL_CODE_QUAD8_CORNERS ||
                             code == GL_CODE_TETRA10_CORNERS || code == GL_CODE_WEDGE15_CORNERS ||
                             code == GL_CODE_BRICK20_CORNERS;
        if (c.windowCornersOnly && parabolic) code += CORNERS_ONLY_OFFSET;
        else if (!c.windowCornersOnly && corners) code -= CORNERS_ONLY_OFFSET;
    }
}
