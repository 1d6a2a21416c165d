// Heat-transfer boundary surfaces of a deck: one boundary element per loaded element face, with its
// boundary property, radiation material and view (CHBDYG, CHBDYP, PHBDY, RADM, RADMT, VIEW,
// VIEW3D, RADCAV, RADSET). Owns the per-deck boundary tables and the model's list of plot-only
// elements that an earlier export made, which the next export deletes and makes again.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "editing/delete/del_delete.h"
#include "core/msg/message_ask.h"
#include "entities/elements/elem_faces.h"
#include "entities/elements/elem_store.h"
#include "interfaces/nastran/nas_heat.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"
#include "loads/expansion/expand_loads.h"

namespace {

// Absolute tolerance, so it works as plain equality for values of ordinary size: neighbouring
// doubles near 10 are already about 1.8e-15 apart. Near zero it absorbs rounding, so 0.1 and 0.1 +
// 1e-16 count as the same value.
constexpr double NAS_HEAT_TOL = 1e-15;

// The vectors are append-only while a deck is written: a row's index + 1 is the ID that faces hold
// and that the cards print. Removing or reordering a row would make the stored IDs name a
// different property, material or view.
struct NasHeatModule {
    // The ordered key makes the elements go out by face number first, then by element ID, whatever
    // the order of the loads.
    std::map<std::pair<int32_t, int32_t>, NasBoundaryFace> faces;  // (face, element)
    std::vector<NasBoundaryProperty> properties;                   // ID = index + 1
    std::vector<NasRadiationMaterial> materials;
    std::vector<std::pair<int32_t, int32_t>> views;  // cavity, shading code
    std::map<int32_t, int32_t> cavityAmbient;        // cavity -> boundary element
};
// Nas_PrepareHeatBoundaries fills these tables and the card writers below read them. Tube
// convection in the heat-load code also adds rows to the properties through
// Nas_FindOrAddBoundaryProperty, so a PHBDY for such a row comes out only if the properties are
// written after those loads.
NasHeatModule g_heat;

// Drops what belongs to one deck. The plot element list is left alone, because the next export
// needs it to find the elements this one stores.
void ClearHeatScratch()
{
    g_heat.faces.clear();
    g_heat.properties.clear();
    g_heat.materials.clear();
    g_heat.views.clear();
    g_heat.cavityAmbient.clear();
}

bool NearPoint(double a, double b) { return std::fabs(a - b) <= NAS_HEAT_TOL; }

// WriteConvectionLoad tests the same range to send forced convection to a flow tube. The two tests
// have to agree: a planar element skipped here gets no forced boundary face.
bool IsPlanarHeatType(int32_t type) { return (type >= 11 && type <= 24) || type == ELEM_PLOT_PLANAR; }

bool ModelHasOutput() { return !Id_IsNone(Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)); }

// The IDs are gathered first and removed afterwards, so the walk with IdList_Next does not run
// over a list that is changing.
void ClearList(int32_t set)
{
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, set, id))
        ids.push_back(id);
    for (int32_t id : ids) IdList_Remove(DBT_ID_BITS, set, id);
}

// Plot-only elements an earlier export made: deleted when no output refers to the model and the
// user agrees; plot-only elements the user made are never in the list.
void DeleteEarlierPlotElements()
{
    if (ModelHasOutput()) return;
    bool asked = false;
    int32_t count = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, NAS_HEAT_PLOT_LIST, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, NAS_HEAT_PLOT_LIST, id)) {
        // A mark can outlive its element or stay on an ID that now has another element type, so
        // the record is read again. Elements with a nonzero reference count are kept as well.
        ElementRecord e{};
        if (!Db_Read(id, &e) || (e.elemType != ELEM_PLOT_ONLY && e.elemType != ELEM_PLOT_PLANAR) ||
            e.refCount[0] != 0 || e.refCount[1] != 0)
            continue;
        // The question comes at the first element that can be deleted, so a model without one is
        // never asked about. A refusal returns with the marks intact, and the next export can ask
        // again. The working list is emptied after the agreement, so that IDs left in it from
        // before are not deleted too.
        if (!asked) {
            asked = true;
            if (Msg_Ask(MB_YESNO, NAS_MSG_DELETE_PLOT_ELEMENTS) != 1) return;
            ClearList(NAS_HEAT_DELETE_LIST);
        }
        IdList_Add(DBT_ID_BITS, NAS_HEAT_DELETE_LIST, id);
        ++count;
    }
    if (count > 0) Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, NAS_HEAT_DELETE_LIST, 0, false, false);
    ClearList(NAS_HEAT_DELETE_LIST);
    // The list keeps only the marks of elements that are still there.
    for (int32_t id = IdList_Next(DBT_ID_BITS, NAS_HEAT_PLOT_LIST, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, NAS_HEAT_PLOT_LIST, id))
        if (!Db_RecordExists(DBT_ELEMENT, SET_MAIN, id)) IdList_Remove(DBT_ID_BITS, NAS_HEAT_PLOT_LIST, id);
}

}  // namespace

