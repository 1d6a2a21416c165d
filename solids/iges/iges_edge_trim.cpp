// The last way to make an IGES trimmed surface: its outer boundary's model-space pieces chained
// into one closed loop whose meeting ends are made to coincide (arcs become B-spline curves for
// that), and a face of the surface fitted to that loop by the engine.
#include <cmath>
#include <memory>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "engines/common/solid_engine.h"
#include "engines/common/solid_sheets.h"
#include "geometry/curve_eval.h"
#include "solids/iges/iges_state.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {
// Builds a sheet for a trimmed surface by repairing the curves of its outer boundary in three
// stages. The end points of the pieces are first evaluated into working copies, then chained, with
// neighbouring ends averaged in those copies. Next the agreed ends are written back to the stored
// point records, and each curve is read again and converted for the engine. The engine finally
// fits a face to the entries, which are kept in chain order. The chain has to succeed before the
// first record is changed.
typedef bool (*BestFitFn)(const TrimmedFaceData* data, int32_t* body, int32_t* face, double tolerance,
                          uint8_t useSurface, int32_t surface);

// Compared directly with the kind stored in a curve record, so the numbers must stay equal to the
// stored ones.
enum : int32_t { KIND_LINE = 0, KIND_ARC = 1, KIND_CIRCLE = 2, KIND_SPLINE = 3, KIND_BSPLINE = 4 };

double PointDistance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Both ends take the midpoint, so each moves by half the gap and neither curve bears all of it.
void Meet(double a[3], double b[3])
{
    for (int c = 0; c < 3; c++) a[c] = b[c] = 0.5 * (a[c] + b[c]);
}

// Moves a point record to a position; points kept in a local coordinate system stay (the
// engine's tolerance bridges what is left).
bool MovePoint(int32_t id, const double at[3])
{
    PointRecord p{};
    int32_t key = id;
    if (!Db_Read(key, &p)) return false;
    if (p.defCsys != 0) return true;
    p.x = at[0];
    p.y = at[1];
    p.z = at[2];
    key = id;
    return Db_Write(key, &p);
}
}  // namespace

// Greedy chaining from piece 0, which keeps its own direction. On failure, ends already averaged
// stay changed in the pieces and order holds the partial chain.
bool Iges_ChainPieces(std::vector<IgesChainPiece>* pieces, double tolerance, std::vector<int32_t>* order)
{
    std::vector<IgesChainPiece>& p = *pieces;
    const size_t n = p.size();
    order->clear();
    if (n == 0) return false;
    std::vector<bool> used(n, false);
    p[0].reversed = false;
    used[0] = true;
    order->push_back(0);
    while (order->size() < n) {
        IgesChainPiece& last = p[size_t(order->back())];
        // Points into the vector, so Meet changes the piece itself; the vector must not grow while
        // this is in use.
        double* freeEnd = last.reversed ? last.start : last.end;
        // Every piece not yet in the chain is a candidate, wherever the file stored it.
        size_t next = n;
        bool reversed = false;
        // Starts are tried on all unused pieces before any end, so a piece that fits unreversed
        // wins even over a closer reversed one.
        for (size_t k = 0; k < n && next == n; k++)
            if (!used[k] && PointDistance(p[k].start, freeEnd) < tolerance) next = k;
        for (size_t k = 0; k < n && next == n; k++)
            if (!used[k] && PointDistance(p[k].end, freeEnd) < tolerance) {
                next = k;
                reversed = true;
            }
        if (next == n) return false;
        p[next].reversed = reversed;
        // With a tolerance of 0.01, a free end at x = 10 and a start at x = 10.004 both become
        // 10.002.
        Meet(freeEnd, reversed ? p[next].end : p[next].start);
        used[next] = true;
        order->push_back(static_cast<int32_t>(next));
    }
    // Piece 0 is never reversed, so its start is the end still free for the last piece to meet.
    IgesChainPiece& last = p[size_t(order->back())];
    Meet(last.reversed ? last.start : last.end, p[0].start);
    return true;
}

// Start and end follow the curve's own direction, not the loop's; a reversed piece is passed
// unswapped.
bool Iges_SetCurveEnds(int32_t curveId, const double start[3], const double end[3])
{
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(curveId, curve.get(), bspline.get())) return false;
    switch (curve->kind) {
    case KIND_LINE: return MovePoint(curve->point[0], start) && MovePoint(curve->point[1], end);
    case KIND_SPLINE: return MovePoint(curve->point[0], start) && MovePoint(curve->point[3], end);
    case KIND_BSPLINE:
        // The count indexes the point array below, and two points are needed for the ends to be
        // separate records.
        if (bspline->count < 2 || bspline->count > BSPLINE_MAX_POINTS) return false;
        return MovePoint(bspline->point[0], start) && MovePoint(bspline->point[bspline->count - 1], end);
    default: return true;  // arcs and circles keep their shape
    }
}

