// Matching faces of touching solids during automatic sizing: faces of different solids that lie
// on each other are paired, the first of each pair linked to the second as its master, and the
// curve counts of the paired runs made to agree.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/topology.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_autosize_groups.h"
#include "mesh/mesh_autosize_sweep.h"
#include "mesh/mesh_autosize_transfer.h"
#include "mesh/mesh_link.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// Finds faces of different solids that coincide and records the link in the surface record of the
// first face. Mesh_MatchAdjacentSolids gathers the solid faces with their boxes, then puts
// candidate pairs through the cheap box test before the costly curve sampling. The resulting flat
// list of pairs goes either to the hex sweep sizing or to SizeLinkedFaces. Engine calls depend on
// the current engine, so a face's engine is selected just before it is queried.
constexpr int32_t MSG_LINKING = 22554;
constexpr uint16_t COLOUR_RUN = 0x0C37;
constexpr uint16_t COLOUR_MATCHED = 120;

void WriteSurface(int32_t id, SurfaceRecord* s)
{
    int32_t key = id;
    Db_Write(key, s);
}

// Zeros are dropped and signs removed, so the result holds plain curve IDs. An empty result covers
// both a failed read and a face without curves.
std::vector<int32_t> CurvesOf(int32_t surfaceId)
{
    std::vector<int32_t> out;
    int32_t flag = 0, count = 0, *list = nullptr;
    if (!Surf_GetCurves(surfaceId, &flag, &count, &list)) return out;
    for (int32_t i = 0; i < count; i++)
        if (list[i] != 0) out.push_back(std::abs(list[i]));
    Surf_FreeCurves(flag, list);
    return out;
}

}  // namespace

// Bounds the boundary curves only, sampled at nine points each (fractions 0, 1/8 to 1). box holds
// the minima in 0 to 2 and the maxima in 3 to 5, and is left unwritten when the result is false.
bool Mesh_FaceBox(int32_t surfaceId, double box[6])
{
    bool any = false;
    for (int32_t id : CurvesOf(surfaceId)) {
        CurveRecord c;
        static BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b)) continue;
        for (int k = 0; k <= 8; k++) {
            double p[3];
            if (!Curve_PointAtFraction(&c, &b, k / 8.0, p)) continue;
            for (int a = 0; a < 3; a++) {
                // The first point sets both bounds, so the caller need not initialise the box.
                if (!any || p[a] < box[a]) box[a] = p[a];
                if (!any || p[a] > box[a + 3]) box[a + 3] = p[a];
            }
            any = true;
        }
    }
    return any;
}

namespace {

struct FaceEntry {
    int32_t surface;
    // The body the engine reports, or -1 when it cannot be asked; entries below 1 are never
    // paired.
    int32_t solid;
    double box[6];
    // Set once the face belongs to a pair, which keeps a face from being used twice.
    bool matched;
};

constexpr int32_t SAMPLES = 5;

// Every curve of face a runs along the boundary of face b (checked at a few points each).
bool BoundaryLiesAlong(int32_t a, int32_t b)
{
    const std::vector<int32_t> on = CurvesOf(a), along = CurvesOf(b);
    if (on.empty() || along.empty()) return false;
    double total = 0.0;
    for (int32_t id : along) {
        CurveRecord c;
        static BsplineRecord bs;
        if (Curve_ReadById(id, &c, &bs)) total += Curve_Length(&c, &bs, true);
    }
    // The tolerance grows with the boundary length of b: a square of side 10 has length 40 and
    // allows a distance of 0.0004.
    const double tol = 1e-5 * total;
    for (int32_t id : on) {
        CurveRecord c;
        static BsplineRecord bs;
        if (!Curve_ReadById(id, &c, &bs)) return false;
        for (int32_t k = 0; k < SAMPLES; k++) {
            double p[3];
            if (!Curve_EvalPoint(&c, &bs, static_cast<double>(k) / (SAMPLES - 1), p) ||
                Link_DistanceToCurves(along, p) > tol)
                return false;
        }
    }
    return true;
}

// Face-pair sizing: the runs of each pair grouped, the groups made consistent and the mesh
// locations of the paired runs made to coincide.
void SizeLinkedFaces(const std::vector<int32_t>& pairs)
{
    std::vector<EdgeGroupList> lists(1);
    // A failed match skips the equalizing as well. Without pairs the single list stays empty and
    // only the equalizing runs.
    if (!pairs.empty() && !Mesh_MatchFaceEdgeGroups(pairs, &lists[0])) return;
    Mesh_EqualizeEdgeGroups(&lists);
    if (!pairs.empty()) Mesh_TransferCustomMeshPoints(lists[0]);
}

}  // namespace

// Quick rejection before the geometric test: true means only that the boxes do not rule the pair
// out.
bool Mesh_BoxesMayCoincide(const double a[6], const double b[6])
{
    double eA = 0.0, eB = 0.0;
    for (int k = 0; k < 3; k++) {
        eA = std::max(eA, a[k + 3] - a[k]);
        eB = std::max(eB, b[k + 3] - b[k]);
    }
    // Each box gets a tolerance of 0.1% of its own largest extent.
    const double tA = 0.001 * eA, tB = 0.001 * eB;
    for (int k = 0; k < 3; k++) {
        const double dA = a[k + 3] - a[k], dB = b[k + 3] - b[k];
        if (a[k + 3] + tA < b[k] - tB || a[k] - tA > b[k + 3] + tB) return false;
        // One box is flat in this direction while the other is deeper than a tenth of its largest
        // extent (100 * 0.001).
        if ((dA < tA && dB > 100 * tB) || (dA > 100 * tA && dB < tB)) return false;
        // Flat directions are left out, since two coincident flat faces have almost no overlap
        // there and would be refused.
        if (dA > tA && dB > tB) {
            const bool aLower = a[k] < b[k] && a[k + 3] < b[k + 3];
            const bool bLower = b[k] < a[k] && b[k + 3] < a[k + 3];
            if (aLower || bLower) {
                const double overlap = aLower ? std::fabs(a[k + 3] - b[k]) : std::fabs(b[k + 3] - a[k]);
                // Refuses faces that merely meet side by side: 0 to 10 against 9.95 to 20 overlap
                // by 0.05, less than 1% of 10.05.
                if (overlap < 0.01 * std::max(dA, dB)) return false;
            }
        }
    }
    return true;
}