int32_t Nas_NextGeneratedElementId()
{
    NastranWriterState* s = Nas_State();
    // The search starts past the last ID handed out, not just past the stored elements, because
    // boundary elements get their IDs during preparation and are stored in the model later. With
    // genElemId at 500 and element 501 in the model, the result is 502. Without the counter, two
    // faces prepared in a row would get the same ID.
    const int32_t id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, s->genElemId + 1, 1);
    s->genElemId = id;
    return id;
}

namespace {

// Packs bit 0 of option[1] and option[2] into 0 to 3, the index of the SHADE names in
// Nas_WriteRadiationCavities. With just option[2] set the code is 2, written as KBSHD; with both
// set it is 3, BOTH.
int32_t ShadingCode(const LoadRecord& l)
{
    const bool shade = (l.option[1] & 1) != 0, shaded = (l.option[2] & 1) != 0;
    return shade && shaded ? 3 : shaded ? 2 : shade ? 1 : 0;
}

}  // namespace

// A negative layer or a zero colour keeps the value that Ent_InitRecord gave the record. Nodes
// past ELEM_NODE_SLOTS are dropped.
void Nas_StorePlotElement(int32_t id, int32_t type, int32_t topology, const int32_t* nodes, int32_t count,
                          int32_t layer, uint16_t color)
{
    ElementRecord e{};
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = type;
    e.topology = topology;
    e.property = 0;
    for (int32_t i = 0; i < count && i < ELEM_NODE_SLOTS; ++i) e.node[i] = nodes[i];
    if (layer >= 0) e.layer = layer;
    if (color) e.color = color;
    // The mark is set only when the store succeeds. It is what tells DeleteEarlierPlotElements
    // that the element came from the writer and not from the user.
    if (Elem_Store(id, &e, false, false)) IdList_Add(DBT_ID_BITS, NAS_HEAT_PLOT_LIST, id);
}

const NasBoundaryFace* Nas_FindBoundaryFace(int32_t face, int32_t element)
{
    // Uses find, because operator[] would insert an empty face with element ID 0 for a missing
    // key. The pointer stays valid while other faces are added, until the table is cleared.
    const auto it = g_heat.faces.find({face, element});
    return it == g_heat.faces.end() ? nullptr : &it->second;
}

// With current 0 this finds an equal row or appends one. With a positive current, the face already
// has a property: the result is that same ID if the row matches the load, or 0 if it differs, and
// nothing is added. A tube is described by value[1] as its diameter with area factor 0, any other
// surface by its area factor with diameter 0.
int32_t Nas_FindOrAddBoundaryProperty(const LoadRecord* load, int32_t current, bool tube, double areaFactor)
{
    const double d = tube ? load->value[1] : 0.0;
    const double af = tube ? 0.0 : areaFactor;
    const auto same = [&](const NasBoundaryProperty& p) {
        return NearPoint(p.diameter, d) && NearPoint(p.areaFactor, af) && p.tube == tube;
    };
    if (current > 0)
        return current <= static_cast<int32_t>(g_heat.properties.size()) && same(g_heat.properties[current - 1])
                   ? current
                   : 0;
    for (size_t i = 0; i < g_heat.properties.size(); ++i)
        if (same(g_heat.properties[i])) return static_cast<int32_t>(i + 1);
    g_heat.properties.push_back({d, af, tube});
    return static_cast<int32_t>(g_heat.properties.size());
}

