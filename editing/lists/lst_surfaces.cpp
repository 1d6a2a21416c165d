// The surface listing: kind, colour, divisions, edge curves, layer and volume count, then the
// mesh attributes and hard points; boundary surfaces with their loops and underlying surfaces.
#include "editing/lists/lst_surfaces.h"

#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_messages.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"

namespace {

// Sorts the surfaces and prints each as a block of lines. SurfaceKey reads the values to sort by,
// and Lst_SurfaceBlock then prints the surface, passing boundary surfaces to
// Lst_BoundarySurfaceBlock, which adds their loops and underlying surfaces. Both paths end with
// the hard points and an empty line. The menu listing works on set 1, while the block functions
// take the set as a parameter; underlying surfaces and face facets are instead read from a set
// numbered by the surface ID.
constexpr int32_t IDD_SURFACE_OPTIONS = 212;
constexpr int32_t MSG_SURFACE_HEADING = 21046, MSG_MAIN = 21047, MSG_BEZIER = 21048, MSG_SURFACE_PROPERTY = 22376,
                  MSG_APPROACH = 22546, MSG_BOUNDARY = 21066, MSG_MAIN_LOOP = 21067, MSG_HOLE = 21068,
                  MSG_LOOP_LINE = 21069, MSG_UNDERLYING = 22800, MSG_UNDERLYING_LINE = 22799, MSG_HARD_POINTS = 22066,
                  MSG_HARD_POINT_LINE = 22067;
// The facet records of a solid face: record 1 of the set named by the surface; its first value.
constexpr int32_t DBT_FACE_FACETS = 43;
// Bounds the scan for a full record, which has no zero slot to end it; 150 slots make 25 rows of
// six.
constexpr int32_t HARD_POINTS_MAX = 150;

// The record type T must suit the entity type given, as nothing here checks it. Returns false when
// the read fails, and callers must then not rely on *r.
template <typename T> bool ReadSurfaceRecordIn(int32_t type, int32_t set, int32_t id, T* r)
{
    int32_t key = id;
    return Db_ReadAs(type, key, r, set);
}

// Holds the text by value, so six or more IDs can be used in one print call without sharing a
// buffer. A 32-bit number needs at most 11 characters and the NUL.
struct IdText {
    char s[16];
};
IdText IdOf(int32_t id)
{
    IdText t{};
    // ID 0 means none and gives an empty text, so its column prints blank.
    if (id != 0) std::snprintf(t.s, sizeof t.s, "%ld", static_cast<long>(id));
    return t;
}

const char* SurfaceEngineName(uint8_t index) { return index == 0 ? "Parasolid" : index == 1 ? "ACIS" : "Untitled"; }

// Leaves *out untouched when the surface can't be read or the key has no case.
void SurfaceKey(int32_t id, int32_t key, LstKey* out)
{
    SurfaceRecord s;
    if (!ReadSurfaceRecordIn(DBT_SURFACE, 1, id, &s)) return;
    switch (key) {
    case SORT_COLOR: *out = {true, false, s.color, 0.0}; break;
    case SORT_LAYER: *out = {true, false, s.layer, 0.0}; break;
    case SORT_TYPE: *out = {true, false, s.kind, 0.0}; break;
    case SORT_MIN_ID: {
        int32_t least = 0;
        // least is 0 until a curve is found, and zero slots are ignored: curves 0, 40, 12, 0 give
        // 12. With no curve at all the key becomes 99999999, which ranks above ordinary IDs.
        auto take = [&least](int32_t c) {
            if (c != 0 && (least == 0 || c < least)) least = c;
        };
        // A boundary surface has its curves in a separate record, not in the surface record.
        if (s.kind == SURF_BOUNDARY) {
            BoundaryRecord b;
            if (ReadSurfaceRecordIn(DBT_BOUNDARY, 1, id, &b))
                for (int32_t c : b.curve) take(c);
        } else {
            for (int32_t c : s.curve) take(c);
        }
        *out = {true, false, least == 0 ? 99999999 : least, 0.0};
        break;
    }
    case SORT_X:
    case SORT_Y:
    case SORT_Z: {
        double p[3] = {0.0, 0.0, 0.0};
        if (s.kind == SURF_BOUNDARY) {
            BoundaryRecord b{};
            // An empty record makes Lst_BoundaryReferencePoint return the origin, so the surface
            // still gets a key.
            if (!ReadSurfaceRecordIn(DBT_BOUNDARY, 1, id, &b)) b = BoundaryRecord{};
            Lst_BoundaryReferencePoint(b, p);
        } else {
            SurfaceDefinition* d = nullptr;
            // Without a definition there is no point to sort by, and *out stays as it was.
            if (!Surf_LoadDefinition(nullptr, id, &s, &d, false, false, false) || d == nullptr) break;
            // Takes the middle of the parameter range as the surface's position. The definition
            // was loaded only for this and must be freed afterwards.
            Surf_EvalDefinition(d, true, 0.5, 0.5, p);
            Surf_FreeDefinition(&d);
        }
        *out = {true, true, 0, Lst_CoordinateKey(p[0], p[1], p[2], Lst_SortOptions().listCsys, key)};
        break;
    }
    default: break;
    }
}

const char* KindText(int32_t kind)
{
    switch (kind) {
    case SURF_BILINEAR: return "Bilinear";
    case SURF_RULED: return "Ruled";
    case SURF_REVOLVED: return "Revolve";
    case SURF_COONS: return "Coons";
    case SURF_SOLID_FACE: return "Face";
    default: return "Bezier";
    }
}

const char* ApproachText(uint8_t approach)
{
    static const char* const kTexts[] = {"",
                                         "Free - Parametric",
                                         "Free - Planar Projection",
                                         "Mapped - Four Corner",
                                         "Mapped - Three Corner",
                                         "Mapped - Three Corner Fan",
                                         "Matched - Linked to Surface",
                                         "Fast Tri - Parametric",
                                         "Fast Tri - Planar Projection"};
    // Codes above 8 share the text of code 6.
    return approach <= 8 ? kTexts[approach] : "Matched - Linked to Surface";
}

// The six columns of a loop line: curve IDs with "R" or a blank; unfilled columns are empty.
struct LoopLine {
    IdText id[6];
    char flag[6];
    // Counts the filled columns and is also the next free index, so a row must be printed once it
    // reaches 6.
    int32_t used;
};

void PrintLoopLine(LoopLine* l)
{
    // Clears the columns left over from the previous row, then resets the count so the caller can
    // start filling again.
    for (int32_t i = l->used; i < 6; ++i) {
        l->id[i] = IdText{};
        l->flag[i] = ' ';
    }
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_LOOP_LINE, l->id[0].s, l->flag[0], l->id[1].s, l->flag[1], l->id[2].s, l->flag[2],
                l->id[3].s, l->flag[3], l->id[4].s, l->flag[4], l->id[5].s, l->flag[5]);
    l->used = 0;
}

