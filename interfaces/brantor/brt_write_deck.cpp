// The Brantor writer's entry: the questions before the file (rebuild, file, dialog 106), the frame
// of the file (START, the comment blocks, ENDGEOM, the load cases, the analysis block, the titles,
// ENDMODEL) and the card groups in their fixed order up to the first failed write.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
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
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/ansys/ans_write_internal.h"  // the shared selection prompt " - Select %s(s) to Translate"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_file.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_numbers.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"
#include "loads/expansion/expand_loads.h"
#include "platform/win/win_defs.h"

namespace {

struct BrtWriterModule {
    time_t (*clock)() = nullptr;
    int64_t linesLineAt = -1;  // where the first block's "Lines" line stands, -1: none
};
BrtWriterModule g_brtWriter;

constexpr double BRT_VERSION = 7.1;

time_t BrtNow() { return g_brtWriter.clock ? g_brtWriter.clock() : std::time(nullptr); }

bool s_brtCancelled = false;  // the load selection of the write was cancelled: nothing of it is kept

bool BrtWriting() { return g_BrtWrite.ok != 0 && OutFile_Error() == 0 && !s_brtCancelled; }

// The load sets the user picks, in ID order.
std::vector<int32_t> BrtChooseLoadSets()
{
    std::vector<int32_t> sets;
    if (Db_CountRecords(DBT_LOAD_SET) == 0) return sets;
    constexpr int32_t BRT_SELECT_LIST = 1, BRT_SELECT_RULE_NONE = 90, BRT_CATEGORY_PLAIN = 23;
    Db_DeleteSet(DBT_ID_BITS, BRT_SELECT_LIST);
    Db_DeleteSet(DBT_ID_RANGES, BRT_SELECT_LIST);
    const int32_t chosen = IfacePrompt_SelectEntities(
        Shell_MainWindow(), IFACE_SELECT_IDS, BRT_SELECT_RULE_NONE, BRT_CATEGORY_PLAIN, DBT_LOAD_SET,
        ANS_STR_SELECT_MANY, DBT_ID_RANGES, BRT_SELECT_LIST, 1, DBT_ID_BITS, BRT_SELECT_LIST, 1, 1);
    Db_DeleteSet(DBT_ID_RANGES, BRT_SELECT_LIST);
    if (chosen < 0) s_brtCancelled = true;
    if (chosen > 0)
        for (int32_t id : Db_Ids(DBT_LOAD_SET))
            if (IdList_Contains(DBT_ID_BITS, BRT_SELECT_LIST, id)) sets.push_back(id);
    Db_DeleteSet(DBT_ID_BITS, BRT_SELECT_LIST);
    return sets;
}

void BrtWriteStatic()
{
    OutFile_Printf("%-6s%6i%4s%4i%4i%4s%4i\n", "STATIC", 0, "", 0, 0, "", 1);
    long written = 0;
    const std::vector<int32_t> sets = BrtChooseLoadSets();
    if (s_brtCancelled) return;
    for (int32_t set : sets) {
        LoadSetRecord ls;
        if (!Db_Read(set, &ls)) continue;
        char title[sizeof ls.title + 1];
        Txt_CopyBounded(title, ls.title, sizeof title);
        // Loads on geometry go out as the loads on nodes and elements they expand to; the
        // expansion is removed again so that the model is left as it was.
        Expand_RemoveExpanded(set, true);
        Expand_GeometricLoads(set, -1, false, true);
        OutFile_Printf(" %-71s\n", title);
        Brt_WriteTemperatureCards(set);
        Brt_WriteLoadSetCards(set);
        Brt_WriteAccelCards(set);
        Expand_RemoveExpanded(set, true);
        OutFile_Printf("END CASE\n");
        ++written;
        if (!BrtWriting()) return;
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, written, Shell_EntityTypeName(DBT_LOAD_SET));
    OutFile_Printf("ALL DONE\n");
}

void BrtWriteModes()
{
    const BrtWriteOptions& o = g_BrtWrite;
    if (o.modalSolution == 0)
        OutFile_Printf("%-3s%9i%8s%4i%4s%4i%8s%4i%4s%4ld%8s\n", "HQR", 0, "", 0, "", 1, "", 0, "",
                       static_cast<long>(o.eigenvectors), Txt_FormatReal(o.upperFrequency, 8, 4));
    else
        OutFile_Printf("%-7s%5i%8s%4i%4s%4i%16s%4ld%8s%12s\n", "DYNAMIC", 0, "", 0, "", 0, "",
                       static_cast<long>(o.eigenvectors), Txt_FormatReal(o.upperFrequency, 8, 4),
                       Txt_FormatReal(o.shiftFrequency, 12, 8));
}

void BrtWriteAnalysisBlock()
{
    const BrtWriteOptions& o = g_BrtWrite;
    OutFile_Printf("%-6s%14s%4i%4s%4i%8i%16s%4i%4s%8i%2i%2i%i\n", "OPTION", "", 0, "", 1, 0, "", 0, "", 66,
                   o.strains ? 1 : 0, o.strainEnergy ? 1 : 0, o.cornerStresses ? 1 : 0);
    auto out = [&](int32_t k) { return o.output[k] ? 2 : 1; };
    OutFile_Printf("%-6s%4s%5i%5s%1i%1i%1i%2s%1i%1i%1i%1s%1i%1i%5s%1i%1i%1s%1i%1i\n", "OUTPUT", "", 1, "", out(0),
                   out(1), out(2), "", out(3), out(3), out(4), "", out(3), out(4), "", out(3), out(4), "", out(3),
                   out(4));
    auto post = [&](int32_t k) { return o.post[k] ? 1 : 0; };
    const int32_t force = o.post[5] ? 2 : o.post[4] ? 1 : 0;
    OutFile_Printf("%-9s%1s%5s%5s%5s%5s%5s%5s%1i%1s%1i%1i%1i%1i%1i%1s%1i%1i%1i%1i%2s%1i%1i\n", "TAPE4G", "", "", "", "",
                   "", "", "", post(0), "", post(3), post(4), force, force, post(4), "", post(3), post(3), post(3),
                   post(3), "", post(1), post(2));
    const ModelHeader* h = Db_Header();
    OutFile_Printf("%-6s%2s%40s\n", "TITLE1", "", h != nullptr ? h->title : "");
    OutFile_Printf("%-6s%2s%40s\n", "TITLE2", "", "");
    OutFile_Printf("%-6s%2sWRITTEN BY %s VERSION %4.2lf\n", "TITLE3", "", Shell_Caption(), BRT_VERSION);
    const char* path = Model_FileName();
    const char* name = path != nullptr ? std::strrchr(path, '/') : nullptr;
    name = name != nullptr ? name + 1 : path != nullptr ? path : "";
    char cut[17];
    Txt_CopyBounded(cut, name, sizeof cut);
    OutFile_Printf("%-6s%2s%24s%16s\n", "TITLE4", "", "", cut);
    const time_t now = BrtNow();
    struct tm local;
    char date[16] = "";
    if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%m/%d/%y", &local);
    OutFile_Printf("%-6s%2s%s\n", "TITLE5", "", date);
    OutFile_Printf("ENDMODEL\n");
}

std::set<int32_t> g_brtPropertiesWithoutNumbers;  // properties of elements on cards without property numbers

}  // namespace

