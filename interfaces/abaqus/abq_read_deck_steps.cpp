// The steps of a deck as the deck defines them: the parameters of *STEP, the procedure with its data
// line, the OP= of each load and boundary keyword; at the end of the read each step's choices of
// the writer (the procedure, its times, "New" or "Modify" for loads and constraints) are kept in
// the model with the sets the read made for the step (see abq_deck_steps.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/records/load_set_record.h"
#include "interfaces/abaqus/abq_deck_steps.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

AbqDeckStep& StepOf(int32_t number)
{
    AbqInputReader* r = Abq_Reader();
    auto found = r->deckSteps.find(number);
    if (found != r->deckSteps.end()) return found->second;
    AbqDeckStep s{};
    s.step = number;
    s.loadOp = s.constraintOp = 1;
    return r->deckSteps[number] = s;
}

bool ParamOn(const char* field, const char* name)
{
    if (!Abq_ParamIs(field, name)) return false;
    const char* value = std::strchr(field, '=');
    return value == nullptr || std::strcmp(value + 1, "NO") != 0;
}

// Load kinds by the keyword that gives them; the writer's "New" ends the first two in every step
// (an empty OP=NEW block where the step has none), the heat kinds in heat transfer steps.
const char* const LOAD_KINDS[] = {"*CLOAD", "*DLOAD", "*CFLUX", "*DFLUX", "*FILM", "*RADIATE", "*TEMPERATURE"};
static_assert(sizeof LOAD_KINDS / sizeof LOAD_KINDS[0] == ABQ_KIND_COUNT, "a load kind a bit");

bool EndedByNew(const char* kind, int32_t analysisType)
{
    if (std::strcmp(kind, "*CLOAD") == 0 || std::strcmp(kind, "*DLOAD") == 0) return true;
    if (std::strcmp(kind, "*TEMPERATURE") == 0) return false;
    return analysisType == ATYPE_SS_HEAT || analysisType == ATYPE_TRANSIENT_HEAT;
}

}  // namespace

void Abq_NoteStepLine()
{
    AbqInputReader* r = Abq_Reader();
    AbqDeckStep& s = StepOf(r->stepNumber > 0 ? r->stepNumber : 1);
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (Abq_ParamIs(f, "NLGEOM")) s.nlgeom = ParamOn(f, "NLGEOM") ? 1 : 0;
        else if (Abq_ParamIs(f, "PERTURBATION")) s.perturbation = 1;
        else if (Abq_ParamIs(f, "INC") && !Abq_ParamIs(f, "INCF")) {
            const long inc = std::strtol(Abq_ParamValue(f), nullptr, 10);
            if (inc > 0 && inc <= 99999999) r->stepIncrements[s.step] = static_cast<int32_t>(inc);
        } else if (Abq_ParamIs(f, "AMPLITUDE")) {
            const char* v = Abq_ParamValue(f);
            s.amplitude = Abq_ParamIs(v, "STEP") ? 1 : Abq_ParamIs(v, "RAMP") ? 2 : 0;
        }
    }
}

bool Abq_NoteProcedure()
{
    AbqInputReader* r = Abq_Reader();
    if (r->stepNumber <= 0) return false;
    const char* key = Abq_Field(0);
    int32_t type = ATYPE_NONE;
    bool times = true;
    bool steady = false, direct = false, lost = false;
    double temperatureChange = 0.0;
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (Abq_ParamIs(f, "STEADYSTATE")) steady = true;
        else if (Abq_ParamIs(f, "DIRECT")) direct = ParamOn(f, "DIRECT");
        else if (Abq_ParamIs(f, "DELTMX")) temperatureChange = std::strtod(Abq_ParamValue(f), nullptr);
        else if (Abq_ParamIs(f, "RIKS") || Abq_ParamIs(f, "EXPLICIT") || Abq_ParamIs(f, "FREQUENCY")) lost = true;
        // The creep tolerance has no place in the step the writer makes: named.
        else if (Abq_ParamIs(f, "CETOL")) ++r->keywordSkips[std::string(key) + ", CETOL"];
    }
    if (Abq_KeywordIs(key, "*STATIC", true)) type = ATYPE_STATIC;
    else if (Abq_KeywordIs(key, "*VISCO", true)) type = ATYPE_NL_STATIC;
    else if (Abq_KeywordIs(key, "*HEATTRANSFER", true)) type = steady ? ATYPE_SS_HEAT : ATYPE_TRANSIENT_HEAT;
    else if (Abq_KeywordIs(key, "*FREQUENCY", true)) type = ATYPE_MODES, times = false;
    else if (Abq_KeywordIs(key, "*BUCKLE", true)) type = ATYPE_BUCKLING, times = false;
    if (type == ATYPE_NONE || lost) return false;
    AbqDeckStep& s = StepOf(r->stepNumber);
    s.analysisType = type;
    s.direct = direct ? 1 : 0;
    if (temperatureChange > 0) r->stepTemperatureChange[s.step] = temperatureChange;
    if (Abq_NextDataLine() <= 0) return true;
    Abq_DataColumns({10, 10, 10, 10});
    if (times) {
        // The procedure's times: a line of other things, or a first increment past the step's time
        // (which CalculiX refuses), is another keyword's data whose keyword line was lost.
        if (Abq_LineHoldsNoNumber(0, 3)) return true;
        if (Abq_FieldReal(0, 0.0) > Abq_FieldReal(1, 1.0)) {
            Abq_NoteDamagedLine(ABQ_PROCEDURE_LINE_NOT_TIMES);
            return true;
        }
        s.initialIncrement = Abq_FieldReal(0, 0.0);
        s.timePeriod = Abq_FieldReal(1, 0.0);
        s.minIncrement = Abq_FieldReal(2, 0.0);
        s.maxIncrement = Abq_FieldReal(3, 0.0);
    } else {
        s.eigenCount = Abq_FieldInt(0, 0);
        if (type == ATYPE_MODES) {
            s.minFrequency = Abq_FieldReal(1, 0.0);
            s.maxFrequency = Abq_FieldReal(2, 0.0);
            s.shiftFrequency = Abq_FieldReal(3, 0.0);
        }
    }
    return true;
}

