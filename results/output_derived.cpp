// Derived output vectors of an output set, computed from their sources read whole; the per-entity
// arithmetic of principal values is shared out over the store's workers.
#include "results/output_derived.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "results/output_bulk.h"
#include "results/output_facts.h"
#include "results/output_ids.h"
#include "core/records/output_record.h"
#include "results/output_store.h"
#include "results/output_sums.h"
#include "results/output_workers.h"

namespace {

constexpr double OUT_TINY = 1e-15;
// Principal values and measures go to the store this many entities at a time (a whole number of
// blocks), computed in blocks of OUT_PRINCIPAL_GRAIN by the workers.
constexpr size_t OUT_PRINCIPAL_ROWS = 65536;
constexpr int64_t OUT_PRINCIPAL_GRAIN = 2048;
// The shortest walk that reads the values the store holds where it holds them.
constexpr size_t OUT_PRINCIPAL_HELD_ROWS = 65536;
// The entities of one run on the workers, whose rows are held until they are written.
constexpr size_t OUT_PRINCIPAL_WINDOW = (size_t)1 << 22;

// The rows of a window: its IDs and six columns of window values each. A run of clean-ups keeps
// them from one call to the next (their first touch costs about what computing them does).
struct OutPrincipalBuffers {
    std::unique_ptr<int32_t[]> ids;
    std::unique_ptr<float[]> columns;
    size_t window = 0;
};
OutPrincipalBuffers s_principalBuffers;
int32_t s_keepDerivedWork = 0;  // Out_KeepDerivedWork(true) calls not yet ended

struct PrincipalEntry {
    int32_t id;  // -1: skip this entity
    int32_t unused;
    double v[9];  // X, Y, Z, XY, YZ, ZX, P1, P2, P3
};
static_assert(sizeof(PrincipalEntry) == 80);

struct MagnitudeEntry {
    int32_t id;
    int32_t unused;
    double sum;  // sum of squares; negative while no component has a value
};
static_assert(sizeof(MagnitudeEntry) == 16);

inline int32_t NextUsed(int32_t type, int32_t set, int32_t after)
{
    return Db_NextId(0, type, DB_SEEK_NEXT, set, after, 1);
}
inline bool HasVector(int32_t setId, int32_t vectorId) { return vectorId > 0 && Out_VectorExists(setId, vectorId); }

// Finishes a derived vector; one that got no value (its sources hold values only at IDs the
// model lacks) is dropped, as the clean-up drops every vector without values, so that no vector
// is left with the unset range for listings and contours to show as numbers.
bool FinishStored(int32_t setId, int32_t vectorId)
{
    OutputVectorRecord rec;
    if (!Out_ReadVector(setId, vectorId, &rec)) return false;
    if (Id_IsNone(Out_FirstValueId(rec.dataSet))) return Db_Delete(DBT_OUTPUT_VECTOR, vectorId, setId);
    return Out_FinishVector(setId, vectorId, true, &rec);
}

inline bool PutFloat(int32_t dataSet, int32_t id, double v)
{
    const double value = v;
    return Out_PutValueRange(1, id, dataSet, &value);
}

// A vector's values read whole.
struct WholeVector {
    std::vector<int32_t> ids;
    std::vector<float> values;
    bool Load(int32_t dataSet) { return dataSet == 0 || Out_GetVectorValues(dataSet, &ids, &values); }
};

// A vector's values read whole, its IDs only counted from the first while they run without a gap.
// Values the store holds without a gap may be left where it holds them (held: the spans, in ID
// order, and v.values empty) until Materialize copies them.
struct DenseOrWholeVector {
    WholeVector v;
    bool dense = false;
    int32_t firstId = 0;
    bool held = false;
    std::vector<OutHeldSpan> spans;
    std::vector<size_t> spanStarts;  // the index of each span's first value
    size_t heldCount = 0;
    bool Load(int32_t dataSet)
    {
        if (dataSet != 0 && Out_GetDenseVectorValues(dataSet, &firstId, &v.values)) return dense = true;
        return v.Load(dataSet);
    }
    // The IDs, made from the first when they were only counted.
    const std::vector<int32_t>& Ids()
    {
        if (dense && v.ids.size() != Size()) {
            v.ids.resize(Size());
            for (size_t i = 0; i < v.ids.size(); i++) v.ids[i] = firstId + (int32_t)i;
        }
        return v.ids;
    }
    size_t Size() const { return held ? heldCount : v.values.size(); }
    void Hold(int32_t first, std::vector<OutHeldSpan>&& pieces)
    {
        dense = held = true;
        firstId = first;
        spans = std::move(pieces);
        spanStarts.resize(spans.size());
        heldCount = 0;
        for (size_t k = 0; k < spans.size(); k++) spanStarts[k] = heldCount, heldCount += spans[k].count;
    }
    // The held values copied into v.values.
    void Materialize()
    {
        if (!held) return;
        std::vector<float>& out = v.values;
        out.clear();
        out.reserve(heldCount);
        for (const OutHeldSpan& s : spans) out.insert(out.end(), s.values, s.values + s.count);
        held = false;
    }
};

// The vectors of the data sets (0: none), read as DenseOrWholeVector::Load reads each, in the order
// given, except that the values the store holds of them without a gap are left where it holds
// them (the caller pins them: see Out_PinHeldValues).
bool LoadVectors(int32_t n, DenseOrWholeVector* const* vectors, const int32_t* dataSets)
{
    for (int32_t k = 0; k < n; k++) {
        if (dataSets[k] == 0) continue;
        std::vector<OutHeldSpan> spans;
        int32_t firstId = 0;
        if (Out_GetDenseVectorSpans(dataSets[k], &firstId, &spans)) vectors[k]->Hold(firstId, std::move(spans));
        else if (!vectors[k]->v.Load(dataSets[k]))
            return false;
    }
    return true;
}

// The held values of the vectors given copied out, together on the workers, one vector a block.
void MaterializeVectors(int32_t n, DenseOrWholeVector* const* vectors)
{
    std::vector<DenseOrWholeVector*> held;
    for (int32_t k = 0; k < n; k++)
        if (vectors[k]->held) held.push_back(vectors[k]);
    auto copy = [](void* context, int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end; i++)
            (*static_cast<std::vector<DenseOrWholeVector*>*>(context))[(size_t)i]->Materialize();
    };
    OutWorkers_Run((int64_t)held.size(), 1, copy, &held);
}

// The model's entities of a kind from lo up to top, in ID order.
bool OutDerived_CollectEntities(int32_t entityKind, int32_t lo, int32_t top, std::vector<int32_t>* entities)
{
    auto collect = [](void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t*,
                      int32_t) -> bool {
        auto* c = (std::pair<std::vector<int32_t>*, std::pair<int32_t, int32_t>>*)context;
        for (int32_t r = 0; r < slots; r++) {
            const int32_t id = firstId + r;
            if (id > c->second.second) return false;
            if (id >= c->second.first && Db_SlotInUse(useBits, r)) c->first->push_back(id);
        }
        return true;
    };
    std::pair<std::vector<int32_t>*, std::pair<int32_t, int32_t>> context{entities, {lo, top}};
    return Db_VisitPages(entityKind, SET_MAIN, collect, &context);
}

// While one set's vectors are derived, nothing but output values is written: the model's nodes
// and elements are listed once for all its magnitudes instead of walked again for each one. The
// lists are kept for the next set's derivations while the database's count of changes to their
// records stays where it was when they were made.
struct OutDerivedEntityList {
    bool open = false;
    int32_t kinds[2] = {-1, -1};
    bool failed[2] = {false, false};
    bool inScope[2] = {false, false};  // listed or taken up in this scope
    uint64_t stamps[2] = {0, 0};
    std::vector<int32_t> ids[2];
} s_outDerivedEntities;

// Every entity of the kind, listed on first use in the scope; null outside it, for a kind beyond
// the two it keeps, or when its pages cannot be read (*unread).
const std::vector<int32_t>* OutDerived_EntitiesOfKind(int32_t entityKind, bool* unread)
{
    OutDerivedEntityList& l = s_outDerivedEntities;
    if (!l.open) return nullptr;
    int32_t k = l.kinds[0] == entityKind ? 0 : l.kinds[1] == entityKind ? 1 : -1;
    if (k >= 0 && l.inScope[k]) {
        *unread = l.failed[k];
        return l.failed[k] ? nullptr : &l.ids[k];
    }
    if (k >= 0 && !l.failed[k] && l.stamps[k] == Db_ChangeStamp(entityKind)) {
        // The walk that listed them is not made again; its first step is, so that the database's
        // search position is left where the walk would leave it.
        auto first = [](void*, int32_t, const uint16_t*, int32_t, const uint8_t*, int32_t) { return false; };
        if (Db_VisitPages(entityKind, SET_MAIN, first, nullptr)) {
            l.inScope[k] = true;
            *unread = false;
            return &l.ids[k];
        }
    }
    // A slot not taken up in this scope is listed anew.
    if (k < 0) k = !l.inScope[0] ? 0 : !l.inScope[1] ? 1 : -1;
    if (k < 0) return nullptr;
    l.kinds[k] = entityKind;
    l.inScope[k] = true;
    l.ids[k].clear();
    l.failed[k] = !OutDerived_CollectEntities(entityKind, ID_MIN, ID_MAX, &l.ids[k]);
    l.stamps[k] = Db_ChangeStamp(entityKind);
    *unread = l.failed[k];
    return l.failed[k] ? nullptr : &l.ids[k];
}

