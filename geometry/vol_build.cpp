// Volumes: the builder that checks that faces close a brick, wedge, pyramid or tetra, orders them
// into the slots the volume evaluation expects, aligns triangles and finds each face's
// orientation; the faces made from corners; volumes between surfaces, extruded and revolved.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_hooks.h"
#include "geometry/surf_definition.h"
#include "geometry/surf_store.h"
#include "geometry/topology.h"
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/surface_commands.h"
#include "geometry/vol_definition.h"
#include "geometry/volume_commands.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t MSG_NOT_CLOSED = 10459, MSG_TRI_BRICK = 10460, MSG_COUNTS = 10461, MSG_QUAD_TETRA = 10462;
constexpr int32_t MSG_TRI_JOINED = 10463, MSG_IN_USE = 10464, MSG_DECLINED = 10465, MSG_NO_SHAPE = 10467;
constexpr int32_t MSG_FACE_UNMATCHED = 10472;
constexpr int32_t ASK_UPDATE_TRIANGLES = 15079;
// Relative, not absolute: Vol_FaceOrientation multiplies it by the distance from corner to quarter
// point, so a quarter point 2.5 away allows a gap of 0.001.
constexpr double MATCH = 0.0004;

// Id 0 marks an empty slot and gives false without touching the record. A failed read gives false
// too, so callers that skip on false treat the two alike.
bool ReadSurfaceIfAny(int32_t id, SurfaceRecord* s)
{
    int32_t key = id;
    return id != 0 && Db_Read(key, s);
}

// A three-sided surface leaves its fourth edge slot at 0; the first three hold its edges.
bool Triangular(const SurfaceRecord& s) { return s.curve[3] == 0; }

double DistanceBetween(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The surface at spanning parameters (p, q) through the orientation triple.
bool EvalSpanning(int32_t surfaceId, const uint8_t o[3], double p, double q, double out[3])
{
    double s, t;
    Vol_FaceParams(o, p, q, &s, &t);
    return Surf_EvalPoint(surfaceId, true, s, t, out);
}

// The count takes in all uses of an edge, while first and other name the faces on its two sides in
// slot order, 0 where none is known.
struct EdgeUse {
    int32_t count = 0, first = 0, other = 0;
};

const char* SurfaceName() { return "Surface"; }

}  // namespace

// Finds how a face lies against a known edge. The given corner must match one of its four
// parameter corners, and the quarter point must lie a quarter of the way along one of the two
// edges leaving it, which makes eight cases. The triple is written only on a match.
bool Vol_FaceOrientation(int32_t surfaceId, const double corner[3], const double quarter[3], uint8_t triple[3])
{
    struct Candidate {
        double cs, ct, qs, qt;
        uint8_t o[3];
    };
    // Each row holds the parameters of the corner, those of the quarter point, and the triple. The
    // third flag is 1 when the edge runs along t instead of s, the first reverses the direction
    // along that edge, the second the direction across it. Corner (1,0) with quarter point
    // (1,0.25) runs forward along t and away from s = 1, hence {0, 1, 1}.
    static const Candidate TABLE[8] = {
        {0, 0, 0.25, 0, {0, 0, 0}}, {0, 0, 0, 0.25, {0, 0, 1}}, {1, 0, 0.75, 0, {1, 0, 0}}, {1, 0, 1, 0.25, {0, 1, 1}},
        {1, 1, 0.75, 1, {1, 1, 0}}, {1, 1, 1, 0.75, {1, 1, 1}}, {0, 1, 0, 0.75, {1, 0, 1}}, {0, 1, 0.25, 1, {0, 1, 0}},
    };
    const double tolerance = MATCH * DistanceBetween(corner, quarter);
    for (const Candidate& c : TABLE) {
        double pc[3], pq[3];
        // A surface that cannot be evaluated ends the search, whereas a point that merely does not
        // match moves on to the next row.
        if (!Surf_EvalPoint(surfaceId, true, c.cs, c.ct, pc)) return false;
        if (DistanceBetween(pc, corner) > tolerance) continue;
        if (!Surf_EvalPoint(surfaceId, true, c.qs, c.qt, pq)) return false;
        if (DistanceBetween(pq, quarter) > tolerance) continue;
        std::memcpy(triple, c.o, 3);
        return true;
    }
    return false;
}

namespace {

// Faces sharing coincident but separate edges: merge their end points, then the curves.
bool MergeCoincidentEdges(const VolumeRecord& v)
{
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(set)) return false;
    // The set is emptied before use, so that ids it may already hold do not enter the merge.
    Db_DeleteSet(DBT_ID_BITS, set);
    for (int32_t f : v.surface) {
        SurfaceRecord s;
        if (!ReadSurfaceIfAny(f, &s)) continue;
        // An unsuitable surface kind stops the build here, before any point or curve has been
        // merged.
        if (!Vol_CheckSurfaceKind(f, s.kind, true)) return false;
        for (int32_t c : s.curve) {
            CurveRecord cr;
            int32_t key = c;
            if (c == 0 || !Db_Read(key, &cr)) continue;
            for (int32_t p : cr.point)
                if (p != 0) IdList_Add(DBT_ID_BITS, set, p);
        }
    }
    Geom_MergeCoincidentPoints(set);
    // The same set holds curve ids next; point ids left in it would be taken for curves.
    Db_DeleteSet(DBT_ID_BITS, set);
    // The faces are read again after the point merge, so the curve list is built from the edges
    // they have now.
    for (int32_t f : v.surface) {
        SurfaceRecord s;
        if (!ReadSurfaceIfAny(f, &s)) continue;
        for (int32_t c : s.curve)
            if (c != 0) IdList_Add(DBT_ID_BITS, set, c);
    }
    Geom_MergeCoincidentCurves(set);
    Db_DeleteSet(DBT_ID_BITS, set);
    return true;
}

