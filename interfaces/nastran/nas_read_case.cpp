// The deck's case control as the bulk-data reader keeps it: the load, temperature, constraint and
// method requests of one subcase, made the model's active load and constraint sets (what an export
// asks for by default), and everything else the case control asks for named with its count.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/db/db_typed.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/nastran/nas_deck_choices.h"
#include "interfaces/nastran/nas_read_internal.h"

namespace {

// Whether line (upper case) begins with word after its blanks, as a word of its own (what follows
// is a blank, "=" or "("); the rest of the line after the word into rest.
bool CaseLineIs(const char* line, const char* word, const char** rest = nullptr)
{
    while (*line == ' ' || *line == '\t') ++line;
    for (; *word != '\0'; ++word, ++line)
        if (*line != *word) return false;
    if (*line != ' ' && *line != '=' && *line != '(' && *line != '\0') return false;
    if (rest != nullptr) *rest = line;
    return true;
}

// The set number after the request's "=": 0 when there is none or it is no number ("ALL").
int32_t RequestSet(const char* rest)
{
    const char* eq = std::strchr(rest, '=');
    if (eq == nullptr) return 0;
    char* end = nullptr;
    const long v = std::strtol(eq + 1, &end, 10);
    if (end == eq + 1 || v < ID_MIN || v > ID_MAX) return 0;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0' || *end == '$' ? static_cast<int32_t>(v) : 0;
}

// The requests of one subcase (or of the lines above the first SUBCASE, which every subcase takes).
struct CaseSets {
    int32_t load = 0, temp = 0, spc = 0, mpc = 0, method = 0, dload = 0, tempInit = 0, cmethod = 0;
};

// Takes one request line into sets; false when it is none of the requests read here.
bool TakeRequest(const char* line, CaseSets* sets)
{
    const char* rest = nullptr;
    if (CaseLineIs(line, "LOAD", &rest)) sets->load = RequestSet(rest);
    else if (CaseLineIs(line, "SPC", &rest)) sets->spc = RequestSet(rest);
    else if (CaseLineIs(line, "MPC", &rest)) sets->mpc = RequestSet(rest);
    else if (CaseLineIs(line, "METHOD", &rest)) sets->method = RequestSet(rest);
    else if (CaseLineIs(line, "DLOAD", &rest)) sets->dload = RequestSet(rest);
    else if (CaseLineIs(line, "CMETHOD", &rest)) sets->cmethod = RequestSet(rest);
    else if (CaseLineIs(line, "TEMPERATURE", &rest) || CaseLineIs(line, "TEMP", &rest)) {
        // TEMPERATURE alone, (LOAD), (BOTH) and (MATERIAL) name the thermal load set; (INIT) the
        // initial temperatures.
        while (*rest == ' ') ++rest;
        if (std::strncmp(rest, "(INIT", 5) == 0) sets->tempInit = RequestSet(rest);
        else sets->temp = RequestSet(rest);
    } else return false;
    return true;
}

// What the reader saw of the case control until the bulk data.
struct CaseControl {
    CaseSets global;
    CaseSets kept;  // the first subcase over the global requests
    int32_t keptSubcase = 0;
    int32_t subcases = 0;
    int32_t firstMethod = 0;  // the first METHOD of the case control, in any subcase
    CaseSets second;          // the subcase after the kept one, over the global requests
    // Sections the model has no place for, each changing what a solver does with it: DMAP alters
    // and sequences of the executive control, the substructure control of the case control.
    int32_t alters = 0, dmaps = 0, substructures = 0;
};

// A buckling case control: a static subcase with its load, then one that adds only the METHOD (its
// other sets those of the first or none). An export of the buckling analysis writes both.
bool BucklingPair(const CaseControl& c)
{
    const CaseSets& a = c.kept;
    const CaseSets& b = c.second;
    auto same = [](int32_t x, int32_t y) { return x == 0 || x == y; };
    return c.subcases == 2 && a.method == 0 && b.method > 0 && b.dload == 0 && b.tempInit == 0 && same(b.load, a.load) &&
           same(b.temp, a.temp) && same(b.spc, a.spc) && same(b.mpc, a.mpc);
}

CaseControl g_case;

void Note(int32_t count, const char* text)
{
    for (int32_t k = 0; k < count; ++k) Bulk_NoteNotKept(text);
}

// The extraction cards of the bulk data, in deck order.
struct EigenCard {
    NasDeckChoices fields;
};
std::vector<EigenCard> g_eigenCards;

// The kept subcase's METHOD: its EIGR or EIGB goes to an export of this model; the other cards,
// or a METHOD naming none, are named.
void KeepEigenCard(int32_t method)
{
    bool kept = false;
    int32_t others = 0;
    for (const EigenCard& c : g_eigenCards) {
        if (!kept && method > 0 && c.fields.eigenSid == method) {
            NasDeckChoices* into = Nas_DeckChoicesReading();
            // Only the card's own fields: what the rest of the deck gave stays.
            into->eigenBuckling = c.fields.eigenBuckling;
            into->eigenSid = c.fields.eigenSid;
            std::memcpy(into->eigenMethod, c.fields.eigenMethod, sizeof into->eigenMethod);
            into->eigenF1 = c.fields.eigenF1;
            into->eigenF2 = c.fields.eigenF2;
            into->eigenNe = c.fields.eigenNe;
            into->eigenNd = c.fields.eigenNd;
            into->eigenNdn = c.fields.eigenNdn;
            into->eigenEGiven = c.fields.eigenEGiven;
            into->eigenE = c.fields.eigenE;
            into->eigenNorm = c.fields.eigenNorm;
            into->eigenG = c.fields.eigenG;
            into->eigenC = c.fields.eigenC;
            into->eigenKept = true;
            kept = true;
        } else {
            ++others;
        }
    }
    if (method > 0 && !kept)
        Bulk_NoteNotKept("METHOD request(s) of the case control not kept: no EIGR or EIGB card of the deck has its "
                         "set, and an exported deck names the eigenvalue method chosen on export");
    Note(others, "EIGR or EIGB card(s) that the kept subcase's METHOD does not name: not kept");
    g_eigenCards.clear();
}


// A set the model holds as type (load or constraint set) becomes its active one; a set the deck
// does not define is named.
void MakeActive(int32_t type, int32_t set, const char* missing)
{
    if (set <= 0) return;
    if (Db_RecordExists(type, SET_MAIN, set)) Db_Header()->activeId[type] = set;
    else Bulk_NoteNotKept(missing);
}

// The temperatures a subcase asks for under a set of their own beside its LOAD set (the form an
// export writes when the LOAD set is a combination card) are that load set's: moved into it, with
// the thermal values of their set, which is removed. False, and nothing moved, unless the
// temperature set holds temperatures only and the load set none.
bool MergeTemperatureSet(int32_t load, int32_t temp)
{
    LoadSetRecord into{}, from{};
    if (!Db_Read(load, &into) || !Db_Read(temp, &from)) return false;
    if (Db_CountRecords(DBT_LOAD, temp) != 0 || Db_CountRecords(DBT_GEOM_LOAD, temp) != 0) return false;
    if (Db_CountRecords(DBT_NODAL_TEMP, load) != 0 || Db_CountRecords(DBT_ELEM_TEMP, load) != 0) return false;
    for (int32_t type : {DBT_NODAL_TEMP, DBT_ELEM_TEMP})
        for (int32_t id : Db_Ids(type, temp)) {
            TemperatureRecord t{};
            if (!Db_ReadAs(type, id, &t, temp) || !Db_WriteAs(type, id, &t, load)) return false;
        }
    if (from.thermalBodyLoad != 0) {
        into.thermalBodyLoad = 1;
        into.defaultTemperature = from.defaultTemperature;
    }
    if (!Db_Write(load, &into)) return false;
    Db_DeleteSet(DBT_NODAL_TEMP, temp);
    Db_DeleteSet(DBT_ELEM_TEMP, temp);
    Db_Delete(DBT_LOAD_SET, temp);
    return true;
}

// The constraint equations a case asks for by MPC beside its SPC set are that set's: an export asks
// for the equations of the constraint set it writes (MPC = that set). Moved into it after its own;
// the MPC set is removed when it holds nothing else. False, and nothing moved, when a record cannot
// be read or written.
bool MergeEquationSet(int32_t spc, int32_t mpc)
{
    if (!Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, spc) || !Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, mpc))
        return false;
    std::vector<ConstraintEquationRecord> moved;
    for (int32_t id : Db_Ids(DBT_CONSTRAINT_EQ, mpc)) {
        ConstraintEquationRecord eq;
        int32_t key = id;
        if (!Db_Read(key, &eq, mpc)) return false;
        moved.push_back(eq);
    }
    int32_t next = 1;
    for (int32_t id : Db_Ids(DBT_CONSTRAINT_EQ, spc)) next = id + 1;
    for (ConstraintEquationRecord& eq : moved) {
        int32_t key = next++;
        if (!Db_Write(key, &eq, spc)) return false;
    }
    Db_DeleteSet(DBT_CONSTRAINT_EQ, mpc);
    if (Db_CountRecords(DBT_CONSTRAINT, mpc) == 0 && Db_CountRecords(DBT_GEOM_CONSTRAINT, mpc) == 0)
        Db_Delete(DBT_CONSTRAINT_SET, mpc);
    return true;
}

