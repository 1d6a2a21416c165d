// Automatic mesh sizing: the run (curve list, defaults, question and dialog), the uniform initial
// sizing and the stage order, and the surface and solid commands.
#include "mesh/mesh_autosize.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/topology.h"
#include "core/msg/message_ask.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_link.h"
#include "mesh/mesh_size_word.h"
#include "mesh/mesh_ui_hooks.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t MSG_COMPUTING_SIZES = 11075;
constexpr int32_t MSG_NO_LENGTH = 34000;
constexpr int32_t MSG_NO_CURVES = 34001;
constexpr double DEFAULT_DIVISOR = 6.0;
// The question when every curve already has a size (its text lives here: the message number the
// layout names is taken by another question in the resources).
constexpr const char* ASK_UPDATE_SIZES =
    "OK to Update Mesh Sizes ?\n\r\nAll Curves already have Mesh Sizes. Press No to use current sizes.";

// Borrowed pointer to the options that live on the stack of Mesh_ComputeSolidSizes; OptionsScope
// sets it for the length of the run and clears it on every return path.
AutoSizeOptions* g_options = nullptr;
MeshAutoSizeDialogHook g_dialog = nullptr;

// Removes a scratch list whatever way the run ends.
struct ScratchList {
    int32_t set;
    ~ScratchList() { Db_DeleteSet(DBT_ID_BITS, set); }
};

struct OptionsScope {
    explicit OptionsScope(AutoSizeOptions* o) { g_options = o; }
    ~OptionsScope() { g_options = nullptr; }
};

// Gathers the boundary curves of all the surfaces in one bit set, so an edge shared by two faces
// is measured and sized once.
void CollectCurves(int32_t surfaceSet, int32_t curveSet)
{
    for (int32_t s = IdList_Next(DBT_ID_BITS, surfaceSet, -1); s != ID_NONE_UP;
         s = IdList_Next(DBT_ID_BITS, surfaceSet, s)) {
        int32_t flag = 0, count = 0, *list = nullptr;
        if (!Surf_GetCurves(s, &flag, &count, &list)) continue;
        // The sign is dropped, so -12 and 12 both mark curve 12; a 0 entry names no curve.
        for (int32_t i = 0; i < count; i++)
            if (list[i] != 0) IdList_Add(DBT_ID_BITS, curveSet, list[i] < 0 ? -list[i] : list[i]);
        Surf_FreeCurves(flag, list);
    }
}

void InitialSizing(int32_t curveSet, const AutoSizeOptions& o)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, curveSet, -1); id != ID_NONE_UP;
         id = IdList_Next(DBT_ID_BITS, curveSet, id)) {
        if (!o.replaceAll && Curve_DivisionCount(id, true) != 0) continue;
        CurveRecord c;
        static BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b)) continue;
        const double len = Curve_Length(&c, &b, true);
        // Written as a negated test so that a NaN length is caught as well as zero, before the
        // division below.
        if (!(len > 0.0)) {
            // A solid's edge without length is the collapsed edge at a pole (a sphere's, a cone's
            // apex): it takes no size, by design, and is no fault.
            if (c.kind != CURVE_SOLID_EDGE) Msg_Print(MSGF_ERROR, MSG_NO_LENGTH, static_cast<long>(id));
            continue;
        }
        // Length 10 with size 3 gives 3.33, so 3 elements. A curve much shorter than the size
        // rounds to 0 and stays there only when minElements is 0.
        int32_t n = Vec_Round(len / o.elementSize);
        if (n < o.minElements) n = o.minElements;
        if (n >= MESHSIZE_MAX_COUNT) n = MESHSIZE_MAX_COUNT;
        // The angle check starts from the clamped count and can only raise it, so the minimum
        // still holds afterwards.
        if (o.maxAngle > 0.0 && c.kind != CURVE_LINE) n = Mesh_RefineCurveByAngle(&c, o.maxAngle, n);
        // A count of 0 means "no size": such a curve loses its old size, as a fresh run expects.
        int32_t word = 0;
        if (n > 0) Mesh_CombineOptionBits(n, 0, 0, 0, &word);
        Mesh_SetCurveSize(id, word, 1.0);
    }
}