// A face may only be turned when nothing else uses it, and (once per build) when the user agrees.
bool MayRotateFace(int32_t face, int32_t bottom, bool* questionAsked)
{
    // Turning changes the stored face itself, so another user of it would be changed too. This
    // test also applies to builds that ask no question.
    if (!Db_IsUnreferenced(DBT_SURFACE, SET_MAIN, face)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_IN_USE, SurfaceName(), static_cast<long>(face), SurfaceName(),
                  static_cast<long>(bottom), SurfaceName(), static_cast<long>(face));
        return false;
    }
    // The flag is set before asking. A refusal ends the build, so a later face that finds it set
    // may go ahead.
    if (!*questionAsked) {
        *questionAsked = true;
        if (Msg_Ask(MB_YESNO, ASK_UPDATE_TRIANGLES) != 1) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DECLINED, SurfaceName(), static_cast<long>(face), SurfaceName(),
                      static_cast<long>(bottom));
            return false;
        }
    }
    return true;
}

// Edge uses, duplicates counted only. Returns whether some face repeats another's edges.
bool CountEdgeUses(const VolumeRecord& v, std::map<int32_t, EdgeUse>* uses)
{
    uses->clear();
    bool duplicate = false;
    std::vector<std::array<int32_t, 4>> seen;
    for (int32_t f : v.surface) {
        SurfaceRecord s;
        if (!ReadSurfaceIfAny(f, &s)) continue;
        const std::array<int32_t, 4> edges{s.curve[0], s.curve[1], s.curve[2], s.curve[3]};
        // Faces count as duplicates only when all four edge ids agree in the same order.
        const bool dup = std::find(seen.begin(), seen.end(), edges) != seen.end();
        duplicate = duplicate || dup;
        seen.push_back(edges);
        for (int32_t c : edges) {
            if (c == 0) continue;
            EdgeUse& u = (*uses)[c];
            u.count++;
            // A duplicate raises the counts but is not entered as a neighbour, so first and other
            // stay two different faces. Edge 7 of faces 10, 10 and 12 gets count 3, first 10 and
            // other 12.
            if (dup) continue;
            if (u.first == 0) {
                u.first = f;
            } else {
                u.other = f;
            }
        }
    }
    return duplicate;
}

// In a closed volume each edge belongs to exactly two faces: a tetra's four triangles make 12 uses
// of 6 edges. Four uses are accepted when a face is repeated, as in a full revolution, where the
// start face counts twice as bottom and top and the side names the same curve twice.
bool CheckClosed(const std::map<int32_t, EdgeUse>& uses, bool duplicate)
{
    for (const auto& [c, u] : uses)
        if (u.count != 2 && !(duplicate && u.count == 4)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_CLOSED);
            return false;
        }
    return true;
}

// The brick's top is the face sharing no edge with the bottom.
bool OrderBrickFaces(VolumeRecord* v, const std::vector<int32_t>& triIds)
{
    if (!triIds.empty()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TRI_BRICK, SurfaceName(), static_cast<long>(triIds[0]));
        return false;
    }
    SurfaceRecord b;
    if (!ReadSurfaceIfAny(v->surface[0], &b)) return false;
    for (int i = 1; i < 6; i++) {
        SurfaceRecord s;
        if (!ReadSurfaceIfAny(v->surface[i], &s)) continue;
        bool shares = false;
        for (int a = 0; a < 4; a++)
            for (int c = 0; c < 4; c++)
                if (s.curve[a] != 0 && s.curve[a] == b.curve[c]) shares = true;
        // The first such face goes to slot 1. If there is none, as when slot 1 repeats the bottom
        // after a full turn, the given order stays. The sides need no order yet, because
        // PlaceSidesAcrossBottom sets slots 2 to 5.
        if (!shares) {
            std::swap(v->surface[1], v->surface[i]);
            break;
        }
    }
    return true;
}

// The wedge's two triangles are bottom and top; they must not touch.
bool OrderWedgeFaces(VolumeRecord* v, const std::vector<int32_t>& triIds, const std::vector<int32_t>& quadIds)
{
    const int32_t tris = static_cast<int32_t>(triIds.size()), quads = static_cast<int32_t>(quadIds.size());
    if (tris != 2 || quads != 3) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_COUNTS, 2, 3, static_cast<int>(tris), static_cast<int>(quads));
        return false;
    }
    const int32_t t0 = triIds[0], t1 = triIds[1];
    std::vector<int32_t> rest = quadIds;
    v->surface[0] = t0, v->surface[1] = t1;
    for (int i = 0; i < 3; i++) v->surface[2 + i] = rest[i];
    v->surface[5] = 0;
    SurfaceRecord a, b;
    ReadSurfaceIfAny(t0, &a);
    ReadSurfaceIfAny(t1, &b);
    // Only the first three edges are compared, since the fourth is 0 in both triangles and would
    // always look shared.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            if (a.curve[i] == b.curve[j]) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TRI_JOINED);
                return false;
            }
    return true;
}

// The one quadrilateral becomes the bottom whatever slot it came in. Slot 1 stays empty, as there
// is no top, until CloseTopSlot closes the gap.
bool OrderPyramidFaces(VolumeRecord* v, const std::vector<int32_t>& triIds, const std::vector<int32_t>& quadIds)
{
    const int32_t tris = static_cast<int32_t>(triIds.size()), quads = static_cast<int32_t>(quadIds.size());
    if (tris != 4 || quads != 1) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_COUNTS, 4, 1, static_cast<int>(tris), static_cast<int>(quads));
        return false;
    }
    v->surface[0] = quadIds[0];
    v->surface[1] = 0;
    for (int i = 0; i < 4; i++) v->surface[2 + i] = triIds[i];
    return true;
}

