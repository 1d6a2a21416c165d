// Property commands, the shared values page procedure and the Element / Property Type dialog.
#include "entities/properties/cmd/prop_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_formulation.h"
#include "entities/elements/cmd/elem_formulation_dlg.h"
#include "entities/elements/elem_orientation.h"
#include "entities/elements/cmd/elem_orientation_dlg.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "entities/properties/cmd/prop_contact.h"
#include "entities/properties/prop_store.h"
#include "entities/properties/cmd/prop_values.h"
#include "entities/sections/cmd/sect_dialog.h"
#include "entities/sections/sect_outline.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"

namespace {

// Runs the create, edit and activate commands for properties around one module-wide state, g_prop.
// Prop_CreateEditCmd loads or defaults the working record, opens the values page of the active
// type and reopens it when the type button picks another; after OK it stores the record, lowers
// the old references and updates the model's defaults. Page buttons change the working record and
// redraw the page from it. The active type lives in the model header and decides which page opens
// and which fields are read, so it must be set before a page runs.
constexpr int32_t IDC_PROP_TITLE = 11430, IDC_PROP_COLOR = 11501, IDC_PROP_TYPE = 12501, IDC_PROP_PALETTE = 12502;
constexpr int32_t IDC_PROP_LOAD = 12507, IDC_PROP_COPY = 12508, IDC_PROP_SAVE = 12509, IDC_SHAPE = 12524;
constexpr int32_t IDC_TYPE_RADIO = 14000, IDC_PARABOLIC = 13001, IDC_FORMULATION = 12001, IDC_ORIENTATION = 12515;
constexpr int32_t V_OUTLINE_SET = 54;
constexpr int32_t MSG_PROP_TYPES_DISAGREE = 15043;
constexpr int32_t STR_ACTIVATE = 21992;

// hooks is a copy of the caller's table and hooksSet tells whether one was installed. Either
// function pointer in it may still be null, so both are tested before a call.
struct PropEditModule {
    PropEditState state;
    PropEditSettings settings;
    PropLibraryHooks hooks;
    bool hooksSet;
};
PropEditModule g_prop{};

PropEditState& PropState() { return g_prop.state; }
ModelHeader* ModelHead() { return Db_Header(); }

bool IsBarLike(int32_t t) { return t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM; }
bool IsPlanarOrSolidType(int32_t t) { return t >= ELEM_SHEAR && t <= ELEM_SOLID_PARABOLIC; }
bool Oriented(int32_t t) { return (t >= ELEM_SHEAR && t <= ELEM_AXISYMMETRIC_PARABOLIC) || t == ELEM_PLOT_PLANAR; }

// The set ID is kept as a double and rounded back. Other types give 0 because the slot means
// something else there: in a LAMINATE value[54] is the thickness of ply 23 (8 + 2 * 23), which
// must not be taken for an outline.
int32_t OutlineSet(const PropertyRecord& r) { return IsBarLike(r.propType) ? Vec_Round(r.value[V_OUTLINE_SET]) : 0; }

// Releases what the edited property named before the edit (its categories by the stored type).
void ReleaseOld(const PropertyRecord& old, int32_t type)
{
    // ID 0 stands for no reference and is skipped.
    auto lower = [](int32_t kind, int32_t id) {
        if (id != 0) Db_AdjustRefCounts(kind, SET_MAIN, id, 0, 1, DBT_PROPERTY, -1);
    };
    // Three switches follow, one for each kind of reference: materials, coordinate systems,
    // functions. A type that starts to keep an ID in another slot needs a case here, or the entity
    // it named would keep a count after the property let go of it.
    switch (type) {
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
        // The store counted a ply 0's material (the property's own) while it was a ply.
        if (Prop_LinearType(old.propType) == ELEM_LAMINATE && Prop_PlyShift(old)) lower(DBT_MATERIAL, old.material);
        for (int32_t m : old.materialSlot) lower(DBT_MATERIAL, m);
        break;
    case ELEM_LINK:
    case ELEM_MASS:
    case ELEM_CONTACT_PAIR:
        for (int32_t m : old.materialSlot) lower(DBT_MATERIAL, m);
        break;
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
        // A PLATE slot can hold -1 or 0, which are choices of the combo and name no material (see
        // ShowPlateSlot), so the IDs from 1 up are released.
        for (int32_t m : old.materialSlot)
            if (m >= 1) lower(DBT_MATERIAL, m);
        lower(DBT_MATERIAL, old.material);
        break;
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP:
    case ELEM_PLOT_ONLY:
    case ELEM_MASS_MATRIX:
    case ELEM_RIGID:
    case ELEM_STIFFNESS_MATRIX:
    case ELEM_PLOT_PLANAR:
    case ELEM_SLIDE_LINE: break;
    default: lower(DBT_MATERIAL, old.material); break;
    }
    switch (type) {
    case ELEM_GAP:
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
    case ELEM_MASS:
    case ELEM_MASS_MATRIX:
    case ELEM_SLIDE_LINE: lower(DBT_CSYS, old.csys); break;
    default: break;
    }
    // Function IDs sit in the value array as doubles: ReadLink fills value[41] and the thermal
    // MASS page fills value[20].
    switch (type) {
    case ELEM_LINK: lower(DBT_FUNCTION, Vec_Round(old.value[41])); break;
    case ELEM_MASS: lower(DBT_FUNCTION, Vec_Round(old.value[20])); break;
    case ELEM_CONTACT_PAIR:
        for (int32_t k : {46, 53, 104, 105, 106, 107}) lower(DBT_FUNCTION, Vec_Round(old.value[k]));
        break;
    default: break;
    }
}

// Types agree when their linear twins are the same.
bool Agree(int32_t a, int32_t b) { return Prop_LinearType(a) == Prop_LinearType(b); }

void LoadPropertyFromLibrary(HWND page)
{
    if (!g_prop.hooksSet || g_prop.hooks.read == nullptr) return;
    // The entry goes into a local record first, so a read that returns false leaves the working
    // record and the page as they were.
    PropertyRecord entry{};
    int32_t carried = 0;
    if (!g_prop.hooks.read(page, Prop_ActiveType(), &entry, &carried)) return;
    // The counts tell what in this model uses the property, which a library entry cannot know.
    // They are carried into the entry before it replaces the working record.
    std::memcpy(entry.refCount, PropState().rec.refCount, sizeof entry.refCount);
    PropState().rec = entry;
    // A new property takes over the ID the entry carried. While editing, the ID names the stored
    // record and must stay.
    if (!PropState().editing && carried > 0) PropState().id = carried;
    Prop_ShowValues(page, PropState().id, &PropState().rec, 1);
}

void SavePropertyToLibrary(HWND page)
{
    // The checked read brings the page into the working record first; when a field is refused,
    // nothing is written to the library.
    if (!Prop_ReadValues(page, &PropState().id, &PropState().rec, true)) return;
    // The title in the record need not end with a zero byte. The buffer is one byte longer and
    // starts zeroed, so even a full title is terminated.
    char title[sizeof PropState().rec.title + 1] = "";
    std::memcpy(title, PropState().rec.title, sizeof PropState().rec.title);
    Txt_Trim(title);
    if (title[0] == '\0') {
        char name[21];
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UNTITLED_ENTITY, Entities_TypeName(DBT_PROPERTY, name));
        Dlg_RequestFocus(page, IDC_PROP_TITLE);
        return;
    }
    if (g_prop.hooksSet && g_prop.hooks.write != nullptr) g_prop.hooks.write(&PropState().rec);
}

