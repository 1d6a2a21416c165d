// The element load cards of a Brantor load case both ways: distributed beam loads (BMLOAD) and
// pressures on triangles (TPRS), quadrilaterals (QPRS, written as QPRSN) and solid faces (CPRS),
// the solids' face numbers mapped between the file's and the model's.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/iface_read_steps.h"
#include "interfaces/interfaces_messages.h"
#include "loads/loads/load_rules.h"

namespace {

// Converts element loads between card lines and load records. On reading, Brt_ReadElementLoadCards
// walks a group up to END and gives each card to the beam or pressure reader, which checks the
// element range and stores a record for each load on each element found. The load set and family
// offsets in g_BrtRead must be set beforehand, and a cleared ok stops the loops. On writing, the
// load set is walked once for beam loads and once for each of the three pressure cards, and each
// pass closes its own group.
constexpr int32_t BRT_MSG_AVERAGED_LOAD = 10683;  // "Only Uniform Distributed Loads in Global Coordinates ..."
constexpr int32_t BRT_MSG_NO_TORQUES = 10684;     // "Skipping Distributed Torques for all Elements."
constexpr int32_t BRT_MSG_LOCATIONS = 10677;      // "Skipping distributed load locations. ..."
constexpr int32_t BRT_MSG_LOAD_FORMAT = 10685;    // "Unsupported Distributed Load Format (%s)."
constexpr double BRT_PRESSURE_FLOOR = 1e-15;

// Solid face numbers of the file for the model's faces 1 to 6 (0: none), by topology.
constexpr int32_t BRT_TETRA_FACES[6] = {1, 3, 5, 6, 0, 0};
// The index is the model face less one: model face 4 of a wedge is face 5 in the file. The last 0
// fills the place of a sixth face.
constexpr int32_t BRT_WEDGE_FACES[6] = {1, 6, 3, 5, 2, 0};
// Faces 2 and 6 change places with the file's; the other four keep their numbers.
constexpr int32_t BRT_BRICK_FACES[6] = {1, 6, 3, 4, 5, 2};

const int32_t* BrtSolidFaces(int32_t topology)
{
    if (topology == TOPO_TETRA4) return BRT_TETRA_FACES;
    if (topology == TOPO_WEDGE6) return BRT_WEDGE_FACES;
    if (topology == TOPO_BRICK8) return BRT_BRICK_FACES;
    return nullptr;
}

// The model's face of a file face number; 0 when the topology has no such face.
int32_t BrtModelFaceOf(int32_t topology, int32_t fileFace)
{
    const int32_t* faces = BrtSolidFaces(topology);
    if (faces == nullptr) return 0;
    // Searches the table backwards, from file face to model face: 5 on a tetrahedron is found at f
    // = 2 and gives 3. The test for 0 keeps a file face of 0 from matching an unused place.
    for (int32_t f = 0; f < 6; ++f)
        if (faces[f] != 0 && faces[f] == fileFace) return f + 1;
    return 0;
}

// The wedge's faces 3 to 5 have four corners and its other two have three. The writer uses this to
// decide whether a fourth corner value goes out.
bool BrtFourCornerFace(int32_t topology, int32_t face)
{
    return topology == TOPO_BRICK8 || (topology == TOPO_WEDGE6 && face >= 3 && face <= 5);
}

// The element range of fields 1 to 3 (last defaults to first, step to 1), refused with its line
// when it leaves 1..99999999 with the family's offset or steps by 0 or less.
bool BrtLoadRange(int32_t family, int32_t* first, int32_t* last, int32_t* step)
{
    *first = Brt_IntField(1, 0);
    *last = Brt_IntField(2, 0);
    *step = Brt_IntField(3, 1);
    if (*last == 0) *last = *first;
    // The offset is 64-bit so that last plus offset cannot wrap before it is compared with ID_MAX.
    const int64_t offset = g_BrtRead.familyOffset[family];
    const int64_t limit = Brt_RangeLimit();
    // Without a load set there is nowhere to store, so the card is refused too. The count of
    // elements is (last - first) / step + 1: 10 to 20 by 4 gives 3, for 10, 14 and 18. A limit of
    // 0 switches that test off.
    if (g_BrtRead.loadSet <= 0 || *step <= 0 || *first < ID_MIN || *last < *first || *last + offset > ID_MAX ||
        (limit > 0 && (static_cast<int64_t>(*last) - *first) / *step + 1 > limit)) {
        Brt_RefuseLine();
        return false;
    }
    if (!IfaceRead_GenerationFits((static_cast<int64_t>(*last) - *first) / *step + 1,
                                  static_cast<int32_t>(sizeof(LoadRecord)), g_BrtRead.line)) {
        g_BrtRead.badLine = 1;
        return false;
    }
    return true;
}

// Kept for one whole card group: count feeds the closing report, and nextId is where the next id
// search starts.
struct BrtLoadCounter {
    int64_t count;
    int32_t nextId;
};

bool BrtStoreElementLoad(LoadRecord* l, BrtLoadCounter* c)
{
    BrtReadState& s = g_BrtRead;
    const int32_t id = Db_NextId(1, DBT_LOAD, DB_SEEK_AT_OR_AFTER, s.loadSet, c->nextId, 1);
    s.ok = !Id_IsNone(id) && Db_Write(id, l, s.loadSet) ? 1 : 0;
    if (!s.ok) return false;
    // The id just used becomes the start of the next search, so a long group does not go through
    // the set from the beginning for every load.
    c->nextId = id;
    ++c->count;
    return true;
}

// Distributed loads of one BMLOAD card: up to three (direction, value at A, value at B).
int32_t BrtBeamLoadsOfCard(int32_t dir[3], double a[3], double b[3], bool* torqueReported)
{
    // The code is edited in a copy, so field 4 stays as it was read.
    char code[BRT_FIELD_CHARS];
    std::memcpy(code, g_BrtRead.field[4], sizeof code);
    for (char* p = code; *p != '\0'; ++p)
        if (*p == ' ') std::memmove(p, p + 1, std::strlen(p));
    const double v[4] = {Brt_RealField(5, 0.0), Brt_RealField(6, 0.0), Brt_RealField(7, 0.0), Brt_RealField(8, 0.0)};
    if (std::strcmp(code, "AT") == 0) {
        // Fields 7 and 8 of an AT card are torques, which are dropped. The flag belongs to the
        // group, so the message appears once and not for every card.
        if ((v[2] != 0.0 || v[3] != 0.0) && !*torqueReported) {
            Msg_Print(MSGF_ERROR, BRT_MSG_NO_TORQUES);
            *torqueReported = true;
        }
        dir[0] = 1;
        a[0] = v[0];
        b[0] = v[1];
        return 1;
    }
    if (std::strcmp(code, "D2") == 0 || std::strcmp(code, "D3") == 0) {
        // D2 and D3 alternate values and locations: value, start, value, end. The end is read
        // again because a blank one means 1.0 here, not 0. Other locations are reported and
        // dropped, and the two values are still stored as the end values.
        const double start = v[1], end = Brt_RealField(8, 1.0);
        if (std::fabs(start) > 1e-15 || std::fabs(end - 1.0) > 1e-15) Msg_Print(MSGF_ERROR, BRT_MSG_LOCATIONS);
        dir[0] = code[1] == '2' ? 2 : 3;
        a[0] = v[0];
        b[0] = v[2];
        return 1;
    }
    if (std::strcmp(code, "GL") == 0) {
        int32_t n = 0;
        for (int32_t k = 0; k < 3; ++k) {
            // Each nonzero global component becomes a load of its own, equal at both ends. Values
            // 0, -9.8 and 2 give n = 2 with directions 5 and 6.
            if (v[k] == 0.0) continue;
            dir[n] = 4 + k;
            a[n] = b[n] = v[k];
            ++n;
        }
        return n;
    }
    Msg_Print(MSGF_ERROR, BRT_MSG_LOAD_FORMAT, code);
    return 0;
}

void BrtReadBeamLoad(BrtLoadCounter* c, bool* torqueReported)
{
    BrtReadState& s = g_BrtRead;
    // The negative width marks field 4 as text, so the split does not strip its blanks as it does
    // for numbers.
    Brt_SetFieldLayout(6, 6, 4, 4, -2, 10, 10, 10, 10, 10);
    Brt_SplitFields();
    int32_t first = 0, last = 0, step = 1;
    // The range is checked before the load code is looked at, so a refused line gives no further
    // messages about its loads.
    if (!BrtLoadRange(BRT_FAMILY_BEAM, &first, &last, &step)) return;
    int32_t dir[3];
    double a[3], b[3];
    const int32_t n = BrtBeamLoadsOfCard(dir, a, b, torqueReported);
    for (int64_t id = first; id <= last && s.ok && n > 0; id += step) {
        const int32_t element = static_cast<int32_t>(id + s.familyOffset[BRT_FAMILY_BEAM]);
        ElementRecord e;
        // Numbers in the range without an element are passed over, so a range may have gaps.
        if (!Db_Read(element, &e)) continue;
        for (int32_t k = 0; k < n && s.ok; ++k) {
            LoadRecord l;
            Ent_InitRecord(DBT_LOAD, &l);
            l.kind = LOAD_DISTRIBUTED;
            l.entity = element;
            LoadRec_SetDirCode(l, dir[k]);
            l.value[0] = a[k];
            l.value[1] = b[k];
            BrtStoreElementLoad(&l, c);
        }
    }
}

// TPRS (family of triangles), QPRS (quadrilaterals) and CPRS (solids, with a face number).
void BrtReadPressure(int32_t family, BrtLoadCounter* c)
{
    BrtReadState& s = g_BrtRead;
    const bool solid = family == BRT_FAMILY_SOLID;
    // The first two widths add up to 12 on all three cards, so last and step stand in the same
    // columns whatever the length of the keyword.
    if (family == BRT_FAMILY_TRIANGLE) Brt_SetFieldLayout(4, 8, 4, 4, 10);
    else if (family == BRT_FAMILY_QUAD) Brt_SetFieldLayout(5, 7, 4, 4, 10, 10, 10, 10);
    else Brt_SetFieldLayout(4, 8, 4, 4, 10, 10, 10, 10, 10);
    Brt_SplitFields();
    int32_t first = 0, last = 0, step = 1;
    if (!BrtLoadRange(family, &first, &last, &step)) return;
    const int32_t fileFace = solid ? Brt_IntField(4, 1) : 1;
    // CPRS has the face number in field 4, which moves its pressures one field on.
    const int32_t at = solid ? 5 : 4;
    double p[4];
    p[0] = Brt_RealField(at, 0.0);
    uint8_t corners = 0;
    for (int32_t k = 1; k < 4; ++k) {
        p[k] = family == BRT_FAMILY_TRIANGLE ? 0.0 : Brt_RealField(at + k, 0.0);
        // A blank or zero corner takes the first value. Pressures 10, 0, 0, 20 become 10, 10, 10,
        // 20 and set corners; four equal values leave it 0 and are stored as one uniform pressure.
        if (p[k] == 0.0) p[k] = p[0];
        if (p[k] != p[0]) corners = 1;
    }
    for (int64_t id = first; id <= last && s.ok; id += step) {
        const int32_t element = static_cast<int32_t>(id + s.familyOffset[family]);
        ElementRecord e;
        if (!Db_Read(element, &e)) continue;
        // The face is looked up for each element because a range may mix shapes: file face 5 is
        // model face 3 on a tetrahedron, 4 on a wedge and 5 on a brick.
        const int32_t face = solid ? BrtModelFaceOf(e.topology, fileFace) : 1;
        if (face == 0) continue;
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = LOAD_PRESSURE;
        l.entity = element;
        LoadRec_SetFace(l, face);
        l.option[0] = corners;
        for (int32_t k = 0; k < 4; ++k) l.value[k] = corners ? p[k] : k == 0 ? p[0] : 0.0;
        BrtStoreElementLoad(&l, c);
    }
}

// The reader takes a zero corner as a copy of the first value, so a corner that really is zero
// goes out as the tiny floor value instead.
const char* BrtCorner(double v) { return Brt_Real(std::fabs(v) <= BRT_PRESSURE_FLOOR ? BRT_PRESSURE_FLOOR : v); }

// The file card a pressure on the element goes out on: 0 none, 1 TPRS, 2 QPRSN, 3 CPRS.
int32_t BrtPressureCardOf(const ElementRecord& e)
{
    const bool viaQuads = g_BrtWrite.thickPlate == 2;
    if (e.elemType == ELEM_SOLID) return 3;
    // Tested before the shape, so a triangular laminate also goes out on QPRSN.
    if (e.elemType == ELEM_LAMINATE || e.elemType == ELEM_AXISYMMETRIC) return 2;
    if (e.topology == TOPO_QUAD4) return 2;
    if (e.topology == TOPO_TRIA3) return viaQuads ? 2 : 1;
    // No pass asks for card 0, so pressures on such elements are left out.
    return 0;
}

int32_t BrtWriteBeamLoads(int32_t loadSet)
{
    int32_t written = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, loadSet) || l.kind != LOAD_DISTRIBUTED) continue;
        const long element = l.entity;
        const int32_t dir = LoadRec_DirCode(l);
        if (dir == 1) {
            // Last and step are left empty, which the reader takes as this one element.
            OutFile_Printf("%-s,%ld,%s,%s,%s,%s,%s\n", "BMLOAD", element, "", "", "AT", Brt_Real(l.value[0]),
                           Brt_Real(l.value[1]));
        } else if (dir == 2 || dir == 3) {
            OutFile_Printf("%-s,%ld,%s,%s,%s,%s,%s,%s,%s\n", "BMLOAD", element, "", "", dir == 2 ? "D2" : "D3",
                           Brt_Real(l.value[0]), Brt_Real(0.0), Brt_Real(l.value[1]), Brt_Real(1.0));
        } else if (dir >= 4 && dir <= 6) {
            double v = l.value[0];
            // A GL card has one value for each direction, so unequal ends are reported and
            // averaged: 4 and 6 go out as 5.
            if (std::fabs(l.value[0] - l.value[1]) > 1e-15) {
                Msg_Print(MSGF_ERROR, BRT_MSG_AVERAGED_LOAD, element);
                v = 0.5 * (l.value[0] + l.value[1]);
            }
            OutFile_Printf("%-s,%ld,%s,%s,%s,%s,%s,%s\n", "BMLOAD", element, "", "", "GL", Brt_Real(dir == 4 ? v : 0.0),
                           Brt_Real(dir == 5 ? v : 0.0), Brt_Real(dir == 6 ? v : 0.0));
        } else {
            continue;
        }
        ++written;
        if (OutFile_Error() != 0) break;
    }
    Brt_WriteGroupEnd(written);
    return written;
}

