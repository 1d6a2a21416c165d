// Neutral-file blocks of the program's own geometry: points (570, older 470), curves (571, 471)
// with their B-spline data and custom mesh locations, surfaces (572, 472) with boundary surfaces
// and hard points, volumes (473) and boundaries (474) of older files, text (475), and the
// conversions that give the volumes and boundaries of older files their present form.
#include <algorithm>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/records/text_record.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"

namespace {

constexpr int32_t MSG_MESH_LOCATIONS_LOST = 11208;
// Number of mesh locations Neu_WriteCurves puts out at most for a curve when the file version is
// at least 5.0 but below 6.0.
constexpr int32_t OLD_MESH_LOCATIONS = 50;
// Bounds the index into HardPointsRecord::point while reading, so it must not exceed the length of
// that array.
constexpr int32_t HARD_POINT_SLOTS = 150;
// Curve slots of a boundary in block 474 and in block 572 before version 7.1. The number divides
// evenly into lines of 25 flags (6 lines) and lines of 10 curves (15 lines), which the line
// handling depends on.
constexpr int32_t OLD_BOUNDARY_SLOTS = 150;
constexpr int32_t SOLID_VOLUME_KIND_VOLUME = 6;

// The colour and layer an older file gives a boundary, parked until its surface is made.
struct ParkedBoundary {
    // The entries borrow the entry-order record type, so they have to keep to its size. They are
    // told apart from real order entries by the scratch set they are stored in.
    static constexpr int32_t DB_TYPE = DBT_ID_ORDER;
    uint16_t color;
    uint8_t pad[2];
    int32_t layer;
    uint8_t unused[8];  // the entry-order record is 16 bytes
};
// The fields add up to 2 + 2 + 4 + 8 = 16 bytes. A new field has to be taken out of `unused`, or
// the struct no longer matches the record type it is stored as.
static_assert(sizeof(ParkedBoundary) == 16);

// Reads a colour and converts it in place. The conversion runs even after a failed read, so the
// target must hold a defined value beforehand; the callers provide this with an initialised
// record.
bool ReadColor(uint16_t* color)
{
    const bool ok = Neu_ReadUShort(color);
    Neu_ConvertOldColor(color);
    return ok;
}

// Consumes n integers that have no field in the record, so that the next read starts at the right
// place in the file.
void IgnoreInts(int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        int32_t v = 0;
        Neu_ReadInt(&v);
    }
}

// Stores a record read from the file under its own ID when that ID is usable.
bool StoreMain(int32_t type, int32_t id, bool offsetOk, const void* r, int32_t* count)
{
    // A record that is passed over counts as success. False is kept for a failed store, on which
    // the block readers give up the whole block.
    if (!Neu_ValidId(id) || Neu_MustSkipRecord(offsetOk, type, SET_MAIN, id)) return true;
    if (!Neu_StoreRecord(type, SET_MAIN, id, r)) return false;
    // Counts stored records, not records read, so the total reported at the end of a block leaves
    // out the skipped ones.
    ++*count;
    return true;
}

// The writers use the result in two ways: to pass over a main record that cannot be read, and to
// find out whether a companion record, such as a curve's B-spline, exists under the same ID.
template <typename R> bool ReadMain(int32_t type, int32_t id, R* r)
{
    int32_t rid = id;
    return Db_ReadBytes(type, rid, r, DB_ALL_RECORD);
}

// ---- B-spline data and custom mesh locations of a curve

bool ReadBspline(BsplineRecord* b, bool full)
{
    // The full form, used by block 571, has four flags and the domain. The short form of block 471
    // has just the rational flag, and the other fields then keep the zeros the caller gave them.
    if (full) {
        Neu_ReadBool(&b->rational);
        Neu_ReadBool(&b->planar);
        Neu_ReadBool(&b->closed);
        Neu_ReadBool(&b->periodic);
        Neu_ReadReal(&b->domainStart);
        Neu_ReadReal(&b->domainEnd);
    } else {
        Neu_ReadBool(&b->rational);
    }
    Neu_ReadInt(&b->order);
    Neu_ReadInt(&b->count);
    Neu_NextLine();
    int32_t n = 0;
    // The number of lines that follow is stated separately from order and count. A negative number
    // is treated as an empty list.
    Neu_ReadInt(&n);
    if (n < 0) n = 0;
    // Both values come from the file and are limited before use. The clamped count is what keeps
    // the index into the point and weight arrays within BSPLINE_MAX_POINTS.
    b->order = std::clamp(b->order, 0, BSPLINE_MAX_KNOTS);
    b->count = std::clamp(b->count, 0, BSPLINE_MAX_POINTS);
    // A stated number larger than the file can satisfy ends at the end of the data instead of
    // running on to n.
    for (int32_t i = 0; i < n && !Neu_Exhausted(); ++i) {
        Neu_NextLine();
        int32_t point = 0;
        double knot = 0;
        float weight = 0;
        // A line holds point, knot and weight together, although there are more knots than points.
        // With order 4 and 6 points there are 10 lines, and on the last 4 just the knot has
        // meaning.
        Neu_ReadId(false, &point);
        Neu_ReadReal(&knot);
        Neu_ReadFloat(&weight);
        // Lines past the array are still read but dropped, so that the reader ends up on the line
        // after the list.
        if (i < BSPLINE_MAX_KNOTS) b->knot[i] = knot;
        if (i < b->count) {
            b->point[i] = point;
            b->weight[i] = weight;
        } else if (i >= BSPLINE_MAX_KNOTS) {
            // The excess is reported with ID 0 because this function is not told which curve it is
            // reading.
            Neu_ReportExcess(DBT_CURVE, 0);
        }
    }
    return true;
}