void CopyProperty(HWND page)
{
    const int32_t from = Dlg_SelectEntity(page, DBT_PROPERTY, MSG_SELECT_TO_COPY, 0, 0, 1);
    if (from < 1) return;
    PropertyRecord src{};
    int32_t at = from;
    if (!Db_Read(at, &src)) return;
    const int32_t active = Prop_ActiveType();
    // Msg_Ask gives 1 for Yes, and another answer leaves the page untouched. Linear and parabolic
    // twins agree, so copying between them asks nothing.
    if (!Agree(src.propType, active) && Msg_Ask(MB_YESNO, MSG_PROP_TYPES_DISAGREE) != 1) return;
    std::memcpy(src.refCount, PropState().rec.refCount, sizeof src.refCount);
    if (IsBarLike(active) && IsBarLike(src.propType)) {
        // The copy gets its own outline records: deleting one property never touches the other's.
        src.value[V_OUTLINE_SET] = Sect_CopyOutlineSet(Vec_Round(src.value[V_OUTLINE_SET]));
    } else if (!IsBarLike(active) && IsBarLike(src.propType)) {
        // Keeping the source's set number here would make two properties name the same outline
        // records, so the reference is cut.
        src.optionB = 0;
        src.value[V_OUTLINE_SET] = 0.0;
    }
    // The page shows the active type; an editing page keeps it.
    if (!PropState().editing) Prop_SetActiveType(src.propType);
    src.propType = Prop_ActiveType();
    PropState().rec = src;
    Prop_ShowValues(page, PropState().id, &PropState().rec, 1);
}