int32_t BrtWritePressures(int32_t loadSet, int32_t card)
{
    int32_t written = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        ElementRecord e;
        if (!Db_Read(id, &l, loadSet) || l.kind != LOAD_PRESSURE || !Db_Read(l.entity, &e)) continue;
        if (BrtPressureCardOf(e) != card) continue;
        const long element = l.entity;
        const int32_t face = LoadRec_Face(l);
        bool corners = l.option[0] != 0;
        double p[4] = {l.value[0], l.value[1], l.value[2], l.value[3]};
        if (card == 3) {
            const int32_t* faces = BrtSolidFaces(e.topology);
            // The face is checked against 1 to 6 before it is used as an index into the table.
            const int32_t fileFace = faces != nullptr && face >= 1 && face <= 6 ? faces[face - 1] : 0;
            if (fileFace == 0) {
                Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, static_cast<long>(face), Shell_EntityTypeName(DBT_ELEMENT),
                          element);
                continue;
            }
            OutFile_Printf("%-s,%ld,%s,%s,%i,%s", "CPRS", element, "", "", fileFace, Brt_Real(p[0]));
            if (corners) {
                OutFile_Printf(",%s,%s", BrtCorner(p[1]), BrtCorner(p[2]));
                if (BrtFourCornerFace(e.topology, face)) OutFile_Printf(",%s", BrtCorner(p[3]));
            }
            OutFile_Printf("\n");
        } else {
            if (face != 1 && face != 2) {
                Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, static_cast<long>(face), Shell_EntityTypeName(DBT_ELEMENT),
                          element);
                continue;
            }
            if (card == 1 && corners) {
                // A triangle card has one pressure: corner values go out as their mean.
                Msg_Print(MSGF_ERROR, MSG_CORNER_PRESSURE, element);
                p[0] = Load_CornerPressureAverage(&l, &e);
                corners = false;
            }
            // These cards have no face column, and the reader puts their pressure on face 1.
            // Pressure 5 on face 2 is therefore written as -5.
            const double sign = face == 2 ? -1.0 : 1.0;
            OutFile_Printf("%-s,%ld,%s,%s,%s", card == 1 ? "TPRS" : "QPRSN", element, "", "", Brt_Real(sign * p[0]));
            if (corners)
                OutFile_Printf(",%s,%s,%s", BrtCorner(sign * p[1]), BrtCorner(sign * p[2]), BrtCorner(sign * p[3]));
            OutFile_Printf("\n");
        }
        ++written;
        if (OutFile_Error() != 0) break;
    }
    Brt_WriteGroupEnd(written);
    return written;
}

}  // namespace

