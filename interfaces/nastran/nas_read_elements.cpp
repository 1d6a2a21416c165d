// Element cards of the bulk-data reader: the card table (element type, topology, variant and card
// code as data), the common start and end of every element card, line elements with orientations,
// pins and offsets, plates and shells, axisymmetric and solid elements, material angles and the
// solid faces named by two nodes.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/nastran/nas_read_elements.h"
#include "interfaces/nastran/nas_read_internal.h"

namespace {

enum : int32_t { ELEM_PROG_CODE_COSMIC = 14 };

bool Blank(int32_t n) { return Bulk_Field(n)[0] == '\0'; }

// Why the card being read is dropped (null: not dropped, or named where it was dropped).
const char* g_dropReason = nullptr;

// CD of GA applied to a vector read from the card; false when the node does not exist.
bool VectorFromNode(int32_t nodeId, double v[3])
{
    // A false result travels back through the card's reader to Bulk_ReadElementCard, which prints
    // g_dropReason. The reason therefore has to be set here, before returning, or the card would
    // be dropped without being named.
    NodeRecord node;
    if (!Bulk_ReadNode(nodeId, &node)) {
        g_dropReason = "a grid of its ends, in whose output system its orientation or offsets are given, does not exist";
        return false;
    }
    // An output system of 0 leaves v as it was read, because its components are already global.
    if (node.outCsys != 0) Csys_NodeVectorToGlobal(node.outCsys, nodeId, v);
    return true;
}

void ReadVector(int32_t first, double v[3])
{
    for (int32_t i = 0; i < 3; ++i) v[i] = Bulk_FieldReal(first + i, 0.0);
}

// CGAP: the gap's coordinate system lives in its property; a property shared by gaps of different
// systems is copied for each further system.
void ClaimGapSystem(ElementRecord* e, int32_t cid)
{
    // gapClaims holds the properties whose system a gap has already set. The first gap to name a
    // property overwrites its csys and optionA. A later gap with the same values shares it, and
    // one with other values gets a copy. For example, gaps with CID 0, 0 and 5 on property 7 leave
    // 7 with system 0 for the first two and move the third to a new property.
    BulkReaderState* s = Bulk_State();
    int32_t pid = e->property;
    Bulk_MapPropertyId(&pid, 12);
    PropertyRecord p;
    if (!Bulk_ReadProperty(pid, &p)) return;
    // Both a blank CID (-1) and CID 0 give csys 0, so optionA is what tells a given system from
    // none.
    const uint8_t given = cid >= 0 ? 1 : 0;
    const int32_t csys = cid >= 0 ? Bulk_DeckCsys(cid) : 0;
    if (s->gapClaims.insert(pid).second) {
        p.csys = csys;
        p.optionA = given;
        s->continueRead = Bulk_WriteProperty(pid, &p) ? 1 : 0;
        if (s->continueRead && Bulk_LacksDeckCsys(cid)) Bulk_NoteNamesLacked(cid, DBT_PROPERTY, 0, pid);
        return;
    }
    if (p.csys == csys && p.optionA == given) return;
    p.csys = csys;
    p.optionA = given;
    const int32_t copy = Bulk_WriteNewProperty(&p, false);
    // Bulk_WriteNewProperty returns 0 on failure and has then cleared continueRead, which the
    // caller tests right after this call. The copy is claimed as well, so that a later gap naming
    // its ID does not overwrite the system it holds.
    if (copy > 0) {
        e->property = copy;
        s->gapClaims.insert(copy);
        if (Bulk_LacksDeckCsys(cid)) Bulk_NoteNamesLacked(cid, DBT_PROPERTY, 0, copy);
    }
}

// CBAR, CBEAM, CBEND, CGAP; false drops the card.
bool ReadElementCardLine(ElementRecord* e, int32_t id, int32_t code)
{
    BulkReaderState* s = Bulk_State();
    // k selects the column of the stored defaults: 0 for card code 1, 1 for code 2. Other codes
    // also get 0 but never use a default property, since withDefault is false for them.
    const int32_t k = code == 2 ? 1 : 0;
    const bool withDefault = (code == 1 || code == 2) && s->orientGiven[k];
    // A blank property field takes the default card's property only when such a default was given.
    // Otherwise the element's own ID is the default, so element 25 with a blank field 3 refers to
    // property 25.
    if (withDefault && Blank(3)) e->property = s->orientProp[k];
    else Bulk_FieldId(3, id, &e->property);
    // The low byte of propType is the property's element type. A curved tube property turns the
    // element into a curved tube; a property that cannot be read leaves the type unchanged.
    if (code == 3) {
        int32_t pid = e->property;
        Bulk_MapPropertyId(&pid, code);
        PropertyRecord p;
        if (Bulk_ReadProperty(pid, &p) && (p.propType & 0xFF) == ELEM_CURVED_TUBE) e->elemType = ELEM_CURVED_TUBE;
    }
    Bulk_FieldId(4, 0, &e->node[0]);
    Bulk_FieldId(5, 0, &e->node[1]);
    if (code == 3) {
        // A blank field reads as 0 and so drops the card just as any GEOM other than 3 does.
        int32_t geom = 0;
        Bulk_FieldId(9, 0, &geom);
        if (geom != 3) {
            // The model's curved beam keeps its center of curvature in the GEOM 3 form only.
            g_dropReason = "GEOM other than 3, a center of curvature the model's curved beam cannot hold";
            return false;
        }
    }
    if (code == 12) {
        int32_t cid = -1;
        Bulk_FieldId(9, -1, &cid);
        ClaimGapSystem(e, cid);
        // A failed database write ends the read here with no drop reason set, so the caller does
        // not report the card as dropped.
        if (!s->continueRead) return false;
        // A given system orients the gap by itself: fields 6 to 8 are not looked at, and the
        // orientation is fixed at (1, 0, 0) with no orientation node. A blank CID falls through to
        // the vector or grid below.
        if (cid >= 0) {
            e->orientNode = 0;
            e->orient[0] = 1.0;
            return true;
        }
    }
    const bool cosmic = s->programCode == ELEM_PROG_CODE_COSMIC;
    // Under the COSMIC program code, field 9 states the form of the orientation: 1 is a vector, 0
    // or blank means the default for codes 1 and 2, and other values are read as a grid. Elsewhere
    // flag stays -1 and the form is judged from the text of field 6.
    int32_t flag = -1;
    if (cosmic) Bulk_FieldId(9, 0, &flag);
    if ((withDefault && Blank(6) && Blank(7) && Blank(8)) || (cosmic && flag == 0 && (code == 1 || code == 2))) {
        // orientVector is indexed by component first, then by k. The default vector is turned
        // through the output system of this element's first node, so one default can give
        // different global vectors on different elements.
        if (s->orientIsVector[k]) {
            double v[3] = {s->orientVector[0][k], s->orientVector[1][k], s->orientVector[2][k]};
            if (!VectorFromNode(e->node[0], v)) return false;
            std::memcpy(e->orient, v, sizeof v);
        } else {
            e->orientNode = s->orientNode[k];
        }
    } else {
        // Without the COSMIC flag, a decimal point in field 6 marks a vector: "1.0" is a
        // component, "12" is a grid. A blank or zero field 6 names no grid, so the fields are then
        // read as a vector after all; blank, 1.0, 0.0 gives (0, 1, 0).
        bool vector = cosmic ? flag == 1 : std::strchr(Bulk_Field(6), '.') != nullptr;
        if (!vector) {
            int32_t g0 = 0;
            Bulk_FieldId(6, 0, &g0);
            if (g0 > 0) e->orientNode = g0;
            else vector = true;
        }
        if (vector) {
            double v[3];
            ReadVector(6, v);
            if (!VectorFromNode(e->node[0], v)) return false;
            std::memcpy(e->orient, v, sizeof v);
            e->orientNode = 0;
        }
    }
    // Each end's offset is in the output system of its own node, hence the two separate
    // conversions. They run even when the offsets are blank, so with a continuation present both
    // end nodes must exist or the card is dropped.
    if ((code == 1 || code == 2) && Bulk_ReadContinuation(s->line)) {
        Bulk_FieldDofs(2, e->releaseA);
        Bulk_FieldDofs(3, e->releaseB);
        double a[3], b[3];
        ReadVector(4, a);
        ReadVector(7, b);
        if (!VectorFromNode(e->node[0], a) || !VectorFromNode(e->node[1], b)) return false;
        std::memcpy(e->offsetA, a, sizeof a);
        std::memcpy(e->offsetB, b, sizeof b);
    }
    return true;
}

// The plate's element type from its property: the property's family in the card's order.
void TypeFromProperty(ElementRecord* e, int32_t code)
{
    // The card fixes only the order of the element, and the property decides its family. When the
    // property cannot be read, the type that came with the card stays.
    BulkReaderState* s = Bulk_State();
    int32_t pid = e->property;
    Bulk_MapPropertyId(&pid, code);
    PropertyRecord p;
    if (!Bulk_ReadProperty(pid, &p)) return;
    const int32_t pt = p.propType & 0xFF;
    const bool linear = e->elemType == ELEM_PLATE;
    if (pt >= ELEM_MEMBRANE && pt <= ELEM_LAMINATE_PARABOLIC) {
        // The types from ELEM_MEMBRANE on stand in pairs, linear then parabolic, and the integer
        // division finds the start of the pair. A property type 3 past ELEM_MEMBRANE gives a base
        // 2 past it; a linear plate takes that base and a parabolic one the type after it.
        const int32_t base = ELEM_MEMBRANE + ((pt - ELEM_MEMBRANE) / 2) * 2;
        e->elemType = linear ? base : base + 1;
    } else if (pt == ELEM_AXISYMMETRIC && s->planeStrain) {
        e->elemType = linear ? ELEM_PLANE_STRAIN : ELEM_PLANE_STRAIN_PARABOLIC;
        // The property is rewritten with the same type, so that element and property agree in the
        // database. A failed write clears continueRead, which ReadShell tests after this call.
        p.propType = e->elemType;
        s->continueRead = Bulk_WriteProperty(pid, &p) ? 1 : 0;
    } else if (!Elem_TypesCompatible(pt, e->elemType, false, true)) {
        e->elemType = pt;
    }
}

void ReadZoffs(ElementRecord* e, int32_t n) { e->offsetA[0] = Bulk_FieldReal(n, 0.0); }

// Corner thicknesses of a continuation: T1 to T3 in fields 4 to 6, T4 (quadrilaterals) in 7.
bool CornerThickness(const ElementRecord* e, double t[4])
{
    // This reads the line that is split at the moment, so it has to run before another
    // continuation is taken. A triangle's fourth value is set to 0 without looking at field 7.
    // Sizes up to 1e-8 count as not given, and false means the element gets no thickness mark.
    const bool quad = e->topology == TOPO_QUAD4 || e->topology == TOPO_QUAD8;
    bool any = false;
    for (int32_t i = 0; i < 4; ++i) {
        t[i] = i < 3 || quad ? Bulk_FieldReal(4 + i, 0.0) : 0.0;
        if (std::fabs(t[i]) > 1e-8) any = true;
    }
    return any;
}

// The corner thickness flag in field n of the line now split: blank or 0 gives thicknesses, 1
// fractions of the property's thickness; any other value is named and the corners taken as
// thicknesses.
bool RelativeCorners(int32_t n, const char* card, int32_t eid)
{
    if (Bulk_FieldEmpty(n)) return false;
    int32_t flag = 0;
    if (!Bulk_FieldInt(n, 0, &flag) || (flag != 0 && flag != 1)) {
        char id[16];
        std::snprintf(id, sizeof id, "%ld", 1L * eid);
        Bulk_NoteBadFieldOf(card, id, n, "is no corner thickness flag (0 or 1); the corners are read as thicknesses");
        return false;
    }
    return flag == 1;
}

// CQUAD4 ... CTRIAR, CSHEAR; thickness receives the corner thicknesses when the card gives some.
bool ReadShell(ElementRecord* e, const char* card, int32_t eid, int32_t code, bool* marked, double thickness[4],
               bool* relative)
{
    BulkReaderState* s = Bulk_State();
    // The order of the steps matters. The nodes come before the material angle, which may need the
    // element's plane and centroid, and the property's type is settled before the angle is
    // interpreted for that type.
    for (int32_t i = 0; i < 3; ++i) Bulk_FieldId(4 + i, 0, &e->node[i]);
    TypeFromProperty(e, code);
    if (!s->continueRead) return false;
    char angle[FLD_FIELD_CHARS];
    bool more = false;
    switch (e->topology) {
    case TOPO_TRIA3:
        Bulk_FieldText(7, angle);
        if (code == 38) ReadZoffs(e, 8);
        // The angle is handled while its own line is still split, because NameBadAngle searches
        // the current fields for the text when it holds no number.
        Bulk_ReadMaterialAngle(e->elemType, e, angle);
        more = Bulk_ReadContinuation(s->line);
        if (more) *relative = RelativeCorners(3, card, eid);
        break;
    case TOPO_TRIA6:
        // Mid-side nodes go to slots 4 to 6. Slot 3, the fourth corner of a quadrilateral, stays
        // unused in a triangle.
        for (int32_t i = 0; i < 3; ++i) Bulk_FieldId(7 + i, 0, &e->node[4 + i]);
        more = Bulk_ReadContinuation(s->line);
        if (more) {
            Bulk_FieldText(2, angle);
            if (code == 39) ReadZoffs(e, 3);
            Bulk_ReadMaterialAngle(e->elemType, e, angle);
            *relative = RelativeCorners(7, card, eid);
        }
        break;
    case TOPO_QUAD4:
        Bulk_FieldId(7, 0, &e->node[3]);
        if (code == 29) ReadZoffs(e, 9);
        if (code != 34) {
            Bulk_FieldText(8, angle);
            Bulk_ReadMaterialAngle(e->elemType, e, angle);
        }
        more = Bulk_ReadContinuation(s->line);
        if (more) *relative = RelativeCorners(3, card, eid);
        break;
    case TOPO_QUAD8:
        // Field 7 is the fourth corner (slot 3), and fields 8 and 9 start the mid-side nodes in
        // slots 4 and 5. The continuation supplies the last two, in slots 6 and 7.
        for (int32_t i = 0; i < 3; ++i) Bulk_FieldId(7 + i, 0, &e->node[3 + i]);
        more = Bulk_ReadContinuation(s->line);
        if (more) {
            Bulk_FieldId(2, 0, &e->node[6]);
            Bulk_FieldId(3, 0, &e->node[7]);
            Bulk_FieldText(8, angle);
            if (code == 30) ReadZoffs(e, 9);
            Bulk_ReadMaterialAngle(e->elemType, e, angle);
            // The flag stands on a line of its own after the corners.
            *marked = CornerThickness(e, thickness);
            if (Bulk_ReadContinuation(s->line)) *relative = RelativeCorners(2, card, eid);
            // Returning here skips the common corner reading below, which would take the
            // thicknesses from the flag's line instead of the one before it.
            return true;
        }
        break;
    default: break;
    }
    *marked = more && CornerThickness(e, thickness);
    return true;
}

// CTRIAX and CQUADX (a property); CTRIARG and CTRIAX6 name a material, read in the made-elements file.
void ReadAxisymmetric(ElementRecord* e)
{
    BulkReaderState* s = Bulk_State();
    for (int32_t i = 0; i < 3; ++i) Bulk_FieldId(4 + i, 0, &e->node[i]);
    // Fields 7 to 9 hold the fourth corner and two mid-sides of a quadrilateral (slots 3 to 5),
    // but three mid-sides of a triangle (slots 4 to 6, with slot 3 left free).
    const int32_t first = e->topology == TOPO_QUAD8 ? 3 : 4;
    for (int32_t i = 0; i < 3; ++i) Bulk_FieldId(7 + i, 0, &e->node[first + i]);
    if (e->topology == TOPO_QUAD8 && Bulk_ReadContinuation(s->line)) {
        Bulk_FieldId(2, 0, &e->node[6]);
        Bulk_FieldId(3, 0, &e->node[7]);
    }
}

void ReadSlots(int32_t firstField, int32_t lastField, const int32_t* slots, ElementRecord* e)
{
    // slots needs one entry for each field from firstField to lastField. With TET_FIRST and fields
    // 4 to 9, field 7 takes entry 3 and lands in slot 4.
    for (int32_t f = firstField; f <= lastField; ++f) Bulk_FieldId(f, 0, &e->node[slots[f - firstField]]);
}

// Solids of every order; false drops the card (a brick without its continuation).
bool ReadSolid(ElementRecord* e, int32_t variant)
{
    BulkReaderState* s = Bulk_State();
    Bulk_FieldId(3, 0, &e->property);
    // Corners occupy slots 0 to 7 and mid-side nodes slots 8 and up, for every solid. A
    // tetrahedron's fourth corner is in slot 4 and a wedge's upper triangle in 4 to 6, so slot 3
    // is empty in both. The face numbering in Bulk_SolidFaceFromNodes depends on this layout.
    static const int32_t TET_FIRST[] = {0, 1, 2, 4, 8, 9};
    static const int32_t TET_SECOND[] = {10, 12, 13, 14};
    static const int32_t WEDGE_FIRST[] = {0, 1, 2, 4, 5, 6};
    static const int32_t WEDGE_SECOND[] = {8, 9, 10, 12, 13, 14, 16, 17};
    static const int32_t WEDGE_THIRD[] = {18};
    static const int32_t BRICK_FIRST[] = {0, 1, 2, 3, 4, 5};
    static const int32_t BRICK_SECOND[] = {6, 7, 8, 9, 10, 11, 12, 13};
    static const int32_t BRICK_THIRD[] = {14, 15, 16, 17, 18, 19};
    switch (e->topology) {
    case TOPO_TETRA4:
        ReadSlots(4, 9, TET_FIRST, e);
        if (Bulk_ReadContinuation(s->line)) ReadSlots(2, 5, TET_SECOND, e);
        break;
    case TOPO_WEDGE6:
        ReadSlots(4, 9, WEDGE_FIRST, e);
        if (Bulk_ReadContinuation(s->line)) {
            ReadSlots(2, 9, WEDGE_SECOND, e);
            if (Bulk_ReadContinuation(s->line)) ReadSlots(2, 2, WEDGE_THIRD, e);
        }
        break;
    default:
        ReadSlots(4, 9, BRICK_FIRST, e);
        if (!Bulk_ReadContinuation(s->line)) {
            // The reason is set only while the read goes on, so a read that has stopped is not
            // reported as a faulty brick.
            if (s->continueRead) g_dropReason = "a brick without the continuation that holds its other corners";
            return false;
        }
        ReadSlots(2, 9, BRICK_SECOND, e);
        if (Bulk_ReadContinuation(s->line)) ReadSlots(2, 7, BRICK_THIRD, e);
        break;
    }
    // A single mid-side node is enough to make the solid parabolic. The topology is raised only
    // after all lines are read, because the switch above works with the linear one.
    bool parabolic = false;
    for (int32_t i = 8; i < ELEM_NODE_SLOTS; ++i)
        if (e->node[i] != 0) parabolic = true;
    if (parabolic) {
        e->elemType = ELEM_SOLID_PARABOLIC;
        e->topology = e->topology == TOPO_TETRA4   ? TOPO_TETRA10
                      : e->topology == TOPO_WEDGE6 ? TOPO_WEDGE15
                                                   : TOPO_BRICK20;
    }
    if (variant == 2 && e->topology == TOPO_BRICK20) {
        // Listed around the element: corners and mid-sides alternate on the bottom and top faces.
        static const int32_t FROM[] = {0, 2, 4, 6, 12, 14, 16, 18, 1, 3, 5, 7, 8, 9, 10, 11, 13, 15, 17, 19};
        // The copy is needed because the entries move both ways: slot 8 takes listed node 1, but
        // slot 1 has by then been overwritten with listed node 2.
        int32_t old[ELEM_NODE_SLOTS];
        std::memcpy(old, e->node, sizeof old);
        for (int32_t i = 0; i < ELEM_NODE_SLOTS; ++i) e->node[i] = old[FROM[i]];
    }
    if (variant == 1) e->property = Bulk_SolidPropertyFor(e->property);
    return s->continueRead != 0;
}

}  // namespace

