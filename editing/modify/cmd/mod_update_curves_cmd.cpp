// Curve and surface updates.
#include "editing/modify/mod_update_curves.h"
#include "editing/modify/cmd/mod_update_curves_cmd.h"

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "editing/editing_messages.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/modify/cmd/mod_update_dialogs.h"
#include "geometry/curve_eval.h"
#include "geometry/spline_math.h"
#include "geometry/topology.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "engines/common/solid_engine.h"
#include "solids/binding/engine_binding.h"

namespace {

// Runs the menu commands that change surface divisions, spline order, knots and curve direction.
// Each selects its entities with Mod_SelectForUpdate, asks for a value where one is needed, passes
// the ids to the matching model function and closes with Mod_EndUpdate. The divisions dialog
// exchanges its values through s_curves, and solid faces are then faceted again by their engines.
constexpr int32_t TITLE_DIVISIONS = 21049, TITLE_SPLINE_ORDER = 21739, TITLE_ORDER_DIALOG = 21740, LABEL_ORDER = 21741;
constexpr int32_t TITLE_KNOTS = 21031, TITLE_KNOT_LOCATION = 21032, TITLE_REVERSE = 22555;
constexpr int32_t IDD_DIVISIONS = 323, IDC_S = 11401, IDC_T = 11402, IDC_ERROR = 11403;

// Values of the divisions dialog: the counts along S and T and the facet error.
struct CurveState {
    int32_t s = 1, t = 1;
    double error = 1.0;
};
// Shared because the dialog callbacks receive only the window. Mod_UpdateDivisionsCmd sets it
// afresh before each dialog, so old entries do not show up again.
CurveState s_curves;

void ReportUpdated(int32_t count)
{
    Msg_Print(MSGF_HILITE, MSG_COUNT_UPDATED, static_cast<long>(count), Shell_EntityTypeName(DBT_CURVE));
}

}  // namespace

namespace {

void DivisionsInit(HWND dlg)
{
    Dlg_SetInt(dlg, IDC_S, s_curves.s);
    Dlg_SetInt(dlg, IDC_T, s_curves.t);
    Dlg_SetReal(dlg, IDC_ERROR, s_curves.error, 0, 0);
}

// All three fields must pass before any is stored; false leaves s_curves unchanged.
bool DivisionsOk(HWND dlg)
{
    int32_t s = 0, t = 0;
    double e = 0;
    // The upper limit of 254 also keeps both counts within the single bytes RefacetSolidFaces
    // passes to the engine.
    if (!Dlg_GetIntInRange(1, 254, dlg, IDC_S, &s) || !Dlg_GetIntInRange(1, 254, dlg, IDC_T, &t) ||
        !Dlg_GetRealInRange(1e-8, 100, dlg, IDC_ERROR, &e))
        return false;
    s_curves.s = s;
    s_curves.t = t;
    s_curves.error = e;
    return true;
}

// The solid faces among the surfaces faceted again with the error percentage and the divisions
// as the hatch counts. A face whose engine cannot be had keeps its facets and its new divisions.
void RefacetSolidFaces(const std::vector<int32_t>& ids, double error, int32_t s, int32_t t)
{
    // The engine entry is untyped, so this signature must match the engine's function exactly.
    typedef bool (*FacetFn)(int32_t entity, double quality, const void* hatch);
    const uint8_t hatch[2] = {static_cast<uint8_t>(s), static_cast<uint8_t>(t)};
    for (int32_t id : ids) {
        SurfaceRecord r;
        // Other kinds of surface, unreadable records and faces without a handle are passed over.
        if (!Mod_ReadRecord(DBT_SURFACE, id, &r, sizeof r) || r.kind != SURF_SOLID_FACE || r.faceHandle == 0) continue;
        // Faces may belong to different engines, so the engine is selected for each face before
        // its entry is looked up.
        Kernel_Select(r.engineIndex);
        if (!Kernel_Ensure(true)) continue;
        auto facet = reinterpret_cast<FacetFn>(Kernel_EngineEntry(r.engineIndex, SOLID_ORD_FACET_BODY));
        if (facet != nullptr) facet(r.faceHandle, error, hatch);
    }
}

}  // namespace

bool Mod_UpdateDivisionsCmd(HWND window)
{
    const std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_SURFACE, TITLE_DIVISIONS);
    SurfaceRecord first;
    // The first surface supplies the starting values, so the command stops if it cannot be read.
    // Mod_EndUpdate still has to run.
    if (ids.empty() || !Mod_ReadRecord(DBT_SURFACE, ids.front(), &first, sizeof first)) {
        Mod_EndUpdate();
        return false;
    }
    // Counts that are not positive are shown as 1, the lowest the dialog accepts: 4 by 0 is
    // offered as 4 by 1.
    s_curves.s = first.divisionsS > 0 ? first.divisionsS : 1;
    s_curves.t = first.divisionsT > 0 ? first.divisionsT : 1;
    s_curves.error = ModelHeader_FacetQuality(Db_Header());
    if (Mod_RunDialog(window, IDD_DIVISIONS, {DivisionsInit, DivisionsOk, nullptr, IDC_S})) {
        // Divisions are stored for all selected surfaces first; only the solid faces among them
        // are then faceted again.
        Mod_SetSurfaceDivisions(ids.data(), static_cast<int32_t>(ids.size()), s_curves.s, s_curves.t);
        RefacetSolidFaces(ids, s_curves.error, s_curves.s, s_curves.t);
    }
    Mod_EndUpdate();
    // Cancelling the dialog also returns true; false means there was nothing usable to work on.
    return true;
}

bool Mod_SplineOrderCmd(HWND window)
{
    const std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_CURVE, TITLE_SPLINE_ORDER);
    if (ids.empty()) {
        Mod_EndUpdate();
        return false;
    }
    CurveRecord c;
    BsplineRecord b;
    // The first curve only suggests the order: its own if it is a B-spline, otherwise 3. The order
    // entered goes to the whole selection, and b is looked at only after a successful read.
    int32_t order = Curve_ReadById(ids.front(), &c, &b) && c.kind == CURVE_BSPLINE ? b.order : 3;
    if (Dlg_EnterIntInRange(window, 3, 10, TITLE_ORDER_DIALOG, LABEL_ORDER, &order))
        ReportUpdated(Mod_SetSplineOrder(ids.data(), static_cast<int32_t>(ids.size()), order));
    Mod_EndUpdate();
    return true;
}

bool Mod_InsertKnotsCmd(HWND window)
{
    const std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_CURVE, TITLE_KNOTS);
    if (ids.empty()) {
        Mod_EndUpdate();
        return false;
    }
    double p[3] = {0, 0, 0};
    int32_t none = 0;
    // One location serves all selected curves; cancelling leaves them unchanged and reports
    // nothing.
    if (Dlg_Locate(window, 0, TITLE_KNOT_LOCATION, &p[0], &p[1], &p[2], &none))
        ReportUpdated(Mod_InsertKnotAt(ids.data(), static_cast<int32_t>(ids.size()), p));
    Mod_EndUpdate();
    return true;
}

bool Mod_ReverseCurvesCmd(HWND window)
{
    const std::vector<int32_t> ids = Mod_SelectForUpdate(window, DBT_CURVE, TITLE_REVERSE);
    if (ids.empty()) {
        Mod_EndUpdate();
        return false;
    }
    // Reversal needs no further value, so it follows the selection directly.
    Mod_ReverseCurves(ids.data(), static_cast<int32_t>(ids.size()));
    Mod_EndUpdate();
    return true;
}
