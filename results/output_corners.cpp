// Output at element corners.
#include "results/output_corners.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <array>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "editing/groups/group_generate.h"
#include "entities/elements/elem_faces.h"
#include "core/msg/message_ask.h"
#include "results/output_cmd_common.h"
#include "results/output_store.h"
#include "results/post_view_internal.h"
#include "entities/elements/elem_free_tables.h"
#include "core/records/display_table_types.h"

namespace {

// Makes corner vectors from elemental centre values in two stages. Output_CornerRun first collects
// the elements of each segment and their boundary nodes into bit-set lists, then hands the chosen
// vectors to CornersOfVector, which creates the corner vectors and has Output_ExtrapolateToCorners
// fill them segment by segment. Segment lists run from first to last and their boundary lists
// follow directly after last, a numbering that both stages compute and must agree on. The lists
// are shared by all vectors of the run and deleted at its end.
constexpr int32_t LIST_ALL = 1, LIST_ACROSS = 3;
// Distances, projections and weight sums up to this size count as zero, which guards the divisions
// below.
constexpr double CORNER_TINY = 1e-15;

bool IsPlanarType(int32_t t) { return Post_IsPlanarType(t); }
bool IsSolidType(int32_t t) { return Post_IsCornerType(t) && !Post_IsPlanarType(t); }
bool ReadElement(int32_t id, ElementRecord* e) { return Post_ReadElement(id, e); }
// The ID test keeps empty node slots from reaching the position lookup.
bool CornerNodePosition(int32_t id, double p[3]) { return id > 0 && Post_ReadNodePosition(id, p); }

double Distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Weighted sum for one node, collected over the elements of a segment. Weights are relative to
// firstDistance, the distance to the centre of the first element that reached the node; xyz keeps
// the position for the second pass.
struct NodeSum {
    double sum, weights, firstDistance, xyz[3];
};

// Neighbour slots of each corner slot by topology; -1 fills.
struct CornerNeighbours {
    int32_t slot;
    // Corner slots joined to this one by an element edge.
    int32_t n[3];
};
const CornerNeighbours kTria[] = {{0, {1, 2, -1}}, {1, {0, 2, -1}}, {2, {0, 1, -1}}};
const CornerNeighbours kQuad[] = {{0, {1, 3, -1}}, {1, {0, 2, -1}}, {2, {1, 3, -1}}, {3, {0, 2, -1}}};
// The fourth corner is in slot 4, so slot 3 has no row. Wedges likewise use slots 0 to 2 and 4 to
// 6.
const CornerNeighbours kTetra[] = {{0, {1, 2, 4}}, {1, {0, 2, 4}}, {2, {0, 1, 4}}, {4, {0, 1, 2}}};
const CornerNeighbours kWedge[] = {{0, {1, 2, 4}}, {1, {0, 2, 5}}, {2, {0, 1, 6}},
                                   {4, {5, 6, 0}}, {5, {4, 6, 1}}, {6, {4, 5, 2}}};
const CornerNeighbours kBrick[] = {{0, {1, 3, 4}}, {1, {0, 2, 5}}, {2, {1, 3, 6}}, {3, {0, 2, 7}},
                                   {4, {5, 7, 0}}, {5, {4, 6, 1}}, {6, {5, 7, 2}}, {7, {4, 6, 3}}};

// Linear and quadratic forms share a table, as only corners matter. Other topologies yield a count
// of 0, so the caller's loop never touches the null table.
const CornerNeighbours* NeighbourTable(int32_t topology, int32_t* count)
{
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6: *count = 3; return kTria;
    case TOPO_QUAD4:
    case TOPO_QUAD8: *count = 4; return kQuad;
    case TOPO_TETRA4:
    case TOPO_TETRA10: *count = 4; return kTetra;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: *count = 6; return kWedge;
    case TOPO_BRICK8:
    case TOPO_BRICK20: *count = 8; return kBrick;
    default: *count = 0; return nullptr;
    }
}

// Slot values known in the second pass: interior corners with a node average.
struct SlotState {
    uint8_t boundary[8];
    uint8_t known[8];
    double position[8][3];
    double value[8];
};

}  // namespace