// Whether a line of the case control (upper case, its comment cut) reads as a card of the bulk
// data: a known card name before the first comma of a free-field line, or alone in columns 1-8 of
// a fixed-field one with fields after it. A case-control request (a word, then = or a blank and a
// value) never does; PARAM is left out, the case control may carry it.
bool CaseLineHoldsCard(const char* line)
{
    const char* comma = std::strchr(line, ',');
    const size_t length = std::strlen(line);
    size_t b = 0, e = comma != nullptr ? static_cast<size_t>(comma - line) : (length < 8 ? length : 8);
    if (comma == nullptr) {
        if (std::strchr(line, '=') != nullptr) return false;
        const char* tab = std::strchr(line, '\t');  // a tab ends field 1 of a fixed-field line
        if (tab != nullptr && static_cast<size_t>(tab - line) < e) e = static_cast<size_t>(tab - line);
        else if (length <= 8) return false;
    }
    while (b < e && Txt_IsBlank(line[b])) ++b;
    while (e > b && Txt_IsBlank(line[e - 1])) --e;
    if (e > b && line[e - 1] == '*') --e;  // the large-field form
    if (e <= b || e - b > 8) return false;
    char name[9] = {};
    for (size_t i = b; i < e; ++i) {
        const char c = line[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
        name[i - b] = c;
    }
    return std::strcmp(name, "PARAM") != 0 && Bulk_IsKnownCardName(name);
}

}  // namespace