// A solid edge counts as straight when its length equals the chord between its ends.
bool EdgeIsStraight(const SolidEngine* e, int32_t edge)
{
    double a[3], b[3];
    if (e->evalCurve == nullptr || e->lengthCurve == nullptr || !e->evalCurve(edge, 0.0, a) ||
        !e->evalCurve(edge, 1.0, b))
        return false;
    // A closed edge has coinciding ends and a chord of 0, so it counts as curved. The tolerance is
    // relative to the length and so does not depend on the model's units.
    const double chord =
        std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
    const double len = e->lengthCurve(edge);
    return len > 0.0 && std::fabs(len - chord) <= 1e-9 * len;
}

}  // namespace

AutoSizeOptions* Mesh_AutoSizeOptions() { return g_options; }

void Mesh_SetAutoSizeDialogHook(MeshAutoSizeDialogHook hook) { g_dialog = hook; }

int32_t Mesh_RefineCurveByAngle(const CurveRecord* curve, double maxAngle, int32_t n)
{
    if (curve->kind != CURVE_SOLID_EDGE || n <= 0 || !(maxAngle > 0.0)) return n;
    // The engine that owns the edge must be selected first, because Kernel_Current and the edge
    // handle depend on it.
    Kernel_Select(curve->engineIndex);
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr || e->evalCurveTangent == nullptr || EdgeIsStraight(e, curve->edgeHandle)) return n;
    // A stored bias of 0 stands for no bias.
    const double bias = curve->meshBias == 0.0f ? 1.0 : curve->meshBias;
    const int32_t centre = static_cast<int32_t>(static_cast<uint32_t>(curve->meshDivisions) & CURVE_MESH_CENTER_MASK);
    const int32_t kind = curve->meshDivisions & CURVE_MESH_KIND_MASK;
    // At most three rounds: the count set by the third is returned without being measured again.
    for (int32_t round = 0; round < 3; round++) {
        std::vector<double> t(n + 1);
        std::vector<std::array<double, 3>> p(n + 1);
        for (int32_t k = 0; k <= n; k++) {
            // The helper takes the number of points, one more than the number of elements.
            t[k] = Curve_BiasedParam(k, n + 1, bias, centre, kind, nullptr);
            if (!e->evalCurve(curve->edgeHandle, t[k], p[k].data())) return n;
        }
        double sum = 0.0;
        for (int32_t k = 1; k <= n; k++) {
            double tan[3];
            if (!e->evalCurveTangent(curve->edgeHandle, t[k - 1], tan)) return n;
            const double chord[3] = {p[k][0] - p[k - 1][0], p[k][1] - p[k - 1][1], p[k][2] - p[k - 1][2]};
            double a = std::fabs(Vec_AngleBetween(tan, chord));
            // Tangent and chord are compared as lines without direction, so an edge whose tangent
            // runs backwards gives the same angle.
            if (a > 90.0) a = 180.0 - a;
            sum += a;
        }
        const double angle = sum / n;
        if (angle < maxAngle) return n;
        const int64_t m = Vec_Round(n * angle / maxAngle);
        // The estimate is used only if it raises the count to less than four times the old one;
        // otherwise one element is added. From n = 1, 90 degrees against 25 gives 4, which is
        // refused, so n becomes 2. An estimate equal to n also moves on by one.
        const int64_t next = (m > n && m < 4LL * n) ? m : n + 1;
        n = next >= MESHSIZE_MAX_COUNT ? MESHSIZE_MAX_COUNT : static_cast<int32_t>(next);
    }
    return n;
}

