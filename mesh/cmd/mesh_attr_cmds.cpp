// Attribute and approach commands: selection, the first record as the dialog's copy, and the walk
// that writes the edited fields into every selected entity (moving the property counters first).
#include "mesh/cmd/mesh_attr_cmds.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "entities/cmd/entity_cmd_input.h"
#include "geometry/topology.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "mesh/cmd/mesh_attr_internal.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_messages.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Sets the mesh property, offset and approach of points, solids, volumes and surfaces. Points and
// solids need just one property, asked from a list; the two surface commands load the first
// selected surface into s_attr, run a modal dialog whose procedure fills its controls from that
// copy and stores them back on OK, and then spread the result over the selection. The MeshAttr
// functions that read and check properties serve other dialogs too. A cancelled command returns
// before it writes, and the three property commands pass over records that cannot be read.
constexpr int32_t TITLE_SELECT_APPROACH = 22539, TITLE_MESH_PROPERTY = 22364;
constexpr int32_t MSG_APPROACH_SKIPPED = 11224;
constexpr int32_t DLG_SURFACE_ATTR = 384, DLG_APPROACH = 404;
constexpr int32_t IDC_OFFSET_ON = 13001, IDC_OFFSET = 10501, IDC_PROPERTY = 19507, IDC_NEW_PROP = 12001;
constexpr int32_t IDC_APPROACH_FIRST = 14001, IDC_CORNER_FIRST = 11151, IDC_MASTER = 11251, IDC_CORNER_LABEL = 17000,
                  IDC_MASTER_LABEL = 17004;

struct AttrState {
    SurfaceRecord surface;  // the edited copy of the first surface
    int32_t approach;
};
// One instance serves both dialogs, as their procedures get no argument for it. Each command
// clears and loads it before opening its dialog, so nothing of an earlier run shows, and the two
// dialogs must not be open at once.
AttrState s_attr;

// A property choice from the list with None: the ID, 0 for None, -1 on Cancel; asked again while
// the property's type is not accepted.
int32_t ChooseProperty(HWND parent, int32_t preset, const int32_t* types, int32_t typeCount, int32_t refusal)
{
    for (;;) {
        const int32_t id = Dlg_SelectEntityOrNone(parent, DBT_PROPERTY, TITLE_MESH_PROPERTY, STR_ID, preset);
        // None has no type to check and leaves as 0, kept apart from the negative result of
        // Cancel, which the callers test for.
        if (id <= 0) return id < 0 ? -1 : 0;
        if (MeshAttr_PropertyTypeIn(id, types, typeCount)) return id;
        Msg_Print(MSGF_ERROR | MSGF_BOX, refusal);
        // The refused property becomes the preset, so the list is asked again with it and not with
        // the first record's.
        preset = id;
    }
}

// ---- dialog 384

void SurfaceAttrInit(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    Dlg_FillEntityComboNone(dlg, IDC_PROPERTY, DBT_PROPERTY, STR_NONE, s_attr.surface.meshProperty);
    // The box follows from the value: an offset of exactly 0.0 counts as none, so ticking the box
    // and entering 0 shows as unticked next time.
    const bool offset = s_attr.surface.meshOffset != 0.0;
    Win_CheckDlgButton(dlg, IDC_OFFSET_ON, offset ? 1 : 0);
    if (offset) Dlg_SetReal(dlg, IDC_OFFSET, s_attr.surface.meshOffset, 0, 10);
    Dlg_Enable(dlg, IDC_OFFSET, offset);
}

bool SurfaceAttrRead(HWND dlg)
{
    // With the box clear the field is not read and 0.0 is stored, which is how an offset is
    // removed.
    double offset = 0.0;
    if (Win_IsDlgButtonChecked(dlg, IDC_OFFSET_ON) != 0 &&
        !Dlg_GetRealInRange(-DLG_REAL_LIMIT, DLG_REAL_LIMIT, dlg, IDC_OFFSET, &offset))
        return false;
    int32_t property = 0;
    if (!MeshAttr_ReadPropertyField(dlg, IDC_PROPERTY, &property)) return false;
    if (property != 0 && !MeshAttr_PropertyTypeIn(property, MESHATTR_PLANE_TYPES, MESHATTR_PLANE_TYPE_COUNT)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PLANE_PROP_TYPE);
        Dlg_RequestFocus(dlg, IDC_PROPERTY);
        return false;
    }
    // The copy changes only after both fields have passed, so a refused OK leaves it as it was.
    s_attr.surface.meshProperty = property;
    s_attr.surface.meshOffset = offset;
    return true;
}