// Opens an empty top slot: faces 10, 11, 12, 13 become 10, 0, 11, 12, 13, 0. It expects the packed
// input order, and a second run on its own result would drop the last face, so it must run only
// once per build.
bool OrderTetraFaces(VolumeRecord* v, const std::vector<int32_t>& quadIds)
{
    if (!quadIds.empty()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_QUAD_TETRA, SurfaceName(), static_cast<long>(quadIds[0]));
        return false;
    }
    const int32_t s0 = v->surface[0], s1 = v->surface[1], s2 = v->surface[2], s3 = v->surface[3];
    v->surface[0] = s0, v->surface[1] = 0, v->surface[2] = s1, v->surface[3] = s2, v->surface[4] = s3;
    v->surface[5] = 0;
    return true;
}

// Kind rules: the faces' shapes must fit the kind, and bottom and top go to their slots.
bool OrderFacesByKind(VolumeRecord* v)
{
    std::vector<int32_t> triIds, quadIds;
    // On input the faces are packed from slot 0, so a brick has six to look at, a tetra four, and
    // a wedge or pyramid five.
    const int last = v->kind == VOL_BRICK ? 6 : (v->kind == VOL_TETRA ? 4 : 5);
    for (int i = 0; i < last; i++) {
        SurfaceRecord s;
        if (!ReadSurfaceIfAny(v->surface[i], &s)) continue;
        (Triangular(s) ? triIds : quadIds).push_back(v->surface[i]);
    }
    switch (v->kind) {
    case VOL_BRICK: return OrderBrickFaces(v, triIds);
    case VOL_WEDGE: return OrderWedgeFaces(v, triIds, quadIds);
    case VOL_PYRAMID: return OrderPyramidFaces(v, triIds, quadIds);
    case VOL_TETRA: return OrderTetraFaces(v, quadIds);
    default: return false;
    }
}

// Sides across the bottom's edges.
bool PlaceSidesAcrossBottom(VolumeRecord* v, std::map<int32_t, EdgeUse>& uses)
{
    SurfaceRecord bottom;
    if (!ReadSurfaceIfAny(v->surface[0], &bottom)) return false;
    for (int j = 0; j < 4; j++) {
        const int32_t c = bottom.curve[j];
        if (c == 0) {
            v->surface[2 + j] = 0;
            continue;
        }
        const EdgeUse& u = uses[c];
        // The bottom may be either of the two recorded faces, so the one that is not the bottom is
        // taken. With bottom 10 and an edge used by 10 and 14, the side is 14.
        v->surface[2 + j] = u.first == v->surface[0] ? u.other : u.first;
    }
    return true;
}

// Tests only the face's first edge, but against all edges of the reference. A face that cannot be
// read counts as not aligned.
bool FaceStartsOnReference(int32_t face, int32_t reference)
{
    SurfaceRecord f, r;
    if (!ReadSurfaceIfAny(face, &f) || !ReadSurfaceIfAny(reference, &r)) return false;
    for (int c = 0; c < 4; c++)
        if (r.curve[c] != 0 && r.curve[c] == f.curve[0]) return true;
    return false;
}

// Triangles aligned with the bottom or the side in slot 2: (slot, reference face).
std::vector<std::pair<int32_t, int32_t>> ListTrianglesToAlign(const VolumeRecord& v)
{
    std::vector<std::pair<int32_t, int32_t>> toAlign;
    if (v.kind == VOL_WEDGE) toAlign.push_back({1, v.surface[2]});
    if (v.kind == VOL_PYRAMID)
        for (int j = 2; j <= 5; j++) toAlign.push_back({j, v.surface[0]});
    if (v.kind == VOL_TETRA)
        for (int j = 2; j <= 4; j++) toAlign.push_back({j, v.surface[0]});
    return toAlign;
}

// RESTART means that slot 0 holds another face, so the side slots no longer fit and must be worked
// out again. A message has been printed by the time AlignFace returns FAILED.
enum class Alignment { FAILED, DONE, RESTART };

// Turns the face in the slot until its first edge lies on the reference face.
Alignment AlignFace(VolumeRecord* v, int32_t slot, int32_t reference, int32_t* swaps, bool* questionAsked)
{
    const int32_t face = v->surface[slot];
    int rotations = 0;
    while (!FaceStartsOnReference(face, reference)) {
        // Permission is sought only when a turn is needed, and before the first one; the further
        // turns of the same face are covered by it.
        if (rotations == 0 && !MayRotateFace(face, v->surface[0], questionAsked)) return Alignment::FAILED;
        // A triangle has three edges that can come first, so three turns without success mean that
        // none of them lies on the reference face.
        if (rotations == 3) {
            // A side that cannot be aligned is reported like the wedge's top.
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SHAPE, "Volume", "Volume");
            return Alignment::FAILED;
        }
        if (!Surf_RotateEdges(face)) {
            // A pyramid must keep its quadrilateral at the bottom, so no triangle may change
            // places with it. For the other kinds one exchange is allowed; the limit keeps
            // OrderFaces from restarting without end.
            if (v->kind == VOL_PYRAMID || *swaps > 0) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SHAPE, "Volume", "Volume");
                return Alignment::FAILED;
            }
            // A face that cannot turn (revolved) changes places with the bottom once.
            std::swap(v->surface[0], v->surface[slot]);
            (*swaps)++;
            return Alignment::RESTART;
        }
        rotations++;
    }
    return Alignment::DONE;
}

Alignment AlignTriangles(VolumeRecord* v, int32_t* swaps, bool* questionAsked)
{
    // The list is made before any face is turned. Its references stay right because the one step
    // that changes slots returns RESTART and leaves the loop at once.
    for (const auto& [slot, reference] : ListTrianglesToAlign(*v)) {
        const Alignment a = AlignFace(v, slot, reference, swaps, questionAsked);
        if (a != Alignment::DONE) return a;
    }
    return Alignment::DONE;
}

