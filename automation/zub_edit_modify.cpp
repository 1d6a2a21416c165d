// zub_Mod*: colour, layer, permanent constraints, materials of properties, the mapping surface of a
// boundary, renumbering, and the moves, rotations, scaling and projections of listed entities,
// over the modify services of the editing subsystem.
#include "automation/zub_edit_modify.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "automation/zub_edit_common.h"
#include "automation/zub_truth.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "editing/modify/mod_attributes.h"
#include "editing/modify/mod_messages.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/modify/mod_update_loads.h"
#include "geometry/curve_eval.h"
#include "geometry/spline_math.h"
#include "editing/modify/mod_move.h"
#include "editing/modify/cmd/mod_move_cmd.h"
#include "editing/copy/move_runs.h"
#include "editing/modify/mod_project.h"
#include "editing/modify/mod_renumber.h"

namespace {

// The record type behind a colour or layer type argument; 0 for one without the field. A load set
// has neither, so type 12 is refused rather than reported as done.
int32_t AttributeRecordType(int32_t type)
{
    // Accepted types map to themselves. A further type must be added here before SetAttribute will
    // take it.
    switch (type) {
    case DBT_POINT:
    case DBT_CURVE:
    case DBT_SURFACE:
    case DBT_VOLUME:
    case DBT_NODE:
    case DBT_ELEMENT:
    case DBT_CSYS:
    case DBT_MATERIAL:
    case DBT_PROPERTY:
    case DBT_CONSTRAINT:
    case DBT_TEXT:
    case DBT_SOLID: return type;
    default: return 0;
    }
}

// The solid record keeps its colour word at 10 and its layer at 12.
bool FieldsOf(int32_t recordType, int32_t* colorAt, int32_t* layerAt)
{
    if (recordType == DBT_SOLID) {
        *colorAt = 10;
        *layerAt = 12;
        return true;
    }
    // For other types the service supplies the positions; false makes SetAttribute refuse the
    // call.
    return Mod_AttributeFields(recordType, colorAt, layerAt);
}

// Shared by Color and Layer: finds the field's place in the record and hands the whole list to the
// service at once. A type without the field answers NO and changes nothing.
double SetAttribute(int32_t mode, int32_t list, int32_t type, int32_t value)
{
    const int32_t recordType = AttributeRecordType(type);
    int32_t colorAt = 0, layerAt = 0;
    if (recordType == 0 || !FieldsOf(recordType, &colorAt, &layerAt)) return NO;
    const int32_t field = mode == MOD_ATTR_COLOR ? colorAt : layerAt;
    // A colour is cut to its low 16 bits, so 65537 is stored as 1; a layer number is passed on
    // whole.
    const uint32_t v = mode == MOD_ATTR_COLOR ? (uint32_t)(value & 0xFFFF) : (uint32_t)value;
    Mod_ApplyAttribute(mode, recordType, SET_MAIN, Zub_ListMembers(list), field, v, false, 0);
    return YES;
}
const char* Color(BasArg* a, double* r)
{
    *r = SetAttribute(MOD_ATTR_COLOR, a[0].l, a[1].l, a[2].l);
    return nullptr;
}
const char* Layer(BasArg* a, double* r)
{
    *r = SetAttribute(MOD_ATTR_LAYER, a[0].l, a[1].l, a[2].l);
    return nullptr;
}

// Sets the permanent constraints of the listed nodes from six floats. All six are overwritten on
// every node, so a script that wants to change one must pass the present values of the others.
const char* PermBC(BasArg* a, double* r)
{
    const std::vector<int32_t> ids = Zub_ListMembers(a[0].l);
    const float* dof = static_cast<const float*>(a[1].ptr);
    NodeRecord n;
    *r = NO;
    // An empty list or an unreadable first node refuses the call; later nodes that cannot be read
    // are merely skipped.
    if (ids.empty() || !Zub_ReadRecord(DBT_NODE, ids[0], &n)) return nullptr;
    for (int32_t id : ids) {
        if (!Zub_ReadRecord(DBT_NODE, id, &n)) continue;
        // The fraction is dropped towards zero before the value goes into its byte: 1.9 becomes 1
        // and 0.5 becomes 0.
        for (int k = 0; k < 6; ++k) n.permConstraint[k] = (uint8_t)(int32_t)std::trunc(dof[k]);
        Zub_WriteRecord(DBT_NODE, id, &n);
    }
    *r = YES;
    return nullptr;
}

// Property types that take no material.
bool TakesNoMaterial(int32_t propType)
{
    // Only the low byte counts as the type, so 0x104 is treated like 4.
    switch (propType & 0xFF) {
    case 4:
    case 6:
    case 7:
    case 9:
    case 10:
    case 21:
    case 22:
    case 27:
    case 28:
    case 29:
    case 30:
    case 32:
    case 33:
    case 34: return true;
    default: return false;
    }
}

// A material that does not exist changes nothing and is refused (not reported as done).
const char* MatlID(BasArg* a, double* r)
{
    const std::vector<int32_t> ids = Zub_ListMembers(a[0].l);
    const int32_t matl = a[1].l;
    PropertyRecord p;
    *r = NO;
    if (ids.empty() || !Zub_ReadRecord(DBT_PROPERTY, ids[0], &p)) return nullptr;
    // Checked once before the loop, so no property is changed for a material that is missing; matl
    // is positive from here on.
    if (matl <= 0 || !Db_RecordExists(DBT_MATERIAL, SET_MAIN, matl)) return nullptr;
    for (int32_t id : ids) {
        if (!Zub_ReadRecord(DBT_PROPERTY, id, &p)) continue;
        // Such a property gets a warning and keeps its record, while the rest of the list goes on
        // and the answer is still YES.
        if (TakesNoMaterial(p.propType)) {
            const char* prop = Shell_EntityTypeName(DBT_PROPERTY);
            Msg_Print(MSGF_WARNING, MSG_NO_MATERIAL, prop, (long)id, Shell_EntityTypeName(DBT_MATERIAL), prop);
            continue;
        }
        // Nothing to store, and taking one reference away and adding it again would leave the
        // count the same.
        if (p.material == matl) continue;
        const int32_t old = p.material;
        p.material = matl;
        // After a failed write the property still names its old material, so the counts must stay
        // as they are.
        if (!Zub_WriteRecord(DBT_PROPERTY, id, &p)) continue;
        if (old > 0) Db_AdjustRefCounts(DBT_MATERIAL, SET_MAIN, old, old, 1, DBT_PROPERTY, -1);
        Db_AdjustRefCounts(DBT_MATERIAL, SET_MAIN, matl, matl, 1, DBT_PROPERTY, 1);
    }
    *r = YES;
    return nullptr;
}

// The new mapping surface must exist; the reference counts follow the change.
const char* BoundSurf(BasArg* a, double* r)
{
    BoundaryRecord b;
    *r = NO;
    if (!Zub_ReadRecord(DBT_BOUNDARY, a[0].l, &b)) return nullptr;
    // a[0] is the boundary's own ID, not a list. A zero in a[1] removes the mapping surface,
    // whatever a[2] holds.
    const int32_t surface = a[1].l != 0 ? a[2].l : 0;
    // 0 means no surface and is allowed; a negative or missing ID is refused before the record is
    // touched.
    if (surface != 0 && (surface < 0 || !Db_RecordExists(DBT_SURFACE, SET_MAIN, surface))) return nullptr;
    const int32_t old = b.mappingSurface;
    b.mappingSurface = surface;
    // The kind goes with the surface, 3 with one and 0 without, so the two fields must change
    // together.
    b.mappingKind = surface != 0 ? 3 : 0;
    if (!Zub_WriteRecord(DBT_BOUNDARY, a[0].l, &b)) return nullptr;
    // If the surface stays the same, say 7 to 7, the two adjustments cancel out and its count is
    // unchanged.
    if (old != 0) Db_AdjustRefCounts(DBT_SURFACE, SET_MAIN, old, old, 1, DBT_BOUNDARY, -1);
    if (surface != 0) Db_AdjustRefCounts(DBT_SURFACE, SET_MAIN, surface, surface, 1, DBT_BOUNDARY, 1);
    *r = YES;
    return nullptr;
}

// Renumbers the listed entities of type a[1]. The members go into a bit list, which is turned into
// the range list the renumbering command works on. A type for which Renum_FixupOf gives nothing is
// refused before any list is touched.
const char* Renumber(BasArg* a, double* r)
{
    const RenumberFixup fixup = Renum_FixupOf(a[1].l);
    *r = NO;
    if (fixup == nullptr) return nullptr;
    // Both work lists are emptied first, since leftover IDs would be renumbered along with the
    // script's.
    Db_DeleteSet(DBT_ID_BITS, SET_MAIN);
    Db_DeleteSet(DBT_ID_RANGES, SET_MAIN);
    bool any = false;
    for (int32_t id : Zub_ListMembers(a[0].l)) {
        if (!IdList_Add(DBT_ID_BITS, SET_MAIN, id)) return nullptr;
        any = true;
    }
    if (!any || !IdList_ToRanges(DBT_ID_BITS, SET_MAIN, DBT_ID_RANGES, SET_MAIN, 0)) return nullptr;
    *r = Mod_RenumberCmd(0, a[1].l, fixup, SET_MAIN, a[2].l) ? YES : NO;
    // Emptied after success and failure alike, so that the selection does not linger for a later
    // command.
    Db_DeleteSet(DBT_ID_BITS, SET_MAIN);
    Db_DeleteSet(DBT_ID_RANGES, SET_MAIN);
    return nullptr;
}

const char* MoveTo(BasArg*, double* r)
{
    *r = NO;
    return nullptr;
}

// The types that MoveBy, RotateList and Scale pass to their services. For any other type those
// functions answer YES and change nothing, unlike the colour and layer functions, which answer NO.
bool Movable(int32_t type)
{
    switch (type) {
    case DBT_POINT:
    case DBT_CURVE:
    case DBT_SURFACE:
    case DBT_VOLUME:
    case DBT_NODE:
    case DBT_ELEMENT:
    case DBT_CSYS:
    case DBT_SOLID: return true;
    default: return false;
    }
}

// Uses the direction in elements 3 to 5 of the vector array and the distance in element 6; the
// base point is not needed for a move.
const char* MoveBy(BasArg* a, double* r)
{
    const double* v = static_cast<const double*>(a[2].ptr);
    if (!Movable(a[1].l)) {
        *r = YES;
        return nullptr;
    }
    *r = Mod_MoveListBy(DBT_SCRIPT_LIST, a[0].l, a[1].l, v + 3, v[6]) ? YES : NO;
    return nullptr;
}

// Common end of RotateBy and RotateTo. axis holds a point on the axis in its first three elements
// and the direction in the next three; RotateTo always passes 0 for dist.
double RotateList(int32_t list, int32_t type, const double* axis, double angle, double dist)
{
    if (!Movable(type)) return YES;
    return Mod_RotateListBy(DBT_SCRIPT_LIST, list, type, axis, axis + 3, angle, dist) ? YES : NO;
}

const char* RotateBy(BasArg* a, double* r)
{
    *r = RotateList(a[0].l, a[1].l, static_cast<const double*>(a[2].ptr), a[3].d, a[4].d);
    return nullptr;
}

// Finds the angle that turns the point from towards the point to about the axis, then rotates the
// list by it. Crossing each arm with the axis direction gives vectors square to the axis, so
// differences in height along the axis do not affect the angle.
const char* RotateTo(BasArg* a, double* r)
{
    const double* axis = static_cast<const double*>(a[2].ptr);
    const double* from = static_cast<const double*>(a[3].ptr);
    const double* to = static_cast<const double*>(a[4].ptr);
    const double f[3] = {from[0] - axis[0], from[1] - axis[1], from[2] - axis[2]};
    const double t[3] = {to[0] - axis[0], to[1] - axis[1], to[2] - axis[2]};
    double w1[3], w2[3], c[3];
    Vec_Cross(f, axis + 3, &w1[0], &w1[1], &w1[2]);
    Vec_Cross(t, axis + 3, &w2[0], &w2[1], &w2[2]);
    *r = NO;
    // A point on the axis gives a zero cross product and so has no angle; the call is refused with
    // a message.
    if (Vec_Length(w1[0], w1[1], w1[2]) <= 1e-15 || Vec_Length(w2[0], w2[1], w2[2]) <= 1e-15) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ON_AXIS);
        return nullptr;
    }
    double angle = Vec_AngleBetween(w1, w2);
    Vec_Cross(w1, w2, &c[0], &c[1], &c[2]);
    // The cross product of the two vectors lies along the axis, and its sense gives the sign. With
    // the axis along z, from (1, 0, 0) to (0, 1, 5) gives w1 = (0, -1, 0), w2 = (1, 0, 0) and c =
    // (0, 0, 1), a positive quarter turn; swapping the points makes it negative.
    if (Vec_Dot(c, axis + 3) < 0) angle = -angle;
    *r = RotateList(a[0].l, a[1].l, axis, angle, 0);
    return nullptr;
}