// Each usable neighbour gives one straight-line estimate through the element centre, and their
// mean is stored. If no neighbour helps, the element's other slots are tried, and after them the
// centre value itself is used.
void Output_ExtrapolateCorner(const int32_t neighbours[3], int32_t corner, const uint8_t boundary[8],
                              const double position[8][3], const double value[8], const double centre[3],
                              double centreValue, int32_t dataSet, int32_t elementId, const ElementRecord* element,
                              bool projectCentroid)
{
    double sum = 0;
    int32_t count = 0;
    auto estimate = [&](int32_t n) {
        if (!projectCentroid) {
            // Takes the centre value as lying halfway along the edge: a neighbour value of 10 and
            // a centre value of 14 give 10 + 2 * 4 = 18 at the corner.
            sum += value[n] + 2 * (centreValue - value[n]);
            count++;
            return;
        }
        double e[3], u[3];
        for (int32_t i = 0; i < 3; i++) {
            e[i] = position[corner][i] - position[n][i];
            u[i] = centre[i] - position[n][i];
        }
        // t / ee is the fraction of the edge at which the projected centre falls. With the
        // neighbour at the origin, the corner at (2, 0, 0) and the centre at (1.5, 0.5, 0), t is 3
        // and ee is 4; values 10 and 13 then give 10 + 4 / 3 * 3 = 14.
        const double t = e[0] * u[0] + e[1] * u[1] + e[2] * u[2];
        // A centre projecting onto the neighbour itself gives no slope. The estimate is dropped
        // without being counted, so it does not pull the mean down.
        if (std::fabs(t) <= CORNER_TINY) return;
        const double ee = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
        sum += value[n] + ee / t * (centreValue - value[n]);
        count++;
    };
    // Only neighbours that hold a node average can carry the line (value is NaN for the others).
    for (int32_t k = 0; k < 3; k++) {
        const int32_t n = neighbours[k];
        if (n >= 0 && !boundary[n] && !std::isnan(value[n])) estimate(n);
    }
    // Reached when the direct neighbours are all on the boundary, without an average or without a
    // usable projection. Those neighbours are skipped here because they have already been tried.
    if (count == 0)
        for (int32_t k = 0; k < 8; k++) {
            if (k == corner || element->node[k] == 0 || boundary[k] || std::isnan(value[k])) continue;
            if (k == neighbours[0] || k == neighbours[1] || k == neighbours[2]) continue;
            estimate(k);
        }
    const double v = count > 0 ? sum / count : centreValue;
    OutCmd_PutValue(dataSet, elementId, v);
}