// Checks closure and puts the faces into their slots; a face changing places with the bottom
// starts the pass again.
bool OrderFaces(VolumeRecord* v, bool noQuestion)
{
    // A build without a question starts as if the user had already agreed.
    bool questionAsked = noQuestion;
    int32_t swaps = 0;
    std::map<int32_t, EdgeUse> uses;
    // Runs at most twice: a restart raises the swap count, and with that above 0 AlignFace can
    // only succeed or fail.
    for (;;) {
        const bool duplicate = CountEdgeUses(*v, &uses);
        if (!CheckClosed(uses, duplicate)) return false;
        // Only on the first pass: later passes keep the order made.
        if (swaps == 0 && !OrderFacesByKind(v)) return false;
        if (!PlaceSidesAcrossBottom(v, uses)) return false;
        const Alignment a = AlignTriangles(v, &swaps, &questionAsked);
        if (a == Alignment::FAILED) return false;
        if (a == Alignment::DONE) return true;
    }
}

// The bottom's corners, quarter points along its edges and points just off its first corner.
struct BottomSamples {
    double c00[3], c10[3], c11[3], c01[3], q1[3], q2[3], q3[3], q4[3], r1[3], r3[3], du[3], dv[3];
};

bool SampleBottom(int32_t b, BottomSamples* s)
{
    return Surf_EvalPoint(b, true, 0, 0, s->c00) && Surf_EvalPoint(b, true, 1, 0, s->c10) &&
           Surf_EvalPoint(b, true, 1, 1, s->c11) && Surf_EvalPoint(b, true, 0, 1, s->c01) &&
           Surf_EvalPoint(b, true, 0.25, 0, s->q1) && Surf_EvalPoint(b, true, 1, 0.25, s->q2) &&
           Surf_EvalPoint(b, true, 0.25, 1, s->q3) && Surf_EvalPoint(b, true, 0, 0.25, s->q4) &&
           Surf_EvalPoint(b, true, 0.75, 0, s->r1) && Surf_EvalPoint(b, true, 0.75, 1, s->r3) &&
           Surf_EvalPoint(b, true, 0.01, 0, s->du) && Surf_EvalPoint(b, true, 0, 0.01, s->dv);
}

// The cross product of two short steps from the first corner. It is not scaled to unit length,
// since only the sign of a dot product with it is used. Steps (0.01, 0, 0) and (0, 0.01, 0) give
// (0, 0, 0.0001), pointing up.
void ComputeBottomNormal(const BottomSamples& s, double normal[3])
{
    double a[3], bb[3];
    for (int k = 0; k < 3; k++) {
        a[k] = s.du[k] - s.c00[k];
        bb[k] = s.dv[k] - s.c00[k];
    }
    normal[0] = a[1] * bb[2] - a[2] * bb[1];
    normal[1] = a[2] * bb[0] - a[0] * bb[2];
    normal[2] = a[0] * bb[1] - a[1] * bb[0];
}

bool OrientFace(VolumeRecord* v, int slot, const double corner[3], const double quarter[3])
{
    // An empty slot needs no orientation and counts as done.
    if (v->surface[slot] == 0) return true;
    if (Vol_FaceOrientation(v->surface[slot], corner, quarter, v->faceOrient[slot])) return true;
    // A face that matches no corner of the bottom would map the volume wrongly.
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FACE_UNMATCHED, SurfaceName(), static_cast<long>(v->surface[slot]));
    return false;
}

// Reverses the bottom: its samples run the other way round and the sides follow.
void ReverseBottom(VolumeRecord* v, BottomSamples* s, bool fourSides)
{
    // Only the s direction of the bottom is reversed; t keeps its sense.
    v->faceOrient[0][0] = 1;
    // Mirroring s exchanges the sides at s = 0 and s = 1. With four sides these are in slots 5 and
    // 3; with three, in slots 4 and 3, because the triangle has no side at t = 1. The side in slot
    // 2 stays on t = 0.
    if (fourSides) {
        std::swap(v->surface[3], v->surface[5]);
    } else {
        std::swap(v->surface[3], v->surface[4]);
    }
    for (int k = 0; k < 3; k++) {
        std::swap(s->c00[k], s->c10[k]);
        std::swap(s->c11[k], s->c01[k]);
        // The new first corner is the old (1,0), and a quarter of the way from it is the old s =
        // 0.75. The points r1 and r3 are not mirrored themselves, so this works for one reversal
        // only, which is all that OrientFirstSide makes.
        s->q1[k] = s->r1[k];
        s->q3[k] = s->r3[k];
        std::swap(s->q2[k], s->q4[k]);
    }
}

// The first side must rise from the bottom along its normal; otherwise the bottom is reversed.
bool OrientFirstSide(VolumeRecord* v, BottomSamples* s, const double normal[3], bool fourSides)
{
    // The side has to be oriented first, because the evaluation just above the bottom goes through
    // its triple.
    if (!OrientFace(v, 2, s->c00, s->q1)) return false;
    double up[3];
    if (!EvalSpanning(v->surface[2], v->faceOrient[2], 0, 0.01, up)) return false;
    // The sign tells on which side of the bottom the volume lies. With the normal along +z, a
    // point at z = -0.01 above the first corner gives a negative value and the bottom is reversed;
    // a value of 0 leaves it as it is.
    const double dot =
        (up[0] - s->c00[0]) * normal[0] + (up[1] - s->c00[1]) * normal[1] + (up[2] - s->c00[2]) * normal[2];
    if (dot < 0) {
        ReverseBottom(v, s, fourSides);
        // After the reversal the same side starts at the other end of its edge, so its first
        // triple no longer holds.
        if (!OrientFace(v, 2, s->c00, s->q1)) return false;
    }
    return true;
}