// Same meaning of current as for the boundary property, except that a half of the material not yet
// set can be filled in by a later load on the same face.
int32_t Nas_FindOrAddRadiationMaterial(const LoadRecord* load, int32_t current)
{
    const bool enclosure = load->option[0] != 0;
    // Radiation to space needs absorptivity and emissivity, radiation in an enclosure needs
    // emissivity alone, and a heat flux with option[0] set, the directional kind, needs
    // absorptivity alone.
    const bool absorb =
        (load->kind == NAS_LOAD_RADIATION && !enclosure) || (load->kind == NAS_LOAD_HEAT_FLUX && enclosure);
    const bool emit = load->kind == NAS_LOAD_RADIATION;
    NasRadiationMaterial want{absorb ? load->value[1] : 0.0, absorb ? load->function[1] : 0,
                              emit ? load->value[0] : 0.0, emit ? load->function[0] : 0};
    if (current > 0 && current <= static_cast<int32_t>(g_heat.materials.size())) {
        NasRadiationMaterial& m = g_heat.materials[current - 1];
        if (absorb) {
            // A value of 0 with no function stands for a half not set yet. A directional flux with
            // absorptivity 0.8 creates a row with emissivity 0; enclosure radiation with
            // emissivity 0.9 on the same face then completes that row and keeps its ID.
            if (m.absorptivity == 0.0 && m.absorptivityFn == 0) {
                m.absorptivity = want.absorptivity;
                m.absorptivityFn = want.absorptivityFn;
            } else if (!NearPoint(m.absorptivity, want.absorptivity) || m.absorptivityFn != want.absorptivityFn) {
                return 0;
            }
        }
        if (emit) {
            if (m.emissivity == 0.0 && m.emissivityFn == 0) {
                m.emissivity = want.emissivity;
                m.emissivityFn = want.emissivityFn;
            } else if (!NearPoint(m.emissivity, want.emissivity) || m.emissivityFn != want.emissivityFn) {
                return 0;
            }
        }
        return current;
    }
    if (current > 0) return 0;
    for (size_t i = 0; i < g_heat.materials.size(); ++i) {
        const NasRadiationMaterial& m = g_heat.materials[i];
        // Compares just the halves this load needs, so a flux with absorptivity 0.8 can share a
        // row that also carries an emissivity.
        if ((!absorb || (NearPoint(m.absorptivity, want.absorptivity) && m.absorptivityFn == want.absorptivityFn)) &&
            (!emit || (NearPoint(m.emissivity, want.emissivity) && m.emissivityFn == want.emissivityFn)))
            return static_cast<int32_t>(i + 1);
    }
    g_heat.materials.push_back(want);
    return static_cast<int32_t>(g_heat.materials.size());
}

// A view is a cavity, taken from the load's layer, plus its shading code. Enclosure loads meeting
// on one face must agree on both, otherwise the result is 0.
int32_t Nas_FindOrAddRadiationView(const LoadRecord* load, int32_t current)
{
    const std::pair<int32_t, int32_t> want{load->layer, ShadingCode(*load)};
    if (current > 0)
        return current <= static_cast<int32_t>(g_heat.views.size()) && g_heat.views[current - 1] == want ? current : 0;
    for (size_t i = 0; i < g_heat.views.size(); ++i)
        if (g_heat.views[i] == want) return static_cast<int32_t>(i + 1);
    g_heat.views.push_back(want);
    return static_cast<int32_t>(g_heat.views.size());
}