void RunTypeButton(HWND page)
{
    // Prop_ReadValues picks its fields by the active type, while the open page still has the
    // controls of the old one. The old type is therefore put back for the read and the new one set
    // after it. The read is unchecked and its result ignored: if a field is refused, the record
    // keeps its earlier values and the page still reopens.
    const int32_t old = Prop_ActiveType();
    if (!Prop_ChooseType(page)) return;
    const int32_t now = Prop_ActiveType();
    Prop_SetActiveType(old);
    Prop_ReadValues(page, &PropState().id, &PropState().rec, false);
    Prop_SetActiveType(now);
    // This result makes the loop in Prop_CreateEditCmd open the page of the new type on the same
    // working record.
    Win_EndDialog(page, DLG_REOPEN);
}

void InitTypeDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    const int32_t active = Prop_ActiveType();
    // A parabolic type is shown as the radio of its linear twin plus the check box, so the radio
    // is found from the linear type and the box from the difference between the two.
    const int32_t linear = Prop_LinearType(active);
    if (linear >= 1 && linear < ELEM_TYPE_COUNT)
        Win_CheckRadioButton(dlg, IDC_TYPE_RADIO + 1, IDC_TYPE_RADIO + ELEM_TYPE_COUNT - 1, IDC_TYPE_RADIO + linear);
    const bool planar = IsPlanarOrSolidType(linear);
    Win_CheckDlgButton(dlg, IDC_PARABOLIC, planar && active != linear ? 1 : 0);
    Dlg_Enable(dlg, IDC_PARABOLIC, planar);
    Dlg_Enable(dlg, IDC_ORIENTATION, Oriented(linear));
    if (g_prop.settings.KzwEdition) {
        Dlg_Enable(dlg, IDC_TYPE_RADIO + ELEM_LINK, false);
        Dlg_Enable(dlg, IDC_TYPE_RADIO + ELEM_STIFFNESS_MATRIX, false);
    }
}

int32_t CheckedType(HWND dlg)
{
    for (int32_t t = 1; t < ELEM_TYPE_COUNT; ++t) {
        // Both type dialogs use this code, so a radio the template lacks is skipped. The result is
        // 0 when none is checked, and ApplyChosenType then leaves the active type alone.
        const HWND c = Win_GetDlgItem(dlg, IDC_TYPE_RADIO + t);
        if (c != 0 && Win_IsDlgButtonChecked(dlg, IDC_TYPE_RADIO + t)) return t;
    }
    return 0;
}

void ApplyChosenType(HWND dlg)
{
    const int32_t t = CheckedType(dlg);
    if (t == 0) return;
    // A parabolic type is its linear type plus 1. TypeRadioChosen clears the box for a type
    // without a twin, so the 1 is not added there.
    Prop_SetActiveType(t + (Win_IsDlgButtonChecked(dlg, IDC_PARABOLIC) ? 1 : 0));
}

void TypeRadioChosen(HWND dlg, int32_t t)
{
    // In the planar and solid range the linear types have the odd numbers, so an even number does
    // not offer the parabolic box.
    const bool planar = IsPlanarOrSolidType(t) && t % 2 == 1;
    if (!planar) Win_CheckDlgButton(dlg, IDC_PARABOLIC, 0);
    Dlg_Enable(dlg, IDC_PARABOLIC, planar);
    Dlg_Enable(dlg, IDC_ORIENTATION, planar && t != ELEM_SOLID);
}

