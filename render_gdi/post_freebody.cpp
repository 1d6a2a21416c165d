// Freebody node table, arrows, interface marks and the interface total.
#include "render_gdi/post_freebody.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/sym_arrows.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "results/post_view_internal.h"
#include "core/util/color_words.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Builds a per-node load table for a freebody group, then draws arrows, node circles and a
// resultant from it. Post_BuildVectorDisplayData has to run first for a view: it loads the group
// into s_fb, finds the largest magnitude used for arrow scaling, and writes one DBT_POST_ARROWS
// row per node of the freebody. Post_DrawVectorArrows treats a missing row as a node outside the
// freebody; it draws the stored sums in summation mode and otherwise reads each load kind from the
// output set again. Post_DrawNodeMarks reduces the rows to one force and moment about the
// interface point, kept in the shared Post_DrawData.
constexpr double FREEBODY_TINY = 1e-15;
// Element loads are addressed as 85000 + 10 * slot + component, so each node slot owns a block of
// ten IDs of which six are used.
constexpr int32_t ELEMENT_LOAD_FIRST = 85000;
constexpr int32_t ELEMENT_LOAD_SLOTS = 20;

// Group membership as of the last build, shared by all views because it is a file static. Arrows
// drawn for a view rely on the build for that same view having run last. The group is zeroed
// whenever haveGroup is false.
struct FreebodyState {
    GroupRecord group;
    bool haveGroup;
};
FreebodyState s_fb{};

const ViewRecord* View(const ViewDrawState* ds) { return ds->view; }
// Takes POST_FB_ indices, while Option takes POST_FBO_ indices. Both enumerations are plain
// int32_t starting at 0, so a mix-up compiles: index 1 is applied loads here but moments there.
bool Flag(const ViewDrawState* ds, int32_t k) { return View(ds)->freebody_flags[k] != 0; }
bool Option(const ViewDrawState* ds, int32_t k) { return View(ds)->freebody_options[k] != 0; }

// Only the low 16 bits of the item colour are kept. DrawArrow later takes the style from bits 12
// to 14 of this word and the colour from the whole word.
uint16_t ItemColor(const ViewDrawState* ds, int32_t item) { return static_cast<uint16_t>(View(ds)->item_color[item]); }

// Separate colours exist for the three nodal load kinds only; total, internal and external loads
// fall back to the vector style colour even with entity colours on.
uint16_t KindColor(const ViewDrawState* ds, int32_t kind)
{
    if (!Option(ds, POST_FBO_ENTITY_COLORS)) return ItemColor(ds, POST_ITEM_VECTOR_STYLE);
    switch (kind) {
    case POST_FB_APPLIED: return ItemColor(ds, POST_ITEM_LOAD_FORCE);
    case POST_FB_REACTION: return ItemColor(ds, POST_ITEM_CONSTRAINT);
    case POST_FB_MPC_REACTION: return ItemColor(ds, POST_ITEM_CONSTRAINT_EQ);
    default: return ItemColor(ds, POST_ITEM_VECTOR_STYLE);
    }
}

bool SkippedTopology(int32_t topology)
{
    return topology == TOPO_RIGID || topology == TOPO_MASTER_SLAVE || topology == TOPO_CONTACT;
}

// Data sets of six vectors; false unless all six exist.
bool SixSets(int32_t setId, const int32_t ids[6], int32_t sets[6])
{
    for (int32_t j = 0; j < 6; j++) {
        // Stops at the first missing set, leaving the later entries unwritten, so callers must not
        // use sets after a false return.
        sets[j] = Post_DataSetOf(setId, ids[j]);
        if (sets[j] == 0) return false;
    }
    return true;
}

// For slot 3 this gives 85030 to 85032 for the force and 85033 to 85035 for the moment.
void ElementSlotIds(int32_t slot, int32_t ids[6])
{
    for (int32_t j = 0; j < 6; j++) ids[j] = ELEMENT_LOAD_FIRST + 10 * slot + j;
}

