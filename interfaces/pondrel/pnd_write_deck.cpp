// The Pondrel writer's entry: the questions before the file (rebuild, file, the mode-shape file
// guard, dialog 229), the sections in their fixed order up to the first write error, and the
// shared pieces (option record, hooks, ID runs, comment lines, header, banner, requests).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/ansys/ans_write_internal.h"  // the shared selection prompt " - Select %s(s) to Translate"
#include "interfaces/deck/deck_file.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_node_systems.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/pondrel/pnd_messages.h"
#include "interfaces/pondrel/pondrel_writer.h"
#include "platform/win/win_defs.h"

// Collects the user's choices and then streams a Pondrel command file through the shared output
// file. Pnd_WriteDeck fills one options record on its stack and publishes it through
// PndActiveOptions while the dialog edits it. Pnd_WriteDeckFile publishes it again, opens the
// file, runs PndWriteSections and ends with a close or a cancel. The section writers take their
// options from that pointer, so it must be set before any of them runs. Write errors stay in the
// output file's own state and a cancelled selection in s_pndCancelled; both are tested between
// sections.
PndWriteOptions* PndActiveOptions = nullptr;

namespace {

// Empty hooks are the normal state: each use tests its hook before calling it and otherwise falls
// back to the plain behaviour.
struct PndWriterModule {
    PndWriterHooks hooks{};
};
PndWriterModule g_pndWriter;

// Set in PndWriteSections alone and cleared by Pnd_WriteDeckFile before each write, so that an
// earlier cancel cannot discard a later file.
bool s_pndCancelled = false;  // a selection of the write was cancelled: nothing of it is kept

bool PndSectionOk() { return OutFile_Error() == 0 && !s_pndCancelled; }

// Returns nothing: Pnd_WriteDeckFile learns the outcome from s_pndCancelled and OutFile_Error.
void PndWriteSections(PndWriteOptions* o)
{
    void (*const model[])() = {Pnd_WriteHeader, Pnd_WriteBanner, Pnd_WriteJoints, Pnd_WriteMemberIncidences,
                               Pnd_WriteElementIncidences};
    for (auto writer : model) {
        writer();
        if (!PndSectionOk()) return;
    }
    // Section properties may use another length unit than the coordinates. With lengthUnit FEET
    // and propertyUnit INCHES, "UNIT INCHES" goes before the two property sections and "UNIT FEET"
    // after them; with equal units neither line is written.
    const bool unitSwitch = std::strcmp(o->propertyUnit, o->lengthUnit) != 0;
    if (unitSwitch) OutFile_Printf("UNIT %s\n", o->propertyUnit);
    Pnd_WriteMemberProperties();
    if (!PndSectionOk()) return;
    Pnd_WriteElementProperties();
    if (!PndSectionOk()) return;
    if (unitSwitch) OutFile_Printf("UNIT %s\n", o->lengthUnit);
    void (*const rest[])() = {Pnd_WritePlaneStress, Pnd_WriteMemberReleases, Pnd_WriteMemberOffsets,
                              Pnd_WriteConstants};
    for (auto writer : rest) {
        writer();
        if (!PndSectionOk()) return;
    }
    // Supports: one constraint set chosen, or the permanent constraints alone without any set.
    if (Db_CountRecords(DBT_CONSTRAINT_SET) == 0) {
        // Any value not above zero makes Pnd_WriteSupports leave constraint sets alone and use the
        // nodes' permanent constraints.
        Pnd_WriteSupports(-1);
    } else {
        const ModelHeader* h = Db_Header();
        const int32_t active = h != nullptr ? h->activeId[DBT_CONSTRAINT_SET] : 0;
        // A negative answer is a cancel and drops the whole write. Zero means no set was picked,
        // and then no SUPPORTS section is written.
        const int32_t set =
            IfacePrompt_SelectEntity(Shell_MainWindow(), DBT_CONSTRAINT_SET, STR_SELECT_ONE_TO_TRANSLATE, 0, active, 1);
        if (set < 0) {
            s_pndCancelled = true;
            return;
        }
        if (set > 0) Pnd_WriteSupports(set);
        // The file has no command for constraint equations.
        if (set > 0) Deck_NameUnwrittenEquations(set);
        Deck_NameUnwrittenConstraintSets({set});
    }
    Deck_NameUnwrittenMaterialTables();
    Deck_NameBarsAsBeams();                                               // the file has no bar command
    // Nor a rod or a tube: a rod goes out as a member released at both ends, a tube as a member of
    // its section's values, and each reads back as a beam.
    Deck_NameElementsWrittenAs(
        Deck_ElementsWhere([](const ElementRecord& e) { return e.elemType == ELEM_ROD || e.elemType == ELEM_TUBE; }),
        "Beam Element(s) (members)");
    Deck_NameUnwrittenMaterialValues({42, 48, 50, 51, 52, 54, 56, 100});  // no field in the format
    Deck_NameDerivedShearModuli();                                        // E and POISSON only
    if (!PndSectionOk()) return;
    Pnd_WriteSlaves();
    if (!PndSectionOk()) return;
    Pnd_WriteCutOff();
    if (!PndSectionOk()) return;
    std::vector<int32_t> sets;
    if (Db_CountRecords(DBT_LOAD_SET) > 0) {
        constexpr int32_t PND_SELECT_LIST = 1, PND_SELECT_RULE_NONE = 90, PND_CATEGORY_PLAIN = 23;
        // The selection goes through two scratch lists with a fixed ID, so both are emptied first;
        // entries left in them would otherwise count as chosen.
        Db_DeleteSet(DBT_ID_BITS, PND_SELECT_LIST);
        Db_DeleteSet(DBT_ID_RANGES, PND_SELECT_LIST);
        const int32_t chosen = IfacePrompt_SelectEntities(
            Shell_MainWindow(), IFACE_SELECT_IDS, PND_SELECT_RULE_NONE, PND_CATEGORY_PLAIN, DBT_LOAD_SET,
            ANS_STR_SELECT_MANY, DBT_ID_RANGES, PND_SELECT_LIST, 1, DBT_ID_BITS, PND_SELECT_LIST, 1, 1);
        Db_DeleteSet(DBT_ID_RANGES, PND_SELECT_LIST);
        // The bits are still needed after a normal answer but not after a cancel, so this path
        // deletes them itself before it leaves.
        if (chosen < 0) {
            Db_DeleteSet(DBT_ID_BITS, PND_SELECT_LIST);
            s_pndCancelled = true;
            return;
        }
        // The load cases follow the order of Db_Ids, not the order in which the user picked them.
        if (chosen > 0)
            for (int32_t id : Db_Ids(DBT_LOAD_SET))
                if (IdList_Contains(DBT_ID_BITS, PND_SELECT_LIST, id)) sets.push_back(id);
        Db_DeleteSet(DBT_ID_BITS, PND_SELECT_LIST);
    }
    // Without a load case the modal request has no LOADING line to stand under, so it is asked to
    // write its own. With load cases, Pnd_WriteLoadCase adds the request inside each of them.
    if (sets.empty()) {
        if (o->analysisType == ATYPE_MODES) Pnd_WriteModalRequest(true);
    } else {
        for (int32_t set : sets) {
            Pnd_WriteLoadCase(set, o->analysisType);
            if (!PndSectionOk()) return;
        }
    }
    if (!PndSectionOk()) return;
    // Comes last because it ends the file with FINISH; after a write error or a cancel it is not
    // reached.
    Pnd_WriteAnalysisRequests(o->analysisType);
}

}  // namespace

