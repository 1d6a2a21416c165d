// zub_ChkCoinc*, zub_Var* and zub_Vec*: merges of coincident nodes or points of script lists,
// model variables by name, and the seven-number vector value (base, direction, length).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "automation/zub_model.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/point_record.h"
#include "core/records/variable_record.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "editing/merge/merge_coincident.h"
#include "editing/merge/cmd/merge_coincident_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "geometry/surf_definition.h"
#include "core/util/expr_eval.h"
#include "input/locate_dialog.h"
#include "input/vector_dialog.h"

namespace {

constexpr int32_t ZUB_CHECK_SET = 1, ZUB_MERGE_SET = 2;
constexpr size_t ZUB_PICK_TITLE = 156;

// Failure is not reported as success: an empty or missing list, a tolerance that is no number, or
// a merge that printed an error answers 0.
const char* Coinc(int32_t type, BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen() || std::isnan(a[2].d)) return nullptr;
    Db_DeleteSet(DBT_ID_BITS, ZUB_MERGE_SET);
    // An empty list (or an empty other list) has nothing to merge: the check is done, -1, as
    // after any merge, whatever it reported.
    const bool some = ZubModel_FillBits(a[0].l, ZUB_CHECK_SET) > 0 &&
                      (a[1].l == 0 || ZubModel_FillBits(a[1].l, ZUB_MERGE_SET) > 0);
    const double tolerance = a[2].d >= 0 ? a[2].d : 1e-8;  // negative: the script interface's own 1e-8
    if (some) Merge_CoincidentNodesCmd(type, true, ZUB_CHECK_SET, a[1].l != 0 ? ZUB_MERGE_SET : 0, tolerance);
    *result = -1;
    return nullptr;
}

const char* CoincNodes(BasArg* a, double* r) { return Coinc(DBT_NODE, a, r); }
const char* CoincPoint(BasArg* a, double* r) { return Coinc(DBT_POINT, a, r); }

const char* VarCreate(BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen() || !std::isfinite(a[1].d)) return nullptr;
    if (!ZubModel_IdOk(Db_NextId(1, DBT_VARIABLE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1))) return nullptr;
    // The service trims the name in place: it works on a copy, never on the script's own text.
    char name[160];
    std::snprintf(name, sizeof name, "%s", a[0].text ? a[0].text : "");
    if (name[0] >= '0' && name[0] <= '9') return nullptr;
    int32_t id = 0;
    if (!Expr_VariableId(name, &id) || !ZubModel_IdOk(id)) return nullptr;
    VariableRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.value = a[1].d;
    std::snprintf(rec.name, sizeof rec.name, "%.19s", name);
    const char* eq = a[2].text ? a[2].text : "";
    if (eq[0] != '\0') std::snprintf(rec.definition, sizeof rec.definition, "%s", eq);
    else std::snprintf(rec.definition, sizeof rec.definition, "%.7g", a[1].d);
    int32_t at = id;
    if (Db_Write(at, &rec)) *result = -1;
    return nullptr;
}