struct OutDerivedListScope {
    OutDerivedListScope()
    {
        s_outDerivedEntities.open = true;
        s_outDerivedEntities.inScope[0] = s_outDerivedEntities.inScope[1] = false;
    }
    ~OutDerivedListScope() { s_outDerivedEntities.open = false; }
};

// The work table of one run, allocated at the first derivation that needs it.
struct LazyTable {
    OutWorkTable table{nullptr, 0, 0};
    bool tried = false;
    OutWorkTable* Get()
    {
        if (!tried) {
            tried = true;
            Out_AllocWorkTable(&table);
        }
        return &table;
    }
    ~LazyTable() { Out_FreeWorkTable(&table); }
};

}  // namespace

// ---------------------------------------------------------------- work table

void Out_KeepDerivedWork(bool keep)
{
    if (keep) {
        s_keepDerivedWork++;
        return;
    }
    if (s_keepDerivedWork > 0 && --s_keepDerivedWork == 0) s_principalBuffers = OutPrincipalBuffers();
}

void Out_AllocWorkTable(OutWorkTable* table)
{
    const ModelHeader* h = Db_Header();
    int64_t n = (int64_t)h->recordCount[DBT_NODE] + 100;
    int64_t e = (int64_t)h->recordCount[DBT_ELEMENT] + 100;
    if (e > n) n = e;
    if (n > OUT_WORK_TABLE_MAX) n = OUT_WORK_TABLE_MAX;
    if (n < 1) n = 1;
    table->memory = malloc((size_t)n * sizeof(PrincipalEntry));
    if (!table->memory) {
        table->principalEntries = table->magnitudeEntries = 0;
        return;
    }
    table->principalEntries = (int32_t)n;
    table->magnitudeEntries = (int32_t)(n * (int64_t)sizeof(PrincipalEntry) / (int64_t)sizeof(MagnitudeEntry));
}

void Out_FreeWorkTable(OutWorkTable* table)
{
    free(table->memory);
    table->memory = nullptr;
    table->principalEntries = table->magnitudeEntries = 0;
}

// ---------------------------------------------------------------- tensor arithmetic

void Out_PlanePrincipal(double x, double y, double xy, double* p1, double* p2)
{
    const double m = (x + y) / 2;
    const double r = std::sqrt((x - y) * (x - y) / 4 + xy * xy);
    *p1 = m + r;
    *p2 = m - r;
}

namespace {

// The solid solve runs on two tensors at a time, one in each half of a 16-byte register: the
// compiler's vectors of two doubles, so that the single solve and the batch run the same lane
// arithmetic and give a tensor the same bits whatever its neighbour.
typedef double OutLanes __attribute__((vector_size(16)));
typedef int64_t OutLaneMask __attribute__((vector_size(16)));
typedef uint64_t OutLaneBits __attribute__((vector_size(16)));
constexpr int32_t OUT_PAIRS = OUT_SOLVE_BATCH / 2;
static_assert(OUT_SOLVE_BATCH % 2 == 0);

inline OutLanes OutLanes_Abs(OutLanes x) { return (OutLanes)((OutLaneBits)x & 0x7fffffffffffffffull); }
// The larger in each lane (b where either is NaN: the compiler's single max instruction). The
// lanes with a NaN component are answered apart, so which way a NaN goes does not matter.
inline OutLanes OutLanes_Max(OutLanes a, OutLanes b) { return a > b ? a : b; }
inline OutLanes OutLanes_Min(OutLanes a, OutLanes b) { return a < b ? a : b; }
inline OutLanes OutLanes_Sqrt(OutLanes x)
{
#ifdef __SSE2__
    return _mm_sqrt_pd(x);
#else
    return OutLanes{std::sqrt(x[0]), std::sqrt(x[1])};
#endif
}
// The power of two at or below a positive x, kept within 2^-1000 .. 2^1000 so that it and its
// reciprocal are normal numbers: scaling by either is exact.
inline OutLanes OutLanes_PowerOfTwo(OutLanes x)
{
    const OutLanes p = (OutLanes)((OutLaneBits)x & 0x7ff0000000000000ull);
    return OutLanes_Min(OutLanes_Max(p, OutLanes{0x1p-1000, 0x1p-1000}), OutLanes{0x1p1000, 0x1p1000});
}
// 1 / p of such a power of two, from its exponent bits.
inline OutLanes OutLanes_InversePowerOfTwo(OutLanes p)
{
    return (OutLanes)((OutLaneBits){0x7fe0000000000000ull, 0x7fe0000000000000ull} - (OutLaneBits)p);
}

// Principal values of the first `pairs` pairs of tensors of `in` (component k of tensor i at
// in[k][i]) into p[j][i], descending; skipped[i] set where a tensor is skipped.
void OutSolve_Pairs(int32_t pairs, const double in[6][OUT_SOLVE_BATCH], double p[3][OUT_SOLVE_BATCH],
                    bool skipped[OUT_SOLVE_BATCH])
{
    constexpr int32_t P = OUT_PAIRS;
    // Stage by stage over the pairs, so that the long chain of each tensor's steps overlaps the
    // other pairs' chains.
    OutLanes scale[P], t[3][P], m[P], devScale[P], a2[P], negQ[P], R[P], S[P], k[P], c[P], sn[P], u[P], v[P];
    OutLaneMask special[P], skip[P];
    for (int32_t j = 0; j < P && j < pairs; j++) {
        OutLanes x[6], s = {0, 0}, poison = {0, 0};
        for (int32_t q = 0; q < 6; q++) {
            memcpy(&x[q], &in[q][2 * j], sizeof(OutLanes));
            s = OutLanes_Max(s, OutLanes_Abs(x[q]));
            poison += x[q] * 0;  // NaN where a component is NaN or infinite
        }
        const OutLaneMask zero = (s < OUT_TINY) | (s != s) | (poison != 0);
        // Scaled to the largest component by a power of two, which loses no bit either way.
        scale[j] = OutLanes_PowerOfTwo(zero ? 1.0 : s);
        const OutLanes down = OutLanes_InversePowerOfTwo(scale[j]);
        for (int32_t q = 0; q < 6; q++) x[q] *= down;
        const OutLanes d = OutLanes_Max(OutLanes_Abs(x[0]), OutLanes_Max(OutLanes_Abs(x[1]), OutLanes_Abs(x[2])));
        const OutLanes limit = OUT_TINY * d;
        const OutLaneMask diagonal = ~zero & (d > OUT_TINY) & (OutLanes_Abs(x[3]) < limit) & (OutLanes_Abs(x[4]) < limit) &
                                     (OutLanes_Abs(x[5]) < limit);
        m[j] = (x[0] + x[1] + x[2]) / 3;
        // The cubic is solved for the deviator scaled to its own size. Solved for the whole tensor,
        // a large hydrostatic part shrinks the deviator below the tolerances of the root tests and
        // distinct principal values collapse into one (a von Mises of 0 under pressure).
        OutLanes dev[6] = {x[0] - m[j], x[1] - m[j], x[2] - m[j], x[3], x[4], x[5]};
        OutLanes e = {0, 0};
        for (int32_t q = 0; q < 6; q++) e = OutLanes_Max(e, OutLanes_Abs(dev[q]));
        const OutLaneMask flat = e == 0;
        devScale[j] = OutLanes_PowerOfTwo(flat ? 1.0 : e);
        const OutLanes devDown = OutLanes_InversePowerOfTwo(devScale[j]);
        for (int32_t q = 0; q < 6; q++) dev[q] *= devDown;
        const OutLanes X = dev[0], Y = dev[1], Z = dev[2], XY = dev[3], YZ = dev[4], ZX = dev[5];
        const OutLanes A2 = -(X + Y + Z);
        const OutLanes a1 = X * Y + Y * Z + X * Z - XY * XY - YZ * YZ - ZX * ZX;
        const OutLanes a0 = -(X * Y * Z + 2 * XY * YZ * ZX - X * YZ * YZ - Y * ZX * ZX - Z * XY * XY);
        const OutLanes q = (3 * a1 - A2 * A2) * (1.0 / 9);
        const OutLanes r = (9 * A2 * a1 - 27 * a0 - 2 * A2 * A2 * A2) * (1.0 / 54);
        const OutLanes D = q * q * q + r * r;  // -1/108 of the discriminant: 0 at a double root
        skip[j] = ~zero & ~diagonal & ~flat & (OutLanes_Abs(D) >= OUT_TINY) & (q > -OUT_TINY);
        special[j] = zero | diagonal | flat | skip[j];
        // The lanes answered without the cubic carry a harmless one through the steps below.
        a2[j] = special[j] ? 0.0 : A2;
        negQ[j] = special[j] ? 1.0 : -q;
        R[j] = special[j] ? 0.0 : r;
        S[j] = special[j] ? 1.0 : (D < 0 ? -D : 0.0);  // rounding can leave D just above 0
        const OutLanes answer = zero ? 0.0 : m[j];
        for (int32_t i = 0; i < 3; i++) t[i][j] = diagonal ? x[i] : answer;
    }
    // The roots of y^3 + 3Qy - 2R (the cubic less its a2 / 3) are 2 Re(w), 2 Re(w w3), 2 Re(w w3^2)
    // for w the principal cube root of R + i sqrt(-(Q^3 + R^2)) and w3 the cube root of 1: no
    // acos, no cosines, and a double root (the imaginary part 0) needs no branch of its own. The
    // cube root is taken of that number scaled to 1 in size, xi = c + i sn, whose angle lies in
    // 0 .. pi.
    for (int32_t j = 0; j < P && j < pairs; j++) {
        S[j] = OutLanes_Sqrt(S[j]);
        k[j] = OutLanes_Sqrt(negQ[j]);
        const OutLanes inv = 1 / (negQ[j] * k[j]);
        c[j] = R[j] * inv;
        sn[j] = S[j] * inv;
        // A start within 0.0095 of the root over the whole half circle (a least-largest-error fit
        // of cos and sin of a third of the angle in 1, c, sn, sn c).
        u[j] = 0.75545324324894503 + 0.24972537861707664 * c[j] + sn[j] * (0.11227202187687366 - 0.10032117254900778 * c[j]);
        v[j] = 0.43688459595300883 - 0.42930571571785447 * c[j] + sn[j] * (0.063924484811615612 + 0.16552365924794515 * c[j]);
    }
    // Two of Halley's steps, w (w^3 + 2 xi) / (2 w^3 + xi): the error goes to 2/3 of its cube,
    // 0.0095 to 6e-7 to 1e-19, below the rounding of the last step.
    for (int32_t step = 0; step < 2; step++)
        for (int32_t j = 0; j < P && j < pairs; j++) {
            const OutLanes uu = u[j] * u[j], vv = v[j] * v[j], sqRe = uu - vv, sqIm = (u[j] + u[j]) * v[j];
            const OutLanes cuRe = sqRe * u[j] - sqIm * v[j], cuIm = sqRe * v[j] + sqIm * u[j];
            const OutLanes aRe = cuRe + 2 * c[j], aIm = cuIm + 2 * sn[j];
            const OutLanes numRe = u[j] * aRe - v[j] * aIm, numIm = u[j] * aIm + v[j] * aRe;
            const OutLanes denRe = 2 * cuRe + c[j], denIm = 2 * cuIm + sn[j];
            const OutLanes w = 1 / (denRe * denRe + denIm * denIm);
            u[j] = (numRe * denRe + numIm * denIm) * w;
            v[j] = (numIm * denRe - numRe * denIm) * w;
        }
    for (int32_t j = 0; j < P && j < pairs; j++) {
        const OutLanes shift = a2[j] * (1.0 / 3), kv = k[j] * 1.7320508075688772 * v[j], ku = k[j] * u[j];
        OutLanes r0 = (2 * ku - shift) * devScale[j] + m[j];
        OutLanes r1 = (-ku - kv - shift) * devScale[j] + m[j];
        OutLanes r2 = (kv - ku - shift) * devScale[j] + m[j];
        r0 = special[j] ? t[0][j] : r0;
        r1 = special[j] ? t[1][j] : r1;
        r2 = special[j] ? t[2][j] : r2;
        // Ordered by three exchanges (no NaN among them: a lane with one is answered apart).
        const OutLanes hi = OutLanes_Max(r0, r2), lo = OutLanes_Min(r0, r2);
        const OutLanes mid = OutLanes_Min(hi, r1);
        const OutLanes values[3] = {OutLanes_Max(hi, r1) * scale[j], OutLanes_Max(lo, mid) * scale[j],
                                    OutLanes_Min(lo, mid) * scale[j]};
        for (int32_t i = 0; i < 3; i++) memcpy(&p[i][2 * j], &values[i], sizeof(OutLanes));
        skipped[2 * j] = skip[j][0] != 0;
        skipped[2 * j + 1] = skip[j][1] != 0;
    }
}

}  // namespace

