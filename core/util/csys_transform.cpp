// Coordinate-system transforms over the records of the model database.
#include "core/util/csys_transform.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/util/vec_math.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/function_record.h"

namespace {

struct CsysState {
    void (*workplaneReader)(CsysWorkplane* out);
};
CsysState g_csys;

constexpr double CSYS_ZERO_LENGTH = 1e-15;

// Loads the record of a user system (ID 3 and above); false when there is none.
bool LoadCsysRecord(int32_t id, CsysRecord* record)
{
    if (id < CSYS_FIRST_USER || id > ID_MAX) return false;
    std::memset(record, 0, sizeof *record);
    int32_t at = id;
    return Db_Read(at, record);
}

// The kind of a system and, for user systems, its record; false when the system does not exist.
bool Resolve(int32_t id, CsysRecord* record)
{
    if (id >= CSYS_GLOBAL_RECT && id < CSYS_FIRST_USER) {
        record->kind = static_cast<uint8_t>(id);
        return true;
    }
    return LoadCsysRecord(id, record);
}

void RotationOf(const CsysRecord* record, double m[3][3])
{
    Vec_RotationFromAngles(record->angles[0], record->angles[1], record->angles[2], m);
}

// out = m·v, or mᵀ·v with transpose.
void Apply(const double m[3][3], bool transpose, double v[3])
{
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = transpose ? m[0][i] * v[0] + m[1][i] * v[1] + m[2][i] * v[2]
                         : m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    v[0] = r[0];
    v[1] = r[1];
    v[2] = r[2];
}

void GlobalXY(CsysWorkplane* w)
{
    std::memset(w, 0, sizeof *w);
    w->xAxis[0] = 1.0;
    w->yAxis[1] = 1.0;
    w->zAxis[2] = 1.0;
}

void CurrentWorkplane(CsysWorkplane* w)
{
    GlobalXY(w);
    if (g_csys.workplaneReader) g_csys.workplaneReader(w);
}

bool ReadNode(int32_t id, double p[3])
{
    if (Id_IsNone(id)) return false;
    NodeRecord n;
    int32_t at = id;
    if (!Db_Read(at, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// The unit axes (rows) of a line element; false when they cannot be formed.
bool LineElemAxes(int32_t elemId, double axes[3][3])
{
    if (Id_IsNone(elemId)) return false;
    ElementRecord e;
    int32_t at = elemId;
    if (!Db_Read(at, &e)) return false;
    switch (e.elemType) {
    case ELEM_BAR:
    case ELEM_BEAM:
    case ELEM_CURVED_BEAM:
    case ELEM_GAP:
    case ELEM_CURVED_TUBE: break;
    default: return false;
    }
    double a[3], b[3];
    if (!ReadNode(e.node[0], a) || !ReadNode(e.node[1], b)) return false;
    double x[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    double v[3];
    if (e.orientNode != 0) {
        double o[3];
        if (!ReadNode(e.orientNode, o)) return false;
        v[0] = o[0] - a[0];
        v[1] = o[1] - a[1];
        v[2] = o[2] - a[2];
    } else {
        v[0] = e.orient[0];
        v[1] = e.orient[1];
        v[2] = e.orient[2];
    }
    double z[3], y[3];
    Vec_Cross(x, v, &z[0], &z[1], &z[2]);
    Vec_Cross(z, x, &y[0], &y[1], &y[2]);
    double* rows[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        // Coincident nodes or an orientation along the element leave no axes to work with.
        if (Vec_Length(rows[i][0], rows[i][1], rows[i][2]) <= CSYS_ZERO_LENGTH) return false;
        Vec_Normalize(&rows[i][0], &rows[i][1], &rows[i][2], true);
        for (int k = 0; k < 3; ++k) axes[i][k] = rows[i][k];
    }
    return true;
}

// Curvilinear components at local angles to rectangular local ones, or back (inverse).
void CurvilinearBasis(int32_t kind, const double loc[3], double basis[3][3])
{
    // basis rows: the unit directions of the three components, in the system's rectangular axes.
    std::memset(basis, 0, sizeof(double) * 9);
    if (kind == CSYS_CYL) {
        const double t = loc[1] * VEC_DEG_TO_RAD;
        basis[0][0] = std::cos(t);
        basis[0][1] = std::sin(t);
        basis[1][0] = -std::sin(t);
        basis[1][1] = std::cos(t);
        basis[2][2] = 1.0;
    } else {
        const double t = loc[1] * VEC_DEG_TO_RAD, p = loc[2] * VEC_DEG_TO_RAD;
        basis[0][0] = std::sin(t) * std::cos(p);
        basis[0][1] = std::sin(t) * std::sin(p);
        basis[0][2] = std::cos(t);
        basis[1][0] = std::cos(t) * std::cos(p);
        basis[1][1] = std::cos(t) * std::sin(p);
        basis[1][2] = -std::sin(t);
        basis[2][0] = -std::sin(p);
        basis[2][1] = std::cos(p);
    }
}

void TensorToMatrix(const double t[6], double m[3][3])
{
    m[0][0] = t[0];
    m[1][1] = t[1];
    m[2][2] = t[2];
    m[0][1] = m[1][0] = t[3];
    m[1][2] = m[2][1] = t[4];
    m[0][2] = m[2][0] = t[5];
}

}  // namespace

void Csys_SetWorkplaneReader(void (*reader)(CsysWorkplane* out)) { g_csys.workplaneReader = reader; }

void Csys_Reset() { g_csys = CsysState{}; }

int32_t Csys_Type(int32_t id)
{
    if (id >= CSYS_GLOBAL_RECT && id < CSYS_FIRST_USER) return id;
    CsysRecord r;
    if (!LoadCsysRecord(id, &r)) return -1;
    return r.kind;
}

int32_t Ent_FunctionType(int32_t functionId)
{
    if (Id_IsNone(functionId)) return 0;
    FunctionRecord f;
    int32_t at = functionId;
    if (!Db_Read(at, &f)) return 0;
    return f.funcType;
}

void Csys_PolarToRect(double* r, double* theta)
{
    const double radius = *r, t = *theta * VEC_DEG_TO_RAD;
    *r = radius * std::cos(t);
    *theta = radius * std::sin(t);
}

void Csys_RectToPolar(double* x, double* y)
{
    const double px = *x, py = *y;
    *x = std::sqrt(px * px + py * py);
    *y = Vec_AngleOf(py, px);
}

void Csys_GlobalToWorkplane(double x, double y, double z, double* u, double* v, double* w)
{
    CsysWorkplane wp;
    CurrentWorkplane(&wp);
    const double d[3] = {x - wp.origin[0], y - wp.origin[1], z - wp.origin[2]};
    *u = Vec_Dot(d, wp.xAxis);
    *v = Vec_Dot(d, wp.yAxis);
    *w = Vec_Dot(d, wp.zAxis);
}

void Csys_WorkplaneToGlobal(double u, double v, double w, double* x, double* y, double* z)
{
    CsysWorkplane wp;
    CurrentWorkplane(&wp);
    *x = wp.origin[0] + u * wp.xAxis[0] + v * wp.yAxis[0] + w * wp.zAxis[0];
    *y = wp.origin[1] + u * wp.xAxis[1] + v * wp.yAxis[1] + w * wp.zAxis[1];
    *z = wp.origin[2] + u * wp.xAxis[2] + v * wp.yAxis[2] + w * wp.zAxis[2];
}

void Csys_LocalToGlobal(int32_t id, const CsysRecord* record, double* x, double* y, double* z)
{
    if (id < CSYS_FIRST_USER) return;
    double m[3][3];
    RotationOf(record, m);
    double p[3] = {*x, *y, *z};
    Apply(m, true, p);
    *x = p[0] + record->origin[0];
    *y = p[1] + record->origin[1];
    *z = p[2] + record->origin[2];
}

bool Csys_GlobalToLocal(int32_t id, CsysRecord* record, double* x, double* y, double* z)
{
    if (!Resolve(id, record)) return false;
    if (id < CSYS_FIRST_USER) return true;
    double m[3][3];
    RotationOf(record, m);
    double p[3] = {*x - record->origin[0], *y - record->origin[1], *z - record->origin[2]};
    Apply(m, false, p);
    *x = p[0];
    *y = p[1];
    *z = p[2];
    return true;
}

void Csys_RectToCurvilinear(const CsysRecord* record, double* x, double* y, double* z)
{
    const double px = *x, py = *y, pz = *z;
    if (record->kind == CSYS_CYL) {
        *x = std::sqrt(px * px + py * py);
        *y = Vec_AngleOf(py, px);
        *z = pz;
    } else if (record->kind == CSYS_SPH) {
        const double rho = std::sqrt(px * px + py * py);
        *x = std::sqrt(px * px + py * py + pz * pz);
        *y = Vec_AngleOf(rho, pz);
        *z = Vec_AngleOf(py, px);
    }
}

bool Csys_CurvilinearToRect(int32_t id, CsysRecord* record, double* c1, double* c2, double* c3)
{
    if (!Resolve(id, record)) return false;
    const double a = *c1, b = *c2 * VEC_DEG_TO_RAD, c = *c3;
    switch (record->kind) {
    case CSYS_RECT: break;
    case CSYS_CYL:
        *c1 = a * std::cos(b);
        *c2 = a * std::sin(b);
        break;
    case CSYS_SPH: {
        const double p = c * VEC_DEG_TO_RAD;
        *c1 = a * std::sin(b) * std::cos(p);
        *c2 = a * std::sin(b) * std::sin(p);
        *c3 = a * std::cos(b);
        break;
    }
    default: *c1 = *c2 = *c3 = 0.0; break;
    }
    return true;
}

void Csys_PointToGlobal(int32_t id, double* x, double* y, double* z)
{
    if (id == CSYS_GLOBAL_RECT) return;
    CsysRecord r;
    if (!Csys_CurvilinearToRect(id, &r, x, y, z)) return;
    Csys_LocalToGlobal(id, &r, x, y, z);
}

void Csys_PointFromGlobal(int32_t id, double* x, double* y, double* z)
{
    if (id == CSYS_GLOBAL_RECT) return;
    CsysRecord r;
    if (!Csys_GlobalToLocal(id, &r, x, y, z)) return;
    Csys_RectToCurvilinear(&r, x, y, z);
}

void Csys_ConvertPoint(int32_t fromId, int32_t toId, double* x, double* y, double* z)
{
    if (fromId > 0) Csys_PointToGlobal(fromId, x, y, z);
    if (toId > 0) Csys_PointFromGlobal(toId, x, y, z);
}

namespace {

void TurnAngles(int32_t id, double angles[3], bool toGlobal)
{
    CsysRecord r;
    if (!LoadCsysRecord(id, &r)) return;
    double g[3][3], s[3][3], out[3][3];
    Vec_RotationFromAngles(angles[0], angles[1], angles[2], g);
    RotationOf(&r, s);
    Vec_MatMul3(g, s, false, !toGlobal, out);
    Vec_AnglesFromRotation(out, &angles[0], &angles[1], &angles[2]);
}

// The system's record (kind only for 1 and 2), and the location's coordinates in the system.
bool VectorFrame(int32_t id, const double location[3], CsysRecord* r, double loc[3])
{
    if (!Resolve(id, r)) return false;
    loc[0] = location[0];
    loc[1] = location[1];
    loc[2] = location[2];
    if (r->kind == CSYS_CYL || r->kind == CSYS_SPH) Csys_PointFromGlobal(id, &loc[0], &loc[1], &loc[2]);
    return true;
}

}  // namespace

void Csys_AnglesToGlobal(int32_t id, double angles[3]) { TurnAngles(id, angles, true); }

void Csys_AnglesFromGlobal(int32_t id, double angles[3]) { TurnAngles(id, angles, false); }

void Csys_VectorToGlobal(int32_t id, const double location[3], double v[3])
{
    if (id == CSYS_GLOBAL_RECT) return;
    CsysRecord r;
    double loc[3];
    if (!VectorFrame(id, location, &r, loc)) return;
    if (r.kind == CSYS_CYL || r.kind == CSYS_SPH) {
        double basis[3][3];
        CurvilinearBasis(r.kind, loc, basis);
        Apply(basis, true, v);
    }
    if (id >= CSYS_FIRST_USER) {
        double m[3][3];
        RotationOf(&r, m);
        Apply(m, true, v);
    }
}

void Csys_VectorFromGlobal(int32_t id, const double location[3], double v[3])
{
    if (id == CSYS_GLOBAL_RECT) return;
    CsysRecord r;
    double loc[3];
    if (!VectorFrame(id, location, &r, loc)) return;
    if (id >= CSYS_FIRST_USER) {
        double m[3][3];
        RotationOf(&r, m);
        Apply(m, false, v);
    }
    if (r.kind == CSYS_CYL || r.kind == CSYS_SPH) {
        double basis[3][3];
        CurvilinearBasis(r.kind, loc, basis);
        Apply(basis, false, v);
    }
}

bool Csys_NodeVectorToGlobal(int32_t id, int32_t nodeId, double v[3])
{
    double p[3];
    if (!ReadNode(nodeId, p)) return false;
    Csys_VectorToGlobal(id, p, v);
    return true;
}

bool Csys_NodeVectorFromGlobal(int32_t id, int32_t nodeId, double v[3])
{
    double p[3];
    if (!ReadNode(nodeId, p)) return false;
    Csys_VectorFromGlobal(id, p, v);
    return true;
}

// The six components are inertias: the products xy, yz, xz enter the matrix with their sign
// reversed (the tensor's off-diagonal terms are minus the products) and leave it the same way.
void Csys_RotateTensor(const double r[3][3], double t[6])
{
    double m[3][3], rt[3][3], out[3][3];
    const double asMatrix[6] = {t[0], t[1], t[2], -t[3], -t[4], -t[5]};
    TensorToMatrix(asMatrix, m);
    Vec_MatMul3(r, m, false, false, rt);
    Vec_MatMul3(rt, r, false, true, out);
    t[0] = out[0][0];
    t[1] = out[1][1];
    t[2] = out[2][2];
    t[3] = -0.5 * (out[0][1] + out[1][0]);
    t[4] = -0.5 * (out[1][2] + out[2][1]);
    t[5] = -0.5 * (out[0][2] + out[2][0]);
}

void Csys_TensorToGlobal(int32_t id, double t[6])
{
    CsysRecord r;
    if (!LoadCsysRecord(id, &r)) return;
    double m[3][3];
    RotationOf(&r, m);
    Vec_Transpose3(m);
    Csys_RotateTensor(m, t);
}

void Csys_TensorFromGlobal(int32_t id, double t[6])
{
    CsysRecord r;
    if (!LoadCsysRecord(id, &r)) return;
    double m[3][3];
    RotationOf(&r, m);
    Csys_RotateTensor(m, t);
}

bool Csys_LineElemToLocal(const double v[3], int32_t elemId, double out[3])
{
    double axes[3][3];
    if (!LineElemAxes(elemId, axes)) return false;
    for (int i = 0; i < 3; ++i) out[i] = Vec_Dot(axes[i], v);
    return true;
}

bool Csys_LineElemToGlobal(const double v[3], int32_t elemId, double out[3])
{
    double axes[3][3];
    if (!LineElemAxes(elemId, axes)) return false;
    for (int k = 0; k < 3; ++k) out[k] = v[0] * axes[0][k] + v[1] * axes[1][k] + v[2] * axes[2][k];
    return true;
}
