// Function table cards (TABLED1, TABLED2, TABLEM1, TABLEM2, TABLES1, TABLEST, TABDMP1, TABLENL,
// TABRND1) and the one registry of table IDs written in a deck, so that each table is written once
// and a table the writer invents never takes the ID of a function.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

// The title the deck reader gives a function read from a TABLEM1 card.
constexpr char NAS_TABLEM1_TITLE[] = "NASTRAN TABLEM1";

// The one card buffer here serves both table writers, so a card must be finished with
// NasCard_Write before another table is started.
struct NasTableModule {
    std::set<int32_t> written;
    NasCard card;
};
NasTableModule g_tab;

// An ID left over from an earlier deck would make the next export skip that table while its cards
// still name it.
void ClearWritten() { g_tab.written.clear(); }

// The row is picked by the kind number itself, so the order of KIND_RULES and the range check in
// Nas_WriteFunctionTable must change together.
struct KindRule {
    const char* card;
    int32_t typeA, typeB, typeC;  // accepted function types (-1: none; all -1: any type)
    int32_t message;
};

// By table kind 0..10.
const KindRule KIND_RULES[] = {
    {"TABLED2", FUNC_VS_TIME, -1, -1, NAS_MSG_FUNC_NOT_TIME},
    {"TABLEM2", FUNC_VS_TEMPERATURE, -1, -1, NAS_MSG_FUNC_NOT_TEMP},
    {"TABLES1", FUNC_VS_STRESS, FUNC_STRESS_VS_STRAIN, -1, MSG_FUNCTION_TYPE},
    {"TABLES1", FUNC_VS_STRESS, FUNC_STRESS_VS_STRAIN, FUNC_FUNCTION_VS_TEMP, MSG_FUNCTION_TYPE},
    {"TABLED2", FUNC_VS_FREQUENCY, -1, -1, NAS_MSG_FUNC_NOT_FREQ},
    {"TABDMP1", FUNC_STRUCT_DAMP_VS_FREQ, FUNC_CRIT_DAMP_VS_FREQ, FUNC_Q_DAMP_VS_FREQ, NAS_MSG_FUNC_NOT_DAMPING},
    {"TABLED2", -1, -1, -1, 0},
    {"TABLENL", -1, -1, -1, 0},
    {"TABRND1", FUNC_VS_FREQUENCY, -1, -1, NAS_MSG_FUNC_NOT_PSD},
    {"TABLES1", FUNC_VS_STRESS, FUNC_STRESS_VS_STRAIN, -1, MSG_FUNCTION_TYPE},
    {"TABLED1", -1, -1, -1, 0},
};

bool ReadTableFunction(int32_t id, FunctionRecord* f)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, f);
}

}  // namespace

bool Nas_TableWritten(int32_t id) { return g_tab.written.count(id) != 0; }

// The clearing function is registered before the ID goes in, so the list is emptied along with the
// other scratch lists of a deck.
void Nas_MarkTableWritten(int32_t id)
{
    Nas_RegisterScratch(ClearWritten);
    g_tab.written.insert(id);
}