void Brt_ReadElementLoadCards()
{
    BrtReadState& s = g_BrtRead;
    BrtLoadCounter c{0, 1};
    bool torqueReported = false;
    // The group's kind must be taken from the keyword now, as Brt_ReadKeyword below overwrites it.
    const bool beams = Brt_NameIsPrefixOf("BMLO", s.keyword);
    // QPRSN needs five columns when the line has no commas; with four its N would be cut off.
    const int32_t width = beams ? 4 : Brt_NameIsPrefixOf("QPRS", s.keyword) ? 5 : 4;
    Brt_ReadKeyword(width);
    while (!s.atEnd && !Brt_KeywordIs("END", true) && s.ok) {
        // In a beam group every line before END is read as a beam load, whatever its keyword.
        if (beams) BrtReadBeamLoad(&c, &torqueReported);
        else if (Brt_KeywordIs("TPRS", true)) BrtReadPressure(BRT_FAMILY_TRIANGLE, &c);
        else if (Brt_KeywordIs("QPRS", false)) BrtReadPressure(BRT_FAMILY_QUAD, &c);
        else if (Brt_KeywordIs("CPRS", true)) BrtReadPressure(BRT_FAMILY_SOLID, &c);
        else Brt_NoteStrayCard();
        if (!s.ok || !Brt_NextCardLine()) {
            if (s.atEnd) s.keyword[0] = '\0';
            break;
        }
        Brt_ReadKeyword(width);
    }
    Brt_ReportTranslated(c.count, DBT_LOAD);
}

void Brt_WriteElementLoadCards(int32_t loadSet)
{
    BrtWriteBeamLoads(loadSet);
    for (int32_t card = 1; card <= 3 && OutFile_Error() == 0; ++card) BrtWritePressures(loadSet, card);
}