// Turns the loads of the heat load set into boundary faces, one per (face, element), and gives
// each its ID before any card is written. It has to run before the element cards and the heat
// loads, which look the faces up. Returns whether the set holds any radiation load, to space or in
// an enclosure.
bool Nas_PrepareHeatBoundaries()
{
    NastranWriterState* s = Nas_State();
    if (!s) return false;
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    // Done before new IDs are handed out, so that IDs freed by the deletion can be used again.
    DeleteEarlierPlotElements();
    Nas_RegisterScratch(ClearHeatScratch);
    // Cleared here as well as through the registered callback, so rows from an earlier deck cannot
    // mix with this one.
    ClearHeatScratch();
    const int32_t set = s->heatLoadSetId;
    LoadSetRecord ls{};
    int32_t key = set;
    if (!Db_Read(key, &ls)) ls = LoadSetRecord{};
    // Adds expanded loads to the set for the loop below; Expand_RemoveExpanded takes them out
    // again at the end. The heat-load writer expands the set anew, which is why faces are found by
    // face and element and not by load ID.
    Nas_ExpandLoadSet(set);
    bool radiation = false;
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        LoadRecord l{};
        key = id;
        if (!Db_Read(key, &l, set)) continue;
        if (l.kind != NAS_LOAD_HEAT_FLUX && l.kind != NAS_LOAD_CONVECTION && l.kind != NAS_LOAD_RADIATION) continue;
        int32_t face = LoadRec_Face(l);
        const bool forced = l.kind == NAS_LOAD_CONVECTION && l.option[0] != 0;
        ElementRecord e{};
        const bool haveElement = Db_Read(l.entity, &e);
        // Forced convection on a non-planar element is filed under face 1, whatever face the load
        // names. WriteConvection looks it up under the same number, so the two must change
        // together.
        if (forced) {
            if (haveElement && IsPlanarHeatType(e.elemType)) continue;  // flow-tube convection, written with the loads
            face = 1;
        }
        // The first load on a face creates the entry and later ones share it, so a flux and a
        // radiation load on one face lead to one boundary element. Element ID 0 marks a new entry.
        NasBoundaryFace& f = g_heat.faces[{face, l.entity}];
        if (f.elementId == 0) f.elementId = Nas_NextGeneratedElementId();
        if (forced) {
            // Faces above 2 of these types are plate edges. They get a property whose area factor
            // is the plate thickness, value[0] of the element's property, or 0 if that cannot be
            // read. Having a property is what later selects CHBDYP over CHBDYG.
            f.property = Nas_FindOrAddBoundaryProperty(&l, f.property, true, 0.0);
        } else if (face > 2 && haveElement &&
                   ((e.elemType >= 11 && e.elemType <= 22) || e.elemType == ELEM_PLOT_PLANAR)) {
            PropertyRecord p{};
            int32_t pk = e.property;
            const double thickness = Db_Read(pk, &p) ? p.value[0] : 0.0;
            f.property = Nas_FindOrAddBoundaryProperty(&l, f.property, false, thickness);
        }
        if ((l.kind == NAS_LOAD_HEAT_FLUX && l.option[0] != 0) || l.kind == NAS_LOAD_RADIATION) {
            f.materialFront = Nas_FindOrAddRadiationMaterial(&l, f.materialFront);
            // A 0 here means an earlier load gave this face a different surface. The error names
            // the element, and the export goes on.
            if (f.materialFront == 0)
                Msg_Print(MSGF_ERROR, NAS_MSG_SURFACE_CONFLICT, Shell_EntityTypeName(DBT_ELEMENT),
                          static_cast<long>(l.entity));
            if (l.kind == NAS_LOAD_RADIATION) radiation = true;
        }
        if (l.kind == NAS_LOAD_RADIATION && l.option[0] != 0) {
            const int32_t view = Nas_FindOrAddRadiationView(&l, f.viewFront);
            if (view == 0)
                Msg_Print(MSGF_ERROR, NAS_MSG_CAVITY_CONFLICT, Shell_EntityTypeName(DBT_ELEMENT),
                          static_cast<long>(l.entity));
            // The element named as the enclosure's ambient gets no view of its own; RADCAV refers
            // to its boundary element instead. Its view row was still added above, so the cavity
            // gets its cards. The test against 0 keeps a load on entity 0 from matching a set
            // without an ambient element.
            if (l.entity == ls.enclosureAmbient && ls.enclosureAmbient != 0)
                g_heat.cavityAmbient[l.layer] = f.elementId;
            else f.viewFront = view;
        }
    }
    Expand_RemoveExpanded(set, true);
    return radiation;
}