void Bulk_ReadCaseControl(int64_t endBeforeBegin)
{
    g_case = CaseControl{};
    g_eigenCards.clear();
    // A deck without BEGIN BULK is not read twice in full: the look goes on past the last end word
    // the first look at the lines saw before any BEGIN line (a deck whose BEGIN BULK line is lost),
    // however long that deck, and a little further.
    const int64_t look = 2000 + endBeforeBegin;
    bool inSubcase = false, pastKept = false, executive = true, substructure = false, begun = false;
    int64_t lostThrough = 0;  // the last line of a deck's bulk data that stood before any BEGIN BULK
    bool cardSeen = false;    // a line since the start or the last ENDDATA reads as a bulk data card
    for (int64_t n = 0; n < look && !Txt_AtEnd(); ++n) {
        char line[BULK_LINE_CHARS];
        Txt_ReadLine(line);
        for (char* p = line; *p != '\0'; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (char* comment = std::strchr(line, '$')) *comment = '\0';
        const char* rest = nullptr;
        if (substructure) {
            substructure = !CaseLineIs(line, "ENDSUBS");
            continue;
        }
        // A DMAP sequence opens with a BEGIN of its own in the executive control (after APP DMAP).
        if (CaseLineIs(line, "BEGIN", &rest) && (!(executive && g_case.dmaps > 0) || std::strstr(rest, "BULK") != nullptr)) {
            begun = true;
            break;
        }
        // An ENDDATA after lines that read as bulk data cards ends a deck whose BEGIN BULK line is
        // lost, with another written after it (a file appended to). Its cards are not read; the
        // case control that counts is the one of the deck after it. A stray ENDDATA among case
        // control requests alone is passed over, the requests kept.
        if (CaseLineIs(line, "ENDDATA")) {
            if (cardSeen) {
                lostThrough = n + 1;
                g_case = CaseControl{};
                inSubcase = pastKept = substructure = false;
                executive = true;
            }
            cardSeen = false;
            continue;
        }
        if (!cardSeen && CaseLineHoldsCard(line)) cardSeen = true;
        if (executive) {
            // A deck may open at its case control: the executive control ends at CEND where it has one.
            if (CaseLineIs(line, "CEND")) {
                executive = false;
                continue;
            }
            if (CaseLineIs(line, "ALTER")) ++g_case.alters;
            else if (CaseLineIs(line, "APP", &rest) && std::strstr(rest, "DMAP") != nullptr) ++g_case.dmaps;
        }
        if (CaseLineIs(line, "SUBSTRUCTURE")) {
            ++g_case.substructures;
            substructure = true;
            continue;
        }
        if (CaseLineIs(line, "SUBCASE", &rest)) {
            ++g_case.subcases;
            if (!inSubcase) {
                g_case.kept = g_case.global;
                g_case.keptSubcase = std::atoi(rest);
                inSubcase = true;
            } else {
                if (!pastKept) g_case.second = g_case.global;
                pastKept = true;
            }
            continue;
        }
        CaseSets* into = !inSubcase ? &g_case.global
                                    : (pastKept ? (g_case.subcases == 2 ? &g_case.second : nullptr) : &g_case.kept);
        CaseSets ignored;
        CaseSets* target = into != nullptr ? into : &ignored;
        TakeRequest(line, target);
        if (g_case.firstMethod == 0 && target->method > 0) g_case.firstMethod = target->method;
    }
    if (!inSubcase) g_case.kept = g_case.global;
    if (begun && lostThrough > 0) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "Lines 1 to %ld of the deck, up to an ENDDATA, stand before any BEGIN BULK (a deck whose BEGIN "
                      "BULK line is lost, with another written after it): their bulk data cards are not read",
                      1L * lostThrough);
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
    }
}