// Raises *largest and never lowers it, so one variable can gather the maximum over many calls once
// the caller has set it to 0. Forces and moments compete for the same maximum and therefore share
// one scale.
void LargestOf(const int32_t sets[6], double* largest)
{
    for (int32_t half = 0; half < 2; half++) {
        int32_t id = 0;
        float x = 0;
        // The X set drives the iteration; a missing Y or Z value counts as 0 for that ID.
        while (Out_NextValue(sets[3 * half], &id, &x)) {
            float y = 0, z = 0;
            Out_GetValue(sets[3 * half + 1], id, &y);
            Out_GetValue(sets[3 * half + 2], id, &z);
            const double m = Vec_Length(x, y, z);
            if (m > *largest) *largest = m;
        }
    }
}

// Rows are keyed by view and node, so each view keeps its own table.
bool ReadFreebody(int32_t viewId, int32_t node, FreebodyNodeRecord* r)
{
    return Post_ReadTable(DBT_POST_ARROWS, viewId, node, r, sizeof *r);
}

bool WriteFreebody(int32_t viewId, int32_t node, const FreebodyNodeRecord& r)
{
    return Post_WriteTable(DBT_POST_ARROWS, viewId, node, &r, sizeof r);
}

// A stored -1 means the model's active group. A result of 0 means no group, which the build treats
// as the whole model. The build and the node marks both resolve the group here so that they agree.
int32_t FreebodyGroupId(const ViewDrawState* ds)
{
    const int32_t g = View(ds)->freebody_group;
    if (g != -1) return g;
    const ModelHeader* h = Db_Header();
    return h != nullptr ? h->activeId[DBT_GROUP] : 0;
}

// Without a group, or with a group that has no element list, this is false for every element, so
// all elements then count as external.
bool InGroupElements(int32_t elementId)
{
    return s_fb.haveGroup && s_fb.group.listSet[GCAT_ELEMENT] != 0 &&
           IdList_Contains(DBT_GROUP_LIST, s_fb.group.listSet[GCAT_ELEMENT], elementId);
}

// Draws one force (factor 1) or moment (0.75) arrow with its value label.
void DrawArrow(ViewDrawState* ds, const double base[3], const double v[3], bool moment, uint16_t word,
               int32_t elementId, int32_t nodeId)
{
    const ViewRecord* view = View(ds);
    const double factor = moment ? 0.75 : 1.0;
    // The line style travels in the same word as the colour, in bits 12 to 14.
    const uint32_t color = Color_ToDevice(ds->deviceKind, ds->palette, word);
    const int32_t style = (word >> 12) & 7;
    const uint32_t labelColor = Color_ToDevice(ds->deviceKind, ds->palette, ItemColor(ds, POST_ITEM_LABELS));
    // Draws a single arrow for a global vector. The length comes from the magnitude and only the
    // unit direction goes to the symbol routine; the tip it returns anchors the label.
    auto one = [&](const double w[3]) {
        const double m = Vec_Length(w[0], w[1], w[2]);
        // Keeps the division by m below away from zero.
        if (m <= FREEBODY_TINY) return;
        // The threshold is tested per drawn arrow, so in component mode each component is compared
        // on its own and not the whole vector.
        if (Option(ds, POST_FBO_MIN_MAGNITUDE) && m < view->freebody_min_magnitude) return;
        const double dir[3] = {w[0] / m, w[1] / m, w[2] / m};
        double tip[3];
        if (!Sym_VectorArrow(ds, base, dir, false, Post_FreebodyArrowLength(ds, m, factor), color, style,
                             moment ? 2 : 1, true, tip))
            return;
        std::string text = Txt_FormatRealFirst(m, 8, 5, true);
        // Strips the padding blanks of the formatted number; a text of blanks alone becomes an
        // empty label.
        const size_t a = text.find_first_not_of(' ');
        text = a == std::string::npos ? "" : text.substr(a, text.find_last_not_of(' ') - a + 1);
        // An element load carries its source, so element 104 appends (104). Nodal and summed loads
        // pass 0 and get the value alone.
        if (elementId > 0) text += "(" + std::to_string(elementId) + ")";
        int32_t x = 0, y = 0;
        View_ModelToScreen(ds, tip[0], tip[1], &x, &y);
        View_DrawText(ds, text.c_str(), x + ds->symbolSize, y - ds->symbolSize, labelColor, color,
                      view->item_label_mode[POST_ITEM_LABELS], 1, 2);
    };
    if (!Option(ds, POST_FBO_COMPONENTS)) {
        one(v);
        return;
    }
    // Component mode splits the vector along the axes of the chosen system. With system 0 and X
    // and Y enabled, (3, 4, 0) gives two arrows of magnitude 3 and 4 instead of one of 5.
    double local[3] = {v[0], v[1], v[2]};
    const int32_t csys = view->freebody_component_csys;
    if (csys != 0) {
        if (nodeId > 0) Csys_NodeVectorFromGlobal(csys, nodeId, local);
        else Csys_VectorFromGlobal(csys, base, local);
    }
    for (int32_t k = 0; k < 3; k++) {
        if (!Option(ds, POST_FBO_X + k)) continue;
        double w[3] = {0, 0, 0};
        w[k] = local[k];
        // The isolated component must be turned back to global because the arrow routine is given
        // global directions.
        if (csys != 0) {
            if (nodeId > 0) Csys_NodeVectorToGlobal(csys, nodeId, w);
            else Csys_VectorToGlobal(csys, base, w);
        }
        one(w);
    }
}