void WriteBspline(const BsplineRecord& b, bool full)
{
    if (full) {
        Neu_WriteBool(b.rational);
        Neu_WriteBool(b.planar);
        Neu_WriteBool(b.closed);
        Neu_WriteBool(b.periodic);
        Neu_WriteReal(b.domainStart);
        Neu_WriteReal(b.domainEnd);
    } else {
        Neu_WriteBool(b.rational);
    }
    // Both limits protect the array accesses below from a stored record with values out of range.
    const int32_t count = std::clamp(b.count, 0, BSPLINE_MAX_POINTS);
    // A B-spline has order + count knots, so order 4 with 6 points gives 10 lines, unless the
    // limit cuts them.
    const int32_t knots = std::clamp(b.order + count, 0, BSPLINE_MAX_KNOTS);
    Neu_WriteInt(b.order);
    Neu_WriteInt(count);
    Neu_EndLine();
    Neu_WriteInt(knots);
    Neu_EndLine();
    for (int32_t i = 0; i < knots; ++i) {
        // Past the last point the line still needs all three fields, so the point and weight are
        // filled with zeros beside the knot.
        Neu_WriteId(i < count ? b.point[i] : 0);
        Neu_WriteReal(b.knot[i]);
        Neu_WriteFloat(i < count ? b.weight[i] : 0.0f);
        Neu_EndLine();
    }
}

// Entries in use: up to and including the first whose location is 1 or more.
int32_t MeshLocationCount(const CurveMeshSegmentsRecord& m)
{
    // Ends of 0.25, 0.5 and 1.0 give 3 entries. If no end reaches 1, the whole array counts as
    // used.
    for (int32_t i = 0; i < CURVE_MESH_SEGMENTS_MAX; ++i)
        if (m.end[i] >= 1.0f) return i + 1;
    return CURVE_MESH_SEGMENTS_MAX;
}

}  // namespace

// ---------------------------------------------------------------- points

bool Neu_ReadPoints()
{
    // The mesh property was added to the layout at 6.0; reading it from an older file would take
    // the next field in its place.
    const bool property = Neu_ReadFrom(6.0);
    int32_t count = 0;
    PointRecord init;
    // The defaults are made once and copied for each point. Fields the file does not carry thus
    // get their defaults and not the values of the previous point.
    Ent_InitRecord(DBT_POINT, &init);
    // The end of the block is tested after a record has been read and the next line taken, so one
    // record is read before the first test.
    do {
        PointRecord r = init;
        int32_t id = 0;
        // The result for the point's own ID is kept because the skip test in StoreMain needs it.
        // The results for IDs that refer to other entities are not used.
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_ReadInt(&r.pointKind);
        Neu_ReadByte(&r.fileFlag);
        Neu_ReadId(true, &r.defCsys);
        Neu_ReadId(false, &r.layer);
        ReadColor(&r.color);
        Neu_ReadReal(&r.meshSize);
        if (property) Neu_ReadId(false, &r.meshProperty);
        Neu_NextLine();
        Neu_ReadReal(&r.x);
        Neu_ReadReal(&r.y);
        Neu_ReadReal(&r.z);
        if (!StoreMain(DBT_POINT, id, offsetOk, &r, &count)) return false;
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_POINT);
    return true;
}

// The older layout has the whole point on one line and lacks the kind, file flag, mesh size and
// property, which keep the values Ent_InitRecord gave them.
bool Neu_ReadOldPoints()
{
    int32_t count = 0;
    PointRecord init;
    Ent_InitRecord(DBT_POINT, &init);
    do {
        PointRecord r = init;
        int32_t id = 0;
        int32_t unused = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_ReadId(true, &r.defCsys);
        // This ID has no field in the present record, and Neu_WritePoints puts a 0 in its place.
        Neu_ReadId(true, &unused);
        Neu_ReadId(false, &r.layer);
        ReadColor(&r.color);
        // Six flags without a field in the record stand before the coordinates and must be
        // consumed to reach them.
        for (int32_t i = 0; i < 6; ++i) {
            uint8_t f = 0;
            Neu_ReadBool(&f);
        }
        Neu_ReadReal(&r.x);
        Neu_ReadReal(&r.y);
        Neu_ReadReal(&r.z);
        if (!StoreMain(DBT_POINT, id, offsetOk, &r, &count)) return false;
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_POINT);
    return true;
}

void Neu_WritePoints()
{
    // The same test picks the block number and the record layout, so the two cannot disagree.
    const bool current = Neu_WriteFrom(5.0);
    const bool property = Neu_WriteFrom(6.0);
    int32_t count = 0;
    Neu_BeginBlock(current ? 570 : 470);
    // The walk starts from 0 and ends when Neu_NextWriteId returns 0, which is why 0 cannot be the
    // ID of an entity.
    for (int32_t id = Neu_NextWriteId(DBT_POINT, 0); id != 0; id = Neu_NextWriteId(DBT_POINT, id)) {
        PointRecord r;
        // The test comes before the first field is written, so an unreadable point leaves no
        // partial record in the block.
        if (!ReadMain(DBT_POINT, id, &r)) continue;
        Neu_WriteId(id);
        if (current) {
            Neu_WriteInt(r.pointKind);
            Neu_WriteByte(r.fileFlag);
            Neu_WriteId(r.defCsys);
            Neu_WriteId(r.layer);
            Neu_WriteShort(r.color);
            Neu_WriteReal(r.meshSize);
            if (property) Neu_WriteId(r.meshProperty);
            Neu_EndLine();
        } else {
            Neu_WriteId(r.defCsys);
            Neu_WriteId(0);
            Neu_WriteId(r.layer);
            Neu_WriteShort(r.color);
            // Fillers for the six flags that Neu_ReadOldPoints reads and drops.
            for (int32_t i = 0; i < 6; ++i) Neu_WriteBool(0);
        }
        Neu_WriteReal(r.x);
        Neu_WriteReal(r.y);
        Neu_WriteReal(r.z);
        Neu_EndLine();
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_POINT);
}

// ---------------------------------------------------------------- curves

