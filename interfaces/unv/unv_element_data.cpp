// Element data of the universal file (dataset 748 both ways) and the pieces its reader shares with
// the older element-data dataset 2438: offsets, end releases, orientation and bend radius of line
// elements, the material direction of planar elements, and the coupled freedoms of rigid elements.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/unv/unv_element_tables.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_messages.h"

namespace {

// Writes the model's element data as dataset 748 and reads such data back through a record loop
// that other layouts can share. The loop takes a record's label and descriptor, lets the layout's
// functions read the lines whose shape differs, and passes the values to the pieces that change
// the element in the database. Both directions measure orientation from the same reference
// direction with the same sign, so a change on one side needs its counterpart on the other.
// Reading works through one shared context, whose goOn drops to 0 when a database write fails.
// Section turns come out in a separate pass, once properties can be read.
bool UnvEd_Oriented(int32_t t)
{
    return t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM || t == ELEM_GAP || t == ELEM_CURVED_TUBE;
}
// Asked of element types for offsets, and of property types in Unv_SectionTurns and
// UnvEd_OrientationAngle, where it picks the sections whose shape turns the angle.
bool UnvEd_Offset(int32_t t) { return t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM; }
bool UnvEd_Released(int32_t t) { return t == ELEM_BAR || t == ELEM_BEAM; }
// These types also carry a bend radius on the flag 8 line, so the writer sets that flag for them
// even at angle 0.
bool UnvEd_Curved(int32_t t) { return t == ELEM_CURVED_BEAM || t == ELEM_CURVED_TUBE; }

// False for a node number below 1 or a node the database lacks; p is then left unset and must not
// be used.
bool UnvEd_Position(int32_t node, double p[3])
{
    NodeRecord n{};
    if (node < 1 || !Db_Read(node, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    return true;
}

void UnvEd_Sub(const double a[3], const double b[3], double out[3])
{
    for (int32_t k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

void UnvEd_Unit(double v[3]) { Vec_Normalize(&v[0], &v[1], &v[2], true); }

// Rotation of v by angle degrees about the axis through the origin.
void UnvEd_Rotate(double angle, const double axis[3], double v[3])
{
    const double origin[3] = {0.0, 0.0, 0.0};
    const double p[3] = {v[0], v[1], v[2]};
    Vec_RotateAboutAxis(angle, origin, axis, p, &v[0], &v[1], &v[2]);
}

// The 13-column text of a real, remembered by its bits: the dataset repeats few values (the unit
// axes of every solid, zero offsets), and the formatting is the writer's main cost.
struct UnvEdRealText {
    uint64_t bits = 0;
    int32_t length = -1;  // -1: no value held
    char text[TXT_RING_CHARS];
};
constexpr int32_t UNVED_TEXT_SLOTS = 64;
// A value has one possible slot, and another value landing there replaces it. The table is static
// and has no lock, so formatting has to stay on one thread.
UnvEdRealText s_realText[UNVED_TEXT_SLOTS];

// The returned text holds only until another value falls into the same slot: copy it before the
// next call.
const UnvEdRealText& UnvEd_E13(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    UnvEdRealText& slot = s_realText[(bits ^ (bits >> 29) ^ (bits >> 52)) % UNVED_TEXT_SLOTS];
    // An empty slot has bits 0, which is also the pattern of 0.0, so without the length test a
    // first 0.0 would match a slot with no text. Comparing bits keeps 0.0 and -0.0 apart.
    if (slot.length < 0 || slot.bits != bits) {
        Txt_ResetRing();
        const char* text = Txt_FormatExp(v, 13, 7);
        slot.length = static_cast<int32_t>(std::strlen(text));
        std::memcpy(slot.text, text, static_cast<size_t>(slot.length) + 1);
        slot.bits = bits;
    }
    return slot;
}

// One line of reals, each right-aligned in 13 columns.
void UnvEd_Reals(UnvOutBuffer* out, const double* v, int32_t n)
{
    // The loop writes without checking, so the reservation must cover the longest texts and the
    // line end.
    char* p = out->Reserve(static_cast<size_t>(n) * TXT_RING_CHARS + 1);
    for (int32_t k = 0; k < n; ++k) {
        const UnvEdRealText& t = UnvEd_E13(v[k]);
        for (int32_t pad = 13 - t.length; pad > 0; --pad) *p++ = ' ';
        std::memcpy(p, t.text, static_cast<size_t>(t.length));
        p += t.length;
    }
    *p++ = '\n';
    out->Commit(p);
}

// The record's first line: its label and descriptor.
void UnvEd_Label(UnvOutBuffer* out, int32_t id, int32_t descriptor)
{
    char* p = Unv_PutInt(out->Reserve(2 * 24 + 1), id, 10);
    p = Unv_PutInt(p, descriptor, 10);
    *p++ = '\n';
    out->Commit(p);
}

// The angle a beam's orientation makes with the file's reference direction about its axis, with
// the quarter turns of its section's shape; false when an end node cannot be read.
bool UnvEd_OrientationAngle(const ElementRecord& e, const PropertyRecord* p, double* angle)
{
    // With the ends along global X, a = (1,0,0) and r = (0,0,1). An orientation of (0,1,0) gives q
    // = (0,0,1) and angle 0. An orientation of (0,0,1) gives q = (0,-1,0), 90 degrees from r with
    // q x r against a, so the angle is -90. Unv_ApplyLineData starts from (0,1,0) and turns by the
    // negated angle to come back.
    double p1[3], p2[3], a[3], r[3], v[3], q[3];
    if (!UnvEd_Position(e.node[0], p1) || !UnvEd_Position(e.node[1], p2)) return false;
    UnvEd_Sub(p2, p1, a);
    UnvEd_Unit(a);
    const double c = a[2];
    // r is the part of global Z square to the axis. For an axis along Z that part vanishes and has
    // no direction, so the axis crossed with global Y takes its place.
    if (std::fabs(c) < 0.9999995) {
        r[0] = -c * a[0], r[1] = -c * a[1], r[2] = 1.0 - c * a[2];
    } else {
        const double y[3] = {0.0, 1.0, 0.0};
        Vec_Cross(a, y, &r[0], &r[1], &r[2]);
    }
    UnvEd_Unit(r);
    double o[3];
    // The orientation node wins over the stored vector, which also serves when that node cannot be
    // read.
    if (e.orientNode > 0 && UnvEd_Position(e.orientNode, o)) UnvEd_Sub(o, p1, v);
    else v[0] = e.orient[0], v[1] = e.orient[1], v[2] = e.orient[2];
    Vec_Cross(a, v, &q[0], &q[1], &q[2]);
    UnvEd_Unit(q);
    double t = Vec_AngleBetween(q, r), qr[3];
    Vec_Cross(q, r, &qr[0], &qr[1], &qr[2]);
    // The angle between two vectors carries no sign; the side on which q x r lies along the axis
    // supplies it.
    if (Vec_Dot(a, qr) < 0.0) t = -t;
    // The turns can push the angle past half a circle: 170 with one turn is 260, brought back to
    // -100.
    if (p != nullptr && UnvEd_Offset(p->propType)) {
        t += 90.0 * Unv_SectionTurns(*p);
        while (t > 180.0) t -= 360.0;
        while (t < -180.0) t += 360.0;
    }
    *angle = t;
    return true;
}

// Components of 1e-15 or less in size count as zero, so rounding residue in an offset raises no
// flag.
bool UnvEd_Any(const double* v, int32_t n)
{
    for (int32_t k = 0; k < n; ++k)
        if (std::fabs(v[k]) > 1e-15) return true;
    return false;
}

bool UnvEd_AnySet(const uint8_t* b, int32_t n)
{
    for (int32_t k = 0; k < n; ++k)
        if (b[k] != 0) return true;
    return false;
}

// A fixed freedom goes out as minus its number and a released one as 0. With 5 and 6 released the
// line holds -1, -2, -3, -4, 0, 0, and the reader takes values of 0 or more as released.
void UnvEd_Fixity(UnvOutBuffer* out, const uint8_t* released)
{
    double v[6];
    for (int32_t k = 0; k < 6; ++k) v[k] = released[k] != 0 ? 0.0 : -(k + 1.0);
    UnvEd_Reals(out, v, 6);
}

bool UnvEd_HasDigit(const char* field, int32_t digit) { return std::strchr(field, '0' + digit) != nullptr; }

}  // namespace

// False when no line can be read or the line closes the dataset. That closing line is then already
// taken, so callers must stop and not skip to the end again.
bool Unv_ReadDataLine(int32_t width)
{
    UnvReadContext* c = Unv_Context();
    if (!Unv_ReadLine() || Unv_IsTail(c->line)) return false;
    Unv_SetAllWidths(width);
    Unv_SplitFixed(c->line);
    return true;
}

// Returns 1 to go on, 0 when the rest of the dataset has to be skipped, and -1 when the dataset
// ended inside the record.
int32_t Unv_ReadRigidRecord(int32_t id, int32_t descriptor, bool twoWeightLines)
{
    UnvReadContext* c = Unv_Context();
    if (!Unv_ReadDataLine(10)) return -1;
    char field[FLD_FIELD_CHARS];
    std::snprintf(field, sizeof field, "%.10s", c->line);
    ElementRecord e{};
    // An element the model lacks: its lists cannot be sized, so the rest is passed over.
    if (!Db_Read(id, &e)) return descriptor == 181 ? 0 : 1;
    Unv_ReadRigidDofCode(&e, field);
    if (descriptor == 181 && e.elemType == ELEM_RIGID && !Unv_ReadRigidDofLists(e, twoWeightLines)) return -1;
    if (c->goOn) c->goOn = Db_Write(id, &e) ? 1 : 0;
    return 1;
}

void Unv_ReadRigidDofCode(ElementRecord* e, const char* field)
{
    // The record holds a non-zero byte for each freedom the rigid element connects.
    if (e->elemType != ELEM_RIGID) return;
    char code[11];
    std::snprintf(code, sizeof code, "%.10s", field);
    // The code is a set of digits, not a number: 1236 sets bytes 0, 1, 2 and 5 and clears 3 and 4.
    for (int32_t k = 0; k < 6; ++k) e->releaseA[k] = UnvEd_HasDigit(code, k + 1) ? 1 : 0;
}

// Expects six table entries for each dependent node, ids 6g+1 to 6g+6 for group g, to exist
// already. The first pass gives an entry its own freedom and the second its weight. The second
// also merges and deletes entries, so the passes cannot change places.
bool Unv_ReadRigidDofLists(const ElementRecord& e, bool twoWeightLines)
{
    UnvReadContext* c = Unv_Context();
    const int32_t set = e.nodeListA;
    if (set < 1) return true;
    IdTableRecord entry{};
    // The freedoms each dependent node takes part in, one field per node, eight to a line.
    int32_t groups = 0;
    for (int32_t g = 0; c->goOn && Db_Read(6 * g + 1, &entry, set); ++g, ++groups) {
        if (g % 8 == 0 && !Unv_ReadDataLine(10)) return false;
        char field[FLD_FIELD_CHARS];
        std::snprintf(field, sizeof field, "%s", Fld_Table()->field[g % 8]);
        for (int32_t j = 0; j < 6; ++j) {
            if (!Db_Read(6 * g + j + 1, &entry, set)) continue;
            // An entry keeps at most its own freedom: for j = 2 and a field of 13, only dof[2]
            // becomes 1.
            for (uint8_t& d : entry.dof) d = 0;
            entry.dof[j] = UnvEd_HasDigit(field, j + 1) ? 1 : 0;
            c->goOn = Db_Write(6 * g + j + 1, &entry, set) ? 1 : 0;
        }
    }
    // The weights: equal weights of one node share its first active entry.
    for (int32_t g = 0; g < groups && c->goOn; ++g) {
        double w[6] = {};
        for (int32_t part = 0; part < (twoWeightLines ? 2 : 1); ++part) {
            if (!Unv_ReadDataLine(twoWeightLines ? 15 : 13)) return false;
            // Both layouts fill the same six weights: two lines of three give w[0] to w[2] and
            // then w[3] to w[5], one line of six gives them at once.
            for (int32_t k = 0; k < (twoWeightLines ? 3 : 6); ++k) w[3 * part + k] = Unv_FieldReal(k, 0.0);
        }
        // With freedoms 1 to 5 active and weights 1, 1, 1, 0.5, 0.5, 0, the first entry takes
        // freedoms 1, 2 and 3 and the second and third are deleted. The fourth and fifth both
        // stay, since weights are compared only with the first entry's, and the sixth goes because
        // its freedom is not active.
        int32_t kept = 0;
        IdTableRecord first{};
        for (int32_t j = 0; j < 6 && c->goOn; ++j) {
            const int32_t id = 6 * g + j + 1;
            if (!Db_Read(id, &entry, set)) continue;
            if (entry.dof[j] == 0) {
                Db_Delete(DBT_ID_TABLE, id, set);
            } else if (kept == 0) {
                kept = id;
                first = entry;
                first.factor = w[j];
                c->goOn = Db_Write(id, &first, set) ? 1 : 0;
            } else if (w[j] == first.factor) {
                first.dof[j] = 1;
                c->goOn = Db_Write(kept, &first, set) ? 1 : 0;
                Db_Delete(DBT_ID_TABLE, id, set);
            } else {
                entry.factor = w[j];
                c->goOn = Db_Write(id, &entry, set) ? 1 : 0;
            }
        }
    }
    return true;
}

// Finds the signed angle from side 1-2 to v, positive about the normal e1 x e2. With nodes at
// (0,0,0), (1,0,0) and (0,1,0), v = (0,1,0) gives 90 and (0,-1,0) gives -90. Only the record in
// memory changes; the caller has to write it.
bool Unv_PlanarAngleFromVector(ElementRecord* e, const double v[3])
{
    double p1[3], p2[3], p3[3], e1[3], e2[3], n[3], w[3];
    if (!UnvEd_Position(e->node[0], p1) || !UnvEd_Position(e->node[1], p2) || !UnvEd_Position(e->node[2], p3))
        return false;
    UnvEd_Sub(p2, p1, e1);
    UnvEd_Sub(p3, p1, e2);
    double angle = Vec_AngleBetween(v, e1);
    Vec_Cross(e1, e2, &n[0], &n[1], &n[2]);
    Vec_Cross(e1, v, &w[0], &w[1], &w[2]);
    if (Vec_Dot(n, w) < 0.0) angle = -angle;
    e->orient[0] = angle;
    e->materialAngleSet = 1;
    return true;
}

// The result lies between -1 and 4. With optionB 10 the base is 1, and 3 in value[50] makes it 4,
// a full circle. A value[50] whose whole part is not 0 to 3 adds nothing.
int32_t Unv_SectionTurns(const PropertyRecord& p)
{
    if (!UnvEd_Offset(p.propType)) return 0;
    int32_t turns = p.optionB == 10 ? 1 : (p.optionB == 11 || p.optionB == 14 ? 0 : -1);
    const double code = std::trunc(p.value[50]);
    if (code == 0.0 || code == 1.0 || code == 2.0 || code == 3.0) turns += static_cast<int32_t>(code);
    return turns;
}

// Run this once, after both element data and properties are stored. An element whose property
// cannot be read is passed over, and the set is not emptied, so a second call would turn the same
// elements again.
void Unv_UndoSectionTurns()
{
    UnvReadContext* c = Unv_Context();
    for (int32_t id : c->angleOriented) {
        if (!c->goOn) return;
        ElementRecord e{};
        PropertyRecord p{};
        if (!Db_Read(id, &e) || e.property < 1 || !Db_Read(e.property, &p)) continue;
        const int32_t turns = Unv_SectionTurns(p);
        double p1[3], p2[3], a[3];
        if (turns == 0 || !UnvEd_Position(e.node[0], p1) || !UnvEd_Position(e.node[1], p2)) continue;
        UnvEd_Sub(p2, p1, a);
        UnvEd_Unit(a);
        double w[3] = {e.orient[0], e.orient[1], e.orient[2]};
        // The file's angle includes 90 degrees for each turn and the vector was rotated by minus
        // that angle, so plus 90 for each turn takes the section's share out.
        UnvEd_Rotate(90.0 * turns, a, w);
        UnvEd_Unit(w);
        for (int32_t k = 0; k < 3; ++k) e.orient[k] = w[k];
        c->goOn = Db_Write(id, &e) ? 1 : 0;
    }
}

bool Unv_ApplyLineData(int32_t id, const UnvLineData& d)
{
    UnvReadContext* c = Unv_Context();
    ElementRecord e{};
    if (!Db_Read(id, &e)) return true;  // the record is read past
    const int32_t kept = e.orientNode;
    // Only mode 1 puts the node back. The writer prefers an orientation node to the vector, so one
    // left here would override the angle just read.
    e.orientNode = 0;
    const int32_t t = e.elemType;
    if ((d.flags & 1) != 0 && UnvEd_Offset(t)) {
        // One digit for each end: 21 means end A's offset is given in its node's output system and
        // end B's is used as it stands, while 10 means that only end A has an offset.
        const int32_t code[2] = {d.offsetCode / 10, d.offsetCode % 10};
        for (int32_t end = 0; end < 2; ++end) {
            if (code[end] != 1 && code[end] != 2) continue;
            double v[3] = {d.offset[end][0], d.offset[end][1], d.offset[end][2]};
            NodeRecord n{};
            if (code[end] == 2 && Db_Read(e.node[end], &n)) Csys_NodeVectorToGlobal(n.outCsys, e.node[end], v);
            double* out = end == 0 ? e.offsetA : e.offsetB;
            for (int32_t k = 0; k < 3; ++k) out[k] = v[k];
        }
    }
    if (UnvEd_Released(t)) {
        // The flag is tested along with the value, because an end without its line in the file had
        // nothing read for it. Releases are only added here; those already in the record stay.
        for (int32_t k = 0; k < 6; ++k) {
            if ((d.flags & 2) != 0 && d.releaseA[k] >= 0.0) e.releaseA[k] = 1;
            if ((d.flags & 4) != 0 && d.releaseB[k] >= 0.0) e.releaseB[k] = 1;
        }
    }
    double p1[3], p2[3], po[3], a[3];
    const bool ends = UnvEd_Oriented(t) && UnvEd_Position(e.node[0], p1) && UnvEd_Position(e.node[1], p2);
    if (ends && (d.mode == 1 || d.mode == 2)) {
        // If the node cannot be read, the vector already in the record stays as it is.
        if (UnvEd_Position(kept, po)) {
            c->angleOriented.erase(id);  // oriented by its node, not by an angle
            double v[3];
            UnvEd_Sub(po, p1, v);
            if (d.mode == 1) {
                e.orientNode = kept;
            } else {
                // The wanted direction is the node's turned by -90 degrees about the axis, so it
                // is kept as a vector and the node is not restored.
                UnvEd_Sub(p2, p1, a);
                UnvEd_Rotate(-90.0, a, v);
            }
            UnvEd_Unit(v);
            for (int32_t k = 0; k < 3; ++k) e.orient[k] = v[k];
        }
    } else if (ends) {
        UnvEd_Sub(p2, p1, a);
        UnvEd_Unit(a);
        const double cz = a[2];
        // This is the direction for angle 0. An axis along global X gives r = (0,0,1) and r x a =
        // (0,1,0); an axis close to Z keeps global Y.
        double w[3] = {0.0, 1.0, 0.0};
        if (std::fabs(cz) < 0.999) {
            double r[3] = {-cz * a[0], -cz * a[1], 1.0 - cz * a[2]};
            UnvEd_Unit(r);
            Vec_Cross(r, a, &w[0], &w[1], &w[2]);
        }
        // No flag 8 means angle 0, just as the writer leaves the flag out at 0, and the reference
        // direction is still stored.
        UnvEd_Rotate(-((d.flags & 8) != 0 ? d.angle : 0.0), a, w);
        UnvEd_Unit(w);
        for (int32_t k = 0; k < 3; ++k) e.orient[k] = w[k];
        if (UnvEd_Offset(t)) c->angleOriented.insert(id);  // already there when read with the element
    }
    // The writer takes the radius from the property, not from the element, so here it is held in
    // the context under the element's id.
    if ((d.flags & 8) != 0 && UnvEd_Curved(t)) c->bendRadius[id] = d.radius;
    c->goOn = Db_Write(id, &e) ? 1 : 0;
    return c->goOn != 0;
}

void Unv_WriteElementData748()
{
    Unv_BeginDataset(748);
    static UnvOutBuffer out;
    PropertyRecord p{};
    // Elements of one property come in runs: its record is read once for each run.
    int32_t cachedProperty = -1;
    bool haveProperty = false;
    for (DbBatchWalk<ElementRecord> walk; walk.Next();) {
        const int32_t id = walk.Id();
        const ElementRecord& e = walk.Record();
        const int32_t t = e.elemType;
        // A failed read is remembered too, so p may be used only while haveProperty is true.
        if (e.property != cachedProperty) {
            cachedProperty = e.property;
            haveProperty = e.property > 0 && Db_Read(e.property, &p);
        }
        // One place more than the slots, for the -1 that ends the list.
        int8_t slots[ELEM_NODE_SLOTS + 1];
        const int32_t descriptor = Unv_WrittenForm(t, e.topology, haveProperty ? p.optionA : 0, e.formulation, slots);
        if (descriptor == 0) continue;
        if (t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM || t == ELEM_CURVED_TUBE) {
            // The flags tell which lines follow: 1 offsets, 2 and 4 the releases of ends A and B,
            // 8 angle and radius. They go out ahead of those lines, so they are settled before
            // anything is written.
            int32_t flags = 0, code = 0;
            if (UnvEd_Offset(t)) {
                if (UnvEd_Any(e.offsetA, 3)) code += 10;
                if (UnvEd_Any(e.offsetB, 3)) code += 1;
                if (code != 0) flags |= 1;
            }
            if (UnvEd_Released(t)) {
                if (UnvEd_AnySet(e.releaseA, 6)) flags |= 2;
                if (UnvEd_AnySet(e.releaseB, 6)) flags |= 4;
            }
            double angle = 0.0;
            if (UnvEd_OrientationAngle(e, haveProperty ? &p : nullptr, &angle) && angle != 0.0) flags |= 8;
            const double radius = haveProperty ? p.value[17] : 0.0;
            if (UnvEd_Curved(t)) flags |= 8;
            if (flags == 0) continue;
            UnvEd_Label(&out, id, descriptor);
            char* q = out.Reserve(4 * 24 + 1);
            for (int32_t v : {flags, 0, code, 2}) q = Unv_PutInt(q, v, 10);
            *q++ = '\n';
            out.Commit(q);
            if (flags & 1) {
                const double v[6] = {e.offsetA[0], e.offsetA[1], e.offsetA[2],
                                     e.offsetB[0], e.offsetB[1], e.offsetB[2]};
                UnvEd_Reals(&out, v, 6);
            }
            if (flags & 2) UnvEd_Fixity(&out, e.releaseA);
            if (flags & 4) UnvEd_Fixity(&out, e.releaseB);
            if (flags & 8) {
                const double v[3] = {angle, UnvEd_Curved(t) ? radius : 0.0, 0.0};
                UnvEd_Reals(&out, v, 3);
            }
        } else if (e.materialAngleSet != 0 &&
                   (t == ELEM_MEMBRANE || t == ELEM_MEMBRANE_PARABOLIC || t == ELEM_PLATE ||
                    t == ELEM_PLATE_PARABOLIC || t == ELEM_PLANE_STRAIN || t == ELEM_PLANE_STRAIN_PARABOLIC ||
                    t == ELEM_AXISYMMETRIC || t == ELEM_AXISYMMETRIC_PARABOLIC)) {
            double p1[3], p2[3], p3[3], e1[3], e2[3], n[3];
            if (!UnvEd_Position(e.node[0], p1) || !UnvEd_Position(e.node[1], p2) || !UnvEd_Position(e.node[2], p3))
                continue;
            UnvEd_Sub(p2, p1, e1);
            UnvEd_Sub(p3, p1, e2);
            Vec_Cross(e1, e2, &n[0], &n[1], &n[2]);
            // Turning side 1-2 by the stored angle about the normal gives the direction from which
            // Unv_PlanarAngleFromVector finds the angle again.
            UnvEd_Rotate(e.orient[0], n, e1);
            UnvEd_Unit(e1);
            UnvEd_Label(&out, id, descriptor);
            UnvEd_Reals(&out, e1, 3);
        } else if ((t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC) && haveProperty && p.optionA == 0) {
            double axes[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
            // The global system leaves the axes as they are: no node to read.
            if (p.csys != CSYS_GLOBAL_RECT) {
                // The first node gives the place, since the axes of a cylindrical or spherical
                // system point differently from place to place.
                Csys_NodeVectorToGlobal(p.csys, e.node[0], &axes[0]);
                Csys_NodeVectorToGlobal(p.csys, e.node[0], &axes[3]);
            }
            UnvEd_Label(&out, id, Unv_SolidDescriptor(descriptor, e, slots));
            UnvEd_Reals(&out, axes, 6);
        } else if (t == ELEM_RIGID) {
            // The code lists the freedoms the rigid element connects: the record's non-zero bytes.
            long code = 0;
            // Freedoms 1, 2, 3 and 6 build 1, 12, 123, 1236. With none the code is 0, which holds
            // no digit the reader looks for.
            for (int32_t k = 0; k < 6; ++k)
                if (e.releaseA[k] != 0) code = 10 * code + (k + 1);
            UnvEd_Label(&out, id, descriptor);
            char* q = Unv_PutInt(out.Reserve(24 + 1), code, 10);
            *q++ = '\n';
            out.Commit(q);
        }
    }
    // Records still in the buffer have to go out before the dataset is closed.
    out.Flush();
    Unv_EndDataset();
}

namespace {

// The 748 layout: each kind of record on one line of 13-column reals.
bool UnvEd_LineData748(UnvLineData* d)
{
    // The order must match the writer's, and a line is there only when its flag is set: reading
    // one too many would swallow the next record's label.
    if (d->flags & 1) {
        if (!Unv_ReadDataLine(13)) return false;
        // Value k belongs to end k / 3 and component k % 3, so k = 4 is the Y offset of end B.
        for (int32_t k = 0; k < 6; ++k) d->offset[k / 3][k % 3] = Unv_FieldReal(k, 0.0);
    }
    for (int32_t end = 0; end < 2; ++end) {
        if ((d->flags & (end == 0 ? 2 : 4)) == 0) continue;
        if (!Unv_ReadDataLine(13)) return false;
        double* r = end == 0 ? d->releaseA : d->releaseB;
        for (int32_t k = 0; k < 6; ++k) r[k] = Unv_FieldReal(k, 0.0);
    }
    if (d->flags & 8) {
        if (!Unv_ReadDataLine(13)) return false;
        d->angle = Unv_FieldReal(0, 0.0);
        d->radius = Unv_FieldReal(1, 0.0);
    }
    return true;
}

bool UnvEd_Planar748(double v[3])
{
    if (!Unv_ReadDataLine(13)) return false;
    for (int32_t k = 0; k < 3; ++k) v[k] = Unv_FieldReal(k, 0.0);
    return true;
}

bool UnvEd_Solid748(bool* lost)
{
    if (!Unv_ReadDataLine(13)) return false;
    // Axes along global X and Y are what a solid has without them: only others are lost.
    const double global[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
    *lost = false;
    // The axes are compared and not stored; one component more than 1e-9 off is enough to count
    // them as lost.
    for (int32_t k = 0; k < 6; ++k) *lost = *lost || std::fabs(Unv_FieldReal(k, 0.0) - global[k]) > 1e-9;
    return true;
}

}  // namespace

// A record's lines must be consumed even when the model lacks the element, or the next label would
// be read from the middle of a record. The early returns follow a read that found no further line
// or a database write that failed; the breaks leave the rest of the dataset to the skip after the
// loop.
void Unv_ReadElementDataRecords(const UnvElementDataLayout& layout)
{
    UnvReadContext* c = Unv_Context();
    bool solidReported = false;
    while (c->goOn && Unv_ReadDataLine(10)) {
        const int32_t id = Unv_FieldInt(0, 0);
        if (id < 1) break;
        const int32_t descriptor = Unv_FieldInt(1, 0);
        ElementRecord e{};
        if (descriptor >= 11 && descriptor <= 32) {
            if (!Unv_ReadDataLine(10)) return;
            UnvLineData d{};
            d.flags = Unv_FieldInt(0, 0);
            d.mode = Unv_FieldInt(1, 0);
            d.offsetCode = Unv_FieldInt(2, 0);
            if (!layout.lineData(&d) || !Unv_ApplyLineData(id, d)) return;
        } else if (descriptor >= 40 && descriptor <= 99) {
            double v[3];
            if (!layout.planar(v)) return;
            if (Db_Read(id, &e) && Unv_PlanarAngleFromVector(&e, v)) c->goOn = Db_Write(id, &e) ? 1 : 0;
        } else if (descriptor >= 100 && descriptor <= 120) {
            bool lost = true;
            if (!layout.solid(&lost)) return;
            // Reported once for a dataset, however many solids lose their axes.
            if (lost && !solidReported) Msg_Print(MSGF_ERROR, MSG_UNV_SOLID_ORIENTATION);
            solidReported = solidReported || lost;
        } else if (descriptor == 122 || descriptor == 181) {
            const int32_t read = Unv_ReadRigidRecord(id, descriptor, layout.twoWeightLines);
            if (read < 0) return;
            if (read == 0) break;
        } else {
            // The number of lines in an unknown record is not known, so the next label cannot be
            // found.
            Msg_Print(MSGF_ERROR, MSG_UNV_UNSUPPORTED_ELEMENT_DATA);
            break;
        }
    }
    // When the loop ended on the closing line, skipping would run on into the next dataset.
    if (!Unv_IsTail(c->line)) Unv_SkipDataset();
}

void Unv_ReadElementData748()
{
    // The false selects one weight line of six 13-column reals for each dependent node of a rigid
    // element.
    const UnvElementDataLayout layout{UnvEd_LineData748, UnvEd_Planar748, UnvEd_Solid748, false};
    Unv_ReadElementDataRecords(layout);
}