// Two passes over the same list: the first gathers node sums and element centres, the second
// stores corner values. They cannot be merged, since a node average is final only after every
// element around the node has been seen.
bool Output_ExtrapolateToCorners(const OutputVectorRecord* source, const int32_t cornerDataSets[8], int32_t segmentList,
                                 int32_t boundaryList, bool projectCentroid)
{
    // Local to the call and so to one segment: values from different segments are never averaged
    // together, even at a node they share.
    std::map<int32_t, NodeSum> nodes;
    std::map<int32_t, std::array<double, 3>> centres;
    for (int32_t e = IdList_Next(DBT_ID_BITS, segmentList, -1); !Id_IsNone(e);
         e = IdList_Next(DBT_ID_BITS, segmentList, e)) {
        ElementRecord rec{};
        float v = 0;
        if (!ReadElement(e, &rec) || !Out_GetValue(source->dataSet, e, &v)) continue;
        // The centre is the mean of the node positions found in the first eight slots, so midside
        // nodes in those slots count as well.
        double c[3] = {0, 0, 0}, p[8][3];
        bool have[8] = {};
        int32_t n = 0;
        for (int32_t k = 0; k < 8; k++)
            if (CornerNodePosition(rec.node[k], p[k])) {
                have[k] = true;
                for (int32_t i = 0; i < 3; i++) c[i] += p[k][i];
                n++;
            }
        if (n == 0) continue;
        for (double& x : c) x /= n;
        centres[e] = {c[0], c[1], c[2]};
        for (int32_t k = 0; k < 8; k++) {
            if (!have[k]) continue;
            const double d = Distance(p[k], c);
            auto it = nodes.find(rec.node[k]);
            double w = 1.0;
            if (it == nodes.end()) {
                it = nodes.emplace(rec.node[k], NodeSum{0, 0, d, {p[k][0], p[k][1], p[k][2]}}).first;
            } else {
                // Later elements weigh in inverse proportion to their distance. Value 10 at
                // distance 2 followed by 40 at distance 1 gives weights 1 and 2, hence (10 + 80) /
                // 3 = 30. A centre practically on the node gets a large fixed weight in place of a
                // division by zero.
                w = d > CORNER_TINY ? it->second.firstDistance / d : 1000.0;
            }
            it->second.sum += v * w;
            it->second.weights += w;
        }
    }
    for (int32_t e = IdList_Next(DBT_ID_BITS, segmentList, -1); !Id_IsNone(e);
         e = IdList_Next(DBT_ID_BITS, segmentList, e)) {
        ElementRecord rec{};
        if (!ReadElement(e, &rec)) continue;
        // Matches the 8 or 4 corner vectors created by CornersOfVector; slots beyond that have no
        // data set to write to.
        const int32_t stored = IsSolidType(rec.elemType & 0xFF) ? 8 : 4;
        SlotState s{};
        bool anyBoundary = false;
        for (int32_t k = 0; k < 8; k++) {
            s.value[k] = NAN;
            const int32_t node = rec.node[k];
            if (node == 0) continue;
            // Boundary nodes get a position but no average: their value stays NaN, so they cannot
            // serve as the base of an extrapolation.
            if (IdList_Contains(DBT_ID_BITS, boundaryList, node)) {
                s.boundary[k] = 1;
                CornerNodePosition(node, s.position[k]);
                anyBoundary = true;
                continue;
            }
            auto it = nodes.find(node);
            if (it == nodes.end()) continue;
            const double avg = std::fabs(it->second.weights) > CORNER_TINY ? it->second.sum / it->second.weights : 0.0;
            s.value[k] = avg;
            std::memcpy(s.position[k], it->second.xyz, sizeof s.position[k]);
            // Slots past the stored corners still keep their average in s, where the fallback of
            // Output_ExtrapolateCorner can draw on it.
            if (k < stored && !OutCmd_PutValue(cornerDataSets[k], e, avg)) return false;
        }
        // With no boundary node, the averages stored above already complete the element.
        if (!anyBoundary) continue;
        float v = 0;
        auto centre = centres.find(e);
        // Extrapolation needs the element's own centre value. An element without one therefore
        // stops the run if it touches the boundary, while an interior one simply takes its node
        // averages.
        if (centre == centres.end() || !Out_GetValue(source->dataSet, e, &v)) {
            Msg_Print(MSGF_ERROR, OUTCMD_MSG_CORNER_NO_VALUE, (long)e);
            return false;
        }
        int32_t count = 0;
        const CornerNeighbours* table = NeighbourTable(rec.topology, &count);
        for (int32_t t = 0; t < count; t++) {
            const int32_t k = table[t].slot;
            if (!s.boundary[k] || k >= stored) continue;
            Output_ExtrapolateCorner(table[t].n, k, s.boundary, s.position, s.value, centre->second.data(), v,
                                     cornerDataSets[k], e, &rec, projectCentroid);
        }
    }
    return true;
}