// Uses the samples as they stand after a possible reversal. With three sides, slot 4 holds the
// side along s = 0, so it is matched from c00 to q4, as slot 5 is with four sides.
bool OrientOtherSides(VolumeRecord* v, const BottomSamples& s, bool fourSides)
{
    if (!OrientFace(v, 3, s.c10, s.q2)) return false;
    if (fourSides) return OrientFace(v, 4, s.c01, s.q3) && OrientFace(v, 5, s.c00, s.q4);
    return OrientFace(v, 4, s.c00, s.q4);
}

// The top is oriented from the far edge of the first side.
bool OrientTop(VolumeRecord* v)
{
    double t0[3], tq[3];
    if (!EvalSpanning(v->surface[2], v->faceOrient[2], 0, 1, t0) ||
        !EvalSpanning(v->surface[2], v->faceOrient[2], 0.25, 1, tq))
        return false;
    return OrientFace(v, 1, t0, tq);
}

// Without a top the sides move down one slot.
void CloseTopSlot(VolumeRecord* v)
{
    for (int j = 1; j < 5; j++) {
        v->surface[j] = v->surface[j + 1];
        std::memcpy(v->faceOrient[j], v->faceOrient[j + 1], 3);
    }
    v->surface[5] = 0;
    std::memset(v->faceOrient[5], 0, 3);
}

bool OrientFaces(VolumeRecord* v)
{
    // Starts from all zeros, because empty slots are never written and ReverseBottom sets just one
    // flag of the bottom.
    std::memset(v->faceOrient, 0, sizeof v->faceOrient);
    BottomSamples s;
    if (!SampleBottom(v->surface[0], &s)) return false;
    double normal[3];
    ComputeBottomNormal(s, normal);
    const bool fourSides = v->kind == VOL_BRICK || v->kind == VOL_PYRAMID;
    if (!OrientFirstSide(v, &s, normal, fourSides)) return false;
    if (!OrientOtherSides(v, s, fourSides)) return false;
    if (v->kind == VOL_BRICK || v->kind == VOL_WEDGE) return OrientTop(v);
    CloseTopSlot(v);
    return true;
}

}  // namespace

// Expects the kind set and the faces packed from slot 0, and rewrites slots and triples in place.
// Merging comes first because closure is judged by curve ids: two separate curves in the same
// place would each count one use. On false the record may be half rearranged, so callers here
// store it only on true.
bool Vol_BuildFromSurfaces(VolumeRecord* v, bool noQuestion)
{
    if (!MergeCoincidentEdges(*v)) return false;
    if (!OrderFaces(v, noQuestion)) return false;
    // Orientation of every face against the bottom.
    return OrientFaces(v);
}

// Makes a face from 3 or 4 corners with lines of its own. Neighbouring faces thus get separate
// coincident edges, 24 lines for a brick's 12 edges, which the merge in Vol_BuildFromSurfaces has
// to join.
bool Vol_CornerSurface(int32_t count, const double corners[4][3], int32_t* surfaceId)
{
    int32_t ids[6] = {0, 0, 0, 0, 0, 0};
    for (int32_t i = 0; i < count; i++) {
        const double* a = corners[i];
        const double* b = corners[(i + 1) % count];
        // The id is noted before the line is made, because the creating call returns only success;
        // the new curve is expected under the next free id.
        ids[i] = Db_Header()->nextFreeId[DBT_CURVE];
        if (!Ent_CreateLine(a[0], a[1], a[2], b[0], b[1], b[2], false)) return false;
    }
    // No edge needs reversing: each line runs from corner i to the next, and the last returns to
    // corner 0.
    const uint8_t flags[6] = {0, 0, 0, 0, 0, 0};
    SurfaceRecord s;
    Surf_InitFromCurves(&s, SURF_BILINEAR, ids, flags);
    *surfaceId = Db_Header()->nextFreeId[DBT_SURFACE];
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    return Surf_Store(*surfaceId, &s, Id_IsValid(set) ? set : 0, false);
}

bool Vol_Store(const VolumeRecord* v)
{
    const int32_t id = Db_Header()->nextFreeId[DBT_SOLID_VOLUME];
    return Vol_StoreVolume(id, v, true);
}

void Vol_NewRecord(VolumeRecord* v, int32_t kind)
{
    // Clearing must come before Ent_InitRecord, or it would wipe what that call sets. The zeros
    // also mark all face slots as empty.
    std::memset(v, 0, sizeof *v);
    Ent_InitRecord(DBT_VOLUME, v);
    v->kind = kind;
}