bool Mesh_FacesCoincide(int32_t a, int32_t b)
{
    SurfaceRecord sa, sb;
    if (!Db_Read(a, &sa) || !Db_Read(b, &sb)) return false;
    double na[3] = {0, 0, 0}, nb[3] = {0, 0, 0};
    Kernel_Select(sa.engineIndex);
    const SolidEngine* ea = Kernel_Current();
    const bool pa = ea != nullptr && ea->faceIsPlanar != nullptr && ea->faceIsPlanar(sa.faceHandle, na);
    Kernel_Select(sb.engineIndex);
    const SolidEngine* eb = Kernel_Current();
    const bool pb = eb != nullptr && eb->faceIsPlanar != nullptr && eb->faceIsPlanar(sb.faceHandle, nb);
    if (pa != pb) return false;
    if (pa) {
        const double la = std::sqrt(na[0] * na[0] + na[1] * na[1] + na[2] * na[2]);
        const double lb = std::sqrt(nb[0] * nb[0] + nb[1] * nb[1] + nb[2] * nb[2]);
        // The absolute value accepts opposed normals, as touching solids have them; 0.999 allows
        // about 2.5 degrees between the planes. The negated comparison also refuses a zero-length
        // normal before the division.
        if (!(la > 0.0 && lb > 0.0) || std::fabs((na[0] * nb[0] + na[1] * nb[1] + na[2] * nb[2]) / (la * lb)) <= 0.999)
            return false;
    }
    // Each face's boundary runs along the other's.
    return BoundaryLiesAlong(a, b) && BoundaryLiesAlong(b, a);
}

uint8_t Mesh_MatchAdjacentSolids(int32_t surfaceSet, uint8_t adjacentMatching, uint8_t hexMeshing,
                                 uint8_t adjustColours, uint8_t removeSlaving)
{
    (void)adjacentMatching;
    std::vector<FaceEntry> faces;
    for (int32_t id = IdList_Next(DBT_ID_BITS, surfaceSet, -1); id != ID_NONE_UP;
         id = IdList_Next(DBT_ID_BITS, surfaceSet, id)) {
        SurfaceRecord s;
        if (!Db_Read(id, &s) || s.kind != SURF_SOLID_FACE) continue;
        Kernel_Select(s.engineIndex);
        const SolidEngine* e = Kernel_Current();
        // Old links are cleared before any pairing, so a face that finds no partner this time ends
        // up unlinked too.
        if (removeSlaving && s.meshApproach == APPROACH_LINK_TO_SURFACE) {
            s.meshApproach = 0;
            s.meshCorner[0] = 0;
            WriteSurface(id, &s);
        }
        FaceEntry f{id, e != nullptr && e->getBodyUsing != nullptr ? e->getBodyUsing(s.faceHandle) : -1, {}, false};
        // A face without a box cannot be compared and takes no part in pairing or sizing.
        if (!Mesh_FaceBox(id, f.box)) continue;
        if (adjustColours) {
            s.color = COLOUR_RUN;
            WriteSurface(id, &s);
        }
        faces.push_back(f);
    }
    std::vector<int32_t> pairs;
    for (size_t p = 0; p < faces.size(); p++) {
        if (faces[p].matched || faces[p].solid < 1) continue;
        // Starting at p + 1 tests each combination once, and the first q that fits is taken, so
        // the order of the set decides between several candidates.
        for (size_t q = p + 1; q < faces.size(); q++) {
            if (faces[q].matched || faces[q].solid < 1 || faces[q].solid == faces[p].solid) continue;
            if (!Mesh_BoxesMayCoincide(faces[p].box, faces[q].box) ||
                !Mesh_FacesCoincide(faces[p].surface, faces[q].surface))
                continue;
            faces[p].matched = faces[q].matched = true;
            // Pairs lie flat in the list: the linked face at even places, its master right after
            // it.
            pairs.push_back(faces[p].surface);
            pairs.push_back(faces[q].surface);
            // The record is read afresh so that the colour and approach written during gathering
            // are not overwritten with old values.
            SurfaceRecord s;
            if (Db_Read(faces[p].surface, &s)) {
                s.meshApproach = APPROACH_LINK_TO_SURFACE;
                // With this approach, meshCorner[0] carries the ID of the master surface.
                s.meshCorner[0] = faces[q].surface;
                if (adjustColours) s.color = COLOUR_MATCHED;
                WriteSurface(faces[p].surface, &s);
            }
            if (adjustColours && Db_Read(faces[q].surface, &s)) {
                s.color = COLOUR_MATCHED;
                WriteSurface(faces[q].surface, &s);
            }
            Msg_Print(0, MSG_LINKING, static_cast<long>(faces[p].surface), static_cast<long>(faces[q].surface));
            break;
        }
    }
    if (hexMeshing) {
        std::vector<int32_t> solids;
        // A solid is listed once per gathered face, matched or not, so its ID can repeat.
        for (const FaceEntry& f : faces)
            if (f.solid > 0) solids.push_back(f.solid);
        Mesh_SizeForHexSweep(solids, pairs, adjustColours != 0);
    } else {
        SizeLinkedFaces(pairs);
    }
    return 1;
}