// Writes the faces prepared earlier: CHBDYP where the face has a property, CHBDYG otherwise. Each
// element is also stored as a plot-only element under the ID on its card, so the model holds an
// element for that number.
void Nas_WriteHeatBoundaryElements()
{
    const NastranWriterState* s = Nas_State();
    if (!s) return;
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    for (const auto& [where, f] : g_heat.faces) {
        const int32_t face = where.first;
        ElementRecord e{};
        if (!Db_Read(where.second, &e)) continue;
        const int32_t eid = f.elementId;
        if (f.property > 0) {
            if (f.property > static_cast<int32_t>(g_heat.properties.size())) continue;
            const NasBoundaryProperty& p = g_heat.properties[f.property - 1];
            // A flow tube runs between the first two nodes of the line element and has no third
            // node.
            int32_t g1 = e.node[0], g2 = e.node[1], g0 = 0;
            const char* type = "FTUBE";
            if (!p.tube) {
                type = "LINE";
                const bool tria = e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6;
                // Picks the edge's two ends and one corner off the edge. Face 3 is the default,
                // nodes 0 and 1 with 2. On a quad face 5 is nodes 2 and 3, and on a triangle it
                // closes the loop with nodes 2 and 0. Face 6 exists only where there is a fourth
                // corner.
                int a = 0, b = 1, c = 2;
                if (face == 4) {
                    a = 1;
                    b = 2;
                    c = 0;
                } else if (face == 5) {
                    a = 2;
                    b = tria ? 0 : 3;
                    c = 1;
                } else if (face == 6) {
                    a = 3;
                    b = 0;
                    c = 1;
                }
                g1 = e.node[a];
                g2 = e.node[b];
                g0 = e.node[c];
            }
            NasCard card;
            NasCard_Begin(&card, "CHBDYP", DBT_ELEMENT, eid);
            NasCard_Line(&card, 0, "CH", "CB");
            NasCard_Int(&card, eid);
            NasCard_Opt(&card, f.property);
            NasCard_Text(&card, type);
            NasCard_Opt(&card, f.viewFront);
            NasCard_Opt(&card, f.viewBack);
            NasCard_Opt(&card, g1);
            NasCard_Opt(&card, g2);
            NasCard_Opt(&card, g0);
            if (f.materialFront || f.materialBack) {
                NasCard_Opt(&card, f.materialFront);
                NasCard_Opt(&card, f.materialBack);
            }
            NasCard_Write(&card);
            const int32_t nodes[2] = {g1, g2};
            Nas_StorePlotElement(eid, ELEM_PLOT_ONLY, TOPO_LINE2, nodes, 2, -1, 0);
            continue;
        }
        int32_t nodes[ELEM_FACE_NODES] = {};
        uint8_t edge = 0, tri = 0, mid = 0;
        if (!Gdi_ElementFaceNodes(e, face, nodes, 1, 1, &edge, &tri, &mid)) continue;
        const int32_t corners = edge ? 2 : tri ? 3 : 4;
        // Reverses the winding for these two types. Corners 0 1 2 3 become 1 0 3 2, the same loop
        // run backwards. Midside nodes must follow their edges: the edge after the second corner
        // is now 0-3, so nodes 5 and 7 change places, while 4 and 6 stay on theirs. On a triangle
        // the pair is 4 and 5.
        if (e.elemType == 25 || e.elemType == 26) {
            std::swap(nodes[0], nodes[1]);
            if (corners == 4) {
                std::swap(nodes[2], nodes[3]);
                if (mid) std::swap(nodes[5], nodes[7]);
            } else if (corners == 3 && mid) {
                std::swap(nodes[4], nodes[5]);
            }
        }
        const char* type = edge ? "REV" : tri ? (mid ? "AREA6" : "AREA3") : (mid ? "AREA8" : "AREA4");
        // Nodes on the card: 2 or 3 for an edge, 3 or 6 for a triangle, 4 or 8 for a quad. The
        // card gets the midside nodes, but the plot element below takes just the corners.
        const int32_t count = edge ? (mid ? 3 : 2) : corners * (mid ? 2 : 1);
        NasCard card;
        NasCard_Begin(&card, "CHBDYG", DBT_ELEMENT, eid);
        NasCard_Line(&card, 0, "CH", "CB");
        NasCard_Line(&card, 1, "CY", nullptr);
        NasCard_Int(&card, eid);
        NasCard_Blank(&card);
        NasCard_Text(&card, type);
        NasCard_Opt(&card, f.viewFront);
        NasCard_Opt(&card, f.viewBack);
        NasCard_Opt(&card, f.materialFront);
        NasCard_Opt(&card, f.materialBack);
        NasCard_Blank(&card);
        for (int32_t i = 0; i < count && i < 8; ++i) NasCard_Opt(&card, nodes[i]);
        NasCard_Write(&card);
        if (edge) Nas_StorePlotElement(eid, ELEM_PLOT_ONLY, TOPO_LINE2, nodes, 2, -1, 0);
        else Nas_StorePlotElement(eid, ELEM_PLOT_PLANAR, corners == 3 ? TOPO_TRIA3 : TOPO_QUAD4, nodes, corners, -1, 0);
    }
}

