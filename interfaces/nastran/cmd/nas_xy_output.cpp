// The XY output requests of random and response-spectrum decks: dialogs 300 and 390 "NASTRAN
// Output for Random Analysis" and 361 "NASTRAN Output for Response Spectrum Analysis", the newer
// random form question, and the OUTPUT(XYOUT) lines for the nodes and elements the user selects.
#include <cstdint>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/cmd/nas_step_dlg.h"
#include "interfaces/nastran/nastran_writer.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t STR_SELECT_FOR_OUTPUT = 28189;  // " - Select %s(s) to Select for Output"
constexpr int32_t ASK_RANDOM_FORM = 28190;
constexpr int32_t XY_CATEGORY_PLAIN = 23;
constexpr int32_t IDC_SUMMARY = 13050;
constexpr int32_t IDC_XY_PLOT = 13001;
constexpr int32_t IDC_NODAL = 14001;
constexpr int32_t IDC_ELEMENTAL = 14101;
// Control ids are local to a dialog, so 14001 can be the nodal group's first button in the random
// form and the absolute button in the spectrum dialog.
constexpr int32_t IDC_ABSOLUTE = 14001;
constexpr int32_t IDC_RELATIVE = 14002;
// Scratch set numbers, used under both DBT_ID_RANGES and DBT_ID_BITS. The random and spectrum
// requests share them, so each request deletes its lists before it returns.
constexpr int32_t XY_NODE_LIST = 2;
constexpr int32_t XY_ELEMENT_LIST = 3;

const char* const COMPONENTS[] = {"T1", "T2", "T3", "R1", "R2", "R3"};

// Fills the list under both id types, as ranges and as bits; the line writers walk the bits.
// Callers take a result above zero as "something was selected".
int32_t Select(HWND owner, int32_t type, int32_t list)
{
    return Dlg_SelectEntities(owner, SEL_MODE_IDS, GRULE_NONE, XY_CATEGORY_PLAIN, type, STR_SELECT_FOR_OUTPUT,
                              DBT_ID_RANGES, list, 1, DBT_ID_BITS, list, 1, 1);
}

void DeleteLists(int32_t list)
{
    Db_DeleteSet(DBT_ID_RANGES, list);
    Db_DeleteSet(DBT_ID_BITS, list);
}

// The stress item code of a random XY request box for an element type; 0 when the element has none.
int32_t StressItem(int32_t box, int32_t elemType, bool vyr)
{
    const bool planar = (elemType >= 13 && elemType <= 22) || elemType == 32;
    // Among the planar types 14 to 22 the even numbers are the parabolic ones, whose items start
    // two further on outside the VYR dialect.
    const bool parabolic = elemType >= 14 && elemType <= 22 && elemType % 2 == 0;
    if (box == 12) return elemType == 6 ? 2 : 0;
    if (box == 13 || box == 14) return elemType == 1 ? (box == 13 ? 2 : 4) : 0;
    if (box >= 15 && box <= 23) {
        if (elemType != 2) return 0;
        // Boxes 15 to 23 are three runs: one single item, four from box 16 and four from box 20.
        // Box 17 gives 2 + 1 = 3, or 5 for VYR; box 20 gives 12, or 14 for VYR.
        if (box == 15) return vyr ? 8 : 6;
        if (box <= 19) return (vyr ? 4 : 2) + (box - 16);
        return (vyr ? 14 : 12) + (box - 20);
    }
    if (box >= 24 && box <= 31) {
        if (elemType != 5) return 0;
        // The second four boxes repeat the first four with items 100 higher: box 25 gives 5 and
        // box 29 gives 105.
        return box <= 27 ? 4 + (box - 24) : 104 + (box - 28);
    }
    if (box >= 32 && box <= 37) {
        if (!planar) return 0;
        // Three components on each of two faces, two items apart. Box 36 on type 14 has k = 1 and
        // is on top, so it gives 10 + 2 + 2 = 14, while VYR gives 11 + 2 = 13.
        const int32_t k = (box - 32) % 3;
        const bool top = box >= 35;
        if (vyr) return (top ? 11 : 4) + 2 * k;
        return (top ? 10 : 3) + (parabolic ? 2 : 0) + 2 * k;
    }
    if (box >= 38 && box <= 43) return (elemType == 25 || elemType == 26) ? (vyr ? 9 : 6) + (box - 38) : 0;
    if (box >= 44 && box <= 47) {
        if (elemType != 23 && elemType != 24) return 0;
        // VYR numbers these items consecutively, the others in steps of two: box 46 gives 4 for
        // VYR and 3 + 4 = 7 otherwise.
        return vyr ? 2 + (box - 44) : 3 + 2 * (box - 44);
    }
    return 0;
}

}  // namespace

