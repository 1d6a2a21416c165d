// Time-stepping and nonlinear solution controls of the bulk data: TSTEP of linear transient decks,
// TSTEPNL of transient heat transfer, and per subcase load set NLPARM (with NLPCI), NLSOLVE or
// TSTEPNL from the load set's nonlinear options. Owns the list of subcase load sets the case
// control names in its NLPARM/NLSOLVE/TSTEPNL lines.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_set_record.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

// Writes the time-step and nonlinear solution cards from load set records and, for transient heat
// transfer, from the writer's own state. The case control side notes the load sets it names in one
// sorted, file-wide list. The bulk side then walks that list, reads each record back and turns it
// into the card that suits the analysis and the program. The walk ends by emptying the list, so
// noting has to come before it and the next deck starts with none. Without a writer state the walk
// returns early and the list stays as it is.
struct NasNonlinearModule {
    std::vector<int32_t> subcaseSets;  // ascending, unique
};
NasNonlinearModule g_nl;

// An id of 0 or below fails before the database is asked, so a load set that was never assigned
// counts as missing and the callers write no card for it.
bool ReadNonlinearLoadSet(int32_t id, LoadSetRecord* out)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, out);
}

// Packs the chosen tests into one word in the fixed order U, P and then the letter passed for
// work: u and w set with 'W' give "UW", none set gives "". The buffer needs four characters, three
// letters and the terminator.
void ConvLetters(uint8_t u, uint8_t p, uint8_t w, char lastLetter, char* out)
{
    int n = 0;
    if (u) out[n++] = 'U';
    if (p) out[n++] = 'P';
    if (w) out[n++] = lastLetter;
    out[n] = '\0';
}

// The stiffness-update or time-integration method text of the card, "" when the value has none;
// 10719 for a named method (1..5) that this analysis and dialect cannot take.
const char* MethodText(int32_t method, bool transient, bool vyr, int32_t setId)
{
    // The transient test comes first, so vyr has no say in a transient run. Method 4 gives TSTEP
    // there, but in a static run it has no name and is reported.
    const char* text = "";
    if (transient) {
        if (method == 1) text = "AUTO";
        else if (method == 4) text = "TSTEP";
        else if (method == 5) text = "ADAPT";
    } else if (vyr) {
        if (method == 1) text = "AUTO";
        else if (method == 3) text = "SEMI";
    } else {
        if (method == 1) text = "AUTO";
        else if (method == 2) text = "ITER";
        else if (method == 3) text = "SEMI";
    }
    // Values below 1 or above 5 pass without a message and leave the field empty.
    if (!text[0] && method >= 1 && method <= 5) Msg_Print(MSGF_ERROR, NAS_MSG_NL_BAD_METHOD, static_cast<long>(setId));
    return text;
}

// An opt integer field that the overrides may force to print "0".
void OptOrZero(NasCard* c, int32_t v, bool forceZero)
{
    // The text route puts a literal 0 on the card whatever v holds, so a feature that is switched
    // off does not go out with its stored count.
    if (forceZero) NasCard_Text(c, "0");
    else NasCard_Opt(c, v);
}

