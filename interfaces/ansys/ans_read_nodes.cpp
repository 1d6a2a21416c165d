// The prep7 reader's coordinate systems and nodes: LOCAL, N, NBLOCK, NMODIF, NROTAT and ESYS, and
// the turning of ANSYS rotation angles (THXY, THYZ, THZX) into the model's angles. A rotated node
// gets a rectangular system of its own as its output system.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/ansys/ans_read_internal.h"
#include "interfaces/ansys/ansys_shared.h"

namespace {

constexpr double ANS_NODES_PI = 3.14159265358979323846;

// Sines and cosines of three angles given in degrees.
void Trig(const double angles[3], double s[3], double c[3])
{
    for (int32_t i = 0; i < 3; ++i) {
        s[i] = std::sin(angles[i] * ANS_NODES_PI / 180.0);
        c[i] = std::cos(angles[i] * ANS_NODES_PI / 180.0);
    }
}

// Recovers the model's three angles from a rotation matrix. The result describes the same
// rotation, though the single angles can differ from those of the deck.
void ModelAngles(const double m[3][3], double angles[3])
{
    Vec_AnglesFromRotation(m, &angles[0], &angles[1], &angles[2]);
}

bool WriteNode(int32_t id, const NodeRecord* n)
{
    if (Id_IsNone(id)) return false;
    int32_t key = id;
    return Db_Write(key, n);
}

// The angle is wrapped before the test, so one that wraps to zero does not cause a coordinate
// system to be made.
bool Rotated(double a) { return std::fabs(Vec_WrapAngle(a)) > 1e-15; }

// A coordinate triple of the deck in the active system: ANSYS's spherical (R, azimuth, elevation)
// becomes the model's (R, angle from Z, azimuth).
void SphericalRule(int32_t csys, double v[3])
{
    if (!Ans_SphericalActive(csys)) return;
    // Copied first because v is overwritten in place. The triple (5, 30, 20) becomes (5, 70, 30):
    // the elevation 20 lies 70 degrees from Z, and the azimuth moves to the last place.
    const double r = v[0], azimuth = v[1], elevation = v[2];
    v[0] = r;
    v[1] = 90.0 - elevation;
    v[2] = azimuth;
}

// Creates node id at (x, y, z) given in the active system, rotated by the three angles.
void CreateNode(int32_t id, double x, double y, double z, double thxy, double thyz, double thzx)
{
    AnsReaderState* s = Ans_State();
    if (Id_IsNone(id)) {
        Ans_SkipLine(true);
        return;
    }
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.defCsys = s->activeCsys;
    double v[3] = {x, y, z};
    // The reordering must come before the conversion to global, which expects the model's order of
    // spherical coordinates.
    SphericalRule(s->activeCsys, v);
    Csys_PointToGlobal(s->activeCsys, &v[0], &v[1], &v[2]);
    n.x = v[0];
    n.y = v[1];
    n.z = v[2];
    n.outCsys = 0;
    // The system is made before the node is written, so a node never points at a system that
    // failed to be stored. It sits at the node's global position.
    if (Rotated(thyz) || Rotated(thzx) || Rotated(thxy)) {
        int32_t csys = 0;
        if (!Ans_CreateNodeCsys(n.x, n.y, n.z, thyz, thzx, thxy, &csys)) return;
        n.outCsys = csys;
    }
    s->ok = WriteNode(id, &n) ? 1 : 0;
    if (s->ok) ++s->nNodes;
}

}  // namespace

// System 2 is spherical by definition and those below it are not; from 3 on the type is looked up.
bool Ans_SphericalActive(int32_t csys)
{
    if (csys == 2) return true;
    if (csys < 3) return false;
    return Csys_Type(csys) == CSYS_SPH;
}

bool Ans_ReadNodeRecord(int32_t id, NodeRecord* node)
{
    int32_t key = id;
    return !Id_IsNone(id) && Db_Read(key, node);
}

