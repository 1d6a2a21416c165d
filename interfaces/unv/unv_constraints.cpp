// Constraint sets of the universal file both ways: nodal constraints as dataset 791 (with the
// nodes' permanent constraints and the constraints on geometry expanded onto nodes for the
// write, the expansion undone after it) and constraint equations as dataset 754.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_messages.h"
#include "loads/expansion/expand_constraints.h"

namespace {

bool UnvCs_RecordLine(const int32_t widths[UNV_WIDTHS])
{
    UnvReadContext* c = Unv_Context();
    if (!Unv_ReadLine() || Unv_IsTail(c->line)) return false;
    Unv_SetFieldWidths(widths);
    Unv_SplitFixed(c->line);
    return true;
}

// A freedom's switch: 1 held, 0 or blank free. Anything else (a letter, a number out of range)
// is counted with the fields that hold no number, and its record is skipped.
bool UnvCs_Switch(int32_t slot)
{
    bool on = false;
    if (!Fld_ParseBool(Fld_Table()->field[slot], false, &on)) ++Unv_Context()->noNumberFields;
    return on;
}

// The six switches stand right-aligned in their two columns each, after the node and colour: a
// switch in the first column of its pair with a blank after it was moved there (a blank put
// inside the line before it), and the line is damage as a switch of text is.
void UnvCs_CheckSwitchColumns(const char* line)
{
    const size_t length = std::strlen(line);
    for (size_t k = 0; k < 6; ++k) {
        const size_t at = 20 + 2 * k;
        if (at >= length) return;
        const bool first = line[at] != ' ' && line[at] != '\t';
        const bool second = at + 1 < length && line[at + 1] != ' ' && line[at + 1] != '\t';
        if (first && !second) {
            ++Unv_Context()->noNumberFields;
            return;
        }
    }
}

char* UnvCs_E25(double v) { return Txt_FormatExp(v, 25, 17); }
char* UnvCs_E13(double v) { return Txt_FormatExp(v, 13, 7); }

void UnvCs_SetName(int32_t set, const char* entity)
{
    ConstraintSetRecord s{};
    char title[27] = "";
    if (Db_Read(set, &s)) std::snprintf(title, sizeof title, "%.25s", s.title);
    if (title[0] != '\0') OutFile_Printf("%s (%ld)\n", title, static_cast<long>(set));
    else OutFile_Printf("%s %ld\n", entity, static_cast<long>(set));
}

// Whether the model's set of the number bears the title (a set the model lacks bears any).
bool UnvCs_SetTitled(int32_t setType, int32_t set, const std::string& title)
{
    const auto titled = [&](const auto& s) { return title.substr(0, sizeof s.title - 1) == s.title; };
    ConstraintSetRecord constraints;
    LoadSetRecord loads;
    if (setType == DBT_CONSTRAINT_SET) return !Db_Read(set, &constraints) || titled(constraints);
    return !Db_Read(set, &loads) || titled(loads);
}

}  // namespace

// The two head lines of a set dataset: the set number and record type, and the name, which
// titles a set the model does not have yet. False when the set cannot be made.
bool Unv_ReadSetHead(int32_t setType, int32_t* set, int32_t* recordType, int32_t* third)
{
    UnvReadContext* c = Unv_Context();
    const int32_t widths[UNV_WIDTHS] = {10, 10, 10, 0, 0, 0, 0, 0, 0, 0};
    if (!UnvCs_RecordLine(widths)) return false;
    *set = Unv_FieldInt(0, 0);
    *recordType = Unv_FieldInt(1, 0);
    if (third != nullptr) *third = Unv_FieldInt(2, 0);
    if (!Unv_ReadLine() || Unv_IsTail(c->line)) return false;
    if (*set < 1 || *set > UNV_MAX_ID) return false;
    std::string title(c->line);
    if (title.size() > 25) title.resize(25);
    while (!title.empty() && title.back() == ' ') title.pop_back();
    // A set a later part gives again is one set with what every part gave it; within one part a
    // set's datasets share its title, and one of another title loses it.
    const int32_t given = Unv_GivenBefore(setType, *set);
    if (given == UNV_GIVEN_IN_EARLIER_PART || (given == UNV_GIVEN_IN_THIS_PART && !UnvCs_SetTitled(setType, *set, title)))
        Unv_CountGivenAgain(setType, *set);
    if (Db_RecordExists(setType, SET_MAIN, *set)) return true;
    if (setType == DBT_CONSTRAINT_SET) {
        ConstraintSetRecord s;
        Ent_InitRecord(DBT_CONSTRAINT_SET, &s);
        std::snprintf(s.title, sizeof s.title, "%s", title.c_str());
        c->goOn = Db_Write(*set, &s) ? 1 : 0;
    } else if (setType == DBT_LOAD_SET) {
        LoadSetRecord s;
        Ent_InitRecord(DBT_LOAD_SET, &s);
        std::snprintf(s.title, sizeof s.title, "%s", title.c_str());
        c->goOn = Db_Write(*set, &s) ? 1 : 0;
    } else {
        return false;
    }
    return c->goOn != 0;
}

