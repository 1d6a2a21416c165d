// The SAP4 deck reader's frame and first sections: the card operations, the title and control
// cards, the load sets and constraint set it makes, the node cards with their boundary codes and
// temperatures, and the closing steps (active sets, database update, the summary messages).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>
#include <initializer_list>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "core/util/text_cut.h"
#include "editing/update/update_database.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/sap4/sap_read_internal.h"
#include "interfaces/sap4/sap_reader.h"

SapModelState* SapModel = nullptr;

namespace {

// The deck ends where its counts give more cards: said once, what came before kept.
void SapSayCut(SapModelState* s)
{
    if (s->atEnd) return;
    s->atEnd = true;
    TxtCut_SayLoss(s->path, TxtCut_LinesBefore(s->path, INT64_MAX), "it ends where its counts give more cards");
}

// The five scratch sets the read makes (temperatures and element load cases A to D) are taken out
// with what they hold when the read ends before its last step does it.
void SapDropScratchSets()
{
    SapModelState* s = SapModel;
    for (int32_t set : {s->temperatureSet, s->caseSets[0], s->caseSets[1], s->caseSets[2], s->caseSets[3]}) {
        if (set <= 0 || !Db_RecordExists(DBT_LOAD_SET, SET_MAIN, set)) continue;
        for (int32_t type : {DBT_NODAL_TEMP, DBT_ELEM_TEMP, DBT_LOAD}) {
            std::vector<int32_t> ids;
            for (int32_t id : Db_Ids(type, set)) ids.push_back(id);
            for (int32_t id : ids) Db_Delete(type, id, set);
        }
        Db_Delete(DBT_LOAD_SET, set);
    }
}

}  // namespace

// ---- cards ----

void Sap_SetCardWidths(std::initializer_list<int32_t> widths)
{
    int32_t k = 0;
    for (int32_t w : widths)
        if (k < 20) SapModel->widths[k++] = w;
    SapModel->widths[k] = 0;
}

bool Sap_SkipDamaged()
{
    SapModelState* s = SapModel;
    if (!s->fieldRefused) return false;
    s->fieldRefused = false;
    ++s->refusedCards;
    return true;
}

bool Sap_RefuseDamaged()
{
    SapModelState* s = SapModel;
    if (!s->fieldRefused) return false;
    s->fieldRefused = false;
    Msg_PrintText(MSGF_REFUSAL | MSGF_NEWLINE, 0, "A Field Holds Something Other than a Number: %s", s->card);
    s->ok = false;
    return true;
}

bool Sap_ReadCard()
{
    SapModelState* s = SapModel;
    // A card before this one read with a field that is no number and neither skipped nor refused by
    // its reader: the reading stops at it rather than keep a value the deck never gave.
    if (Sap_RefuseDamaged()) return false;
    s->card[0] = '\0';
    if (Txt_AtEnd()) {
        SapSayCut(s);
        return false;
    }
    Txt_ReadLine(s->card);
    if (!Txt_LineWasRead()) {
        SapSayCut(s);
        return false;
    }
    return true;
}

void Sap_SplitCard()
{
    SapModelState* s = SapModel;
    std::memset(s->fields, 0, sizeof s->fields);
    s->innerBlank = 0;
    const size_t length = std::strlen(s->card);
    size_t at = 0;
    const auto numeral = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    for (int32_t k = 0; k < 20 && s->widths[k] > 0 && k < SAP_MAX_FIELDS; ++k) {
        int32_t n = 0;
        char last = '\0';  // the last character of the field before a blank, if a blank followed it
        bool gap = false;
        for (int32_t c = 0; c < s->widths[k] && at < length; ++c, ++at) {
            const char ch = s->card[at];
            if (ch == ' ') {
                gap = n > 0;
                continue;
            }
            // Digits or points on both sides of a blank: a number split by a blank put inside it
            // or moved across the field's columns, never one number (blanks by the exponent's
            // letter or sign are the old printed forms and are read).
            if (gap && numeral(last) && numeral(ch)) s->innerBlank |= uint64_t{1} << k;
            gap = false;
            last = ch;
            if (n < SAP_FIELD_CHARS) s->fields[k][n++] = ch;
        }
        s->fields[k][n] = '\0';
        // A card that ends at its last width holds nothing more before the identification columns
        // (73 to 80): a value there (a number pushed on past the last column by a blank put before
        // it, the line of another record in this one's place) marks the last field.
        const bool lastField = k + 1 >= 20 || s->widths[k + 1] <= 0 || k + 1 >= SAP_MAX_FIELDS;
        if (lastField && s->endsAtLastWidth)
            for (size_t c = at; c < length && c < SAP_CARD_ID_COLUMN; ++c)
                if (s->card[c] != ' ' && s->card[c] != '\t' && s->card[c] != '\r') {
                    s->innerBlank |= uint64_t{1} << k;
                    break;
                }
    }
}