// An ID of 0 or less, such as an empty node slot, returns false without a database read.
bool Bulk_ReadNode(int32_t id, NodeRecord* node)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, node);
}

bool Bulk_ReadProperty(int32_t id, PropertyRecord* p)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, p);
}

bool Bulk_WriteProperty(int32_t id, PropertyRecord* p)
{
    int32_t key = id;
    return Db_Write(key, p);
}

// Stores p under an ID found from nextProperty on and returns that ID, or 0 with continueRead
// cleared when no ID is left or the write fails. madeFirst and madeLast span the IDs made so far;
// the first one made sets madeFirst whatever it held. With count false, nProperties does not
// include the property.
int32_t Bulk_WriteNewProperty(PropertyRecord* p, bool count)
{
    BulkReaderState* s = Bulk_State();
    const int32_t id = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, s->nextProperty, 1);
    const bool ok = !Id_IsNone(id) && Bulk_WriteProperty(id, p);
    s->continueRead = ok ? 1 : 0;
    if (!ok) return 0;
    s->nextProperty = id;
    if (count) ++s->nProperties;
    if (s->madeProperties++ == 0 || id < s->madeFirst) s->madeFirst = id;
    if (id > s->madeLast) s->madeLast = id;
    return id;
}

// Sets flags by digit: "1346" sets entries 0, 2, 3 and 5. Other characters are passed over and no
// entry is cleared, so the caller supplies the starting values.
void Bulk_DofDigits(const char* text, uint8_t flags[6])
{
    for (const char* p = text; *p; ++p)
        if (*p >= '1' && *p <= '6') flags[*p - '1'] = 1;
}