// Asks the database for an ID and steps past those already used in the deck: if it offers 5 and 5
// is written, the search resumes at 6. The ID is not reserved here; until it is marked as written,
// a second call can return the same one.
int32_t Nas_FreeTableId()
{
    int32_t id = Db_NextId(1, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    while (!Id_IsNone(id) && Nas_TableWritten(id))
        id = Db_NextId(1, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1);
    return id;
}

bool Nas_WriteFunctionTable(int32_t funcId, int32_t kind, MaterialRecord* m, int32_t axisOption)
{
    NastranWriterState* s = Nas_State();
    if (!s || kind < 0 || kind > 10) return false;
    // True means that the table stands in the deck, even if an earlier call wrote it under another
    // kind; the type is not checked again.
    if (Nas_TableWritten(funcId)) return true;
    FunctionRecord f;
    if (!ReadTableFunction(funcId, &f)) return false;
    const KindRule& rule = KIND_RULES[kind];
    const int32_t t = f.funcType;
    const bool any = rule.typeA < 0;
    const bool fits = any || t == rule.typeA || t == rule.typeB || t == rule.typeC;
    const int32_t code = s->programCode;
    if (!fits) {
        Msg_Print(MSGF_ERROR, rule.message, static_cast<long>(funcId));
        // A function of the wrong type is refused before it is marked, so a later call with a
        // fitting kind can still write it. Only damping (kind 5) goes on after the message, with
        // its type word left blank.
        if (kind != 5) return false;
    }
    const bool tablest = kind == 3 && t == FUNC_FUNCTION_VS_TEMP;
    // Each (temperature, curve) point of a TABLEST names a stress-strain table, written first.
    std::vector<FunctionPointRecord> pts;
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, funcId)) {
        FunctionPointRecord p;
        int32_t key = id;
        if (Db_Read(key, &p, funcId)) pts.push_back(p);
    }
    Nas_MarkTableWritten(funcId);
    if (tablest) {
        for (const FunctionPointRecord& p : pts) {
            // The point's y holds a table ID as a real number; rounding keeps 11.9999 from
            // becoming 11, as a plain cast would make it.
            const int32_t sub = static_cast<int32_t>(std::lround(p.y));
            FunctionRecord sf;
            if (!ReadTableFunction(sub, &sf)) {
                Msg_Print(MSGF_ERROR, MSG_MISSING_REFERENCED, Shell_EntityTypeName(DBT_FUNCTION),
                          static_cast<long>(sub), Shell_EntityTypeName(DBT_FUNCTION), static_cast<long>(funcId));
                continue;
            }
            // The kind sets the column order: a function over stress has its pairs swapped (kind
            // 2), the others go out as stored (kind 9).
            Nas_WriteFunctionTable(sub, sf.funcType == FUNC_VS_STRESS ? 2 : 9, nullptr, 0);
        }
    }
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    Nas_WriteEntityComment(DBT_FUNCTION, funcId, f.title);
    // The shared card is taken only now, because the nested calls above fill and write the same
    // buffer.
    NasCard* c = &g_tab.card;
    // A temperature table the deck reader took from a TABLEM1 (its title says so) holds the
    // values themselves, not factors of a base value shifted by X1: it goes back as that card.
    const bool tablem1 = kind == 1 && std::strncmp(f.title, NAS_TABLEM1_TITLE, sizeof NAS_TABLEM1_TITLE) == 0;
    NasCard_Begin(c, tablest ? "TABLEST" : tablem1 ? "TABLEM1" : rule.card, DBT_FUNCTION, funcId);
    NasCard_Int(c, funcId);
    const char* h[5] = {"", "", "", "", ""};  // fields 3..5, then 8, 9 of the first line
    // The ID, three fields from this switch and four from the block after it fill the eight data
    // fields of the first line, so the points start on the next one. Each branch must keep that
    // count. A TABLEM1 takes the default branch, as it has no X1.
    switch (tablem1 ? -1 : kind) {
    case 0:
    case 1:
    case 4:
    case 6:
        // X1 is 0, so the x values of the points apply unshifted.
        NasCard_Real(c, 0.0);
        NasCard_Blank(c, 2);
        break;
    case 5: {
        const char* word = t == FUNC_STRUCT_DAMP_VS_FREQ ? "G"
                           : t == FUNC_CRIT_DAMP_VS_FREQ ? (code == PROG_VYR_NASTRAN ? "FRACTION" : "CRIT")
                           : t == FUNC_Q_DAMP_VS_FREQ    ? "Q"
                                                         : "";
        if (code == PROG_VYR_NASTRAN) {
            NasCard_Blank(c, 2);
            NasCard_Text(c, word);
        } else {
            NasCard_Text(c, word);
            NasCard_Blank(c, 2);
        }
        break;
    }
    case 7: {
        static const char* const HARD[] = {"ISOT", "KINE", "COMB"};
        // Without a material the rule is ISOT; a setting outside 0 to 2 leaves the field blank.
        const int32_t hr = m ? m->intSetting[3] : 0;
        NasCard_Blank(c, 2);
        NasCard_Text(c, hr >= 0 && hr <= 2 ? HARD[hr] : "");
        break;
    }
    case 8: {
        // Option 1 makes both axes linear, 2 only y, 3 only x, and any other value neither: option
        // 3 gives LINEAR, LOG.
        const char* xa = (axisOption == 1 || axisOption == 3) ? "LINEAR" : "LOG";
        const char* ya = (axisOption == 1 || axisOption == 2) ? "LINEAR" : "LOG";
        // This dialect gets the axis words in fields 8 and 9, through h, instead of 3 and 4.
        if (code == PROG_JEL_NASTRAN) {
            NasCard_Blank(c, 3);
            h[3] = xa;
            h[4] = ya;
        } else {
            NasCard_Text(c, xa);
            NasCard_Text(c, ya);
            NasCard_Blank(c);
        }
        break;
    }
    default: NasCard_Blank(c, 3);
    }
    if (kind == 7 && m) {
        const bool combined = m->intSetting[3] == 2;
        const bool cone = m->intSetting[4] >= 2;
        if (cone) m->value[85] *= 0.5;
        if (combined) NasCard_Real(c, m->value[85]);
        else NasCard_Blank(c);
        if (combined && cone) NasCard_Real(c, m->value[86]);
        else NasCard_Blank(c);
        NasCard_Blank(c, 2);
    } else {
        NasCard_Blank(c, 2);
        NasCard_Text(c, h[3]);
        NasCard_Text(c, h[4]);
    }
    // Functions stored as strain over stress are turned round here, since the card lists strain
    // first: a point x = 200, y = 0.001 goes out as 0.001, 200.
    const bool yFirst = kind == 2 || (kind == 3 && !tablest) || (kind == 7 && t == FUNC_VS_STRESS);
    for (const FunctionPointRecord& p : pts) {
        if (tablest) {
            NasCard_Real(c, p.x);
            // Written as integer text, because a table ID must not carry a decimal point.
            NasCard_Text(c, Txt_FormatInt(static_cast<int32_t>(std::lround(p.y))));
        } else if (yFirst) {
            NasCard_Real(c, p.y);
            NasCard_Real(c, p.x);
        } else {
            NasCard_Real(c, p.x);
            NasCard_Real(c, p.y);
        }
    }
    NasCard_Text(c, "ENDT");
    NasCard_Write(c);
    return true;
}

// Writes the line through two points, with x counted from x1: with x1 = 2 and xa = 0, ya applies
// at x = 2. It marks the ID but does not check it, so the caller must pass one not yet in the
// deck, such as from Nas_FreeTableId.
void Nas_WriteTwoPointTable(int32_t id, double x1, double xa, double ya, double xb, double yb)
{
    if (!Nas_State()) return;
    Nas_MarkTableWritten(id);
    NasCard* c = &g_tab.card;
    NasCard_Begin(c, "TABLED2", DBT_FUNCTION, id);
    NasCard_Int(c, id);
    NasCard_Real(c, x1);
    // The ID, X1 and six blanks fill the first line, so the points begin on the second.
    NasCard_Blank(c, 6);
    NasCard_Real(c, xa);
    NasCard_Real(c, ya);
    NasCard_Real(c, xb);
    NasCard_Real(c, yb);
    NasCard_Text(c, "ENDT");
    NasCard_Write(c);
}
