// The Brantor reader's driver: the file dialog, the first pass over the element cards (their ID
// families and the offsets that keep colliding IDs apart), the START card, and the second pass
// that hands each card group to its reader, load cases included.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "core/util/text_cut.h"
#include "editing/modify/mod_renumber.h"
#include "editing/update/update_database.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"

namespace {

const char* const BRT_FAMILY_NAMES[BRT_FAMILIES] = {"BEAM", "TRI", "QUAD", "SOLID", "MADDEL"};

constexpr int32_t BRT_MSG_EXTRA_PROPERTIES = 10479;  // "Some Beam Elements reference the same properties ..."
constexpr int32_t BRT_RENUMBER_LIST = 1;            // the scratch ID list of the renumbering

// The first pass's element IDs while it runs, as runs: first ID to last. A generated run of
// millions of IDs is one entry, so the pass costs the number of cards, not of elements.
std::map<int32_t, int32_t>* g_brtSeenIds = nullptr;

// The MASSX terms of mass matrices, which the reader makes nothing of: how many cards on how many
// nodes, named once after the read.
struct BrtSkippedMassTerms {
    long cards;
    std::set<int32_t> nodes;
};
BrtSkippedMassTerms g_brtMassTerms;

// The cards between groups that no reader takes, by keyword: those of the run's options and titles
// carry no value of the model (notes), every other one may (losses). Named once each after the read.
std::map<std::string, long> g_brtPassedCards;
const char* const BRT_NOTE_CARDS[] = {"OPTION", "OUTPUT", "TAPE4", "TITLE"};
// The cards a group's reader met inside its group that are not of its own kind, by keyword; and
// the cards after the deck's last line (ENDMODEL), which nothing reads. Named once each after the read.
std::map<std::string, long> g_brtStrayCards;
long g_brtCardsAfterEnd = 0;
// The cards of a load case met where its title line belongs (the title lost or moved), by keyword.
std::map<std::string, long> g_brtUntitledCards;

bool BrtIsNoteCard(const char* keyword)
{
    for (const char* k : BRT_NOTE_CARDS)
        if (std::strncmp(keyword, k, std::strlen(k)) == 0) return true;
    return false;
}

void BrtNamePassedCards()
{
    long notes = 0;
    std::string names;
    for (const auto& [keyword, count] : g_brtPassedCards) {
        if (BrtIsNoteCard(keyword.c_str())) {
            notes += count;
            names += (names.empty() ? "" : ", ") + keyword;
        } else {
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "Skipping %ld %s Card(s): not read", count, keyword.c_str());
        }
    }
    if (notes > 0)
        Msg_PrintText(MSGF_NEWLINE, 0, "%ld Card(s) passed over (%s): options of the solver's run, which the model "
                                       "does not hold", notes, names.c_str());
    g_brtPassedCards.clear();
    long stray = 0;
    std::string kinds;
    size_t named = 0;
    for (const auto& [keyword, count] : g_brtStrayCards) {
        stray += count;
        if (++named <= 6) kinds += (kinds.empty() ? "" : ", ") + keyword;
        else if (named == 7) kinds += ", ...";
    }
    if (stray > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "Skipping %ld Card(s) inside a group of other cards (an END line lost or a card out of its "
                      "place): not read (%s)",
                      stray, kinds.c_str());
    g_brtStrayCards.clear();
    long untitled = 0;
    kinds.clear();
    for (const auto& [keyword, count] : g_brtUntitledCards) {
        untitled += count;
        kinds += (kinds.empty() ? "" : ", ") + keyword;
    }
    if (untitled > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "Skipping %ld Card(s) where a load case's title line belongs (the title lost or out of its "
                      "place): not read (%s)",
                      untitled, kinds.c_str());
    g_brtUntitledCards.clear();
    if (g_brtCardsAfterEnd > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "Skipping %ld Card(s) after ENDMODEL, the deck's last line: not read",
                      g_brtCardsAfterEnd);
    g_brtCardsAfterEnd = 0;
}