// Replaces the angles about X, Y and Z (THYZ, THZX, THXY, in degrees) by the model's angles, in
// place. The rows of the matrix are the turned axes: with THXY = 90 alone, the first row is (0, 1,
// 0), so the local X axis points along global Y.
void Ans_AnglesToModel5(double a[3])
{
    double s[3], c[3];
    Trig(a, s, c);
    const double m[3][3] = {
        {c[2] * c[1] - s[2] * s[1] * s[0], c[2] * s[1] * s[0] + s[2] * c[1], -c[0] * s[1]},
        {-s[2] * c[0], c[2] * c[0], s[0]},
        {s[2] * c[1] * s[0] + c[2] * s[1], s[2] * s[1] - c[2] * c[1] * s[0], c[1] * c[0]},
    };
    ModelAngles(m, a);
}

// Same as Ans_AnglesToModel5 except that the second angle, THZX, turns the opposite way: each term
// with s[1] has the other sign. A change to one matrix has to keep this relation to the other.
void Ans_AnglesToModel44(double a[3])
{
    double s[3], c[3];
    Trig(a, s, c);
    const double m[3][3] = {
        {s[2] * s[1] * s[0] + c[2] * c[1], s[2] * c[1] - c[2] * s[1] * s[0], c[0] * s[1]},
        {-s[2] * c[0], c[2] * c[0], s[0]},
        {s[2] * c[1] * s[0] - c[2] * s[1], -s[2] * s[1] - c[2] * c[1] * s[0], c[1] * c[0]},
    };
    ModelAngles(m, a);
}

void Ans_LocalAnglesToModel44(double a[3])
{
    // The three values come in the order THZX, THYZ, THXY and leave in the same order.
    double m[3][3];
    // The transpose reverses the rotation, and the four sign changes then mirror it in the Y axis
    // on both sides. Both steps leave it a proper rotation, from which ModelAngles can take
    // angles. Changing only some of the four signs would break that.
    Vec_RotationFromAngles(a[0], a[1], a[2], m);
    Vec_Transpose3(m);
    m[0][1] = -m[0][1];
    m[1][0] = -m[1][0];
    m[1][2] = -m[1][2];
    m[2][1] = -m[2][1];
    ModelAngles(m, a);
}

// Stores a rectangular system at the given global point, turned by the three angles about X, Y and
// Z, and returns its number in id. Callers thus pass THYZ, THZX, THXY, not the order of the deck.
// False goes with s->ok being 0.
bool Ans_CreateNodeCsys(double x, double y, double z, double aboutX, double aboutY, double aboutZ, int32_t* id)
{
    AnsReaderState* s = Ans_State();
    double a[3] = {aboutX, aboutY, aboutZ};
    if (s->revision >= 50) Ans_AnglesToModel5(a);
    else Ans_AnglesToModel44(a);
    const int32_t free = Db_NextId(1, DBT_CSYS, DB_SEEK_NEXT, SET_MAIN, s->nextCsys, 1);
    if (Id_IsNone(free)) {
        s->ok = 0;
        return false;
    }
    // The search asks for the number after nextCsys, so remembering the one found keeps each new
    // system beyond the last.
    s->nextCsys = free;
    CsysRecord c;
    Ent_InitRecord(DBT_CSYS, &c);
    c.refCsys = 0;
    c.kind = CSYS_RECT;
    c.origin[0] = x;
    c.origin[1] = y;
    c.origin[2] = z;
    for (int32_t i = 0; i < 3; ++i) c.angles[i] = a[i];
    s->ok = Db_Write(free, &c) ? 1 : 0;
    *id = free;
    // The first and last numbers bound the systems made for nodes. The count goes up only when the
    // write succeeded, since the test of s->ok comes first.
    if (s->ok && s->nodeCsysMade++ == 0) s->firstNodeCsys = free;
    if (s->ok) s->lastNodeCsys = free;
    return s->ok != 0;
}