// Plain deformed style always moves the nodes; the two animation styles do so only while
// skip_deformation is 0.
bool Deformed(const ViewRecord* v)
{
    return v->deform_style == DEFORM_STYLE_DEFORM ||
           ((v->deform_style == DEFORM_STYLE_ANIMATE || v->deform_style == DEFORM_STYLE_ANIMATE_MULTISET) &&
            v->skip_deformation == 0);
}

// Arrow base at a node, following the deformed shape when the view shows one, so that arrows stay
// attached to the drawn model.
bool NodeBase(const ViewDrawState* ds, int32_t node, double p[3])
{
    if (!Post_ReadNodePosition(node, p)) return false;
    if (Deformed(View(ds))) View_DeformedPosition(ds, node, &p[0], &p[1], &p[2]);
    return true;
}

}  // namespace

bool Post_FreebodyKindVectors(int32_t setId, int32_t kind, int32_t ids[6])
{
    // Any vector in the 85000 to 86999 range marks the set as using the second numbering for
    // applied, reaction and multipoint loads. The total is 162 in both.
    const bool newer = Out_HasVectorIn(setId, 85000, 86999);
    int32_t first = 0;
    switch (kind) {
    case POST_FB_APPLIED: first = newer ? 172 : 42; break;
    case POST_FB_REACTION: first = newer ? 182 : 52; break;
    case POST_FB_MPC_REACTION: first = newer ? 192 : 152; break;
    case POST_FB_TOTAL: first = 162; break;
    default: return false;
    }
    // Moments start at first + 4, so one ID is skipped between the halves: applied loads are 42,
    // 43, 44 and 46, 47, 48, or 172, 173, 174 and 176, 177, 178.
    for (int32_t j = 0; j < 3; j++) ids[j] = first + j, ids[3 + j] = first + 4 + j;
    return true;
}

// With scaling on, the length runs linearly from minimum to maximum by magnitude over largest,
// then is multiplied by factor / 2. For lengths 1 to 5 and a magnitude of 50 out of 100, the base
// is 3, giving 1.5 for a force and 1.125 for a moment at factor 0.75.
double Post_FreebodyArrowLength(const ViewDrawState* ds, double magnitude, double factor)
{
    const ViewRecord* v = View(ds);
    const double largest = Post_DrawData()->freebodyLargest;
    if (Option(ds, POST_FBO_SCALE) && largest > FREEBODY_TINY)
        return (v->freebody_length_min + (v->freebody_length_max - v->freebody_length_min) * magnitude / largest) *
               factor / 2;
    // Used when scaling is off or no load was found, where the ratio would divide by zero.
    return v->freebody_length_max * factor / 2;
}

