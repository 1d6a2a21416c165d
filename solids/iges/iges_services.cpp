// Services every IGES entity converter uses: colour and layer of the current entry, points placed
// through the entry's transformation matrix, curve records written with the next free ID, and the
// registration of curves by DE number.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "solids/iges/iges_state.h"

namespace {
// Palette indices of the IGES colour numbers 1 to 8 (corners of the colour cube).
constexpr uint16_t COLOR_NUMBER_INDEX[8] = {0, 4, 20, 100, 24, 104, 120, 124};
// Line styles of the font patterns 2 to 5 (dashed, phantom, centreline, dotted).
constexpr uint16_t FONT_STYLE[4] = {1, 4, 3, 2};
constexpr double SAME_TOL = 1e-8;
}  // namespace

IgesReaderState* g_iges = nullptr;

int32_t Iges_NextFreeId(int32_t type)
{
    // The reader only adds records while it reads, so the search goes on from the last ID it
    // handed out instead of from the first (which made a large file's import quadratic).
    // Coordinate systems 0 to 2 are built in.
    const int32_t first = type == DBT_CSYS ? CSYS_FIRST_USER : 1;
    int32_t* from = g_iges != nullptr ? &g_iges->freeIdFrom[type] : nullptr;
    const int32_t id =
        Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, from != nullptr && *from > first ? *from : first, 1);
    if (from != nullptr && id > 0) *from = id;
    return id;
}

void Iges_EntityColor(uint16_t* color)
{
    const IgesReaderState& s = *g_iges;
    if (!s.o.colorsAndLayers) return;
    const int32_t c = s.cur.color;
    if (c >= 1 && c <= 8) {
        *color = COLOR_NUMBER_INDEX[c - 1];
    } else if (c < 0) {
        auto it = s.colorIndex.find(c == INT32_MIN ? INT32_MAX : -c);
        if (it != s.colorIndex.end()) *color = it->second;
    }
    if (s.cur.font >= 2 && s.cur.font <= 5) {
        *color = uint16_t(*color | (FONT_STYLE[s.cur.font - 2] << 12));
    } else if (s.cur.weight != 0 && s.weightGradations != 0) {
        const int16_t w = Vec_RoundToShort(double(s.cur.weight) / double(s.weightGradations) * 3.0);
        if (w >= 1 && w <= 3) *color = uint16_t(*color | (w << 8));
    }
}

void Iges_EntityLayer(int32_t* layer)
{
    const IgesReaderState& s = *g_iges;
    if (!s.o.colorsAndLayers) return;  // the active layer the record was filled with
    if (s.cur.level >= 0) {
        *layer = s.cur.level;
        return;
    }
    auto it = s.levelOf.find(s.cur.level == INT32_MIN ? INT32_MAX : -s.cur.level);
    if (it != s.levelOf.end()) *layer = it->second;
}

namespace {
// True when matrix matrixDe or one it lies in reflects (a negative determinant).
bool ChainReflects(int32_t matrixDe)
{
    const IgesReaderState& s = *g_iges;
    for (int32_t depth = 0; matrixDe != 0 && depth < 64; depth++) {
        const auto m = s.rawMatrices.find(matrixDe);
        if (m == s.rawMatrices.end()) return false;
        const std::vector<double>& r = m->second;
        const double det = r[0] * (r[5] * r[10] - r[6] * r[9]) - r[1] * (r[4] * r[10] - r[6] * r[8]) +
                           r[2] * (r[4] * r[9] - r[5] * r[8]);
        if (det < 0) return true;
        const auto p = s.matrixParent.find(matrixDe);
        matrixDe = p == s.matrixParent.end() ? 0 : p->second;
    }
    return false;
}

// The point mapped through matrix matrixDe and each matrix it lies in, innermost first.
void ApplyChain(int32_t matrixDe, double* x, double* y, double* z)
{
    const IgesReaderState& s = *g_iges;
    for (int32_t depth = 0; matrixDe != 0 && depth < 64; depth++) {
        const auto m = s.rawMatrices.find(matrixDe);
        if (m == s.rawMatrices.end()) return;
        const std::vector<double>& r = m->second;
        const double p[3] = {*x, *y, *z};
        *x = r[0] * p[0] + r[1] * p[1] + r[2] * p[2] + r[3];
        *y = r[4] * p[0] + r[5] * p[1] + r[6] * p[2] + r[7];
        *z = r[8] * p[0] + r[9] * p[1] + r[10] * p[2] + r[11];
        const auto p2 = s.matrixParent.find(matrixDe);
        matrixDe = p2 == s.matrixParent.end() ? 0 : p2->second;
    }
}
}  // namespace

void Iges_TransformPoint(int32_t matrixDe, int32_t* csys, double* x, double* y, double* z)
{
    *csys = 0;
    if (matrixDe == 0) return;
    if (ChainReflects(matrixDe)) {
        ApplyChain(matrixDe, x, y, z);
        return;
    }
    auto it = g_iges->matrixCsys.find(matrixDe);
    if (it == g_iges->matrixCsys.end()) return;
    *csys = it->second;
    Csys_PointToGlobal(it->second, x, y, z);
}