bool Out_SolvePrincipal3D(const double in[6], double p[3])
{
    double lanes[6][OUT_SOLVE_BATCH], solved[3][OUT_SOLVE_BATCH];
    bool skipped[OUT_SOLVE_BATCH];
    for (int32_t k = 0; k < 6; k++) lanes[k][0] = in[k], lanes[k][1] = 0;
    OutSolve_Pairs(1, lanes, solved, skipped);
    for (int32_t j = 0; j < 3; j++) p[j] = solved[j][0];
    return !skipped[0];
}

void Out_SolvePrincipal3DBatch(int32_t n, const double in[6][OUT_SOLVE_BATCH], double p[3][OUT_SOLVE_BATCH],
                               bool ok[OUT_SOLVE_BATCH])
{
    n = std::clamp<int32_t>(n, 0, OUT_SOLVE_BATCH);
    double solved[3][OUT_SOLVE_BATCH];
    bool skipped[OUT_SOLVE_BATCH];
    const double(*lanes)[OUT_SOLVE_BATCH] = in;
    double padded[6][OUT_SOLVE_BATCH];
    if (n % 2 != 0) {
        // The odd last tensor shares its pair with a zero one, not with whatever lies past n.
        for (int32_t k = 0; k < 6; k++) {
            memcpy(padded[k], in[k], (size_t)n * sizeof(double));
            padded[k][n] = 0;
        }
        lanes = padded;
    }
    OutSolve_Pairs((n + 1) / 2, lanes, solved, skipped);
    for (int32_t i = 0; i < n; i++) {
        for (int32_t j = 0; j < 3; j++) p[j][i] = solved[j][i];
        ok[i] = !skipped[i];
    }
}

namespace {

inline void OutDerived_Measures(bool plane, bool strain, const double t[6], const double p[3], double* mean,
                                double* maxShear, double* vonMises)
{
    const double X = t[0], Y = t[1], Z = t[2], XY = t[3], YZ = t[4], ZX = t[5];
    if (plane) {
        *mean = (p[0] + p[1]) * 0.5;
        *maxShear = strain ? p[0] - p[1] : (p[0] - p[1]) * 0.5;
        if (strain) *vonMises = std::sqrt((X * X + Y * Y - X * Y) * 4 / 9 + XY * XY * 4 / 3);
        else *vonMises = std::sqrt(((p[0] - p[1]) * (p[0] - p[1]) + p[1] * p[1] + p[0] * p[0]) / 0.5) * 0.5;
        return;
    }
    *mean = (p[0] + p[1] + p[2]) / 3;
    *maxShear = strain ? p[0] - p[2] : (p[0] - p[2]) * 0.5;
    if (strain)
        *vonMises = std::sqrt(((X - Y) * (X - Y) + (Y - Z) * (Y - Z) + (Z - X) * (Z - X)) * 2 / 9 +
                              (XY * XY + YZ * YZ + ZX * ZX) * 4 / 3);
    else
        *vonMises =
            std::sqrt(((p[0] - p[1]) * (p[0] - p[1]) + (p[1] - p[2]) * (p[1] - p[2]) + (p[2] - p[0]) * (p[2] - p[0])) /
                      0.5) *
            0.5;
}

// OutDerived_Measures of the solid tensors j and j + 1 of a batch (X, Y, Z, XY, YZ, ZX, P1, P2, P3
// by rows) into mean, maximum shear and von Mises by rows: the same operations in the same order,
// on two lanes.
inline void OutDerived_SolidMeasuresPair(bool strain, const double batch[9][OUT_SOLVE_BATCH], int32_t j,
                                         double out[3][OUT_SOLVE_BATCH])
{
    OutLanes v[9];
    for (int32_t k = 0; k < 9; k++) memcpy(&v[k], &batch[k][j], sizeof(OutLanes));
    const OutLanes X = v[0], Y = v[1], Z = v[2], XY = v[3], YZ = v[4], ZX = v[5], p0 = v[6], p1 = v[7], p2 = v[8];
    const OutLanes mean = (p0 + p1 + p2) / 3;
    const OutLanes shear = strain ? p0 - p2 : (p0 - p2) * 0.5;
    const OutLanes vm =
        strain ? OutLanes_Sqrt(((X - Y) * (X - Y) + (Y - Z) * (Y - Z) + (Z - X) * (Z - X)) * 2 / 9 +
                               (XY * XY + YZ * YZ + ZX * ZX) * 4 / 3)
               : OutLanes_Sqrt(((p0 - p1) * (p0 - p1) + (p1 - p2) * (p1 - p2) + (p2 - p0) * (p2 - p0)) / 0.5) * 0.5;
    memcpy(&out[0][j], &mean, sizeof mean);
    memcpy(&out[1][j], &shear, sizeof shear);
    memcpy(&out[2][j], &vm, sizeof vm);
}

}  // namespace

void Out_TensorMeasures(bool plane, bool strain, const double t[6], const double p[3], double* mean, double* maxShear,
                        double* vonMises)
{
    OutDerived_Measures(plane, strain, t, p, mean, maxShear, vonMises);
}

// ---------------------------------------------------------------- magnitude and average

