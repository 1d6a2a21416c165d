// The step sets of a deck (one load set and one constraint set per *STEP, model data as step 0),
// and the data that go into them from *TEMPERATURE, *BOUNDARY and *EQUATION. Lines that name a
// node set are read in the third pass, for every member of the set.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "interfaces/abaqus/abq_read_internal.h"
#include "loads/loads/load_store.h"

namespace {

int32_t LastUsedStepId(int32_t type, int32_t set)
{
    const int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
    return Id_IsNone(id) ? 0 : id;
}

// The set of the current step (which 0 load set, 1 constraint set), made on first use.
bool StepSet(int32_t which)
{
    AbqInputReader* r = Abq_Reader();
    int32_t* current = which == 0 ? &r->stepLoadSet : &r->stepConstraintSet;
    if (*current > 0) return true;
    auto found = r->stepSets.find(r->stepNumber);
    if (found != r->stepSets.end() && found->second[which] > 0) {
        *current = found->second[which];
        return true;
    }
    const int32_t type = which == 0 ? DBT_LOAD_SET : DBT_CONSTRAINT_SET;
    int32_t id = LastUsedStepId(type, SET_MAIN) + 1;
    bool ok = false;
    if (which == 0) {
        LoadSetRecord s;
        Ent_InitRecord(DBT_LOAD_SET, &s);
        std::snprintf(s.title, sizeof s.title, "Step %ld Load Set", 1L * r->stepNumber);
        ok = !Id_IsNone(id) && Db_WriteAs(type, id, &s);
    } else {
        ConstraintSetRecord s;
        Ent_InitRecord(DBT_CONSTRAINT_SET, &s);
        std::snprintf(s.title, sizeof s.title, "Step %ld Constraint Set", 1L * r->stepNumber);
        ok = !Id_IsNone(id) && Db_WriteAs(type, id, &s);
    }
    if (!ok) {
        r->goOn = 0;
        return false;
    }
    *current = id;
    r->stepSets[r->stepNumber][which] = id;
    ++(which == 0 ? r->loadSetCount : r->constraintSetCount);
    return true;
}

int32_t Amplitude()
{
    for (int32_t i = 1; i < Abq_FieldCount(); ++i)
        if (Abq_ParamIs(Abq_Field(i), "AM")) {
            const int32_t id = Abq_FindName(ABQ_NAMES_AMPLITUDE, Abq_ParamValue(Abq_Field(i)));
            return id > 0 ? id : 0;
        }
    return 0;
}

// again: a numbered line read once more after the set lines before it, so that the last line of
// the node holds, as the solver takes it; its repeat was named when it was first read.
// A node's later temperature from the same kind of keyword replaces the earlier one as the format
// means it (a note); one of a *BOUNDARY on freedom 11 meeting one of a *TEMPERATURE or of initial
// conditions (either way) drops what the other said (a loss).
bool WriteTemperature(int32_t node, double value, int32_t amplitude, bool again = false, bool boundary = false)
{
    AbqInputReader* r = Abq_Reader();
    NodeRecord n;
    if (!Abq_ReadNodeRecord(node, &n)) {
        if (!again)
            Msg_Print(MSGF_ERROR, ABQ_MSG_MISSING_ENTITY, Shell_EntityTypeName(DBT_NODE), 1L * node, "Temperature");
        return true;
    }
    if (!StepSet(0)) return false;
    TemperatureRecord t;
    int32_t key = node;
    const std::pair<int32_t, int32_t> where{r->stepLoadSet, node};
    const bool byBoundary = r->boundaryTemperatures.count(where) != 0;
    if (Db_Read(key, &t, r->stepLoadSet) && !again)
        Msg_Print(byBoundary == boundary ? MSGF_ERROR | MSGF_NOTE : MSGF_ERROR, ABQ_MSG_REPEATED_TEMPERATURE,
                  1L * node, 1L * r->stepLoadSet);
    if (boundary) r->boundaryTemperatures.insert(where);
    else r->boundaryTemperatures.erase(where);
    Ent_InitRecord(DBT_NODAL_TEMP, &t);
    t.temperature = value;
    t.function = amplitude;
    if (!Load_StoreTemperature(DBT_NODAL_TEMP, r->stepLoadSet, node, &t)) {
        r->goOn = 0;
        return false;
    }
    return true;
}

// Enforced motion on a node: one load for the translations and one for the rotations of the range.
bool WriteMotion(int32_t node, int32_t first, int32_t last, double value, int32_t amplitude, int32_t kinds[2])
{
    AbqInputReader* r = Abq_Reader();
    NodeRecord n;
    if (!Abq_ReadNodeRecord(node, &n)) {
        Msg_Print(MSGF_ERROR, ABQ_MSG_MISSING_ENTITY, Shell_EntityTypeName(DBT_NODE), 1L * node, "Boundary Condition");
        return true;
    }
    if (!StepSet(0)) return false;
    for (int32_t part = 0; part < 2; ++part) {
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        bool any = false;
        for (int32_t dof = first; dof <= last; ++dof) {
            if ((dof <= 3) != (part == 0)) continue;
            const int32_t axis = (dof - 1) % 3;
            LoadRec_SetComponent(l, axis, true);
            l.value[axis] = value;
            any = true;
        }
        if (!any) continue;
        l.entity = node;
        l.kind = kinds[part];
        l.function[0] = amplitude;
        // The freedoms follow the node's *TRANSFORM (not the system its coordinates were given in):
        // the value is stored as the global vector it makes there.
        l.csys = Abq_NodeFreedomCsys(n);
        if (!Load_StoreRecord(r->stepLoadSet, -1, &l, l.csys != 0)) {
            r->goOn = 0;
            return false;
        }
    }
    return true;
}

bool WriteConstraint(int32_t node, const uint8_t dofs[6])
{
    AbqInputReader* r = Abq_Reader();
    NodeRecord n;
    if (!Abq_ReadNodeRecord(node, &n)) {
        Msg_Print(MSGF_ERROR, ABQ_MSG_MISSING_ENTITY, Shell_EntityTypeName(DBT_NODE), 1L * node, "Boundary Condition");
        return true;
    }
    if (!StepSet(1)) return false;
    NodalConstraintRecord c;
    int32_t key = node;
    if (!Db_Read(key, &c, r->stepConstraintSet)) Ent_InitRecord(DBT_CONSTRAINT, &c);
    for (int32_t k = 0; k < 6; ++k)
        if (dofs[k]) c.dof[k] = 1;
    key = node;
    if (!Db_Write(key, &c, r->stepConstraintSet)) {
        r->goOn = 0;
        return false;
    }
    return true;
}

// The freedoms a kind of support holds (ENCASTRE, PINNED, XSYMM, YASYMM ...), by its leading
// letters; nullptr for any other word.
const uint8_t* NamedSupport(const char* field)
{
    struct Named {
        const char* prefix;
        uint8_t dof[6];
    };
    static const Named NAMED[] = {
        {"ENC", {1, 1, 1, 1, 1, 1}}, {"PIN", {1, 1, 1, 0, 0, 0}}, {"XAS", {0, 1, 1, 1, 0, 0}},
        {"YAS", {1, 0, 1, 0, 1, 0}}, {"ZAS", {1, 1, 0, 0, 0, 1}}, {"XS", {1, 0, 0, 0, 1, 1}},
        {"YS", {0, 1, 0, 1, 0, 1}},  {"ZS", {0, 0, 1, 1, 1, 0}},
    };
    for (const Named& n : NAMED)
        if (Abq_ParamIs(field, n.prefix)) return n.dof;
    return nullptr;
}

}  // namespace