namespace {

// The enforced motions of a record under a load set's number, as the writer gives a load set's:
// the translation and the rotation each one load when a switch of theirs is on, its values in the
// node's output system.
bool UnvCs_WriteMotions(int32_t set, int32_t node, const uint8_t dof[6], const double values[6], int32_t* counter)
{
    NodeRecord n{};
    int32_t key = node;
    const int32_t system = Db_Read(key, &n) ? n.outCsys : 0;
    for (int32_t part = 0; part < 2; ++part) {
        if (dof[3 * part] == 0 && dof[3 * part + 1] == 0 && dof[3 * part + 2] == 0) continue;
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = part == 0 ? LOAD_DISPLACEMENT : LOAD_ROTATION;
        l.entity = node;
        l.csys = system;
        double v[3];
        for (int32_t k = 0; k < 3; ++k) {
            l.dir[k] = dof[3 * part + k] != 0 ? 1 : 0;
            v[k] = l.dir[k] != 0 ? values[3 * part + k] : 0.0;
        }
        if (system != 0) Csys_NodeVectorToGlobal(system, node, v);
        for (int32_t k = 0; k < 3; ++k) l.value[k] = v[k];
        const int32_t id = Db_NextId(1, DBT_LOAD, DB_SEEK_AT_OR_AFTER, set, *counter, 1);
        if (id < 1 || id > UNV_MAX_ID) return true;
        *counter = id + 1;
        if (!Db_Write(id, &l, set)) return false;
    }
    return true;
}

}  // namespace