// One of the deck's ends: END, ENDGEOM, END CASE or ENDMODEL (the keyword as read may be cut to
// its first columns, "ENDGEO"). An END with a card run into it ("ENDBOUNG,1", its line end lost)
// is none.
bool BrtIsEndLine(const char* keyword)
{
    if (std::strncmp(keyword, "END", 3) != 0) return false;
    const char* rest = keyword + 3;
    for (const char* end : {"GEOM", "CASE", "MODEL"})
        if (std::strncmp(end, rest, std::strlen(rest)) == 0) return true;
    return false;
}

// A card of the deck's own kinds: a comment line, a blank one, or one of the ends is none.
bool BrtIsCard(const char* keyword)
{
    return keyword[0] != '\0' && keyword[0] != '$' && keyword[0] != '*' && !BrtIsEndLine(keyword);
}

// The lines after "ALL DONE", where the static deck's model ends, or after ENDMODEL: the run's options and titles up
// to ENDMODEL carry no value of the model; any other card there, and any card after ENDMODEL, is
// not read and is named.
void BrtPassTail(bool ended)
{
    BrtReadState& s = g_BrtRead;
    while (Brt_NextCardLine()) {
        if (s.line[0] == ' ' || s.line[0] == '\t') continue;  // a title's text or a comment block
        Brt_ReadKeyword(8);
        if (std::strcmp(s.keyword, "ENDMODEL") == 0) {
            ended = true;
            continue;
        }
        // A repeated ALL DONE carries no value either.
        if (!BrtIsCard(s.keyword) || std::strncmp(s.keyword, "ALLDON", 6) == 0) continue;
        if (ended) ++g_brtCardsAfterEnd;
        else if (!BrtIsNoteCard(s.keyword)) ++g_brtPassedCards[s.keyword];
    }
}

void BrtNameSkippedMassTerms()
{
    BrtSkippedMassTerms& m = g_brtMassTerms;
    if (m.cards > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping %ld MASSX term(s) on %ld Node(s): mass matrices are not read, no Mass Matrix Element "
                      "made",
                      m.cards, static_cast<long>(m.nodes.size()));
    m = BrtSkippedMassTerms{};
}

// The family of an element card keyword, -1 for any other card.
int32_t BrtFamilyOf(const char* keyword)
{
    for (const char* beam : {"BEAM", "BREC", "ELBO", "PIPE", "PIPT"})
        if (Brt_NameIsPrefixOf(beam, keyword)) return BRT_FAMILY_BEAM;
    if (Brt_NameIsPrefixOf("TRIA", keyword)) return BRT_FAMILY_TRIANGLE;
    if (Brt_NameIsPrefixOf("QUAD", keyword)) return BRT_FAMILY_QUAD;
    if (Brt_NameIsPrefixOf("CUBE", keyword)) return BRT_FAMILY_SOLID;
    if (Brt_NameIsPrefixOf("MADDEL", keyword)) return BRT_FAMILY_MATRIX;
    return -1;
}

// Whether the START card's gravity (columns 13 to 22) is no single number within its columns: a
// blank between two of its digits ("3 86.4"), or the number running on past column 22 ("386." and
// a "4" beyond it), which a blank put before it makes.
bool BrtGravityIsMoved(const char* line)
{
    const size_t n = std::strlen(line);
    const auto numeral = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    char last = '\0';
    bool gap = false, split = false;
    for (size_t c = 12; c < n && c < 22; ++c) {
        if (line[c] == ' ' || line[c] == '\t') {
            gap = last != '\0';
            continue;
        }
        if (gap && numeral(last) && numeral(line[c])) split = true;
        gap = false;
        last = line[c];
    }
    return split || (n > 22 && numeral(last) && numeral(line[22]));
}