// Boxes 0 to 11 are nodal, six displacement then six acceleration components; higher boxes are
// element stresses. Box 8 on node 120 prints "ACCELERATION PSDF / 120(T3)", or "(T3RM)" for VYR.
// The walk starts from -1 so that the first id of the list is included.
void Nas_WriteRandomXyLines(int32_t box, int32_t listSet)
{
    const NastranWriterState* s = Nas_State();
    const bool vyr = s->programCode == PROG_VYR_NASTRAN;
    const char* verb = s->randomPeak ? "XYPEAK" : "XYPRINT";
    for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, listSet, id)) {
        if (box < 12) {
            Nas_Printf("  %s %s PSDF / %ld(%s%s)\n", verb, box < 6 ? "DISPLACEMENT" : "ACCELERATION",
                       static_cast<long>(id), COMPONENTS[box % 6], vyr ? "RM" : "");
            continue;
        }
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        const int32_t item = StressItem(box, e.elemType, vyr);
        // A mixed selection is allowed: elements whose type has no item for this box are passed
        // over without a line.
        if (item != 0) Nas_Printf("  %s STRESS PSDF / %ld(%i)\n", verb, static_cast<long>(id), item);
    }
}

// Both selections are made before anything is printed, so the OUTPUT(XYOUT) heading appears only
// when at least one of them holds something. Nodes are asked for only if a box below 12 is
// checked, elements only if a higher one is.
void Nas_WriteRandomXyOutput(HWND parent)
{
    const NastranWriterState* s = Nas_State();
    bool nodal = false, elemental = false;
    for (int32_t i = 0; i < 48; ++i)
        if (s->randomXyFlags[i]) (i < 12 ? nodal : elemental) = true;
    int32_t selected = 0;
    if (nodal && Select(parent, DBT_NODE, XY_NODE_LIST) > 0) ++selected;
    if (elemental && Select(parent, DBT_ELEMENT, XY_ELEMENT_LIST) > 0) ++selected;
    if (selected > 0) {
        Nas_Printf("OUTPUT(XYOUT)\n");
        // A box whose list is empty prints nothing, so one selection without the other still
        // works.
        for (int32_t i = 0; i < 48; ++i)
            if (s->randomXyFlags[i]) Nas_WriteRandomXyLines(i, i < 12 ? XY_NODE_LIST : XY_ELEMENT_LIST);
    }
    DeleteLists(XY_NODE_LIST);
    DeleteLists(XY_ELEMENT_LIST);
}

// The 18 boxes are three quantities of six components. Box 13 is ACCELERATION with 13 % 6 = 1, so
// T2, printed as "T2RM" for absolute output and "T2IP" for relative.
void Nas_WriteSpectrumXyLines(int32_t box, int32_t listSet)
{
    const NastranWriterState* s = Nas_State();
    const char* quantity = box < 6 ? "DISPLACEMENT" : box < 12 ? "VELOCITY" : "ACCELERATION";
    for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, listSet, id))
        Nas_Printf("  XYPRINT %s SPECTRAL 1 / %ld(%s%s)\n", quantity, static_cast<long>(id), COMPONENTS[box % 6],
                   s->spectrumAbsolute ? "RM" : "IP");
}

void Nas_WriteSpectrumXyOutput(HWND parent)
{
    const NastranWriterState* s = Nas_State();
    bool any = false;
    for (uint8_t f : s->spectrumXyFlags) any = any || f;
    // With no box checked the test stops early and the user is not asked for nodes.
    if (any && Select(parent, DBT_NODE, XY_NODE_LIST) > 0) {
        Nas_Printf("OUTPUT(XYOUT)\n");
        for (int32_t i = 0; i < 18; ++i)
            if (s->spectrumXyFlags[i]) Nas_WriteSpectrumXyLines(i, XY_NODE_LIST);
        // The nodes stay selected for the bulk data.
        for (int32_t id = IdList_Next(DBT_ID_BITS, XY_NODE_LIST, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, XY_NODE_LIST, id))
            IdList_Add(DBT_ID_BITS, SET_MAIN, id);
    }
    // Must follow the copy into SET_MAIN above, which reads this list.
    DeleteLists(XY_NODE_LIST);
}

