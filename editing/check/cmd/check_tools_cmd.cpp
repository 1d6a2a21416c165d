// The measuring commands of the Tools menu: the locations and selections they start from, then
// the measure; and the Tools rows of the check commands.
#include "editing/check/cmd/check_tools_cmd.h"

#include "editing/check/check_tools.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "editing/check/check_elements.h"
#include "editing/check/cmd/check_elements_cmd.h"
#include "core/group_codes.h"
#include "editing/merge/merge_coincident.h"
#include "editing/merge/cmd/merge_coincident_cmd.h"
#include "editing/merge/merge_curves.h"
#include "editing/merge/cmd/merge_curves_cmd.h"
#include "entities/entity_hooks.h"
#include "geometry/curve_length.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "core/msg/message_ask.h"
#include "input/pick_solid_filter.h"
#include "input/select_entities.h"
#include "core/records/element_record.h"
#include "loads/loads_hooks.h"
#include "mesh/cmd/mesh_connect_cmd.h"
#include "mesh/mesh_connect.h"
#include "platform/win/win.h"

namespace {

// Measures located points, selected curves and surfaces, and one solid, and reports in a message
// or in the listing. The curve and surface commands share one route: SelectToolList fills bit set
// 1, the listing opens, the measure runs over that set, and DropList empties it. A List_Begin that
// succeeded must be matched by List_End, on early exits too. The solid command can go on to turn
// the mass into an element joined to the mesh. The short functions at the end bind menu rows to
// commands.
constexpr int32_t MSG_DISTANCE = 10150, MSG_ANGLE = 10151;
constexpr int32_t ASK_MASS_ELEMENT = 15178, ASK_LINK_MASS = 15179;
constexpr int32_t PROMPT_FROM = 20514, PROMPT_TO = 20515, PROMPT_VERTEX = 20516;
constexpr int32_t PROMPT_CURVES = 20959, STR_CURVE_LENGTH = 20960, STR_TOTAL_LENGTH = 20961;
constexpr int32_t PROMPT_SURFACES = 22104;
constexpr int32_t TITLE_SOLID = 22107;
constexpr int32_t TITLE_DENSITY = 22586, LABEL_DENSITY = 22587, TITLE_MATERIAL = 22602;
constexpr int32_t SELECT_TOOL_BY_ID = 90;

// The record is zeroed first, so a caller that goes on after a missing record doesn't work with
// stack contents. T is cleared bytewise and must be a plain data record.
template <typename T> bool ReadToolRecord(int32_t type, int32_t id, T* out)
{
    std::memset(out, 0, sizeof *out);
    int32_t key = id;
    return Db_ReadAs(type, key, out);
}

// Bit set 1 is emptied first, so IDs left by an earlier command can't join the selection. Callers
// take 0 or less as nothing selected and still call DropList.
int32_t SelectToolList(HWND parent, int32_t category, int32_t type, int32_t prompt)
{
    Db_DeleteSet(DBT_ID_BITS, 1);
    return Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, SELECT_TOOL_BY_ID, category, type, prompt, DBT_ID_RANGES, 1,
                              1, DBT_ID_BITS, 1, 1, 1);
}

void DropList()
{
    Db_DeleteSet(DBT_ID_BITS, 1);
    Db_DeleteSet(DBT_ID_RANGES, 1);
}

// Callers reset the ring once per message, then format all its numbers; use the text before the
// next reset.
const char* ToolReal(double v) { return Txt_FormatReal(v, 12, 6); }