// START: the gravitational constant, then the comment block up to the first MATL card.
void BrtReadStartCard()
{
    BrtReadState& s = g_BrtRead;
    if (!Brt_KeywordIs("START", true)) return;
    Brt_SetFieldLayout(5, 7, 10);
    Brt_SplitFields();
    // A gravity moved across its columns is taken as the default, the line named as read so.
    const bool moved = s.columnForm && BrtGravityIsMoved(s.line);
    if (moved) s.fieldRefused = 1;
    const double g = moved ? BRT_DEFAULT_GRAVITY : Brt_RealField(2, BRT_DEFAULT_GRAVITY);
    s.gravity = g != 0.0 ? g : BRT_DEFAULT_GRAVITY;
    while (Brt_NextCardLine()) {
        if (std::strncmp(s.line, "MATL", 4) == 0) {
            Brt_ReadKeyword(8);
            return;
        }
    }
    Msg_Print(MSGF_ERROR | MSGF_BOX, BRT_MSG_NO_MATL);
}

void BrtSkipIndentedLines()
{
    BrtReadState& s = g_BrtRead;
    while (Brt_NextCardLine()) {
        if (s.line[0] != ' ' && s.line[0] != '\t') {
            Brt_ReadKeyword(8);
            return;
        }
    }
    s.line[0] = '\0';
    s.keyword[0] = '\0';
}

bool BrtFirstPass()
{
    BrtReadState& s = g_BrtRead;
    std::map<int32_t, int32_t> seen;
    g_brtSeenIds = &seen;
    while (Brt_NextCardLine()) {
        Brt_ReadKeyword(8);
        if (Brt_KeywordIs("ENDGEOM", false)) break;
        if (Brt_KeywordIs("START", true)) {
            BrtReadStartCard();
            if (s.atEnd) break;
        }
        const int32_t family = BrtFamilyOf(s.keyword);
        if (family >= 0 && !Brt_KeywordIs("QCST", false) && !Brt_KeywordIs("QCBL", false))
            Brt_CollectElementIds(family);
    }
    g_brtSeenIds = nullptr;
    return true;
}

// Dispatches the current card; true when the current line was consumed by a group reader
// (the group's END line or the next line is current) and the driver reads on.
void BrtDispatch(bool* stop, bool* again)
{
    BrtReadState& s = g_BrtRead;
    *again = false;
    const char* k = s.keyword;
    if (Brt_NameIsPrefixOf("MATL", k)) Brt_ReadMaterialCards();
    else if (Brt_NameIsPrefixOf("NODE", k) || Brt_NameIsPrefixOf("NEWS", k)) Brt_ReadNodeCards();
    else if (Brt_NameIsPrefixOf("CTRL", k)) Brt_ReadControlCard();
    else if (Brt_NameIsPrefixOf("WGHT", k)) Brt_ReadWeightCards();
    else if (Brt_NameIsPrefixOf("MADD", k)) Brt_ReadMatrixCards();
    else if (Brt_NameIsPrefixOf("ACCE", k)) Brt_ReadAccelCards();
    else if (Brt_NameIsPrefixOf("BMTE", k) || Brt_NameIsPrefixOf("TPTE", k) || Brt_NameIsPrefixOf("QPTE", k) ||
             Brt_NameIsPrefixOf("CUTE", k))
        Brt_ReadTemperatureCards();
    else if (Brt_NameIsPrefixOf("ASYS", k)) Brt_ReadOutputSystemCards();
    else if (Brt_NameIsPrefixOf("REST", k)) Brt_ReadDofSetCards(0);
    else if (Brt_NameIsPrefixOf("BOUN", k)) Brt_ReadDofSetCards(1);
    else if (Brt_NameIsPrefixOf("GUYA", k)) Brt_ReadDofSetCards(2);
    else if (Brt_NameIsPrefixOf("CONC", k) || Brt_NameIsPrefixOf("DISP", k)) Brt_ReadLoadCards();
    else if (Brt_NameIsPrefixOf("BMLO", k) || Brt_NameIsPrefixOf("TPRS", k) || Brt_NameIsPrefixOf("QPRS", k) ||
             Brt_NameIsPrefixOf("CPRS", k))
        Brt_ReadElementLoadCards();
    else if (BrtFamilyOf(k) == BRT_FAMILY_BEAM) Brt_ReadBeamCards();
    else if (Brt_NameIsPrefixOf("BPRO", k)) {
        Brt_ReadBeamPropertyCards();
        // The group ends at any END line; an ENDGEOM that ends it still ends the geometry.
        if (!s.atEnd && Brt_NameIsPrefixOf("ENDGEOM", s.keyword)) *again = true;
    }
    else if (Brt_NameIsPrefixOf("TRIA", k)) Brt_ReadTriangleCards();
    else if (Brt_NameIsPrefixOf("QUAD", k) || Brt_NameIsPrefixOf("QCST", k) || Brt_NameIsPrefixOf("QCBL", k)) {
        Brt_ReadQuadCards();
        // The quadrilateral reader returns at its END, or at a later end (ENDGEOM) the driver closes.
        if (!s.atEnd && !Brt_KeywordIs("END", true)) *again = true;
    } else if (Brt_NameIsPrefixOf("CUBE", k)) Brt_ReadSolidCards();
    else if (Brt_NameIsPrefixOf("ENDGEOM", k)) {
        Brt_StoreWeights();
        BrtSkipIndentedLines();
        *again = !s.atEnd;
    } else if (std::strcmp(k, "START") == 0) {
        BrtReadStartCard();
        *again = !s.atEnd;
    } else if (std::strcmp(k, "ALLDONE") == 0 || std::strcmp(k, "ENDMODEL") == 0) *stop = true;
    else if (Brt_NameIsPrefixOf("MASSX", k)) Brt_CountSkippedMassTerm();
    else if (std::strcmp(k, "ENDCASE") == 0 || std::strcmp(k, "STATIC") == 0) {
        while (Brt_NextCardLine()) {
            if (s.line[0] == ' ') {
                Brt_ReadLoadCaseTitle();
                break;
            }
            Brt_ReadKeyword(8);
            if (std::strcmp(s.keyword, "ALLDONE") == 0) {
                *stop = true;
                break;
            }
            // A card where the case's title line belongs has no load case to go into.
            if (BrtIsCard(s.keyword)) ++g_brtUntitledCards[s.keyword];
        }
    } else if (BrtIsCard(k)) {
        // The file's own ends (END of a group, ENDMODEL) close what they close: nothing passed over.
        ++g_brtPassedCards[k];
    }
}