void Bulk_NoteEigenCard(bool buckling)
{
    EigenCard c{};
    c.fields.eigenBuckling = buckling;
    // Every integer field of the card holds a number or nothing: a word there is named.
    c.fields.eigenSid = Bulk_FieldIdOr(2, 0);
    std::snprintf(c.fields.eigenMethod, sizeof c.fields.eigenMethod, "%s", Bulk_Field(3));
    c.fields.eigenF1 = Bulk_FieldReal(4, 0.0);
    c.fields.eigenF2 = Bulk_FieldReal(5, 0.0);
    c.fields.eigenNe = Bulk_FieldIdOr(6, 0);
    c.fields.eigenNd = Bulk_FieldIdOr(7, 0);
    c.fields.eigenNdn = Bulk_FieldIdOr(8, 0);
    c.fields.eigenEGiven = !Bulk_FieldEmpty(9);
    c.fields.eigenE = Bulk_FieldReal(9, 0.0);
    c.fields.eigenNorm = -1;
    if (BulkReaderState* s = Bulk_State(); s != nullptr && Bulk_ReadContinuation(s->line)) {
        static const char* const NORMS[] = {"MASS", "MAX", "POINT"};
        for (int32_t k = 0; k < 3; ++k)
            if (std::strcmp(Bulk_Field(2), NORMS[k]) == 0) c.fields.eigenNorm = k;
        if (c.fields.eigenNorm < 0 && !Bulk_FieldEmpty(2))
            Bulk_NoteNotKept("EIGR or EIGB normalisation(s) of no known kind: not kept");
        c.fields.eigenG = Bulk_FieldIdOr(3, 0);
        c.fields.eigenC = Bulk_FieldIdOr(4, 0);
    }
    g_eigenCards.push_back(c);
}