bool Out_ComputeMagnitudeVector(int32_t setId, int32_t entityKind, int32_t outputType, int32_t totalId, int32_t c1,
                                int32_t c2, int32_t c3, const char* title, OutWorkTable* table)
{
    if (HasVector(setId, totalId)) return true;
    const int32_t comps[3] = {c1, c2, c3};
    int32_t ds[3], hi[3], np = 0;
    int32_t lo = ID_NONE_UP, top = 0;
    for (int32_t c : comps) {
        if (c <= 0) continue;
        const int32_t d = Out_GetVectorDataSet(setId, c);
        if (d == 0) continue;
        ds[np] = d;
        const int32_t first = Out_FirstValueId(d);
        hi[np] = Out_LastValueId(d);
        if (first < lo) lo = first;
        if (!Id_IsNone(hi[np]) && hi[np] > top) top = hi[np];
        np++;
    }
    if (np == 0) return true;
    const int32_t totalDs = Out_CreateVectorOfKind(setId, totalId, outputType, entityKind, title);
    if (totalDs == 0) return true;

    (void)table;  // the components are read whole, page by page: no work table is needed
    if (!Id_IsNone(lo)) {
        // The model's entities of the kind from the lowest value ID up to the highest, and each
        // component's values, all in ID order: one merge adds the squares, components in order.
        // Those of the run's whole list are taken in place; they are copied only for the merge.
        std::vector<int32_t> entities;
        const int32_t* eFirst = nullptr;
        const int32_t* eLast = nullptr;
        bool unread = false;
        if (const std::vector<int32_t>* all = OutDerived_EntitiesOfKind(entityKind, &unread)) {
            eFirst = all->data() + (std::lower_bound(all->begin(), all->end(), lo) - all->begin());
            eLast = all->data() + (std::upper_bound(all->begin(), all->end(), top) - all->begin());
            if (eFirst > eLast) eFirst = eLast;
        } else if (unread || !OutDerived_CollectEntities(entityKind, lo, top, &entities)) {
            return false;  // the model's entities could not be read
        } else {
            eFirst = entities.data();
            eLast = eFirst + entities.size();
        }
        // The components' squares were summed as their values were written: nothing is read back.
        // What the batch gathered is written first all the same, so that the pages are written in
        // the order that reading the components would write them.
        int32_t byRank[3] = {0, 0, 0};
        for (int32_t k = 0; k < 3; k++)
            if (comps[k] > 0) byRank[k] = Out_GetVectorDataSet(setId, comps[k]);
        std::vector<int32_t> summedIds;
        std::vector<float> summed;
        if (eFirst != eLast && entityKind == OUT_KIND_NODAL && Out_FlushBulk() &&
            OutSums_Take(setId, totalId, byRank, eFirst, (size_t)(eLast - eFirst), &summedIds, &summed)) {
            // The database's search cursors, which the saved file keeps, are left where reading
            // the components would leave them: at each one's first page, the last one's set.
            auto first = [](void*, int32_t, const uint16_t*, int32_t, const uint8_t*, int32_t) { return false; };
            for (int32_t k = 0; k < np; k++)
                if (!Db_VisitPages(DBT_OUTPUT_DATA, ds[k], first, nullptr)) return false;
            if (!Out_PutVectorValues(totalDs, (int32_t)summedIds.size(), summedIds.data(), summed.data()))
                return false;
            return FinishStored(setId, totalId);
        }
        if (entities.empty()) entities.assign(eFirst, eLast);
        std::vector<int32_t> ids[3];
        std::vector<float> values[3];
        // No entity of the kind in the values' range (results read before their model): the
        // magnitude has no value, and its components need not be read back.
        if (entities.empty() && !Out_FlushBulk()) return false;
        for (int32_t k = 0; k < np && !entities.empty(); k++)
            if (!Out_GetVectorValues(ds[k], &ids[k], &values[k])) return false;
        size_t at[3] = {0, 0, 0};
        std::vector<int32_t> outIds;
        std::vector<float> outValues;
        // Every component with a value at exactly the entities (a vector at every node): no merge.
        bool whole = !entities.empty();
        for (int32_t k = 0; k < np && whole; k++)
            whole = ids[k].size() == entities.size() &&
                    memcmp(ids[k].data(), entities.data(), entities.size() * sizeof(int32_t)) == 0;
        if (whole) {
            outIds = entities;
            outValues.resize(entities.size());
            for (size_t e = 0; e < entities.size(); e++) {
                double sum = 0;
                for (int32_t k = 0; k < np; k++) sum += (double)values[k][e] * values[k][e];
                outValues[e] = Out_MagnitudeOfSum(sum);
            }
            entities.clear();  // nothing left for the merge below
        }
        for (int32_t id : entities) {
            double sum = -1;
            for (int32_t k = 0; k < np; k++) {
                if (id > hi[k]) continue;
                while (at[k] < ids[k].size() && ids[k][at[k]] < id) at[k]++;
                if (at[k] >= ids[k].size() || ids[k][at[k]] != id) continue;
                const float v = values[k][at[k]];
                if (sum < 0) sum = 0;
                sum += (double)v * v;
            }
            if (sum < 0) continue;
            outIds.push_back(id);
            outValues.push_back(Out_MagnitudeOfSum(sum));
        }
        if (!Out_PutVectorValues(totalDs, (int32_t)outIds.size(), outIds.data(), outValues.data())) return false;
    }
    return FinishStored(setId, totalId);
}

bool Out_ComputeAverageVector(int32_t setId, int32_t entityKind, int32_t outputType, int32_t averageId,
                              const char* title, const int32_t sources[4])
{
    // An average that the results already hold is theirs: it is not replaced.
    if (HasVector(setId, averageId)) return true;
    const int32_t avgDs = Out_CreateVectorOfKind(setId, averageId, outputType, entityKind, title);
    if (avgDs == 0) return false;
    int32_t ds[4];
    for (int i = 0; i < 4; i++) ds[i] = Out_GetVectorDataSet(setId, sources[i]);
    if (ds[0] != 0) {
        int32_t id = 0;
        float v0;
        while (Out_NextValue(ds[0], &id, &v0)) {
            double sum = v0;
            bool all = true;
            for (int i = 1; i < 4 && all; i++) {
                float v;
                all = ds[i] != 0 && Out_GetValue(ds[i], id, &v);
                if (all) sum += v;
            }
            if (all && !PutFloat(avgDs, id, sum / 4)) return false;
        }
    }
    return FinishStored(setId, averageId);
}

// ---------------------------------------------------------------- principal values