void Post_AccumulateFreebodyLoad(ViewDrawState* ds, bool moment, double px, double py, double pz, double fx, double fy,
                                 double fz)
{
    // Entries 0 to 2 hold the force and 3 to 5 the moment. This only adds, so the caller has to
    // clear the array first.
    double* t = Post_DrawData()->freebodyTotal;
    if (moment) {
        // A moment is a free vector and needs no lever arm, so its position is ignored.
        t[3] += fx, t[4] += fy, t[5] += fz;
        return;
    }
    const double* l = View(ds)->freebody_interface_point;
    t[0] += fx, t[1] += fy, t[2] += fz;
    // Adds (p - l) x f, the moment of the force about the interface point l. A force of 10 along Y
    // at x = 2 with l at the origin adds 20 about Z.
    t[3] += fz * (py - l[1]) - fy * (pz - l[2]);
    t[4] += fx * (pz - l[2]) - fz * (px - l[0]);
    t[5] += fy * (px - l[0]) - fx * (py - l[1]);
}

// Returns false when the group cannot be evaluated or read, or when a table row cannot be written
// or read back. An existing table is kept, but the scale and the group are refreshed on every call
// because drawing depends on both.
bool Post_BuildVectorDisplayData(ViewDrawState* ds)
{
    const ViewRecord* v = View(ds);
    const int32_t setId = v->output_set;
    PostDrawData* pd = Post_DrawData();
    pd->freebodyLargest = 0;
    if (Option(ds, POST_FBO_SCALE)) {
        for (int32_t kind : {POST_FB_APPLIED, POST_FB_REACTION, POST_FB_MPC_REACTION, POST_FB_TOTAL}) {
            int32_t ids[6], sets[6];
            // Only enabled kinds take part, so turning a kind off can lengthen the arrows of the
            // others.
            if (Flag(ds, kind) && Post_FreebodyKindVectors(setId, kind, ids) && SixSets(setId, ids, sets))
                LargestOf(sets, &pd->freebodyLargest);
        }
        if (Flag(ds, POST_FB_INTERNAL) || Flag(ds, POST_FB_EXTERNAL))
            for (int32_t k = 0; k < ELEMENT_LOAD_SLOTS; k++) {
                int32_t ids[6], sets[6];
                ElementSlotIds(k, ids);
                if (SixSets(setId, ids, sets)) LargestOf(sets, &pd->freebodyLargest);
            }
    }
    const int32_t groupId = FreebodyGroupId(ds);
    // Cleared before anything can fail, so an early return leaves no group from an earlier view
    // behind.
    s_fb.haveGroup = false;
    std::memset(&s_fb.group, 0, sizeof s_fb.group);
    if (groupId > 0) {
        uint8_t evaluated = 0;
        if (!Grp_Evaluate(groupId, 0, &evaluated) || !Grp_Read(groupId, &s_fb.group)) return false;
        s_fb.haveGroup = true;
        // When the evaluation reports a nonzero result, the rows are dropped so that nodes of the
        // former membership do not survive.
        if (evaluated != 0) Db_DeleteSet(DBT_POST_ARROWS, ds->viewId);
    }
    // Any row for this view means the table is already built. Flags, options and the output set
    // are not compared here, so a change to them takes effect in the table only after its rows
    // have been deleted.
    if (!Id_IsNone(Db_NextId(0, DBT_POST_ARROWS, DB_SEEK_AT_OR_AFTER, ds->viewId, ID_MIN, 1))) return true;

    // Nodes inside the group (used by a member element) and outside it (used by any other).
    std::vector<uint8_t> inside, outside;
    // The lists are indexed directly by node ID and grow on demand: marking node 12 in an empty
    // list resizes it to 13. Unused node slots hold 0 or less and are ignored.
    auto mark = [](std::vector<uint8_t>& list, int32_t node) {
        if (node <= 0) return;
        if (list.size() <= static_cast<size_t>(node)) list.resize(static_cast<size_t>(node) + 1, 0);
        list[static_cast<size_t>(node)] = 1;
    };
    // The two lists have separate lengths, so a node marked inside may lie past the end of
    // outside.
    auto in = [](const std::vector<uint8_t>& list, int32_t node) {
        return node > 0 && static_cast<size_t>(node) < list.size() && list[static_cast<size_t>(node)] != 0;
    };
    if (s_fb.haveGroup) {
        for (int32_t id : Db_Ids(DBT_ELEMENT)) {
            ElementRecord e;
            if (!Post_ReadElement(id, &e) || SkippedTopology(e.topology)) continue;
            // A node can land in both lists, which makes it an interface node. If a member element
            // uses nodes 1 to 4 and another uses 3 to 6, rows are written for 1 to 4 and nodes 3
            // and 4 are interface.
            for (int32_t node : e.node) mark(InGroupElements(id) ? inside : outside, node);
        }
    } else {
        // Without a group every node gets a row and none is an interface node.
        for (int32_t id : Db_Ids(DBT_NODE)) mark(inside, id);
    }
    const uint16_t vectorStyle = ItemColor(ds, POST_ITEM_VECTOR_STYLE);
    for (size_t node = 1; node < inside.size(); node++) {
        if (inside[node] == 0) continue;
        FreebodyNodeRecord r;
        std::memset(&r, 0, sizeof r);
        r.interface = in(outside, static_cast<int32_t>(node)) ? 1 : 0;
        // In summation mode the colour stays 0, which later means that no load kind has
        // contributed yet.
        if (!Option(ds, POST_FBO_SUMMATION)) r.color = vectorStyle;
        if (!WriteFreebody(ds->viewId, static_cast<int32_t>(node), r)) return false;
    }
    // Without summation the rows serve only for membership and the interface mark; the loads are
    // read from the output set at draw time.
    if (!Option(ds, POST_FBO_SUMMATION)) return true;

    for (int32_t kind : {POST_FB_APPLIED, POST_FB_REACTION, POST_FB_MPC_REACTION}) {
        int32_t ids[6], sets[6];
        if (!Flag(ds, kind) || !Post_FreebodyKindVectors(setId, kind, ids) || !SixSets(setId, ids, sets)) continue;
        for (size_t node = 1; node < inside.size(); node++) {
            if (inside[node] == 0) continue;
            const int32_t n = static_cast<int32_t>(node);
            FreebodyNodeRecord r;
            if (!ReadFreebody(ds->viewId, n, &r)) return false;
            bool added = false;
            for (int32_t j = 0; j < 6; j++) {
                float value = 0;
                // Zero values do not count as a contribution, so a kind that is zero at a node
                // neither rewrites the row nor claims its colour.
                if (!Out_GetValue(sets[j], n, &value) || value == 0.0f) continue;
                (j < 3 ? r.force[j] : r.moment[j - 3]) += value;
                added = true;
            }
            if (!added) continue;
            // With entity colours on, the first contributing kind gives the row its colour and a
            // second one turns it to the vector style: applied alone keeps the load colour,
            // applied plus reaction does not.
            r.color = (r.color != 0 || !Option(ds, POST_FBO_ENTITY_COLORS)) ? vectorStyle : KindColor(ds, kind);
            if (!WriteFreebody(ds->viewId, n, r)) return false;
        }
    }
    if (Flag(ds, POST_FB_INTERNAL) || Flag(ds, POST_FB_EXTERNAL)) {
        int32_t sets[ELEMENT_LOAD_SLOTS][6];
        for (int32_t k = 0; k < ELEMENT_LOAD_SLOTS; k++) {
            int32_t ids[6];
            ElementSlotIds(k, ids);
            // Missing element sets stay 0 and are tested per component below, whereas the nodal
            // kinds need all six sets.
            for (int32_t j = 0; j < 6; j++) sets[k][j] = Post_DataSetOf(setId, ids[j]);
        }
        if (s_fb.haveGroup || Flag(ds, POST_FB_INTERNAL)) {
            for (int32_t id : Db_Ids(DBT_ELEMENT)) {
                ElementRecord e;
                if (!Post_ReadElement(id, &e) || SkippedTopology(e.topology)) continue;
                const bool internal = InGroupElements(id);
                // Each element is either internal or external, never both, and only the matching
                // flag lets it contribute.
                if (!Flag(ds, internal ? POST_FB_INTERNAL : POST_FB_EXTERNAL)) continue;
                for (int32_t k = 0; k < ELEMENT_LOAD_SLOTS; k++) {
                    const int32_t node = e.node[k];
                    FreebodyNodeRecord r;
                    // The slot number k selects both the node and its load sets. Nodes without a
                    // row are outside the freebody and are passed over.
                    if (node <= 0 || !ReadFreebody(ds->viewId, node, &r)) continue;
                    // Away from the interface, element loads are added only when the all-internal
                    // option asks for them.
                    if (r.interface == 0 && !Option(ds, POST_FBO_ALL_INTERNAL)) continue;
                    for (int32_t j = 0; j < 6; j++) {
                        float value = 0;
                        // Ends at the first missing component, keeping those already added for
                        // this slot.
                        if (sets[k][j] == 0 || !Out_GetValue(sets[k][j], id, &value)) break;
                        (j < 3 ? r.force[j] : r.moment[j - 3]) += value;
                    }
                    r.color = vectorStyle;
                    // Stored at once because later elements sharing this node read the row back
                    // and add to it.
                    if (!WriteFreebody(ds->viewId, node, r)) return false;
                }
            }
        }
    }
    return true;
}