// The record is taken by value because the strategy overrides below rewrite its fields, and the
// stored load set must keep its own settings.
void WriteOneSet(int32_t setId, LoadSetRecord ls)
{
    const NastranWriterState* s = Nas_State();
    const bool transient = s->analysisType == ATYPE_NL_TRANSIENT;
    const bool vyr = s->programCode == PROG_VYR_NASTRAN;
    if (ls.nlSolutionType == 0) Msg_Print(MSGF_ERROR, MSG_NONLINEAR_OPTIONS, static_cast<long>(setId));
    bool zeroLs = false, zeroQn = false, zeroBis = false;
    if (!transient) {
        // Strategy 1 fixes ITER with a count of 1. Strategy 2 fixes AUTO and uses
        // nlStiffnessIterations as the iteration limit too, so a value of 25 lands in both the
        // fifth and the sixth field of NLPARM. Other values leave the record's own settings in
        // force.
        if (ls.nlStrategy == 1) {
            ls.nlStiffnessMethod = 2;
            ls.nlStiffnessIterations = 1;
        } else if (ls.nlStrategy == 2) {
            ls.nlStiffnessMethod = 1;
            ls.nlMaxIterations = ls.nlStiffnessIterations;
            zeroLs = ls.nlLineSearchOff != 0;
            zeroQn = ls.nlQuasiNewtonOff != 0;
            zeroBis = ls.nlBisectionOff != 0;
        }
    }
    const char* method = MethodText(ls.nlStiffnessMethod, transient, vyr, setId);
    char conv[4];
    ConvLetters(ls.nlUseDispTol, ls.nlUseLoadTol, ls.nlUseWorkTol, vyr ? 'E' : 'W', conv);

    NasCard c;
    if (!transient && vyr) {
        // The id, two blanks, the method, the tests and three blanks fill the eight fields of the
        // first line; seven more blanks carry the stress fraction to the last field of the second.
        // The tolerances then run work, load, displacement, the reverse of NLPARM.
        NasCard_Begin(&c, "NLSOLVE", DBT_LOAD_SET, setId);
        NasCard_Int(&c, setId);
        NasCard_Blank(&c, 2);
        NasCard_Text(&c, method);
        NasCard_Text(&c, conv);
        NasCard_Blank(&c, 3);
        NasCard_Blank(&c, 7);
        NasCard_RealZ(&c, ls.nlStressFraction);
        NasCard_RealZ(&c, ls.nlWorkTol);
        NasCard_RealZ(&c, ls.nlLoadTol);
        NasCard_RealZ(&c, ls.nlDispTol);
        NasCard_Write(&c);
        return;
    }
    if (!transient) {
        static const char* const INTOUT[] = {"", "YES", "NO", "ALL"};
        const int32_t io = ls.nlIntermediateOutput;
        NasCard_Begin(&c, "NLPARM", DBT_LOAD_SET, setId);
        NasCard_Int(&c, setId);
        NasCard_Opt(&c, ls.nlIncrements);
        NasCard_RealZ(&c, ls.nlTimeIncrement);
        NasCard_Text(&c, method);
        NasCard_Opt(&c, ls.nlStiffnessIterations);
        NasCard_Opt(&c, ls.nlMaxIterations);
        NasCard_Text(&c, conv);
        // The range test keeps a value outside 1 to 3 from indexing past the table; such a value
        // leaves the field empty.
        NasCard_Text(&c, io >= 1 && io <= 3 ? INTOUT[io] : "");
        NasCard_RealZ(&c, ls.nlDispTol);
        NasCard_RealZ(&c, ls.nlLoadTol);
        NasCard_RealZ(&c, ls.nlWorkTol);
        NasCard_Opt(&c, ls.nlMaxDiverging);
        OptOrZero(&c, ls.nlQuasiNewtonVectors, zeroQn);
        OptOrZero(&c, ls.nlMaxLineSearches, zeroLs);
        NasCard_RealZ(&c, ls.nlStressFraction);
        NasCard_RealZ(&c, ls.nlLineSearchTol);
        OptOrZero(&c, ls.nlMaxBisections, zeroBis);
        NasCard_Blank(&c, 3);
        NasCard_RealZ(&c, ls.nlMaxAdjusted);
        NasCard_Blank(&c);
        NasCard_RealZ(&c, ls.nlMaxRotation);
        NasCard_Write(&c);
        if (ls.nlArcLengthOn) {
            static const char* const TYPE[] = {"", "CRIS", "RIKS", "MRIKS"};
            const int32_t t = ls.arcConstraintType;
            NasCard p;
            // The arc-length card repeats the id of the NLPARM just written, which is how the
            // solver pairs the two.
            NasCard_Begin(&p, "NLPCI", DBT_LOAD_SET, setId);
            NasCard_Int(&p, setId);
            NasCard_Text(&p, t >= 1 && t <= 3 ? TYPE[t] : "");
            NasCard_RealZ(&p, ls.arcMinAdjust);
            NasCard_RealZ(&p, ls.arcMaxAdjust);
            NasCard_RealZ(&p, ls.arcScale);
            NasCard_Blank(&p);
            NasCard_Opt(&p, ls.arcDesiredIterations);
            NasCard_Opt(&p, ls.arcMaxIncrements);
            NasCard_Write(&p);
        }
        return;
    }
    // Only a transient run gets here, as both static forms have returned. The strategy overrides
    // did not apply to it, so the counts go out as stored.
    NasCard_Begin(&c, "TSTEPNL", DBT_LOAD_SET, setId);
    NasCard_Int(&c, setId);
    NasCard_Opt(&c, ls.nlIncrements);
    NasCard_RealZ(&c, ls.nlTimeIncrement);
    NasCard_Opt(&c, ls.nlOutputEvery);
    NasCard_Text(&c, method);
    NasCard_Opt(&c, ls.nlStiffnessIterations);
    NasCard_Opt(&c, ls.nlMaxIterations);
    NasCard_Text(&c, conv);
    NasCard_RealZ(&c, ls.nlDispTol);
    NasCard_RealZ(&c, ls.nlLoadTol);
    NasCard_RealZ(&c, ls.nlWorkTol);
    NasCard_Opt(&c, ls.nlMaxDiverging);
    NasCard_Opt(&c, ls.nlQuasiNewtonVectors);
    NasCard_Opt(&c, ls.nlMaxLineSearches);
    NasCard_RealZ(&c, ls.nlStressFraction);
    NasCard_Blank(&c);
    NasCard_Opt(&c, ls.nlMaxBisections);
    NasCard_Opt(&c, ls.nlSkipFactor);
    NasCard_Opt(&c, ls.nlDominantPeriodSteps);
    NasCard_RealZ(&c, ls.nlBounds);
    NasCard_RealZ(&c, ls.nlMaxAdjusted);
    NasCard_RealZ(&c, ls.nlMinStability);
    NasCard_RealZ(&c, ls.nlMaxRotation);
    NasCard_Write(&c);
}

}  // namespace