// The service takes the script's last three arguments in reverse order: a[4], then a[3], then
// a[2].
const char* Scale(BasArg* a, double* r)
{
    if (!Movable(a[1].l)) {
        *r = YES;
        return nullptr;
    }
    *r = Mod_ScaleList(DBT_SCRIPT_LIST, a[0].l, a[1].l, a[4].l, static_cast<const double*>(a[3].ptr),
                       static_cast<const double*>(a[2].ptr))
             ? YES
             : NO;
    return nullptr;
}

// A missing curve or surface is refused rather than reported as done.
const char* ProjOnCurve(BasArg* a, double* r)
{
    *r = Mod_ProjectListOntoCurve(DBT_SCRIPT_LIST, a[0].l, a[1].l, a[2].l) ? YES : NO;
    return nullptr;
}
const char* ProjOnSurf(BasArg* a, double* r)
{
    *r = Mod_ProjectListOntoSurface(DBT_SCRIPT_LIST, a[0].l, a[1].l, a[2].l) ? YES : NO;
    return nullptr;
}

// Selection list 1 of the load services: every entity of the type for list 0, else the members.
bool SelectForLoads(int32_t list, int32_t type)
{
    // Ends any earlier update before the selection is filled. The callers end theirs again once
    // the service has run.
    Mod_EndUpdate();
    if (list == 0) return IdList_AddAllOfType(DBT_ID_BITS, MOD_SELECTION, type);
    // If a member cannot be added the result is false, and ScaleLoad then scales nothing rather
    // than part of the list.
    for (int32_t id : Zub_ListMembers(list))
        if (!IdList_Add(DBT_ID_BITS, MOD_SELECTION, id)) return false;
    return true;
}