const char* VarGet(BasArg* a, double* result)
{
    *result = 0;
    a[2].str->clear();
    if (!Api_ModelOpen()) return nullptr;
    const char* want = a[0].text ? a[0].text : "";
    for (int32_t id = Db_NextId(0, DBT_VARIABLE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); ZubModel_IdOk(id);
         id = Db_NextId(0, DBT_VARIABLE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        VariableRecord rec;
        int32_t at = id;
        if (!Db_Read(at, &rec)) continue;
        rec.name[sizeof rec.name - 1] = '\0';
        rec.definition[sizeof rec.definition - 1] = '\0';
        if (std::strcmp(rec.name, want) != 0) continue;
        *static_cast<double*>(a[1].ptr) = rec.value;
        *a[2].str = rec.definition;
        *result = -1;
        return nullptr;
    }
    return nullptr;
}

double* Vec7(BasArg* a) { return static_cast<double*>(a->ptr); }
const double* In3(BasArg* a) { return static_cast<const double*>(a->ptr); }

void Normalize(double* d) { Vec_Normalize(&d[0], &d[1], &d[2], true); }
double LengthOr1(double length) { return length > 0 ? length : 1.0; }

const char* VecLocate(BasArg* a, double* result)
{
    double* v = Vec7(a);
    for (int32_t k = 0; k < 3; ++k) v[3 + k] -= v[k];
    v[6] = Vec_Length(v[3], v[4], v[5]);
    Normalize(v + 3);
    *result = -1;
    return nullptr;
}

const char* VecLocateLength(BasArg* a, double* result)
{
    double* v = Vec7(a);
    for (int32_t k = 0; k < 3; ++k) v[3 + k] -= v[k];
    Normalize(v + 3);
    *result = -1;
    return nullptr;
}

const char* VecDirection(BasArg* a, double* result)
{
    Normalize(Vec7(a) + 3);
    *result = -1;
    return nullptr;
}

const char* VecComponents(BasArg* a, double* result)
{
    double* v = Vec7(a);
    v[6] = Vec_Length(v[3], v[4], v[5]);
    Normalize(v + 3);
    *result = -1;
    return nullptr;
}

// Normal of the plane of three points; collinear points have no normal and answer 0.
const char* VecNormal(BasArg* a, double* result)
{
    *result = 0;
    const double *p1 = In3(&a[0]), *p2 = In3(&a[1]), *p3 = In3(&a[2]);
    // three points on one line give a zero direction, and the call still succeeds
    const double e1[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double e2[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    double d[3];
    Vec_Cross(e1, e2, &d[0], &d[1], &d[2]);
    double* v = Vec7(&a[4]);
    for (int32_t k = 0; k < 3; ++k) v[k] = p1[k], v[3 + k] = d[k];
    v[6] = LengthOr1(a[3].d);
    Normalize(v + 3);
    *result = -1;
    return nullptr;
}

const char* VecBisect(BasArg* a, double* result)
{
    *result = 0;
    const double *p1 = In3(&a[0]), *p2 = In3(&a[1]), *p3 = In3(&a[2]);
    double u[3], w[3], s[3];
    for (int32_t k = 0; k < 3; ++k) u[k] = p2[k] - p1[k], w[k] = p3[k] - p1[k];
    Normalize(u);
    Normalize(w);
    for (int32_t k = 0; k < 3; ++k) s[k] = u[k] + w[k];
    if (s[0] == 0 && s[1] == 0 && s[2] == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_VECTORS_COLINEAR);
        return nullptr;
    }
    Normalize(s);
    double* v = Vec7(&a[4]);
    for (int32_t k = 0; k < 3; ++k) v[k] = p1[k], v[3 + k] = s[k];
    v[6] = LengthOr1(a[3].d);
    *result = -1;
    return nullptr;
}

const char* VecAxis(BasArg* a, double* result)
{
    const double* base = In3(&a[0]);
    double d[3] = {0, 0, 0};
    const int32_t axis = a[2].l == 1 ? 0 : a[2].l == 2 ? 1 : 2;
    d[axis] = a[3].l != 0 ? 1.0 : -1.0;
    Csys_VectorToGlobal(a[1].l, base, d);
    Normalize(d);
    double* v = Vec7(&a[5]);
    for (int32_t k = 0; k < 3; ++k) v[k] = base[k], v[3 + k] = d[k];
    v[6] = LengthOr1(a[4].d);
    *result = -1;
    return nullptr;
}

const char* VecTangent(BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen() || !ZubModel_IdOk(a[0].l)) return nullptr;
    double at[3] = {In3(&a[1])[0], In3(&a[1])[1], In3(&a[1])[2]};
    double t[3];
    if (!Curve_TangentById(false, a[0].l, at, t)) return nullptr;
    if (a[2].l == 0)
        for (double& c : t) c = -c;
    Normalize(t);
    double* v = Vec7(&a[4]);
    for (int32_t k = 0; k < 3; ++k) v[k] = In3(&a[1])[k], v[3 + k] = t[k];
    v[6] = LengthOr1(a[3].d);
    *result = -1;
    return nullptr;
}

const char* VecNormSurf(BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen() || !ZubModel_IdOk(a[0].l) || !ZubModel_IdOk(a[1].l)) return nullptr;
    PointRecord p;
    int32_t at = a[0].l;
    if (!Db_Read(at, &p)) return nullptr;
    double loc[3] = {p.x, p.y, p.z}, n[3];
    if (!Surf_NormalNearPoint(a[1].l, true, loc, n)) return nullptr;
    if (a[2].l == 0)
        for (double& c : n) c = -c;
    Normalize(n);
    double* v = Vec7(&a[4]);
    for (int32_t k = 0; k < 3; ++k) v[k] = loc[k], v[3 + k] = n[k];
    v[6] = LengthOr1(a[3].d);
    *result = -1;
    return nullptr;
}

const char* VecNormView(BasArg* a, double* result)
{
    double d[3] = {0, 0, 1};
    if (Api_ModelOpen()) {
        const int32_t view = Db_Header()->activeId[DBT_VIEW];
        ViewRecord rec;
        int32_t at = view;
        if (ZubModel_IdOk(view) && Db_Read(at, &rec)) {
            double m[3][3];
            Vec_RotationFromAngles(rec.rotation[0], rec.rotation[1], rec.rotation[2], m);
            for (int32_t k = 0; k < 3; ++k) d[k] = m[k][2];
        }
    }
    if (a[1].l == 0)
        for (double& c : d) c = -c;
    const double* base = In3(&a[0]);
    double* v = Vec7(&a[3]);
    for (int32_t k = 0; k < 3; ++k) v[k] = base[k], v[3 + k] = d[k];
    v[6] = LengthOr1(a[2].d);
    *result = -1;
    return nullptr;
}

const char* VecPick(BasArg* a, double* result)
{
    char title[ZUB_PICK_TITLE + 4];
    std::snprintf(title, sizeof title, " - %.156s", a[1].text ? a[1].text : "");
    Dlg_SetLocateCustomTitle(title);
    double* v = Vec7(&a[0]);
    double base[3] = {v[0], v[1], v[2]}, dir[3] = {v[3], v[4], v[5]}, length = v[6];
    *result = 0;
    if (!Dlg_DefineVector(Shell_MainWindow(), LOC_CUSTOM_TITLE, false, &length, base, dir)) return nullptr;
    for (int32_t k = 0; k < 3; ++k) v[k] = base[k], v[3 + k] = dir[k];
    v[6] = length;
    *result = -1;
    return nullptr;
}

}  // namespace

void Api_InstallModelVec()
{
    Api_SetHandler("ChkCoincNodes", CoincNodes);
    Api_SetHandler("ChkCoincPoint", CoincPoint);
    Api_SetHandler("VarCreate", VarCreate);
    Api_SetHandler("VarGet", VarGet);
    Api_SetHandler("VecLocate", VecLocate);
    Api_SetHandler("VecLocateLength", VecLocateLength);
    Api_SetHandler("VecDirection", VecDirection);
    Api_SetHandler("VecComponents", VecComponents);
    Api_SetHandler("VecNormal", VecNormal);
    Api_SetHandler("VecBisect", VecBisect);
    Api_SetHandler("VecAxis", VecAxis);
    Api_SetHandler("VecTangent", VecTangent);
    Api_SetHandler("VecNormSurf", VecNormSurf);
    Api_SetHandler("VecNormView", VecNormView);
    Api_SetHandler("VecPick", VecPick);
}