bool Sap_NextCard(std::initializer_list<int32_t> widths)
{
    Sap_SetCardWidths(widths);
    if (!Sap_ReadCard()) return false;
    SapModel->endsAtLastWidth = false;
    Sap_SplitCard();
    return true;
}

bool Sap_NextFullCard(std::initializer_list<int32_t> widths)
{
    Sap_SetCardWidths(widths);
    if (!Sap_ReadCard()) return false;
    SapModel->endsAtLastWidth = true;
    Sap_SplitCard();
    SapModel->endsAtLastWidth = false;
    return true;
}

bool Sap_SkipCard() { return Sap_ReadCard(); }

const char* Sap_Field(int32_t k)
{
    if (k < 1 || k > SAP_MAX_FIELDS) return "";
    return SapModel->fields[k - 1];
}

int32_t Sap_FieldInt(int32_t k, int32_t fallback)
{
    if (k < 1 || k > SAP_MAX_FIELDS) return fallback;
    char text[SAP_FIELD_CHARS + 1];
    std::memcpy(text, SapModel->fields[k - 1], sizeof text);
    int32_t v = fallback;
    if (!Fld_ParseInt(text, fallback, &v) || (SapModel->innerBlank >> (k - 1) & 1) != 0) {
        SapModel->fieldRefused = true;
        return fallback;
    }
    return v;
}

double Sap_FieldReal(int32_t k, double fallback)
{
    if (k < 1 || k > SAP_MAX_FIELDS) return fallback;
    double v = fallback;
    if (!Fld_ParseReal(SapModel->fields[k - 1], fallback, &v) || !std::isfinite(v) ||
        (SapModel->innerBlank >> (k - 1) & 1) != 0) {
        SapModel->fieldRefused = true;
        return fallback;
    }
    return v;
}

bool Sap_Stored(bool written)
{
    if (!written) SapModel->ok = false;
    return written;
}

bool Sap_AddLoad(int32_t set, const LoadRecord& load)
{
    int32_t id = Db_NextId(1, DBT_LOAD, DB_SEEK_AT_OR_AFTER, set, 1, 1);
    if (Id_IsNone(id)) return Sap_Stored(false);
    return Sap_Stored(Db_Write(id, &load, set));
}

void Sap_GroupEntityTitle(const char* kind, int32_t number, int32_t group, char* title)
{
    char text[80];
    std::snprintf(text, sizeof text, "%s %ld - Group %ld", kind, static_cast<long>(number), static_cast<long>(group));
    std::snprintf(title, 26, "%s", text);
}

// ---- sections ----

namespace {

bool SapRead_Title()
{
    if (!Sap_ReadCard()) return false;
    std::string text;
    for (const char* p = SapModel->card; *p != '\0'; ++p) text += static_cast<unsigned char>(*p) < 32 ? ' ' : *p;
    Msg_PrintId(MSGF_HILITE | MSGF_NEWLINE, 0, MSG_PLAIN_TEXT, text.c_str());
    return true;
}

bool SapRead_Control()
{
    SapModelState* s = SapModel;
    if (!Sap_NextCard({5, 5, 5, 5, 5, 5, 5, 5})) return false;
    s->nodeCount = Sap_FieldInt(1);
    s->groupCount = Sap_FieldInt(2);
    s->loadCaseCount = Sap_FieldInt(3);
    const int32_t code = Sap_FieldInt(5);
    Msg_Print(MSGF_HILITE, SAP_MSG_CONTROL, static_cast<long>(s->nodeCount), static_cast<long>(s->groupCount),
              static_cast<long>(s->loadCaseCount), static_cast<long>(code));
    // Counts beyond what the fixed columns can name are not a deck of this format.
    if (s->nodeCount < 0 || s->nodeCount > SAP_READ_MAX_ID || s->groupCount < 0 || s->loadCaseCount < 0 ||
        s->loadCaseCount > 99999) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, SAP_MSG_READ_ERROR, "control card", static_cast<long>(s->nodeCount));
        return false;
    }
    return true;
}