const char* ScaleLoad(BasArg* a, double* r)
{
    bool skipped = false;
    *r = NO;
    if (SelectForLoads(a[0].l, a[1].l)) *r = Mod_ScaleLoads(a[2].l, a[1].l, 0, a[3].d, a[4].d, &skipped) ? YES : NO;
    Mod_EndUpdate();
    // Set by the service when it passed over some loads. The message comes after the update has
    // ended and does not alter the answer.
    if (skipped) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_EXPANDED);
    return nullptr;
}

// Takes points, curves, surfaces, nodes and elements only; other types answer NO. Unlike in
// ScaleLoad, list 0 does not select every entity here.
const char* LoadPhase(BasArg* a, double* r)
{
    const int32_t type = a[1].l;
    *r = NO;
    if (type != DBT_POINT && type != DBT_CURVE && type != DBT_SURFACE && type != DBT_NODE && type != DBT_ELEMENT)
        return nullptr;
    Mod_EndUpdate();
    for (int32_t id : Zub_ListMembers(a[0].l)) IdList_Add(DBT_ID_BITS, MOD_SELECTION, id);
    // The value returned tells that loads were skipped, not that the call failed, so the answer
    // stays YES.
    const bool skipped = Mod_SetLoadPhase(type, a[2].d, false);
    Mod_EndUpdate();
    if (skipped) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_EXPANDED);
    *r = YES;
    return nullptr;
}