uint8_t Mesh_ComputeSolidSizes(HWND parent, int32_t surfaceSet, uint8_t forSurfaces, uint8_t multiSolid, uint8_t silent)
{
    AutoSizeOptions o;
    // Flags not set below stay 0, so a silent run has no growth fields, curvature refinement,
    // vertex grading or hex matching.
    std::memset(&o, 0, sizeof o);
    // Must be in place before the dialog opens, since the dialog reaches these options through
    // Mesh_AutoSizeOptions.
    OptionsScope scope(&o);
    ScratchList curves{Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 3)};
    IdList_Reserve(DBT_ID_BITS, curves.set);
    CollectCurves(surfaceSet, curves.set);

    double total = 0.0;
    int32_t counted = 0;
    bool anyUnsized = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, curves.set, -1); id != ID_NONE_UP;
         id = IdList_Next(DBT_ID_BITS, curves.set, id)) {
        CurveRecord c;
        static BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b)) continue;
        if (Curve_DivisionCount(id, false) == 0) anyUnsized = true;
        total += Curve_Length(&c, &b, true);
        counted++;
    }
    // With every curve sized, a silent run keeps the sizes. Answering No also returns 1, because
    // the caller can go on with the current sizes; only a cancelled dialog returns 0.
    if (!anyUnsized) {
        if (silent) return 1;
        if (Msg_AskText(MB_YESNO | MB_DEFBUTTON2, "Automatic Mesh Sizing", ASK_UPDATE_SIZES) != 1) return 1;
        anyUnsized = true;
    }

    // The default size is the mean curve length over the divisor: lengths 12 and 24 give 18 / 6 =
    // 3. The lower limit of 1 on the count avoids a division by zero when no curve could be read.
    o.elementSize = total / (counted < 2 ? 1 : counted) / DEFAULT_DIVISOR;
    o.maxFeatureSize = o.elementSize;
    o.maxAngle = 25.0;
    o.minElements = 1;
    o.maxFeatureElements = 6;
    o.replaceAll = 1;
    o.mappedRefinement = 1;
    o.adjacentMatching = multiSolid;
    o.adjustColours = multiSolid;
    o.removeSlaving = multiSolid;
    // These three values are only presets for the dialog: each takes effect once its own flag is
    // switched on.
    o.growthFactor = 1.0;
    o.refinementRatio = 0.1;
    o.vertexRatio = 3.0;
    if (!(o.elementSize > 0.0)) {
        Msg_Print(MSGF_ERROR, MSG_NO_CURVES);
        return 1;
    }
    if (!silent) {
        const MeshAutoSizeDialogHook dialog = g_dialog != nullptr ? g_dialog : MeshUi_AutoSizeOptions;
        // The dialog must leave elementSize above 0, since the sizing that follows divides by it.
        if (!dialog(parent, forSurfaces != 0, &o)) return 0;
        Msg_Print(MSGF_HILITE, MSG_COMPUTING_SIZES);
    }

    // Has to run first: the stages after it adjust the counts it writes.
    InitialSizing(curves.set, o);
    // Curves the user sized and asked to keep are left as they are.
    if (o.maxAngle > 0.0 && o.replaceAll) Mesh_MatchLinesOnCurvedFaces(surfaceSet, o.elementSize, o.minElements);
    // Called even when both options are off, with 0 passed for each part that is off.
    Mesh_SetSurfaceGrowth(surfaceSet, o.growthOn ? o.growthFactor : 0.0,
                          o.surfaceRefinementOn ? o.refinementRatio : 0.0);
    if (o.refinementOn) Mesh_RefineCurvesByCurvature(curves.set, o.elementSize, o.refinementRatio);
    if (o.maxFeatureElements != 0) Mesh_LimitSmallFeatures(surfaceSet, o.maxFeatureElements, o.maxFeatureSize);
    if (o.vertexRatioOn) Mesh_GradeAtVertices(curves.set, o.elementSize, o.vertexRatio);
    if (o.mappedRefinement) Mesh_BalanceMappedSurfaces(surfaceSet, o.elementSize);
    if (o.adjacentMatching || o.hexMeshing)
        Mesh_MatchAdjacentSolids(surfaceSet, o.adjacentMatching, o.hexMeshing, o.adjustColours, o.removeSlaving);
    return 1;
}
