// Dialog 397 on the formulation word of the active element type: the DYNA and ABAQUS/MARC choices
// and the option boxes of each family of types.
#include "entities/elements/cmd/elem_formulation_dlg.h"

#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "core/records/element_record.h"
#include "entities/elements/elem_store.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Edits the formulation word of the active element type through one dialog that a table adapts to
// the type's family. Prop_FormulationDialog finds the table row and keeps it in s_row, which must
// be set before the dialog starts because the handlers take no other argument for it. On opening,
// the stored word is unpacked into the lists and boxes; on OK they are packed into a new word,
// stored for the linear type and its twin. The DYNA choice lies in bits 0 to 12 and the boxes in
// bits 20 to 22. A type without a row gets the same dialog with its controls disabled.
constexpr int32_t DLG_FORMULATION = 397, IDC_DYNA_GROUP = 16000, IDC_ABAQUS_GROUP = 16001, IDC_FORM_DYNA = 19000;
constexpr int32_t IDC_FORM_ABAQUS = 19001, IDC_BOX_FIRST = 13001;
constexpr int32_t BIT_BOX_FIRST = 20;

// One row per family of types: its lists (string IDs), defaults, boxes and relabelling.
struct FormulationRow {
    // The dialog shows the word of linear even when the active type is the twin; OK then
    // overwrites the words of both.
    int32_t linear, twin;  // the types the row stores into (twin 0: none)
    int32_t dynaCount;     // 0: DYNA list disabled
    const int32_t* dynaText;
    // Counted from 1, like the choices; it is shown when the stored word has no DYNA bit or one
    // beyond the list.
    int32_t dynaDefault;
    // The line for no choice is not counted: it is added ahead of these texts as choice 0.
    int32_t abaqusCount;  // -1: ABAQUS/MARC list disabled
    const int32_t* abaqusText;
    // Which of the boxes 13001 to 13003 the family uses; box k is kept in bit 20 + k.
    bool boxes[3];
    int32_t boxLabel[3];  // 0: keep the resource text
    int32_t groupLabel;   // 0: keep
    bool groupOnly;       // ROD, TUBE: the group enabled with box 13001 only
};

// The position in these lists is part of the stored data: entry k is choice k + 1, and a DYNA
// choice is stored as bit k. Inserting or reordering entries would change the meaning of words
// already stored.
constexpr int32_t BEAM_DYNA[] = {26060, 26061, 26062, 26063, 26064, 26065, 26066, 26067, 26068};
constexpr int32_t BEAM_ABQ[] = {26042, 26069};
constexpr int32_t MEMB_DYNA[] = {26070, 26071};
constexpr int32_t MEMB_ABQ[] = {26042, 26043};
constexpr int32_t PLATE_DYNA[] = {26046, 26047, 26048, 26049, 26050, 26051, 26052, 26053, 26054, 26055};
constexpr int32_t PLATE_ABQ[] = {26042, 26043, 26056};
constexpr int32_t PSTRAIN_DYNA[] = {20427, 26059};
constexpr int32_t BENDING_ABQ[] = {26042, 26043, 26044};
constexpr int32_t AXI_DYNA[] = {26057, 26058};
constexpr int32_t SOLID_DYNA[] = {26029, 26030, 26031, 26032, 26033, 26034, 26035,
                                  26036, 26037, 26038, 26039, 26040, 26041};
constexpr int32_t SOLID_ABQ[] = {26042, 26043, 26044, 26045};
constexpr int32_t RIGID_ABQ[] = {26072, 26073, 26074, 26075, 26076, 26077, 26078, 26079, 26080,
                                 26081, 26082, 26083, 26084, 26085, 26263, 26264, 26265, 26266};