int32_t SapRead_NewLoadSet(int32_t id, const char* title)
{
    LoadSetRecord r;
    Ent_InitRecord(DBT_LOAD_SET, &r);
    std::snprintf(r.title, sizeof r.title, "%s", title);
    return Sap_Stored(Db_Write(id, &r)) ? id : 0;
}

bool SapRead_LoadSets()
{
    SapModelState* s = SapModel;
    if (s->loadCaseCount == 0) s->loadCaseCount = 1;
    const int32_t highest = Db_NextId(0, DBT_LOAD_SET, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    s->loadSetBase = Id_IsNone(highest) ? 0 : highest;
    if (s->loadSetBase > SAP_READ_MAX_ID - s->loadCaseCount) return Sap_Stored(false);
    for (int32_t c = 1; c <= s->loadCaseCount; ++c) {
        char title[40];
        std::snprintf(title, sizeof title, "SAP4 Load Case %ld", static_cast<long>(c));
        if (SapRead_NewLoadSet(s->loadSetBase + c, title) == 0) return false;
    }
    int32_t* scratch[5] = {&s->temperatureSet, &s->caseSets[0], &s->caseSets[1], &s->caseSets[2], &s->caseSets[3]};
    for (int32_t* id : scratch) {
        const int32_t free = Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
        if (Id_IsNone(free) || SapRead_NewLoadSet(free, "") == 0) return Sap_Stored(false);
        *id = free;
    }
    return true;
}

bool SapRead_ConstraintSet()
{
    SapModelState* s = SapModel;
    const int32_t id = Db_NextId(1, DBT_CONSTRAINT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (Id_IsNone(id)) return Sap_Stored(false);
    ConstraintSetRecord c;
    Ent_InitRecord(DBT_CONSTRAINT_SET, &c);
    std::snprintf(c.title, sizeof c.title, "%s", "SAP4 Constraints");
    s->constraintSet = id;
    return Sap_Stored(Db_Write(id, &c));
}

}  // namespace

bool Sap_StoreNodeConstraint(int32_t set, int32_t node, const int32_t codes[6])
{
    NodalConstraintRecord c;
    Ent_InitRecord(DBT_CONSTRAINT, &c);
    bool any = false;
    for (int32_t k = 0; k < 6; ++k) {
        if (codes[k] == 1) {
            c.dof[k] = 1;
            any = true;
        } else if (codes[k] != 0) {
            Msg_Print(MSGF_ERROR, SAP_MSG_MASTER_NODE, static_cast<long>(codes[k]), static_cast<long>(node));
        }
    }
    if (!any) return true;
    return Sap_Stored(Db_Write(node, &c, set));
}

namespace {

bool SapRead_Nodes()
{
    SapModelState* s = SapModel;
    int32_t last = 0;
    long skipped = 0;
    // The node numbers the cards gave: the deck ends its nodes at the card of the last number, so
    // a number below it without a card (a line lost, a generated run the reader does not make)
    // is named.
    std::set<int32_t> given;
    while (last < s->nodeCount) {
        if (!Sap_NextCard({1, 4, 5, 5, 5, 5, 5, 5, 10, 10, 10, 5, 10})) return false;
        const char column1 = s->card[0];
        int32_t node = Sap_FieldInt(2);
        if (Sap_RefuseDamaged()) return false;  // the node number counts the cards
        if (column1 >= '1' && column1 <= '9') node += (column1 - '0') * 10000;
        if (node < 1 || node > s->nodeCount) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, SAP_MSG_READ_ERROR, Shell_EntityTypeName(DBT_NODE),
                      static_cast<long>(node));
            return false;
        }
        last = node;
        given.insert(node);
        int32_t codes[6];
        for (int32_t k = 0; k < 6; ++k) codes[k] = Sap_FieldInt(3 + k);
        double x = Sap_FieldReal(9), y = Sap_FieldReal(10), z = Sap_FieldReal(11);
        const double temperature = Sap_FieldReal(13);
        if (Sap_SkipDamaged()) {
            ++skipped;  // nothing of the node is made
            continue;
        }
        if (!Sap_StoreNodeConstraint(s->constraintSet, node, codes)) return false;
        if (column1 == 'C') {
            const double r = x, theta = z * M_PI / 180.0;
            x = r * std::sin(theta);
            z = r * std::cos(theta);
        }
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.outCsys = 0;
        n.defCsys = 0;
        n.x = x;
        n.y = y;
        n.z = z;
        if (!Sap_Stored(Db_Write(node, &n))) return false;
        if (Sap_Field(13)[0] != '\0') {
            TemperatureRecord t;
            Ent_InitRecord(DBT_NODAL_TEMP, &t);
            t.temperature = temperature;
            if (!Sap_Stored(Db_WriteAs(DBT_NODAL_TEMP, node, &t, s->temperatureSet))) return false;
        }
    }
    const long read = static_cast<long>(given.size());
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, read - skipped, Shell_EntityTypeName(DBT_NODE));
    if (read < s->nodeCount)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "The control card gives %ld Node(s) and the file holds cards for %ld of them: %ld missing.",
                      static_cast<long>(s->nodeCount), read, static_cast<long>(s->nodeCount) - read);
    return true;
}