void Post_DrawVectorArrows(ViewDrawState* ds, int32_t elementId, const int32_t* nodes, const double (*points)[3],
                           const int32_t* slotMap, int32_t slotCount)
{
    const ViewRecord* v = View(ds);
    const int32_t count = slotCount == 1 && slotMap != nullptr ? 8 : ELEMENT_LOAD_SLOTS;
    for (int32_t i = 0; i < count; i++) {
        // The slot indexes nodes, points and the element load sets alike, so map entries outside 0
        // to 19 are skipped.
        const int32_t slot = count == 8 ? slotMap[i] : i;
        if (slot < 0 || slot >= ELEMENT_LOAD_SLOTS) continue;
        const int32_t node = nodes[slot];
        FreebodyNodeRecord r;
        if (node <= 0 || !ReadFreebody(ds->viewId, node, &r)) continue;
        if (Option(ds, POST_FBO_SUMMATION)) {
            const double f[3] = {r.force[0], r.force[1], r.force[2]};
            const double m[3] = {r.moment[0], r.moment[1], r.moment[2]};
            const double fl = Vec_Length(f[0], f[1], f[2]), ml = Vec_Length(m[0], m[1], m[2]);
            // Nodes whose loads cancel out are dropped before their position is looked up.
            if (fl <= FREEBODY_TINY && ml <= FREEBODY_TINY) continue;
            double base[3];
            if (!NodeBase(ds, node, base)) continue;
            if (Option(ds, POST_FBO_FORCES) && fl > FREEBODY_TINY) DrawArrow(ds, base, f, false, r.color, 0, node);
            if (Option(ds, POST_FBO_MOMENTS) && ml > FREEBODY_TINY) DrawArrow(ds, base, m, true, r.color, 0, node);
            continue;
        }
        for (int32_t kind : {POST_FB_APPLIED, POST_FB_REACTION, POST_FB_MPC_REACTION, POST_FB_INTERNAL,
                             POST_FB_EXTERNAL, POST_FB_TOTAL}) {
            if (!Flag(ds, kind)) continue;
            const bool elementKind = kind == POST_FB_INTERNAL || kind == POST_FB_EXTERNAL;
            int32_t ids[6];
            int32_t entity = node;
            double base[3];
            if (elementKind) {
                // Internal loads are drawn only for elements in the group and external loads only
                // for the rest, using the group stored by the last build.
                if ((kind == POST_FB_INTERNAL) != InGroupElements(elementId)) continue;
                if (r.interface == 0 && !Option(ds, POST_FBO_ALL_INTERNAL)) continue;
                ElementSlotIds(slot, ids);
                entity = elementId;
                // Element loads are read by element ID and start at the caller's point for this
                // slot, while nodal loads are read by node ID and start at the node itself.
                std::memcpy(base, points[slot], sizeof base);
            } else {
                if (!Post_FreebodyKindVectors(v->output_set, kind, ids) || !NodeBase(ds, node, base)) continue;
            }
            double values[6] = {};
            for (int32_t j = 0; j < 6; j++) {
                float value = 0;
                const int32_t set = Post_DataSetOf(v->output_set, ids[j]);
                // A missing component stays 0 and the others are still drawn; a vector that is
                // zero throughout is rejected in DrawArrow.
                if (set > 0 && Out_GetValue(set, entity, &value)) values[j] = value;
            }
            const uint16_t word = KindColor(ds, kind);
            const int32_t label = elementKind ? elementId : 0;
            if (Option(ds, POST_FBO_FORCES)) DrawArrow(ds, base, values, false, word, label, node);
            if (Option(ds, POST_FBO_MOMENTS)) DrawArrow(ds, base, values + 3, true, word, label, node);
        }
    }
}