// A new property of type: an id of 1 or more that names none is proposed as its ID.
void SetNewRecord(int32_t type, int32_t id)
{
    ModelHeader* h = ModelHead();
    PropertyRecord& r = PropState().rec;
    r = PropertyRecord{};
    // Zero would not do for these options: the DOF SPRING radios stand for 1 to 6, and a SPRING
    // with optionB 0 would open on its second radio.
    if (type == ELEM_SPRING) r.optionB = 1;
    if (type == ELEM_DOF_SPRING) r.optionC = r.optionD = 1;
    r.layer = h->activeId[DBT_LAYER] > 0 ? h->activeId[DBT_LAYER] : 1;
    r.color = h->defaultColor[DBT_PROPERTY];
    r.material = h->activeId[DBT_MATERIAL];
    if (!Db_RecordExists(DBT_MATERIAL, SET_MAIN, r.material)) {
        // No active material the model holds: the first one it holds, never a material 0 that is
        // none (a model of one material starts on it).
        const int32_t first = Db_NextId(0, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        r.material = Id_IsNone(first) ? 0 : first;
    }
    r.csys = h->activeId[DBT_CSYS];
    r.propType = type;
    const int32_t next = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    // An id out of range, such as the -1 from Prop_ActivateCmd, is replaced by the ID that
    // Db_NextId found, or by ID_MIN when it found none.
    PropState().id = id >= ID_MIN && id <= ID_MAX ? id : Id_IsNone(next) ? ID_MIN : next;
}

}  // namespace

PropEditSettings& Prop_EditSettings() { return g_prop.settings; }
PropEditState& Prop_EditState() { return g_prop.state; }

void Prop_SetLibraryHooks(const PropLibraryHooks* hooks)
{
    g_prop.hooksSet = hooks != nullptr;
    // The table is copied, so the caller's struct need not outlive the call. A null pointer also
    // clears the pointers set earlier.
    g_prop.hooks = hooks != nullptr ? *hooks : PropLibraryHooks{};
}

int32_t Prop_ActiveType() { return ModelHead()->defaultSubKind[DBT_ELEMENT]; }
// The type is one byte in the model header, so a change made here outlasts the command that made
// it. Code that needs another type for a while saves the old one and sets it back.
void Prop_SetActiveType(int32_t type) { ModelHead()->defaultSubKind[DBT_ELEMENT] = static_cast<uint8_t>(type); }

int32_t Prop_PageOfType(int32_t type, int32_t thermOnly)
{
    // Reducing to the linear type first gives both twins one page. Page 76 serves four planar
    // types, which EnablePlatePage later tells apart by the active type. Thermal-only mode changes
    // the page for MASS and CONTACT PAIR and for no other type.
    switch (Prop_LinearType(type)) {
    case ELEM_ROD: return 68;
    case ELEM_BAR: return 66;
    case ELEM_TUBE: return 72;
    case ELEM_LINK: return 73;
    case ELEM_BEAM: return 74;
    case ELEM_SPRING: return 71;
    case ELEM_DOF_SPRING: return 79;
    case ELEM_CURVED_BEAM: return 67;
    case ELEM_GAP: return 183;
    case ELEM_SHEAR: return 69;
    case ELEM_MEMBRANE:
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE:
    case ELEM_PLANE_STRAIN: return 76;
    case ELEM_LAMINATE: return 184;
    case ELEM_SOLID: return 70;
    case ELEM_MASS: return thermOnly == 2 ? 410 : 75;
    case ELEM_MASS_MATRIX:
    case ELEM_STIFFNESS_MATRIX: return 185;
    case ELEM_CURVED_TUBE: return 228;
    case ELEM_SLIDE_LINE: return 274;
    case ELEM_CONTACT_PAIR: return thermOnly == 2 ? 409 : 399;
    default: return 77;
    }
}

bool Prop_ChooseType(HWND owner)
{
    // The change is judged by comparing types, not by the dialog's result: the formulation button
    // applies the chosen radio before OK, so the type can differ even after Cancel. OK on the same
    // type counts as no change.
    const int32_t before = Prop_ActiveType();
    const int32_t dialog = g_prop.settings.ThermOnly == 2 ? PROP_DLG_TYPE_THERMAL : PROP_DLG_TYPE;
    Dlg_Modal(owner, dialog, Prop_TypeDlgProc);
    return Prop_ActiveType() != before;
}