void Bulk_FieldText(int32_t n, char out[FLD_FIELD_CHARS])
{
    std::strncpy(out, Bulk_Field(n), FLD_FIELD_CHARS - 1);
    // strncpy adds no terminator when the text fills the space, so the last character is set
    // explicitly and longer text is cut.
    out[FLD_FIELD_CHARS - 1] = '\0';
}

// Reads one element card from its split first line: common defaults, then the reader for its type,
// then the definition check and the store. A reader returns false to drop the card, and a cleared
// continueRead ends the read. Nothing is stored or counted in either case.
void Bulk_ReadElementCard(int32_t elemType, int32_t topology, int32_t variant, int32_t code)
{
    BulkReaderState* s = Bulk_State();
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = elemType;
    e.topology = topology;
    char card[FLD_FIELD_CHARS];
    // The card's name is kept now because the readers may move on to continuation lines before it
    // is needed in a message.
    Txt_CopyBounded(card, Bulk_Field(1), static_cast<int32_t>(sizeof card));
    // Without this reset, a reason left by an earlier card could be printed for this one.
    g_dropReason = nullptr;
    int32_t id = -1;
    Bulk_FieldInt(2, -1, &id);
    e.property = id;
    // Field 3 is the property of most cards; where it is not (a stiffness, a grid, a material of the
    // cards that make their own property) the card's reader takes it.
    const bool propertyField = elemType == ELEM_SHEAR || elemType == ELEM_PLATE || elemType == ELEM_PLATE_PARABOLIC ||
                               elemType == ELEM_SOLID || ((elemType == ELEM_ROD || elemType == ELEM_TUBE) && code != 21);
    if (!Blank(3)) (propertyField ? Bulk_FieldId : Bulk_FieldInt)(3, id, &e.property);
    bool keep = true;
    bool marked = false, relative = false;
    double thickness[4] = {0, 0, 0, 0};
    switch (elemType) {
    case ELEM_BAR:
    case ELEM_BEAM:
    case ELEM_CURVED_BEAM:
    case ELEM_GAP: keep = ReadElementCardLine(&e, id, code); break;
    case ELEM_ROD:
    case ELEM_TUBE: keep = Bulk_ReadRodCard(&e, code); break;
    case ELEM_MASS:
    case ELEM_MASS_MATRIX: keep = Bulk_ReadMassCard(&e, code); break;
    case ELEM_DOF_SPRING: keep = Bulk_ReadSpringCard(&e, code); break;
    case ELEM_PLOT_ONLY:
        e.property = 0;
        Bulk_FieldId(3, 0, &e.node[0]);
        Bulk_FieldId(4, 0, &e.node[1]);
        break;
    case ELEM_SHEAR:
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC: keep = ReadShell(&e, card, id, code, &marked, thickness, &relative); break;
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
        if (code == 41 || code == 43) keep = Bulk_ReadMaterialAxisymmetricCard(&e, code);
        else ReadAxisymmetric(&e);
        break;
    case ELEM_SOLID: keep = ReadSolid(&e, variant); break;
    case ELEM_RIGID:
        e.property = 0;
        keep = Bulk_ReadRigidCard(&e, id, variant);
        break;
    default: break;
    }
    // A null reason with keep false means the card's reader has already named the drop or the read
    // has stopped, so nothing is printed here.
    if (!keep && s->continueRead && g_dropReason != nullptr)
        Bulk_NoteNotKept((std::string(card) + " card(s) not read: " + g_dropReason).c_str());
    if (!keep || !s->continueRead || Bulk_CardSkipped()) return;
    // A failed check only warns and sets correctionsFailed; the element is still stored.
    if (!Elem_CheckDefinition(0, id, &e, false, false, true, false, false, false)) {
        Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), 1L * id);
        s->correctionsFailed = 1;
    }
    int32_t stored = id;
    const bool ok = Bulk_StoreElement(id, &e, code, &stored);
    s->continueRead = ok ? 1 : 0;
    if (!ok) return;
    // Only stored elements are counted. The PLOAD reader compares this count with the one its face
    // index was built at, and rebuilds the index when they differ.
    ++s->nElements;
    // The mark follows the element to the ID it was stored under.
    if (marked)
        s->thicknessMarks.push_back(
            {stored, e.property, {thickness[0], thickness[1], thickness[2], thickness[3]}, relative});
}