// The display divisions of the listed surfaces. The faces of solid bodies keep their facets until
// the body is faceted again.
const char* SurfDiv(BasArg* a, double* r)
{
    for (int32_t id : Zub_ListMembers(a[0].l)) {
        SurfaceRecord s;
        if (!Zub_ReadRecord(DBT_SURFACE, id, &s)) continue;
        // Each count is stored in one byte, so only 0 to 255 survive unchanged; 300 would be kept
        // as 44.
        s.divisionsS = (uint8_t)a[1].l;
        s.divisionsT = (uint8_t)a[2].l;
        Zub_WriteRecord(DBT_SURFACE, id, &s);
    }
    *r = YES;
    return nullptr;
}

// Sets the order of the listed splines. The spline data is a record of its own under the curve's
// ID, so a listed curve without one is skipped.
const char* SplineOrder(BasArg* a, double* r)
{
    for (int32_t id : Zub_ListMembers(a[0].l)) {
        BsplineRecord b;
        if (!Zub_ReadRecord(DBT_ENGINE_CURVE, id, &b)) continue;
        int32_t order = a[1].l;
        // A B-spline's order cannot exceed its number of control points: asking for 6 on a curve
        // with 4 gives a message and order 4.
        if (order > b.count) {
            Msg_Print(MSGF_ERROR, MSG_ORDER_LIMITED, (long)b.count, Shell_EntityTypeName(DBT_CURVE), (long)id);
            order = b.count;
        }
        b.order = order;
        // The number of knots depends on the order, so the knots are rebuilt after it is set and
        // before the record is stored. Knots inserted earlier are not kept.
        Spline_UniformKnots(true, &b);
        Zub_WriteRecord(DBT_ENGINE_CURVE, id, &b);
    }
    *r = YES;
    return nullptr;
}