bool Iges_TrimSurfaceByEdges(int32_t de)
{
    IgesReaderState& s = *g_iges;
    const IgesReaderState::Trimmed* found = nullptr;
    const IgesReaderState::Surface* surface = nullptr;
    if (!Iges_FindTrimmed(de, &found, &surface)) return false;
    const IgesReaderState::Trimmed& t = *found;
    // No outer boundary curve is given here, so there is nothing to chain.
    if (t.outer <= 0) return false;
    const auto cos = s.curvesOnSurface.find(t.outer);
    if (cos == s.curvesOnSurface.end() || cos->second.modelCurve == 0) return false;
    std::vector<int32_t> members{cos->second.modelCurve};
    // The model curve may be a composite; its members then replace it as the pieces.
    const auto composite = s.composites.find(cos->second.modelCurve);
    if (composite != s.composites.end()) members = composite->second;
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    std::vector<IgesChainPiece> pieces;
    for (const int32_t member : members) {
        const auto reg = s.curves.find(member);
        // A piece that lives in the engine only has no program points to move.
        if (reg == s.curves.end() || reg->second.engineCurve != 0 ||
            !Curve_ReadById(reg->second.id, curve.get(), bspline.get()))
            return false;
        IgesChainPiece p{};
        p.curveId = reg->second.id;
        // Evaluation runs over 0 to 1 for any kind of curve, unlike the B-spline's own domain used
        // further down.
        if (!Curve_EvalPoint(curve.get(), bspline.get(), 0.0, p.start) ||
            !Curve_EvalPoint(curve.get(), bspline.get(), 1.0, p.end))
            return false;
        pieces.push_back(p);
    }
    std::vector<int32_t> order;
    if (!Iges_ChainPieces(&pieces, s.resolution, &order)) return false;
    const double scale = Iges_GeometryScale();
    std::vector<TrimCurveEntry> entries;
    for (const int32_t k : order) {
        const IgesChainPiece& p = pieces[size_t(k)];
        // An arc cannot move its ends; as a B-spline curve of the same ID it can.
        if (Curve_ReadById(p.curveId, curve.get(), bspline.get()) && curve->kind == KIND_ARC)
            Iges_ArcToBspline(p.curveId);
        // Read again because the conversion and the moved points have made the buffers out of
        // date.
        if (!Iges_SetCurveEnds(p.curveId, p.start, p.end) || !Curve_ReadById(p.curveId, curve.get(), bspline.get()))
            return false;
        TrimCurveEntry e{};
        e.start = 0.0;
        e.end = 1.0;
        if (curve->kind == KIND_BSPLINE) {
            e.start = bspline->domainStart;
            e.end = bspline->domainEnd;
        }
        if (!Kernel_CurveToBSpline(curve.get(), bspline.get(), &e.start, &e.end, scale, &e.curve)) return false;
        // The points stay in the curve's own direction; this flag alone tells that the loop runs
        // through it backwards.
        e.reversed = p.reversed ? 1 : 0;
        for (int c = 0; c < 3; c++) {
            e.startPoint[c] = p.start[c];
            e.endPoint[c] = p.end[c];
        }
        entries.push_back(e);
    }
    TrimmedFaceData d{};
    d.surface = surface->handle;
    d.outerLoops = 1;
    d.innerLoops = static_cast<int32_t>(t.inner.size());
    d.curveCount = static_cast<int32_t>(entries.size());
    // Borrowed from entries, which must stay alive and unresized until the fit returns.
    d.curves = entries.data();
    // The entry is looked up at run time and may be null, which is tested before the call.
    auto fit = reinterpret_cast<BestFitFn>(Kernel_EngineEntry(0, SOLID_ORD_MAKE_BEST_FIT_FACE));
    int32_t body = 0, face = 0;
    if (fit == nullptr || !fit(&d, &body, &face, s.resolution, 1, surface->handle)) return false;
    if (!Iges_FinishSheet(body, "Edge Surface")) return false;
    Msg_PrintText(MSGF_NEWLINE, 0, "Successfully used New3DTrim on Surface %ld.", long(de));
    return true;
}