void Unv_ReadConstraintSet()
{
    UnvReadContext* c = Unv_Context();
    int32_t set = 0, recordType = 0;
    std::set<int32_t> setsBefore;
    for (int32_t id : Db_Ids(DBT_CONSTRAINT_SET)) setsBefore.insert(id);
    if (!Unv_ReadSetHead(DBT_CONSTRAINT_SET, &set, &recordType, nullptr) || recordType != 1) {
        // A head that names no set or a record type other than the nodal one ("1  1" with a blank
        // put inside it reads as none): the dataset's records are not read, and named.
        if (!Unv_IsTail(c->line)) Unv_BreakOffDataset(791);
        return;
    }
    // The writer gives a load set's enforced motions as this dataset under the number of the load
    // set, after that set's own datasets: prescribed values under the number of a load set read
    // before are that set's enforced motions.
    const bool loadSet = Db_RecordExists(DBT_LOAD_SET, SET_MAIN, set);
    int32_t counter = 1, motions = 0, zeroMotions = 0;
    bool cut = false;
    const int32_t r1[UNV_WIDTHS] = {10, 10, 2, 2, 2, 2, 2, 2, 0, 0};
    const int32_t reals[UNV_WIDTHS] = {25, 25, 25, 0, 0, 0, 0, 0, 0, 0};
    const int32_t ints[UNV_WIDTHS] = {10, 10, 10, 10, 10, 10, 0, 0, 0, 0};
    while (c->goOn && UnvCs_RecordLine(r1)) {
        const int64_t mark = Unv_NoNumberMark();
        const int32_t node = Unv_FieldInt(0, 0);
        if (node < 1) break;
        NodalConstraintRecord n;
        Ent_InitRecord(DBT_CONSTRAINT, &n);
        n.color = Unv_MapColour(Unv_FieldInt(1, 0));
        for (int32_t k = 0; k < 6; ++k) n.dof[k] = UnvCs_Switch(2 + k) ? 1 : 0;
        UnvCs_CheckSwitchColumns(c->line);
        bool nonzero = false, timed = false, whole = true;
        double values[6] = {};
        for (int32_t line = 0; line < 2 && whole; ++line) {
            whole = UnvCs_RecordLine(reals);
            for (int32_t k = 0; k < 3 && whole; ++k) {
                values[3 * line + k] = Unv_FieldReal(k, 0.0);
                if (!std::isfinite(values[3 * line + k])) values[3 * line + k] = 0.0;
                nonzero = nonzero || std::fabs(values[3 * line + k]) > 1e-15;
            }
        }
        whole = whole && UnvCs_RecordLine(ints);
        for (int32_t k = 0; k < 6 && whole; ++k) timed = timed || Unv_FieldInt(k, 0) != 0;
        if (!whole) {  // a record cut short by the dataset's end is not stored, and is named
            cut = true;
            Unv_BreakOffDataset(791);
            break;
        }
        if (Unv_RecordHoldsNoNumber(mark)) continue;  // skipped, never held with a value of 0
        if (timed) Msg_Print(MSGF_ERROR, MSG_UNV_TIME_VARYING, "Constraint");
        // Under a load set's number a record of zero values is a zero motion of that set's case as
        // much as a hold: read as the motion, it holds the freedoms in that case alone.
        if (loadSet && node <= UNV_MAX_ID) {
            c->goOn = UnvCs_WriteMotions(set, node, n.dof, values, &counter) ? 1 : 0;
            ++motions;
            if (!nonzero) ++zeroMotions;
            continue;
        }
        if (nonzero) Msg_Print(MSGF_ERROR, MSG_UNV_NONZERO_CONSTRAINT, "Node", static_cast<long>(node));
        if (node > UNV_MAX_ID) continue;
        // A node named twice in the set (a displacement and a rotation, or a load set's enforced
        // motions under a constraint set's number) is held on every freedom either names.
        NodalConstraintRecord was{};
        int32_t key = node;
        if (Db_Read(key, &was, set))
            for (int32_t k = 0; k < 6; ++k) n.dof[k] = n.dof[k] != 0 || was.dof[k] != 0 ? 1 : 0;
        c->goOn = Db_Write(node, &n, set) ? 1 : 0;
    }
    // A set the dataset made for enforced motions alone is none of the file's constraint sets.
    if (motions > 0 && setsBefore.count(set) == 0 && Db_CountRecords(DBT_CONSTRAINT, set) == 0) Db_Delete(DBT_CONSTRAINT_SET, set);
    if (motions > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0, "%ld Prescribed Displacement(s) read as the enforced motions of %s %ld",
                      static_cast<long>(motions), Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(set));
    if (zeroMotions > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%ld Prescribed Displacement(s) of zero under the number of %s %ld read as its enforced motions, "
                      "not as constraints: the file cannot tell the two apart",
                      static_cast<long>(zeroMotions), Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(set));
    if (!cut && !Unv_IsTail(c->line)) Unv_SkipDataset();
}

void Unv_ReadConstraintEquations()
{
    UnvReadContext* c = Unv_Context();
    int32_t set = 0, recordType = 0;
    if (!Unv_ReadSetHead(DBT_CONSTRAINT_SET, &set, &recordType, nullptr) || recordType != 2) {
        if (!Unv_IsTail(c->line)) Unv_SkipDataset();
        return;
    }
    const int32_t r1[UNV_WIDTHS] = {10, 10, 10, 10, 13, 13, 10, 0, 0, 0};
    const int32_t term[UNV_WIDTHS] = {10, 2, 13, 13, 0, 0, 0, 0, 0, 0};
    int32_t counter = 1;
    while (c->goOn && UnvCs_RecordLine(r1)) {
        const int32_t label = Unv_FieldInt(0, 0);
        if (label < 1) break;
        const int32_t terms = std::max(0, Unv_FieldInt(1, 0));
        const int32_t type = Unv_FieldInt(2, 0);
        const int32_t colour = Unv_FieldInt(3, 0);
        const double re = Unv_FieldReal(4, 0.0), im = Unv_FieldReal(5, 0.0);
        const int32_t last = Unv_FieldInt(6, 0);
        bool skip = false;
        if (terms > CONSTRAINT_EQ_TERMS) {
            Msg_Print(MSGF_ERROR, MSG_TOO_MANY_TERMS, static_cast<long>(label));
            skip = true;
        } else if (type != 2 || last != 0) {
            Msg_Print(MSGF_ERROR, MSG_UNV_EQUATION_KIND);
            skip = true;
        }
        ConstraintEquationRecord e;
        Ent_InitRecord(DBT_CONSTRAINT_EQ, &e);
        e.color = Unv_MapColour(colour);
        bool whole = true;
        for (int32_t i = 0; i < terms && whole; ++i) {
            whole = UnvCs_RecordLine(term);
            if (!whole || skip) continue;
            e.node[i] = Unv_FieldInt(0, 0);
            const int32_t dof = Unv_FieldInt(1, 0);
            e.dof[i] = static_cast<uint8_t>(dof >= 1 && dof <= 6 ? dof : 0);
            e.coefficient[i] = Unv_FieldReal(2, 0.0);
        }
        if (!whole) return;  // an equation cut short is not stored
        if (skip) continue;
        if (std::fabs(re) > 1e-15 || std::fabs(im) > 1e-15)
            Msg_Print(MSGF_ERROR, MSG_UNV_CONSTANT_TERM, static_cast<long>(label));
        const int32_t id = Db_NextId(1, DBT_CONSTRAINT_EQ, DB_SEEK_AT_OR_AFTER, set, counter, 1);
        if (id < 1 || id > UNV_MAX_ID) break;
        counter = id + 1;
        c->goOn = Db_Write(id, &e, set) ? 1 : 0;
    }
    if (!Unv_IsTail(c->line)) Unv_SkipDataset();
}