// Adds one knot to each listed spline where it comes nearest to the given point. It needs both the
// curve record and the spline data, and skips an ID that lacks either.
const char* SplineKnots(BasArg* a, double* r)
{
    const double* at = static_cast<const double*>(a[1].ptr);
    for (int32_t id : Zub_ListMembers(a[0].l)) {
        BsplineRecord b;
        CurveRecord c;
        if (!Zub_ReadRecord(DBT_ENGINE_CURVE, id, &b) || !Zub_ReadRecord(DBT_CURVE, id, &c)) continue;
        // The parameter is worked out on the spline as it was, before the insertion changes b; the
        // curve record itself is only read.
        Spline_InsertKnot(&b, Curve_NearestParam(&c, &b, at));
        Zub_WriteRecord(DBT_ENGINE_CURVE, id, &b);
    }
    *r = YES;
    return nullptr;
}

}  // namespace

void Zub_InstallEditModify()
{
    // The names must match entries of the signature table, whose argument order the handlers rely
    // on when they index a[].
    Api_SetHandler("ModScaleLoad", ScaleLoad);
    Api_SetHandler("ModLoadPhase", LoadPhase);
    Api_SetHandler("ModSurfDiv", SurfDiv);
    Api_SetHandler("ModSplineOrder", SplineOrder);
    Api_SetHandler("ModSplineKnots", SplineKnots);
    Api_SetHandler("ModPermBC", PermBC);
    Api_SetHandler("ModMatlID", MatlID);
    Api_SetHandler("ModColor", Color);
    Api_SetHandler("ModLayer", Layer);
    Api_SetHandler("ModBoundSurf", BoundSurf);
    Api_SetHandler("ModRenumber", Renumber);
    Api_SetHandler("ModMoveTo", MoveTo);
    Api_SetHandler("ModMoveBy", MoveBy);
    Api_SetHandler("ModRotateTo", RotateTo);
    Api_SetHandler("ModRotateBy", RotateBy);
    Api_SetHandler("ModProjOnCurve", ProjOnCurve);
    Api_SetHandler("ModProjOnSurf", ProjOnSurf);
    Api_SetHandler("ModScale", Scale);
}