namespace {

// A vector read whole, as the principal-value rows look its values up: by the walk's index when
// its IDs are the walk's own, else by a search from the block's first ID and a cursor after it.
struct OutWorkColumn {
    bool used;
    bool aligned;
    const int32_t* ids;
    const float* values;  // null when the values are read from spans (an aligned column only)
    size_t size;
    const OutHeldSpan* spans;
    const size_t* spanStarts;
    size_t spanCount;
};

struct OutPrincipalWork {
    const int32_t* walk;  // the walk's IDs; null when they run from walkFirst without a gap
    int32_t walkFirst;
    size_t from;  // the piece's first index in the walk
    bool plane, strain, principalNeeded, componentsRead;
    OutWorkColumn src[6];        // X, Y, Z, XY, YZ, ZX (used when the components are read)
    OutWorkColumn principal[3];  // used when the principal values are read
    int32_t* outIds;             // a row for each entity kept, from its block's start on
    float* outColumns;           // six columns of them: principal values, mean, max shear, von Mises
    size_t columnLength;
    int32_t* blockRows;          // the rows each block kept
    std::atomic<uint8_t>* blockDone;  // set once a block's rows are there
    OutValueRange* blockRanges;  // of each block, the extremes of its rows in the six columns (or null)
};

// n values of an aligned column from index at on, out of its spans; *span is the span that held
// the last value taken (at most the one that holds index at).
inline void OutDerived_SpanValues(const OutWorkColumn& c, size_t at, int32_t n, size_t* span, double* out)
{
    size_t s = *span;
    for (int32_t j = 0; j < n;) {
        const size_t i = at + (size_t)j;
        while (s + 1 < c.spanCount && i >= c.spanStarts[s + 1]) s++;
        const size_t off = i - c.spanStarts[s];
        const int32_t take = (int32_t)std::min<size_t>((size_t)(n - j), c.spans[s].count - off);
        const float* from = c.spans[s].values + off;
        for (int32_t t = 0; t < take; t++) out[j + t] = from[t];
        j += take;
    }
    *span = s;
}

// The walk's ID at index i.
inline int32_t OutDerived_WalkId(const OutPrincipalWork* w, size_t i)
{
    return w->walk ? w->walk[i] : w->walkFirst + (int32_t)i;
}

// The value of entity index i (walk ID id) in a column; false when the column has none.
inline bool OutDerived_ColumnValue(const OutWorkColumn& c, size_t i, int32_t id, size_t* cursor, float* v)
{
    if (c.aligned) {
        *v = c.values[i];
        return true;
    }
    size_t at = *cursor;
    while (at < c.size && c.ids[at] < id) at++;
    *cursor = at;
    if (at >= c.size || c.ids[at] != id) return false;
    *v = c.values[at];
    return true;
}

// Whether a vector holds values at the walk's first `walked` IDs, at the same indices.
bool AlignedWithWalk(DenseOrWholeVector& v, DenseOrWholeVector& walk, size_t walked)
{
    if (v.Size() < walked) return false;
    if (v.dense && walk.dense) return v.firstId == walk.firstId || walked == 0;
    const std::vector<int32_t>& ids = v.Ids();
    const std::vector<int32_t>& walkIds = walk.Ids();
    return std::equal(walkIds.begin(), walkIds.begin() + (ptrdiff_t)walked, ids.begin());
}

// The rows of the piece's entities begin .. end - 1 (indices from the piece's first), at begin on.
void OutDerived_PrincipalRows(OutPrincipalWork* w, int64_t begin, int64_t end)
{
    const size_t first = w->from + (size_t)begin;
    size_t cursor[9];
    const OutWorkColumn* cols[9];
    for (int32_t k = 0; k < 9; k++) {
        const OutWorkColumn& c = k < 6 ? w->src[k] : w->principal[k - 6];
        cols[k] = &c;
        cursor[k] = c.used && !c.aligned
                        ? (size_t)(std::lower_bound(c.ids, c.ids + c.size, OutDerived_WalkId(w, first)) - c.ids)
                        : 0;
        if (c.used && c.spans)  // the span that holds the first index
            cursor[k] = (size_t)(std::upper_bound(c.spanStarts, c.spanStarts + c.spanCount, first) - c.spanStarts) - 1;
    }
    int32_t kept = 0;
    int32_t* outIds = w->outIds + begin;
    float* outColumns = w->outColumns + begin;
    const size_t length = w->columnLength;
    // The entities kept are gathered a batch at a time: the solid ones' principal values are
    // solved together, each as it would be alone.
    const bool solid = w->principalNeeded && !w->plane;
    int32_t batchIds[OUT_SOLVE_BATCH];
    double batch[9][OUT_SOLVE_BATCH];  // X, Y, Z, XY, YZ, ZX, P1, P2, P3 of each
    int32_t n = 0;
    auto flush = [&] {
        bool ok[OUT_SOLVE_BATCH];
        double measures[3][OUT_SOLVE_BATCH];  // of the solid ones: mean, max shear, von Mises
        if (solid) {
            Out_SolvePrincipal3DBatch(n, batch, batch + 6, ok);
            int32_t j = 0;
            for (; j + 1 < n; j += 2) OutDerived_SolidMeasuresPair(w->strain, batch, j, measures);
            for (; j < n; j++) {
                double v[9];
                for (int32_t k = 0; k < 9; k++) v[k] = batch[k][j];
                OutDerived_Measures(false, w->strain, v, v + 6, &measures[0][j], &measures[1][j], &measures[2][j]);
            }
        }
        float narrowed[6][OUT_SOLVE_BATCH];
        int32_t count = 0;
        for (int32_t j = 0; j < n; j++) {
            if (solid && !ok[j]) continue;
            double v[9];
            for (int32_t k = 0; k < 9; k++) v[k] = batch[k][j];
            double* p = v + 6;
            if (w->principalNeeded && w->plane) Out_PlanePrincipal(v[0], v[1], v[3], &p[0], &p[1]);
            double mean, shear, vm;
            if (solid) mean = measures[0][j], shear = measures[1][j], vm = measures[2][j];
            else OutDerived_Measures(w->plane, w->strain, v, p, &mean, &shear, &vm);
            const double row[6] = {p[0], p[1], p[2], mean, shear, vm};
            outIds[kept + count] = batchIds[j];
            for (int32_t k = 0; k < 6; k++) narrowed[k][count] = Out_NarrowValue(row[k]);
            count++;
        }
        // The columns lie a window apart: each gets the batch's rows in one copy rather than a
        // store at a time to six places far from each other.
        for (int32_t k = 0; k < 6; k++)
            memcpy(outColumns + (size_t)k * length + (size_t)kept, narrowed[k], (size_t)count * sizeof(float));
        kept += count;
        n = 0;
    };
    // Every column read at the walk's own indices: each entity has all its values, taken a batch
    // at a time column by column.
    bool allAligned = true;
    for (int32_t k = 0; k < 9; k++) allAligned = allAligned && (!cols[k]->used || cols[k]->aligned);
    const size_t stop = w->from + (size_t)end;
    if (allAligned) {
        const bool halve = w->componentsRead && w->strain;
        for (size_t at = first; at < stop; at += OUT_SOLVE_BATCH) {
            n = (int32_t)std::min<size_t>(OUT_SOLVE_BATCH, stop - at);
            if (w->walk)
                for (int32_t j = 0; j < n; j++) batchIds[j] = w->walk[at + (size_t)j];
            else
                for (int32_t j = 0; j < n; j++) batchIds[j] = w->walkFirst + (int32_t)(at + (size_t)j);
            for (int32_t k = 0; k < 9; k++) {
                if (!cols[k]->used) {
                    for (int32_t j = 0; j < n; j++) batch[k][j] = 0;
                    continue;
                }
                if (cols[k]->spans) {
                    OutDerived_SpanValues(*cols[k], at, n, &cursor[k], batch[k]);
                    continue;
                }
                const float* values = cols[k]->values + at;
                for (int32_t j = 0; j < n; j++) batch[k][j] = values[j];
            }
            if (halve)
                for (int32_t k = 3; k < 6; k++)
                    for (int32_t j = 0; j < n; j++) batch[k][j] *= 0.5;  // engineering to tensor shear
            flush();
        }
    }
    for (size_t i = allAligned ? stop : first; i < stop; i++) {
        const int32_t id = OutDerived_WalkId(w, i);
        double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // X, Y, Z, XY, YZ, ZX, P1, P2, P3
        bool skip = false;
        for (int32_t k = 0; k < 9 && !skip; k++) {
            if (k == 6 && w->componentsRead && w->strain)
                for (int32_t s = 3; s < 6; s++) v[s] *= 0.5;  // engineering to tensor shear
            if (!cols[k]->used) continue;
            float value;
            if (!OutDerived_ColumnValue(*cols[k], i, id, &cursor[k], &value)) skip = true;
            else v[k] = value;
        }
        if (skip) continue;
        batchIds[n] = id;
        for (int32_t k = 0; k < 9; k++) batch[k][n] = v[k];
        if (++n == OUT_SOLVE_BATCH) flush();
    }
    if (n > 0) flush();
    w->blockRows[begin / OUT_PRINCIPAL_GRAIN] = kept;
    if (w->blockRanges)
        for (int32_t k = 0; k < 6; k++)
            w->blockRanges[(size_t)(begin / OUT_PRINCIPAL_GRAIN) * 6 + (size_t)k] =
                OutFacts_RangeOf(kept, outIds, outColumns + (size_t)k * length);
    w->blockDone[begin / OUT_PRINCIPAL_GRAIN].store(1, std::memory_order_release);
}

// The extremes of a column's rows from firstRow on, joined from its blocks' own (the walk's rows
// closed up: block k's from blockStart[k] on), the parts of blocks that a run cuts taken anew.
struct OutPrincipalRanges {
    const OutValueRange* blockRanges;
    const int32_t* blockRows;
    const size_t* blockStart;
    size_t blocks;  // blocks whose rows are closed up
    const int32_t* ids;
    const float* columns;
    size_t columnLength;
};

bool OutDerived_RangeOfRows(void* context, int32_t column, int32_t firstRow, int32_t count, OutValueRange* range)
{
    const OutPrincipalRanges& r = *static_cast<const OutPrincipalRanges*>(context);
    const size_t from = (size_t)firstRow, to = from + (size_t)count;
    *range = OutValueRange{false, 0.0f, 0.0f, 0, 0};
    size_t k = (size_t)(std::upper_bound(r.blockStart, r.blockStart + r.blocks, from) - r.blockStart);
    k = k > 0 ? k - 1 : 0;
    size_t covered = from;
    for (; k < r.blocks && r.blockStart[k] < to; k++) {
        const size_t a = r.blockStart[k], b = a + (size_t)r.blockRows[k];
        if (b <= from || a == b) continue;
        const size_t lo = std::max(a, from), hi = std::min(b, to);
        if (lo != covered) return false;  // rows the blocks do not account for
        if (lo == a && hi == b) {
            OutFacts_JoinRange(range, r.blockRanges[k * 6 + (size_t)column]);
        } else {
            const float* values = r.columns + (size_t)column * r.columnLength;
            OutFacts_JoinRange(range, OutFacts_RangeOf((int32_t)(hi - lo), r.ids + lo, values + lo));
        }
        covered = hi;
    }
    return covered == to;
}

}  // namespace