// The number of corners picks the shape: 4, 5, 6 or 8; other counts fail before anything is
// created. Each table row lists one face's corners, with -1 for the missing fourth corner of a
// triangle, and the first row is the bottom. In a wedge corner i + 3 lies over corner i, in a
// brick corner i + 4.
bool Vol_ApplyCorners(int32_t count, const double corners[][3])
{
    static const int8_t TETRA[4][4] = {{0, 1, 2, -1}, {0, 1, 3, -1}, {1, 2, 3, -1}, {2, 0, 3, -1}};
    static const int8_t PYRAMID[5][4] = {{0, 1, 2, 3}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {3, 0, 4, -1}};
    static const int8_t WEDGE[5][4] = {{0, 1, 2, -1}, {3, 4, 5, -1}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
    static const int8_t BRICK[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                       {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    const int8_t(*faces)[4] = nullptr;
    int32_t n = 0, kind = 0;
    switch (count) {
    case 4: faces = TETRA, n = 4, kind = VOL_TETRA; break;
    case 5: faces = PYRAMID, n = 5, kind = VOL_PYRAMID; break;
    case 6: faces = WEDGE, n = 5, kind = VOL_WEDGE; break;
    case 8: faces = BRICK, n = 6, kind = VOL_BRICK; break;
    default: return false;
    }
    VolumeRecord v;
    Vol_NewRecord(&v, kind);
    for (int32_t f = 0; f < n; f++) {
        double c[4][3];
        const int32_t k = faces[f][3] < 0 ? 3 : 4;
        for (int32_t i = 0; i < k; i++) std::memcpy(c[i], corners[faces[f][i]], sizeof c[i]);
        if (!Vol_CornerSurface(k, c, &v.surface[f])) return false;
    }
    // The faces were made just now for this volume, so the user is not asked about turning them.
    return Vol_BuildFromSurfaces(&v, true) && Vol_Store(&v);
}

// ---- volumes between two surfaces or a surface and a point

namespace {

// Corners of a surface in the order (0,0), (1,0), (1,1), (0,1); a Bezier surface's second and
// fourth are (0,1) and (1,0).
bool Corners(int32_t id, double c[4][3])
{
    SurfaceRecord s;
    if (!ReadSurfaceIfAny(id, &s)) return false;
    const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; i++) {
        int k = i;
        if (s.kind == SURF_BEZIER && (i == 1 || i == 3)) k = 4 - i;
        if (!Surf_EvalPoint(id, true, uv[k][0], uv[k][1], c[i])) return false;
    }
    return true;
}

// The curve among the surface's edges whose ends are a and b; 0 when none.
int32_t EdgeBetween(int32_t surfaceId, const double a[3], const double b[3])
{
    SurfaceRecord s;
    if (!ReadSurfaceIfAny(surfaceId, &s)) return 0;
    for (int32_t c : s.curve) {
        CurveRecord cr;
        BsplineRecord br;
        double p0[3], p1[3];
        // A curve that cannot be read or evaluated is passed over, so one bad edge does not hide a
        // match further on.
        if (c == 0 || !Curve_ReadById(c, &cr, &br) || !Curve_EvalPoint(&cr, &br, 0, p0) ||
            !Curve_EvalPoint(&cr, &br, 1, p1))
            continue;
        // The added 1 keeps the tolerance from vanishing when a and b coincide. Ends 9 apart allow
        // 1e-5.
        const double tol = 1e-6 * (1 + DistanceBetween(a, b));
        // Either direction is accepted; the curve's sense is left to the edge flags that
        // Vol_SideSurface obtains.
        if ((DistanceBetween(p0, a) < tol && DistanceBetween(p1, b) < tol) ||
            (DistanceBetween(p0, b) < tol && DistanceBetween(p1, a) < tol))
            return c;
    }
    return 0;
}

}  // namespace

// Picks the pairing with the least total distance between partners. On a tie the earlier row wins,
// with the unchanged order first. If the second square starts one corner later, so that to[0] lies
// by from[1], the result is 3, 0, 1, 2. Only the first count entries of the order are written.
void Vol_PairCorners(const double from[4][3], const double to[4][3], int32_t count, int32_t order[4])
{
    // These are the four starting corners in both directions. Other permutations of four corners
    // would pair neighbours with opposite corners and cross the sides. For three corners all six
    // permutations keep neighbours together.
    static const int8_t ORDERS[8][4] = {{0, 1, 2, 3}, {0, 3, 2, 1}, {1, 2, 3, 0}, {1, 0, 3, 2},
                                        {2, 3, 0, 1}, {2, 1, 0, 3}, {3, 0, 1, 2}, {3, 2, 1, 0}};
    static const int8_t ORDERS3[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    double best = 1e300;
    const int tries = count == 4 ? 8 : 6;
    for (int o = 0; o < tries; o++) {
        double sum = 0;
        for (int i = 0; i < count; i++) sum += DistanceBetween(from[i], to[count == 4 ? ORDERS[o][i] : ORDERS3[o][i]]);
        if (sum < best) {
            best = sum;
            for (int i = 0; i < count; i++) order[i] = count == 4 ? ORDERS[o][i] : ORDERS3[o][i];
        }
    }
}

// The curves must be given in loop order, with 0 in the fourth place for a triangle. Their own
// directions may differ; Surf_EdgeLoopFlags supplies the flags, and the side fails if it cannot.
bool Vol_SideSurface(const int32_t curves[4], int32_t* surfaceId)
{
    const bool four = curves[3] != 0;
    CurveRecord c[4];
    for (int i = 0; i < (four ? 4 : 3); i++) {
        BsplineRecord b;
        if (!Curve_ReadById(curves[i], &c[i], &b)) return false;
    }
    uint8_t flags[6] = {0, 0, 0, 0, 0, 0};
    if (!Surf_EdgeLoopFlags(four, c, curves, flags)) return false;
    const int32_t ids[6] = {curves[0], curves[1], curves[2], curves[3], 0, 0};
    SurfaceRecord s;
    Surf_InitFromCurves(&s, SURF_COONS, ids, flags);
    *surfaceId = Db_Header()->nextFreeId[DBT_SURFACE];
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    return Surf_Store(*surfaceId, &s, Id_IsValid(set) ? set : 0, false);
}

bool Vol_ApplyBetween(int32_t from, int32_t to, int32_t pointId)
{
    SurfaceRecord fs;
    if (!ReadSurfaceIfAny(from, &fs)) return false;
    const int32_t n = Triangular(fs) ? 3 : 4;
    double fc[4][3], tc[4][3];
    if (!Corners(from, fc)) return false;
    // The unchanged order also serves the case with a point, where all four targets are the same.
    int32_t order[4] = {0, 1, 2, 3};
    if (to != 0) {
        if (!Corners(to, tc)) return false;
        Vol_PairCorners(fc, tc, n, order);
    } else {
        double p[3];
        if (!Curve_ReadPoint(pointId, p)) return false;
        // Repeating the point for each corner lets the loop below draw the lines to the apex
        // without a special case.
        for (auto& c : tc) std::memcpy(c, p, sizeof p);
    }
    int32_t lines[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; i++) {
        const double* a = fc[i];
        const double* b = tc[order[i]];
        lines[i] = Db_Header()->nextFreeId[DBT_CURVE];
        if (!Ent_CreateLine(a[0], a[1], a[2], b[0], b[1], b[2], false)) return false;
    }
    VolumeRecord v;
    Vol_NewRecord(&v, to != 0 ? (n == 4 ? VOL_BRICK : VOL_WEDGE) : (n == 4 ? VOL_PYRAMID : VOL_TETRA));
    int32_t slot = 0;
    v.surface[slot++] = from;
    if (to != 0) v.surface[slot++] = to;
    // Side j goes round its loop: along the first face's edge from corner j to k, over line k,
    // back along the second face's edge from k's partner to j's, and home over line j. With a
    // point the third curve is line j itself, which closes a triangle.
    for (int j = 0; j < n; j++) {
        const int k = (j + 1) % n;
        const int32_t edge = EdgeBetween(from, fc[j], fc[k]);
        if (edge == 0) return false;
        int32_t curves[4] = {edge, lines[k], 0, 0};
        if (to != 0) {
            curves[2] = EdgeBetween(to, tc[order[k]], tc[order[j]]);
            if (curves[2] == 0) return false;
            curves[3] = lines[j];
        } else {
            curves[2] = lines[j];
        }
        if (!Vol_SideSurface(curves, &v.surface[slot++])) return false;
    }
    // The given surfaces existed before and may have to be turned, so here the user can be asked.
    return Vol_BuildFromSurfaces(&v, false) && Vol_Store(&v);
}

// ---- volumes by extruding or revolving surfaces

namespace {

// An angle in degrees, just under 360 so that a value rounded slightly down still counts as a full
// turn. The second number is a plain distance from the axis.
constexpr double FULL_REVOLUTION = 359.99999999, VOLUME_ON_AXIS = 1e-8;

// One record serves all surfaces of a call. Through its maps, neighbouring surfaces share copied
// points, curves and side faces instead of getting coincident ones. The value is a distance along
// the unit direction when extruding, otherwise an angle in degrees.
struct Sweep {
    bool extrude = true, full = false;
    double base[3] = {0, 0, 0}, dir[3] = {1, 0, 0}, value = 1;
    std::map<int32_t, int32_t> point, curve, connect;  // point -> copy, curve -> copy, point -> connecting curve
    std::map<int32_t, int32_t> side;                   // edge curve -> its side face (0: none)
};

void Move(const Sweep& s, const double p[3], double out[3])
{
    if (s.extrude) {
        for (int k = 0; k < 3; k++) out[k] = p[k] + s.value * s.dir[k];
    } else {
        Surf_TurnPoint(p, s.base, s.dir, s.value, out);
    }
}

int32_t NewPointAt(const double p[3])
{
    PointRecord r;
    Ent_InitPoint(&r, p[0], p[1], p[2]);
    const int32_t id = Db_Header()->nextFreeId[DBT_POINT];
    return Ent_StorePoint(id, &r, false, false) ? id : 0;
}

int32_t CopyPoint(Sweep* s, int32_t id)
{
    // After a full turn the copy would lie on the original, so the original is used.
    if (s->full) return id;
    auto it = s->point.find(id);
    if (it != s->point.end()) return it->second;
    double p[3], q[3];
    if (!Curve_ReadPoint(id, p)) return 0;
    Move(*s, p, q);
    const int32_t copy = NewPointAt(q);
    s->point[id] = copy;
    return copy;
}

int32_t CopyCurve(Sweep* s, int32_t id)
{
    if (s->full) return id;
    auto it = s->curve.find(id);
    if (it != s->curve.end()) return it->second;
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(id, &c, &b)) return 0;
    // The record read here is changed and stored under a new id; the use counts belong to the
    // original curve and must not go with it.
    std::memset(c.refCount, 0, sizeof c.refCount);
    // A B-spline refers to its points through its own record, other curves through the point
    // slots, where 0 means unused. Either way each point goes through CopyPoint, so curves that
    // meet in a point still meet after copying.
    if (c.kind == CURVE_BSPLINE) {
        for (int32_t i = 0; i < b.count; i++)
            if ((b.point[i] = CopyPoint(s, b.point[i])) == 0) return 0;
    } else {
        for (int32_t& p : c.point)
            if (p != 0 && (p = CopyPoint(s, p)) == 0) return 0;
    }
    const int32_t copy = Db_Header()->nextFreeId[DBT_CURVE];
    if (!Ent_StoreCurve(copy, &c, c.kind == CURVE_BSPLINE ? &b : nullptr, false)) return 0;
    s->curve[id] = copy;
    return copy;
}

// The curve from point id to its copy; -1 on the axis of a revolution, 0 on failure.
int32_t Connect(Sweep* s, int32_t id)
{
    auto it = s->connect.find(id);
    if (it != s->connect.end()) return it->second;
    double p[3], q[3];
    if (!Curve_ReadPoint(id, p)) return 0;
    Move(*s, p, q);
    int32_t made = Db_Header()->nextFreeId[DBT_CURVE];
    if (s->extrude) {
        if (!Ent_CreateLine(p[0], p[1], p[2], q[0], q[1], q[2], false)) made = 0;
    } else {
        const double tip[3] = {s->base[0] + s->dir[0], s->base[1] + s->dir[1], s->base[2] + s->dir[2]};
        double foot[3], mid[3];
        Vec_ProjectOnLine(p, s->base, tip, foot);
        if (DistanceBetween(p, foot) < VOLUME_ON_AXIS) {
            made = -1;
        } else if (s->full) {
            // Start and end coincide after a full turn, so no arc can be laid through them; a
            // circle through the quarter-turn points takes its place.
            double p90[3], p180[3], p270[3];
            Surf_TurnPoint(p, s->base, s->dir, 90, p90);
            Surf_TurnPoint(p, s->base, s->dir, 180, p180);
            Surf_TurnPoint(p, s->base, s->dir, 270, p270);
            if (!Ent_CreateCircle(foot, p, p90, p180, p270, false)) made = 0;
        } else {
            // The point at half the angle fixes which way round the arc goes: for 270 degrees it
            // is the one at 135.
            Surf_TurnPoint(p, s->base, s->dir, s->value / 2, mid);
            if (!Curve_ArcThroughPoints(foot, p, mid, q, false)) made = 0;
        }
    }
    // The results -1 and 0 are kept as well, so a point on the axis is recognised at once for the
    // next edge that uses it.
    s->connect[id] = made;
    return made;
}

}  // namespace

bool Vol_ApplyExtrudeRevolve(bool extrude, const std::vector<int32_t>& surfaces, const double base[3],
                             const double direction[3], double value)
{
    Sweep s;
    s.extrude = extrude;
    std::memcpy(s.base, base, sizeof s.base);
    const double len =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    // Written this way round, the test rejects a NaN length as well as a zero one.
    if (!(len > 0)) return false;
    for (int k = 0; k < 3; k++) s.dir[k] = direction[k] / len;
    s.value = value;
    s.full = !extrude && value >= FULL_REVOLUTION;
    for (int32_t id : surfaces) {
        SurfaceRecord sr;
        if (!ReadSurfaceIfAny(id, &sr)) return false;
        // A surface of an unsuitable kind is passed over and the others still get their volumes;
        // one that cannot be read ends the command.
        if (!Vol_CheckSurfaceKind(id, sr.kind, false)) continue;
        // The far face: a copy of the surface on the copied curves (the same face for a full turn).
        int32_t far = id;
        if (!s.full) {
            SurfaceRecord copy = sr;
            std::memset(copy.refCount, 0, sizeof copy.refCount);
            for (int32_t& c : copy.curve)
                if (c != 0 && (c = CopyCurve(&s, c)) == 0) return false;
            far = Db_Header()->nextFreeId[DBT_SURFACE];
            if (!Surf_Store(far, &copy, 0, false)) return false;
        }
        VolumeRecord v;
        Vol_NewRecord(&v, VOL_BRICK);
        int32_t n = 0;
        v.surface[n++] = id;
        v.surface[n++] = far;
        // The start face and the far face are both triangles or both not, hence 2 or 0.
        int32_t triangles = Triangular(sr) ? 2 : 0;
        for (int e = 0; e < 4; e++) {
            const int32_t c = sr.curve[e];
            if (c == 0) continue;
            auto known = s.side.find(c);
            int32_t face = 0;
            // An edge shared with an earlier surface already has its side face; using it again
            // joins the two volumes along that face. A stored 0 says that the edge sweeps no face.
            if (known != s.side.end()) {
                face = known->second;
            } else {
                int32_t a = 0, b = 0;
                if (!Curve_EndPoints(c, &a, &b)) return false;
                // A closed curve has one point as both ends, so both connections are the same
                // curve.
                const int32_t ga = Connect(&s, a), gb = a == b ? ga : Connect(&s, b);
                const int32_t copyC = s.full ? c : CopyCurve(&s, c);
                if (ga == 0 || gb == 0 || copyC == 0) return false;
                // [start connection, copy, end connection, curve]; with one end on the axis the
                // remaining connection leads: [connection, copy, curve].
                int32_t ids[4] = {0, 0, 0, 0};
                int32_t k = 0;
                // Four sides need two different connections. A closed curve has only one and takes
                // the three-curve form below. With both ends on the axis k stays 0, and no side is
                // made.
                if (ga > 0 && gb > 0 && gb != ga) {
                    ids[0] = ga, ids[1] = copyC, ids[2] = gb, ids[3] = c;
                    k = 4;
                } else if (ga > 0 || gb > 0) {
                    ids[0] = ga > 0 ? ga : gb, ids[1] = copyC, ids[2] = c;
                    k = 3;
                }
                if (k >= 3) {
                    uint8_t flags[6] = {0, 0, 0, 0, 0, 0};
                    Surf_OrientEdgeChain(k, ids, flags);
                    const int32_t curves6[6] = {ids[0], ids[1], ids[2], k == 4 ? ids[3] : 0, 0, 0};
                    SurfaceRecord side;
                    Surf_InitFromCurves(&side, extrude ? SURF_RULED : SURF_REVOLVED, curves6, flags);
                    face = Db_Header()->nextFreeId[DBT_SURFACE];
                    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
                    if (!Surf_Store(face, &side, Id_IsValid(set) ? set : 0, false)) return false;
                }
                s.side[c] = face;
            }
            if (face == 0) continue;
            SurfaceRecord f;
            if (ReadSurfaceIfAny(face, &f) && Triangular(f)) triangles++;
            v.surface[n++] = face;
        }
        // The count includes both end faces. A quadrilateral gives 2 + 4 = 6, a brick. Revolved
        // partly about one of its own edges it loses that side and gets two triangular ones: five
        // faces with two triangles, a wedge. A triangle touching the axis at one corner gives five
        // faces with four triangles, a pyramid; with an edge on the axis, four faces, a tetra.
        if (n == 6) {
            v.kind = VOL_BRICK;
        } else if (n == 4) {
            v.kind = VOL_TETRA;
        } else if (n == 5) {
            v.kind = triangles == 2 ? VOL_WEDGE : VOL_PYRAMID;
        } else {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_CLOSED);
            return false;
        }
        // Volumes are stored one by one, and a failure at a later surface does not take back those
        // already stored.
        if (!Vol_BuildFromSurfaces(&v, true) || !Vol_Store(&v)) return false;
    }
    return true;
}