namespace {

void SetMaterialAngle(int32_t elemType, ElementRecord* e, double angle)
{
    if (elemType == ELEM_AXISYMMETRIC || elemType == ELEM_AXISYMMETRIC_PARABOLIC) {
        // Axisymmetric elements lie in the X-Z plane. The normal is X cross Z, which is (0, -1,
        // 0), and it fixes the sense in which the angle turns.
        const double axis[3] = {1, 0, 0}, second[3] = {0, 0, 1}, normal[3] = {0, -1, 0};
        angle = Nas_ImportMaterialAngle(e, angle, axis, second, normal);
    }
    e->orient[0] = angle;
    // The flag tells an angle of 0 that was given from no angle at all.
    e->materialAngleSet = 1;
}

void SetMaterialSystemAngle(ElementRecord* e, int32_t mcid);

}  // namespace

namespace {

// An angle field that holds no number, named with its card, ID and field (the field of the card's
// current line that holds the text) and read as blank.
void NameBadAngle(const char* field)
{
    for (int32_t n = 2; n <= 9; ++n) {
        char text[FLD_FIELD_CHARS];
        Bulk_FieldText(n, text);
        if (std::strcmp(text, field) == 0) {
            Bulk_NoteBadNumber(n);
            return;
        }
    }
    // The text matched no field of the current line, so field 8 is named instead.
    Bulk_NoteBadNumber(8);
}

}  // namespace

