// Fuzz target for the curve edits on records as model and neutral files may carry them: the input
// fills point positions and a few curves (raw kinds and slots, one B-spline with raw counts, order,
// knots and a rational flag) in a scratch model, then moves their ends, splits them, and trims,
// extends, breaks, joins, fillets and chamfers them against each other. Refusals are expected
// answers; a crash, hang or sanitizer report is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/spline_math.h"
#include "platform/win/win.h"

namespace {

constexpr int32_t POINTS = 10, CURVES = 5;

struct Reader {
    const uint8_t* p;
    size_t left;
    void Take(void* out, size_t n)
    {
        std::memset(out, 0, n);
        const size_t k = n < left ? n : left;
        if (k > 0) std::memcpy(out, p, k);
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
    snprintf(path, sizeof path, "/tmp/fuzz_curve_modify_%d.mod", (int)getpid());
    unlink(path);
    DbCacheSettings settings;
    settings.maxCachePages = 50;
    open = ModelDirect_Create(path, &settings) && Spline_AllocWorkArrays();
    return open;
}

void Write(int32_t type, int32_t id, void* rec) { Db_WriteBytes(type, id, rec, 0); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (!OpenScratch()) return 0;
    const int32_t types[3] = {DBT_POINT, DBT_CURVE, DBT_ENGINE_CURVE};
    for (int32_t type : types) Db_DeleteSet(type, SET_MAIN);  // each input starts from an empty model
    Reader in{input, size};
    for (int32_t i = 1; i <= POINTS; i++) {
        PointRecord p{};
        p.x = in.Small();
        p.y = in.Small();
        p.z = in.Byte() % 4 == 0 ? in.Small() : 0.0;
        p.refCount[1] = in.Byte() % 3;
        Write(DBT_POINT, i, &p);
    }
    for (int32_t id = 1; id <= CURVES; id++) {
        CurveRecord c{};
        c.kind = in.Byte() % 7;  // 5 a solid edge without engine, 6 unknown
        for (int32_t s = 0; s < CURVE_POINT_SLOTS; s++) c.point[s] = in.Byte() % (POINTS + 2);
        c.meshDivisions = in.Byte() % 12;
        c.meshBias = 1.0f;
        Write(DBT_CURVE, id, &c);
        if (c.kind == CURVE_BSPLINE) {
            auto b = std::make_unique<BsplineRecord>();
            b->order = static_cast<int8_t>(in.Byte());
            b->count = in.Byte() % 2 ? static_cast<int8_t>(in.Byte()) : BSPLINE_MAX_POINTS - in.Byte() % 3;
            b->rational = in.Byte() % 4 == 0;
            for (int32_t i = 0; i < BSPLINE_MAX_POINTS; i++) b->point[i] = 1 + i % POINTS;
            for (int32_t i = 0; i < BSPLINE_MAX_KNOTS; i++) b->knot[i] = in.Byte() % 2 ? i : 0;
            for (int32_t i = 0; i < BSPLINE_MAX_POINTS; i++) b->weight[i] = 1.0f;
            Write(DBT_ENGINE_CURVE, id, b.get());
        }
    }
    const double loc[3] = {in.Small(), in.Small(), 0.0}, far[3] = {in.Small(), in.Small(), 0.0};
    const int32_t a = 1 + in.Byte() % CURVES, b = 1 + in.Byte() % CURVES;
    {
        CurveRecord c;
        BsplineRecord bs;
        if (Curve_ReadById(a, &c, &bs)) Curve_ModifyEnds(a, &c, &bs, in.Byte() & 1, in.Byte() & 1, loc, far);
    }
    const int32_t all[CURVES] = {1, 2, 3, 4, 5};
    Curve_ApplyTrim(a, &b, 1, loc, in.Byte() & 1);
    Curve_ApplyExtend(all, CURVES, far);
    Curve_ApplyBreak(&b, 1, loc);
    Curve_ApplyJoin(a, b, loc, true, in.Byte() & 1);
    Curve_ApplyFillet(a, b, loc, 0.5 + in.Byte() / 64.0, true, true);
    Curve_ApplyChamfer(a, b, far, 0.5, 0.25 + in.Byte() / 64.0, true, true);
    Curve_ApplyMidspline(a, b);
    return 0;
}