// Reads one of three layouts: everything on one line without a tag, three lines for tagged decks
// from revision 50 on, two lines for older tagged ones. All fill the same variables, and absent
// continuation lines leave angles of 0 and ratios of 1.
void Ans_ReadLocal()
{
    AnsReaderState* s = Ans_State();
    const int32_t tag = Ans_CheckRevisionTag(1);
    if (tag < 0) return;
    int32_t id = 0, kind = 0;
    double origin[3] = {0, 0, 0}, thxy = 0, thyz = 0, thzx = 0, par1 = 1, par2 = 1;
    if (tag == 0) {
        id = Ans_FieldInt(1, 0);
        kind = Ans_FieldInt(2, 0);
        for (int32_t i = 0; i < 3; ++i) origin[i] = Ans_FieldReal(3 + i, 0.0);
        thxy = Ans_FieldReal(6, 0.0);
        thyz = Ans_FieldReal(7, 0.0);
        thzx = Ans_FieldReal(8, 0.0);
        par1 = Ans_FieldReal(9, 1.0);
        par2 = Ans_FieldReal(10, 1.0);
    } else if (s->revision >= 50) {
        if (!std::strstr(Ans_Field(2), "LOC")) {
            Ans_SkipLine(true);
            return;
        }
        id = Ans_FieldInt(3, 0);
        kind = Ans_FieldInt(4, 0);
        for (int32_t i = 0; i < 3; ++i) origin[i] = Ans_FieldReal(5 + i, 0.0);
        if (Ans_NextLogicalLine()) {
            Fld_SplitFields(s->line);
            // The continuation lines repeat leading fields of their own, so their values start at
            // field 5.
            thxy = Ans_FieldReal(5, 0.0);
            thyz = Ans_FieldReal(6, 0.0);
            thzx = Ans_FieldReal(7, 0.0);
        }
        if (Ans_NextLogicalLine()) {
            Fld_SplitFields(s->line);
            par1 = Ans_FieldReal(5, 1.0);
            par2 = Ans_FieldReal(6, 1.0);
        }
    } else {
        id = Ans_FieldInt(2, 0);
        kind = Ans_FieldInt(3, 0);
        for (int32_t i = 0; i < 3; ++i) origin[i] = Ans_FieldReal(4 + i, 0.0);
        if (Ans_NextLogicalLine()) {
            Fld_SplitFields(s->line);
            thxy = Ans_FieldReal(1, 0.0);
            thyz = Ans_FieldReal(2, 0.0);
            thzx = Ans_FieldReal(3, 0.0);
            par1 = Ans_FieldReal(4, 1.0);
            par2 = Ans_FieldReal(5, 1.0);
        }
    }
    // Systems 0 to 2 are the model's own; LOCAL numbers its systems from 11.
    if (kind < 0 || kind > 2 || id < 3 || Id_IsNone(id)) {
        // Reached only after the continuation lines have been read, so a refused system does not
        // leave them to be taken for commands.
        Msg_Print(MSGF_ERROR, MSG_NOT_SUPPORTED, Shell_EntityTypeName(DBT_CSYS), 1L * id);
        return;
    }
    // An elliptical system is reported but still created, without its ratios.
    if (std::fabs(par1 - 1.0) > 1e-15 || std::fabs(par2 - 1.0) > 1e-15)
        Msg_Print(MSGF_ERROR, ANS_MSG_ELLIPTICAL, Shell_EntityTypeName(DBT_CSYS), 1L * id);
    double a[3];
    if (s->revision >= 50) {
        // The two conversions expect different orders: about X, Y, Z here, and THZX, THYZ, THXY
        // for older decks.
        a[0] = thyz;
        a[1] = thzx;
        a[2] = thxy;
        Ans_AnglesToModel5(a);
    } else {
        a[0] = thzx;
        a[1] = thyz;
        a[2] = thxy;
        Ans_LocalAnglesToModel44(a);
    }
    CsysRecord c;
    Ent_InitRecord(DBT_CSYS, &c);
    c.refCsys = 0;
    c.kind = static_cast<uint8_t>(kind);
    for (int32_t i = 0; i < 3; ++i) {
        c.origin[i] = origin[i];
        c.angles[i] = a[i];
    }
    // The deck's own number is used, so a system already stored under it is replaced.
    s->ok = Db_Write(id, &c) ? 1 : 0;
    if (s->ok) ++s->nCsys;
}