bool Abq_MakeStepLoadSet() { return StepSet(0); }
bool Abq_MakeStepConstraintSet() { return StepSet(1); }

int32_t Abq_LineTargets(int32_t pass, int32_t table, uint8_t* onSetsFlag, std::vector<int32_t>* ids)
{
    AbqInputReader* r = Abq_Reader();
    ids->clear();
    int32_t id = 0;
    const bool number = Abq_FieldIsInt(0, &id);
    if (pass < 2) {
        if (!number) {
            r->passCount = 3;
            *onSetsFlag = 1;
            return 0;
        }
        ids->push_back(id);
        return 1;
    }
    if (Abq_SetMembers(table, Abq_Field(0), ids)) return 1;
    // Named once at the end of the read, with the set's name and how many lines named it.
    if (!number)
        ++r->unresolvedLoadSets[std::string(Shell_EntityTypeName(table == ABQ_NAMES_NSET ? DBT_NODE : DBT_ELEMENT)) +
                                "\t" + Abq_Field(0)];
    return 0;
}

bool Abq_ReadTemperature(int32_t pass)
{
    AbqInputReader* r = Abq_Reader();
    for (;;) {
        const int32_t amplitude = Amplitude();
        int32_t got;
        while ((got = Abq_NextDataLine()) > 0) {
            Abq_DataColumns({5, 10});
            if (Abq_LineHoldsNoNumber(1, 1)) continue;
            std::vector<int32_t> nodes;
            int32_t numbered = 0;
            // Set lines are read in the last pass: a numbered line is written again there, in
            // the order of the deck, so that a node's last line holds.
            if (pass >= 2 && Abq_FieldIsInt(0, &numbered)) {
                if (!WriteTemperature(numbered, Abq_FieldReal(1, 0.0), amplitude, true)) return false;
                continue;
            }
            if (!Abq_LineTargets(pass, ABQ_NAMES_NSET, &r->loadsOnSets, &nodes)) continue;
            const double value = Abq_FieldReal(1, 0.0);
            for (const int32_t n : nodes)
                if (!WriteTemperature(n, value, amplitude)) return false;
        }
        if (got < 0) return false;
        if (!Abq_KeywordIs(Abq_Field(0), "*TEMP", false)) return true;
        r->linePending = 0;
    }
}

