// The ALGOR model reader's driver: the record splitter and field parsers, the title, master control
// and node records, the load and constraint sets it creates, the nodal loads and masses, the
// combination of the element-load cases into the load sets, and the end processing (the scratch
// load sets are removed however the reading ends; the beam orientation question touches only what
// this reading made).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "core/util/text_cut.h"
#include "core/util/text_cut.h"
#include "editing/update/update_database.h"
#include "interfaces/algor/algor_messages.h"
#include "interfaces/algor/algor_read_internal.h"
#include "interfaces/algor/algor_reader.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "platform/win/win_defs.h"

namespace {

struct AlgorReaderModule {
    AlgorModelReadState state;
};
AlgorReaderModule g_algorReader;

// One line into the state; false past the end of the file.
bool AlgorNextLine()
{
    AlgorModelReadState* s = &g_algorReader.state;
    s->line[0] = '\0';
    if (!Txt_AtEnd()) {
        Txt_ReadLine(s->line);
        if (Txt_LineWasRead()) return true;
    }
    // Every record is one the header's counts or the one before it call for: the file is cut.
    if (!s->cutSaid)
        TxtCut_SayLoss(s->path.c_str(), TxtCut_LinesBefore(s->path.c_str(), INT64_MAX),
                       "it ends where its counts give more records");
    s->cutSaid = true;
    return false;
}

void AlgorSplitFree(const char* text, std::vector<std::string>* out)
{
    size_t i = 0;
    const size_t n = std::strlen(text);
    bool expecting = true;
    while (i < n && out->size() < ALGOR_READ_MAX_FIELDS) {
        while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= n) break;
        if (text[i] == ',') {
            if (expecting) out->push_back("");
            expecting = true;
            ++i;
            continue;
        }
        // A token after another with no comma between them, on a line of commas: one field split
        // by a blank inside it.
        if (!expecting && g_algorReader.state.shiftedFrom == 0 && std::strchr(text, ',') != nullptr)
            g_algorReader.state.shiftedFrom = static_cast<int32_t>(out->size()) + 1;
        std::string token;
        while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != ',') {
            if (token.size() < ALGOR_READ_FIELD_CHARS) token += text[i];
            ++i;
        }
        out->push_back(token);
        expecting = false;
        while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i < n && text[i] == ',') {
            expecting = true;
            ++i;
        }
    }
}

void AlgorSplitFixed(const char* text, const int32_t* widths, std::vector<std::string>* out)
{
    const size_t n = std::strlen(text);
    size_t at = 0;
    const auto numeral = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    for (int32_t k = 0; k < 20 && widths[k] > 0; ++k) {
        std::string f;
        bool gap = false;
        for (int32_t c = 0; c < widths[k] && at < n; ++c, ++at) {
            if (text[at] == ' ' || text[at] == '\t') {
                gap = !f.empty();
                continue;
            }
            // Digits or points on both sides of a blank: a number split by a blank put inside it,
            // or moved across the columns, never one number.
            if (gap && numeral(f.back()) && numeral(text[at]) && g_algorReader.state.shiftedFrom == 0)
                g_algorReader.state.shiftedFrom = k + 1;
            gap = false;
            f += text[at];
        }
        out->push_back(f);
    }
    if (g_algorReader.state.endsAtLastWidth && !out->empty() && g_algorReader.state.shiftedFrom == 0)
        for (size_t c = at; c < n && c < ALGOR_RECORD_ID_COLUMN; ++c)
            if (text[c] != ' ' && text[c] != '\t' && text[c] != '\r') {
                g_algorReader.state.shiftedFrom = static_cast<int32_t>(out->size());
                break;
            }
}