// The underlying surfaces live in the set named by the surface, whichever set is listed.
void PrintUnderlying(int32_t surfaceId)
{
    // Looks for an entry first, so the heading is not printed for a surface that has none.
    const int32_t first = Db_NextId(0, DBT_BOUNDARY_SURFACES, DB_SEEK_AT_OR_AFTER, surfaceId, ID_MIN, 1);
    if (Id_IsNone(first)) return;
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_UNDERLYING);
    IdText row[6];
    int32_t used = 0;
    for (int32_t id = first; !Id_IsNone(id);) {
        BoundarySurfaceEntry e{};
        // An entry that can't be read still takes a column, left blank.
        if (!ReadSurfaceRecordIn(DBT_BOUNDARY_SURFACES, surfaceId, id, &e)) e.surface = 0;
        row[used++] = IdOf(e.surface);
        // The next ID is fetched before the row test, so the last row is printed even when it is
        // short: eight entries give rows of six and two.
        id = Db_NextId(0, DBT_BOUNDARY_SURFACES, DB_SEEK_NEXT, surfaceId, id, 1);
        if (used == 6 || Id_IsNone(id)) {
            for (int32_t i = used; i < 6; ++i) row[i] = IdText{};
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_UNDERLYING_LINE, row[0].s, row[1].s, row[2].s, row[3].s, row[4].s,
                        row[5].s);
            used = 0;
        }
    }
}

}  // namespace

// Gives the start of the first curve that can be read and evaluated, passing over empty slots and
// failures. A reversed curve starts at its parameter 1.0 end. If no curve works, the result is the
// origin.
void Lst_BoundaryReferencePoint(const BoundaryRecord& b, double out[3])
{
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES; ++i) {
        if (b.curve[i] == 0) continue;
        CurveRecord c;
        BsplineRecord s{};
        if (!ReadSurfaceRecordIn(DBT_CURVE, 1, b.curve[i], &c)) continue;
        if (c.kind == CURVE_BSPLINE && !ReadSurfaceRecordIn(DBT_ENGINE_CURVE, 1, b.curve[i], &s)) s = BsplineRecord{};
        if (Curve_EvalPoint(&c, &s, (b.curveFlags[i] & BND_REVERSED) != 0 ? 1.0 : 0.0, out)) return;
    }
    out[0] = out[1] = out[2] = 0.0;
}

// Prints an empty line, the titles and a rule, which matches the 3 heading lines given to
// List_Begin; change both together.
void Lst_SurfaceHeading(int32_t, int32_t)
{
    Msg_PrintText(MSGF_NEWLINE, 0, "%s", "");
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_SURFACE_HEADING);
    char line[96];
    std::memset(line, '_', 95);
    line[95] = '\0';
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s", line);
}

void Lst_SurfaceMeshLocations(int32_t set, int32_t surfaceId)
{
    HardPointsRecord h;
    if (!ReadSurfaceRecordIn(DBT_HARD_POINTS, set, surfaceId, &h)) return;
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_HARD_POINTS);
    // Points fill the slots from the front, so a zero in a row's first slot ends the list. Eight
    // points print rows starting at slots 0 and 6, and the scan stops at 12.
    for (int32_t first = 0; first < HARD_POINTS_MAX && h.point[first] != 0; first += 6) {
        IdText p[6];
        for (int32_t k = 0; k < 6; ++k) p[k] = IdOf(first + k < HARD_POINTS_MAX ? h.point[first + k] : 0);
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_HARD_POINT_LINE, p[0].s, p[1].s, p[2].s, p[3].s, p[4].s, p[5].s);
    }
}