// Stops at the second node instead of counting the model. With nodes 7 and 12 it finds 7, then 12;
// with 7 alone the second search fails.
bool HasTwoNodes()
{
    const int32_t first = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    return Id_IsValid(first) && Id_IsValid(Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, first, 1));
}

}  // namespace
void Check_DistanceCmd(HWND parent, double* result)
{
    // Declared outside the loop because a measurement's end becomes the next start. From (0,0,0)
    // to (3,4,0) gives 5 with components 3, 4 and 0, and the next round opens with (3,4,0).
    double from[3] = {0, 0, 0};
    for (;;) {
        if (!Dlg_Locate(parent, 0, PROMPT_FROM, &from[0], &from[1], &from[2], nullptr)) return;
        double to[3] = {from[0], from[1], from[2]};
        if (!Dlg_Locate(parent, 0, PROMPT_TO, &to[0], &to[1], &to[2], nullptr)) return;
        const double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
        const double distance = Vec_Length(d[0], d[1], d[2]);
        // Cancelling either dialog returns before this point and leaves *result untouched, so the
        // caller needs a value in it beforehand.
        if (result != nullptr) {
            *result = distance;
            return;
        }
        Txt_ResetRing();
        Msg_Print(MSGF_WARNING | MSGF_BOX, MSG_DISTANCE, ToolReal(distance), ToolReal(d[0]), ToolReal(d[1]),
                  ToolReal(d[2]));
        for (int i = 0; i < 3; ++i) from[i] = to[i];
    }
}

void Check_AngleCmd(HWND parent, double* result)
{
    // The vertex carries over to the next round, while both end points start again from it. With
    // vertex (1,1,0), from (3,1,0) and to (1,4,0), the arms are (2,0,0) and (0,3,0), a right
    // angle.
    double vertex[3] = {0, 0, 0};
    for (;;) {
        if (!Dlg_Locate(parent, 0, PROMPT_VERTEX, &vertex[0], &vertex[1], &vertex[2], nullptr)) return;
        double from[3] = {vertex[0], vertex[1], vertex[2]}, to[3] = {vertex[0], vertex[1], vertex[2]};
        if (!Dlg_Locate(parent, 0, PROMPT_FROM, &from[0], &from[1], &from[2], nullptr)) return;
        if (!Dlg_Locate(parent, 0, PROMPT_TO, &to[0], &to[1], &to[2], nullptr)) return;
        const double a[3] = {from[0] - vertex[0], from[1] - vertex[1], from[2] - vertex[2]};
        const double b[3] = {to[0] - vertex[0], to[1] - vertex[1], to[2] - vertex[2]};
        const double angle = Vec_AngleBetween(a, b);
        if (result != nullptr) {
            *result = angle;
            return;
        }
        Txt_ResetRing();
        Msg_Print(MSGF_WARNING | MSGF_BOX, MSG_ANGLE, ToolReal(angle));
    }
}

void Check_MeasureCurvesCmd(HWND parent)
{
    if (SelectToolList(parent, GCAT_CURVE, DBT_CURVE, PROMPT_CURVES) <= 0 || !List_Begin(nullptr, 0, 0, 0)) {
        DropList();
        return;
    }
    double total = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, 1, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 1, id)) {
        CurveRecord c;
        if (!ReadToolRecord(DBT_CURVE, id, &c)) continue;
        BsplineRecord b;
        ReadToolRecord(DBT_ENGINE_CURVE, id, &b);  // empty when missing
        const double length = Curve_Length(&c, &b, false);
        total += length;
        const char* kind = c.kind == CURVE_LINE         ? "Line"
                           : c.kind == CURVE_ARC        ? "Arc"
                           : c.kind == CURVE_CIRCLE     ? "Circle"
                           : c.kind == CURVE_SOLID_EDGE ? "Solid"
                                                        : "Spline";
        Txt_ResetRing();
        Msg_PrintId(MSGF_NEWLINE, 0, STR_CURVE_LENGTH, static_cast<long>(id), kind, ToolReal(length));
        // Stopping leaves just the loop: the total line still appears, covering the curves listed
        // so far, and the cleanup still runs.
        if (List_PollAbort()) break;
    }
    Txt_ResetRing();
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, STR_TOTAL_LENGTH, ToolReal(total));
    List_End();
    DropList();
}

void Check_SurfaceAreaCmd(HWND parent)
{
    if (SelectToolList(parent, GCAT_SURFACE, DBT_SURFACE, PROMPT_SURFACES) <= 0 || !List_Begin(nullptr, 0, 0, 0)) {
        DropList();
        return;
    }
    // The argument is the bit set SelectToolList has just filled; the two numbers must agree.
    Check_ListSurfaceAreas(1);
    List_End();
    DropList();
}