void Post_DrawNodeMarks(ViewDrawState* ds, bool sumOnly)
{
    const ViewRecord* v = View(ds);
    if (!Flag(ds, POST_FB_SHOW) || !Option(ds, POST_FBO_SUMMATION) || !Option(ds, POST_FBO_INTERFACE)) return;
    double* total = Post_DrawData()->freebodyTotal;
    // Accumulation adds to these shared totals, so they are cleared for each run. The early return
    // above leaves the previous values in place.
    for (int32_t k = 0; k < 6; k++) total[k] = 0;
    const int32_t groupId = FreebodyGroupId(ds);
    GroupRecord group;
    std::memset(&group, 0, sizeof group);
    const bool haveGroup = groupId > 0 && Grp_Read(groupId, &group);
    const uint16_t word = static_cast<uint16_t>(v->freebody_total_color);
    const uint32_t color = Color_ToDevice(ds->deviceKind, ds->palette, word);
    // With all three components selected the result equals the whole vector, so the round trip
    // through the component system is skipped.
    const bool wholeVector = !Option(ds, POST_FBO_COMPONENTS) ||
                             (Option(ds, POST_FBO_X) && Option(ds, POST_FBO_Y) && Option(ds, POST_FBO_Z));
    // Rows are filtered by the group's node list, not by their interface mark. A group with an
    // empty node list contributes nothing, and without a group every row counts.
    for (int32_t node : Db_Ids(DBT_POST_ARROWS, ds->viewId)) {
        if (haveGroup &&
            (group.listSet[GCAT_NODE] == 0 || !IdList_Contains(DBT_GROUP_LIST, group.listSet[GCAT_NODE], node)))
            continue;
        FreebodyNodeRecord r;
        double p[3];
        if (!ReadFreebody(ds->viewId, node, &r) || !Post_ReadNodePosition(node, p)) continue;
        if (!sumOnly) {
            double view[3];
            // The view box limits only the circle; a node out of sight still enters the total.
            if (View_ProjectEntity(ds, DBT_NODE, node, view, nullptr, nullptr, nullptr) &&
                Gdi_PointInViewBox(ds, view[0], view[1], view[2])) {
                int32_t x = 0, y = 0;
                View_ModelToScreen(ds, view[0], view[1], &x, &y);
                const int32_t radius = 2 * ds->symbolSize;
                int32_t circle[32];
                // Sixteen points 22.5 degrees apart approximate the circle. With a symbol size of
                // 4 the radius is 8, and point 4 lies at (x, y + 8).
                for (int32_t i = 0; i < 16; i++) {
                    const double a = 2 * M_PI * i / 16;
                    circle[2 * i] = x + static_cast<int32_t>(radius * std::cos(a));
                    circle[2 * i + 1] = y + static_cast<int32_t>(radius * std::sin(a));
                }
                // The modulo maps a value of 15 in bits 8 to 11 to 0 and leaves 0 to 14 unchanged.
                Gdi_Polygon(ds, 16, circle, color, (word >> 12) & 7, color, ((word >> 8) & 15) % 15, true, true, true);
            }
        }
        if (!Option(ds, POST_FBO_FORCES)) continue;
        for (int32_t half = 0; half < 2; half++) {
            double w[3] = {half == 0 ? r.force[0] : r.moment[0], half == 0 ? r.force[1] : r.moment[1],
                           half == 0 ? r.force[2] : r.moment[2]};
            if (!wholeVector) {
                const int32_t csys = v->freebody_component_csys;
                // Components are picked in the chosen system, and the rest is turned back to
                // global because the totals are summed in global axes.
                if (csys != 0) Csys_NodeVectorFromGlobal(csys, node, w);
                for (int32_t k = 0; k < 3; k++)
                    if (!Option(ds, POST_FBO_X + k)) w[k] = 0;
                if (csys != 0) Csys_NodeVectorToGlobal(csys, node, w);
            }
            // Lever arms use the position from Post_ReadNodePosition without the deformation that
            // NodeBase applies.
            Post_AccumulateFreebodyLoad(ds, half == 1, p[0], p[1], p[2], w[0], w[1], w[2]);
        }
    }
    // With sumOnly the caller gets its result solely through freebodyTotal; nothing is drawn.
    if (sumOnly) return;
    const double* l = v->freebody_interface_point;
    const double f[3] = {total[0], total[1], total[2]}, m[3] = {total[3], total[4], total[5]};
    // The total's arrows take the other-vector length instead of the freebody display lengths.
    const double length = v->other_vector_length;
    const uint32_t labelColor = Color_ToDevice(ds->deviceKind, ds->palette, ItemColor(ds, POST_ITEM_LABELS));
    for (int32_t half = 0; half < 2; half++) {
        const double* vec = half == 0 ? f : m;
        const double factor = half == 0 ? 1.0 : 0.75;
        const double mag = Vec_Length(vec[0], vec[1], vec[2]);
        // The minimum magnitude applies to the resultant force and moment separately, so one may
        // be drawn without the other.
        if (mag <= FREEBODY_TINY || (Option(ds, POST_FBO_MIN_MAGNITUDE) && mag < v->freebody_min_magnitude)) continue;
        const double dir[3] = {vec[0] / mag, vec[1] / mag, vec[2] / mag};
        double tip[3];
        // Both arrows start at the interface point, the same point about which the moments were
        // taken.
        if (!Sym_VectorArrow(ds, l, dir, false, length * factor, color, (word >> 12) & 7, half == 0 ? 1 : 2, true, tip))
            continue;
        int32_t x = 0, y = 0;
        View_ModelToScreen(ds, tip[0], tip[1], &x, &y);
        std::string text = Txt_FormatRealFirst(mag, 8, 5, true);
        const size_t a = text.find_first_not_of(' ');
        text = a == std::string::npos ? "" : text.substr(a, text.find_last_not_of(' ') - a + 1);
        View_DrawText(ds, text.c_str(), x + ds->symbolSize, y - ds->symbolSize, labelColor, color,
                      v->item_label_mode[POST_ITEM_LABELS], 1, 2);
    }
}