void Lst_BoundarySurfaceBlock(int32_t set, int32_t surfaceId, const SurfaceRecord& s)
{
    BoundaryRecord b;
    if (!ReadSurfaceRecordIn(DBT_BOUNDARY, set, surfaceId, &b)) return;
    const IdText map = IdOf(b.mappingSurface);
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_BOUNDARY, static_cast<long>(surfaceId), "Boundary", static_cast<unsigned>(s.color),
                Shell_EntityTypeName(b.mappingKind == 0 ? DBT_CURVE : DBT_SURFACE), map.s, static_cast<long>(s.layer));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_MAIN_LOOP);
    LoopLine line{};
    // The first empty slot ends the curves of all loops.
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && b.curve[i] != 0; ++i) {
        // The first curve needs no hole heading, because the main loop heading is already printed.
        // For later loops an unfinished row is printed first, so it stays above the heading.
        if (i > 0 && (b.curveFlags[i] & BND_LOOP_FIRST) != 0) {
            if (line.used > 0) PrintLoopLine(&line);
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_HOLE);
        }
        line.id[line.used] = IdOf(b.curve[i]);
        line.flag[line.used] = (b.curveFlags[i] & BND_REVERSED) != 0 ? 'R' : ' ';
        ++line.used;
        // A row ends when it is full or its loop ends. A loop of exactly six curves prints once,
        // since the count is back at 0 afterwards.
        if (line.used == 6 || (b.curveFlags[i] & BND_LOOP_LAST) != 0) PrintLoopLine(&line);
    }
    // Prints the remaining curves if the last one did not carry the loop end flag.
    if (line.used > 0) PrintLoopLine(&line);
    PrintUnderlying(surfaceId);
    Lst_SurfaceMeshLocations(set, surfaceId);
    Msg_PrintText(MSGF_NEWLINE, 0, "%s", "");
}

void Lst_SurfaceBlock(int32_t set, int32_t surfaceId)
{
    SurfaceRecord s;
    if (!ReadSurfaceRecordIn(DBT_SURFACE, set, surfaceId, &s)) return;
    if (s.kind == SURF_BOUNDARY) {
        Lst_BoundarySurfaceBlock(set, surfaceId, s);
        return;
    }
    IdText c[6];
    char r[6];
    for (int32_t i = 0; i < 6; ++i) {
        c[i] = IdOf(s.curve[i]);
        // The fourth edge shows its "R" only when it has a curve; the other slots go by the flag
        // alone.
        r[i] = s.reversed[i] != 0 && (i != 3 || s.curve[3] != 0) ? 'R' : ' ';
    }
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_MAIN, static_cast<long>(surfaceId), KindText(s.kind),
                static_cast<unsigned>(s.color), static_cast<int>(s.divisionsS), static_cast<int>(s.divisionsT), c[0].s,
                r[0], c[1].s, r[1], c[2].s, r[2], c[3].s, r[3], static_cast<long>(s.layer),
                static_cast<long>(s.refCount[1]));
    // Curve slots 4 and 5 are listed only for this kind; the main line covers the first four.
    if (s.kind == SURF_BEZIER) {
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_BEZIER, c[4].s, r[4], c[5].s, r[5]);
    } else if (s.kind == SURF_SOLID_FACE) {
        int32_t first = 0;
        // Without a facet record the count prints as 0, not as the -2 that the subtraction would
        // give.
        const bool facets = ReadSurfaceRecordIn(DBT_FACE_FACETS, surfaceId, 1, &first);
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_SEGMENTS_ENGINE, static_cast<long>(facets ? first - 2 : 0),
                    SurfaceEngineName(s.engineIndex), static_cast<long>(s.faceHandle));
    }
    if (s.meshProperty != 0) {
        char offset[32];
        std::snprintf(offset, sizeof offset, "%s", Txt_FormatReal(s.meshOffset, 12, 6));
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_SURFACE_PROPERTY, static_cast<long>(s.meshProperty), offset);
    }
    if (s.meshApproach != 0) {
        IdText m[4];
        for (int32_t i = 0; i < 4; ++i) m[i] = IdOf(s.meshCorner[i]);
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_APPROACH, ApproachText(s.meshApproach), m[0].s, m[1].s, m[2].s, m[3].s);
    }
    Lst_SurfaceMeshLocations(set, surfaceId);
    Msg_PrintText(MSGF_NEWLINE, 0, "%s", "");
}

void Lst_ListSurfaces()
{
    if (!Lst_BuildSortList(DBT_SURFACE, SurfaceKey)) return;
    if (!List_Begin(Lst_SurfaceHeading, 3, 0, 0)) return;
    // Uses set 1, the set SurfaceKey read from, so the blocks match the sort order.
    Lst_WalkSorted([](int32_t id, int32_t) { Lst_SurfaceBlock(1, id); }, 0);
    List_End();
}