// Replaces the whole set of hooks, so a hook left empty in the argument is switched off.
void Pnd_InstallWriterHooks(const PndWriterHooks& hooks) { g_pndWriter.hooks = hooks; }

void PondrelWriter_Reset()
{
    g_pndWriter = PndWriterModule{};
    PndActiveOptions = nullptr;
}

// Comments are written unless a hook is installed and returns true.
bool Pnd_SkipComments() { return g_pndWriter.hooks.skipComments && g_pndWriter.hooks.skipComments(); }

// Callers pass up to three results to a single OutFile_Printf call, so the texts of several calls
// must stay valid side by side.
const char* Pnd_Real(double value) { return Txt_FormatReal(value, 12, 8); }

// Clearing the whole record first turns both cut-off values off and marks no members or plates as
// written. The record must therefore stay plain data that memset may clear.
void Pnd_ResetOptions(PndWriteOptions* o, int32_t analysisType)
{
    std::memset(o, 0, sizeof *o);
    o->analysisType = analysisType;
    std::strcpy(o->structureType, "SPACE");
    std::strcpy(o->lengthUnit, "INCHES");
    std::strcpy(o->forceUnit, "POUND");
    std::strcpy(o->propertyUnit, "INCHES");
    for (uint8_t& f : o->request) f = 1;
    // Pnd_WriteConstants multiplies the material's density by this value for the DENSITY line.
    o->gravity = PND_DEFAULT_GRAVITY;
}