// This program's writer puts its comment block right after the START line: a line of stars, then
// "Written by".
bool BrtOpensWithWriterBlock(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    char line[3][128] = {};
    bool three = true;
    for (auto& l : line) three = three && std::fgets(l, sizeof l, f) != nullptr;
    std::fclose(f);
    return three && std::strncmp(line[1], " ***", 4) == 0 && std::strncmp(line[2], "     Written by :", 17) == 0;
}

// A file of this program's writer whose first block gives the count of its lines (" Lines      :
// 412"; files written before the count, or onto a FIFO, give none or "-") and that holds fewer lost
// a whole line inside it, which its cards cannot tell: refused. Lines added are no loss.
bool BrtCheckStatedLines(const char* path)
{
    return !BrtOpensWithWriterBlock(path) || TxtCut_CheckStatedLines(path, BRT_LINES_TEXT, nullptr, 10);
}

bool BrtReadFile(const char* path)
{
    BrtReadState& s = g_BrtRead;
    if (!Txt_Open(path, TXT_UPPERCASE | TXT_TRIM_RIGHT, 0, BRT_LINE_CHARS)) return false;
    // Nothing is read after "ALL DONE" (a static deck) or "ENDMODEL" (every deck's last line): a
    // deck that ends before both, or inside a line, is cut.
    if (!TxtCut_CheckWhole(path) ||
        !TxtCut_CheckClosed(path, nullptr, "ALL DONE|ALLDONE|ENDMODEL", "\"ALL DONE\" or ENDMODEL") ||
        !BrtCheckStatedLines(path)) {
        Txt_Close();
        // Nothing was read: the import closes here, with no update of the database and no second
        // closing line.
        s.ok = 0;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
        return false;
    }
    s.writerFile = BrtOpensWithWriterBlock(path) ? 1 : 0;
    Msg_Print(MSGF_WARNING, MSG_READING);
    BrtFirstPass();
    if (s.duplicateIds) Brt_AssignElementOffsets();
    Txt_Close();
    if (!Txt_Open(path, TXT_UPPERCASE | TXT_TRIM_RIGHT, 0, BRT_LINE_CHARS)) return false;
    s.fieldRefused = 0;  // the first pass reads the fields again in this one
    s.refusedLines = s.defaultedLines = s.strayFreedoms = 0;
    s.strayFreedomCard[0] = '\0';
    s.atEnd = 0;
    s.previousKeyword[0] = '\0';
    bool stop = false, again = false;
    while (!stop && s.ok) {
        if (!again) {
            if (!Brt_NextCardLine()) break;
            Brt_ReadKeyword(8);
        }
        BrtDispatch(&stop, &again);
        if (!s.ok) Msg_Print(MSGF_ERROR, MSG_ABORTING, s.line);
        if (s.atEnd && !again) break;
    }
    if (stop && s.ok) BrtPassTail(std::strcmp(s.keyword, "ENDMODEL") == 0);
    Txt_Close();
    return s.ok != 0;
}

