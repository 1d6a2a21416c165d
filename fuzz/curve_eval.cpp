// Fuzz target for curve evaluation on records as model and neutral files may carry them: the input
// fills eight point positions, a curve record (kind, slots, mesh word, bias) and a B-spline record
// (raw counts, order, knots and weights, optionally made regular), which are written into a scratch
// model; the curve is then evaluated, measured, divided, offset-free intersected with a line and
// with itself, and its custom mesh is read, added to, filled, converted and expanded. Defaults and refusals are the expected answers; a crash, hang or sanitizer report
// is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/curve_offset.h"
#include "geometry/spline_math.h"
#include "mesh/mesh_curve_sizes.h"
#include "platform/win/win.h"

namespace {

constexpr int32_t FUZZ_POINTS = 8;

struct Reader {
    const uint8_t* p;
    size_t left;
    void Take(void* out, size_t n)
    {
        std::memset(out, 0, n);
        const size_t k = n < left ? n : left;
        std::memcpy(out, p, k);
        p += k;
        left -= k;
    }
    uint8_t Byte()
    {
        uint8_t b;
        Take(&b, 1);
        return b;
    }
};

bool OpenScratch()
{
    static bool open = false;
    if (open) return true;
    Msg_SetConsoleEcho(false);
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    char path[64];
    snprintf(path, sizeof path, "/tmp/fuzz_curve_%d.mod", (int)getpid());
    unlink(path);
    DbCacheSettings settings;
    settings.maxCachePages = 50;
    open = ModelDirect_Create(path, &settings) && Spline_AllocWorkArrays();
    return open;
}

void Write(int32_t type, int32_t id, void* rec) { Db_WriteBytes(type, id, rec, 0, 1); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (!OpenScratch()) return 0;
    Reader in{input, size};
    for (int32_t i = 1; i <= FUZZ_POINTS; i++) {
        PointRecord p{};
        in.Take(&p.x, 24);
        Write(DBT_POINT, i, &p);
    }
    CurveRecord c{};
    c.kind = in.Byte() % 8;                                                                      // 6 and 7 are refused
    for (int32_t s = 0; s < CURVE_POINT_SLOTS; s++) c.point[s] = in.Byte() % (FUZZ_POINTS + 2);  // 9: missing
    in.Take(&c.meshDivisions, 4);
    in.Take(&c.meshBias, 4);
    c.edgeHandle = 0;
    const uint8_t regular = in.Byte();
    static BsplineRecord b;
    in.Take(&b, sizeof b);
    for (int32_t i = 0; i < BSPLINE_MAX_POINTS; i++)
        b.point[i] = 1 + static_cast<uint32_t>(b.point[i]) % (FUZZ_POINTS + 1);
    if (regular & 1) {
        b.order = 1 + static_cast<uint32_t>(b.order) % 10;
        b.count = b.order + static_cast<uint32_t>(b.count) % 30;
        Spline_UniformKnots(true, &b);
    }
    Write(DBT_CURVE, 1, &c);
    Write(DBT_ENGINE_CURVE, 1, &b);
    static CurveMeshSegmentsRecord seg;
    in.Take(&seg, sizeof seg);
    Write(DBT_CURVE_MESH_SEGMENTS, 1, &seg);

    double p[3], t[3];
    for (double u : {-0.5, 0.0, 1e-16, 0.3, 1.0, 1.7}) Curve_EvalPoint(&c, &b, u, p);
    const double loc[3] = {1.5, -2.0, 0.25};
    Curve_NearestPoint(loc, &c, &b, p);
    Curve_NearestParam(&c, &b, loc);
    double l2[3] = {loc[0], loc[1], loc[2]};
    Curve_TangentAt(true, &c, &b, l2, t);
    Curve_RadiusAtParam(&c, &b, 0.4, 0.05);
    Curve_Length(&c, &b, true);
    Curve_LengthBetween(&c, &b, 0.2, 0.6);
    Curve_ParamAtDistance(&c, &b, true, 0.5);
    Curve_PointAtFraction(&c, &b, 0.5, p);
    int32_t n, centre, kind;
    double bias, *params = nullptr;
    Curve_MeshDivisions(1, &c, &b, false, &n, &bias, &centre, &kind, &params);
    if (params != nullptr && n > 0) Curve_DivisionPoint(&c, &b, n / 2, n, bias, centre, kind, params, p);
    Curve_FreeDivisions(&params);
    Curve_DivisionCount(1, true);
    static CurveMeshSegmentsRecord got;
    Mesh_ReadCustomMesh(1, &got);
    std::vector<double> nodes;
    Mesh_CurveNodeParams(1, &nodes);
    int32_t at = 0;
    if (regular & 4) Mesh_AddMeshPoint(1, 0.5, 3, 0, 2.0, 0, 0, &at);
    if (regular & 8) Mesh_FillCustomMesh(1, 0.25);
    if (regular & 16) Mesh_ConvertCustomSpacing(1, CURVE_MESH_BY_LENGTH);
    if (regular & 32) Mesh_ExpandCustomMesh(1);
    CurveRecord line{};
    line.kind = CURVE_LINE;
    line.point[0] = 1;
    line.point[1] = 2;
    double r1[3], r2[3];
    static BsplineRecord none;
    Curve_IntersectRecords(&line, &none, &c, &b, loc, r1, r2);
    if (regular & 2) Curve_IntersectRecords(&c, &b, &c, &b, loc, r1, r2);
    Spline_LockWorkArrays(0);
    return 0;
}
