// Page 392 of library material types (type 6): the fields of the chosen type's section placed on
// rows of the page, paged with Prev and Next, and Load, Copy and Save through the material library.
#include "entities/materials/cmd/matl_library_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "entities/entity_hooks.h"
#include "entities/materials/cmd/matl_edit.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "platform/ini/ini_file.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"

namespace {

// Shows and reads a material page whose fields come from the text definition of a library
// sub-type. The lines of a section are parsed into entries, and a run of them, starting at the
// page start, is laid on a fixed set of row controls. Reading parses the section again and walks
// the same run, because a row does not remember which value it holds. Sub-type and page start must
// therefore be the same when a page is read as when it was filled. The record, the ID and the
// sub-type live in the state shared with the material editor.
constexpr int32_t MSG_LIB_TYPES_DISAGREE = 15161;
constexpr int32_t IDC_COMBO = 19000, IDC_COMBO_LABEL = 17006, IDC_LIB_PREV = 12522, IDC_LIB_NEXT = 12523;
constexpr int32_t IDC_ROW_LABEL = 17010, IDC_ROW_FIELD = 10501, IDC_LIB_TYPE = 12501, IDC_LIB_PALETTE = 12502;
constexpr int32_t IDC_LIB_LOAD = 12507, IDC_LIB_COPY = 12508, IDC_LIB_SAVE = 12509, IDC_LIB_COLOR = 11501,
                  IDC_LIB_TITLE = 11401;
// The bound handed to the parser for each entry letter. The page uses the parsed index on the
// record's arrays without testing it again.
constexpr int32_t BOUND_HEADING = 50, BOUND_FUNCTION = 50, BOUND_INT = 25, BOUND_REAL = 200;

struct LibraryPageModule {
    // Index of the entry on the first row, counted from 0 after the section's name line.
    int32_t pageStart;
};
LibraryPageModule g_lib{};

MatlEditState& LibraryEditState() { return Matl_EditState(); }

// One parsed entry of a section line; kind 0 when the line cannot be shown.
struct Entry {
    char kind;
    int32_t index;
    // Can be set for 'I' and 'R' entries only; when it is false, low and high are not used.
    bool hasBounds;
    double low, high;
    std::string label;
};

// kind is set last, so a line that is empty, has an unknown letter or fails to parse comes back
// with kind 0. Such an entry still stays in the list and keeps its row, so the rows below it do
// not shift.
Entry ParseLine(const std::string& line)
{
    Entry e{0, 0, false, 0.0, 0.0, ""};
    if (line.empty()) return e;
    const char k = line[0];
    int32_t bound = 0;
    bool real = false, bounds = false;
    switch (k) {
    case 'A': bound = BOUND_HEADING; break;
    case 'F': bound = BOUND_FUNCTION; break;
    case 'I':
        bound = BOUND_INT;
        bounds = true;
        break;
    case 'R':
        bound = BOUND_REAL;
        bounds = true;
        real = true;
        break;
    default: return e;
    }
    // Parsing starts after the letter. Null bound pointers are passed for headings and functions,
    // which have no limits.
    if (!Matl_ParseLibraryEntry(line.c_str() + 1, real, bound, &e.index, bounds ? &e.hasBounds : nullptr,
                                bounds ? &e.low : nullptr, bounds ? &e.high : nullptr, &e.label))
        return e;
    e.kind = k;
    return e;
}

// The entries of the current sub-type after the name line; false when the section cannot be read.
bool SectionEntries(std::vector<Entry>* out)
{
    std::vector<char> buffer;
    // A sub-type of 0 or less is refused here because section 0 is the list of labels that
    // FillCombo reads, not a set of fields.
    if (LibraryEditState().subType <= 0 || !Matl_ReadDefLibrary(LibraryEditState().subType, false, &buffer))
        return false;
    const std::vector<std::string> lines = Matl_DefLines(buffer);
    for (size_t k = 1; k < lines.size(); ++k) out->push_back(ParseLine(lines[k]));
    return true;
}

bool ReadTitleColorLayer(HWND dlg, int32_t* id, bool finishing)
{
    // Writes straight into the shared record. The title follows only when ID, colour and layer
    // have been accepted.
    if (!Matl_ReadHead(dlg, id, &LibraryEditState().rec, finishing)) return false;
    char title[27] = "";
    Dlg_GetText(dlg, IDC_LIB_TITLE, title, sizeof title);
    // Cut before trimming, so blanks that end up at the cut are trimmed too.
    title[25] = '\0';
    Txt_Trim(title);
    std::memset(LibraryEditState().rec.title, 0, sizeof LibraryEditState().rec.title);
    std::memcpy(LibraryEditState().rec.title, title, std::strlen(title));
    return true;
}

void FillCombo(HWND dlg)
{
    std::vector<char> labels;
    Win_SendDlgItemMessage(dlg, IDC_COMBO, CB_RESETCONTENT, 0, 0);
    if (!Matl_ReadDefLibrary(0, false, &labels)) return;
    bool found = false;
    int32_t first = -1;
    for (const std::string& label : Matl_DefLines(labels)) {
        // The sub-type is the number at the start of the label; a label that begins with 12 stands
        // for sub-type 12.
        const int32_t number = std::atoi(label.c_str());
        Win_SendDlgItemMessage(dlg, IDC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        if (first < 0) first = number;
        if (number == LibraryEditState().subType && !found) {
            found = true;
            Win_SetWindowText(Win_GetDlgItem(dlg, IDC_COMBO), label.c_str());
        }
    }
    // When the current sub-type is not in the list, the first label's number replaces it in the
    // shared state. The rows depend on that number, so this function has to run before the page is
    // filled.
    if (!found && first >= 0) {
        LibraryEditState().subType = first;
        Win_SendDlgItemMessage(dlg, IDC_COMBO, CB_SETCURSEL, 0, 0);
    }
}

// Without the head, -1 is passed as the ID, so the title, colour, layer and ID fields are not
// rewritten and keep what the user has typed.
void Refill(HWND dlg, bool head) { Matl_FillLibraryPage(dlg, head ? LibraryEditState().id : -1, g_lib.pageStart); }

}  // namespace

void Matl_FillLibraryPage(HWND dlg, int32_t id, int32_t pageStart)
{
    if (id >= 0) Matl_FillHead(dlg, id, &LibraryEditState().rec);
    // The sub-type can be changed only on the first page of the section.
    Dlg_Enable(dlg, IDC_COMBO, pageStart == 0);
    Dlg_Enable(dlg, IDC_COMBO_LABEL, pageStart == 0);
    // All rows are hidden first, because the loop below skips some and may return early; otherwise
    // fields of the previous page would stay visible.
    for (int32_t r = 0; r < MATL_DEF_ROWS; ++r) {
        Dlg_ShowEnable(dlg, IDC_ROW_LABEL + r, false);
        Dlg_ShowEnable(dlg, IDC_ROW_FIELD + r, false);
    }
    Dlg_Enable(dlg, IDC_LIB_PREV, pageStart != 0);
    Dlg_Enable(dlg, IDC_LIB_NEXT, true);
    std::vector<Entry> entries;
    if (!SectionEntries(&entries)) return;
    const MaterialRecord& m = LibraryEditState().rec;
    size_t k = static_cast<size_t>(pageStart);
    for (int32_t r = 0; r < MATL_DEF_ROWS; ++r, ++k) {
        // The entries ran out before the rows did, so there is no next page.
        if (k >= entries.size()) {
            Dlg_Enable(dlg, IDC_LIB_NEXT, false);
            return;
        }
        const Entry& e = entries[k];
        // The row stays hidden but is used up, just as in Matl_ReadLibraryPage, which keeps rows
        // and entries in step.
        if (e.kind == 0) continue;
        Dlg_ShowEnable(dlg, IDC_ROW_LABEL + r, true);
        Win_SetWindowText(Win_GetDlgItem(dlg, IDC_ROW_LABEL + r), e.label.c_str());
        if (e.kind == 'A') continue;
        Dlg_ShowEnable(dlg, IDC_ROW_FIELD + r, true);
        if (e.kind == 'F') {
            // A function is shown by its title, and 0 by the text for none.
            if (m.function[e.index] != 0)
                Dlg_SetEntityTitle(dlg, IDC_ROW_FIELD + r, DBT_FUNCTION, SET_MAIN, m.function[e.index]);
            else Dlg_SetIdResText(dlg, IDC_ROW_FIELD + r, 0, STR_NONE);
        } else if (e.kind == 'I') {
            Dlg_SetInt(dlg, IDC_ROW_FIELD + r, m.intSetting[e.index]);
        } else {
            Dlg_SetReal(dlg, IDC_ROW_FIELD + r, m.value[e.index], 10, 7);
        }
    }
    // Covers a section that ends exactly on the last row: the test inside the loop is not reached
    // then, and Next would stay enabled.
    if (k >= entries.size()) Dlg_Enable(dlg, IDC_LIB_NEXT, false);
}

bool Matl_ReadLibraryPage(HWND dlg, int32_t* id, int32_t pageStart, bool finishing)
{
    // The type dialog may already have put another type in the header. A caller that wants that
    // type has to set it again after this call.
    Matl_SetCurrentType(MATL_OTHER);
    std::vector<Entry> entries;
    SectionEntries(&entries);
    // The rows are read into a copy that replaces the shared record only when all are accepted, so
    // a refused row changes nothing.
    MaterialRecord rec = LibraryEditState().rec;
    size_t k = static_cast<size_t>(pageStart);
    for (int32_t r = 0; r < MATL_DEF_ROWS && k < entries.size(); ++r, ++k) {
        const Entry& e = entries[k];
        const int32_t field = IDC_ROW_FIELD + r;
        // Headings and lines that could not be parsed match none of the three letters and pass
        // without a read.
        if (e.kind == 'F') {
            int32_t f = 0;
            if (!Dlg_GetInt(dlg, field, &f)) return false;
            if (f != 0 && !Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, field, &f)) return false;
            rec.function[e.index] = f;
        } else if (e.kind == 'I') {
            // The limits are parsed as real numbers and cut to whole ones for an integer field.
            const bool ok = e.hasBounds ? Dlg_GetIntInRange(static_cast<int32_t>(e.low), static_cast<int32_t>(e.high),
                                                            dlg, field, &rec.intSetting[e.index])
                                        : Dlg_GetInt(dlg, field, &rec.intSetting[e.index]);
            if (!ok) return false;
        } else if (e.kind == 'R') {
            const bool ok = e.hasBounds ? Dlg_GetRealInRange(e.low, e.high, dlg, field, &rec.value[e.index])
                                        : Dlg_GetReal(dlg, field, &rec.value[e.index]);
            if (!ok) return false;
        }
    }
    rec.matlType = MATL_OTHER;
    LibraryEditState().rec = rec;
    // Paging needs only the rows. The sub-type, title, ID, colour and layer are read when the page
    // is finished or saved; the rows are already in the shared record by then, even if one of
    // these is refused.
    if (!finishing) return true;
    char text[DLG_TEXT_SIZE] = "";
    Dlg_GetText(dlg, IDC_COMBO, text, sizeof text);
    // Text without a leading number gives 0, which goes through the same range test.
    const int32_t sub = std::atoi(text);
    if (sub < ID_MIN || sub > ID_MAX) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_INT_RANGE, static_cast<long>(sub), static_cast<long>(ID_MIN),
                  static_cast<long>(ID_MAX));
        Dlg_RequestFocus(dlg, IDC_COMBO);
        return false;
    }
    LibraryEditState().rec.librarySubType = sub;
    return ReadTitleColorLayer(dlg, id, true);
}

