// The curve listing: kind, colour, layer, mesh size and bias, points, length and arc geometry,
// then the mesh attributes, further points, B-spline knots and custom mesh locations.
#include "editing/lists/lst_curves.h"

#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_messages.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"

namespace {

// Prints a table row for each chosen curve and below it the lines that apply to its kind and mesh
// data. The curves are first sorted by keys from CurveKey, then each block reads its record again
// by ID. A B-spline takes its points from a separate engine record, whose counts are limited once
// on reading; the point columns, the length, the further points and the knots all rely on that
// limited copy. Several numbers for one line are copied into local buffers before printing.
constexpr int32_t IDD_CURVE_OPTIONS = 196;
constexpr int32_t MSG_CURVE_HEADING = 20907, MSG_CURVE_MAIN = 20908, MSG_MORE_POINTS = 20909,
                  MSG_CURVE_ORIENT_VECTOR = 22370, MSG_ORIENT_LOCATION = 22371, MSG_START_OFFSET = 22372,
                  MSG_END_OFFSET = 22373, MSG_OFFSET_CENTER = 22374, MSG_RADIAL_OFFSET = 22375,
                  MSG_START_LOCATION = 22383, MSG_END_LOCATION = 22384, MSG_RATIONAL = 21745, MSG_KNOT_WEIGHT = 21746,
                  MSG_KNOT = 21747, MSG_MESH_LOCATION = 22045;

template <typename T> bool ReadCurveRecordIn(int32_t type, int32_t set, int32_t id, T* r)
{
    int32_t key = id;
    return Db_ReadAs(type, key, r, set);
}

// The B-spline data of a curve of that kind with its counts brought into the record's room, so
// that a damaged record is never read past; false when there is none.
bool ReadListedBspline(int32_t set, int32_t id, const CurveRecord& c, BsplineRecord* b)
{
    if (c.kind != CURVE_BSPLINE || !ReadCurveRecordIn(DBT_ENGINE_CURVE, set, id, b)) return false;
    // The count is settled first because the limit on the order depends on it.
    if (b->count < 0) b->count = 0;
    if (b->count > BSPLINE_MAX_POINTS) b->count = BSPLINE_MAX_POINTS;
    if (b->order < 0) b->order = 0;
    // A B-spline has count + order knots. When the sum exceeds the room by 3, the order is lowered
    // by 3 and the count is kept, so loops over the knots stay inside the array.
    if (b->count + b->order > BSPLINE_MAX_KNOTS) b->order = BSPLINE_MAX_KNOTS - b->count;
    return true;
}

// Leaves out untouched when the record or the needed point cannot be read, or when the key does
// not apply to curves.
void CurveKey(int32_t id, int32_t key, LstKey* out)
{
    CurveRecord c;
    if (!ReadCurveRecordIn(DBT_CURVE, 1, id, &c)) return;
    switch (key) {
    case SORT_COLOR: *out = {true, false, c.color, 0.0}; break;
    case SORT_LAYER: *out = {true, false, c.layer, 0.0}; break;
    case SORT_TYPE: *out = {true, false, c.kind, 0.0}; break;
    case SORT_MIN_ID: {
        // Here 0 stands for none found yet, and empty slots are skipped: points 0, 12 and 7 give
        // 7. A curve without points gets 99999999, which puts it behind lower IDs in ascending
        // order.
        int32_t least = 0;
        for (int32_t p : c.point)
            if (p != 0 && (least == 0 || p < least)) least = p;
        *out = {true, false, least == 0 ? 99999999 : least, 0.0};
        break;
    }
    case SORT_X:
    case SORT_Y:
    case SORT_Z: {
        // The curve record's first point stands for the whole curve, for B-splines too.
        PointRecord p;
        if (ReadCurveRecordIn(DBT_POINT, 1, c.point[0], &p))
            *out = {true, true, 0, Lst_CoordinateKey(p.x, p.y, p.z, Lst_SortOptions().listCsys, key)};
        break;
    }
    default: break;
    }
}

// An ID as a column text, empty for 0.
struct CurveIdText {
    char s[16];
};
// Returns the text by value, so several IDs can go into one print call without sharing a buffer.
// The zeroed struct is already the empty text for ID 0.
CurveIdText CurveIdOf(int32_t id)
{
    CurveIdText t{};
    if (id != 0) std::snprintf(t.s, sizeof t.s, "%ld", static_cast<long>(id));
    return t;
}

// A real of the length, radius and angle columns: exactly 0 prints as one blank.
const char* ColumnReal(double v) { return v == 0.0 ? " " : Txt_FormatReal(v, 12, 6); }

const char* CurveKindText(int32_t kind)
{
    // Indexed by the curve kind, so the order must follow the kind numbers 0 to 5; any other
    // number reads as "Comp".
    static const char* const kKinds[] = {"Line", "Arc", "Circ", "Spln", "BSpl", "Edge"};
    return kind >= 0 && kind <= 5 ? kKinds[kind] : "Comp";
}

const char* CurveEngineName(uint8_t index) { return index == 0 ? "Parasolid" : index == 1 ? "ACIS" : "Untitled"; }

void PrintTriple(int32_t msg, const double v[3])
{
    // Each text gets its own buffer, so the line does not depend on how long the formatter keeps
    // earlier results.
    char a[32], b[32], c[32];
    std::snprintf(a, sizeof a, "%s", Txt_FormatReal(v[0], 12, 6));
    std::snprintf(b, sizeof b, "%s", Txt_FormatReal(v[1], 12, 6));
    std::snprintf(c, sizeof c, "%s", Txt_FormatReal(v[2], 12, 6));
    Msg_PrintId(MSGF_NEWLINE, 0, msg, a, b, c);
}

void PrintMeshAttributes(const CurveRecord& c)
{
    // Without a mesh property nothing below is printed, even when orientation or offsets are
    // stored.
    if (c.meshProperty == 0) return;
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_PROPERTY_LINE, static_cast<long>(c.meshProperty));
    // One field serves both readings. A location is printed even at the origin, whereas in modes 0
    // and 2 an all-zero vector counts as none and is left out.
    if (c.orientMode != 0 && c.orientMode != 2) PrintTriple(MSG_ORIENT_LOCATION, c.meshOrient);
    else if (c.meshOrient[0] != 0.0 || c.meshOrient[1] != 0.0 || c.meshOrient[2] != 0.0)
        PrintTriple(MSG_CURVE_ORIENT_VECTOR, c.meshOrient);
    // The mode decides how the two offset triples are read: as start and end vectors in 0, as a
    // centre and a radial offset in 1, and as two pairs in 2. Other modes print nothing.
    if (c.offsetMode == 0) {
        bool any = false;
        for (int32_t i = 0; i < 3; ++i) any = any || c.meshOffsetA[i] != 0.0 || c.meshOffsetB[i] != 0.0;
        // Both ends are printed when either differs from zero, so a zero start still appears
        // beside a real end offset.
        if (any) {
            PrintTriple(MSG_START_OFFSET, c.meshOffsetA);
            PrintTriple(MSG_END_OFFSET, c.meshOffsetB);
        }
    } else if (c.offsetMode == 1) {
        // The radial offset sits in the first number of the second triple; when it is 0 the centre
        // is left out as well.
        if (c.meshOffsetB[0] != 0.0) {
            PrintTriple(MSG_OFFSET_CENTER, c.meshOffsetA);
            char r[32];
            std::snprintf(r, sizeof r, "%s", Txt_FormatReal(c.meshOffsetB[0], 12, 6));
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_RADIAL_OFFSET, r);
        }
    } else if (c.offsetMode == 2) {
        char a[32], b[32];
        // In this mode only the second and third numbers of each triple are used.
        std::snprintf(a, sizeof a, "%s", Txt_FormatReal(c.meshOffsetA[1], 12, 6));
        std::snprintf(b, sizeof b, "%s", Txt_FormatReal(c.meshOffsetA[2], 12, 6));
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_START_LOCATION, a, b);
        std::snprintf(a, sizeof a, "%s", Txt_FormatReal(c.meshOffsetB[1], 12, 6));
        std::snprintf(b, sizeof b, "%s", Txt_FormatReal(c.meshOffsetB[2], 12, 6));
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_END_LOCATION, a, b);
    }
}