namespace {

// Shared message handling of the three output dialogs. Each passes a captureless lambda as store,
// which copies the controls into the writer state; OK closes the dialog only if store returns
// true, and Cancel closes it without storing.
intptr_t FinishCommand(HWND dlg, UINT msg, WPARAM w, LPARAM l, bool (*store)(HWND))
{
    switch (msg) {
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (store(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool KzwOrJel()
{
    const int32_t code = Nas_State()->programCode;
    return code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN;
}

}  // namespace

intptr_t Nas_RandomOutputDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        // The peak summary box is offered only for KZW and JEL; the store step below applies the
        // same test and leaves randomPeak alone for other dialects.
        if (!KzwOrJel()) Dlg_ShowEnable(dlg, IDC_SUMMARY, false);
        return 0;
    }
    return FinishCommand(dlg, msg, w, l, [](HWND d) {
        NastranWriterState* s = Nas_State();
        // Control 13001 + i sets flag i, and that index is the box number the line writers and
        // StressItem expect. Reordering the controls would therefore change the requested items.
        for (int32_t i = 0; i < 48; ++i) s->randomXyFlags[i] = Win_IsChecked(d, 13001 + i) ? 1 : 0;
        if (KzwOrJel()) s->randomPeak = Win_IsChecked(d, IDC_SUMMARY) ? 1 : 0;
        return true;
    });
}

intptr_t Nas_RandomOutputFormDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        // Each group is four consecutive ids and starts on its last button.
        Win_CheckRadioButton(dlg, IDC_NODAL, IDC_NODAL + 3, IDC_NODAL + 3);
        Win_CheckRadioButton(dlg, IDC_ELEMENTAL, IDC_ELEMENTAL + 3, IDC_ELEMENTAL + 3);
        return 0;
    }
    return FinishCommand(dlg, msg, w, l, [](HWND d) {
        NastranWriterState* s = Nas_State();
        s->randomNodalOutput = Dlg_GetRadio(d, IDC_NODAL, IDC_NODAL + 3, 3);
        s->randomElemOutput = Dlg_GetRadio(d, IDC_ELEMENTAL, IDC_ELEMENTAL + 3, 3);
        s->randomXyPlot = Win_IsChecked(d, IDC_XY_PLOT) ? 1 : 0;
        return true;
    });
}

intptr_t Nas_SpectrumOutputDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        // Absolute output is the initial choice.
        Win_CheckRadioButton(dlg, IDC_ABSOLUTE, IDC_RELATIVE, IDC_ABSOLUTE);
        return 0;
    }
    return FinishCommand(dlg, msg, w, l, [](HWND d) {
        NastranWriterState* s = Nas_State();
        for (int32_t i = 0; i < 18; ++i) s->spectrumXyFlags[i] = Win_IsChecked(d, 13001 + i) ? 1 : 0;
        s->spectrumAbsolute = Win_IsChecked(d, IDC_ABSOLUTE) ? 1 : 0;
        return true;
    });
}

// Relies on the dialect and analysis type already being in the state; for other combinations
// randomNewForm keeps its value.
void Nas_AskRandomForm(HWND parent)
{
    NastranWriterState* s = Nas_State();
    if (s->programCode != PROG_KZW_NASTRAN || s->analysisType != ATYPE_RANDOM) return;
    // The KZW edition is not asked and keeps to the older form.
    if (Nas_KzwEdition()) {
        s->randomNewForm = 0;
        return;
    }
    s->randomNewForm = Msg_Ask(MB_YESNO, ASK_RANDOM_FORM) == 1 ? 1 : 0;
    // The dialog's result is not examined: cancelling it leaves randomNewForm set and the form's
    // other settings as they were.
    if (s->randomNewForm) Dlg_Modal(parent, NAS_IDD_RANDOM_FORM, Nas_RandomOutputFormDlgProc);
}