// Beam properties made above 9999 for a property number read with a second material move down
// to the first IDs above the highest property below 10000.
void BrtRenumberExtraProperties()
{
    Msg_Print(MSGF_WARNING, BRT_MSG_EXTRA_PROPERTIES);
    std::vector<int32_t> extra;
    Brt_ExtraBeamProperties(&extra);
    int32_t start = 1;
    for (int32_t id : Db_Ids(DBT_PROPERTY))
        if (id < 10000 && id >= start) start = id + 1;
    Db_DeleteSet(DBT_ID_BITS, BRT_RENUMBER_LIST);
    bool any = false;
    for (int32_t id : extra) any = IdList_Add(DBT_ID_BITS, BRT_RENUMBER_LIST, id) || any;
    if (any) Mod_RenumberCmd(Shell_MainWindow(), DBT_PROPERTY, Renum_FixupOf(DBT_PROPERTY), BRT_RENUMBER_LIST, start);
    if (!extra.empty())
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Beam Property(s) made under new numbers, %ld to %ld: their file numbers are shared by a "
                      "second material or held by another property",
                      static_cast<long>(extra.size()), static_cast<long>(start),
                      static_cast<long>(start + static_cast<int32_t>(extra.size()) - 1));
    Db_DeleteSet(DBT_ID_BITS, BRT_RENUMBER_LIST);
}

}  // namespace

void Brt_NoteStrayCard()
{
    // The ends a group runs past (its END line lost) are no cards of their own.
    const char* k = g_BrtRead.keyword;
    if (BrtIsCard(k) && std::strncmp(k, "ALLDON", 6) != 0) ++g_brtStrayCards[k];
}

void Brt_CountSkippedMassTerm()
{
    Brt_SetFieldLayout(5, 7);
    Brt_SplitFields();
    ++g_brtMassTerms.cards;
    g_brtMassTerms.nodes.insert(Brt_IntField(1, 0));
}

void Brt_CollectElementIds(int32_t family)
{
    BrtReadState& s = g_BrtRead;
    int32_t first = 0, last = 0;
    if (family == BRT_FAMILY_MATRIX) {
        Brt_SetFieldLayout(6, 6);
        Brt_SplitFields();
        first = last = Brt_IntField(1, 0);
    } else {
        Brt_SetFieldLayout(5, 7, 4);
        Brt_SplitFields();
        first = Brt_IntField(1, 0);
        last = Brt_IntField(2, 0);
        if (last < first) last = first;
    }
    // Runs outside 1..99999999 are refused by the group readers; they widen nothing here.
    if (first < ID_MIN || last > ID_MAX) return;
    if (first < s.familyMin[family]) s.familyMin[family] = first;
    if (last > s.familyMax[family]) s.familyMax[family] = last;
    if (last > s.overallMax) s.overallMax = last;
    if (s.duplicateIds || g_brtSeenIds == nullptr) return;
    // The run meets an earlier one when the last run starting at or before its last ID ends at or
    // after its first.
    auto after = g_brtSeenIds->upper_bound(last);
    if (after != g_brtSeenIds->begin() && std::prev(after)->second >= first) {
        s.duplicateIds = 1;
        return;
    }
    g_brtSeenIds->emplace_hint(after, first, last);
}