void Brt_NoteUnnumberedProperty(int32_t property) { g_brtPropertiesWithoutNumbers.insert(property); }

namespace {

void BrtWriteFile()
{
    BrtWriteOptions& o = g_BrtWrite;
    g_brtPropertiesWithoutNumbers.clear();
    OutFile_Printf("%-5s%7s%10s\n", "START", "", Txt_FormatReal(o.gravity, 10, 6));
    Brt_WriteHeaderBlock(true);
    void (*const groups[])() = {Brt_WriteMaterialCards, Brt_WriteNodeCards, Brt_WriteOutputSystemCards,
                                Brt_WriteRestraintCards, Brt_WriteElements};
    for (auto group : groups) {
        group();
        if (!BrtWriting()) return;
    }
    if (o.analysisType == ATYPE_STATIC) Brt_WriteDofSetCards(1);
    else if (o.analysisType == ATYPE_MODES && o.modalSolution == 0) Brt_WriteDofSetCards(2);
    if (!BrtWriting()) return;
    std::set<int32_t> sets;
    const int32_t kind = o.analysisType == ATYPE_STATIC ? 1 : o.analysisType == ATYPE_MODES && o.modalSolution == 0 ? 2 : 0;
    for (int32_t k : {0, kind})
        if (o.dofSetChosen[k]) sets.insert(o.dofSet[k]);
    Deck_NameUnwrittenConstraintSets(sets);
    OutFile_Printf("ENDGEOM\n");
    Brt_WriteHeaderBlock();
    if (o.analysisType == ATYPE_STATIC) BrtWriteStatic();
    else if (o.analysisType == ATYPE_MODES) BrtWriteModes();
    if (!BrtWriting()) return;
    BrtWriteAnalysisBlock();
    BrtNodeWriter_Reset();
}

}  // namespace