void Nas_WriteHeatBoundaryProperties()
{
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    // The card ID is the index + 1, the number CHBDYP refers to. A tube leaves the area factor
    // blank and repeats its diameter for both ends.
    for (size_t i = 0; i < g_heat.properties.size(); ++i) {
        const NasBoundaryProperty& p = g_heat.properties[i];
        NasCard c;
        NasCard_Begin(&c, "PHBDY", DBT_PROPERTY, static_cast<int32_t>(i + 1));
        NasCard_Int(&c, static_cast<int32_t>(i + 1));
        if (p.tube) {
            NasCard_Blank(&c);
            NasCard_Real(&c, p.diameter);
            NasCard_Real(&c, p.diameter);
        } else {
            NasCard_Real(&c, p.areaFactor);
        }
        NasCard_Write(&c);
    }
}

void Nas_WriteRadiationMaterials()
{
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    for (size_t i = 0; i < g_heat.materials.size(); ++i) {
        const NasRadiationMaterial& m = g_heat.materials[i];
        const int32_t id = static_cast<int32_t>(i + 1);
        NasCard c;
        NasCard_Begin(&c, "RADM", DBT_MATERIAL, id);
        NasCard_Int(&c, id);
        NasCard_RealZ(&c, m.absorptivity);
        NasCard_RealZ(&c, m.emissivity);
        NasCard_Write(&c);
        // RADMT shares the ID of its RADM, and is written only when at least one of the two values
        // follows a function.
        if (m.absorptivityFn || m.emissivityFn) {
            NasCard t;
            NasCard_Begin(&t, "RADMT", DBT_MATERIAL, id);
            NasCard_Int(&t, id);
            NasCard_Opt(&t, m.absorptivityFn);
            NasCard_Opt(&t, m.emissivityFn);
            NasCard_Write(&t);
            // The table writer writes each function once per deck.
            for (int32_t fn : {m.absorptivityFn, m.emissivityFn})
                if (fn) Nas_WriteFunctionTable(fn, 1, nullptr, 0);
        }
    }
}

void Nas_WriteRadiationCavities()
{
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    // In the order of the values ShadingCode returns; the mask below keeps the index within the
    // four names.
    static const char* const SHADE[] = {"NONE", "KSHD", "KBSHD", "BOTH"};
    // Several views can lie in one cavity, for instance with different shading. The set reduces
    // them to one VIEW3D and one RADCAV per cavity and gives RADSET its list in ascending order.
    std::set<int32_t> cavities;
    for (size_t i = 0; i < g_heat.views.size(); ++i) {
        NasCard c;
        NasCard_Begin(&c, "VIEW", DBT_LOAD_SET, static_cast<int32_t>(i + 1));
        NasCard_Int(&c, static_cast<int32_t>(i + 1));
        NasCard_Opt(&c, g_heat.views[i].first);
        NasCard_Text(&c, SHADE[g_heat.views[i].second & 3]);
        NasCard_Write(&c);
        cavities.insert(g_heat.views[i].first);
    }
    for (int32_t cavity : cavities) {
        NasCard v;
        NasCard_Begin(&v, "VIEW3D", DBT_LOAD_SET, cavity);
        NasCard_Int(&v, cavity);
        NasCard_Write(&v);
        NasCard r;
        NasCard_Begin(&r, "RADCAV", DBT_LOAD_SET, cavity);
        NasCard_Int(&r, cavity);
        const auto amb = g_heat.cavityAmbient.find(cavity);
        NasCard_Opt(&r, amb == g_heat.cavityAmbient.end() ? 0 : amb->second);
        NasCard_Write(&r);
    }
    // A deck without enclosure radiation gets no RADSET, which would otherwise list no cavity.
    if (cavities.empty()) return;
    NasCard c;
    NasCard_Begin(&c, "RADSET", DBT_LOAD_SET, 1);
    for (int32_t cavity : cavities) NasCard_Int(&c, cavity);
    NasCard_Write(&c);
}
