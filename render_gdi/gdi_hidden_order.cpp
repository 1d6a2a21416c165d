// The full hidden-line ordering pass: after the depth sort, a piece that lies in front of a later
// piece where the two overlap in the window is moved behind it. Works on memory images of the list
// (32-byte slots) and of the planes (128-byte slots), or on the records when memory runs out.
//
// Cycle guard: the first exchange of a series remembers the entry numbers of its two pieces; a
// later conflict at the same position between the same two pieces, in either order, is left as
// it is. A series ends after 20 exchanges; after 20 series a position takes no more exchanges
// but the one that opened the 21st series, so at most 401 exchanges happen at one position.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/depth_list_record.h"
#include "render_gdi/gdi_hidden.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"

namespace {

// Gdi_OrderDepthList takes the list positions in turn and scans the later entries for a piece that
// the one at hand must follow. An exchange puts a different piece at the position, so the scan
// starts again from there. Gdi_DepthObscures decides a pair from the first edge crossing with a
// clear depth difference, and failing that from a corner of one outline inside the other.
// ReadEntry and SwapEntries hide where the records live, so LoadImages must run before them and
// StoreImages after them, to write the list back and free the memory.
constexpr double DEPTH_EPS = 1e-7;
constexpr int32_t SERIES_EXCHANGES = 20;
constexpr int32_t SERIES_LIMIT = 20;
constexpr int32_t ORDER_POLL_EVERY = 100;
constexpr size_t ENTRY_SLOT = 32;
constexpr size_t PLANE_SLOT = 128;

// list and planes are either both set or both null, so testing list alone tells the mode.
// Positions and entry numbers start at 1, which leaves slot 0 of both images unused.
struct DepthImages {
    ViewDrawState* ds;
    IdSortBlock* list;  // null in database mode
    uint8_t* planes;
    int32_t n;
};

bool ReadEntry(const DepthImages& im, int32_t position, DepthEntryRecord* e, DepthPlaneRecord* p)
{
    if (im.list != nullptr) {
        std::memcpy(e, im.list->slots + position * ENTRY_SLOT, sizeof *e);
        // The entry number becomes an index into the plane image, so a value outside 1 to n is
        // refused before the copy.
        if (e->entry < 1 || e->entry > im.n) return false;
        std::memcpy(p, im.planes + static_cast<size_t>(e->entry) * PLANE_SLOT, sizeof *p);
        return true;
    }
    int32_t key = position;
    if (!Db_Read(key, e, im.ds->viewId)) return false;
    key = e->entry;
    return Db_Read(key, p, im.ds->viewId);
}

// The caller passes the records it has already read, a from position i and b from position j.
// Planes stay where they are, because a list record finds its plane by entry number and not by
// position.
bool SwapEntries(const DepthImages& im, int32_t i, int32_t j, const DepthEntryRecord& a, const DepthEntryRecord& b)
{
    if (im.list != nullptr) {
        std::memcpy(im.list->slots + i * ENTRY_SLOT, &b, sizeof b);
        std::memcpy(im.list->slots + j * ENTRY_SLOT, &a, sizeof a);
        return true;
    }
    int32_t key = i;
    if (!Db_Write(key, &b, im.ds->viewId)) return false;
    key = j;
    return Db_Write(key, &a, im.ds->viewId);
}

// Memory mode when the sort kept its block and the plane image fits; else database mode.
void LoadImages(DepthImages* im, IdSortBlock* block)
{
    im->planes = nullptr;
    im->list = nullptr;
    // One slot more than n, because slot 0 stays empty: 1000 pieces take 1001 * 128 = 128128
    // bytes. Working in double keeps a huge n from overflowing before the comparison with the
    // 32-bit limit.
    const double bytes = (static_cast<double>(im->n) + 1) * PLANE_SLOT;
    if (block != nullptr && block->count == im->n && bytes <= 2147483647.0)
        im->planes = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
    if (im->planes == nullptr) {
        // This pass owns the block, so falling back to the database must release it here.
        if (block != nullptr) IdList_FreeSortBlock(block);
        return;
    }
    im->list = block;
    for (int32_t e = 1; e <= im->n; e++) {
        int32_t key = e;
        Db_ReadBytes(DBT_DEPTH_PLANE, key, im->planes + static_cast<size_t>(e) * PLANE_SLOT, sizeof(DepthPlaneRecord),
                     im->ds->viewId);
    }
}

// False when a record could not be written back.
bool StoreImages(DepthImages* im)
{
    // In database mode the exchanges were written as they happened, so nothing is left to store.
    if (im->list == nullptr) return true;
    bool ok = true;
    // With the abort flag set, the image is dropped and the stored list keeps the order it had
    // before the pass.
    if (im->ds->abortFlag == 0) {
        Db_DeleteSet(DBT_DEPTH_LIST, im->ds->viewId);
        for (int32_t k = 1; ok && k <= im->n; k++) {
            int32_t key = k;
            ok = Db_WriteBytes(DBT_DEPTH_LIST, key, im->list->slots + k * ENTRY_SLOT, sizeof(DepthEntryRecord),
                               im->ds->viewId);
        }
    }
    IdList_FreeSortBlock(im->list);
    std::free(im->planes);
    im->list = nullptr;
    im->planes = nullptr;
    return ok;
}

// Solves a0 + s * A = b0 + t * B for the two edges and returns the point at s. Edges (0,0)-(2,2)
// and (0,2)-(2,0) give den = 8 and s = t = 0.5, so the point is (1,1). The outline arrays must
// hold a closing point at index last + 1, since callers pass i and j up to last.
bool EdgeCross(const DepthPlaneRecord& p, int32_t i, const DepthPlaneRecord& q, int32_t j, double* u, double* v)
{
    const double a0u = p.outlineU[i], a0v = p.outlineV[i], a1u = p.outlineU[i + 1], a1v = p.outlineV[i + 1];
    const double b0u = q.outlineU[j], b0v = q.outlineV[j], b1u = q.outlineU[j + 1], b1v = q.outlineV[j + 1];
    if (!(std::min(a0u, a1u) < std::max(b0u, b1u) && std::max(a0u, a1u) > std::min(b0u, b1u))) return false;
    if (!(std::min(a0v, a1v) < std::max(b0v, b1v) && std::max(a0v, a1v) > std::min(b0v, b1v))) return false;
    const double Au = a1u - a0u, Av = a1v - a0v, Bu = b1u - b0u, Bv = b1v - b0v;
    const double Wu = b0u - a0u, Wv = b0v - a0v;
    const double den = Bu * Av - Bv * Au;
    // Parallel edges have no single crossing, and dividing by a den near zero would throw the
    // point far away.
    if (std::fabs(den) < DEPTH_EPS) return false;
    const double s = (Bu * Wv - Bv * Wu) / den, t = (Au * Wv - Av * Wu) / den;
    const double hi = 1.0000001, inner = 0.9999999;
    if (s < -DEPTH_EPS || s > hi || t < -DEPTH_EPS || t > hi) return false;
    const bool sEnd = s < DEPTH_EPS || s > inner, tEnd = t < DEPTH_EPS || t > inner;
    // Two edges that meet end to end merely share a corner, which does not prove overlap. An end
    // touching the middle of the other edge still counts.
    if (sEnd && tEnd) return false;
    *u = a0u + s * Au;
    *v = a0v + s * Av;
    return true;
}

// Step 3 of the overlap test: vertices of p inside q. 1 / -1 decided, 0 undecided.
int32_t Containment(const DepthPlaneRecord& P, const DepthPlaneRecord& Q, const DepthPlaneRecord& p,
                    const DepthPlaneRecord& q)
{
    // Fewer than three corners enclose no area. P and Q keep the caller's order for the sign of
    // the depth answer, while p and q say whose corners are tested against whose outline.
    if (q.last < 2) return 0;
    for (int32_t k = 0; k <= p.last; k++) {
        const double u = p.outlineU[k], v = p.outlineV[k];
        if (!(u > q.box[0] && u < q.box[1] && v > q.box[2] && v < q.box[3])) continue;
        bool coincides = false;
        for (int32_t j = 0; j <= q.last && !coincides; j++)
            coincides = std::fabs(u - q.outlineU[j]) < 1e-15 && std::fabs(v - q.outlineV[j]) < 1e-15;
        if (coincides) continue;
        for (int32_t j = 0; j <= q.last; j++) {
            double eu = q.outlineU[j + 1] - q.outlineU[j], ev = q.outlineV[j + 1] - q.outlineV[j];
            double du = u - q.outlineU[j], dv = v - q.outlineV[j];
            const double el = std::hypot(eu, ev), dl = std::hypot(du, dv);
            if (el > 1e-15) eu /= el, ev /= el;
            if (dl > 1e-15) du /= dl, dv /= dl;
            // Both vectors have unit length here, so the tolerance applies to the sine of the
            // angle between them. The sign expects a convex outline running like (0,0), (0,1),
            // (1,1), (1,0): for its first edge the point (0.5,0.5) gives about +0.71, which is
            // inside.
            if (ev * du - eu * dv < -DEPTH_EPS) return 0;  // outside: this test ends
        }
        const int32_t c = Gdi_DepthCompareAt(P, Q, u, v);
        if (c != 0) return c;
    }
    return 0;
}

}  // namespace