void Check_SolidPropertiesCmd(HWND parent)
{
    // The filter is switched off before the answer is tested, so no return below can leave it on
    // for later picks.
    Pick_SetSolidFilter(true);
    const int32_t solidId = Dlg_SelectEntity(parent, DBT_SOLID, TITLE_SOLID, 0, Db_Header()->activeId[DBT_SOLID], 0);
    Pick_SetSolidFilter(false);
    if (solidId <= 0 || !List_Begin(nullptr, 0, 0, 0)) return;
    SolidMassProperties m{};
    // The question is put only after the properties were printed; without them there is no mass to
    // build from.
    if (!Check_PrintSolidProperties(solidId, &m) ||
        Msg_Ask(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, ASK_MASS_ELEMENT) != 1) {
        List_End();
        return;
    }
    double density = Check_SolidDensity(solidId);
    if (!Dlg_EnterReal(parent, TITLE_DENSITY, LABEL_DENSITY, &density)) {
        List_End();
        return;
    }
    // 0 stands for no material. The dialog needs a nonzero density, the loads setting and at least
    // one material in the model; a negative answer is raised to 0.
    int32_t material = 0;
    if (density != 0.0 && Loads_Settings().ThermOnly == 2 &&
        Id_IsValid(Db_NextId(0, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1)))
        material = std::max(0, Dlg_SelectEntity(parent, DBT_MATERIAL, TITLE_MATERIAL, 0, 0, 0));
    const int32_t elementId = Check_MakeMassElement(m, density, material);
    // The mass joins the mesh through connections that run from the new node, the only "to" node,
    // to the closest of the nodes the user selects.
    ElementRecord e{};
    // The element is read back for its node, the target of the connections. That node is itself in
    // the model, so two nodes are needed before there is another to connect to.
    if (elementId > 0 && ReadToolRecord(DBT_ELEMENT, elementId, &e) && HasTwoNodes() &&
        Msg_Ask(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, ASK_LINK_MASS) == 1)
        Mesh_ConnectionsCmd(parent, CONN_CLOSEST, e.node[0]);
    List_End();
}

void Check_OnDistance(int32_t, CmdFrame* frame) { Check_DistanceCmd(frame->window, nullptr); }
void Check_OnAngles(int32_t, CmdFrame* frame) { Check_AngleCmd(frame->window, nullptr); }
void Check_OnMassPropertiesMeasureCurves(int32_t, CmdFrame* frame) { Check_MeasureCurvesCmd(frame->window); }
void Check_OnMassPropertiesSurfaceArea(int32_t, CmdFrame* frame) { Check_SurfaceAreaCmd(frame->window); }
void Check_OnMassPropertiesSolidProperties(int32_t, CmdFrame* frame) { Check_SolidPropertiesCmd(frame->window); }
// Points and nodes share one merge command, told apart by the entity type passed first.
void Check_OnCheckCoincidentPoints(int32_t, CmdFrame*) { Merge_CoincidentNodesCmd(DBT_POINT, false, 0, 0, 0); }
void Check_OnCheckCoincidentCurves(int32_t, CmdFrame*) { Merge_CoincidentCurvesCmd(false, 0); }
void Check_OnCheckCoincidentNodes(int32_t, CmdFrame*) { Merge_CoincidentNodesCmd(DBT_NODE, false, 0, 0, 0); }
void Check_OnCheckPlanar(int32_t, CmdFrame*) { Merge_PlanarityCheckCmd(); }
void Check_OnCheckCoincidentElem(int32_t, CmdFrame*) { Check_CoincidentElementsCmd(); }
void Check_OnCheckDistortion(int32_t, CmdFrame*) { Check_DistortionCmd(); }
void Check_OnCheckNormals(int32_t, CmdFrame*) { Check_NormalsCmd(); }
void Check_OnUpdateElementsMidsideNodes(int32_t, CmdFrame*) { Check_MidsideNodesCmd(); }