bool Neu_ReadCurves()
{
    // From 6.0 a curve has three more lines of mesh attributes between its first line and its
    // points.
    const bool attributes = Neu_ReadFrom(6.0);
    int32_t count = 0;
    CurveRecord init;
    Ent_InitRecord(DBT_CURVE, &init);
    do {
        CurveRecord r = init;
        int32_t id = 0;
        // The kind is a short in the file, so it is read into a local of that width and then
        // assigned to the record.
        int16_t kind = 0;
        uint8_t hasBspline = 0;
        uint8_t hasLocations = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        ReadColor(&r.color);
        Neu_ReadShort(&kind);
        r.kind = kind;
        Neu_ReadId(false, &r.layer);
        Neu_ReadInt(&r.meshDivisions);
        Neu_ReadFloat(&r.meshBias);
        Neu_ReadBool(&r.fileFlag);
        Neu_ReadByte(&r.engineIndex);
        // The two flags say which optional parts follow the points. If either were misread, the
        // lines of that part would be taken for the next curve.
        Neu_ReadBool(&hasBspline);
        Neu_ReadBool(&hasLocations);
        if (attributes) {
            Neu_NextLine();
            Neu_ReadId(false, &r.meshProperty);
            Neu_ReadByte(&r.orientMode);
            Neu_ReadByte(&r.offsetMode);
            for (uint8_t& f : r.releaseA) Neu_ReadBool(&f);
            for (uint8_t& f : r.releaseB) Neu_ReadBool(&f);
            Neu_NextLine();
            for (double& v : r.meshOrient) Neu_ReadReal(&v);
            Neu_NextLine();
            for (double& v : r.meshOffsetA) Neu_ReadReal(&v);
            for (double& v : r.meshOffsetB) Neu_ReadReal(&v);
        }
        Neu_NextLine();
        for (int32_t& p : r.point) Neu_ReadId(false, &p);
        // Zeroed so that knots and points the file does not give are stored as 0.
        BsplineRecord b{};
        if (hasBspline) {
            Neu_NextLine();
            ReadBspline(&b, true);
        }
        CurveMeshSegmentsRecord m{};
        if (hasLocations) {
            Neu_NextLine();
            int32_t n = 0;
            Neu_ReadInt(&n);
            // The number of entries comes from the file, so the loop also stops when the data runs
            // out.
            for (int32_t i = 0; i < n && !Neu_Exhausted(); ++i) {
                Neu_NextLine();
                int32_t word = 0;
                float bias = 0;
                float end = 0;
                Neu_ReadInt(&word);
                Neu_ReadFloat(&bias);
                Neu_ReadFloat(&end);
                // The test comes after the three reads, so an excess entry is consumed and
                // reported without being stored.
                if (i >= CURVE_MESH_SEGMENTS_MAX) {
                    Neu_ReportExcess(DBT_CURVE, id);
                    continue;
                }
                m.word[i] = word;
                m.bias[i] = bias;
                m.end[i] = end;
            }
        }
        // The decision falls after the whole curve has been read. A skipped curve must still be
        // consumed to its last line, or the next one would start in the wrong place.
        if (Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_CURVE, SET_MAIN, id)) {
            // The B-spline and mesh locations go in under the curve's own ID and before the curve.
            // If one of these stores fails, the curve is not stored without its data.
            if (hasBspline && !Neu_StoreRecord(DBT_ENGINE_CURVE, SET_MAIN, id, &b)) return false;
            if (hasLocations && !Neu_StoreRecord(DBT_CURVE_MESH_SEGMENTS, SET_MAIN, id, &m)) return false;
            if (!Neu_StoreRecord(DBT_CURVE, SET_MAIN, id, &r)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_CURVE);
    return true;
}

bool Neu_ReadOldCurves()
{
    // Files below 4.5 have no B-spline flag, and hasBspline then stays 0.
    const bool bspline = Neu_ReadFrom(4.5);
    int32_t count = 0;
    CurveRecord init;
    Ent_InitRecord(DBT_CURVE, &init);
    do {
        CurveRecord r = init;
        int32_t id = 0;
        int16_t kind = 0;
        uint8_t hasBspline = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        ReadColor(&r.color);
        Neu_ReadShort(&kind);
        r.kind = kind;
        Neu_ReadId(false, &r.layer);
        Neu_ReadInt(&r.meshDivisions);
        Neu_ReadFloat(&r.meshBias);
        if (bspline) Neu_ReadBool(&hasBspline);
        Neu_NextLine();
        for (int32_t& p : r.point) Neu_ReadId(false, &p);
        // The points are followed by 5 + 10 + 10 = 25 numbers over three lines that have no field
        // in the record. Neu_WriteCurves writes zeros in the same places.
        IgnoreInts(5);
        Neu_NextLine();
        IgnoreInts(10);
        Neu_NextLine();
        IgnoreInts(10);
        BsplineRecord b{};
        if (hasBspline) {
            Neu_NextLine();
            // The older block uses the short B-spline form, so the planar, closed and periodic
            // flags and the domain stay 0 in the stored record.
            ReadBspline(&b, false);
        }
        if (Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_CURVE, SET_MAIN, id)) {
            if (hasBspline && !Neu_StoreRecord(DBT_ENGINE_CURVE, SET_MAIN, id, &b)) return false;
            if (!Neu_StoreRecord(DBT_CURVE, SET_MAIN, id, &r)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_CURVE);
    return true;
}

void Neu_WriteCurves()
{
    // Three versions shape the output: 5.0 picks block and layout, 6.0 adds the attribute lines,
    // and 4.5 adds the B-spline flag to the older layout.
    const bool current = Neu_WriteFrom(5.0);
    const bool attributes = Neu_WriteFrom(6.0);
    const bool oldBspline = Neu_WriteFrom(4.5);
    int32_t count = 0;
    Neu_BeginBlock(current ? 571 : 471);
    for (int32_t id = Neu_NextWriteId(DBT_CURVE, 0); id != 0; id = Neu_NextWriteId(DBT_CURVE, id)) {
        CurveRecord r;
        if (!ReadMain(DBT_CURVE, id, &r)) continue;
        // Solid edges are left out of block 471. As nothing has been written for the curve yet, it
        // can be passed over here.
        if (!current && r.kind == CURVE_SOLID_EDGE) continue;
        BsplineRecord b;
        // b is filled just when this is true, and so is m for hasLocations below. Neither may be
        // used without testing its flag.
        const bool hasBspline = (current || oldBspline) && ReadMain(DBT_ENGINE_CURVE, id, &b);
        CurveMeshSegmentsRecord m;
        const bool hasLocations = current && ReadMain(DBT_CURVE_MESH_SEGMENTS, id, &m);
        Neu_WriteId(id);
        Neu_WriteShort(r.color);
        Neu_WriteShort(r.kind);
        Neu_WriteId(r.layer);
        Neu_WriteInt(r.meshDivisions);
        Neu_WriteFloat(r.meshBias);
        if (current) {
            Neu_WriteBool(r.fileFlag);
            Neu_WriteByte(r.engineIndex);
            // The flags come from the reads above and also control what is written further down,
            // so the file never announces a part that does not follow.
            Neu_WriteBool(hasBspline);
            Neu_WriteBool(hasLocations);
            Neu_EndLine();
            if (attributes) {
                Neu_WriteId(r.meshProperty);
                Neu_WriteByte(r.orientMode);
                Neu_WriteByte(r.offsetMode);
                for (uint8_t f : r.releaseA) Neu_WriteBool(f);
                for (uint8_t f : r.releaseB) Neu_WriteBool(f);
                Neu_EndLine();
                for (double v : r.meshOrient) Neu_WriteReal(v);
                Neu_EndLine();
                for (double v : r.meshOffsetA) Neu_WriteReal(v);
                for (double v : r.meshOffsetB) Neu_WriteReal(v);
                Neu_EndLine();
            }
            for (int32_t p : r.point) Neu_WriteId(p);
            Neu_EndLine();
        } else {
            if (oldBspline) Neu_WriteBool(hasBspline);
            Neu_EndLine();
            for (int32_t p : r.point) Neu_WriteId(p);
            // Zeros for the 25 numbers that Neu_ReadOldCurves skips, 5 on the line of the points
            // and 10 on each of the next two lines.
            for (int32_t i = 0; i < 5; ++i) Neu_WriteId(0);
            Neu_EndLine();
            for (int32_t line = 0; line < 2; ++line) {
                for (int32_t i = 0; i < 10; ++i) Neu_WriteId(0);
                Neu_EndLine();
            }
        }
        // Passing `current` keeps the B-spline form in step with the block number: full in 571,
        // short in 471.
        if (hasBspline) WriteBspline(b, current);
        if (hasLocations) {
            int32_t n = MeshLocationCount(m);
            if (!attributes && n >= OLD_MESH_LOCATIONS) {
                Msg_Print(MSGF_ERROR, MSG_MESH_LOCATIONS_LOST, static_cast<long>(id),
                          static_cast<long>(OLD_MESH_LOCATIONS));
                n = OLD_MESH_LOCATIONS;
            }
            Neu_WriteInt(n);
            Neu_EndLine();
            for (int32_t i = 0; i < n; ++i) {
                Neu_WriteInt(m.word[i]);
                Neu_WriteFloat(m.bias[i]);
                Neu_WriteFloat(m.end[i]);
                Neu_EndLine();
            }
        }
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_CURVE);
}

// ---------------------------------------------------------------- surfaces

namespace {

// The boundary of a boundary surface: mapping, plane, curve flags and curves in `slots` slots.
void ReadBoundaryBody(BoundaryRecord* b, int32_t slots)
{
    // This header has its own line in block 572. Block 474 mixes colour and layer into it, so
    // Neu_ReadBoundaries reads the fields itself.
    Neu_ReadByte(&b->mappingKind);
    Neu_ReadId(false, &b->mappingSurface);
    Neu_ReadId(true, &b->reserved4);
    Neu_ReadReal(&b->planeOffset);
    // The three plane vectors have a line each; the loop writes through pointers to the arrays of
    // the record.
    for (double* row : {b->planeX, b->planeY, b->planeNormal}) {
        Neu_NextLine();
        for (int32_t i = 0; i < 3; ++i) Neu_ReadReal(&row[i]);
    }
    // Flags stand 25 to a line, so a new line is taken before slots 0, 25, 50 and so on. 150 slots
    // make 6 lines.
    for (int32_t i = 0; i < slots && !Neu_Exhausted(); ++i) {
        if (i % 25 == 0) Neu_NextLine();
        uint8_t f = 0;
        Neu_ReadByte(&f);
        // Slots beyond the record are read and dropped, which keeps the curve list below at its
        // right place.
        if (i < BOUNDARY_MAX_CURVES) b->curveFlags[i] = f;
    }
    // Curve IDs stand 10 to a line, so 150 slots make 15 lines. Curve i belongs to flag i of the
    // list above, hence the same limit for both.
    for (int32_t i = 0; i < slots && !Neu_Exhausted(); ++i) {
        if (i % 10 == 0) Neu_NextLine();
        int32_t c = 0;
        Neu_ReadId(false, &c);
        if (i < BOUNDARY_MAX_CURVES) b->curve[i] = c;
    }
}

// `slots` indexes the record without a test, so it must not exceed BOUNDARY_MAX_CURVES. It must
// also be a multiple of 50, as lines are closed after every 25th flag and every 10th curve and a
// shorter last line would stay open.
void WriteBoundaryBody(const BoundaryRecord& b, int32_t slots, bool withHeader)
{
    // Neu_WriteBoundaries passes false because it has already written these fields in the order of
    // block 474.
    if (withHeader) {
        Neu_WriteByte(b.mappingKind);
        Neu_WriteId(b.mappingSurface);
        Neu_WriteId(b.reserved4);
        Neu_WriteReal(b.planeOffset);
        Neu_EndLine();
    }
    for (const double* row : {b.planeX, b.planeY, b.planeNormal}) {
        for (int32_t i = 0; i < 3; ++i) Neu_WriteReal(row[i]);
        Neu_EndLine();
    }
    for (int32_t i = 0; i < slots; ++i) {
        Neu_WriteByte(b.curveFlags[i]);
        if (i % 25 == 24) Neu_EndLine();
    }
    for (int32_t i = 0; i < slots; ++i) {
        Neu_WriteId(b.curve[i]);
        if (i % 10 == 9) Neu_EndLine();
    }
}

// The curves of b past the first `slots`, which a file of fewer slots cannot carry.
int32_t CurvesPast(const BoundaryRecord& b, int32_t slots)
{
    // A curve of 0 is an empty slot and is not counted. When `slots` covers the whole record the
    // loop does not run and the result is 0.
    int32_t n = 0;
    for (int32_t i = slots; i < BOUNDARY_MAX_CURVES; ++i) n += b.curve[i] != 0 ? 1 : 0;
    return n;
}

// Names the boundaries whose curves past a file's slots were not written, with their count.
void NameCurvesNotWritten(int32_t boundaries, int64_t curves, int32_t slots)
{
    // Without this, a file that lost nothing would still produce a loss message.
    if (boundaries == 0) return;
    Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                  "%ld Boundar(ies) hold %lld curve(s) past the %ld a neutral file of this version holds: those "
                  "curves are not written.",
                  static_cast<long>(boundaries), static_cast<long long>(curves), static_cast<long>(slots));
}

}  // namespace

bool Neu_ReadSurfaces()
{
    // The surface layout grew in steps: mesh attributes at 6.0, mesh size and refine ratio at 7.0,
    // and the list of underlying surfaces at 7.1.
    const bool attributes = Neu_ReadFrom(6.0);
    const bool floats = Neu_ReadFrom(7.0);
    const bool integerList = Neu_ReadFrom(7.1);
    NeutralReadContext* c = Neu_ReadState();
    int32_t count = 0;
    SurfaceRecord init;
    Ent_InitRecord(DBT_SURFACE, &init);
    do {
        SurfaceRecord r = init;
        int32_t id = 0;
        int16_t kind = 0;
        uint8_t hasList = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        ReadColor(&r.color);
        Neu_ReadShort(&kind);
        r.kind = kind;
        Neu_ReadId(false, &r.layer);
        Neu_ReadByte(&r.divisionsS);
        Neu_ReadByte(&r.divisionsT);
        Neu_ReadBool(&hasList);
        Neu_ReadBool(&r.underlying);
        Neu_ReadByte(&r.engineIndex);
        if (attributes) {
            Neu_NextLine();
            Neu_ReadId(false, &r.meshProperty);
            Neu_ReadReal(&r.meshOffset);
            if (floats) {
                Neu_ReadFloat(&r.meshSize);
                Neu_ReadFloat(&r.refineRatio);
            }
            Neu_NextLine();
            Neu_ReadByte(&r.meshApproach);
            for (int32_t& p : r.meshCorner) Neu_ReadId(false, &p);
        }
        Neu_NextLine();
        int32_t lines = 0;
        Neu_ReadInt(&lines);
        // Decided before the body is read, because the boundary, its surface list and the hard
        // points are stored while reading. Storing depends on this value, but reading does not, so
        // a skipped surface is still consumed in full.
        const bool store = Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_SURFACE, SET_MAIN, id);
        if (r.kind == SURF_BOUNDARY) {
            BoundaryRecord b{};
            // A count beyond any layout is read only as far as the file goes.
            const int64_t stated = lines > 4 ? (static_cast<int64_t>(lines) - 4) * 50 / 7 : 0;
            // Neu_WriteSurfaces states 4 + slots / 25 + slots / 10 lines, where 4 is the header
            // and three plane rows. For 150 slots that is 4 + 6 + 15 = 25, and (25 - 4) * 50 / 7
            // gives 150 again. The product is formed in 64 bits because a large stated count would
            // overflow 32.
            const int32_t slots = static_cast<int32_t>(std::min<int64_t>(stated, INT32_MAX));
            Neu_NextLine();
            ReadBoundaryBody(&b, slots);
            // The boundary shares the ID of its surface and is stored first, so a failure here
            // leaves no surface without its boundary.
            if (store && !Neu_StoreRecord(DBT_BOUNDARY, SET_MAIN, id, &b)) return false;
            if (integerList) {
                // The boundary's underlying surfaces, one a line, up to a value of 0 or less.
                if (store) Db_DeleteSet(DBT_BOUNDARY_SURFACES, id);
                // The entries get the keys 1, 2, 3 and so on in a set numbered by the surface ID.
                // That set has just been emptied, so a shorter list leaves no entries of an
                // earlier one behind.
                for (int32_t k = 1; !Neu_Exhausted(); ++k) {
                    Neu_NextLine();
                    BoundarySurfaceEntry e{0};
                    Neu_ReadId(false, &e.surface);
                    // A truncated file also ends the list, before a value from an incomplete line
                    // can be stored.
                    if (e.surface <= 0 || c->truncated) break;
                    if (store && !Neu_StoreRecord(DBT_BOUNDARY_SURFACES, id, k, &e)) return false;
                }
            }
        } else if (r.kind != SURF_SOLID_FACE && lines > 0) {
            // A plain surface states 2 lines, one of flags and one of curves. A solid face states
            // 0 and has neither.
            Neu_NextLine();
            for (uint8_t& f : r.reversed) Neu_ReadBool(&f);
            Neu_NextLine();
            for (int32_t& cv : r.curve) Neu_ReadId(false, &cv);
        }
        if (hasList) {
            Neu_NextLine();
            int32_t k = 0;
            Neu_ReadInt(&k);
            // Zeroed because 0 marks an empty slot; Neu_WriteSurfaces counts the other slots as
            // hard points.
            HardPointsRecord h{};
            for (int32_t i = 0; i < k && !Neu_Exhausted(); ++i) {
                Neu_NextLine();
                int32_t p = 0;
                Neu_ReadId(false, &p);
                // Points past the last slot are consumed and reported, so the reader still reaches
                // the end of the list.
                if (i < HARD_POINT_SLOTS) h.point[i] = p;
                else Neu_ReportExcess(DBT_SURFACE, id);
            }
            if (store && k > 0 && !Neu_StoreRecord(DBT_HARD_POINTS, SET_MAIN, id, &h)) return false;
        }
        if (store) {
            // The surface is stored after its boundary and hard points, and counted once it is in.
            if (!Neu_StoreRecord(DBT_SURFACE, SET_MAIN, id, &r)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_SURFACE);
    return true;
}

// The older layout has no line count and no optional parts: flags and curves follow for every
// surface, whatever its kind.
bool Neu_ReadOldSurfaces()
{
    int32_t count = 0;
    SurfaceRecord init;
    Ent_InitRecord(DBT_SURFACE, &init);
    do {
        SurfaceRecord r = init;
        int32_t id = 0;
        int16_t kind = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        ReadColor(&r.color);
        Neu_ReadShort(&kind);
        r.kind = kind;
        Neu_ReadId(false, &r.layer);
        Neu_ReadByte(&r.divisionsS);
        Neu_ReadByte(&r.divisionsT);
        Neu_NextLine();
        for (uint8_t& f : r.reversed) Neu_ReadBool(&f);
        Neu_NextLine();
        for (int32_t& cv : r.curve) Neu_ReadId(false, &cv);
        if (!StoreMain(DBT_SURFACE, id, offsetOk, &r, &count)) return false;
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_SURFACE);
    return true;
}

void Neu_WriteSurfaces()
{
    const bool current = Neu_WriteFrom(5.0);
    const bool attributes = Neu_WriteFrom(6.0);
    const bool floats = Neu_WriteFrom(7.0);
    const bool integerList = Neu_WriteFrom(7.1);
    // Below 7.1 a boundary has 150 slots. Curves past them are counted while writing and named at
    // the end.
    const int32_t slots = integerList ? BOUNDARY_MAX_CURVES : OLD_BOUNDARY_SLOTS;
    int32_t count = 0, cutBoundaries = 0;
    int64_t cutCurves = 0;
    Neu_BeginBlock(current ? 572 : 472);
    for (int32_t id = Neu_NextWriteId(DBT_SURFACE, 0); id != 0; id = Neu_NextWriteId(DBT_SURFACE, id)) {
        SurfaceRecord r;
        if (!ReadMain(DBT_SURFACE, id, &r)) continue;
        // Solid faces and boundary surfaces are left out of block 472. For an older file,
        // Neu_WriteBoundaries puts the boundary into block 474 with the colour and layer of its
        // surface.
        if (!current && (r.kind == SURF_SOLID_FACE || r.kind == SURF_BOUNDARY)) continue;
        Neu_WriteId(id);
        Neu_WriteShort(r.color);
        Neu_WriteShort(r.kind);
        Neu_WriteId(r.layer);
        Neu_WriteByte(r.divisionsS);
        Neu_WriteByte(r.divisionsT);
        if (!current) {
            Neu_EndLine();
            for (uint8_t f : r.reversed) Neu_WriteBool(f);
            Neu_EndLine();
            for (int32_t cv : r.curve) Neu_WriteId(cv);
            Neu_EndLine();
            // The older record is complete here, and the `continue` skips the increment at the end
            // of the loop, so it is counted on the spot.
            ++count;
            continue;
        }
        // The hard points are counted before the first line is finished, because that line says
        // whether a list follows. h is filled only if the read succeeds; otherwise `hard` stays 0
        // and h is not used again.
        HardPointsRecord h;
        int32_t hard = 0;
        if (ReadMain(DBT_HARD_POINTS, id, &h))
            for (int32_t p : h.point) hard += p != 0 ? 1 : 0;
        Neu_WriteBool(hard > 0);
        Neu_WriteBool(r.underlying);
        Neu_WriteByte(r.engineIndex);
        Neu_EndLine();
        if (attributes) {
            Neu_WriteId(r.meshProperty);
            Neu_WriteReal(r.meshOffset);
            if (floats) {
                Neu_WriteFloat(r.meshSize);
                Neu_WriteFloat(r.refineRatio);
            }
            Neu_EndLine();
            Neu_WriteByte(r.meshApproach);
            for (int32_t p : r.meshCorner) Neu_WriteId(p);
            Neu_EndLine();
        }
        // Zeroed so that a boundary surface whose boundary record cannot be read still gets a body
        // of full length, made of empty slots.
        BoundaryRecord b{};
        const bool boundary = r.kind == SURF_BOUNDARY;
        if (boundary) ReadMain(DBT_BOUNDARY, id, &b);
        // The line count of the body, from which Neu_ReadSurfaces works out the slots. A boundary
        // with 150 slots gives 4 + 6 + 15 = 25, a plain surface 2 and a solid face 0. A change
        // here needs the matching change in the reader.
        Neu_WriteInt(r.kind == SURF_SOLID_FACE ? 0 : boundary ? 4 + slots / 25 + slots / 10 : 2);
        Neu_EndLine();
        if (boundary) {
            WriteBoundaryBody(b, slots, true);
            // Slots that hold a curve but lie beyond the layout are added up for the message after
            // the block.
            if (const int32_t past = CurvesPast(b, slots)) {
                ++cutBoundaries;
                cutCurves += past;
            }
            if (integerList) {
                for (int32_t k = Db_NextId(0, DBT_BOUNDARY_SURFACES, DB_SEEK_AT_OR_AFTER, id, 1, 1); Neu_ValidId(k);
                     k = Db_NextId(0, DBT_BOUNDARY_SURFACES, DB_SEEK_NEXT, id, k, 1)) {
                    BoundarySurfaceEntry e{0};
                    int32_t rid = k;
                    // A value of 0 or less must not be written, since the reader would take it for
                    // the end of the list and misread what follows.
                    if (!Db_Read(rid, &e, id) || e.surface <= 0) continue;
                    Neu_WriteId(e.surface);
                    Neu_EndLine();
                }
                // The end mark is needed even when the boundary has no underlying surfaces,
                // because the list has no count in front of it.
                Neu_WriteInt(-1);
                Neu_EndLine();
            }
        } else if (r.kind != SURF_SOLID_FACE) {
            for (uint8_t f : r.reversed) Neu_WriteBool(f);
            Neu_EndLine();
            for (int32_t cv : r.curve) Neu_WriteId(cv);
            Neu_EndLine();
        }
        // Empty slots are left out, so points in slots 0 and 2 are written one after the other and
        // come back in slots 0 and 1. The count was taken with the same test and therefore matches
        // the lines.
        if (hard > 0) {
            Neu_WriteInt(hard);
            Neu_EndLine();
            for (int32_t p : h.point) {
                if (p == 0) continue;
                Neu_WriteId(p);
                Neu_EndLine();
            }
        }
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_SURFACE);
    NameCurvesNotWritten(cutBoundaries, cutCurves, slots);
}

// ---------------------------------------------------------------- volumes and boundaries of older files

bool Neu_ReadVolumes()
{
    int32_t count = 0;
    VolumeRecord init;
    Ent_InitRecord(DBT_VOLUME, &init);
    do {
        VolumeRecord r = init;
        int32_t id = 0;
        int16_t kind = 0;
        Neu_ReadId(false, &id);
        ReadColor(&r.color);
        Neu_ReadShort(&kind);
        r.kind = kind;
        Neu_ReadId(false, &r.layer);
        Neu_NextLine();
        // The flags of all faces stand on one line, face by face, followed by a line with all
        // surfaces.
        for (auto& face : r.faceOrient)
            for (uint8_t& f : face) Neu_ReadBool(&f);
        Neu_NextLine();
        for (int32_t& s : r.surface) Neu_ReadId(false, &s);
        if (Neu_ValidId(id)) {
            // Volumes are parked in set ID_MAX and not put into the main set.
            // Neu_ConvertOldVolumes later moves them and settles clashes of IDs, so there is no
            // skip test here.
            if (!Neu_StoreRecord(DBT_VOLUME, ID_MAX, id, &r)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_VOLUME);
    return true;
}

void Neu_WriteVolumes()
{
    // Block 473 belongs to files below 5.0; for later versions nothing is written, not even an
    // empty block.
    if (Neu_WriteFrom(5.0)) return;
    int32_t count = 0;
    Neu_BeginBlock(473);
    for (int32_t id = Neu_NextWriteId(DBT_VOLUME, 0); id != 0; id = Neu_NextWriteId(DBT_VOLUME, id)) {
        VolumeRecord r;
        if (!ReadMain(DBT_VOLUME, id, &r)) continue;
        Neu_WriteId(id);
        Neu_WriteShort(r.color);
        Neu_WriteShort(r.kind);
        Neu_WriteId(r.layer);
        Neu_EndLine();
        for (const auto& face : r.faceOrient)
            for (uint8_t f : face) Neu_WriteBool(f);
        Neu_EndLine();
        for (int32_t s : r.surface) Neu_WriteId(s);
        Neu_EndLine();
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_VOLUME);
}

bool Neu_ReadBoundaries()
{
    NeutralReadContext* c = Neu_ReadState();
    // The colour and layer are parked just for files below 5.0, where a surface has yet to be made
    // for the boundary.
    const bool park = !Neu_ReadFrom(5.0);
    int32_t count = 0;
    do {
        BoundaryRecord b{};
        ParkedBoundary p{};
        int32_t id = 0;
        Neu_ReadId(false, &id);
        ReadColor(&p.color);
        Neu_ReadByte(&b.mappingKind);
        Neu_ReadId(false, &p.layer);
        Neu_ReadId(false, &b.mappingSurface);
        Neu_ReadId(true, &b.reserved4);
        Neu_ReadReal(&b.planeOffset);
        for (double* row : {b.planeX, b.planeY, b.planeNormal}) {
            Neu_NextLine();
            for (int32_t i = 0; i < 3; ++i) Neu_ReadReal(&row[i]);
        }
        // The fixed 150 slots are stored without a test against the record, so BOUNDARY_MAX_CURVES
        // must not fall below 150.
        for (int32_t i = 0; i < OLD_BOUNDARY_SLOTS; ++i) {
            if (i % 25 == 0) Neu_NextLine();
            Neu_ReadByte(&b.curveFlags[i]);
        }
        for (int32_t i = 0; i < OLD_BOUNDARY_SLOTS; ++i) {
            if (i % 10 == 0) Neu_NextLine();
            Neu_ReadId(false, &b.curve[i]);
        }
        if (Neu_ValidId(id)) {
            // Parked in set ID_MAX like the volumes, until Neu_ConvertOldBoundaries has found an
            // ID for it in the main set.
            if (!Neu_StoreRecord(DBT_BOUNDARY, ID_MAX, id, &b)) return false;
            // BoundaryRecord has no place for colour and layer, so they wait under the same ID in
            // the scratch set. The conversion walks these entries, not the boundaries, to make the
            // surfaces.
            if (park && c->orderScratchSet >= 1 && !Neu_StoreRecord(DBT_ID_ORDER, c->orderScratchSet, id, &p))
                return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_BOUNDARY);
    return true;
}

void Neu_WriteBoundaries()
{
    if (Neu_WriteFrom(5.0)) return;
    int32_t count = 0, cutBoundaries = 0;
    int64_t cutCurves = 0;
    Neu_BeginBlock(474);
    for (int32_t id = Neu_NextWriteId(DBT_BOUNDARY, 0); id != 0; id = Neu_NextWriteId(DBT_BOUNDARY, id)) {
        BoundaryRecord b;
        if (!ReadMain(DBT_BOUNDARY, id, &b)) continue;
        // In present form the colour and layer belong to the surface with the boundary's ID.
        // Without such a surface both are written as 0.
        SurfaceRecord s{};
        const bool surface = ReadMain(DBT_SURFACE, id, &s);
        Neu_WriteId(id);
        Neu_WriteShort(surface ? s.color : 0);
        Neu_WriteByte(b.mappingKind);
        Neu_WriteId(surface ? s.layer : 0);
        Neu_WriteId(b.mappingSurface);
        Neu_WriteId(b.reserved4);
        Neu_WriteReal(b.planeOffset);
        Neu_EndLine();
        // The header is left out because its fields have just been written, with the colour and
        // layer among them.
        WriteBoundaryBody(b, OLD_BOUNDARY_SLOTS, false);
        if (const int32_t past = CurvesPast(b, OLD_BOUNDARY_SLOTS)) {
            ++cutBoundaries;
            cutCurves += past;
        }
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_BOUNDARY);
    NameCurvesNotWritten(cutBoundaries, cutCurves, OLD_BOUNDARY_SLOTS);
}

namespace {

// Searches the main set from ID 1 upwards. A result of 0 means that no valid ID is left, which
// TwoPasses treats as a failure.
int32_t FirstFree(int32_t type)
{
    const int32_t id = Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    return Neu_ValidId(id) ? id : 0;
}

// The two passes over parked records: first those whose ID is free in the main set of `taken`,
// then the rest, which move to the first free ID. `move` stores one under its target ID.
template <typename Move> bool TwoPasses(int32_t parkedType, int32_t parkedSet, int32_t taken, Move move)
{
    // With IDs 1 to 5 taken and 5 and 6 parked, a single pass would move 5 to 6 and so drive 6 to
    // 7. In two passes 6 keeps its ID first and 5 then goes to 7, so as few records as possible
    // change their ID.
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t id = Db_NextId(0, parkedType, DB_SEEK_AT_OR_AFTER, parkedSet, 1, 1); Neu_ValidId(id);
             id = Db_NextId(0, parkedType, DB_SEEK_NEXT, parkedSet, id, 1)) {
            // Looked up afresh for each record, as `move` adds to the same set. `move` must store
            // a record of type `taken` under the target, or the next search would return that ID
            // again.
            const bool used = Db_RecordExists(taken, SET_MAIN, id);
            if (pass == 0 && used) continue;
            const int32_t target = used ? FirstFree(taken) : id;
            if (target == 0) return false;
            if (!move(id, target)) return false;
            int32_t rid = id;
            // Removing the moved record leaves the second pass with just the clashing ones. The
            // walk then goes on from an ID that no longer has a record, so the seek must work from
            // the number alone.
            Db_Delete(parkedType, rid, parkedSet);
        }
    }
    return true;
}

}  // namespace

bool Neu_ConvertOldBoundaries()
{
    NeutralReadContext* c = Neu_ReadState();
    const int32_t orderSet = c->orderScratchSet;
    bool ok = true;
    if (orderSet >= 1) {
        // A boundary and its surface share an ID, and the surfaces decide whether it is free. A
        // parked boundary 5 thus gives way if a surface 5 exists.
        ok = TwoPasses(DBT_ID_ORDER, orderSet, DBT_SURFACE, [&](int32_t id, int32_t target) {
            ParkedBoundary p{};
            int32_t rid = id;
            Db_Read(rid, &p, orderSet);
            BoundaryRecord b;
            rid = id;
            // A parked boundary that cannot be read is passed over and its surface is still made;
            // a failed store ends the conversion.
            if (Db_Read(rid, &b, ID_MAX) && !Neu_StoreRecord(DBT_BOUNDARY, SET_MAIN, target, &b)) return false;
            SurfaceRecord s;
            // The older file gives just colour and layer for this surface, so the rest comes from
            // the defaults.
            Ent_InitRecord(DBT_SURFACE, &s);
            s.kind = SURF_BOUNDARY;
            s.color = p.color;
            s.layer = p.layer;
            return Neu_StoreRecord(DBT_SURFACE, SET_MAIN, target, &s);
        });
        Db_DeleteSet(DBT_ID_ORDER, orderSet);
    }
    // The moves copy the boundaries out of the parking set without deleting them there. The set is
    // emptied here whether or not the conversion succeeded.
    Db_DeleteSet(DBT_BOUNDARY, ID_MAX);
    return ok;
}

bool Neu_ConvertOldVolumes()
{
    // Free IDs are judged by the solid volume entries, not by the volume records, because both are
    // stored under the same target.
    const bool ok = TwoPasses(DBT_VOLUME, ID_MAX, DBT_SOLID_VOLUME, [](int32_t id, int32_t target) {
        VolumeRecord v;
        int32_t rid = id;
        // An unreadable volume reports success, so that TwoPasses drops it and goes on with the
        // others.
        if (!Db_Read(rid, &v, ID_MAX)) return true;
        const SolidVolumeEntry e{SOLID_VOLUME_KIND_VOLUME, 0};
        return Neu_StoreRecord(DBT_VOLUME, SET_MAIN, target, &v) &&
               Neu_StoreRecord(DBT_SOLID_VOLUME, SET_MAIN, target, &e);
    });
    // Clears whatever a failed conversion left parked; after a success the set has already been
    // emptied one record at a time.
    Db_DeleteSet(DBT_VOLUME, ID_MAX);
    return ok;
}

// ---------------------------------------------------------------- text

bool Neu_ReadText()
{
    int32_t count = 0;
    TextRecord init;
    Ent_InitRecord(DBT_TEXT, &init);
    do {
        TextRecord r = init;
        int32_t id = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        ReadColor(&r.textColor);
        ReadColor(&r.backgroundColor);
        ReadColor(&r.borderColor);
        Neu_ReadByte(&r.font);
        Neu_ReadId(false, &r.layer);
        Neu_NextLine();
        Neu_ReadBool(&r.modelText);
        Neu_ReadByte(&r.justifyH);
        Neu_ReadByte(&r.justifyV);
        Neu_ReadBool(&r.allViews);
        Neu_ReadId(false, &r.view);
        Neu_ReadBool(&r.drawPointer);
        Neu_ReadBool(&r.drawBorder);
        Neu_NextLine();
        for (double& v : r.origin) Neu_ReadReal(&v);
        Neu_NextLine();
        for (double& v : r.pointer) Neu_ReadReal(&v);
        Neu_NextLine();
        // The text takes a varying number of lines, so it stands last in the record and its
        // reading is left to Neu_ReadTextLines, limited to TEXT_MAX_CHARS.
        Neu_ReadTextLines(r.text, TEXT_MAX_CHARS);
        if (!StoreMain(DBT_TEXT, id, offsetOk, &r, &count)) return false;
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_TEXT);
    return true;
}

void Neu_WriteText()
{
    int32_t count = 0;
    // Text has one layout for all versions, so neither the block number nor the fields depend on
    // the file version.
    Neu_BeginBlock(475);
    for (int32_t id = Neu_NextWriteId(DBT_TEXT, 0); id != 0; id = Neu_NextWriteId(DBT_TEXT, id)) {
        TextRecord r;
        if (!ReadMain(DBT_TEXT, id, &r)) continue;
        Neu_WriteId(id);
        Neu_WriteShort(r.textColor);
        Neu_WriteShort(r.backgroundColor);
        Neu_WriteShort(r.borderColor);
        Neu_WriteByte(r.font);
        Neu_WriteId(r.layer);
        Neu_EndLine();
        Neu_WriteBool(r.modelText);
        Neu_WriteByte(r.justifyH);
        Neu_WriteByte(r.justifyV);
        Neu_WriteBool(r.allViews);
        Neu_WriteId(r.view);
        Neu_WriteBool(r.drawPointer);
        Neu_WriteBool(r.drawBorder);
        Neu_EndLine();
        for (double v : r.origin) Neu_WriteReal(v);
        Neu_EndLine();
        for (double v : r.pointer) Neu_WriteReal(v);
        Neu_EndLine();
        // The stored text may fill all TEXT_MAX_CHARS characters and then has no terminator. The
        // copy is one character longer and ends it, so Neu_WriteTextLines cannot run past the
        // field.
        char text[TEXT_MAX_CHARS + 1];
        std::memcpy(text, r.text, TEXT_MAX_CHARS);
        text[TEXT_MAX_CHARS] = '\0';
        Neu_WriteTextLines(text);
        Neu_EndLine();
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_TEXT);
}