void Ans_ReadNode()
{
    AnsReaderState* s = Ans_State();
    const int32_t tag = Ans_CheckRevisionTag(1);
    if (tag < 0) return;
    int32_t id = 0;
    double x = 0, y = 0, z = 0, thxy = 0, thyz = 0, thzx = 0;
    if (tag == 1 && s->revision >= 50) {
        if (!std::strstr(Ans_Field(2), "LOC")) {
            Ans_SkipLine(true);
            return;
        }
        id = Ans_FieldInt(3, 0);
        // The coordinates move along with the revision: they start at field 4 in revision 50, at 5
        // from 51 on and at 6 from 53 on. In the two later layouts a negative id creates no node.
        int32_t first = 4;
        if (s->revision >= 53) {
            if (id < 0) return;
            first = 6;
        } else if (s->revision >= 51) {
            if (id < 0) return;
            first = 5;
        }
        x = Ans_FieldReal(first, 0.0);
        y = Ans_FieldReal(first + 1, 0.0);
        z = Ans_FieldReal(first + 2, 0.0);
        if (Ans_NextLogicalLine()) {
            char copy[ANS_LINE_CHARS];
            // Split from a copy so that s->line stays whole. If the line holds no angles,
            // Ans_KeepLine gives it back to be read as the next command.
            std::memcpy(copy, s->line, sizeof copy);
            Fld_SplitFields(copy);
            if (std::strstr(Ans_Field(2), "ANG")) {
                thxy = Ans_FieldReal(4, 0.0);
                thyz = Ans_FieldReal(5, 0.0);
                thzx = Ans_FieldReal(6, 0.0);
            } else {
                Ans_KeepLine();
            }
        }
    } else {
        id = Ans_FieldInt(1, 0);
        x = Ans_FieldReal(2, 0.0);
        y = Ans_FieldReal(3, 0.0);
        z = Ans_FieldReal(4, 0.0);
        thxy = Ans_FieldReal(5, 0.0);
        thyz = Ans_FieldReal(6, 0.0);
        thzx = Ans_FieldReal(7, 0.0);
    }
    CreateNode(id, x, y, z, thxy, thyz, thzx);
}

// Reads the lines of a node block until id -1, the end of the block or a failed write. The nine
// columns are three of width 8 and six of width 16; the id is in the first, coordinates in the
// fourth to sixth and angles in the last three.
void Ans_ReadNodeBlock()
{
    AnsReaderState* s = Ans_State();
    static const int32_t WIDTHS[ANS_WIDTHS] = {8, 8, 8, 16, 16, 16, 16, 16, 16};
    Ans_SetColumnWidths(WIDTHS);
    char raw[ANS_LINE_CHARS];
    char command[ANS_LINE_CHARS];
    std::memcpy(command, s->line, sizeof command);
    while (Ans_NextBlockLine("NBLOCK", 9, raw) == 1) {
        Ans_SplitFixedFields(raw, 9);
        const int32_t id = Ans_FieldInt(0, 0);
        if (id == -1) return;
        // CreateNode may skip the line, so s->line holds the data line during the call. The block
        // command is put back afterwards for Ans_NextBlockLine.
        std::memcpy(s->line, raw, sizeof raw);
        CreateNode(id, Ans_FieldReal(3, 0.0), Ans_FieldReal(4, 0.0), Ans_FieldReal(5, 0.0), Ans_FieldReal(6, 0.0),
                   Ans_FieldReal(7, 0.0), Ans_FieldReal(8, 0.0));
        std::memcpy(s->line, command, sizeof command);
        if (!s->ok) return;
    }
}