bool Out_ComputePrincipalValues(int32_t setId, int32_t entityKind, bool plane, int32_t outputType,
                                const OutTensorFamily* f, OutWorkTable* table)
{
    if (!HasVector(setId, f->x) || !HasVector(setId, f->y) || !HasVector(setId, f->xy)) return true;
    if (!plane && !HasVector(setId, f->z)) return true;
    const bool strain = outputType == OTYPE_STRAIN;
    const bool principalNeeded =
        !HasVector(setId, f->major) || !HasVector(setId, f->second) || (!plane && !HasVector(setId, f->third));
    const bool meanNeeded = !HasVector(setId, f->mean);
    const bool shearNeeded = !HasVector(setId, f->maxShear);
    const bool vmNeeded = !HasVector(setId, f->vonMises);
    if (!principalNeeded && !meanNeeded && !shearNeeded && !vmNeeded) return true;

    // Create what is missing; principal vectors that exist are given new values when needed.
    int32_t dsMean = 0, dsShear = 0, dsVm = 0, dsP[3] = {0, 0, 0};
    const int32_t pIds[3] = {f->major, f->second, plane ? 0 : f->third};
    const int32_t nP = plane ? 2 : 3;
    if (meanNeeded && (dsMean = Out_CreateVectorOfKind(setId, f->mean, outputType, entityKind, f->titles[3])) == 0)
        return false;
    if (shearNeeded &&
        (dsShear = Out_CreateVectorOfKind(setId, f->maxShear, outputType, entityKind, f->titles[4])) == 0)
        return false;
    if (vmNeeded && (dsVm = Out_CreateVectorOfKind(setId, f->vonMises, outputType, entityKind, f->titles[5])) == 0)
        return false;
    for (int32_t k = 0; k < nP; k++) {
        if (principalNeeded) {
            dsP[k] = Out_CreateVectorOfKind(setId, pIds[k], outputType, entityKind, f->titles[k]);
            if (dsP[k] == 0) return false;
        } else {
            dsP[k] = Out_GetVectorDataSet(setId, pIds[k]);
        }
    }

    const bool componentsNeeded = principalNeeded || (strain && vmNeeded);
    const bool principalsRead = !principalNeeded;
    const int32_t srcIds[6] = {f->x, f->y, plane ? 0 : f->z, f->xy, plane ? 0 : f->yz, plane ? 0 : f->zx};
    int32_t dsSrc[6] = {0, 0, 0, 0, 0, 0};
    for (int32_t k = 0; k < 6; k++)
        if (srcIds[k] > 0) dsSrc[k] = Out_GetVectorDataSet(setId, srcIds[k]);

    // The vectors read are read whole, page by page, or left where the store holds them: those stay
    // there, whatever the writes below do, until the end.
    struct HeldPin {
        HeldPin() { Out_PinHeldValues(true); }
        ~HeldPin() { Out_PinHeldValues(false); }
    } pin;
    DenseOrWholeVector src[6], principal[3];
    {
        DenseOrWholeVector* loads[9];
        int32_t loadSets[9];
        int32_t n = 0;
        if (componentsNeeded)
            for (int32_t k = 0; k < 6; k++)
                if (srcIds[k] > 0) loads[n] = &src[k], loadSets[n++] = dsSrc[k];
        if (principalsRead)
            for (int32_t k = 0; k < nP; k++) loads[n] = &principal[k], loadSets[n++] = dsP[k];
        if (!LoadVectors(n, loads, loadSets)) return false;
    }

    // The walk's IDs are those of the vector read whole for it: the first source component, or
    // the first principal value when the components are not read. It goes in chunks of the work
    // table's size and ends once the model has no entity of the kind after a chunk's last ID.
    // IDs that run without a gap are counted from the first, not listed.
    DenseOrWholeVector& walkVector = componentsNeeded ? src[0] : principal[0];
    OutPrincipalWork work{};
    work.walk = walkVector.dense ? nullptr : walkVector.Ids().data();
    work.walkFirst = walkVector.firstId;
    const size_t walkSize = walkVector.Size();
    const int32_t cap = table && table->memory && table->principalEntries > 0 ? table->principalEntries : 1;
    size_t walked = 0;
    for (int32_t start = 0; !Id_IsNone(NextUsed(entityKind, SET_MAIN, start));) {
        const size_t n = std::min(walkSize - walked, (size_t)cap);
        if (n == 0) break;
        walked += n;
        start = OutDerived_WalkId(&work, walked - 1);
    }

    work.plane = plane;
    work.strain = strain;
    work.principalNeeded = principalNeeded;
    work.componentsRead = componentsNeeded;
    // Values left where the store holds them are read from there when every column is read at the
    // walk's own indices and the walk is long; otherwise they are copied out first (on a walk of
    // 20,000 rows the copy measured the faster).
    DenseOrWholeVector* vectors[9];
    bool used[9], aligned[9], allAligned = true;
    for (int32_t k = 0; k < 9; k++) {
        vectors[k] = k < 6 ? &src[k] : &principal[k - 6];
        used[k] = k < 6 ? componentsNeeded && srcIds[k] > 0 : principalsRead && k - 6 < nP;
        aligned[k] = used[k] && AlignedWithWalk(*vectors[k], walkVector, walked);
        allAligned = allAligned && (!used[k] || aligned[k]);
    }
    if (!allAligned || walked < OUT_PRINCIPAL_HELD_ROWS) MaterializeVectors(9, vectors);
    for (int32_t k = 0; k < 9; k++) {
        OutWorkColumn& c = k < 6 ? work.src[k] : work.principal[k - 6];
        c.used = used[k];
        if (!c.used) continue;
        DenseOrWholeVector& v = *vectors[k];
        c.aligned = aligned[k];
        c.ids = c.aligned ? nullptr : v.Ids().data();
        c.values = v.held ? nullptr : v.v.values.data();
        c.size = v.Size();
        c.spans = v.held ? v.spans.data() : nullptr;
        c.spanStarts = v.held ? v.spanStarts.data() : nullptr;
        c.spanCount = v.held ? v.spans.size() : 0;
    }

    // The entities' rows are computed on the workers, the whole walk in one run (each entity on its
    // own, so that the values do not depend on how they are shared out), and go to the store a
    // piece at a time in ID order, each piece as soon as its blocks are done: while the caller
    // writes, the workers compute on ahead, and the caller takes blocks itself only when the
    // piece it waits for has some that no worker began.
    const int32_t rowSets[6] = {principalNeeded ? dsP[0] : 0, principalNeeded ? dsP[1] : 0,
                                principalNeeded && nP == 3 ? dsP[2] : 0, meanNeeded ? dsMean : 0,
                                shearNeeded ? dsShear : 0, vmNeeded ? dsVm : 0};
    // A walk longer than a window is done a window at a time, so that the rows held stay bounded.
    const size_t window = std::min(walked, OUT_PRINCIPAL_WINDOW);
    const size_t windowBlocks = (window + OUT_PRINCIPAL_GRAIN - 1) / OUT_PRINCIPAL_GRAIN;
    // Written before they are read, block by block: not cleared first. Kept from one call to the
    // next while a run of clean-ups keeps them.
    OutPrincipalBuffers own;
    OutPrincipalBuffers& buffers = s_keepDerivedWork > 0 ? s_principalBuffers : own;
    if (buffers.window < std::max<size_t>(window, 1)) {
        buffers.ids.reset();
        buffers.columns.reset();
        buffers.window = 0;
        buffers.ids.reset(new int32_t[std::max<size_t>(window, 1)]);
        buffers.columns.reset(new float[std::max<size_t>(window, 1) * 6]);
        buffers.window = std::max<size_t>(window, 1);
    }
    int32_t* const rowIds = buffers.ids.get();
    float* const columns = buffers.columns.get();  // six columns of window rows
    std::vector<int32_t> blockRows(windowBlocks);
    std::unique_ptr<std::atomic<uint8_t>[]> blockDone(new std::atomic<uint8_t>[windowBlocks > 0 ? windowBlocks : 1]);
    // A walk of one window is written straight from its columns, as a batch of its own would write
    // the pieces; a longer one is gathered by a batch.
    OutColumnBatch direct;
    const bool straight = walked <= window && Out_BeginColumnBatch(&direct, 6, rowSets, rowIds, columns, window);
    // The extremes of the rows written are joined from those the blocks took of their own rows.
    std::unique_ptr<OutValueRange[]> blockRanges(straight ? new OutValueRange[windowBlocks * 6] : nullptr);
    std::unique_ptr<size_t[]> blockStart(straight ? new size_t[windowBlocks] : nullptr);
    OutPrincipalRanges ranges{blockRanges.get(), blockRows.data(), blockStart.get(), 0, rowIds, columns,
                              window};
    if (straight) {
        direct.rangeOf = OutDerived_RangeOfRows;
        direct.rangeContext = &ranges;
    }
    std::optional<OutBulkScope> bulk;
    if (!straight) bulk.emplace();
    work.outIds = rowIds;
    work.outColumns = columns;
    work.columnLength = window;
    work.blockRows = blockRows.data();
    work.blockRanges = blockRanges.get();
    work.blockDone = blockDone.get();
    auto rowsOf = [](void* w, int64_t b, int64_t e) { OutDerived_PrincipalRows(static_cast<OutPrincipalWork*>(w), b, e); };
    // The run is waited for whatever way this leaves.
    struct Pending {
        bool started = false;
        ~Pending()
        {
            if (started) OutWorkers_Finish();
        }
    } pending;
    const size_t pieceBlocks = OUT_PRINCIPAL_ROWS / (size_t)OUT_PRINCIPAL_GRAIN;
    for (size_t from = 0; from < walked; from += window) {
        const size_t n = std::min(window, walked - from);
        const size_t blocks = (n + OUT_PRINCIPAL_GRAIN - 1) / OUT_PRINCIPAL_GRAIN;
        for (size_t k = 0; k < blocks; k++) blockDone[k].store(0, std::memory_order_relaxed);
        work.from = from;
        pending.started = OutWorkers_Start((int64_t)n, OUT_PRINCIPAL_GRAIN, rowsOf, &work);
        if (!pending.started) OutWorkers_Run((int64_t)n, OUT_PRINCIPAL_GRAIN, rowsOf, &work);
        size_t kept = 0;  // the window's rows kept so far, closed up from its start
        for (size_t first = 0; first < blocks; first += pieceBlocks) {
            const size_t last = std::min(blocks, first + pieceBlocks);
            for (size_t k = first; k < last; k++)
                while (blockDone[k].load(std::memory_order_acquire) == 0)
                    if (!OutWorkers_TakeBlock()) std::this_thread::yield();
            // Each block left its rows at its own start: they are closed up in order, after the
            // rows of the pieces before (below every block still being computed).
            const size_t start = kept;
            for (size_t k = first; k < last; k++) {
                const size_t at = k * (size_t)OUT_PRINCIPAL_GRAIN, count = (size_t)blockRows[k];
                if (straight) blockStart[k] = kept;
                if (at != kept && count > 0) {
                    memmove(rowIds + kept, rowIds + at, count * sizeof(int32_t));
                    for (size_t c = 0; c < 6; c++) {
                        float* column = columns + c * window;
                        memmove(column + kept, column + at, count * sizeof(float));
                    }
                }
                kept += count;
            }
            ranges.blocks = last;
            if (straight ? !Out_ColumnBatchAdd(&direct, (int32_t)kept)
                         : !Out_PutFloatColumns(6, rowSets, (int32_t)(kept - start), rowIds + start,
                                                columns + start, window))
                return false;
        }
        if (pending.started) {
            pending.started = false;
            OutWorkers_Finish();
        }
    }
    if (straight ? !Out_ColumnBatchEnd(&direct) : !bulk->End()) return false;

    if (meanNeeded && !FinishStored(setId, f->mean)) return false;
    if (shearNeeded && !FinishStored(setId, f->maxShear)) return false;
    if (vmNeeded && !FinishStored(setId, f->vonMises)) return false;
    if (principalNeeded)
        for (int32_t k = 0; k < nP; k++)
            if (!FinishStored(setId, pIds[k])) return false;
    return true;
}