// The next records as one free-format record of count fields: continuation lines are read until
// enough fields are there; false when the file ends first.
bool AlgorSplit(bool freeFormat, int32_t count)
{
    AlgorModelReadState* s = &g_algorReader.state;
    s->fields.clear();
    s->shiftedFrom = 0;
    if (count > ALGOR_READ_MAX_FIELDS) count = ALGOR_READ_MAX_FIELDS;
    if (!freeFormat) {
        if (std::strchr(s->line, ',') != nullptr) AlgorSplitFree(s->line, &s->fields);
        else AlgorSplitFixed(s->line, s->columnWidths, &s->fields);
        return true;
    }
    AlgorSplitFree(s->line, &s->fields);
    // A line that ends in a comma one field short ends with an empty field (a node without a
    // temperature), not in a continuation.
    const char* end = s->line + std::strlen(s->line);
    while (end > s->line && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
    if (end > s->line && end[-1] == ',' && static_cast<int32_t>(s->fields.size()) == count - 1) s->fields.push_back("");
    while (static_cast<int32_t>(s->fields.size()) < count) {
        if (!AlgorNextLine()) return false;
        AlgorSplitFree(s->line, &s->fields);
    }
    return true;
}

bool AlgorWriteLoadSet(int32_t id, const char* title)
{
    LoadSetRecord r;
    Ent_InitRecord(DBT_LOAD_SET, &r);
    Txt_CopyBounded(r.title, title, sizeof r.title);
    return Algor_Store(Db_Write(id, &r));
}

bool AlgorReadMasterControl()
{
    AlgorModelReadState* s = &g_algorReader.state;
    Algor_SetColumns({5, 5, 5, 5, 3, 2, 5, 5, 5, 5, 3, 1, 1, 5, 5, 5, 5, 10});
    if (!Algor_ReadRecord(false, 18)) return false;
    s->nodeCount = Algor_FieldInt(1);
    s->groupCount = Algor_FieldInt(2);
    s->caseCount = Algor_FieldInt(3);
    Msg_Print(MSGF_HILITE, ALGOR_MSG_READ_COUNTS, static_cast<long>(s->nodeCount), static_cast<long>(s->groupCount),
              static_cast<long>(s->caseCount), static_cast<long>(Algor_FieldInt(6)));
    s->freeFormat = Algor_FieldText(16).empty() || Algor_FieldInt(16) == 0;
    const double g = Algor_FieldReal(18);
    s->gravity = g != 0.0 && std::isfinite(g) ? g : ALGOR_DEFAULT_GRAVITY;
    if (s->caseCount < 1) s->caseCount = 1;
    // Counts that no file of this size can hold, and a file of no node (a text of another kind),
    // are refused before anything is made.
    if (s->nodeCount < 1 || s->groupCount < 0 || s->caseCount > 99999 || s->caseCount > s->fileBytes / 2) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, s->path.c_str(), "ALGOR");
        return false;
    }
    return true;
}

bool AlgorCreateSets()
{
    AlgorModelReadState* s = &g_algorReader.state;
    s->baseLoadSet = Algor_LastId(DBT_LOAD_SET, SET_MAIN);
    for (int32_t i = 1; i <= s->caseCount; ++i) {
        char title[40];
        std::snprintf(title, sizeof title, "ALGOR Load Case %ld", static_cast<long>(i));
        if (!AlgorWriteLoadSet(s->baseLoadSet + i, title)) return false;
    }
    int32_t* scratch[5] = {&s->temperatureSet, &s->caseSets[0], &s->caseSets[1], &s->caseSets[2], &s->caseSets[3]};
    for (int32_t* id : scratch) {
        *id = Algor_FirstFreeId(DBT_LOAD_SET, SET_MAIN);
        if (!AlgorWriteLoadSet(*id, "")) return false;
    }
    ConstraintSetRecord c;
    Ent_InitRecord(DBT_CONSTRAINT_SET, &c);
    Txt_CopyBounded(c.title, "ALGOR Constraints", sizeof c.title);
    s->constraintSet = Algor_FirstFreeId(DBT_CONSTRAINT_SET, SET_MAIN);
    return Algor_Store(Db_Write(s->constraintSet, &c));
}