// Changes only what the command gives; blank coordinates and angles keep the node's present
// values. A node that does not exist is passed over without a message.
void Ans_ReadNodeModify()
{
    AnsReaderState* s = Ans_State();
    int32_t id = 0;
    if (!Ans_ParseNodeField(Ans_Field(1), &id, "NMODIF")) return;
    double v[3], ang[3];  // ang: THXY, THYZ, THZX
    bool given[3];
    for (int32_t i = 0; i < 3; ++i) {
        // Kept apart from the value, because an explicit 0 is a change and a blank is not.
        given[i] = !Ans_FieldEmpty(2 + i);
        v[i] = Ans_FieldReal(2 + i, 0.0);
    }
    bool angleGiven[3];
    for (int32_t i = 0; i < 3; ++i) {
        angleGiven[i] = !Ans_FieldEmpty(5 + i);
        ang[i] = Ans_FieldReal(5 + i, 0.0);
    }
    NodeRecord n;
    if (!Ans_ReadNodeRecord(id, &n)) return;
    double cur[3] = {n.x, n.y, n.z};
    if (s->activeCsys != 0) {
        if (Ans_SphericalActive(s->activeCsys)) {
            SphericalRule(s->activeCsys, v);
            // SphericalRule has moved the azimuth to the last place and the elevation to the
            // middle, so the flags must change places in the same way. If only the azimuth is
            // given, given[2] ends up true.
            const bool g0 = given[0], g1 = given[1], g2 = given[2];
            given[0] = g0;
            given[1] = g2;
            given[2] = g1;
        }
        // Present values must be in the active system before they fill the gaps. In a cylindrical
        // system, a new radius alone then keeps the node's angle and height.
        Csys_PointFromGlobal(s->activeCsys, &cur[0], &cur[1], &cur[2]);
    }
    double now[3] = {0, 0, 0};  // about X, about Y, about Z
    // Turns the present output system back into deck angles at the node's old position, so it has
    // to run before n.x to n.z are replaced.
    if (n.outCsys > 0) Ans_NodeRotationAngles(s->revision >= 50, n.x, n.y, n.z, n.outCsys, &now[0], &now[1], &now[2]);
    // The indices differ because ang follows the deck's order and now runs about X, Y, Z: THXY is
    // the turn about Z, now[2].
    const double thxy = angleGiven[0] ? ang[0] : now[2];
    const double thyz = angleGiven[1] ? ang[1] : now[0];
    const double thzx = angleGiven[2] ? ang[2] : now[1];
    for (int32_t i = 0; i < 3; ++i)
        if (!given[i]) v[i] = cur[i];
    Csys_PointToGlobal(s->activeCsys, &v[0], &v[1], &v[2]);
    n.x = v[0];
    n.y = v[1];
    n.z = v[2];
    if (Rotated(thyz) || Rotated(thzx) || Rotated(thxy)) {
        int32_t csys = 0;
        // A new system is made at the new position. The old one is left alone, as other nodes may
        // use it too.
        if (!Ans_CreateNodeCsys(n.x, n.y, n.z, thyz, thzx, thxy, &csys)) return;
        n.outCsys = csys;
    }
    s->ok = WriteNode(id, &n) ? 1 : 0;
}

void Ans_ReadNodeRotation()
{
    AnsReaderState* s = Ans_State();
    int32_t from = 0;
    if (!Ans_ParseNodeField(Ans_Field(1), &from, "NROTAT")) return;
    int32_t to = Ans_FieldInt(2, 0);
    const int32_t step = Ans_FieldInt(3, 1);
    if (!Txt_ClipIdRange(&from, &to, step, ID_MIN, ID_MAX)) return;
    int32_t id = from;
    while (id <= to) {
        // Jumps straight to the next existing node, so gaps in a wide range cost nothing.
        id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, id, 1);
        if (Id_IsNone(id) || id > to) return;
        // The jump may land between the steps. With from = 10 and step = 5, finding node 12 gives
        // 2, and the search goes on at 15.
        const int32_t offGrid = (id - from) % step;
        if (offGrid != 0) {
            // Compared by subtracting from the end, so that id is never raised beyond the range,
            // where it could overflow. The test before the last increment does the same.
            if (id > to - (step - offGrid)) return;
            id += step - offGrid;
            continue;
        }
        NodeRecord n;
        if (Ans_ReadNodeRecord(id, &n)) {
            n.outCsys = s->activeCsys;
            if (!WriteNode(id, &n)) {
                s->ok = 0;
                return;
            }
        }
        if (id > to - step) return;
        id += step;
    }
}

// Keeps the element coordinate system for later use as a number and a rotation matrix. Numbers
// below 3 all become 0 with a zero matrix, while esysGiven still records that the command was
// there.
void Ans_ReadEsys()
{
    AnsReaderState* s = Ans_State();
    s->esys = Ans_FieldInt(1, 0);
    s->esysGiven = 1;
    if (s->esys < 3) {
        s->esys = 0;
        std::memset(s->esysMatrix, 0, sizeof s->esysMatrix);
        return;
    }
    CsysRecord c;
    int32_t key = s->esys;
    if (Id_IsNone(key) || !Db_Read(key, &c)) {
        Ans_SkipLine(true);
        return;
    }
    Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], s->esysMatrix);
}