// ---------------------------------------------------------------- the derivations of a set

namespace {

struct MagnitudeRow {
    int32_t total, c1, c2, c3, outputType;
    const char* title;
};

// Nodal totals; the first two need the displacement flag, the rest the dynamic and force flag.
const MagnitudeRow kNodalTotals[] = {
    {1, 2, 3, 4, 1, "Total Translation"},
    {5, 6, 7, 8, 1, "Total Rotation"},
    {11, 12, 13, 14, 0, "Total Velocity"},
    {15, 16, 17, 18, 0, "Total Ang Velocity"},
    {21, 22, 23, 24, 2, "Total Acceleration"},
    {25, 26, 27, 28, 2, "Total Ang Acceleration"},
    {32, 33, 34, 35, 6, "Total Temp Gradient"},
    {36, 37, 38, 39, 6, "Total Heat Flux"},
    {41, 42, 43, 44, 3, "Total Applied Force"},
    {45, 46, 47, 48, 3, "Total Applied Moment"},
    {51, 52, 53, 54, 3, "Total Constraint Force"},
    {55, 56, 57, 58, 3, "Total Constraint Moment"},
    {151, 152, 153, 154, 3, "Total MultiPoint Force"},
    {155, 156, 157, 158, 3, "Total MultiPoint Moment"},
    {161, 162, 163, 164, 3, "Total Summed GPForce"},
    {165, 166, 167, 168, 3, "Total Summed GPMoment"},
    {171, 172, 173, 174, 3, "Total Applied GPForce"},
    {175, 176, 177, 178, 3, "Total Applied GPMoment"},
    {181, 182, 183, 184, 3, "Total Constraint GPForce"},
    {185, 186, 187, 188, 3, "Total Constraint GPMoment"},
    {191, 192, 193, 194, 3, "Total MultiPoint GPForce"},
    {195, 196, 197, 198, 3, "Total MultiPoint GPMoment"},
};

OutTensorFamily NodalPlateFamily(int32_t base, const char* const titles[5])
{
    // base 61 (top), 71 (middle), 81 (bottom): X, Y, XY, major, minor, -, max shear, von Mises, mean.
    OutTensorFamily f{};
    f.x = base;
    f.y = base + 1;
    f.xy = base + 2;
    f.major = base + 3;
    f.second = base + 4;
    f.maxShear = base + 6;
    f.vonMises = base + 7;
    f.mean = base + 8;
    f.titles[0] = titles[0];
    f.titles[1] = titles[1];
    f.titles[2] = "";
    f.titles[3] = titles[2];
    f.titles[4] = titles[3];
    f.titles[5] = titles[4];
    return f;
}

// A solid family: six components from x, then the derived IDs; shift moves every ID (corners).
OutTensorFamily SolidFamily(int32_t x, int32_t major, int32_t second, int32_t third, int32_t mean, int32_t shear,
                            int32_t vm, int32_t shift, const char* const titles[6])
{
    OutTensorFamily f{};
    f.x = x + shift;
    f.y = x + 1 + shift;
    f.z = x + 2 + shift;
    f.xy = x + 3 + shift;
    f.yz = x + 4 + shift;
    f.zx = x + 5 + shift;
    f.major = major + shift;
    f.second = second + shift;
    f.third = third + shift;
    f.mean = mean + shift;
    f.maxShear = shear + shift;
    f.vonMises = vm + shift;
    for (int i = 0; i < 6; i++) f.titles[i] = titles[i];
    return f;
}

// Offsets within a layer block of one family: X, Y, Z, XY, YZ, ZX, major, second, third, mean,
// max shear, von Mises (-1: none).
struct LayerOffsets {
    int32_t o[12];
};
const LayerOffsets kStressPlane = {{20, 21, -1, 23, -1, -1, 26, 27, -1, 30, 31, 33}};
const LayerOffsets kStress3D = {{20, 21, 22, 23, 24, 25, 26, 28, 27, 30, 31, 33}};
const LayerOffsets kTopStress = {{50, 51, -1, 53, -1, -1, 56, 57, -1, 59, 60, 62}};
const LayerOffsets kStrainPlane = {{65, 66, -1, 68, -1, -1, 71, 72, -1, 75, 76, 77}};
const LayerOffsets kStrain3D = {{65, 66, 67, 68, 69, 70, 71, 73, 72, 75, 76, 77}};
const LayerOffsets kTopStrain = {{78, 79, -1, 80, -1, -1, 83, 84, -1, 85, 86, 87}};

struct Titles6 {
    char t[6][40];
};

bool LayerFamily(int32_t setId, int32_t base, const LayerOffsets& lo, bool plane, int32_t outputType,
                 const char* prefix, bool cornerShortNames, OutWorkTable* table)
{
    auto id = [&](int k) { return lo.o[k] < 0 ? 0 : base + lo.o[k]; };
    OutTensorFamily f{};
    f.x = id(0);
    f.y = id(1);
    f.z = id(2);
    f.xy = id(3);
    f.yz = id(4);
    f.zx = id(5);
    f.major = id(6);
    f.second = id(7);
    f.third = id(8);
    f.mean = id(9);
    f.maxShear = id(10);
    f.vonMises = id(11);
    const char* what = outputType == OTYPE_STRAIN ? "Strain" : "Stress";
    const char* suffix[6] = {" Major",
                             plane ? " Minor" : " IntPrin",
                             " Minor",
                             " Mean",
                             cornerShortNames ? " MxShear" : " MaxShear",
                             cornerShortNames ? " VnMises" : " VonMises"};
    Titles6 titles;
    for (int i = 0; i < 6; i++) {
        snprintf(titles.t[i], sizeof titles.t[i], "%s%s %s", prefix, suffix[i], what);
        f.titles[i] = titles.t[i];
    }
    return Out_ComputePrincipalValues(setId, OUT_KIND_ELEMENTAL, plane, outputType, &f, table);
}

// The plate layer and ply families at the centroid (corner 0) or at plate corner 1..4.
bool PlateLayers(int32_t setId, int32_t corner, OutWorkTable* table)
{
    static const char* const kLayerNames[3] = {"Top", "Mid", "Bot"};
    for (int32_t layer = -2; layer <= OUT_PLATE_PLIES; layer++) {
        const int32_t b = corner == 0 ? Out_LayerBase(layer) : Out_PlateCornerLayerBase(corner, layer);
        const bool ply = layer > 0;
        if (!HasVector(setId, b + 20) && !HasVector(setId, b + 65)) {
            if (ply) break;  // plies are numbered without gaps
            continue;
        }
        const bool top = ply && HasVector(setId, b + 50);
        const bool stress3D =
            !ply && ((HasVector(setId, b + 24) && HasVector(setId, b + 25)) || HasVector(setId, b + 22));
        const bool strain3D =
            !ply && ((HasVector(setId, b + 69) && HasVector(setId, b + 70)) || HasVector(setId, b + 67));
        char prefix[32], topPrefix[32];
        if (!ply) {
            if (corner == 0) snprintf(prefix, sizeof prefix, "Plate %s", kLayerNames[layer + 2]);
            else snprintf(prefix, sizeof prefix, "PltC%i %s", (int)corner, kLayerNames[layer + 2]);
            topPrefix[0] = '\0';
        } else if (corner == 0) {
            snprintf(prefix, sizeof prefix, top ? "Lam%i Bot" : "Lam%i", (int)layer);
            snprintf(topPrefix, sizeof topPrefix, "Lam%i Top", (int)layer);
        } else {
            if (top) snprintf(prefix, sizeof prefix, "Lam%iC%iBot", (int)layer, (int)corner);
            else snprintf(prefix, sizeof prefix, "Lam%i C%i", (int)layer, (int)corner);
            snprintf(topPrefix, sizeof topPrefix, "Lam%iC%iTop", (int)layer, (int)corner);
        }
        const bool shortNames = corner != 0;
        if (!LayerFamily(setId, b, stress3D ? kStress3D : kStressPlane, !stress3D, OTYPE_STRESS, prefix, shortNames,
                         table))
            return false;
        if (top && !LayerFamily(setId, b, kTopStress, true, OTYPE_STRESS, topPrefix, false, table)) return false;
        if (!LayerFamily(setId, b, strain3D ? kStrain3D : kStrainPlane, !strain3D, OTYPE_STRAIN, prefix, false, table))
            return false;
        if (top && !LayerFamily(setId, b, kTopStrain, true, OTYPE_STRAIN, topPrefix, false, table)) return false;
    }
    return true;
}

bool SolidFamilies(int32_t setId, int32_t corner, OutWorkTable* table)
{
    const int32_t shift = corner == 0 ? 0 : 10000 + 200 * (corner - 1);
    static const char* const kKinds[6] = {"Max Prin", "Int Prin", "Min Prin", "Mean", "Max Shear", "Von Mises"};
    char stress[6][40], strain[6][40];
    const char* st[6];
    const char* sn[6];
    for (int i = 0; i < 6; i++) {
        if (corner == 0) {
            snprintf(stress[i], sizeof stress[i], "Solid %s Stress", kKinds[i]);
            snprintf(strain[i], sizeof strain[i], "Solid %s Strain", kKinds[i]);
        } else {
            snprintf(stress[i], sizeof stress[i], "SolidC%i %s Stress", (int)corner, kKinds[i]);
            snprintf(strain[i], sizeof strain[i], "SolidC%i %s Strain", (int)corner, kKinds[i]);
        }
        st[i] = stress[i];
        sn[i] = strain[i];
    }
    OutTensorFamily fs = SolidFamily(60010, 60016, 60018, 60017, 60029, 60028, 60031, shift, st);
    if (!Out_ComputePrincipalValues(setId, OUT_KIND_ELEMENTAL, false, OTYPE_STRESS, &fs, table)) return false;
    OutTensorFamily fe = SolidFamily(60050, 60056, 60058, 60057, 60060, 60059, 60061, shift, sn);
    return Out_ComputePrincipalValues(setId, OUT_KIND_ELEMENTAL, false, OTYPE_STRAIN, &fe, table);
}

bool SolidSums(int32_t setId, int32_t corner, OutWorkTable* table)
{
    const int32_t shift = corner == 0 ? 0 : 10000 + 200 * (corner - 1);
    char grad[40], flux[40];
    if (corner == 0) {
        snprintf(grad, sizeof grad, "Solid Sum Temp Gradient");
        snprintf(flux, sizeof flux, "Solid Sum Heat Flux");
    } else {
        snprintf(grad, sizeof grad, "SolC%i Sum Temp Gradient", (int)corner);
        snprintf(flux, sizeof flux, "SolC%i Sum Heat Flux", (int)corner);
    }
    const int32_t g = 60005 + shift, h = 60040 + shift;
    if (!Out_ComputeMagnitudeVector(setId, OUT_KIND_ELEMENTAL, OTYPE_TEMPERATURE, g, g + 1, g + 2, g + 3, grad, table))
        return false;
    return Out_ComputeMagnitudeVector(setId, OUT_KIND_ELEMENTAL, OTYPE_TEMPERATURE, h, h + 1, h + 2, h + 3, flux,
                                      table);
}

}  // namespace