void Abq_NoteStepOp(const char* label)
{
    AbqInputReader* r = Abq_Reader();
    if (r->stepNumber <= 0) return;
    bool opNew = false;
    for (int32_t i = 1; i < Abq_FieldCount(); ++i)
        if (Abq_ParamIs(Abq_Field(i), "OP")) opNew = std::strcmp(Abq_ParamValue(Abq_Field(i)), "NEW") == 0;
    StepOf(r->stepNumber);
    r->stepOps[r->stepNumber][label][opNew ? 0 : 1] = 1;
}

void Abq_KeepReadSteps()
{
    AbqInputReader* r = Abq_Reader();
    auto setOf = [&](int32_t step, int32_t which) {
        const auto found = r->stepSets.find(step);
        return found == r->stepSets.end() ? 0 : found->second[static_cast<size_t>(which)];
    };
    if (r->deckSteps.empty()) return;
    std::vector<AbqDeckStep> kept;
    AbqDeckStep model{};
    model.loadSet = r->initialConditionsRead ? setOf(0, 0) : 0;
    model.constraintSet = setOf(0, 1);
    kept.push_back(model);
    std::map<std::string, int32_t> earlier;  // load kind -> steps before that gave it
    for (auto& [number, s] : r->deckSteps) {
        // A step that names no procedure is a static step, as the solver takes it.
        if (s.analysisType == ATYPE_NONE && !r->procedureSteps.contains(number)) s.analysisType = ATYPE_STATIC;
        const auto ops = r->stepOps.find(number);
        auto op = [&](const char* kind, int32_t which) -> bool {
            if (ops == r->stepOps.end()) return false;
            const auto k = ops->second.find(kind);
            return k != ops->second.end() && k->second[static_cast<size_t>(which)] != 0;
        };
        // "Modify" keeps what earlier steps gave; "New" ends it for the kinds the step writes and
        // for those the writer closes with an empty OP=NEW block.
        bool modifyHolds = true, newHolds = true;
        for (const char* kind : LOAD_KINDS) {
            if (earlier[kind] == 0) continue;
            if (op(kind, 0)) modifyHolds = false;
            if (!op(kind, 0) && (op(kind, 1) || EndedByNew(kind, s.analysisType))) newHolds = false;
        }
        // A step that starts some kinds anew and goes on with others keeps each kind's own OP=.
        s.loadOp = modifyHolds || !newHolds ? 1 : 0;
        s.newKinds = 0;
        for (int32_t k = 0; k < ABQ_KIND_COUNT; ++k)
            if (op(LOAD_KINDS[k], 0)) s.newKinds = static_cast<uint8_t>(s.newKinds | (1u << k));
        s.newKindsKept = 1;
        s.constraintOp = op("*BOUNDARY", 0) ? 0 : 1;
        for (const char* kind : LOAD_KINDS)
            if (op(kind, 0) || op(kind, 1)) ++earlier[kind];
        s.loadSet = setOf(number, 0);
        s.constraintSet = setOf(number, 1);
        // INC= and DELTMX= are the load set's own fields: a step that has neither loads nor a set
        // is given one for them.
        const auto inc = r->stepIncrements.find(number);
        const auto change = r->stepTemperatureChange.find(number);
        if (inc != r->stepIncrements.end() || change != r->stepTemperatureChange.end()) {
            r->stepNumber = number;
            r->stepLoadSet = 0;
            if (Abq_MakeStepLoadSet()) {
                s.loadSet = r->stepLoadSet;
                LoadSetRecord ls;
                int32_t at = s.loadSet;
                if (Db_Read(at, &ls)) {
                    if (inc != r->stepIncrements.end()) ls.nlIncrements = inc->second;
                    if (change != r->stepTemperatureChange.end()) {
                        ls.nlUseDispTol = 1;
                        ls.nlDispTol = change->second;
                    }
                    at = s.loadSet;
                    Db_Write(at, &ls);
                }
            }
            r->stepNumber = 0;
            r->stepLoadSet = 0;
        }
        kept.push_back(s);
    }
    if (!Abq_KeepDeckSteps(kept)) r->goOn = 0;
}