namespace {
bool WritePoint(PointRecord* p, double x, double y, double z)
{
    Iges_TransformPoint(g_iges->cur.matrix, &p->defCsys, &x, &y, &z);
    p->x = x;
    p->y = y;
    p->z = z;
    int32_t id = Iges_NextFreeId(DBT_POINT);
    return Id_IsValid(id) && Db_Write(id, p);
}
}  // namespace

bool Iges_CreatePoint(int32_t layer, double x, double y, double z)
{
    PointRecord p;
    Ent_InitRecord(DBT_POINT, &p);
    p.layer = layer;
    return WritePoint(&p, x, y, z);
}

bool Iges_CreateModelPoint(int32_t layer, double x, double y, double z)
{
    PointRecord p;
    Ent_InitRecord(DBT_POINT, &p);
    p.layer = layer;
    p.x = x;
    p.y = y;
    p.z = z;
    int32_t id = Iges_NextFreeId(DBT_POINT);
    return Id_IsValid(id) && Db_Write(id, &p);
}

// A point of its own (entity 116): the entity's colour as well as its layer.
bool Iges_CreateColoredPoint(double x, double y, double z)
{
    PointRecord p;
    Ent_InitRecord(DBT_POINT, &p);
    Iges_EntityColor(&p.color);
    Iges_EntityLayer(&p.layer);
    return WritePoint(&p, x, y, z);
}

bool Iges_WriteCurve(CurveRecord* curve, int32_t* id)
{
    *id = Iges_NextFreeId(DBT_CURVE);
    return Id_IsValid(*id) && Db_Write(*id, curve);
}

void Iges_RegisterCurve(int32_t curveId, int32_t kind)
{
    g_iges->curves[g_iges->cur.de] = {curveId, kind, g_iges->cur.dependent, 0};
}

bool Iges_SameCoordinates(const double* a, const double* b, int32_t n)
{
    for (int32_t k = 0; k < 3 * n; k++)
        if (std::fabs(a[k] - b[k]) > SAME_TOL) return false;
    return true;
}

void Iges_ReportUnconverted(const IgesDirectoryEntry& entry)
{
    // Each entity is named once, whichever check found it.
    if (!g_iges->namedDes.insert(entry.de).second) return;
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Unable to Convert Entity %ld (Type %ld)", long(entry.de),
                  long(entry.type));
    g_iges->entitiesLost++;
    // Planes, ruled, revolved, tabulated and B-spline surfaces, offset surfaces and trimmed and
    // bounded surfaces: each is a face of the model the file describes.
    switch (entry.type) {
    case 108:
    case 118:
    case 120:
    case 122:
    case 128:
    case 140:
    case 143:
    case 144:
    case 186:
    case 190:
    case 192:
    case 194:
    case 196:
    case 198:
    case 502:
    case 504:
    case 508:
    case 510:
    case 514: g_iges->surfacesLost++; break;
    default: break;
    }
}

int32_t Iges_TypeAt(int32_t de)
{
    const IgesReaderState& s = *g_iges;
    // A DE number is odd: the first of the entry's two lines.
    if (de <= 0 || de % 2 == 0) return -1;
    const auto found = s.typeOfDe.find(de);
    return found == s.typeOfDe.end() ? -1 : found->second;
}

bool Iges_IsCurveType(int32_t type)
{
    switch (type) {
    case 100:
    case 102:
    case 104:
    case 106:
    case 110:
    case 112:
    case 126:
    case 130: return true;
    default: return false;
    }
}

bool Iges_IsSurfaceType(int32_t type)
{
    switch (type) {
    case 108:
    case 114:
    case 118:
    case 120:
    case 122:
    case 128:
    case 140:
    case 190:
    case 192:
    case 194:
    case 196:
    case 198: return true;
    default: return false;
    }
}

bool Iges_KnotsAgree(const double* knots, int64_t count, int64_t order, double t0, double t1)
{
    if (count < 2 || order < 2 || order > count) return false;
    for (int64_t k = 0; k < count + order; k++)
        if (!std::isfinite(knots[k]) || (k > 0 && knots[k] < knots[k - 1])) return false;
    // A range past the knots is taken as the whole curve.
    return knots[count] > knots[order - 1] && std::isfinite(t0) && std::isfinite(t1);
}

bool Iges_PointerFits(int32_t de, bool (*kind)(int32_t type))
{
    if (de <= 0) return false;
    // A pointer at an entry the file lacks is a damaged entity: refused by name like a pointer at
    // the wrong kind (taken, a boundary or member at nothing dropped the holes of a face).
    const int32_t type = Iges_TypeAt(de);
    return type >= 0 && kind(type);
}

void Iges_NameSkippedSpline()
{
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping B-Spline with too many points, %ld", long(g_iges->cur.de));
    g_iges->entitiesLost++;
}