void Unv_WriteConstraintEquations()
{
    for (int32_t set : Db_Ids(DBT_CONSTRAINT_SET)) {
        bool opened = false;
        ConstraintEquationRecord e{};
        for (int32_t id : Db_Ids(DBT_CONSTRAINT_EQ, set)) {
            if (!Db_Read(id, &e, set)) continue;
            if (!opened) {
                Unv_BeginDataset(754);
                OutFile_Printf("%10ld%10d\n", static_cast<long>(set), 2);
                UnvCs_SetName(set, "Constraint Set");
                opened = true;
            }
            int32_t n = 0;
            for (int32_t node : e.node) n += node != 0 ? 1 : 0;
            OutFile_Printf("%10ld%10ld%10d%10ld", static_cast<long>(id), static_cast<long>(n), 2,
                           static_cast<long>(Unv_FileColour(e.color)));
            OutFile_Printf("%13s", UnvCs_E13(0.0));
            OutFile_Printf("%13s%10d\n", UnvCs_E13(0.0), 0);
            for (int32_t i = 0; i < CONSTRAINT_EQ_TERMS; ++i) {
                if (e.node[i] == 0) continue;
                OutFile_Printf("%10ld%2d", static_cast<long>(e.node[i]), static_cast<int>(e.dof[i]));
                OutFile_Printf("%13s", UnvCs_E13(e.coefficient[i]));
                OutFile_Printf("%13s\n", UnvCs_E13(0.0));
            }
        }
        if (opened) Unv_EndDataset();
    }
}

void Unv_WriteConstraintSets()
{
    for (int32_t set : Db_Ids(DBT_CONSTRAINT_SET)) {
        Expand_RestoreConstraints(set);
        Expand_GeometricConstraints(set, -1, false, true);
        bool opened = false;
        NodeRecord node{};
        for (int32_t id : Db_Ids(DBT_NODE)) {
            if (!Db_Read(id, &node)) continue;
            NodalConstraintRecord n{};
            const bool inSet = Db_Read(id, &n, set);
            uint8_t dof[6];
            bool any = false;
            for (int32_t k = 0; k < 6; ++k) {
                dof[k] = (node.permConstraint[k] != 0 || (inSet && n.dof[k] != 0)) ? 1 : 0;
                any = any || dof[k] != 0;
            }
            if (!any) continue;
            if (!opened) {
                Unv_BeginDataset(791);
                OutFile_Printf("%10ld%10d\n", static_cast<long>(set), 1);
                UnvCs_SetName(set, "Constraint Set");
                opened = true;
            }
            OutFile_Printf("%10ld%10ld%2d%2d%2d%2d%2d%2d%2d%2d%2d\n", static_cast<long>(id),
                           static_cast<long>(inSet ? Unv_FileColour(n.color) : 0), dof[0], dof[1], dof[2], dof[3],
                           dof[4], dof[5], 0, 7, 0);
            for (int32_t line = 0; line < 2; ++line) {
                OutFile_Printf("%25s", UnvCs_E25(0.0));
                OutFile_Printf("%25s", UnvCs_E25(0.0));
                OutFile_Printf("%25s\n", UnvCs_E25(0.0));
            }
            OutFile_Printf("%10d%10d%10d%10d%10d%10d\n", 0, 0, 0, 0, 0, 0);
        }
        if (opened) Unv_EndDataset();
        Expand_RestoreConstraints(set);
    }
}