void PrintMorePoints(const CurveIdText p[4])
{
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_MORE_POINTS, p[0].s, p[1].s, p[2].s, p[3].s);
}

void PrintKnots(const BsplineRecord& b)
{
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_RATIONAL, b.rational != 0 ? 'Y' : 'N', static_cast<long>(b.order),
                static_cast<long>(b.count));
    // There are more knots than weights. A rational curve with count 4 and order 4 prints eight
    // lines, the first four with a weight and the rest with the knot alone.
    for (int32_t i = 0; i < b.count + b.order; ++i) {
        char knot[32];
        std::snprintf(knot, sizeof knot, "%s", Txt_FormatReal(b.knot[i], 12, 6));
        if (i < b.count && b.rational != 0) {
            char weight[32];
            std::snprintf(weight, sizeof weight, "%s", Txt_FormatReal(b.weight[i], 12, 6));
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_KNOT_WEIGHT, i + 1, knot, weight);
        } else {
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_KNOT, i + 1, knot);
        }
    }
}

// Stored facet points of a solid edge: 27 in each full record, then the count of the last.
long EdgeFacetPoints(int32_t id)
{
    int32_t last = 0, lastCount = 0;
    // The set number serves as the number of the piece: the polyline of an edge lies in sets 1, 2,
    // 3 and on under the edge's ID. The first set without a readable record ends the search.
    for (int32_t set = 1;; ++set) {
        EdgePolylineRecord r;
        if (!ReadCurveRecordIn(DBT_EDGE_POLYLINE, set, id, &r)) break;
        last = set;
        lastCount = r.count < 0 ? 0 : r.count > EDGE_POLYLINE_POINTS ? EDGE_POLYLINE_POINTS : r.count;
    }
    // With three records and 5 points in the last, this gives 27 * 2 + 5 = 59. Only the last count
    // is used, since earlier pieces are taken as full.
    return last == 0 ? 0 : static_cast<long>(EDGE_POLYLINE_POINTS) * (last - 1) + lastCount;
}

