// Material orientation of planar elements and its dialog.
#include "entities/elements/elem_orientation.h"
#include "entities/elements/elem_internal.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/link_anchor.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "entities/entity_hooks.h"

namespace {

// Turns the model's one orientation setting into a material angle on planar element records. The
// setting lives at fixed byte offsets in the model header, and the getter and setter copy it field
// by field. Elem_MaterialOrientation reads it afresh on each call, projects the chosen direction
// onto the element's plane and stores the angle from the first edge in the caller's record. A
// static object installs that function as an entity hook at program start.
constexpr int32_t AT_MODE = 4534, AT_VECTOR = 4536, AT_AXIS = 4560, AT_CSYS = 4564, AT_ANGLE = 4568;
constexpr int32_t MSG_PERPENDICULAR = 10244;
constexpr double TINY_PROJECTION = 1e-15, PARALLEL_TOL = 1e-8;

// The type of v sets how many bytes are copied, so changing a field's type in
// MaterialOrientationSetting also changes which header bytes are read and written.
template <class T> void Get(int32_t at, T* v)
{
    std::memcpy(v, reinterpret_cast<const uint8_t*>(Db_Header()) + at, sizeof *v);
}
template <class T> void Put(int32_t at, const T& v)
{
    std::memcpy(reinterpret_cast<uint8_t*>(Db_Header()) + at, &v, sizeof v);
}

bool Hook(int32_t elemId, ElementRecord* record, bool announce)
{
    return Elem_MaterialOrientation(elemId, record, announce);
}

}  // namespace

void Elem_GetOrientationSetting(MaterialOrientationSetting* out)
{
    Get(AT_MODE, &out->mode);
    for (int32_t k = 0; k < 3; ++k) Get(AT_VECTOR + 8 * k, &out->vector[k]);
    Get(AT_AXIS, &out->axis);
    Get(AT_CSYS, &out->csys);
    Get(AT_ANGLE, &out->angle);
}

void Elem_SetOrientationSetting(const MaterialOrientationSetting& in)
{
    Put(AT_MODE, in.mode);
    for (int32_t k = 0; k < 3; ++k) Put(AT_VECTOR + 8 * k, in.vector[k]);
    Put(AT_AXIS, in.axis);
    Put(AT_CSYS, in.csys);
    Put(AT_ANGLE, in.angle);
}

bool Elem_MaterialOrientation(int32_t elemId, ElementRecord* record, bool announce)
{
    switch (record->topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6:
    case TOPO_QUAD4:
    case TOPO_QUAD8: break;
    default: return false;
    }
    MaterialOrientationSetting s;
    Elem_GetOrientationSetting(&s);
    if (s.mode == ORIENT_NONE || s.mode == ORIENT_ANGLE) {
        // ORIENT_NONE clears an angle the record already carries rather than leaving it alone.
        record->orient[0] = s.mode == ORIENT_ANGLE ? s.angle : 0.0;
        record->materialAngleSet = s.mode == ORIENT_ANGLE ? 1 : 0;
        return true;
    }
    if (s.mode != ORIENT_VECTOR && s.mode != ORIENT_COORD) return false;
    double c[3], p0[3], p1[3], p2[3];
    if (!Elem_Centroid(elemId, record, &c[0], &c[1], &c[2])) return false;
    // The first three corners alone fix the plane, so the fourth corner of a warped quad does not
    // tilt the normal.
    if (!Elem_ReadNodeXyz(record->node[0], p0) || !Elem_ReadNodeXyz(record->node[1], p1) ||
        !Elem_ReadNodeXyz(record->node[2], p2))
        return false;
    double d[3] = {s.vector[0], s.vector[1], s.vector[2]};
    if (s.mode == ORIENT_COORD) {
        d[0] = d[1] = d[2] = 0.0;
        d[s.axis >= 0 && s.axis <= 2 ? s.axis : 0] = 1.0;
        Csys_VectorToGlobal(s.csys, c, d);
    }
    const double e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    double n[3];
    Vec_Cross(e1, e2, &n[0], &n[1], &n[2]);
    // Bringing the tip back to the plane along the normal leaves only the in-plane part of the
    // direction: with the normal along Z, (1, 1, 3) gives p = (1, 1, 0), which lies 45 degrees
    // from a first edge along X.
    const double tip[3] = {c[0] + d[0], c[1] + d[1], c[2] + d[2]};
    double q[3];
    if (!Vec_IntersectLinePlane(tip, n, c, n, &q[0], &q[1], &q[2])) return false;
    const double p[3] = {q[0] - c[0], q[1] - c[1], q[2] - c[2]};
    if (Vec_Length(p[0], p[1], p[2]) > TINY_PROJECTION) {
        double angle = Vec_SignedAngle(e1, p, e2);
        if (std::fabs(angle) < PARALLEL_TOL) angle = 0.0;
        // An angle just above -180 also becomes +180, so a direction against the first edge has
        // one value.
        if (std::fabs(std::fabs(angle) - 180.0) < PARALLEL_TOL) angle = 180.0;
        record->orient[0] = angle;
        record->materialAngleSet = 1;
        return true;
    }
    if (announce) {
        char name[21];
        Entities_TypeName(DBT_ELEMENT, name);
        Msg_Print(MSGF_ERROR, MSG_PERPENDICULAR, name, static_cast<long>(elemId), name);
    }
    record->orient[0] = 0.0;
    record->materialAngleSet = 0;
    return true;
}

void Elem_InstallMaterialOrientation()
{
    // Starting from a copy of the current table keeps the other hooks as they are.
    EntityHooks hooks = *Entities_Hooks();
    hooks.materialOrientation = Hook;
    Entities_SetHooks(&hooks);
}

namespace {
// Every program that links the elements computes the material angle of a planar element it
// stores alike: the shell, the separate deck writers and the scripts.
struct MaterialOrientationInstaller {
    MaterialOrientationInstaller() { Elem_InstallMaterialOrientation(); }
} s_materialOrientationInstaller;
}  // namespace

TARKO_LINK_ANCHOR(MaterialOrientation)
