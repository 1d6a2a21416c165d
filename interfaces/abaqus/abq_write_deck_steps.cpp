// The first choices of the writer's dialogs for a model read from an ABAQUS deck: the model's
// constraint set and initial conditions as the deck gave them, and for each step its procedure,
// times, sets and OP= choices as the deck defined them (kept by the reader, abq_deck_steps.h).
#include <cstdio>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_deck_steps.h"

namespace {

bool SetExists(int32_t type, int32_t id) { return id > 0 && Db_RecordExists(type, SET_MAIN, id); }

// The step types the step dialog offers for the deck's analysis type.
bool Offered(int32_t deckType, int32_t stepType)
{
    if (deckType == ATYPE_EXPLICIT) return stepType == ATYPE_EXPLICIT;
    if (deckType == ATYPE_SS_HEAT || deckType == ATYPE_TRANSIENT_HEAT)
        return stepType == ATYPE_SS_HEAT || stepType == ATYPE_TRANSIENT_HEAT;
    return stepType == ATYPE_STATIC || stepType == ATYPE_MODES || stepType == ATYPE_BUCKLING ||
           stepType == ATYPE_NL_STATIC;
}

const char* TypeName(int32_t type)
{
    switch (type) {
    case ATYPE_STATIC: return "a Static Step";
    case ATYPE_MODES: return "a Modes Step";
    case ATYPE_BUCKLING: return "a Buckling Step";
    case ATYPE_NL_STATIC: return "a Visco Step";
    case ATYPE_SS_HEAT: return "a Steady-State Heat Transfer Step";
    case ATYPE_TRANSIENT_HEAT: return "a Transient Heat Transfer Step";
    default: return "a Procedure the Export Does not Write";
    }
}

}  // namespace

void Abq_OfferDeckModel(AbqWriteOptions* o)
{
    AbqDeckStep model;
    if (!Abq_StoredDeckStep(0, &model)) return;
    if (SetExists(DBT_CONSTRAINT_SET, model.constraintSet)) {
        o->writeKinematicSet = 1;
        o->kinematicConstraintSet = model.constraintSet;
    }
    if (SetExists(DBT_LOAD_SET, model.loadSet)) {
        o->writeInitialConditions = 1;
        o->initialConditionLoadSet = model.loadSet;
    }
}

int32_t Abq_OfferDeckStep(AbqWriteOptions* o)
{
    AbqDeckStep s;
    o->loadKindsFromDeck = 0;
    if (!Abq_StoredDeckStep(o->stepNumber, &s) || s.step <= 0) return ATYPE_NONE;
    o->directIncrements = 0;
    if (s.analysisType != ATYPE_NONE && Offered(o->analysisType, s.analysisType)) {
        o->analysisType = s.analysisType;
        o->timePeriod = s.timePeriod;
        o->initialIncrement = s.initialIncrement;
        o->minIncrement = s.minIncrement;
        o->maxIncrement = s.maxIncrement;
        o->eigenCount = s.eigenCount;
        o->minFrequency = s.minFrequency;
        o->maxFrequency = s.maxFrequency;
        o->shiftFrequency = s.shiftFrequency;
        o->directIncrements = s.direct;
    }
    if (SetExists(DBT_LOAD_SET, s.loadSet)) {
        o->loadSelection = 0;
        o->stepLoadSet = s.loadSet;
    } else {
        o->loadSelection = 2;
        o->stepLoadSet = 0;
    }
    o->stepConstraints = SetExists(DBT_CONSTRAINT_SET, s.constraintSet) ? 1 : 0;
    if (o->stepConstraints) o->stepConstraintSet = s.constraintSet;
    o->loadOp = s.loadOp;
    o->deckLoadOp = s.loadOp;
    o->loadKindsNew = s.newKinds;
    o->loadKindsFromDeck = s.newKindsKept;
    o->constraintOp = s.constraintOp;
    o->nlgeom = s.nlgeom;
    o->linearPerturbation = s.perturbation;
    o->amplitude = s.amplitude;
    return s.analysisType == ATYPE_NONE ? -1 : s.analysisType;
}

bool Abq_LoadKindNew(int32_t kind)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    if (o->loadKindsFromDeck && o->loadOp == o->deckLoadOp) return (o->loadKindsNew >> kind) & 1;
    return o->loadOp == 0;
}

void Abq_NameUncarriedStep(int32_t step, int32_t keptType, int32_t writtenType)
{
    if (keptType == ATYPE_NONE || (keptType > 0 && Offered(writtenType, keptType)) || keptType == writtenType) return;
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                  "Step %ld of the Deck Read into the Model Is %s, Which this Deck Cannot Carry: Written as %s",
                  static_cast<long>(step), TypeName(keptType), TypeName(writtenType));
}