intptr_t Prop_TypeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitTypeDialog(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t control = LOWORD(w);
        if (control == IDOK) {
            ApplyChosenType(dlg);
            Win_EndDialog(dlg, IDOK);
        } else if (control == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (control == IDC_FORMULATION) {
            ApplyChosenType(dlg);
            Win_ShowWindow(dlg, SW_HIDE);
            Prop_FormulationDialog(dlg);
            Win_ShowWindow(dlg, SW_SHOWNORMAL);
        } else if (control == IDC_ORIENTATION) {
            Elem_MaterialOrientationDlg(dlg);
        } else if (control > IDC_TYPE_RADIO && control < IDC_TYPE_RADIO + ELEM_TYPE_COUNT) {
            TypeRadioChosen(dlg, control - IDC_TYPE_RADIO);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return 0;
    }
}

intptr_t Prop_ValuesPageProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Prop_SetPageTitle(dlg, Prop_ActiveType());
        Prop_ShowValues(dlg, PropState().id, &PropState().rec, PropState().firstPly > 0 ? PropState().firstPly : 1);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t control = LOWORD(w);
        // HIWORD is the notification code and LOWORD the control. A focus change is no command, so
        // it ends here and does not reach the switch below.
        if (HIWORD(w) == EN_SETFOCUS) {
            Prop_PlyRowFocused(dlg, control);
            return 1;
        }
        switch (control) {
        case IDOK:
            // A refused read leaves the page open, with the working record as it was, so that the
            // user can correct the field.
            if (Prop_ReadValues(dlg, &PropState().id, &PropState().rec, true)) Win_EndDialog(dlg, IDOK);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        case IDC_PROP_TYPE: RunTypeButton(dlg); break;
        case IDC_PROP_PALETTE: {
            int32_t color = 0;
            Dlg_GetInt(dlg, IDC_PROP_COLOR, &color);
            Dlg_SetInt(dlg, IDC_PROP_COLOR, Color_Pick(dlg, static_cast<uint16_t>(color)));
            break;
        }
        case IDC_PROP_LOAD: LoadPropertyFromLibrary(dlg); break;
        case IDC_PROP_SAVE: SavePropertyToLibrary(dlg); break;
        case IDC_PROP_COPY: CopyProperty(dlg); break;
        case IDC_SHAPE:
            Win_ShowWindow(dlg, SW_HIDE);
            Section_DefineCmd(dlg);
            Win_ShowWindow(dlg, SW_SHOW);
            break;
        default: Prop_PageCommand(dlg, control); break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg) && Win_IsWindowVisible(dlg)) {
            // The read gets a copy of the ID that is dropped afterwards, so this request can
            // refresh the working record but leaves the stored ID alone.
            int32_t id = PropState().id;
            PropertyRecord scratch = PropState().rec;
            if (Prop_ReadValues(dlg, &id, &scratch, false)) PropState().rec = scratch;
        }
        return 1;
    default: return 0;
    }
}