intptr_t SurfaceAttrProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: SurfaceAttrInit(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (SurfaceAttrRead(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_OFFSET_ON) {
            Dlg_Enable(dlg, IDC_OFFSET, Win_IsDlgButtonChecked(dlg, IDC_OFFSET_ON) != 0);
        } else if (id == IDC_NEW_PROP) {
            Mesh_NewPropertyIntoCombo(dlg, IDC_PROPERTY, STR_NONE);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// ---- dialog 404

bool CornerEnabled(int32_t approach, int32_t corner)
{
    // Corners count from 0: a three-corner approach takes 0 to 2 and refuses 3, the four-corner
    // one takes all. The link approach gets false for each corner, as its single number has a
    // field of its own.
    if (approach == APPROACH_MAPPED_FOUR_CORNER) return true;
    if (approach == APPROACH_MAPPED_THREE_CORNER || approach == APPROACH_MAPPED_THREE_CORNER_FAN) return corner < 3;
    return false;
}

void ArrangeApproach(HWND dlg, int32_t approach)
{
    const bool link = approach == APPROACH_LINK_TO_SURFACE;
    for (int32_t i = 0; i < 4; i++) {
        Dlg_ShowEnable(dlg, IDC_CORNER_LABEL + i, !link);
        Dlg_ShowEnable(dlg, IDC_CORNER_FIRST + i, !link);
        // Comes after the call that treats the four fields alike, and narrows them to the corners
        // this approach needs.
        if (!link) Dlg_Enable(dlg, IDC_CORNER_FIRST + i, CornerEnabled(approach, i));
    }
    Dlg_ShowEnable(dlg, IDC_MASTER_LABEL, link);
    Dlg_ShowEnable(dlg, IDC_MASTER, link);
}

int32_t CheckedApproach(HWND dlg)
{
    // A button's ID is IDC_APPROACH_FIRST plus its approach code, so the buttons must keep the
    // order of the codes: 14001 is code 0, 14003 code 2.
    for (int32_t code = 0; code <= APPROACH_LAST; code++)
        if (Win_IsDlgButtonChecked(dlg, IDC_APPROACH_FIRST + code) != 0) return code;
    return APPROACH_NOT_SPECIFIED;
}

void ApproachInit(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    // A stored code above the last one would name a button outside the group, so it is shown as
    // code 0.
    const int32_t code = s_attr.surface.meshApproach <= APPROACH_LAST ? s_attr.surface.meshApproach : 0;
    Win_CheckDlgButton(dlg, IDC_APPROACH_FIRST + code, 1);
    for (int32_t i = 0; i < 4; i++) {
        const int32_t v = s_attr.surface.meshCorner[i];
        if (v == 0) continue;
        // Slot 0 holds the master surface under the link approach and the first corner otherwise,
        // hence the two possible fields.
        Dlg_SetInt(dlg, i == 0 && code == APPROACH_LINK_TO_SURFACE ? IDC_MASTER : IDC_CORNER_FIRST + i, v);
    }
    ArrangeApproach(dlg, code);
}

bool ApproachRead(HWND dlg)
{
    const int32_t code = CheckedApproach(dlg);
    // Numbers enter the copy as they are read, so a refused field can leave earlier slots changed
    // there. The dialog then stays open and the next OK reads them again; no record is written
    // before the dialog has closed with OK.
    for (int32_t i = 0; i < 4; i++) {
        if (CornerEnabled(code, i)) {
            int32_t v = 0;
            if (!Dlg_GetInt(dlg, IDC_CORNER_FIRST + i, &v)) return false;
            s_attr.surface.meshCorner[i] = v;
        } else if (code == APPROACH_LINK_TO_SURFACE) {
            int32_t v = 0;
            if (!Dlg_GetInt(dlg, IDC_MASTER, &v)) return false;
            s_attr.surface.meshCorner[0] = v;
            // The link approach has a single number, so the loop ends once slot 0 has it.
            break;
        } else {
            // Corners without a use are stored as 0, for example the fourth under a three-corner
            // approach.
            s_attr.surface.meshCorner[i] = 0;
        }
    }
    s_attr.surface.meshApproach = static_cast<uint8_t>(code);
    return true;
}

intptr_t ApproachProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: ApproachInit(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ApproachRead(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_APPROACH_FIRST && id <= IDC_APPROACH_FIRST + APPROACH_LAST) {
            ArrangeApproach(dlg, CheckedApproach(dlg));
            // Numbers typed for the previous approach are dropped, since slot 0 can mean a corner
            // or a master surface.
            for (int32_t i = 0; i < 4; i++) Dlg_ClearField(dlg, IDC_CORNER_FIRST + i);
            Dlg_ClearField(dlg, IDC_MASTER);
            const bool first = CornerEnabled(CheckedApproach(dlg), 0);
            Dlg_FocusControl(dlg, first ? IDC_CORNER_FIRST : IDC_MASTER);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

// ---- shared with the curve attribute dialog

const int32_t MESHATTR_PLANE_TYPES[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 32};
// Must equal the number of entries above (11 to 24 make fourteen, 32 is the fifteenth): the header
// declares the array without a size, so its users cannot derive the count.
const int32_t MESHATTR_PLANE_TYPE_COUNT = 15;

bool MeshAttr_PropertyTypeIn(int32_t property, const int32_t* types, int32_t count)
{
    PropertyRecord p;
    if (!MeshAttr_ReadMain(DBT_PROPERTY, property, &p)) return false;
    // Just the low byte of propType is compared; 0x10B, say, gives 0x0B and matches type 11.
    const int32_t type = p.propType & 0xFF;
    for (int32_t i = 0; i < count; i++)
        if (types[i] == type) return true;
    return false;
}

// The mask keeps a type that was read within 0 to 255, so -1 cannot be mistaken for one. IDs of 0
// or less return before any read.
int32_t MeshAttr_PropertyType(int32_t property)
{
    PropertyRecord p;
    if (property <= 0 || !MeshAttr_ReadMain(DBT_PROPERTY, property, &p)) return -1;
    return p.propType & 0xFF;
}

bool MeshAttr_ReadPropertyField(HWND dlg, int32_t control, int32_t* property)
{
    int32_t v = 0;
    if (!Dlg_GetInt(dlg, control, &v)) return false;
    // 0 has no record to look up, so it is accepted before the entity check, which reads the same
    // control again.
    if (v == 0) {
        *property = 0;
        return true;
    }
    return Dlg_GetEntityId(0, DBT_PROPERTY, SET_MAIN, dlg, control, property);
}

bool MeshAttr_SelectIds(HWND parent, int32_t entityType, int32_t titleId, std::vector<int32_t>* ids)
{
    // Success promises at least one ID; the commands rely on this when they read ids[0].
    return CmdInput_SelectEntities(parent, entityType, titleId, ids) >= 1;
}

// ---- commands

bool Mesh_PointAttributesCmd(HWND parent)
{
    std::vector<int32_t> ids;
    if (!MeshAttr_SelectIds(parent, DBT_POINT, TITLE_SELECT_ATTR, &ids)) return false;
    PointRecord first;
    // An unreadable first point presets 0 and does not stop the command.
    const int32_t preset = MeshAttr_ReadMain(DBT_POINT, ids[0], &first) ? first.meshProperty : 0;
    static const int32_t kTypes[] = {27, 28};
    const int32_t property = ChooseProperty(parent, preset, kTypes, 2, MSG_POINT_PROP_TYPE);
    if (property < 0) return false;
    for (int32_t id : ids) {
        PointRecord p;
        if (!MeshAttr_ReadMain(DBT_POINT, id, &p)) continue;
        // Needs the point's own old property, so it runs before the next line overwrites it. With
        // points on 4, 4 and 7 and a choice of 9, the count moves from 4 to 9 twice and from 7 to
        // 9 once.
        Mesh_MovePropertyCount(p.meshProperty, property);
        p.meshProperty = property;
        MeshAttr_WriteMain(DBT_POINT, id, &p);
    }
    return true;
}

bool Mesh_SolidAttributesCmd(HWND parent, int32_t entityType)
{
    std::vector<int32_t> ids;
    if (!MeshAttr_SelectIds(parent, entityType, TITLE_SELECT_ATTR, &ids)) return false;
    SolidVolumeEntry first{};
    // entityType matters for the selection alone. From here on the selected ID is the key of a
    // DBT_SOLID_VOLUME entry, and one without a readable entry is skipped in the loop.
    const int32_t preset = MeshAttr_ReadMain(DBT_SOLID_VOLUME, ids[0], &first) ? first.meshProperty : 0;
    static const int32_t kTypes[] = {25, 26};
    const int32_t property = ChooseProperty(parent, preset, kTypes, 2, MSG_SOLID_PROP_TYPE);
    if (property < 0) return false;
    for (int32_t id : ids) {
        SolidVolumeEntry e;
        if (!MeshAttr_ReadMain(DBT_SOLID_VOLUME, id, &e)) continue;
        Mesh_MovePropertyCount(e.meshProperty, property);
        e.meshProperty = property;
        MeshAttr_WriteMain(DBT_SOLID_VOLUME, id, &e);
    }
    return true;
}

bool Mesh_SurfaceAttributesCmd(HWND parent)
{
    std::vector<int32_t> ids;
    if (!MeshAttr_SelectIds(parent, DBT_SURFACE, TITLE_SELECT_ATTR, &ids)) return false;
    std::memset(&s_attr, 0, sizeof s_attr);
    MeshAttr_ReadMain(DBT_SURFACE, ids[0], &s_attr.surface);
    if (Dlg_Modal(parent, DLG_SURFACE_ATTR, SurfaceAttrProc) != IDOK) return false;
    for (int32_t id : ids) {
        SurfaceRecord s;
        if (!MeshAttr_ReadMain(DBT_SURFACE, id, &s)) continue;
        // Reads the surface's old property, so it has to stay ahead of the block copy into the
        // same record.
        Mesh_MovePropertyCount(s.meshProperty, s_attr.surface.meshProperty);
        // Bytes 40 to 55 go over as one block, so this depends on the layout of SurfaceRecord: a
        // field moved into or out of that range changes what is written. The rest of each
        // surface's record stays its own.
        std::memcpy(reinterpret_cast<uint8_t*>(&s) + 40, reinterpret_cast<const uint8_t*>(&s_attr.surface) + 40, 16);
        MeshAttr_WriteMain(DBT_SURFACE, id, &s);
    }
    return true;
}

bool Mesh_ApproachCmd(HWND parent)
{
    std::vector<int32_t> ids;
    if (!MeshAttr_SelectIds(parent, DBT_SURFACE, TITLE_SELECT_APPROACH, &ids)) return false;
    std::memset(&s_attr, 0, sizeof s_attr);
    MeshAttr_ReadMain(DBT_SURFACE, ids[0], &s_attr.surface);
    if (Dlg_Modal(parent, DLG_APPROACH, ApproachProc) != IDOK) return false;
    int32_t skipped = 0;
    // A copy taken once the dialog has closed, so each surface gets the same values whatever
    // happens to s_attr during the loop.
    const SurfaceRecord edited = s_attr.surface;
    for (int32_t id : ids) Mesh_SetApproach(id, edited, &skipped);
    // The count is gathered over all calls and reported in one message; the command still returns
    // true.
    if (skipped > 0) Msg_Print(MSGF_HILITE, MSG_APPROACH_SKIPPED, static_cast<long>(skipped));
    return true;
}