// These three tests decide where an element goes: members and plates get property, constant and
// load lines, rigid elements become SLAVE lines. A type that fails all three is not written by
// those sections.
bool Pnd_IsMember(int32_t t) { return t == ELEM_ROD || t == ELEM_BAR || t == ELEM_TUBE || t == ELEM_BEAM; }
bool Pnd_IsPlate(int32_t t) { return t == ELEM_MEMBRANE || t == ELEM_PLATE; }
bool Pnd_IsRigid(int32_t t) { return t == ELEM_RIGID; }

// Each form ends in a blank so that more text can follow on the line. 5 to 5 gives "5 ", 5 to 6
// gives "5 6 ", and 5 to 9 gives "5 TO 9 ". It expects last to be no less than first.
void Pnd_WriteIdRange(int32_t first, int32_t last)
{
    if (first == last) OutFile_Printf("%ld ", static_cast<long>(first));
    else if (last == first + 1) OutFile_Printf("%ld %ld ", static_cast<long>(first), static_cast<long>(last));
    else OutFile_Printf("%ld TO %ld ", static_cast<long>(first), static_cast<long>(last));
}

// The title is cut to 26 characters to fit the buffer, then cleaned; a null or empty one is
// replaced by the text for untitled entities.
void Pnd_WriteEntityComment(int32_t entityType, int32_t id, const char* title)
{
    if (Pnd_SkipComments()) return;
    char clean[27];
    if (title == nullptr || title[0] == '\0') Msg_LoadString(MSG_UNTITLED, clean, sizeof clean);
    else Txt_CopyBounded(clean, title, sizeof clean);
    Deck_CleanText(clean);
    OutFile_Printf("* %s %s %ld : %s\n", Shell_Caption(), Shell_EntityTypeName(entityType), static_cast<long>(id),
                   clean);
}

namespace {

// The last element of the run from first: each next element ID one more than the last, with
// same() true for it. Elements that cannot be read end the run.
template <class Same> int32_t PndExtendRun(int32_t first, Same same)
{
    int32_t last = first;
    // Testing against ID_MAX first keeps last + 1 within the valid IDs.
    while (last < ID_MAX) {
        ElementRecord e;
        if (!Db_Read(last + 1, &e) || !same(e)) break;
        ++last;
    }
    return last;
}

}  // namespace

// Members of different kinds may share a run as long as the property is the same: rod 4, beam 5
// and beam 6 on property 2, followed by 7 on property 3, give 6. A first element that is no member
// is treated as a plate, so callers should pass one or the other.
int32_t Pnd_FindPropertyRun(int32_t first)
{
    ElementRecord e0;
    if (!Db_Read(first, &e0)) return first;
    const bool member = Pnd_IsMember(e0.elemType);
    return PndExtendRun(first, [&](const ElementRecord& e) {
        return e.property == e0.property && (member ? Pnd_IsMember(e.elemType) : Pnd_IsPlate(e.elemType));
    });
}

// Stricter than the property run in kind and looser in property: the element type must match
// exactly, whatever property each element uses.
int32_t Pnd_FindTypeRun(int32_t first)
{
    ElementRecord e0;
    if (!Db_Read(first, &e0)) return first;
    return PndExtendRun(first, [&](const ElementRecord& e) { return e.elemType == e0.elemType; });
}

int32_t Pnd_FindMaterialRun(int32_t first, int32_t material)
{
    // An element or property that cannot be read does not end the run; a missing ID does.
    int32_t last = first;
    while (last < ID_MAX && Db_RecordExists(DBT_ELEMENT, SET_MAIN, last + 1)) {
        ElementRecord e;
        PropertyRecord p;
        // Only a readable property with a different material ends the run. With elements 1 and 2
        // on material 1, 3 without a property, 4 on material 1 and 5 on material 2, the run from 1
        // ends at 4.
        if (Db_Read(last + 1, &e) && e.property > 0 && Db_Read(e.property, &p) && p.material != material) break;
        ++last;
    }
    return last;
}