void Abq_ReadBoundary(int32_t pass)
{
    AbqInputReader* r = Abq_Reader();
    for (;;) {
        int32_t kinds[2] = {3, 4};
        bool allLoads = false;
        int32_t amplitude = 0;
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            const char* f = Abq_Field(i);
            if (Abq_ParamIs(f, "TYP")) {
                const char v = Abq_ParamValue(f)[0];
                if (v == 'V') {
                    kinds[0] = 5;
                    kinds[1] = 6;
                    allLoads = true;
                } else if (v == 'A') {
                    kinds[0] = 7;
                    kinds[1] = 8;
                    allLoads = true;
                }
            } else if (Abq_ParamIs(f, "AM")) {
                amplitude = Abq_FindName(ABQ_NAMES_AMPLITUDE, Abq_ParamValue(f));
                if (amplitude < 0) amplitude = 0;
                allLoads = true;
            } else if (Abq_ParamIs(f, "OP") && std::strcmp(Abq_ParamValue(f), "NEW") == 0 && pass == 1 &&
                       r->stepNumber > 0) {
                // The constraints of the model and of earlier steps stay in their sets: what the
                // keyword removes is not removed (weighed at the end of the read).
                r->boundaryOpNewSteps.push_back(r->stepNumber);
            } else if (Abq_ParamIs(f, "TIMEDELAY") && pass == 1) {
                ++r->keywordSkips["*BOUNDARY, TIME DELAY"];
            } else if (Abq_ParamIs(f, "FIX") && pass == 1) {
                // Held at the values the step before reached: the model holds no such constraint,
                // and the freedoms are kept as held at zero.
                ++r->fixedBoundaries;
            }
        }
        int32_t got;
        while ((got = Abq_NextDataLine()) > 0) {
            Abq_DataColumns({5, 5, 5, 10});
            // The first freedom is a number or the name of a kind of support (ENCASTRE, PINNED ...).
            if (Abq_LineHoldsNoNumber(NamedSupport(Abq_Field(1)) != nullptr ? 2 : 1, 3)) continue;
            std::vector<int32_t> nodes;
            if (!Abq_LineTargets(pass, ABQ_NAMES_NSET, &r->boundaryOnSets, &nodes)) continue;
            int32_t first = 0;
            uint8_t dofs[6] = {0, 0, 0, 0, 0, 0};
            const bool numbered = Abq_FieldIsInt(1, &first);
            int32_t last = Abq_FieldInt(2, 0);
            const double value = Abq_FieldReal(3, 0.0);
            bool load = allLoads;
            if (numbered) {
                if (first != 11 && (first < 1 || first > 6)) {
                    Msg_Print(MSGF_ERROR, ABQ_MSG_DOF_UNSUPPORTED, 1L * first);
                    continue;
                }
                if (last <= 0) last = first;
                // A last freedom past every freedom a node has is no support: lines run together
                // (a load's node, freedom and value read as a support's).
                if (last > 11) {
                    Abq_NoteDamagedLine("Line(s) Skipped: a *BOUNDARY Line's Last Freedom is past 11, which No Node Has");
                    continue;
                }
                if (first == 11) {
                    last = 11;
                } else {
                    if (last > 6) last = 6;
                    if (last < first) {
                        Msg_Print(MSGF_ERROR, ABQ_MSG_DOF_REVERSED, 1L * first, 1L * last, Abq_Field(0));
                        continue;
                    }
                    if (std::fabs(value) > 1e-15) load = true;
                    for (int32_t d = first; d <= last; ++d) dofs[d - 1] = 1;
                }
            } else {
                if (const uint8_t* held = NamedSupport(Abq_Field(1))) std::memcpy(dofs, held, 6);
                load = false;
            }
            for (const int32_t n : nodes) {
                bool ok = true;
                if (numbered && first == 11) ok = WriteTemperature(n, value, amplitude, false, true);
                else if (load && numbered) ok = WriteMotion(n, first, last, value, amplitude, kinds);
                else ok = WriteConstraint(n, dofs);
                if (!ok) return;
            }
        }
        if (got < 0) return;
        if (!Abq_KeywordIs(Abq_Field(0), "*BOU", false)) return;
        r->linePending = 0;
    }
}