namespace {

// Adds the end nodes of free edges (planar) or the corner nodes of free faces (solid) to the
// boundary list. The table in tableSet is only an intermediate result.
bool BuildBoundary(bool planar, int32_t segmentList, int32_t boundaryList, int32_t tableSet)
{
    bool ok = true;
    if (planar) {
        if (ElemFree_BuildEdges(segmentList, tableSet) < 0) ok = false;
        for (int32_t k = Db_NextId(0, DBT_FREE_EDGE, DB_SEEK_AT_OR_AFTER, tableSet, ID_MIN, 1); ok && !Id_IsNone(k);
             k = Db_NextId(0, DBT_FREE_EDGE, DB_SEEK_NEXT, tableSet, k, 1)) {
            FreeEdgeRecord r{};
            int32_t at = k;
            if (!Db_Read(at, &r, tableSet)) continue;
            ok = IdList_Add(DBT_ID_BITS, boundaryList, r.node[0]) && IdList_Add(DBT_ID_BITS, boundaryList, r.node[1]);
        }
        // Removed even after a failure, as the loop ends on ok and does not return. The next
        // segment uses the same set number and must not find these edges.
        Db_DeleteSet(DBT_FREE_EDGE, tableSet);
        return ok;
    }
    if (ElemFree_BuildFaces(segmentList, tableSet) < 0) ok = false;
    for (int32_t k = Db_NextId(0, DBT_FREE_FACE, DB_SEEK_AT_OR_AFTER, tableSet, ID_MIN, 1); ok && !Id_IsNone(k);
         k = Db_NextId(0, DBT_FREE_FACE, DB_SEEK_NEXT, tableSet, k, 1)) {
        FreeFaceRecord r{};
        int32_t at = k;
        ElementRecord e{};
        if (!Db_Read(at, &r, tableSet) || !ReadElement(r.element, &e)) continue;
        int32_t faceNodes[ELEM_FACE_NODES] = {};
        uint8_t edge = 0, triangle = 0, midside = 0;
        if (!Gdi_ElementFaceNodes(e, r.face, faceNodes, 0, 0, &edge, &triangle, &midside)) continue;
        // Only the first three or four face nodes are added; midside nodes of a quadratic face are
        // not marked through this face.
        const int32_t corners = triangle ? 3 : 4;
        for (int32_t c = 0; ok && c < corners; c++)
            if (faceNodes[c] > 0) ok = IdList_Add(DBT_ID_BITS, boundaryList, faceNodes[c]);
    }
    Db_DeleteSet(DBT_FREE_FACE, tableSet);
    return ok;
}

// Corner vectors of one source; false when the run must stop.
bool CornersOfVector(const CornerOptions* o, int32_t set, int32_t vectorId, bool planar, bool single, int32_t first,
                     int32_t last, int32_t* overwrite)
{
    OutputVectorRecord source{};
    // Unsuitable vectors are passed over with true, so a run over all vectors continues; false is
    // kept for failures.
    if (!Out_ReadVector(set, vectorId, &source) || source.entityKind != OUT_KIND_ELEMENTAL || source.centroid != 1)
        return true;
    int32_t lowest = 0;
    float v = 0;
    // The first element found with a value decides whether the whole vector counts as planar or
    // solid.
    if (!Out_NextValue(source.dataSet, &lowest, &v)) return true;
    ElementRecord e{};
    if (!ReadElement(lowest, &e)) return true;
    const int32_t type = e.elemType & 0xFF;
    const bool vectorPlanar = IsPlanarType(type);
    if ((!vectorPlanar && !IsSolidType(type)) || vectorPlanar != planar) {
        // The message appears only when this vector was chosen explicitly; in a run over all
        // vectors a mismatch is expected and skipped quietly.
        if (single) Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_CORNER_SHAPE);
        return true;
    }
    const int32_t corners = planar ? 4 : 8;
    bool linked = false;
    for (int32_t k = 0; k < corners; k++) linked = linked || source.component[k] > 0;
    if (linked) {
        // The answer is stored through the pointer, so the question comes up at most once per run
        // and holds for the later vectors and sets.
        if (*overwrite < 0) *overwrite = Msg_Ask(MB_YESNO | MB_ICONQUESTION, OUTCMD_MSG_CORNER_OVERWRITE) == 1 ? 1 : 0;
        if (*overwrite == 0) return true;
    }
    OutputVectorRecord made[8];
    int32_t madeId[8] = {}, dataSets[8] = {};
    int32_t made_count = 0;
    bool ok = true;
    for (int32_t k = 0; ok && k < corners; k++) {
        made[k] = source;
        std::memset(made[k].component, 0, sizeof made[k].component);
        made[k].centroid = 0;
        char title[64];
        std::snprintf(title, sizeof title, "C%i %s", k + 1, source.title);
        OutCmd_SetTitle(made[k].title, title);
        // The vector is written in the same turn, before the next corner searches for a free ID,
        // so the ID is taken by then.
        madeId[k] = Out_FirstFreeVectorId(set, OUT_ID_FIRST_FREE);
        ok = OutCmd_NewDataSet(&made[k]) && madeId[k] < ID_MAX && Out_WriteVector(set, madeId[k], &made[k]);
        if (ok) {
            dataSets[k] = made[k].dataSet;
            // Counts only corners whose vector was written, so the finishing loop never handles a
            // partly made record.
            made_count++;
        }
    }
    // The boundary list of segment i is offset past last: segments 3 to 5 use boundary lists 6 to
    // 8.
    for (int32_t i = first; ok && i <= last; i++)
        ok = Output_ExtrapolateToCorners(&source, dataSets, i, last + (i - first) + 1, o->projectCentroid != 0);
    // Every corner vector made is finished, whether or not the run completed.
    for (int32_t k = 0; k < made_count; k++) Out_FinishVector(set, madeId[k], true, &made[k]);
    if (!ok) {
        Msg_Print(MSGF_ERROR, OUTCMD_MSG_CORNER_FAILED, (long)vectorId);
        return false;
    }
    // The source is linked only after all segments succeeded. Slot k names the vector of corner k,
    // the layout the elemental-to-nodal conversion reads. Vectors linked before are replaced in
    // the record but not deleted here.
    for (int32_t k = 0; k < corners; k++) source.component[k] = madeId[k];
    if (!Out_WriteVector(set, vectorId, &source)) {
        Msg_Print(MSGF_ERROR, OUTCMD_MSG_CORNER_FAILED, (long)vectorId);
        return false;
    }
    return true;
}

}  // namespace