bool AlgorReadNodes()
{
    AlgorModelReadState* s = &g_algorReader.state;
    Algor_SetColumns({5, 5, 5, 5, 5, 5, 5, 10, 10, 10, 5, 10, 2, 2});
    int32_t defaultCsys = 0;
    long skipped = 0;  // records passed over for a field that is no number
    // The node numbers the records gave: the file ends its nodes at the record of the last number,
    // so a number below it without a record (a line lost, a generated run the reader does not
    // make) is named.
    std::set<int32_t> given;
    for (bool first = true;; first = false) {
        if (!Algor_ReadRecord(s->freeFormat, first ? 14 : 12)) return false;
        const int32_t n = Algor_FieldInt(1);
        if (Algor_RefuseDamaged()) return false;  // the node number counts the records
        if (n < 1 || n > s->nodeCount || n > 99999999) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_MSG_READ_ERROR, Shell_EntityTypeName(DBT_NODE),
                      static_cast<long>(n));
            return false;
        }
        given.insert(n);
        if (first) defaultCsys = Algor_FieldInt(13);
        if (first && Algor_RefuseDamaged()) return false;  // the default system of every node
        // Every field is read before anything of the node is made, so that a field that is no
        // number passes the whole record over.
        for (int32_t k : {2, 3, 4, 5, 6, 7, 11}) (void)Algor_FieldInt(k);
        for (int32_t k : {8, 9, 10, 12}) (void)Algor_FieldReal(k);
        if (Algor_SkipDamaged()) {
            ++skipped;
            if (n >= s->nodeCount) break;
            continue;
        }
        NodalConstraintRecord c;
        Ent_InitRecord(DBT_CONSTRAINT, &c);
        bool fixed = false;
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t code = Algor_FieldInt(2 + k);
            if (code == 1) c.dof[k] = 1, fixed = true;
            else if (code != 0)
                Msg_Print(MSGF_ERROR, ALGOR_MSG_MASTER_NODE, static_cast<long>(code), static_cast<long>(n));
        }
        if (fixed && !Algor_Store(Db_Write(n, &c, s->constraintSet))) return false;
        double x = Algor_FieldReal(8), y = Algor_FieldReal(9), z = Algor_FieldReal(10);
        const int32_t code = Algor_FieldInt(11);
        const int32_t csys = code > 0 ? code - 1 : defaultCsys;
        if (csys == 2) std::swap(y, z);
        if (csys != 0 && Csys_Type(csys) >= 0) Csys_PointToGlobal(csys, &x, &y, &z);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) x = y = z = 0;
        NodeRecord r;
        Ent_InitRecord(DBT_NODE, &r);
        r.x = x, r.y = y, r.z = z;
        if (!Algor_Store(Db_Write(n, &r))) return false;
        if (!Algor_FieldText(12).empty()) {
            TemperatureRecord t;
            Ent_InitRecord(DBT_NODAL_TEMP, &t);
            t.temperature = Algor_FieldReal(12);
            if (!Algor_Store(Db_Write(n, &t, s->temperatureSet))) return false;
        }
        if (n >= s->nodeCount) break;
    }
    const long read = static_cast<long>(given.size());
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, read - skipped, Shell_EntityTypeName(DBT_NODE));
    if (read < s->nodeCount)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "The control record gives %ld Node(s) and the file holds records for %ld of them: %ld missing.",
                      static_cast<long>(s->nodeCount), read, static_cast<long>(s->nodeCount) - read);
    return true;
}

bool AlgorWriteLoad(int32_t set, const LoadRecord& l)
{
    LoadRecord r = l;
    return Algor_Store(Db_Write(Algor_LastId(DBT_LOAD, set) + 1, &r, set));
}