void Brt_SetWriterClock(time_t (*clock)()) { g_brtWriter.clock = clock; }

void BrantorWriter_Reset()
{
    g_brtWriter = BrtWriterModule{};
    BrtWriteOptions_Reset(0);
}

const char* Brt_Real(double value) { return Txt_FormatRealDense(value, 10, 6, false); }

void Brt_WriteGroupEnd(int32_t written)
{
    if (written > 0) OutFile_Printf("%s", g_BrtWrite.terminator);
}

void Brt_WriteCommentLine(const char* text, bool last)
{
    char cut[71];
    Txt_CopyBounded(cut, text, sizeof cut);
    const size_t n = std::strlen(cut);
    if (n > 0 && cut[n - 1] == '\n') cut[n - 1] = '\0';
    OutFile_Printf(" %-70s%s\n", cut, last ? "" : "X");
}

void Brt_WriteHeaderBlock(bool withLineCount)
{
    char stars[71];
    std::memset(stars, '*', 70);
    stars[70] = '\0';
    char text[300];
    Brt_WriteCommentLine(stars, false);
    std::snprintf(text, sizeof text, "    Written by : %s", Shell_Caption());
    Brt_WriteCommentLine(text, false);
    std::snprintf(text, sizeof text, "    Version    : %4.2lf", BRT_VERSION);
    Brt_WriteCommentLine(text, false);
    // The comment holds 70 columns: a longer path gives its end, with the file name.
    char model[80];
    std::snprintf(text, sizeof text, "    From Model : %s",
                  Txt_CopyTail(model, Model_FileName() != nullptr ? Model_FileName() : "", 53));
    Brt_WriteCommentLine(text, false);
    const time_t now = BrtNow();
    struct tm local;
    char date[64] = "";
    if (localtime_r(&now, &local) != nullptr) asctime_r(&local, date);
    std::snprintf(text, sizeof text, "    Date       : %.24s", date);
    Brt_WriteCommentLine(text, false);
    // The count of the file's lines is known only once it is written: the line is written again in
    // place then, its width kept. A file that cannot be returned to (a FIFO) gets "-" there, a count
    // the reader does not hold the file to.
    if (withLineCount) {
        g_brtWriter.linesLineAt = OutFile_Seekable() ? OutFile_Tell() : -1;
        std::snprintf(text, sizeof text, "%s%-10s", BRT_LINES_TEXT + 1, g_brtWriter.linesLineAt >= 0 ? "0" : "-");
        Brt_WriteCommentLine(text, false);
    }
    Brt_WriteCommentLine(stars, true);
}

namespace {

// Puts the count of the file's lines into the first block's "Lines" line once the last line is
// written, so that the reader tells a file that lost a whole line; nothing where the block gave none.
void BrtWriteLineCount()
{
    const int64_t at = g_brtWriter.linesLineAt;
    g_brtWriter.linesLineAt = -1;
    const int64_t lines = OutFile_LinesWritten();
    if (at < 0 || lines < 1 || lines > 9999999999LL) return;
    if (!OutFile_FlushOk()) return;  // a failed file keeps its failure and its reason
    char text[80];
    std::snprintf(text, sizeof text, "%s%-10lld", BRT_LINES_TEXT + 1, static_cast<long long>(lines));
    OutFile_Seek(at);
    Brt_WriteCommentLine(text, false);
    OutFile_Seek(-1);
}

}  // namespace