void PrintMeshLocations(int32_t set, int32_t id, const CurveRecord& c)
{
    CurveMeshSegmentsRecord m;
    // The custom flag shares meshDivisions with the division count, so it is tested by its bit;
    // without it the segment record is not read at all.
    if ((c.meshDivisions & CURVE_MESH_CUSTOM) == 0 || !ReadCurveRecordIn(DBT_CURVE_MESH_SEGMENTS, set, id, &m)) return;
    for (int32_t i = 0; i < CURVE_MESH_SEGMENTS_MAX; ++i) {
        char at[32], bias[32];
        std::snprintf(at, sizeof at, "%s", Txt_FormatReal(m.end[i], 12, 6));
        std::snprintf(bias, sizeof bias, "%s", Txt_FormatReal(m.bias[i], 12, 6));
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_MESH_LOCATION, at, static_cast<long>(m.word[i] & CURVE_MESH_COUNT_MASK), bias);
        // Tested after printing, so the closing segment is listed too: ends 0.25, 0.5 and 1 give
        // three lines. The negated test also stops on a value that is not a number.
        if (!(m.end[i] < 1.0f)) break;
    }
}

}  // namespace

void Lst_CurveHeading(int32_t, int32_t)
{
    Msg_PrintText(MSGF_NEWLINE, 0, "%s", "");
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_CURVE_HEADING);
    char line[118];
    // Fills 117 places and leaves the last of the 118 for the closing zero.
    std::memset(line, '_', 117);
    line[117] = '\0';
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s", line);
}