bool AlgorReadNodalLoads()
{
    AlgorModelReadState* s = &g_algorReader.state;
    Algor_SetColumns({5, 5, 10, 10, 10, 10, 10, 10, 2});
    for (;;) {
        if (!Algor_ReadRecord(false, 9)) return false;
        const int32_t node = Algor_FieldInt(1);
        if (Algor_RefuseDamaged()) return false;  // a node of 0 ends the list
        // A blank node column before values is a load record moved a column right (a blank put
        // before it), never the list's end: skipped and counted as damage.
        if (node < 1 && Algor_FieldText(1).empty() && std::strlen(s->line) > 5 &&
            std::strspn(s->line + 5, " \t\r") != std::strlen(s->line + 5)) {
            ++s->refusedRecords;
            continue;
        }
        if (node < 1) return true;
        const int32_t c = Algor_FieldInt(2);
        double v[6];
        for (int32_t k = 0; k < 6; ++k) v[k] = Algor_FieldReal(3 + k);
        (void)Algor_FieldInt(9);
        if (Algor_SkipDamaged()) continue;
        if (c == 0) {
            const bool weight = Algor_FieldInt(9) != 0;
            PropertyRecord p;
            Ent_InitRecord(DBT_PROPERTY, &p);
            p.propType = ELEM_MASS;
            const int32_t slot[6] = {7, 11, 12, 1, 3, 6};
            for (int32_t k = 0; k < 6; ++k) p.value[slot[k]] = weight || v[k] < 0 ? std::fabs(v[k]) / s->gravity : v[k];
            const int32_t pid = Algor_FirstFreeId(DBT_PROPERTY, SET_MAIN);
            if (!Algor_Store(Db_Write(pid, &p))) return false;
            ElementRecord e;
            Ent_InitRecord(DBT_ELEMENT, &e);
            e.elemType = ELEM_MASS;
            e.topology = TOPO_POINT1;
            e.property = pid;
            e.node[0] = node;
            if (!Algor_Store(Db_Write(Algor_FirstFreeId(DBT_ELEMENT, SET_MAIN), &e))) return false;
            continue;
        }
        for (int32_t kind = LOAD_FORCE; kind <= LOAD_MOMENT; ++kind) {
            const double* w = v + (kind == LOAD_FORCE ? 0 : 3);
            if (w[0] == 0.0 && w[1] == 0.0 && w[2] == 0.0) continue;
            LoadRecord l;
            Ent_InitRecord(DBT_LOAD, &l);
            l.kind = kind;
            l.entity = node;
            for (int32_t k = 0; k < 3; ++k) LoadRec_SetComponent(l, k, true), l.value[k] = w[k];
            const int32_t set = Algor_ShiftedId(s->baseLoadSet, c, DBT_LOAD_SET);
            if (set == 0 || !AlgorWriteLoad(set, l)) return false;
        }
    }
}

bool AlgorCombineCase(int32_t i, const double m[4])
{
    AlgorModelReadState* s = &g_algorReader.state;
    const int32_t target = s->baseLoadSet + i;
    for (int32_t k = 0; k < 4; ++k) {
        LoadSetRecord cs, t;
        if (m[k] == 0.0 || !Db_Read(s->caseSets[k], &cs) || !cs.accelBodyLoad || !Db_Read(target, &t)) continue;
        t.accelBodyLoad = 1;
        for (int32_t a = 0; a < 3; ++a) t.accel[a] += m[k] * cs.accel[a] * s->gravity;
        if (!Algor_Store(Db_Write(target, &t))) return false;
    }
    if (!s->skipThermal) {
        int32_t ones = 0, thermal = -1;
        bool invalid = false;
        for (int32_t k = 0; k < 4; ++k) {
            const double h = s->firstThermal[k] * m[k];
            if (h == 1.0) ++ones, thermal = k;
            else if (h != 0.0) invalid = true;
        }
        if (invalid) Msg_Print(MSGF_ERROR, ALGOR_MSG_THERMAL_MULTIPLIER, static_cast<long>(i));
        else if (ones > 1) Msg_Print(MSGF_ERROR, ALGOR_MSG_THERMAL_ONCE, static_cast<long>(i));
        if (!invalid && ones == 1 && thermal >= 0)
            for (int32_t type : {DBT_NODAL_TEMP, DBT_ELEM_TEMP})
                for (int32_t id : Db_Ids(type, s->temperatureSet)) {
                    TemperatureRecord r;
                    if (Db_ReadAs(type, id, &r, s->temperatureSet) && !Algor_Store(Db_WriteAs(type, id, &r, target)))
                        return false;
                }
    }
    for (int32_t k = 0; k < 4; ++k) {
        if (m[k] == 0.0) continue;
        for (int32_t id : Db_Ids(DBT_LOAD, s->caseSets[k])) {
            LoadRecord l;
            if (!Db_Read(id, &l, s->caseSets[k])) continue;
            if (l.kind == LOAD_PRESSURE) l.value[0] *= m[k];
            else if (l.kind == LOAD_DISPLACEMENT || l.kind == LOAD_ROTATION)
                for (double& v : l.value) v *= m[k];
            else continue;
            if (!AlgorWriteLoad(target, l)) return false;
        }
    }
    return true;
}