int32_t Gdi_DepthCompareAt(const DepthPlaneRecord& P, const DepthPlaneRecord& Q, double u, double v)
{
    // A plane seen edge-on has no single depth at a point, so it counts as in front. P is tested
    // first, so P wins when both are edge-on.
    if (std::fabs(P.plane[2]) < DEPTH_EPS) return 1;
    if (std::fabs(Q.plane[2]) < DEPTH_EPS) return -1;
    // Solves the plane equation for w at (u, v); the larger w counts as in front. Plane (0,0,1,-5)
    // gives 5, and plane (1,0,1,-5) at u = 2 gives 3, so the first one is in front.
    const double wP = -(P.plane[0] * u + P.plane[1] * v + P.plane[3]) / P.plane[2];
    const double wQ = -(Q.plane[0] * u + Q.plane[1] * v + Q.plane[3]) / Q.plane[2];
    if (std::fabs(wP - wQ) < DEPTH_EPS) return 0;
    return wP > wQ ? 1 : -1;
}

bool Gdi_DepthObscures(const DepthPlaneRecord& P, const DepthPlaneRecord& Q)
{
    // p is the piece with the shorter outline, so one test of p.last covers both. The depth
    // comparisons below still take P and Q, otherwise the sign would turn round with the choice.
    const bool pFirst = P.last <= Q.last;
    const DepthPlaneRecord& p = pFirst ? P : Q;
    const DepthPlaneRecord& q = pFirst ? Q : P;
    if (p.last >= 1) {
        for (int32_t i = 0; i <= p.last; i++)
            for (int32_t j = 0; j <= q.last; j++) {
                double u, v;
                if (!EdgeCross(p, i, q, j, &u, &v)) continue;
                const int32_t c = Gdi_DepthCompareAt(P, Q, u, v);
                // Equal depth at a crossing, as along a common edge, decides nothing, and the
                // search goes on to the next pair of edges.
                if (c != 0) return c > 0;
            }
    }
    int32_t c = Containment(P, Q, p, q);
    if (c != 0) return c > 0;
    c = Containment(P, Q, q, p);
    return c > 0;
}

