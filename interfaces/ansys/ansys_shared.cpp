// The rotation-angle forms and the element temperature count shared by the ANSYS writer and reader.
#include "interfaces/ansys/ansys_shared.h"

#include <algorithm>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "entities/properties/prop_store.h"

namespace {

// Beyond this the middle angle is within about 0.01 degrees of a right angle; the other two then
// turn about the same axis and cannot be separated.
constexpr double ANS_SINGULAR = 0.99999999;
constexpr double ANS_SHARED_PI = 3.14159265358979323846;

double Rad(double degrees) { return degrees * ANS_SHARED_PI / 180.0; }
double Sign90(double v) { return v > 0.0 ? 90.0 : -90.0; }

}  // namespace

// Recovers three angles in degrees from a matrix of unit axes. In the singular case a1 is set to 0
// and a3 takes up the whole remaining turn.
void Ans_AnglesFromAxesA(const double m[3][3], double* a1, double* a2, double* a3)
{
    if (std::fabs(m[0][2]) > ANS_SINGULAR) {
        *a1 = 0.0;
        *a2 = Sign90(m[0][2]);
        *a3 = Vec_AngleOf(-m[1][0], m[1][1]);
        return;
    }
    *a1 = Vec_AngleOf(m[1][2], m[2][2]);
    *a3 = Vec_AngleOf(m[0][1], m[0][0]);
    // Both branches recover the cosine of a2, one through cos(a3) and one through sin(a3), to
    // avoid dividing by nearly zero. With a first row of (0, 1, 0), a3 is 90, so 1 / sin(90°) is
    // used and a2 comes out as 0.
    if (std::fabs(m[0][0]) > 1e-8) *a2 = Vec_AngleOf(m[0][2], m[0][0] / std::cos(Rad(*a3)));
    else *a2 = Vec_AngleOf(m[0][2], m[0][1] / std::sin(Rad(*a3)));
}

void Ans_AnglesFromAxesB(const double m[3][3], double* a1, double* a2, double* a3)
{
    // Here a3 is the angle set to 0 in the singular case, and a2 takes the remaining turn.
    if (std::fabs(m[1][2]) > ANS_SINGULAR) {
        *a3 = 0.0;
        *a1 = Sign90(m[1][2]);
        *a2 = Vec_AngleOf(-m[2][0], m[0][0]);
        return;
    }
    *a2 = Vec_AngleOf(m[0][2], m[2][2]);
    *a3 = Vec_AngleOf(-m[1][0], m[1][1]);
    if (std::fabs(m[2][2]) > 1e-8) *a1 = Vec_AngleOf(m[1][2], m[2][2] / std::cos(Rad(*a2)));
    else *a1 = Vec_AngleOf(m[1][2], m[0][2] / std::sin(Rad(*a2)));
}

// Same steps as form B, with a2 measured in the opposite sense; the signs of the terms that feed
// a2 change together in both branches.
void Ans_AnglesFromAxesC(const double m[3][3], double* a1, double* a2, double* a3)
{
    if (std::fabs(m[1][2]) > ANS_SINGULAR) {
        *a3 = 0.0;
        *a1 = Sign90(m[1][2]);
        *a2 = Vec_AngleOf(m[2][0], m[0][0]);
        return;
    }
    *a2 = Vec_AngleOf(-m[0][2], m[2][2]);
    *a3 = Vec_AngleOf(-m[1][0], m[1][1]);
    if (std::fabs(m[2][2]) > 1e-8) *a1 = Vec_AngleOf(m[1][2], m[2][2] / std::cos(Rad(*a2)));
    else *a1 = Vec_AngleOf(m[1][2], -m[0][2] / std::sin(Rad(*a2)));
}

void Ans_CsysAnglesAtPoint(bool formC, double x, double y, double z, int32_t csys, double* a1, double* a2, double* a3)
{
    double c[3] = {x, y, z};
    Csys_PointFromGlobal(csys, &c[0], &c[1], &c[2]);
    // The second point steps along the first local direction, the third along the second: for a
    // curvilinear system 1 degree further round at the same projected radius.
    double rows[3][3] = {{c[0], c[1], c[2]}, {c[0] + 1.0, c[1], c[2]}, {c[0] / std::cos(Rad(1.0)), c[1] + 1.0, c[2]}};
    // The offsets were made in local coordinates, so the points must be global before axes are
    // built from them. At radius 10 the third point lies at 10 / cos(1°) = 10.0015, which puts it
    // straight along the tangent, about 0.175 away.
    for (auto& p : rows) Csys_PointToGlobal(csys, &p[0], &p[1], &p[2]);
    Vec_PointsToAxes(rows);
    if (formC) Ans_AnglesFromAxesC(rows, a1, a2, a3);
    else Ans_AnglesFromAxesB(rows, a1, a2, a3);
}

// Returns -1 when the element or a laminate's property cannot be read, or when the kind is
// unsupported; report affects the message for the last case alone.
int32_t Ans_ElemTempValueCount(int32_t elemId, bool report, bool uniform)
{
    ElementRecord e;
    int32_t key = elemId;
    if (Id_IsNone(elemId) || !Db_Read(key, &e)) return -1;
    int32_t n = -1;
    // The low byte of elemType holds the kind; the higher bits are masked off.
    switch (e.elemType & 0xff) {
    case ELEM_ROD:
    case ELEM_TUBE:
    case ELEM_GAP:
    case ELEM_CURVED_TUBE: n = 2; break;
    case ELEM_BAR:
    case ELEM_BEAM: n = 3; break;
    case ELEM_SHEAR:
    case ELEM_MEMBRANE:
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE:
    case ELEM_PLANE_STRAIN:
    case ELEM_AXISYMMETRIC: n = 4; break;
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
    case ELEM_SOLID: n = 8; break;
    case ELEM_SOLID_PARABOLIC: n = 20; break;
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC: {
        PropertyRecord p;
        int32_t pk = e.property;
        if (Id_IsNone(pk) || !Db_Read(pk, &p)) return -1;
        // One value more than the plies counted: 4 plies give 5.
        n = 1 + std::min(Prop_PlyCount(p), PROP_MATERIAL_SLOTS);  // the plies the deck's layers hold
        break;
    }
    default:
        if (report) Msg_Print(MSGF_ERROR, ANS_MSG_TEMP_NOT_SUPPORTED, Shell_EntityTypeName(DBT_ELEMENT), 1L * elemId);
        return -1;
    }
    // uniform replaces the count by 1 after the checks above, so a failure still gives -1.
    return uniform ? 1 : n;
}