bool AlgorCombineLoadCases()
{
    AlgorModelReadState* s = &g_algorReader.state;
    Algor_SetColumns({10, 10, 10, 10});
    for (int32_t i = 1; i <= s->caseCount; ++i) {
        if (!Algor_ReadRecord(false, 4)) return false;
        double m[4];
        for (int32_t k = 0; k < 4; ++k) m[k] = Algor_FieldReal(1 + k);
        if (Algor_RefuseDamaged() || !AlgorCombineCase(i, m)) return false;
    }
    return true;
}

// The scratch load sets with their loads and temperatures, whatever step the reading ended in.
void AlgorRemoveScratchSets()
{
    AlgorModelReadState* s = &g_algorReader.state;
    const int32_t sets[5] = {s->temperatureSet, s->caseSets[0], s->caseSets[1], s->caseSets[2], s->caseSets[3]};
    for (int32_t set : sets) {
        if (set <= 0) continue;
        for (int32_t type : {DBT_LOAD, DBT_NODAL_TEMP, DBT_ELEM_TEMP}) Db_DeleteSet(type, set);
        Db_Delete(DBT_LOAD_SET, set);
    }
}

// Orientation nodes to vectors, on Yes: the beams this reading made, and then only the orientation
// nodes of those beams that nothing else uses are removed.
void AlgorConvertBeamOrientation()
{
    AlgorModelReadState* s = &g_algorReader.state;
    if (Msg_Ask(MB_YESNO, ALGOR_MSG_ASK_BEAM_VECTORS) != 1) return;
    std::set<int32_t> freed;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (id <= s->firstElement || !Db_Read(id, &e) || e.elemType != ELEM_BEAM || e.orientNode == 0) continue;
        NodeRecord a, k;
        if (!Db_Read(e.node[0], &a) || !Db_Read(e.orientNode, &k)) continue;
        freed.insert(e.orientNode);
        e.orient[0] = k.x - a.x, e.orient[1] = k.y - a.y, e.orient[2] = k.z - a.z;
        e.orientNode = 0;
        Db_Write(id, &e);
    }
    // A freed node stays when any element still names it or any load or constraint lies on it.
    std::set<int32_t> used;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        for (int32_t n : e.node) used.insert(n);
        used.insert(e.orientNode);
    }
    for (int32_t n : freed) {
        if (used.count(n) != 0) continue;
        bool loaded = false;
        for (int32_t set : Db_Ids(DBT_LOAD_SET)) {
            for (int32_t lid : Db_Ids(DBT_LOAD, set)) {
                LoadRecord l;
                loaded = loaded || (Db_Read(lid, &l, set) && l.kind <= LOAD_NODE_LAST && l.entity == n);
            }
            Db_Delete(DBT_NODAL_TEMP, n, set);
        }
        if (loaded) continue;
        Db_Delete(DBT_CONSTRAINT, n, s->constraintSet);
        Db_Delete(DBT_NODE, n);
    }
    Model_UpdateDatabase(false);
}

}  // namespace