bool Prop_CreateEditCmd(HWND window, int32_t id, int32_t* storedId)
{
    PropEditState& s = PropState();
    Prop_ClearContactBlock();
    s = PropEditState{};
    s.firstPly = 1;
    int32_t at = id;
    if (id > 0 && Db_Read(at, &s.rec)) {
        s.id = id;
        s.editing = true;
        s.old = s.rec;
        // The type comes from the record, since the page, its fields and the final propType all
        // follow the active type.
        Prop_SetActiveType(s.rec.propType & 0xFF);
        // The outline has records of its own, so s.old could not bring it back after a cancel. A
        // second set is made before the page opens; it stays 0 for types without an outline.
        s.outlineBackup = Sect_CopyOutlineSet(OutlineSet(s.rec));
    } else {
        SetNewRecord(Prop_ActiveType(), id);
    }
    intptr_t end = IDCANCEL;
    // One pass per page: the type button ends the page with DLG_REOPEN and the next pass opens the
    // page of the type now active. Another result leaves the loop.
    for (;;) {
        const int32_t type = Prop_ActiveType();
        // Slots filled for another type, such as the materials of a LINK, would appear as plies of
        // the new LAMINATE.
        if (!s.editing && Prop_LinearType(type) == ELEM_LAMINATE)
            std::memset(s.rec.materialSlot, 0, sizeof s.rec.materialSlot);
        end = Dlg_Modal(window, Prop_PageOfType(type, g_prop.settings.ThermOnly), Prop_ValuesPageProc);
        if (end != DLG_REOPEN) break;
    }
    ModelHeader* h = ModelHead();
    if (end == IDOK) {
        s.rec.propType = Prop_ActiveType();
        // References are lowered and defaults changed after the store succeeded, so a refused
        // store leaves both as they were.
        if (Prop_Store(s.id, &s.rec, !s.editing)) {
            if (storedId != nullptr) *storedId = s.id;
            if (s.editing) {
                ReleaseOld(s.old, s.rec.propType);
            } else {
                // SetNewRecord starts the next new property from these values.
                h->activeId[DBT_LAYER] = s.rec.layer;
                Db_EnsureLayer(s.rec.layer);
                h->defaultColor[DBT_PROPERTY] = s.rec.color;
                h->activeId[DBT_MATERIAL] = s.rec.material;
                h->activeId[DBT_CSYS] = s.rec.csys;
            }
        } else if (s.editing || !(s.rec.propType == ELEM_PLOT_ONLY || s.rec.propType == ELEM_RIGID ||
                                  s.rec.propType == ELEM_PLOT_PLANAR)) {
            // No question was asked, so the write failed: report it. A No to the question is the
            // user's own answer and needs no message.
            char what[48], name[21];
            std::snprintf(what, sizeof what, "%s %ld", Entities_TypeName(DBT_PROPERTY, name), static_cast<long>(s.id));
            Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, what);
        }
    }
    PropertyRecord active{};
    at = h->activeId[DBT_PROPERTY];
    // Keeps the rule that the active property has the active type. It falls to 0 when its record
    // cannot be read or its type differs, for example after a property of another type was
    // created.
    if (at != 0 && (!Db_Read(at, &active) || (active.propType & 0xFF) != Prop_ActiveType()))
        h->activeId[DBT_PROPERTY] = 0;
    if (s.outlineBackup != 0) {
        // Without OK the saved outline goes back to the property. The backup set itself is deleted
        // in both cases, or it would stay in the model with no owner.
        if (end != IDOK) {
            if (OutlineSet(s.old) != 0) Sect_ReplaceOutline(s.outlineBackup, s.id, false);
        }
        Sect_DeleteOutline(s.outlineBackup);
        s.outlineBackup = 0;
    }
    return end == IDOK;
}

bool Prop_EditCmd(HWND window)
{
    const int32_t type = Prop_ActiveType();
    std::vector<int32_t> ids;
    bool ok = CmdInput_SelectEntities(window, DBT_PROPERTY, TITLE_SELECT_TO_EDIT, &ids) >= 1 && !ids.empty();
    if (ok) {
        std::sort(ids.begin(), ids.end());
        for (int32_t id : ids)
            if (!Prop_CreateEditCmd(window, id, nullptr)) {
                ok = false;
                break;
            }
    }
    // Each edit makes its property's type the active one, so the earlier type is set back here,
    // also when the loop stopped early.
    Prop_SetActiveType(type);
    return ok;
}

bool Prop_DefineContactCmd(HWND window, int32_t id, int32_t* storedId)
{
    const int32_t type = Prop_ActiveType();
    Prop_SetActiveType(ELEM_CONTACT_PAIR);
    const bool ok = Prop_CreateEditCmd(window, id, storedId);
    Prop_SetActiveType(type);
    return ok;
}

bool Prop_ActivateCmd(HWND window, bool createNew)
{
    ModelHeader* h = ModelHead();
    int32_t chosen = 0;
    if (createNew || h->recordCount[DBT_PROPERTY] < 1) {
        // Prop_CreateEditCmd returns true after OK even if the store refused, but then does not
        // write chosen. The 0 it started with shows that there is nothing to activate.
        if (!Prop_CreateEditCmd(window, -1, &chosen) || chosen < 1) return false;
    } else {
        chosen = Dlg_SelectEntity(window, DBT_PROPERTY, STR_ACTIVATE, 0, h->activeId[DBT_PROPERTY], 1);
        if (chosen < 1) return false;
    }
    PropertyRecord r{};
    int32_t at = chosen;
    if (!Db_Read(at, &r)) return false;
    h->activeId[DBT_PROPERTY] = chosen;
    // Property and type are set together, because Prop_CreateEditCmd drops an active property
    // whose type is not the active one.
    Prop_SetActiveType(r.propType & 0xFF);
    return true;
}

void Prop_EditReset() { g_prop = PropEditModule{}; }