bool Brt_WriteDeckFile(const char* path, bool append)
{
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return false;
    }
    s_brtCancelled = false;
    g_brtWriter.linesLineAt = -1;
    BrtWriteFile();
    if (s_brtCancelled && OutFile_Error() == 0) {
        OutFile_Cancel();  // the file chosen stays as it was
        return false;
    }
    // The file has no card for constraint equations or material tables.
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t set = g_BrtWrite.dofSetChosen[k] ? g_BrtWrite.dofSet[k] : 0;
        bool named = set <= 0;
        for (int32_t j = 0; j < k && !named; ++j) named = g_BrtWrite.dofSetChosen[j] && g_BrtWrite.dofSet[j] == set;
        if (!named) Deck_NameUnwrittenEquations(set);
    }
    Deck_NameUnwrittenMaterialTables();
    Deck_NamePropertiesUnnumbered(g_brtPropertiesWithoutNumbers,
                                  "plate, solid and WGHT cards and matrix terms carry no property numbers: read back "
                                  "the reader numbers them");
    Deck_NameBarsAsBeams();                           // the beam cards hold no bar
    // Nor any rod: a rod goes out as a beam of its area. The plate cards' kind codes hold no plane
    // strain (such an element goes out as a plate of its material) and a shear panel on a triangle
    // only.
    Deck_NameElementsWrittenAs(Deck_ElementsWhere([](const ElementRecord& e) { return e.elemType == ELEM_ROD; }),
                               "Beam Element(s) (BEAMG)");
    Deck_NameElementsWrittenAs(
        Deck_ElementsWhere([](const ElementRecord& e) { return e.elemType == ELEM_PLANE_STRAIN; }),
        "Plate Element(s) (TRIAB, QUADB)");
    Deck_NameElementsSkipped(
        Deck_ElementsWhere([](const ElementRecord& e) { return e.elemType == ELEM_SHEAR && e.topology == TOPO_QUAD4; }),
        "the shear kind code of the plate cards holds triangles only");
    Deck_NameUnwrittenMaterialValues({48, 51, 100});  // no field in the format
    Deck_NameUnwrittenMassProducts();  // a WGHT card holds the three moments
    if (g_BrtWrite.ok != 0) BrtWriteLineCount();
    bool complete = g_BrtWrite.ok != 0;
    const bool writeFailed = OutFile_Error() != 0;
    if (writeFailed) {
        complete = false;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    // A failure of the close (the last buffered lines) is a write error too, said once.
    if (OutFile_Close() != 0) {
        if (!writeFailed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
        complete = false;
    }
    return complete;
}

void Brt_WriteDeck(int32_t analysisType, uint8_t* changed)
{
    const MsgWorkScope work;  // the command keeps its own error flag
    BrtWriteOptions_Reset(analysisType);
    auto done = [&]() {
    };
    const ModelHeader* h = Db_Header();
    if (h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1) return done();
    // Axisymmetric elements go into the XY plane the program expects.
    bool flipped = false;
    const bool planar = Nas_CheckPlanarModel(Shell_MainWindow(), &flipped, true, false, false, false, 3, 3, false);
    if (flipped && changed != nullptr) *changed = 1;
    if (!planar) return done();
    char path[DECK_PATH_CHARS] = "";
    bool append = false;
    if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.sdn", STR_WRITE_MODEL_TO, BRT_STR_LABEL, BRT_STR_FILTER,
                                IFACE_FILE_WRITE | IFACE_FILE_APPEND, nullptr, &append))
        return done();
    if (Brt_RunOptionsDialog() != IDOK) return done();
    Brt_WriteDeckFile(path, append);
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    done();
}

intptr_t Brt_RunOptionsDialog() { return IfacePrompt_RunDialog(Shell_MainWindow(), BRT_IDD_OPTIONS); }