void Algor_NoteNewProperty(int32_t id)
{
    AlgorModelReadState* s = Algor_ReadState();
    if (s->madeProperties++ == 0 || id < s->madeFirst) s->madeFirst = id;
    if (id > s->madeLast) s->madeLast = id;
}

AlgorModelReadState* Algor_ReadState() { return &g_algorReader.state; }

void AlgorReader_Reset()
{
    g_algorReader.state = AlgorModelReadState{};
    Txt_ResetReader();
}

void Algor_SetFullColumns(std::initializer_list<int32_t> widths)
{
    Algor_SetColumns(widths);
    g_algorReader.state.endsAtLastWidth = true;
}

void Algor_SetColumns(std::initializer_list<int32_t> widths)
{
    g_algorReader.state.endsAtLastWidth = false;
    int32_t* w = g_algorReader.state.columnWidths;
    std::memset(w, 0, sizeof g_algorReader.state.columnWidths);
    int32_t k = 0;
    for (int32_t v : widths)
        if (k < 20) w[k++] = v;
}

bool Algor_SkipDamaged()
{
    AlgorModelReadState* s = &g_algorReader.state;
    if (!s->fieldRefused) return false;
    s->fieldRefused = false;
    ++s->refusedRecords;
    return true;
}

bool Algor_RefuseDamaged()
{
    AlgorModelReadState* s = &g_algorReader.state;
    if (!s->fieldRefused) return false;
    s->fieldRefused = false;
    Msg_PrintText(MSGF_REFUSAL | MSGF_NEWLINE, 0, "A Field Holds Something Other than a Number: %s", s->line);
    s->ok = 0;
    return true;
}

bool Algor_ReadRecord(bool freeFormat, int32_t count)
{
    // A record before this one that was read with a field that is no number and neither skipped
    // nor refused by its reader: the reading stops at it rather than keep a value the file never gave.
    if (Algor_RefuseDamaged()) return false;
    if (!AlgorNextLine()) return false;
    return AlgorSplit(freeFormat, count);
}

bool Algor_SkipRecord(bool freeFormat, int32_t count)
{
    if (Algor_RefuseDamaged()) return false;
    if (!AlgorNextLine()) return false;
    return !freeFormat || AlgorSplit(true, count);
}

std::string Algor_FieldText(int32_t field)
{
    const auto& f = g_algorReader.state.fields;
    const int32_t shifted = g_algorReader.state.shiftedFrom;
    if (shifted > 0 && field >= shifted) g_algorReader.state.fieldRefused = true;
    return field >= 1 && field <= static_cast<int32_t>(f.size()) ? f[field - 1] : std::string();
}

int32_t Algor_FieldInt(int32_t field)
{
    std::string t = Algor_FieldText(field);
    char buf[ALGOR_READ_FIELD_CHARS + 1];
    Txt_CopyBounded(buf, t.c_str(), sizeof buf);
    int32_t v = 0;
    if (!Fld_ParseInt(buf, 0, &v)) {
        // A real where a whole number stands (such as "1." or a node number with a blank): its
        // whole part when it is one. A real with a fraction ("230769.2", a line of reals read in
        // the place of one of numbers) is damage.
        double r = 0;
        if (Fld_ParseReal(t.c_str(), 0, &r) && std::isfinite(r) && std::fabs(r) < 2e9 && r == std::trunc(r))
            return static_cast<int32_t>(r);
        g_algorReader.state.fieldRefused = true;
        return 0;
    }
    return v;
}

double Algor_FieldReal(int32_t field)
{
    double v = 0;
    if (!Fld_ParseReal(Algor_FieldText(field).c_str(), 0, &v) || !std::isfinite(v)) {
        g_algorReader.state.fieldRefused = true;
        return 0.0;
    }
    return v;
}