bool Gdi_OrderDepthList(ViewDrawState* ds, IdSortBlock* sortBlock)
{
    DepthImages im{ds, nullptr, nullptr, 0};
    im.n = Db_NextId(0, DBT_DEPTH_LIST, DB_SEEK_AT_OR_BEFORE, ds->viewId, ID_MAX, 1);
    if (Id_IsNone(im.n)) {
        // The sort block is taken over on this path too, so the caller must not use it after the
        // call.
        if (sortBlock != nullptr) IdList_FreeSortBlock(sortBlock);
        return true;
    }
    LoadImages(&im, sortBlock);
    int32_t poll = 0, farthest = 0;
    bool stop = false;
    for (int32_t i = 1; i <= im.n && !stop; i++) {
        int32_t exchanges = 0, series = 0, rememberedA = 0, rememberedB = 0;
        for (bool restart = true; restart && !stop;) {
            restart = false;
            // The counter lives outside both loops, so it counts scans over all positions,
            // restarts included.
            if (++poll >= ORDER_POLL_EVERY) {
                poll = 0;
                if (View_PollAbort(&ds->abortFlag, ds->pollMode)) {
                    stop = true;
                    break;
                }
            }
            DepthEntryRecord P, Q;
            DepthPlaneRecord pp, qp;
            if (!ReadEntry(im, i, &P, &pp)) break;
            for (int32_t j = i + 1; j <= im.n; j++) {
                if (!ReadEntry(im, j, &Q, &qp)) continue;
                // P ends at or before the depth where Q begins, and in sorted order later pieces
                // begin no earlier. Positions up to farthest have been touched by exchanges and
                // are no longer sorted, so the scan may not stop there.
                if (pp.box[5] <= qp.box[4] && j > farthest) break;
                if (!(pp.box[0] < qp.box[1] && pp.box[1] > qp.box[0] && pp.box[2] < qp.box[3] && pp.box[3] > qp.box[2]))
                    continue;
                if (!Gdi_DepthObscures(pp, qp)) continue;
                if (rememberedA == 0 || exchanges >= SERIES_EXCHANGES) {
                    exchanges = 0;
                    series++;
                    rememberedA = P.entry, rememberedB = Q.entry;
                } else {
                    // Pieces A, B and C that each cover the next in a ring make three exchanges: B
                    // comes to position i, then C, then A again. A against B is now the remembered
                    // pair, so it is passed over and the scan can finish.
                    const bool remembered = (P.entry == rememberedA && Q.entry == rememberedB) ||
                                            (P.entry == rememberedB && Q.entry == rememberedA);
                    if (remembered || series > SERIES_LIMIT) continue;
                }
                farthest = std::max(farthest, j);
                exchanges++;
                if (!SwapEntries(im, i, j, P, Q)) {
                    StoreImages(&im);
                    return false;
                }
                restart = true;
                break;
            }
        }
    }
    return StoreImages(&im);
}