void Brt_AssignElementOffsets()
{
    BrtReadState& s = g_BrtRead;
    bool taken[BRT_FAMILIES] = {};
    int64_t total = 0;
    for (;;) {
        int32_t pick = -1;
        for (int32_t f = 0; f < BRT_FAMILIES; ++f)
            if (!taken[f] && s.familyMin[f] < BRT_NO_ID && (pick < 0 || s.familyMin[f] < s.familyMin[pick])) pick = f;
        if (pick < 0) break;
        const int64_t offset = total - s.familyMin[pick] + 1;
        // An offset that would carry IDs beyond 99999999 is not applied.
        s.familyOffset[pick] = s.familyMax[pick] + offset <= ID_MAX ? static_cast<int32_t>(offset) : 0;
        total += static_cast<int64_t>(s.familyMax[pick]) - s.familyMin[pick] + 1;
        taken[pick] = true;
    }
    for (int32_t f = 0; f < BRT_FAMILIES; ++f)
        if (s.familyOffset[f] != 0)
            Msg_Print(MSGF_ERROR, BRT_MSG_DUPLICATE_IDS, Shell_EntityTypeName(DBT_ELEMENT),
                      static_cast<long>(s.familyOffset[f]), BRT_FAMILY_NAMES[f], Shell_EntityTypeName(DBT_ELEMENT));
    Msg_Print(MSGF_WARNING, BRT_MSG_RENUMBERED);
}

void Brt_ReadLoadCaseTitle()
{
    BrtReadState& s = g_BrtRead;
    LoadSetRecord ls;
    Ent_InitRecord(DBT_LOAD_SET, &ls);
    const int32_t id = Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (Id_IsNone(id)) {
        s.ok = 0;
        return;
    }
    char title[sizeof ls.title];
    Txt_CopyBounded(title, s.line + 1, sizeof title);
    Txt_TrimRight(title);
    std::memcpy(ls.title, title, sizeof ls.title);
    s.globalLoads = 0;
    s.ok = Db_Write(id, &ls) ? 1 : 0;
    if (s.ok) {
        s.loadSet = id;
        if (ModelHeader* h = Db_Header()) h->activeId[DBT_LOAD_SET] = id;
    }
}

bool Brt_ReadModel(const char* given)
{
    const bool errorsBefore = Msg_ErrorOccurred();
    Msg_SetErrorOccurred(false);
    char path[FILE_MAX_PATH] = "";
    if (given != nullptr && given[0] != '\0') Txt_CopyBounded(path, given, sizeof path);
    else if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.sdn", STR_READ_MODEL_FROM, BRT_STR_LABEL,
                                     BRT_STR_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr)) {
        if (errorsBefore) Msg_SetErrorOccurred(true);
        return false;
    }
    BrtReadState_Reset();
    BrtReadElements_Reset();
    BrtWeights_Reset();
    BrtMatrix_Reset();
    BrtLaminates_Reset();
    BrtBondShear_Reset();
    g_brtMassTerms = BrtSkippedMassTerms{};
    g_brtPassedCards.clear();
    g_brtStrayCards.clear();
    g_brtUntitledCards.clear();
    g_brtCardsAfterEnd = 0;
    const bool opened = BrtReadFile(path);
    Brt_NameDamagedLines();
    BrtNameSkippedMassTerms();
    BrtNamePassedCards();
    Brt_ReportMadeProperties();
    if (g_BrtRead.extraProperties) BrtRenumberExtraProperties();
    BrtReadElements_Reset();
    BrtLaminates_Reset();
    BrtBondShear_Reset();
    if (opened || g_BrtRead.ok) {
        Model_UpdateDatabase(false);
        if (g_BrtRead.correctionsFailed)
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRECTIONS_FAILED, Shell_EntityTypeName(DBT_ELEMENT));
        if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    }
    if (errorsBefore) Msg_SetErrorOccurred(true);
    return opened;
}