void Nas_NoteSubcaseLoadSet(int32_t loadSet)
{
    auto& v = g_nl.subcaseSets;
    // The insertion point serves both the duplicate test and the insert, which keeps the list
    // sorted: noting 5 in {2, 7} gives {2, 5, 7}, and noting 7 again changes nothing.
    const auto at = std::lower_bound(v.begin(), v.end(), loadSet);
    if (loadSet > 0 && (at == v.end() || *at != loadSet)) v.insert(at, loadSet);
}

void Nas_ForgetSubcaseLoadSets() { g_nl.subcaseSets.clear(); }

// The card's id is passed apart from the load set it is read from, so the two may differ. A load
// set that cannot be read gives no card.
void Nas_WriteTimeSteps(int32_t cardId, int32_t loadSet)
{
    LoadSetRecord ls{};
    if (!ReadNonlinearLoadSet(loadSet, &ls)) return;
    NasCard c;
    NasCard_Begin(&c, "TSTEP", DBT_LOAD_SET, loadSet);
    NasCard_Int(&c, cardId);
    NasCard_Opt(&c, ls.transientSteps);
    NasCard_Real(&c, ls.transientTimeStep);
    NasCard_Opt(&c, ls.transientOutputInterval);
    NasCard_Write(&c);
}

void Nas_WriteHeatTimeSteps()
{
    const NastranWriterState* s = Nas_State();
    if (!s || s->analysisType != ATYPE_TRANSIENT_HEAT) return;
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    char conv[4];
    ConvLetters(s->convU, s->convP, s->convW, 'W', conv);
    NasCard c;
    NasCard_Begin(&c, "TSTEPNL", DBT_LOAD_SET, 1);
    // One card with the fixed id 1 serves the whole heat run, as its values come from the writer
    // state and not from a load set.
    NasCard_Int(&c, 1);
    NasCard_Opt(&c, s->nlSteps);
    NasCard_Real(&c, s->nlTimeIncrement);
    NasCard_Opt(&c, s->nlOutputInterval);
    NasCard_Text(&c, "ADAPT");
    NasCard_Blank(&c);
    NasCard_Opt(&c, s->nlMaxIterations);
    NasCard_Text(&c, conv);
    // A tolerance goes out only beside its chosen test. The blank holds its place, or the next
    // tolerance would slide into the wrong field.
    if (s->convU) NasCard_Real(&c, s->epsU);
    else NasCard_Blank(&c);
    if (s->convP) NasCard_Real(&c, s->epsP);
    else NasCard_Blank(&c);
    if (s->convW) NasCard_Real(&c, s->epsW);
    else NasCard_Blank(&c);
    NasCard_Write(&c);
}

void Nas_WriteNonlinearControls()
{
    const NastranWriterState* s = Nas_State();
    if (!s) return;
    if (s->analysisType == ATYPE_NL_STATIC || s->analysisType == ATYPE_NL_TRANSIENT) {
        Nas_SetFieldMode(NAS_CLASS_OTHER);
        for (int32_t setId : g_nl.subcaseSets) {
            LoadSetRecord ls{};
            if (ReadNonlinearLoadSet(setId, &ls)) WriteOneSet(setId, ls);
        }
    }
    // Cleared for the other analysis types as well, so sets noted for this deck do not turn up in
    // the next one.
    g_nl.subcaseSets.clear();
}