// The form of the text decides its meaning: with a decimal point it is an angle, without one a
// material system ID, so "30." is an angle and "30" is system 30. Text that does not parse is
// reported and sets no angle. The element's property and nodes must be filled in before the call.
void Bulk_ReadMaterialAngle(int32_t elemType, ElementRecord* e, const char* field)
{
    const BulkReaderState* s = Bulk_State();
    if (field[0] == '\0') {
        // The COSMIC dialect's shell property may give the angle or material system of its elements.
        const auto it = s->propertyAngles.find(e->property);
        if (s->programCode != PROG_COSMIC_NASTRAN || it == s->propertyAngles.end()) return;
        // The property's value is a real number in both cases. As a system ID it is rounded, and
        // the 2.0e9 bound keeps the result within a 32-bit integer.
        if (it->second.isAngle) SetMaterialAngle(elemType, e, it->second.value);
        else if (std::fabs(it->second.value) < 2.0e9)
            SetMaterialSystemAngle(e, static_cast<int32_t>(std::lround(it->second.value)));
        return;
    }
    if (std::strchr(field, '.')) {
        double angle = 0.0;
        if (!Fld_ParseReal(field, 0.0, &angle)) {
            NameBadAngle(field);
            return;
        }
        SetMaterialAngle(elemType, e, angle);
        return;
    }
    char text[FLD_FIELD_CHARS];
    std::strncpy(text, field, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    int32_t mcid = 0;
    if (!Fld_ParseInt(text, 0, &mcid)) {
        NameBadAngle(field);
        return;
    }
    SetMaterialSystemAngle(e, mcid);
}

namespace {

// The angle from the element's first edge to the X axis of material system mcid (deck ID).
void SetMaterialSystemAngle(ElementRecord* e, int32_t mcid)
{
    BulkReaderState* s = Bulk_State();
    // The deck's ID is kept for the lookup and the message, because systems 1 and 2 are replaced
    // below by the IDs the model holds them under.
    const int32_t deckId = mcid;
    if (mcid == 1) mcid = s->deckCsys1;
    if (mcid == 2) mcid = s->deckCsys2;
    if (deckId < 0 || Bulk_LacksDeckCsys(deckId) ||
        (mcid >= CSYS_FIRST_USER && !Db_RecordExists(DBT_CSYS, SET_MAIN, mcid))) {
        // A system the deck does not give: no angle is set (the element keeps the default), named at the end.
        if (s->anglesNoCsysNamed.size() < 3)
            s->anglesNoCsysNamed.push_back("missing Coordinate System " + std::to_string(deckId));
        // Every such element is counted, while only the first three are kept by name.
        ++s->anglesNoCsys;
        return;
    }
    double dir[3] = {1, 0, 0};
    double c[3];
    // The centroid is where the system's X axis is evaluated, since in a cylindrical or spherical
    // system that direction changes with position. System 0 keeps the global X axis.
    if (!Elem_Centroid(0, e, &c[0], &c[1], &c[2])) return;
    if (mcid != 0) Csys_VectorToGlobal(mcid, c, dir);
    NodeRecord n[3];
    for (int32_t i = 0; i < 3; ++i)
        if (!Bulk_ReadNode(e->node[i], &n[i])) return;
    const double p1[3] = {n[0].x, n[0].y, n[0].z};
    const double a[3] = {n[1].x - p1[0], n[1].y - p1[1], n[1].z - p1[2]};
    const double b[3] = {n[2].x - p1[0], n[2].y - p1[1], n[2].z - p1[2]};
    const double normal[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    // The axis is projected onto the plane of the first three corners: its tip is moved along the
    // normal until it meets the plane at q. With edges a = (1, 0, 0) and b = (0, 1, 0) from the
    // origin and an axis (0, 0.6, 0.8), q is (0, 0.6, 0), a quarter turn from a. If no
    // intersection is found, no angle is set.
    const double tip[3] = {p1[0] + dir[0], p1[1] + dir[1], p1[2] + dir[2]};
    double q[3];
    if (!Vec_IntersectLinePlane(tip, normal, p1, normal, &q[0], &q[1], &q[2])) return;
    const double toQ[3] = {q[0] - p1[0], q[1] - p1[1], q[2] - p1[2]};
    e->orient[0] = Vec_SignedAngle(a, toQ, normal);
    e->materialAngleSet = 1;
}

}  // namespace

// Returns a face number from 1, in the order of the FACES table of the load reader, or 0 when the
// nodes name no face. Only slots 0 to 7 are searched, so mid-side nodes are not recognized.
int32_t Bulk_SolidFaceFromNodes(const ElementRecord* e, int32_t node1, int32_t node2)
{
    auto slotOf = [e](int32_t id) {
        if (id <= 0) return -1;
        for (int32_t i = 0; i < 8; ++i)
            if (e->node[i] == id) return i;
        return -1;
    };
    const int32_t a = slotOf(node1), b = slotOf(node2);
    switch (e->topology) {
    case TOPO_TETRA4:
    case TOPO_TETRA10:
        // For a tetrahedron node2 is the corner off the loaded face, and node1 is not used. Slot 0
        // gives face 3, whose corners are slots 1, 4 and 2.
        switch (b) {
        case 0: return 3;
        case 1: return 4;
        case 2: return 2;
        case 4: return 1;
        default: return 0;
        }
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: {
        // With only one node found among the corners, a triangular face is meant: slots 0 to 2
        // give face 1, the upper ones face 2.
        if (a < 0 || b < 0) {
            const int32_t other = a < 0 ? b : a;
            if (other < 0) return 0;
            return other <= 2 ? 1 : 2;
        }
        // Two corners name a quadrilateral face by its diagonal, in either order. Slots 0 and 5,
        // or 1 and 4, are the diagonals of face 3; two corners of one triangle match nothing and
        // give 0.
        const int32_t lo = a < b ? a : b, hi = a < b ? b : a;
        if ((lo == 0 && hi == 5) || (lo == 1 && hi == 4)) return 3;
        if ((lo == 1 && hi == 6) || (lo == 2 && hi == 5)) return 4;
        if ((lo == 0 && hi == 6) || (lo == 2 && hi == 4)) return 5;
        return 0;
    }
    case TOPO_BRICK8:
    case TOPO_BRICK20: {
        if (a < 0 || b < 0) return 0;
        const int32_t lo = a < b ? a : b, hi = a < b ? b : a;
        // Each row holds the two diagonals of a face, smaller slot first to match lo and hi. Nodes
        // in slots 6 and 1 become lo 1 and hi 6, found in the fourth row, so face 4. Corners that
        // share an edge, such as 0 and 1, give 0.
        static const int32_t PAIRS[6][4] = {{0, 2, 1, 3}, {4, 6, 5, 7}, {0, 5, 1, 4},
                                            {1, 6, 2, 5}, {2, 7, 3, 6}, {0, 7, 3, 4}};
        for (int32_t f = 0; f < 6; ++f)
            if ((lo == PAIRS[f][0] && hi == PAIRS[f][1]) || (lo == PAIRS[f][2] && hi == PAIRS[f][3])) return f + 1;
        return 0;
    }
    default: return 0;
    }
}