void Pnd_WriteHeader()
{
    const PndWriteOptions* o = PndActiveOptions;
    OutFile_Printf("PONDREL %s\n", o->structureType);
    // The length unit set here is the one PndWriteSections returns to after the property sections.
    OutFile_Printf("UNIT %s %s\n", o->lengthUnit, o->forceUnit);
    OutFile_Printf("INPUT WIDTH 79\n");
    OutFile_Printf("INPUT NODESIGN\n");
    OutFile_Printf("IGNORE LIST\n");
}

void Pnd_WriteBanner()
{
    if (!Pnd_SkipComments()) {
        char stars[76];
        std::memset(stars, '*', 75);
        stars[75] = '\0';
        OutFile_Printf("* %s\n", stars);
        OutFile_Printf("*   Written by : %s\n", Shell_Caption());
        OutFile_Printf("*   Version    : %4.2lf\n", 7.1);
        {
            // A comment line keeps to 80 columns: a longer path gives its end, with the file name.
            char model[80];
            // The text before the path takes 17 columns, which leaves 63 of the 80.
            OutFile_Printf("*   From Model : %s\n",
                           Txt_CopyTail(model, Model_FileName() != nullptr ? Model_FileName() : "", 63));
        }
        const time_t now = g_pndWriter.hooks.clock ? g_pndWriter.hooks.clock() : std::time(nullptr);
        struct tm local;
        // The initial newline ends the line when the time cannot be converted. The text of
        // asctime_r brings its own newline, so the format below has none.
        char date[64] = "\n";
        if (localtime_r(&now, &local) != nullptr) asctime_r(&local, date);
        OutFile_Printf("*   Date       : %s", date);
        OutFile_Printf("* %s\n", stars);
        OutFile_Printf("*\n");
    }
    // Stands outside the test above: the model's notes are written even when the other comments
    // are skipped.
    if (g_pndWriter.hooks.writeModelNotes) g_pndWriter.hooks.writeModelNotes(Deck_WriteNoteLine);
}

// The member and plate requests also need membersWritten or platesWritten, which start at zero, so
// this must run after the sections that write the elements.
void Pnd_WriteAnalysisRequests(int32_t analysisType)
{
    const PndWriteOptions* o = PndActiveOptions;
    const uint8_t* f = o->request;  // f[0] is check box 13001
    OutFile_Printf("PERFORM ANALYSIS%s\n", f[0] ? " PRINT ALL" : "");
    if (f[0]) OutFile_Printf("PRINT ALL ALL\n");
    if (f[1]) OutFile_Printf("PRINT JOINT DISPLACEMENTS ALL\n");
    if (f[2]) OutFile_Printf("PRINT SUPPORT REACTIONS ALL\n");
    if (f[3] && o->membersWritten) OutFile_Printf("PRINT MEMBER FORCES ALL\n");
    if (f[4] && o->membersWritten) OutFile_Printf("PRINT MEMBER STRESSES ALL\n");
    // f[6] only adds the word JOINT to this line; without f[5] it has no effect.
    if (f[5] && o->platesWritten) OutFile_Printf("PRINT ELEMENT%s FORCES ALL\n", f[6] ? " JOINT" : "");
    if (f[7]) OutFile_Printf(analysisType == ATYPE_MODES ? "PLOT MODES FILE\n" : "PLOT DISPLACEMENT FILE\n");
    if (f[10]) OutFile_Printf("PLOT SECTION FILE\n");
    if (f[8]) OutFile_Printf("PLOT BENDING FILE\n");
    if (f[9]) OutFile_Printf("PLOT STRESS FILE\n");
    OutFile_Printf("FINISH\n");
}

