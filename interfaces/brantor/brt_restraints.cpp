// The DOF-set cards of the Brantor file both ways: RESTG, BOUNG and GUYAN groups (with their ADD
// forms) read into new constraint sets, and the restraints (permanent constraints with the chosen
// set) and the chosen boundary or Guyan set written as cards of their kind.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/interfaces_messages.h"
#include "loads/expansion/expand_constraints.h"

namespace {

constexpr int32_t BRT_MSG_SET_TRANSLATED = 10085;  // "%s %ld Translated."
const char* const BRT_DOF_KINDS[3] = {"RESTG", "BOUNG", "GUYAN"};

bool BrtSetExists(int32_t set) { return set > 0 && Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, set); }

void BrtWriteDofCard(int32_t kind, int32_t node, const uint8_t dof[6])
{
    char text[7];
    for (int32_t k = 0; k < 6; ++k) text[k] = dof[k] ? (kind == 0 ? static_cast<char>('1' + k) : '1') : '0';
    text[6] = '\0';
    OutFile_Printf("%-s,%ld,%s,%s,%s\n", BRT_DOF_KINDS[kind], static_cast<long>(node), "", "", text);
}

}  // namespace

void Brt_ReadDofSetCards(int32_t kind)
{
    BrtReadState& s = g_BrtRead;
    ConstraintSetRecord cs;
    Ent_InitRecord(DBT_CONSTRAINT_SET, &cs);
    std::snprintf(cs.title, sizeof cs.title, "%s Set from Brantor", BRT_DOF_KINDS[kind]);
    const int32_t set = Db_NextId(1, DBT_CONSTRAINT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    s.ok = !Id_IsNone(set) && Db_Write(set, &cs) ? 1 : 0;
    if (!s.ok) return;
    if (ModelHeader* h = Db_Header()) h->activeId[DBT_CONSTRAINT_SET] = set;
    char adding[10];
    std::snprintf(adding, sizeof adding, "%sADD", BRT_DOF_KINDS[kind]);
    int64_t count = 0;
    Brt_ReadKeyword(8);
    while (!s.atEnd && !Brt_KeywordIs("END", true) && s.ok) {
        if (Brt_KeywordIs(BRT_DOF_KINDS[kind], false)) {
            Brt_SetFieldLayout(8, 4, 4, 4, -6);
            Brt_SplitFields();
            const bool add = Brt_KeywordIs(adding, true);
            const int32_t first = Brt_IntField(1, 0), last = Brt_IntField(2, first), step = Brt_IntField(3, 1);
            uint8_t fixed[6] = {};
            const char* text = s.field[4];
            for (int32_t k = 0; k < 6 && text[k] != '\0'; ++k) fixed[k] = text[k] != '0' && text[k] != ' ' ? 1 : 0;
            // Freedoms go by column: a column holds 0 (free), 1 or its own freedom number (held).
            // Another digit there (the 3 of "36", or a digit moved a column by one lost before it)
            // is a list of freedom numbers or damage, never what the column means; the card is
            // read by column as the format reads it, and named.
            // The freedoms are digits: anything else in their field (a sign, a letter for a digit,
            // a control byte) is damage, never a held freedom, and the line is skipped as such.
            for (const char* c = text; *c != '\0'; ++c)
                if ((*c < '0' || *c > '9') && *c != ' ') g_BrtRead.fieldRefused = 1;
            // In columns the field is six wide: a digit right after it is a seventh freedom digit
            // (a digit added, or the run moved a column right), which no column takes.
            if (s.columnForm) {
                size_t end = 0;
                for (int32_t k = 0; k < 5; ++k) end += static_cast<size_t>(std::abs(s.layout[k]));
                if (std::strlen(s.line) > end && s.line[end] >= '0' && s.line[end] <= '9') g_BrtRead.fieldRefused = 1;
            }
            bool stray = false;
            for (int32_t k = 0; k < 6 && text[k] != '\0'; ++k)
                if (text[k] >= '2' && text[k] <= '9' && text[k] != '1' + k) stray = true;
            if (stray && !g_BrtRead.fieldRefused && s.strayFreedoms++ == 0)
                std::snprintf(s.strayFreedomCard, sizeof s.strayFreedomCard, "%s", s.line);
            // Between commas the freedoms are one run of digits: a blank inside it is damage, and so
            // is a digit past the sixth place (the run moved a place right by a blank before it).
            if (!s.columnForm && Brt_HasInnerBlank(text, std::strlen(text))) g_BrtRead.fieldRefused = 1;
            if (!s.columnForm)
                for (size_t c = 6; c < std::strlen(text); ++c)
                    if (text[c] != ' ' && text[c] != '\t' && text[c] != '\r') g_BrtRead.fieldRefused = 1;
            if (Brt_SkipDamaged()) {
            } else if (step <= 0 || first < ID_MIN || last < first || last > ID_MAX) {
                Brt_RefuseLine();
            } else {
                for (int64_t n = first; n <= last && s.ok; n += step) {
                    const int32_t node = static_cast<int32_t>(n);
                    if (!Db_RecordExists(DBT_NODE, SET_MAIN, node)) continue;
                    NodalConstraintRecord c{};
                    if (!add || !Db_Read(node, &c, set)) std::memset(&c, 0, sizeof c);
                    for (int32_t k = 0; k < 6; ++k)
                        if (fixed[k]) c.dof[k] = 1;
                    s.ok = Db_Write(node, &c, set) ? 1 : 0;
                    ++count;
                }
            }
        } else {
            Brt_NoteStrayCard();
        }
        if (!s.ok || !Brt_NextCardLine()) {
            if (s.atEnd) s.keyword[0] = '\0';
            break;
        }
        Brt_ReadKeyword(8);
    }
    Brt_ReportTranslated(count, DBT_CONSTRAINT);
}

void Brt_WriteRestraintCards()
{
    const BrtWriteOptions& o = g_BrtWrite;
    const int32_t set = o.dofSetChosen[0] && BrtSetExists(o.dofSet[0]) ? o.dofSet[0] : 0;
    if (set > 0) {
        Expand_RestoreConstraints(set);
        Expand_GeometricConstraints(set, 0, false, true);
    }
    int32_t written = 0;
    if (g_BrtWrite.lastNodeId > 0) {
        const int64_t before = OutFile_Written();
        Brt_WriteDummyRestraintCard();
        if (OutFile_Written() != before) ++written;
    }
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        if (!Db_Read(id, &n)) continue;
        uint8_t dof[6];
        bool any = false;
        NodalConstraintRecord c{};
        const bool inSet = set > 0 && Db_Read(id, &c, set);
        for (int32_t k = 0; k < 6; ++k) {
            dof[k] = n.permConstraint[k] || (inSet && c.dof[k]) ? 1 : 0;
            any = any || dof[k];
        }
        if (!any) continue;
        BrtWriteDofCard(0, id, dof);
        ++written;
        if (OutFile_Error() != 0) break;
    }
    Brt_WriteGroupEnd(written);
    if (set > 0) {
        Expand_RestoreConstraints(set);
        Msg_Print(MSGF_WARNING, BRT_MSG_SET_TRANSLATED, Shell_EntityTypeName(DBT_CONSTRAINT_SET),
                  static_cast<long>(set));
    }
}

void Brt_WriteDofSetCards(int32_t kind)
{
    const BrtWriteOptions& o = g_BrtWrite;
    if (!o.dofSetChosen[kind] || !BrtSetExists(o.dofSet[kind])) return;
    const int32_t set = o.dofSet[kind];
    Expand_RestoreConstraints(set);
    Expand_GeometricConstraints(set, 0, false, true);
    int32_t written = 0;
    for (int32_t id : Db_Ids(DBT_CONSTRAINT, set)) {
        NodalConstraintRecord c{};
        if (!Db_Read(id, &c, set)) continue;
        bool any = false;
        for (uint8_t d : c.dof) any = any || d;
        if (!any) continue;
        BrtWriteDofCard(kind, id, c.dof);
        ++written;
        if (OutFile_Error() != 0) break;
    }
    Brt_WriteGroupEnd(written);
    Expand_RestoreConstraints(set);
    Msg_Print(MSGF_WARNING, BRT_MSG_SET_TRANSLATED, Shell_EntityTypeName(DBT_CONSTRAINT_SET), static_cast<long>(set));
}