bool Abq_ReadEquation()
{
    AbqInputReader* r = Abq_Reader();
    if (!StepSet(1)) return false;
    int32_t nextId = LastUsedStepId(DBT_CONSTRAINT_EQ, r->stepConstraintSet) + 1;
    ConstraintEquationRecord eq;
    int32_t terms = 0, wanted = 0;
    bool dropped = false, missing = false;
    auto write = [&]() -> bool {
        if (!dropped && !missing && terms > 0) {
            int32_t key = nextId;
            if (!Db_Write(key, &eq, r->stepConstraintSet)) {
                r->goOn = 0;
                return false;
            }
            ++nextId;
        }
        wanted = 0;
        return true;
    };
    for (;;) {
        const int32_t got = Abq_NextDataLine();
        if (got <= 0) {
            if (wanted > 0 && terms < wanted) {
                Msg_Print(MSGF_ERROR, ABQ_MSG_SHORT_EQUATION, 1L * nextId, 1L * terms, 1L * wanted);
                if (!write()) return false;
            }
            if (got < 0) return true;
            if (!Abq_KeywordIs(Abq_Field(0), "*EQU", false)) return true;
            r->linePending = 0;
            continue;
        }
        if (wanted == 0) {
            Abq_DataColumns({5, 5, 10, 5, 5, 10, 5, 5, 10, 5, 5, 10});
            wanted = Abq_FieldInt(0, 0);
            if (wanted < 1) {
                Msg_Print(MSGF_ERROR, ABQ_MSG_NO_TERMS, 1L * nextId);
                Abq_SkipData();
                return true;
            }
            if (wanted > CONSTRAINT_EQ_TERMS) {
                Msg_Print(MSGF_ERROR, MSG_TOO_MANY_TERMS, 1L * nextId);
                wanted = CONSTRAINT_EQ_TERMS;
            }
            std::memset(&eq, 0, sizeof eq);
            Ent_InitRecord(DBT_CONSTRAINT_EQ, &eq);
            terms = 0;
            dropped = missing = false;
            continue;
        }
        Abq_DataColumns({5, 5, 10, 5, 5, 10, 5, 5, 10, 5, 5, 10});
        for (int32_t g = 0; g < 4 && terms < wanted; ++g) {
            const int32_t k = 3 * g;
            if (Abq_Field(k)[0] == '\0') break;
            int32_t node = 0;
            if (Abq_LineHoldsNoNumber(k + 1, k + 2)) {
                dropped = true;  // a freedom or coefficient that is no number: named, not taken
            } else if (!Abq_FieldIsInt(k, &node)) {
                dropped = true;  // a set name: the equation is not taken
            } else {
                NodeRecord n;
                if (!Abq_ReadNodeRecord(node, &n)) {
                    Msg_Print(MSGF_ERROR, ABQ_MSG_MISSING_ENTITY, Shell_EntityTypeName(DBT_NODE), 1L * node,
                              "Constraint Equation");
                    missing = true;
                }
                const int32_t dof = Abq_FieldInt(k + 1, 0);
                eq.node[terms] = node;
                eq.dof[terms] = static_cast<uint8_t>(dof >= 1 && dof <= 6 ? dof : 0);
                eq.coefficient[terms] = Abq_FieldReal(k + 2, 0.0);
            }
            ++terms;
        }
        if (terms >= wanted) {
            if (!write()) return false;
        }
    }
}