// Boundaries depend on the elements and not on the output, so they are built once and reused for
// every vector and set.
bool Output_CornerRun(const CornerOptions* o, SegmentOptions* seg, int32_t overwrite)
{
    bool planar = seg->planar != 0;
    // Across all elements there is a single segment, list 3, whose boundary list becomes 4.
    int32_t first = LIST_ACROSS, last = LIST_ACROSS;
    bool ok = true;
    if (o->acrossAll) {
        for (int32_t e = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); ok && !Id_IsNone(e);
             e = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, e, 1)) {
            ElementRecord rec{};
            if (!ReadElement(e, &rec)) continue;
            const int32_t t = rec.elemType & 0xFF;
            if (planar ? IsPlanarType(t) : IsSolidType(t)) ok = IdList_Add(DBT_ID_BITS, LIST_ACROSS, e);
        }
    } else {
        ok = IdList_AddAllOfType(DBT_ID_BITS, LIST_ALL, DBT_ELEMENT) &&
             Grp_ExtractSegments(seg, LIST_ALL, &first, &last);
        // Read again because the extraction receives the options by pointer and can change them.
        planar = seg->planar != 0;
    }
    const int32_t tableSet = Db_NextId(1, DBT_VIEW, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (ok) {
        Msg_Print(MSGF_WARNING, OUTCMD_MSG_CORNER_LOCATING);
        for (int32_t i = first; ok && i <= last; i++) {
            if (seg->addLayers) Grp_SegmentToNewLayer(i);
            ok = BuildBoundary(planar, i, last + (i - first) + 1, tableSet);
        }
    }
    if (ok) {
        Msg_Print(MSGF_WARNING, OUTCMD_MSG_CORNER_COMPUTING);
        int32_t set =
            o->allSets ? Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1) : o->outputSet;
        while (ok && !Id_IsNone(set)) {
            if (o->allVectors) {
                // The corner vectors made in this run have their centroid flag cleared and are not taken.
                for (int32_t v = Out_FirstVectorFrom(set, ID_MIN); ok && !Id_IsNone(v);
                     v = Out_FirstVectorFrom(set, v + 1))
                    ok = CornersOfVector(o, set, v, planar, false, first, last, &overwrite);
            } else {
                ok = CornersOfVector(o, set, o->outputVector, planar, true, first, last, &overwrite);
            }
            if (!o->allSets) break;
            set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1);
        }
    }
    // Runs on success and failure alike and removes all bit-set lists, not just those filled here;
    // a caller cannot keep such a list across this call.
    Db_DeleteAllSets(DBT_ID_BITS);
    if (!Id_IsNone(tableSet)) {
        Db_DeleteSet(DBT_FREE_EDGE, tableSet);
        Db_DeleteSet(DBT_FREE_FACE, tableSet);
    }
    return ok;
}

// ---- dialog 242