int32_t Algor_LastId(int32_t type, int32_t set)
{
    const int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, set, 99999999, 1);
    return Id_IsValid(id) ? id : 0;
}

int32_t Algor_FirstFreeId(int32_t type, int32_t set)
{
    int32_t id = 1;
    while (id < 99999999 && Db_RecordExists(type, set, id)) ++id;
    return id;
}

int32_t Algor_ShiftedId(int32_t base, int64_t n, int32_t entityType)
{
    const int64_t id = static_cast<int64_t>(base) + n;
    if (id >= 1 && id <= 99999999) return static_cast<int32_t>(id);
    Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_MSG_READ_ERROR, Shell_EntityTypeName(entityType), static_cast<long>(n));
    return 0;
}

bool Algor_Store(bool written)
{
    if (!written) g_algorReader.state.ok = 0;
    return written;
}

void Algor_ReadModelFile(const char* path)
{
    AlgorModelReadState* s = &g_algorReader.state;
    *s = AlgorModelReadState{};
    s->ok = 1;
    s->gravity = ALGOR_DEFAULT_GRAVITY;
    s->firstElement = Algor_LastId(DBT_ELEMENT, SET_MAIN);
    s->path = path;
    if (std::FILE* f = std::fopen(path, "rb")) {
        if (std::fseek(f, 0, SEEK_END) == 0) s->fileBytes = std::ftell(f);
        std::fclose(f);
    }
    if (!Txt_Open(path, 0, 0, ALGOR_READ_LINE_CHARS)) return;
    // A file cut inside a line is refused unread.
    if (!TxtCut_CheckWhole(path)) {
        Txt_Close();
        s->ok = 0;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
        return;
    }
    const bool errorsBefore = Msg_ErrorOccurred();
    Msg_SetErrorOccurred(false);
    Msg_Print(MSGF_WARNING, MSG_READING);
    if (AlgorNextLine()) Msg_PrintText(MSGF_HILITE | MSGF_NEWLINE, 0, "%s", s->line);
    bool (*const steps[])() = {AlgorReadMasterControl,  AlgorCreateSets,     AlgorReadNodes,
                               Algor_ReadElementGroups, AlgorReadNodalLoads, AlgorCombineLoadCases};
    for (auto step : steps)
        if (!s->ok || !step()) break;
    Algor_RefuseDamaged();  // the last record read held a field that is no number
    if (!s->ok) Msg_Print(MSGF_ERROR, MSG_ABORTING, s->line);
    AlgorRemoveScratchSets();
    ModelHeader* h = Db_Header();
    if (h != nullptr) {
        const int32_t lastSet = Algor_LastId(DBT_LOAD_SET, SET_MAIN);
        if (lastSet > 0) h->activeId[DBT_LOAD_SET] = lastSet;
        if (s->constraintSet > 0) h->activeId[DBT_CONSTRAINT_SET] = s->constraintSet;
    }
    Txt_Close();
    if (s->refusedRecords > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "%ld Line(s) Skipped: a Field Holds Something Other than a Number.",
                      s->refusedRecords);
    if (s->madeProperties > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Property(s) made under new numbers, %ld to %ld, for the sections of groups after the first "
                      "(the file numbers them within each group)",
                      static_cast<long>(s->madeProperties), static_cast<long>(s->madeFirst),
                      static_cast<long>(s->madeLast));
    Model_UpdateDatabase(false);
    if (s->beamsPresent) AlgorConvertBeamOrientation();
    if (s->badGeometry) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRECTIONS_FAILED, Shell_EntityTypeName(DBT_ELEMENT));
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    if (errorsBefore) Msg_SetErrorOccurred(true);
    s->fields.clear();
}

void Algor_ReadModel()
{
    char path[FILE_MAX_PATH] = "";
    int32_t filter = 0;
    bool append = false;
    if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.", STR_READ_MODEL_FROM, ALGOR_STR_LABEL, ALGOR_STR_FILTER,
                                IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, &filter, &append))
        return;
    Algor_ReadModelFile(path);
}