void Bulk_NoteComplexEigenCard()
{
    NasComplexEigenCard c{};
    c.sid = Bulk_FieldIdOr(2, 0);
    bool kept = c.sid > 0 && !Bulk_FieldEmpty(3);
    int32_t lost = 0;
    BulkReaderState* s = Bulk_State();
    do {
        if (c.lines >= NAS_EIGC_LINES) {
            ++lost;
            continue;
        }
        for (int32_t k = 0; k < 8; ++k) {
            const char* f = Bulk_Field(2 + k);
            // A real the solver reads across a blank ("1.0 -5") is kept without it; any other field
            // the piece cannot hold as one word (a blank inside, too long) leaves the card out.
            char pressed[FLD_FIELD_CHARS] = {};
            double real = 0.0;
            if (std::strchr(f, ' ') != nullptr && !Bulk_FieldInnerBlank(2 + k, true) && Fld_ParseReal(f, 0.0, &real)) {
                size_t at = 0;
                for (const char* p = f; *p != '\0' && at + 1 < sizeof pressed; ++p)
                    if (*p != ' ') pressed[at++] = *p;
                f = pressed;
            }
            if (std::strlen(f) >= static_cast<size_t>(NAS_EIGC_FIELD_CHARS) || std::strchr(f, ' ') != nullptr ||
                std::strcmp(f, "_") == 0)
                kept = false;
            std::snprintf(c.field[c.lines][k], NAS_EIGC_FIELD_CHARS, "%s", f);
        }
        ++c.lines;
    } while (s != nullptr && Bulk_ReadContinuation(s->line));
    if (!kept) {
        Bulk_NoteNotKept("EIGC card(s) without a set or a method, or with a field of more than one word: not kept");
        return;
    }
    if (lost > 0) Bulk_NoteNotKept("EIGC continuation line(s) past the eleventh of their card: not kept");
    if (!Nas_DeckComplexEigenAdd(c)) Bulk_NoteNotKept("EIGC card(s) past the twentieth of the deck: not kept");
}

void Bulk_KeepCaseControl(const IfaceSetsBefore& before)
{
    const CaseSets& k = g_case.kept;
    // The load set an export writes carries the loads and the temperatures of its case.
    const int32_t load = k.load > 0 ? k.load : k.temp;
    MakeActive(DBT_LOAD_SET, load, "LOAD or TEMPERATURE request(s) of the case control naming no load set of the deck: "
                                   "not kept");
    // A case that selects no set of a kind (or no case control): the first set the deck brought
    // is the one a deck written next selects.
    if (load <= 0) Iface_ActivateImportedSet(DBT_LOAD_SET, before);
    if (k.load > 0 && k.temp > 0 && k.temp != k.load && !MergeTemperatureSet(k.load, k.temp))
        Bulk_NoteNotKept("TEMPERATURE request(s) of the case control not kept: an exported deck asks for the "
                         "temperatures of its LOAD set");
    const int32_t constraint = k.spc > 0 ? k.spc : k.mpc;
    MakeActive(DBT_CONSTRAINT_SET, constraint,
               "SPC or MPC request(s) of the case control naming no constraint set of the deck: not kept");
    if (constraint <= 0) Iface_ActivateImportedSet(DBT_CONSTRAINT_SET, before);
    if (k.spc > 0 && k.mpc > 0 && k.mpc != k.spc && !MergeEquationSet(k.spc, k.mpc))
        Bulk_NoteNotKept("MPC request(s) of the case control not kept: an exported deck asks for the constraint "
                         "equations of its SPC set");
    // A buckling case control asks its METHOD in the subcase after the static one.
    KeepEigenCard(k.method > 0 ? k.method : g_case.firstMethod);
    if (k.dload > 0)
        Bulk_NoteNotKept("DLOAD request(s) of the case control not kept: an exported deck asks for the dynamic "
                         "load of the load set chosen on export");
    if (k.cmethod > 0)
        Bulk_NoteNotKept("CMETHOD request(s) of the case control not kept: an exported deck solves the analysis "
                         "type chosen on export, which asks for no complex roots (the deck's EIGC cards go out as "
                         "read)");
    if (k.tempInit > 0)
        Bulk_NoteNotKept("TEMPERATURE(INITIAL) request(s) of the case control not kept: an exported deck asks for "
                         "the initial set chosen on export");
    Note(g_case.alters, "ALTER statement(s) of the executive control not kept: an exported deck runs its solution "
                        "unaltered");
    Note(g_case.dmaps, "DMAP sequence(s) of the executive control not kept: an exported deck runs the solution of "
                       "its analysis type");
    Note(g_case.substructures, "SUBSTRUCTURE control section(s) of the case control not kept: an exported deck "
                               "solves the model as one structure, without its substructure phases");
    if (g_case.subcases > 1 && !BucklingPair(g_case)) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "other subcase(s) of the case control not kept: the model holds one, and subcase %ld was kept",
                      1L * g_case.keptSubcase);
        Note(g_case.subcases - 1, text);
    }
    g_case = CaseControl{};
}