// Compares in three steps, each used when the one before gives no answer: the files themselves,
// their normalised paths, and the plain names. A null or empty name matches nothing.
bool Pnd_SameFile(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr || a[0] == '\0' || b[0] == '\0') return false;
    namespace fs = std::filesystem;
    const fs::path pa(a), pb(b);
    std::error_code e1, e2;
    // For two existing files the file system decides, so two names linked to one file count as the
    // same.
    if (fs::exists(pa, e1) && fs::exists(pb, e2)) {
        std::error_code ec;
        const bool same = fs::equivalent(pa, pb, ec);
        if (!ec) return same;
    }
    std::error_code c1, c2;
    // The path is made absolute first because weakly_canonical can leave a relative path to a file
    // that does not exist yet relative, and it would then never equal the full path.
    const fs::path ca = fs::weakly_canonical(fs::absolute(pa, c1), c1);
    const fs::path cb = fs::weakly_canonical(fs::absolute(pb, c2), c2);
    if (c1 || c2) return std::strcmp(a, b) == 0;
    return ca == cb;
}

// Works on a copy, so the deck's path stays as chosen. A deck named frame.dat is tested as
// frame.MOD against the model's path.
bool Pnd_ModeFileIsModel(const char* deckPath, const char* modelPath)
{
    if (deckPath == nullptr || deckPath[0] == '\0') return false;
    char modes[DECK_PATH_CHARS];
    Txt_CopyBounded(modes, deckPath, sizeof modes);
    File_SetExtension(modes, ".MOD", true);
    return Pnd_SameFile(modes, modelPath);
}

// Returns true only when the sections and the close all succeeded. Each exit clears
// PndActiveOptions, since the record belongs to the caller.
bool Pnd_WriteDeckFile(const char* path, bool append, PndWriteOptions* o)
{
    PndActiveOptions = o;
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        PndActiveOptions = nullptr;
        return false;
    }
    s_pndCancelled = false;
    PndWriteSections(o);
    // A write error takes precedence over a cancel: it goes on to the error message below.
    if (s_pndCancelled && OutFile_Error() == 0) {
        OutFile_Cancel();  // the file chosen stays as it was
        PndActiveOptions = nullptr;
        return false;
    }
    // Must follow the sections, because Pnd_WriteSupports notes the turned nodes while it writes.
    Deck_NameTurnedNodes();
    bool complete = true;
    if (OutFile_Error() != 0) {
        complete = false;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    // Closing can fail on its own, for example when the last buffered data does not fit. The flag
    // keeps an error already reported from raising a second box.
    if (OutFile_Close() != 0) {
        if (complete) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
        complete = false;
    }
    PndActiveOptions = nullptr;
    return complete;
}

void Pnd_WriteDeck(int32_t analysisType)
{
    const MsgWorkScope work;  // the command keeps its own error flag
    PndWriteOptions o;
    Pnd_ResetOptions(&o, analysisType);
    auto done = [&]() {
        PndActiveOptions = nullptr;
    };
    const ModelHeader* h = Db_Header();
    if (h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1) return done();
    char path[DECK_PATH_CHARS] = "";
    bool append = false;
    // Yes at the overwrite question goes round again for another file name.
    for (;;) {
        path[0] = '\0';
        if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.", STR_WRITE_MODEL_TO, PND_STR_LABEL, PND_STR_FILTER,
                                    IFACE_FILE_WRITE | IFACE_FILE_APPEND, nullptr, &append))
            return done();
        if (analysisType != ATYPE_MODES || !Pnd_ModeFileIsModel(path, Model_FileName())) break;
        const int32_t answer = Msg_Ask(MB_YESNOCANCEL, PND_MSG_ASK_MODE_OVERWRITE);
        if (answer == 0) break;          // No: keep the name
        if (answer != 1) return done();  // Cancel
    }
    // A file that cannot be written is told before the dialog; the probe changes nothing, so that
    // Cancel in the dialog leaves an existing file as it was (and a FIFO's reader still waiting).
    char why[128] = "";
    if (!FileOut_Probe(path, nullptr, why, sizeof why)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, why);
        return done();
    }
    // The dialog has no other way to the options: it edits this local record through the pointer.
    PndActiveOptions = &o;
    const intptr_t ok = IfacePrompt_RunDialog(Shell_MainWindow(), PND_IDD_OPTIONS);
    PndActiveOptions = nullptr;
    if (ok != IDOK) return done();
    Pnd_WriteDeckFile(path, append, &o);
    // Also covers a file that was completed, since the sections report data they could not carry
    // as errors.
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    done();
}
