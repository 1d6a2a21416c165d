// Fuzz target for surface, boundary and volume records as model and neutral files may carry them:
// the input fills point positions, a few curves (raw kinds and slots, one B-spline with raw
// counts), two surfaces, a boundary (raw curve list, flags and mapping) and a volume, written into
// a scratch model; then each is loaded, evaluated, projected onto, sampled and tested for inside
// points. Refusals are expected answers; a crash, hang or sanitizer report is a fault.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "geometry/spline_math.h"
#include "geometry/surf_definition.h"
#include "geometry/topology.h"
#include "geometry/vol_definition.h"

namespace {

constexpr int32_t POINTS = 8, CURVES = 6, SURFACES = 3;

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
    double Small()
    {  // a finite coordinate
        int16_t v;
        Take(&v, 2);
        return v / 100.0;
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
    snprintf(path, sizeof path, "/tmp/fuzz_surface_%d.mod", (int)getpid());
    unlink(path);
    DbCacheSettings settings;
    settings.maxCachePages = 50;
    open = ModelDirect_Create(path, &settings) && Spline_AllocWorkArrays();
    return open;
}

void Write(int32_t type, int32_t set, int32_t id, void* rec) { Db_WriteBytes(type, id, rec, 0, set); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (!OpenScratch()) return 0;
    Reader in{input, size};
    for (int32_t i = 1; i <= POINTS; i++) {
        PointRecord p{};
        p.x = in.Small();
        p.y = in.Small();
        p.z = in.Small();
        Write(DBT_POINT, 1, i, &p);
    }
    for (int32_t id = 1; id <= CURVES; id++) {
        CurveRecord c{};
        c.kind = in.Byte() % 7;  // 5 a solid edge without engine, 6 unknown
        for (int32_t s = 0; s < CURVE_POINT_SLOTS; s++) c.point[s] = in.Byte() % (POINTS + 2);
        Write(DBT_CURVE, 1, id, &c);
        if (c.kind == CURVE_BSPLINE) {
            auto b = std::make_unique<BsplineRecord>();
            b->order = static_cast<int8_t>(in.Byte());
            b->count = static_cast<int8_t>(in.Byte());
            for (int32_t i = 0; i < BSPLINE_MAX_POINTS; i++) b->point[i] = 1 + i % POINTS;
            for (int32_t i = 0; i < BSPLINE_MAX_KNOTS; i++) b->knot[i] = in.Byte() % 2 ? i : 0;
            for (int32_t i = 0; i < BSPLINE_MAX_POINTS; i++) b->weight[i] = 1.0f;
            Write(DBT_ENGINE_CURVE, 1, id, b.get());
        }
    }
    for (int32_t id = 1; id <= SURFACES; id++) {
        SurfaceRecord s{};
        s.kind = in.Byte() % 9;  // 5 a face without engine, 6 and 8 unknown
        for (int32_t k = 0; k < 6; k++) {
            s.curve[k] = in.Byte() % (CURVES + 2);
            s.reversed[k] = in.Byte() & 1;
        }
        Write(DBT_SURFACE, 1, id, &s);
    }
    auto bnd = std::make_unique<BoundaryRecord>();
    const uint8_t length = in.Byte();
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES; i++) {
        // Past the given length the list may still run on with no terminating 0.
        bnd->curve[i] = i < length ? in.Byte() % (CURVES + 2) : (length == 255 ? 1 + i % CURVES : 0);
        bnd->curveFlags[i] = i < length ? in.Byte() : 0;
    }
    bnd->mappingSurface = in.Byte() % (SURFACES + 3);
    Write(DBT_BOUNDARY, 1, SURFACES, bnd.get());
    VolumeRecord v{};
    v.kind = in.Byte() % 5;
    for (int32_t f = 0; f < 6; f++) {
        v.surface[f] = in.Byte() % (SURFACES + 2);
        in.Take(v.faceOrient[f], 3);
    }

    const double uv[3][2] = {{0, 0}, {0.5, 0.25}, {1, 1}};
    for (int32_t id = 1; id <= SURFACES; id++) {
        SurfaceRecord s{};
        int32_t key = id;
        if (!Db_Read(key, &s, 1)) continue;
        SurfaceDefinition* d = nullptr;
        if (Surf_LoadDefinition(nullptr, id, &s, &d, true, true, false)) {
            double p[3], tu[3], tv[3], n[3];
            for (const auto& q : uv) {
                Surf_EvalDefinition(d, true, q[0], q[1], p);
                Surf_EvalTangents(d, q[0], q[1], tu, tv);
                Surf_NormalOnDefinition(d, q[0], q[1], n);
            }
            Surf_FreeDefinition(&d);
            const double loc[3] = {1, 2, 3};
            double u, w;
            Surf_ProjectOnDefinition(id, &s, loc, SURF_TOL_COARSE, &u, &w);
        }
        int32_t f = 0, count = 0, loops = 0;
        int32_t* list = nullptr;
        if (Surf_GetOrientedCurves(id, &f, &loops, &count, &list)) Surf_FreeCurves(f, list);
        if (Surf_GetPoints(id, true, &f, &count, &list)) Surf_FreePoints(f, list);
        Surf_IsPlanar(id, nullptr);
    }
    const int32_t set = 4242;
    if (Surf_SampleBoundaryLoops(bnd.get(), set, true)) {
        auto frame = std::make_unique<BoundaryFrame>();
        if (Surf_LoadPlanarBoundary(bnd.get(), frame.get())) {
            Surf_SampleBoundaryLoops(bnd.get(), set, true);
            const double q[3] = {0.5, 0.5, 0};
            Surf_PointInBoundary(set, frame.get(), false, q);
        }
    }
    Db_DeleteSet(DBT_POINT_LIST, set);
    VolumeDefinition vd{};
    if (Vol_LoadDefinition(&v, &vd)) {
        double p[3];
        Vol_EvalPoint(&vd, 0.5, 0.5, 0.5, p);
        Vol_EvalPoint(&vd, 0, 1, 1, p);
        Vol_FreeDefinition(&vd);
    }
    return 0;
}