bool SapRead_Run()
{
    SapModelState* s = SapModel;
    bool (*const steps[])() = {
        SapRead_Title, SapRead_Control,       SapRead_LoadSets,          SapRead_ConstraintSet,
        SapRead_Nodes, Sap_ReadElementGroups, Sap_ReadConcentratedLoads, Sap_ReadLoadMultipliers};
    for (auto step : steps) {
        if (s->ok && Txt_AtEnd()) SapSayCut(s);
        if (!s->ok || Txt_AtEnd()) return false;
        if (!step()) return false;
    }
    return true;
}

}  // namespace

bool Sap_ReadModelFile(const char* path)
{
    SapModelState state{};
    state.ok = true;
    state.path = path;
    SapModelState* const before = SapModel;
    SapModel = &state;
    if (path == nullptr || !Txt_Open(path, TXT_UPPERCASE | TXT_TRIM_RIGHT, 0, SAP_CARD_CHARS + 1)) {
        SapModel = before;
        return false;
    }
    // A deck cut inside a card is refused unread.
    if (!TxtCut_CheckWhole(path)) {
        Txt_Close();
        SapModel = before;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
        return false;
    }
    const bool errorsBefore = Msg_ErrorOccurred();
    Msg_SetErrorOccurred(false);
    Msg_Print(MSGF_WARNING, MSG_READING);
    bool complete = SapRead_Run();
    if (Sap_RefuseDamaged()) complete = false;  // the last card read held a field that is no number
    if (!complete) SapDropScratchSets();
    if (!state.ok) Msg_Print(MSGF_ERROR, MSG_ABORTING, state.card);
    ModelHeader* h = Db_Header();
    if (h != nullptr) {
        const int32_t highest = Db_NextId(0, DBT_LOAD_SET, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
        if (!Id_IsNone(highest)) h->activeId[DBT_LOAD_SET] = highest;
        if (state.constraintSet > 0) h->activeId[DBT_CONSTRAINT_SET] = state.constraintSet;
    }
    Txt_Close();
    if (state.madeProperties > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Property(s) made under new numbers, %ld to %ld, for the sections of groups after the first "
                      "(the file numbers them within each group)",
                      static_cast<long>(state.madeProperties), static_cast<long>(state.madeFirst),
                      static_cast<long>(state.madeLast));
    if (state.refusedCards > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "%ld Line(s) Skipped: a Field Holds Something Other than a Number.",
                      static_cast<long>(state.refusedCards));
    if (state.outputCardsPassed > 0)
        Msg_PrintText(MSGF_NEWLINE, 0,
                      "%ld Stress Output Card(s) passed over: output locations of the solver's run, which the model "
                      "does not hold",
                      static_cast<long>(state.outputCardsPassed));
    Model_UpdateDatabase(false);
    if (state.correctionsFailed)
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRECTIONS_FAILED, Shell_EntityTypeName(DBT_ELEMENT));
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    if (errorsBefore) Msg_SetErrorOccurred(true);
    SapModel = before;
    return complete;
}