void Lst_CurveBlock(int32_t set, int32_t curveId)
{
    CurveRecord c;
    if (!ReadCurveRecordIn(DBT_CURVE, set, curveId, &c)) return;
    BsplineRecord b{};
    // False also for a B-spline whose engine record cannot be read; the block then falls back on
    // the points in the curve record and measures the length without B-spline data.
    const bool bspline = ReadListedBspline(set, curveId, c, &b);
    CurveIdText p[4];
    for (int32_t i = 0; i < 4; ++i) p[i] = CurveIdOf(bspline ? b.point[i] : c.point[i]);
    const double length = Curve_Length(&c, bspline ? &b : nullptr, false);
    double radius = 0.0, angle = 0.0;
    if (c.kind == CURVE_ARC || c.kind == CURVE_CIRCLE) {
        double n[3], pc[3], s[3], e[3];
        // A failed calculation may have written one of the two, so both are cleared. Zero then
        // prints as a blank column, as it does for kinds without a radius.
        if (!Curve_ArcGeometry(&c, n, pc, s, e, &angle, &radius)) radius = angle = 0.0;
    }
    char bias[16], len[32], rad[32], ang[32];
    std::snprintf(bias, sizeof bias, "%s", Txt_FormatReal(c.meshBias, 7, 4));
    std::snprintf(len, sizeof len, "%s", ColumnReal(length));
    std::snprintf(rad, sizeof rad, "%s", ColumnReal(radius));
    std::snprintf(ang, sizeof ang, "%s", ColumnReal(angle));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_CURVE_MAIN, static_cast<long>(curveId), CurveKindText(c.kind),
                static_cast<unsigned>(c.color), static_cast<long>(c.layer), bias,
                static_cast<long>(c.meshDivisions & CURVE_MESH_COUNT_MASK), p[0].s, p[1].s, p[2].s, p[3].s,
                static_cast<long>(c.refCount[1]), len, rad, ang);
    PrintMeshAttributes(c);
    if (bspline) {
        // The main row already showed slots 0 to 3, so the rest follow in rows of four: a count of
        // 10 gives rows starting at slots 4 and 8.
        for (int32_t first = 4; first < b.count; first += 4) {
            CurveIdText more[4];
            // The last row can reach past the end of the point array when its size is no multiple
            // of four, hence the check on the slot.
            for (int32_t k = 0; k < 4; ++k)
                more[k] = CurveIdOf(first + k < BSPLINE_MAX_POINTS ? b.point[first + k] : 0);
            PrintMorePoints(more);
        }
    } else if (c.kind != CURVE_BSPLINE && c.kind != CURVE_SOLID_EDGE && Curve_LastPointSlot(c.kind) > 3) {
        // Kinds with a slot beyond the fourth show just that fifth point; the other three columns
        // stay empty.
        const CurveIdText more[4] = {CurveIdOf(c.point[4]), {}, {}, {}};
        PrintMorePoints(more);
    }
    // Knots and solid edge details can run long, so they appear only with the advanced option.
    if (Lst_SortOptions().advanced != 0) {
        if (bspline) PrintKnots(b);
        else if (c.kind == CURVE_SOLID_EDGE)
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_SEGMENTS_ENGINE, EdgeFacetPoints(curveId), CurveEngineName(c.engineIndex),
                        static_cast<long>(c.edgeHandle));
    }
    PrintMeshLocations(set, curveId, c);
}

void Lst_ListCurves()
{
    if (!Lst_BuildSortList(DBT_CURVE, CurveKey)) return;
    // Returning here or above needs no List_End, because no listing was begun.
    if (!List_Begin(Lst_CurveHeading, 3, 0, 0)) return;
    Lst_WalkSorted([](int32_t id, int32_t) { Lst_CurveBlock(1, id); }, 0);
    List_End();
}