// The counts in a row are the loop bounds over its text arrays, so a count must change together
// with its array.
const FormulationRow ROWS[] = {
    {ELEM_ROD, 0, 0, nullptr, 0, -1, nullptr, {true, false, false}, {}, 0, true},
    {ELEM_TUBE, 0, 0, nullptr, 0, -1, nullptr, {true, false, false}, {}, 0, true},
    {ELEM_BAR, 0, 9, BEAM_DYNA, 2, 2, BEAM_ABQ, {true, false, false}, {}, 0, false},
    {ELEM_BEAM, 0, 9, BEAM_DYNA, 2, 2, BEAM_ABQ, {true, false, false}, {}, 0, false},
    {ELEM_MEMBRANE, ELEM_MEMBRANE_PARABOLIC, 2, MEMB_DYNA, 1, 2, MEMB_ABQ, {}, {}, 0, false},
    {ELEM_PLATE,
     ELEM_PLATE_PARABOLIC,
     10,
     PLATE_DYNA,
     2,
     3,
     PLATE_ABQ,
     {true, true, false},
     {22598, 22599, 0},
     22597,
     false},
    {ELEM_LAMINATE,
     ELEM_LAMINATE_PARABOLIC,
     10,
     PLATE_DYNA,
     2,
     3,
     PLATE_ABQ,
     {true, true, false},
     {22598, 22599, 0},
     22597,
     false},
    {ELEM_PLANE_STRAIN,
     ELEM_PLANE_STRAIN_PARABOLIC,
     2,
     PSTRAIN_DYNA,
     1,
     3,
     BENDING_ABQ,
     {true, true, true},
     {0, 0, 22595},
     22596,
     false},
    {ELEM_AXISYMMETRIC,
     ELEM_AXISYMMETRIC_PARABOLIC,
     2,
     AXI_DYNA,
     1,
     3,
     BENDING_ABQ,
     {true, true, true},
     {},
     22594,
     false},
    {ELEM_SOLID, ELEM_SOLID_PARABOLIC, 13, SOLID_DYNA, 1, 4, SOLID_ABQ, {true, true, false}, {}, 0, false},
    {ELEM_RIGID, 0, 0, nullptr, 0, 18, RIGID_ABQ, {}, {}, 0, false},
};

// The highest DYNA choice OK accepts: the list's length, except PLATE and LAMINATE (12).
int32_t DynaMaximum(const FormulationRow& r)
{
    return r.linear == ELEM_PLATE || r.linear == ELEM_LAMINATE ? 12 : r.dynaCount;
}

// Null while the active type has no row. InitFormulationDialog and ReadAndStore use it without a
// test, so their callers have to keep that case away from them.
const FormulationRow* s_row;

const FormulationRow* RowOf(int32_t type)
{
    // The test of twin against 0 keeps a type number of 0 from matching the first row that has no
    // twin.
    for (const FormulationRow& r : ROWS)
        if (type == r.linear || (r.twin != 0 && type == r.twin)) return &r;
    return nullptr;
}

int32_t DecodeAbaqus(const FormulationRow& r, int32_t word)
{
    // RIGID has 18 choices, decoded with the same function that encodes them in ReadAndStore, so
    // both directions agree. The lowest choice whose bit is set wins.
    if (r.linear == ELEM_RIGID) {
        for (int32_t m = 1; m <= 18; ++m)
            if (word & Elem_AbaqusChoiceBit(m)) return m;
        return 0;
    }
    // Bits 17 to 19 are tested before bit 16, so a word with both 16 and 17 set decodes as 2. No
    // bit at all gives 0, the first line of the list.
    if (word & (1 << 17)) return 2;
    if (word & (1 << 18)) return 3;
    if (word & (1 << 19)) return 4;
    return (word & (1 << 16)) ? 1 : 0;
}

void InitFormulationDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    const FormulationRow& r = *s_row;
    const int32_t word = Elem_FormulationWord(r.linear);
    Dlg_Enable(dlg, IDC_DYNA_GROUP, r.dynaCount > 0);
    Dlg_Enable(dlg, IDC_FORM_DYNA, r.dynaCount > 0);
    // ROD and TUBE have no ABAQUS/MARC list, but their box 13001 belongs to this group, so the
    // group is enabled for them too.
    Dlg_Enable(dlg, IDC_ABAQUS_GROUP, r.abaqusCount >= 0 || r.groupOnly);
    Dlg_Enable(dlg, IDC_FORM_ABAQUS, r.abaqusCount >= 0);
    if (r.groupLabel != 0) Dlg_SetResText(dlg, IDC_ABAQUS_GROUP, r.groupLabel);
    for (int32_t k = 0; k < 3; ++k) {
        Dlg_Enable(dlg, IDC_BOX_FIRST + k, r.boxes[k]);
        if (r.boxLabel[k] != 0) Dlg_SetResText(dlg, IDC_BOX_FIRST + k, r.boxLabel[k]);
        // The RIGID word is not read for box bits here, and ReadAndStore does not write them for
        // it either. For the other families, bit 21 set checks box 13002, for example.
        if (r.linear != ELEM_RIGID) Win_CheckDlgButton(dlg, IDC_BOX_FIRST + k, (word >> (BIT_BOX_FIRST + k)) & 1);
    }
    if (r.dynaCount > 0) {
        for (int32_t k = 0; k < r.dynaCount; ++k)
            Dlg_AddListItemRes(dlg, IDC_FORM_DYNA, k + 1, r.dynaText[k], k == 0, true);
        int32_t choice = r.dynaDefault;
        // The lowest set bit decides: a word with bit 4 set gives choice 5, which is line index 4.
        // A word of 0 keeps the default.
        for (int32_t b = 0; b <= 12; ++b)
            if (word & (1 << b)) {
                choice = b + 1;
                break;
            }
        // A stored choice beyond the list would select no line. In a list of two, bit 4 gives
        // choice 5, so the default is shown instead.
        if (choice > r.dynaCount) choice = r.dynaDefault;
        // This list has no line for choice 0, so the index is one less than the choice, unlike in
        // the ABAQUS/MARC list below.
        Win_SendDlgItemMessage(dlg, IDC_FORM_DYNA, CB_SETCURSEL, static_cast<WPARAM>(choice - 1), 0);
        Dlg_ComboSelToText(dlg, IDC_FORM_DYNA);
    }
    if (r.abaqusCount >= 0) {
        // Choice 0 is always the first line, so the line index is the choice.
        const char* none = MsgStr_Find(STR_NONE_IGNORE);
        Dlg_AddListItem(dlg, IDC_FORM_ABAQUS, 0, none != nullptr ? none : "", true, true);
        for (int32_t k = 0; k < r.abaqusCount; ++k)
            Dlg_AddListItemRes(dlg, IDC_FORM_ABAQUS, k + 1, r.abaqusText[k], false, true);
        Win_SendDlgItemMessage(dlg, IDC_FORM_ABAQUS, CB_SETCURSEL, static_cast<WPARAM>(DecodeAbaqus(r, word)), 0);
        Dlg_ComboSelToText(dlg, IDC_FORM_ABAQUS);
    }
    if (r.groupOnly) Dlg_FocusControl(dlg, IDC_BOX_FIRST);
    else if (r.linear == ELEM_RIGID) Dlg_FocusControl(dlg, IDC_FORM_ABAQUS);
    else if (r.dynaCount > 0 && r.linear != ELEM_BAR && r.linear != ELEM_BEAM) Dlg_FocusControl(dlg, IDC_FORM_DYNA);
}

bool ReadAndStore(HWND dlg)
{
    const FormulationRow& r = *s_row;
    // The word is built from zero, so bits that this family's controls do not represent are
    // dropped. Nothing is stored until both lists have been accepted; a refused field returns
    // false and leaves the old words in place.
    int32_t word = 0;
    if (r.dynaCount > 0) {
        // Every type with a DYNA list stores its choice, PLANE STRAIN included, so the list reopens
        // at what was chosen.
        int32_t choice = 0;
        if (!Dlg_GetIntInRange(1, DynaMaximum(r), dlg, IDC_FORM_DYNA, &choice)) return false;
        word |= 1 << (choice - 1);
    }
    if (r.abaqusCount >= 0) {
        int32_t choice = 0;
        if (!Dlg_GetIntInRange(0, r.abaqusCount, dlg, IDC_FORM_ABAQUS, &choice)) return false;
        word |= Elem_AbaqusChoiceBit(choice);
    }
    if (r.linear != ELEM_RIGID)
        for (int32_t k = 0; k < 3; ++k)
            if (r.boxes[k] && Win_IsDlgButtonChecked(dlg, IDC_BOX_FIRST + k)) word |= 1 << (BIT_BOX_FIRST + k);
    Elem_SetFormulationWord(r.linear, word);
    if (r.twin != 0) Elem_SetFormulationWord(r.twin, word);
    return true;
}

intptr_t FormulationProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    // Returning 0 tells Windows to leave the focus alone, since the initialisation sets it itself
    // for the families other than BAR and BEAM.
    case WM_INITDIALOG: InitFormulationDialog(dlg); return 0;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            // Without a row there is nothing to read, so OK simply closes. A refused field keeps
            // the dialog open.
            if (s_row == nullptr || ReadAndStore(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t EmptyProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // The opening message has to be handled here, because FormulationProc would initialise from
    // s_row, which is null for this dialog. The other messages are passed on.
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        for (int32_t id : {IDC_DYNA_GROUP, IDC_FORM_DYNA, IDC_ABAQUS_GROUP, IDC_FORM_ABAQUS, IDC_BOX_FIRST,
                           IDC_BOX_FIRST + 1, IDC_BOX_FIRST + 2})
            Dlg_Enable(dlg, id, false);
        return 1;
    }
    return FormulationProc(dlg, msg, w, l);
}

}  // namespace

bool Prop_FormulationDialog(HWND window)
{
    // Looked up again at each call, since the active type may have changed since the last one.
    s_row = RowOf(Db_Header()->defaultSubKind[DBT_ELEMENT]);
    return Dlg_Modal(window, DLG_FORMULATION, s_row != nullptr ? FormulationProc : EmptyProc) == IDOK;
}
