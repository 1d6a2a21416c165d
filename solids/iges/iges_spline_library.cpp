// IGES curves through the arc and B-spline approximation library the program installs: a
// B-spline record filled from the library's result, the piece of a B-spline curve inside the range
// its entity gives, and arcs of the edge-loop trimming turned into B-spline curves.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/nlib_bspline_record.h"
#include "editing/delete/del_delete.h"
#include "geometry/curve_eval.h"
#include "geometry/topology.h"
#include "solids/iges/iges_state.h"

namespace {
IgesSplineLibrary g_library{};

constexpr double RANGE_MATCH = 1e-8;

// Releases the arrays of a result the library made.
void FreeResult(NlibBsplineRecord* r)
{
    for (void* block : {static_cast<void*>(r->points), static_cast<void*>(r->weights), static_cast<void*>(r->knots)})
        if (block != nullptr) g_library.freeArray(block);
    r->points = r->weights = r->knots = nullptr;
}

// Releases the arrays Curve_ToLibraryCurve took from the C heap.
void FreeInput(NlibBsplineRecord* r)
{
    std::free(r->points);
    std::free(r->weights);
    std::free(r->knots);
}
}  // namespace

void Iges_SetSplineLibrary(const IgesSplineLibrary& library) { g_library = library; }

bool Iges_FillBspline(CurveRecord* curve, BsplineRecord* b, const NlibBsplineRecord* lib)
{
    const int32_t n = lib->count, order = lib->order;
    if (n < 2 || n > BSPLINE_MAX_POINTS || order < 2 || order > n || lib->knotCount != n + order ||
        n + order > BSPLINE_MAX_KNOTS || lib->points == nullptr || lib->knots == nullptr ||
        (lib->rational == 1 && lib->weights == nullptr))
        return false;
    b->order = order;
    b->count = n;
    b->rational = lib->rational == 1 ? 1 : 0;
    // A piece of a closed curve is open: the flags follow the library's result.
    b->closed = lib->closed != 0 ? 1 : 0;
    b->periodic = lib->periodic != 0 ? 1 : 0;
    for (int32_t i = 0; i < BSPLINE_MAX_POINTS; i++) {
        b->point[i] = 0;
        b->weight[i] = 1.0f;
    }
    for (int32_t i = 0; i < n; i++) {
        b->point[i] = Iges_NextFreeId(DBT_POINT);
        if (b->rational) b->weight[i] = float(lib->weights[i]);
        const double* p = lib->points + 3 * i;
        if (!Id_IsValid(b->point[i]) || !Iges_CreateModelPoint(curve->layer, p[0], p[1], p[2])) return false;
    }
    std::memset(b->knot, 0, sizeof b->knot);
    for (int32_t i = 0; i < n + order; i++) b->knot[i] = lib->knots[i];
    b->domainStart = lib->t0;
    b->domainEnd = lib->t1;
    return true;
}

bool Iges_CutToRange(CurveRecord* curve, BsplineRecord* b)
{
    const int32_t last = b->count + b->order - 1;
    if (std::fabs(b->domainStart - b->knot[0]) <= RANGE_MATCH && b->domainEnd == b->knot[last]) return false;
    if (g_library.interior == nullptr || g_library.freeArray == nullptr) return false;
    NlibBsplineRecord in{};
    if (!Curve_ToLibraryCurve(b, &in)) return false;
    NlibBsplineRecord out{};
    const bool made = g_library.interior(&in, &out) == 1;
    FreeInput(&in);
    if (!made) return false;
    if (out.count > BSPLINE_MAX_POINTS) {
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "B-Spline kept with its whole knot range: the piece in its range needs %ld control points, "
                      "more than %ld",
                      static_cast<long>(out.count), static_cast<long>(BSPLINE_MAX_POINTS));
        FreeResult(&out);
        return false;
    }
    auto piece = std::make_unique<BsplineRecord>(*b);
    const bool filled = Iges_FillBspline(curve, piece.get(), &out);
    FreeResult(&out);
    if (filled) *b = *piece;
    return filled;
}

bool Iges_ArcToBspline(int32_t curveId)
{
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(curveId, curve.get(), bspline.get()) || curve->kind != CURVE_ARC) return false;
    if (g_library.convertArc == nullptr || g_library.freeArray == nullptr) return false;
    double normal[3], centre[3], start[3], end[3], sweep = 0, radius = 0;
    if (!Curve_ArcGeometry(curve.get(), normal, centre, start, end, &sweep, &radius)) return false;
    NlibBsplineRecord out{};
    if (g_library.convertArc(centre, start, end, normal, radius, sweep, &out) != 1) return false;
    if (out.count > BSPLINE_MAX_POINTS) {
        // Never a curve cut to the record's size: the arc stays as it is, and the reader says so.
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "Arc %ld kept as an arc: as a B-Spline it needs %ld control points, more than %ld",
                      static_cast<long>(curveId), static_cast<long>(out.count), static_cast<long>(BSPLINE_MAX_POINTS));
        FreeResult(&out);
        return false;
    }
    // The new curve's points first: the arc goes only once its replacement is complete.
    auto made = std::make_unique<CurveRecord>();
    Ent_InitRecord(DBT_CURVE, made.get());
    made->kind = CURVE_BSPLINE;
    std::memset(bspline.get(), 0, sizeof *bspline);
    const bool ok = Iges_FillBspline(made.get(), bspline.get(), &out);
    FreeResult(&out);
    if (!ok) return false;
    bspline->domainStart = bspline->knot[0];
    bspline->domainEnd = bspline->knot[bspline->count + bspline->order - 1];
    Del_DeleteCurveWithPoints(curveId);
    return Ent_StoreCurve(curveId, made.get(), bspline.get(), false);
}