bool Out_TotalOfComponent(int32_t vectorId, int32_t* totalId, int32_t* rank)
{
    if (vectorId < 2 || vectorId > 198) return false;
    for (const MagnitudeRow& r : kNodalTotals) {
        const int32_t k = vectorId == r.c1 ? 0 : vectorId == r.c2 ? 1 : vectorId == r.c3 ? 2 : -1;
        if (k < 0) continue;
        *totalId = r.total;
        *rank = k;
        return true;
    }
    return false;
}

bool Out_HoldForDerivations(int32_t vectorId)
{
    // The nodal plate and solid tensors lie from 61 to 102; plate and solid results from 6000 to
    // 79999 and the plate corners from 100000 to 299999. Line elements (3000 to 5999) take no
    // derivations; the nodal totals' components are not held but summed as they are written
    // (Out_TotalOfComponent), which costs less than holding every value of them.
    return (vectorId >= 61 && vectorId <= 102) || (vectorId >= 6000 && vectorId <= 79999) ||
           (vectorId >= 100000 && vectorId <= 299999);
}

bool Out_ComputeDerivedVectors(int32_t setId, bool displacementTotals, bool dynamicTotals, bool elemental,
                               bool principal)
{
    // Vectors of the upper blocks (complex parts and the like) take no derivations.
    if (!Id_IsNone(Out_FirstVectorFrom(setId, OUT_ID_BLOCK))) return true;
    LazyTable lazy;
    OutDerivedListScope entityLists;

    const int32_t lowest = Out_FirstVectorFrom(setId, 1);
    if (!Id_IsNone(lowest) && lowest < 3000) {
        for (const MagnitudeRow& r : kNodalTotals) {
            const bool wanted = (r.total == 1 || r.total == 5) ? displacementTotals : dynamicTotals;
            if (!wanted) continue;
            if (!Out_ComputeMagnitudeVector(setId, OUT_KIND_NODAL, r.outputType, r.total, r.c1, r.c2, r.c3, r.title,
                                            lazy.Get()))
                return false;
        }
        if (dynamicTotals && principal) {
            static const char* const kTop[5] = {"Top Major Stress", "Top Minor Stress", "Top Mean Stress",
                                                "Top Max Shear Stress", "Top Von Mises Stress"};
            static const char* const kMid[5] = {"Mid Major Stress", "Mid Minor Stress", "Mid Mean Stress",
                                                "Mid Max Shear Stress", "Mid Von Mises Stress"};
            static const char* const kBot[5] = {"Bot Major Stress", "Bot Minor Stress", "Bot Mean Stress",
                                                "Bot Max Shear Stress", "Bot Von Mises Stress"};
            const OutTensorFamily plates[3] = {NodalPlateFamily(61, kTop), NodalPlateFamily(71, kMid),
                                               NodalPlateFamily(81, kBot)};
            for (const OutTensorFamily& f : plates)
                if (!Out_ComputePrincipalValues(setId, OUT_KIND_NODAL, true, OTYPE_STRESS, &f, lazy.Get()))
                    return false;
            static const char* const kSolid[6] = {"Solid Max Prin Stress",  "Solid Int Prin Stress",
                                                  "Solid Min Prin Stress",  "Solid Mean Stress",
                                                  "Solid Max Shear Stress", "Solid Von Mises Stress"};
            const OutTensorFamily solid = SolidFamily(91, 97, 99, 98, 102, 100, 101, 0, kSolid);
            if (!Out_ComputePrincipalValues(setId, OUT_KIND_NODAL, false, OTYPE_STRESS, &solid, lazy.Get()))
                return false;
        }
    }

    if (!elemental) return true;
    if (Out_HasVectorIn(setId, 6000, 59999)) {
        const int32_t panel[4] = {6015, 6016, 6017, 6018};
        bool allPanel = true;
        for (int32_t v : panel) allPanel = allPanel && HasVector(setId, v);
        if (allPanel &&
            !Out_ComputeAverageVector(setId, OUT_KIND_ELEMENTAL, OTYPE_FORCE, 6083, "ShearPan Shear ForceAvg", panel))
            return false;
        if (principal && !PlateLayers(setId, 0, lazy.Get())) return false;
        if (!Out_ComputeMagnitudeVector(setId, OUT_KIND_ELEMENTAL, OTYPE_TEMPERATURE, 7217, 7218, 7219, 0,
                                        "Plate Sum Temp Gradient", lazy.Get()) ||
            !Out_ComputeMagnitudeVector(setId, OUT_KIND_ELEMENTAL, OTYPE_TEMPERATURE, 7246, 7247, 7248, 0,
                                        "Plate Sum Heat Flux", lazy.Get()))
            return false;
    }
    if (Out_HasVectorIn(setId, 100000, 299999)) {
        for (int32_t c = 1; c <= 4; c++) {
            if (principal && !PlateLayers(setId, c, lazy.Get())) return false;
            const int32_t k = 50000 * (c - 1);
            char grad[40], flux[40];
            snprintf(grad, sizeof grad, "PltC%i Sum Temp Gradient", (int)c);
            snprintf(flux, sizeof flux, "PltC%i Sum Heat Flux", (int)c);
            if (!Out_ComputeMagnitudeVector(setId, OUT_KIND_ELEMENTAL, OTYPE_TEMPERATURE, 100417 + k, 100418 + k,
                                            100419 + k, 0, grad, lazy.Get()) ||
                !Out_ComputeMagnitudeVector(setId, OUT_KIND_ELEMENTAL, OTYPE_TEMPERATURE, 100446 + k, 100447 + k,
                                            100448 + k, 0, flux, lazy.Get()))
                return false;
        }
    }
    if (Out_HasVectorIn(setId, 60000, 79999)) {
        if (principal && !SolidFamilies(setId, 0, lazy.Get())) return false;
        if (!SolidSums(setId, 0, lazy.Get())) return false;
        if (Out_HasVectorIn(setId, 70000, 79999)) {
            for (int32_t c = 1; c <= 8; c++) {
                if (principal && !SolidFamilies(setId, c, lazy.Get())) return false;
                if (!SolidSums(setId, c, lazy.Get())) return false;
            }
        }
    }
    return Out_ComputeMagnitudeVector(setId, OUT_KIND_ELEMENTAL, OTYPE_TEMPERATURE, 80013, 80010, 80011, 80012,
                                      "Elem Total Temp Gradient", lazy.Get()) &&
           Out_ComputeMagnitudeVector(setId, OUT_KIND_ELEMENTAL, OTYPE_TEMPERATURE, 80023, 80020, 80021, 80022,
                                      "Elem Total Heat Flux", lazy.Get());
}