intptr_t Matl_LibraryDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        if (Matl_EditSettings().ThermOnly == 2) Dlg_Enable(dlg, IDC_LIB_TYPE, false);
        // The order matters: the page start is reset, FillCombo settles the sub-type, and Refill
        // then shows the rows for both.
        g_lib.pageStart = 0;
        FillCombo(dlg);
        Refill(dlg, true);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t c = LOWORD(w);
        int32_t id = LibraryEditState().id;
        switch (c) {
        case IDOK:
            if (Matl_ReadLibraryPage(dlg, &id, g_lib.pageStart, true)) {
                LibraryEditState().id = id;
                Win_EndDialog(dlg, IDOK);
            }
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        case IDC_LIB_TYPE: {
            const int32_t old = MATL_OTHER;
            if (Dlg_Modal(dlg, MATL_DLG_TYPE, Matl_TypeDlgProc) != IDOK) break;
            const int32_t now = Matl_CurrentType();
            if (now == old) break;
            // This read sets the current type back to MATL_OTHER, so the chosen type is written
            // after it. In the reverse order the command loop would open this page again.
            Matl_ReadLibraryPage(dlg, &id, g_lib.pageStart, true);
            LibraryEditState().id = id;
            Matl_SetCurrentType(now);
            Win_EndDialog(dlg, DLG_REOPEN);
            break;
        }
        case IDC_LIB_PALETTE: {
            int32_t color = 0;
            Dlg_GetInt(dlg, IDC_LIB_COLOR, &color);
            Dlg_SetInt(dlg, IDC_LIB_COLOR, Color_Pick(dlg, static_cast<uint16_t>(color)));
            break;
        }
        case IDC_LIB_LOAD: {
            const MatlLibraryHooks* hooks = Matl_LibraryHooks();
            MaterialRecord scratch{};
            MaterialFunctionRecord unused{};
            int32_t carried = 0;
            if (hooks == nullptr || hooks->read == nullptr || !hooks->read(dlg, &scratch, &unused, &carried)) break;
            // The whole record is replaced, unlike Load on the other pages, which shows the entry
            // and takes over only the option data. The functions of the entry are not used here.
            LibraryEditState().rec = scratch;
            LibraryEditState().subType = scratch.librarySubType;
            if (!LibraryEditState().editing && carried > 0) LibraryEditState().id = carried;
            g_lib.pageStart = 0;
            // The entry may be of another sub-type, so the list selection has to be brought into
            // line before the rows are filled.
            FillCombo(dlg);
            Refill(dlg, true);
            break;
        }
        case IDC_LIB_COPY: {
            const int32_t from = Dlg_SelectEntity(dlg, DBT_MATERIAL, MSG_SELECT_TO_COPY, 0, 0, 1);
            if (from < 1) break;
            MaterialRecord scratch;
            int32_t at = from;
            if (!Db_Read(at, &scratch)) break;
            // A material of the same library sub-type is copied without a question. After a Yes
            // for any other, the sub-type stays as it is, and the copied values are shown through
            // the fields of the current section.
            if ((scratch.matlType == MATL_OTHER && scratch.librarySubType == LibraryEditState().subType) ||
                Msg_Ask(MB_YESNO, MSG_LIB_TYPES_DISAGREE) == 1) {
                LibraryEditState().rec = scratch;
                g_lib.pageStart = 0;
                Refill(dlg, true);
            }
            break;
        }
        case IDC_LIB_SAVE: {
            if (!Matl_ReadLibraryPage(dlg, &id, g_lib.pageStart, true)) break;
            // The title has just been read and trimmed, so a title of blanks is empty here as
            // well.
            if (LibraryEditState().rec.title[0] == '\0') {
                char name[21];
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UNTITLED_ENTITY, Entities_TypeName(DBT_MATERIAL, name));
                Dlg_RequestFocus(dlg, IDC_LIB_TITLE);
                break;
            }
            const MatlLibraryHooks* hooks = Matl_LibraryHooks();
            if (hooks != nullptr && hooks->write != nullptr) hooks->write(&LibraryEditState().rec, nullptr);
            break;
        }
        case IDC_LIB_PREV:
        case IDC_LIB_NEXT:
            // The rows are stored in the record before the page start moves, since the same
            // controls are about to show other entries. A refused field keeps the current page
            // open.
            if (Matl_ReadLibraryPage(dlg, &id, g_lib.pageStart, false)) {
                g_lib.pageStart += c == IDC_LIB_PREV ? -MATL_DEF_STEP : MATL_DEF_STEP;
                // A step back from a start smaller than one step would go below 0, which is not a
                // valid entry index.
                if (g_lib.pageStart < 0) g_lib.pageStart = 0;
                Refill(dlg, false);
            }
            break;
        case IDC_COMBO:
            if (HIWORD(w) == CBN_SELCHANGE) {
                // When CBN_SELCHANGE arrives, the combo's text is still the old one, so the
                // selected label is copied into it before the number is read.
                Dlg_ComboSelToText(dlg, IDC_COMBO);
                char text[DLG_TEXT_SIZE] = "";
                Dlg_GetText(dlg, IDC_COMBO, text, sizeof text);
                char* end = nullptr;
                const long v = std::strtol(text, &end, 10);
                // strtol leaves end at the start of the text when there is no number. The sub-type
                // then becomes -1, which SectionEntries refuses, so no rows are shown.
                LibraryEditState().subType = end != text ? static_cast<int32_t>(v) : -1;
                // The old position has no meaning in another section, so the new one starts at its
                // first entry.
                g_lib.pageStart = 0;
                Refill(dlg, false);
            }
            break;
        default: break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void Matl_LibraryReset() { g_lib = LibraryPageModule{}; }
