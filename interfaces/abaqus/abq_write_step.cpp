// One analysis step of the ABAQUS deck: the step line and title, the procedure of the step's
// analysis type, the output requests, the contact of an explicit deck, the step's constraints and
// loads (with loads on geometry expanded for the step), and the OP=NEW blocks that end the loads of
// the step before.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_write_internal.h"
#include "loads/expansion/expand_loads.h"

namespace {

// The place in this table is the index into outputSets and the case number in
// StructuralElementRequests, and HeatElementRequests picks its sets by it too, so a new order must
// be made in all of them.
const char* const OUTPUT_SETS[ABQ_OUTPUT_SETS] = {"OUT_ROD", "OUT_BEAM", "OUT_PIPE", "OUT_SPRG", "OUT_PLT", "OUT_CONT"};

const char* StepReal(double v) { return Txt_FormatReal(v, 10, 6); }
// An optional real: the empty field for 0.
const char* Opt(double v) { return v == 0 ? "" : StepReal(v); }

// A set that is absent or cannot be read comes back as all zeros, and the callers then fall to
// their defaults for 0. The second clearing drops whatever a failed read may have left in the
// record.
LoadSetRecord ReadLoadSet(int32_t id)
{
    LoadSetRecord ls{};
    int32_t at = id;
    if (id <= 0 || !Db_Read(at, &ls)) ls = LoadSetRecord{};
    return ls;
}

// A time left at 0 takes the solvers' default: a period of 1, a first increment of the whole
// period, the least and largest increments left out (a period of 0 would be a step of no time).
void FourIncrements()
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const double period = o->timePeriod != 0 ? o->timePeriod : 1.0;
    // With nothing given the line is 1, 1; with only a period of 5 it is 5, 5.
    OutFile_Printf("%10s,", StepReal(o->initialIncrement != 0 ? o->initialIncrement : period));
    OutFile_Printf("%10s", StepReal(period));
    // The places on the line count, so a largest increment without a least one still needs an
    // empty third field before it.
    if (o->minIncrement != 0 || o->maxIncrement != 0) OutFile_Printf(",%10s", Opt(o->minIncrement));
    if (o->maxIncrement != 0) OutFile_Printf(",%10s", StepReal(o->maxIncrement));
    OutFile_Printf("\n");
}

const char* Direct() { return ActiveWriterOptions->directIncrements ? ", DIRECT" : ""; }

// Asked after each block of the step: work goes on only while the export has not been stopped and
// the output file has no error.
bool Go() { return ActiveWriterOptions->keepGoing == 1 && OutFile_Error() == 0; }

}  // namespace

// Writes the *STEP line and the title line below it. The parameters are added to one open line,
// which ends only with the last print call.
void Abq_WriteStepHeader(const char* title, int32_t loadSet, uint8_t firstStep)
{
    (void)firstStep;
    const AbqWriteOptions* o = ActiveWriterOptions;
    OutFile_Printf("*STEP");
    if (o->explicitDeck) {
        OutFile_Printf(o->nlgeom ? ", NLGEOM=YES" : ", NLGEOM=NO");
    } else {
        const LoadSetRecord ls = ReadLoadSet(loadSet);
        // A step without an increment limit gets 100.
        OutFile_Printf(", INC=%ld", static_cast<long>(ls.nlIncrements != 0 ? ls.nlIncrements : 100));
        if (o->amplitude == 1) OutFile_Printf(", AMPLITUDE=STEP");
        else if (o->amplitude == 2) OutFile_Printf(", AMPLITUDE=RAMP");
        // Heat transfer steps take neither geometric nonlinearity nor perturbation, so both
        // options are passed over for them even when they are set.
        if (o->analysisType != ATYPE_SS_HEAT && o->analysisType != ATYPE_TRANSIENT_HEAT) {
            if (o->nlgeom) OutFile_Printf(", NLGEOM");
            if (o->linearPerturbation) OutFile_Printf(", PERTURBATION");
        }
    }
    OutFile_Printf("\n%s\n", title);
}

// Writes the procedure keyword of the analysis type with its data lines. It also sets modalStep,
// which Abq_WriteLoadStep reads to decide on supports and temperatures, so it must run before
// those are written.
void Abq_WriteProcedure(int32_t loadSet, uint8_t firstStep)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    const LoadSetRecord ls = ReadLoadSet(loadSet);
    switch (o->analysisType) {
    case ATYPE_STATIC:
        // A linear step, or one with no time value at all, is left to the solver's own stepping:
        // the blank line stands for the data line. One nonzero time value is enough for the full
        // form.
        if (o->linearPerturbation ||
            (o->timePeriod == 0 && o->initialIncrement == 0 && o->minIncrement == 0 && o->maxIncrement == 0))
            OutFile_Printf("*STATIC\n\n");
        else {
            OutFile_Printf("*STATIC%s\n", Direct());
            FourIncrements();
        }
        o->modalStep = 0;
        break;
    case ATYPE_MODES:
        // Count, lowest and highest frequency of interest, shift: the order of the Lanczos form and of
        // CalculiX, which read the second place as the lower end of the range (given only by a deck
        // read into the model: the dialog leaves it blank).
        OutFile_Printf("*FREQUENCY\n%5s,%10s,%10s,%10s\n", Txt_FormatInt(o->eigenCount), Opt(o->minFrequency),
                       Opt(o->maxFrequency), Opt(o->shiftFrequency));
        o->modalStep = 0;
        break;
    case ATYPE_TRANSIENT:
        // Formulation 2 is solved on the modes of an earlier frequency step and 1 by direct
        // integration. Only the first counts as a modal step.
        if (ls.dynFormulation == 2) {
            OutFile_Printf("*MODAL DYNAMIC");
            if (o->initialConditionLoadSet != 0) OutFile_Printf(", CONTINUE = YES");
            OutFile_Printf("\n%10s,%10s\n", StepReal(o->initialIncrement), StepReal(o->timePeriod));
            o->modalStep = 1;
        } else if (ls.dynFormulation == 1) {
            OutFile_Printf("*DYNAMIC");
            if (ls.nlUseLoadTol) OutFile_Printf(", HAFTOL = %10s\n", StepReal(ls.nlLoadTol));
            else OutFile_Printf("\n");
            FourIncrements();
            o->modalStep = 0;
        }
        break;
    case ATYPE_FREQUENCY: {
        OutFile_Printf("*STEADY STATE DYNAMICS");
        if (ls.dynFormulation == 1) OutFile_Printf(", DIRECT");
        // The range is optional here, but the count has its place after it, so the count is
        // written only together with a range.
        if (o->minFrequency != 0 || o->maxFrequency != 0) {
            OutFile_Printf("\n%10s,%10s", StepReal(o->minFrequency), Opt(o->maxFrequency));
            if (o->eigenCount != 0) OutFile_Printf(",%5s", Txt_FormatInt(o->eigenCount));
        }
        OutFile_Printf("\n");
        int32_t type = 0;
        std::vector<FunctionPointRecord> pts;
        // The x values of the function are the extra frequencies, one on each line; its y values
        // are not used.
        if (ls.freqFunction != 0 && Abq_ReadFunction(ls.freqFunction, &type, &pts))
            for (const FunctionPointRecord& p : pts) OutFile_Printf("%10s\n", StepReal(p.x));
        // The direct form solves the full system and takes supports like any other step; the other
        // form works on modes.
        o->modalStep = ls.dynFormulation == 1 ? 0 : 1;
        break;
    }
    case ATYPE_BUCKLING:
        // The second place is a lower bound to the Lanczos form and an accuracy to CalculiX: the
        // highest eigenvalue of interest has no place both read alike, so only the count is given.
        OutFile_Printf("*BUCKLE\n%5s,%10s\n", Txt_FormatInt(o->eigenCount), "");
        o->modalStep = 0;
        break;
    case ATYPE_EXPLICIT:
        OutFile_Printf("*DYNAMIC, EXPLICIT");
        if (o->initialIncrement != 0) OutFile_Printf(",SCALE FACTOR = %s", StepReal(o->initialIncrement));
        OutFile_Printf("\n         ,%10s", StepReal(o->timePeriod));
        // The first and third places of this line stay blank, which keeps the period and the
        // largest increment in the second and the fourth.
        if (o->maxIncrement > 1e-15) OutFile_Printf(",         ,%10s", StepReal(o->maxIncrement));
        OutFile_Printf("\n");
        break;
    case ATYPE_NL_STATIC:
        OutFile_Printf("*VISCO%s\n", Direct());
        // CalculiX runs no *VISCO step without a creep tolerance, and the model holds none.
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "*VISCO Step Written without CETOL (Not Written: the Model Holds no Creep Tolerance): "
                      "CalculiX Refuses the Step.");
        FourIncrements();
        o->modalStep = 0;
        break;
    case ATYPE_SS_HEAT:
    case ATYPE_TRANSIENT_HEAT:
        OutFile_Printf(o->analysisType == ATYPE_SS_HEAT ? "*HEAT TRANSFER, STEADY STATE" : "*HEAT TRANSFER");
        OutFile_Printf("%s", Direct());
        // The keyword takes a single temperature tolerance, so the first one switched on is used,
        // in the order displacement, load, work. With load and work both on, the load tolerance is
        // written.
        if (ls.nlUseDispTol) OutFile_Printf(", DELTMX=%10s\n", StepReal(ls.nlDispTol));
        else if (ls.nlUseLoadTol) OutFile_Printf(", DELTMX=%10s\n", StepReal(ls.nlLoadTol));
        else if (ls.nlUseWorkTol) OutFile_Printf(", DELTMX=%10s\n", StepReal(ls.nlWorkTol));
        else OutFile_Printf("\n");
        FourIncrements();
        o->modalStep = 0;
        break;
    default: break;
    }
    // Automatic tolerances go before stabilization and are written in every step, while
    // stabilization is asked for only in the first.
    if (o->autoContact || (o->stabilizeContact && firstStep))
        OutFile_Printf(o->autoContact ? "*CONTACT CONTROLS, AUTOMATIC TOLERANCES\n" : "*CONTACT CONTROLS, STABILIZE\n");
}

// Writes just the variable names, one on each line, so the caller must have written the request
// keyword before. Types 4 and 6 add further variables beside the basic ones, and an explicit deck
// leaves out CF, NT and RFLE.
void Abq_WriteNodeOutputVariables(bool cf, bool rf, bool u, bool v, bool a, bool nt, bool rfle)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const int32_t t = o->analysisType;
    const bool ex = o->explicitDeck != 0;
    auto w = [](const char* name) { OutFile_Printf("%5s\n", name); };
    if (cf && !ex) w("CF");
    if (rf) {
        w("RF");
        if (t == 6) w("RRF");
    }
    if (u) {
        w("U");
        if (t == 4) w("PU");
        else if (t == 6) w("RU");
    }
    if (v) {
        w("V");
        if (t == 6) w("RV");
    }
    if (a) {
        w("A");
        if (t == 6) w("RA");
    }
    if (!ex) {
        if (nt) w("NT");
        if (rfle) w("RFLE");
    }
}

namespace {

// Element variables of the other solver's printed output that CalculiX refuses in *EL PRINT (the
// whole deck then stops); they go to the results file only (*EL FILE, where CalculiX passes over
// what it does not know).
const char* const PRINT_REFUSED[] = {"SF", "TSHR", "SINV", "IE", "TEMP", "PHS", "RS", "PHE", "RE"};
// The index of a name in the table is also its bit in printLeftOut, a 32-bit mask, so the table
// must not grow beyond 32 names.
constexpr int32_t PRINT_REFUSED_COUNT = static_cast<int32_t>(sizeof PRINT_REFUSED / sizeof PRINT_REFUSED[0]);

// Returns the index of the name, which serves as its bit number, or -1 for a variable that may be
// printed.
int32_t PrintRefused(const char* name)
{
    for (int32_t k = 0; k < PRINT_REFUSED_COUNT; ++k)
        if (std::strcmp(PRINT_REFUSED[k], name) == 0) return k;
    return -1;
}

}  // namespace

// Gathers the variable names first and prints afterwards, so that refused ones can be taken out
// before the keyword line exists. The same list then serves one or two requests, at different
// positions in the element.
void Abq_WriteElementOutputRequest(const char* keyword, bool sf, bool s, bool tshr, bool sinv, bool e, bool pe, bool ie,
                                   bool ener, bool temp, bool hfl, int32_t interval)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    const int32_t t = o->analysisType;
    const bool ex = o->explicitDeck != 0;
    // Only printed requests are filtered. The keyword carries the element set after it, so just
    // its first nine characters are compared.
    const bool printed = !ex && std::strncmp(keyword, "*EL PRINT", 9) == 0;
    std::vector<const char*> names;
    auto w = [&](const char* name) { names.push_back(name); };
    if (sf) w("SF");
    if (s) {
        w("S");
        if (t == 4) w("PHS");
        else if (t == 6) w("RS");
    }
    if (tshr) w("TSHR");
    if (sinv && !ex) w("SINV");
    if (e) {
        // An explicit deck asks for the strain as NE, and the companions of E for types 4 and 6 do
        // not apply there.
        if (ex) {
            w("NE");
        } else {
            w("E");
            if (t == 4) w("PHE");
            else if (t == 6) w("RE");
        }
    }
    if (pe) w("PE");
    if (ie && !ex) w("IE");
    if (ener) w("ENER");
    if (temp) w("TEMP");
    if (hfl && !ex) w("HFL");
    if (printed) {
        uint32_t left = 0;
        std::vector<const char*> kept;
        for (const char* name : names) {
            const int32_t k = PrintRefused(name);
            // Bits gather over the whole export: SINV is index 3 and adds 8, SF is index 0 and
            // adds 1, so both together leave 9 for Abq_NamePrintLeftOut.
            if (k >= 0) left |= 1u << k;
            else kept.push_back(name);
        }
        if (left != 0) {
            o->printLeftOut |= left;
            ++o->printLeftOutRequests;
            // The invariants follow from the stresses printed beside them; the others are lost where
            // no results file is written.
            if (o->outputDestination != 0 && (left & ~(1u << PrintRefused("SINV"))) != 0) o->printLeftOutLost = 1;
        }
        names = kept;
        // A request left with no variable is not written (it would stand without its data line).
        if (names.empty()) return;
    }
    auto variables = [&]() {
        for (const char* name : names) OutFile_Printf("%5s\n", name);
    };
    OutFile_Printf("%s", keyword);
    if (interval != 0 && !ex) OutFile_Printf(",FREQUENCY=%ld", static_cast<long>(interval));
    if (o->anyElementOutput && !ex) OutFile_Printf(", POSITION=CENTROIDAL");
    OutFile_Printf("\n");
    variables();
    // A second request repeats the same variables at the integration points or the nodes. With
    // both options set the integration points are taken.
    if (!ex && (o->outAtIntegration || o->outAtNodes)) {
        OutFile_Printf("%s,", keyword);
        if (interval != 0) OutFile_Printf("FREQUENCY=%ld,", static_cast<long>(interval));
        OutFile_Printf(o->outAtIntegration ? "POSITION=INTEGRATION POINTS\n" : "POSITION=NODES\n");
        variables();
    }
}

// Reports once, for the whole export, what Abq_WriteElementOutputRequest took out of printed
// requests. It reads the totals kept in the options, so it belongs after the last step.
void Abq_NamePrintLeftOut()
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    // Nothing is said without active options or when no variable was left out.
    if (o == nullptr || o->printLeftOut == 0) return;
    std::string names;
    for (int32_t k = 0; k < PRINT_REFUSED_COUNT; ++k)
        if (o->printLeftOut & (1u << k)) names += std::string(names.empty() ? "" : ", ") + PRINT_REFUSED[k];
    // With the results file written the values go there; printed only, they are not written. Either
    // way the deck asks other output than the dialog did, and solves the same model: a change, said
    // as such (an export with the dialog's defaults of printed output ends as the others do).
    const bool inFile = o->outputDestination == 0;
    Msg_PrintText(MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0,
                  inFile ? "Element Output %s Goes to the Results File Only (*EL FILE): CalculiX Stops at It in "
                           "*EL PRINT (%ld Request(s))."
                         : "Element Output %s Not Written: CalculiX Stops at It in *EL PRINT (%ld Request(s)), and "
                           "No Results File Is Asked for.",
                  names.c_str(), static_cast<long>(o->printLeftOutRequests));
}

void Abq_WriteContactOutput(const char* keyword, int32_t interval)
{
    OutFile_Printf("%s", keyword);
    if (interval > 0 && !ActiveWriterOptions->explicitDeck)
        OutFile_Printf(", FREQUENCY=%ld", static_cast<long>(interval));
    OutFile_Printf("\n%8s,\n%5s\n", "CSTRESS", "CDISP");
}

namespace {

// The element requests over the output sets, by the structural table of variables.
void StructuralElementRequests(const char* keyword, int32_t n)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const bool sf = o->outSectionForces, s = o->outStress, e = o->outStrain, en = o->outEnergyDensity,
               tp = o->outElementTemperature;
    for (int32_t k = 0; k < ABQ_OUTPUT_SETS; ++k) {
        // A request must name an element set that exists in the deck, so the sets without a mark
        // are passed over.
        if (o->outputSets[k] == 0) continue;
        const std::string line = std::string(keyword) + OUTPUT_SETS[k];
        // Each kind of element gets only what suits it: section forces go to beams, pipes and
        // plates, the invariants to all but beams and springs, and springs get no temperature.
        // Stress also switches on SINV, and strain switches on PE and IE where the set takes them.
        switch (k) {
        case 0: Abq_WriteElementOutputRequest(line.c_str(), false, s, false, s, e, e, e, en, tp, false, n); break;
        case 1:
            Abq_WriteElementOutputRequest(line.c_str(), sf, s, false, false, e, false, false, false, tp, false, n);
            break;
        case 3:
            Abq_WriteElementOutputRequest(line.c_str(), false, s, false, false, e, e, false, en, false, false, n);
            break;
        case 2:
        case 4: Abq_WriteElementOutputRequest(line.c_str(), sf, s, false, s, e, e, e, en, tp, false, n); break;
        default: Abq_WriteElementOutputRequest(line.c_str(), false, s, false, s, e, e, e, en, tp, false, n); break;
        }
    }
}

void HeatElementRequests(const char* keyword, int32_t n)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    // Only the rod, plate and continuum sets are asked for heat results.
    for (int32_t k : {0, 4, 5}) {
        if (o->outputSets[k] == 0) continue;
        const std::string line = std::string(keyword) + OUTPUT_SETS[k];
        Abq_WriteElementOutputRequest(line.c_str(), false, false, false, false, false, false, false, false,
                                      o->outElementTemperature, o->outElementHeatFlux, n);
    }
}

}  // namespace

// Destination 0 asks for printed output and a results file, 1 for printed output only, 2 for the
// file only. Structural and heat analyses have separate branches, as their variables and element
// sets differ.
void Abq_WriteOutputRequests(int32_t loadSet, uint8_t firstStep)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    const LoadSetRecord ls = ReadLoadSet(loadSet);
    const int32_t n = ls.nlOutputEvery;
    const int32_t t = o->analysisType;
    const bool ex = o->explicitDeck != 0;
    const bool nodal = o->outAppliedLoads || o->outReactions || o->outDisplacement || o->outVelocity ||
                       o->outAcceleration || o->outNodalTemperature;
    const bool element =
        o->outSectionForces || o->outStress || o->outStrain || o->outEnergyDensity || o->outElementTemperature;
    if ((t >= 1 && t <= 7) || t == 9 || t == 10) {
        if (ex) {
            // The number of intervals is fixed by the first step that gets here, 5 if its load set
            // gives none, and later steps keep it because it is stored in the options.
            if (o->outputIntervals == 0) o->outputIntervals = n != 0 ? n : 5;
            OutFile_Printf("*FILE OUTPUT, NUMBER INTERVAL = %ld\n", static_cast<long>(o->outputIntervals));
        }
        if (o->outputDestination == 0 || o->outputDestination == 1) {
            if (nodal && !ex) {
                if (n != 0) OutFile_Printf("*NODE PRINT, FREQUENCY=%ld\n", static_cast<long>(n));
                else OutFile_Printf("*NODE PRINT\n");
                Abq_WriteNodeOutputVariables(o->outAppliedLoads, o->outReactions, o->outDisplacement, o->outVelocity,
                                             o->outAcceleration, o->outNodalTemperature, o->outNodalHeatFlux);
            }
            if ((element || o->outElementHeatFlux) && !ex) StructuralElementRequests("*EL PRINT, ELSET=", n);
            if (o->outContact) Abq_WriteContactOutput("*CONTACT PRINT", n);
            if (o->outputDestination == 1) return;
        } else if (o->outputDestination == 2) {
            // A frequency of 0 switches printing off, which the solver would otherwise do by
            // default.
            OutFile_Printf("*EL PRINT, FREQUENCY = 0\n*NODE PRINT, FREQUENCY = 0\n");
        } else {
            return;
        }
        // The format of the results file holds for the whole analysis, so it is given once, in the
        // first step.
        if (firstStep && !ex) {
            OutFile_Printf("*FILE FORMAT, ASCII");
            if ((t == 1 || t == 3 || t == 5 || t == 6 || t == 10) && o->zeroIncrementOutput)
                OutFile_Printf(", ZERO INCREMENT");
            OutFile_Printf("\n");
        }
        if (nodal) {
            // In an explicit deck the *FILE OUTPUT line above already sets how often results are
            // written, so no frequency is added.
            if (n == 0 || ex) OutFile_Printf("*NODE FILE\n");
            else OutFile_Printf("*NODE FILE, FREQUENCY=%ld\n", static_cast<long>(n));
            Abq_WriteNodeOutputVariables(o->outAppliedLoads, o->outReactions, o->outDisplacement, o->outVelocity,
                                         o->outAcceleration, o->outNodalTemperature, false);
        }
        if (element) StructuralElementRequests("*EL FILE, ELSET=", n);
        if (o->outContact) Abq_WriteContactOutput("*CONTACT FILE", n);
        return;
    }
    if (t != 20 && t != 21) return;
    const bool heatNodal = o->outNodalTemperature || o->outNodalHeatFlux;
    const bool heatElement = o->outElementTemperature || o->outElementHeatFlux;
    // The first text is a format with one place for the frequency and the second is the same
    // keyword without it, used when the load set gives no frequency. Either way the variables
    // follow.
    auto nodeRequest = [&](const char* every, const char* plain) {
        if (!heatNodal) return;
        if (n != 0) OutFile_Printf(every, static_cast<long>(n));
        else OutFile_Printf("%s", plain);
        Abq_WriteNodeOutputVariables(false, false, false, false, false, o->outNodalTemperature, o->outNodalHeatFlux);
    };
    if (o->outputDestination == 0 || o->outputDestination == 1) {
        nodeRequest("*NODE PRINT, FREQUENCY=%ld\n", "*NODE PRINT\n");
        if (heatElement) HeatElementRequests("*EL PRINT, ELSET=", n);
    }
    // From here on only the results file is concerned, so a deck with printed output only ends
    // here.
    if (o->outputDestination != 0 && o->outputDestination != 2) return;
    if (firstStep) OutFile_Printf(t == 21 ? "*FILE FORMAT, ASCII, ZERO INCREMENT\n" : "*FILE FORMAT, ASCII\n");
    nodeRequest("*NODE FILE, FREQUENCY=%ld\n", "*NODE FILE\n");
    if (heatElement) HeatElementRequests("*EL FILE, ELSET=", n);
}

// Writes one whole step in the order the deck needs: header, procedure, output requests, contact,
// supports, loads, then the OP=NEW lines. The step number goes up on every way out, also after a
// stop, while a stop skips the notes kept for later steps.
void Abq_WriteLoadStep(uint8_t* firstStep)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    // Each flag stays 1 until a writer gives a line of its kind. Those still 1 at the end mark
    // kinds this step has no loads of, which the last blocks rely on.
    uint8_t cload = 1, dload = 1, cflux = 1, dflux = 1, film = 1, radiate = 1, boundary = 1;
    const bool loads = o->loadSelection != 2;
    const LoadSetRecord ls = loads ? ReadLoadSet(o->stepLoadSet) : LoadSetRecord{};
    char title[28];
    std::memcpy(title, ls.title, 26);
    title[26] = '\0';
    // The title ends at 25 characters, which leaves room for the end mark within the 26 that
    // Msg_LoadString is given below.
    title[25] = '\0';
    if (Txt_IsEmpty(title)) Msg_LoadString(MSG_UNTITLED, title, 26);
    // A title is free text and stands on a data line of its own, so it is cleaned before it goes
    // into the deck.
    Abq_CleanDataLine(title, sizeof title);
    OutFile_Printf("** Load Step %ld -------------------------------------------------------\n",
                   static_cast<long>(o->stepNumber));
    const uint8_t first = firstStep != nullptr ? *firstStep : 0;
    // Cleared for each step, so that the check near the end sees only the temperatures of this
    // one.
    o->stepTemperatures = 0;
    Abq_WriteStepHeader(title, o->stepLoadSet, first);
    Abq_WriteProcedure(o->stepLoadSet, first);
    Abq_WriteOutputRequests(o->stepLoadSet, first);
    if (!Go()) {
        ++o->stepNumber;
        return;
    }
    // Contact is written once, in the first step of an explicit deck. The table keeps the order of
    // the writers, and the loop allows a stop after each of them.
    if (o->explicitDeck && first) {
        void (*const contact[])() = {Abq_WriteContactSegments,    Abq_WriteContactElementPairs,
                                     Abq_WriteRigidSurfaceGroups, Abq_WriteRigidSurfaces,
                                     Abq_WriteGroupRigidBodies,   Abq_WriteSurfaceInteractions};
        for (auto writer : contact) {
            writer();
            if (!Go()) {
                ++o->stepNumber;
                return;
            }
        }
    }
    // A modal step works on modes that already contain the supports, so constraints, prescribed
    // motion and nodal temperatures are left out of it.
    if (!o->modalStep) {
        Abq_WriteStepBoundary(o->stepConstraintSet, &boundary);
        if (!Go()) {
            ++o->stepNumber;
            return;
        }
    }
    if (loads && o->stepLoadSet > 0) {
        const int32_t set = o->stepLoadSet;
        // Loads left from an earlier expansion of this set are removed first; otherwise they would
        // be written together with the new ones and count twice.
        Expand_RemoveExpanded(set, true);
        Expand_GeometricLoads(set, -1, false, true);
        bool go = true;
        if (!o->modalStep) {
            // The flag already used for the constraints is passed on, so supports and prescribed
            // motion count as one kind. The closing *BOUNDARY line appears only if neither of them
            // wrote anything.
            Abq_WritePrescribedMotion(set, &boundary);
            go = Go();
            if (go) {
                Abq_WriteNodalTemperatures(set, &boundary);
                go = Go();
            }
        }
        if (go) {
            Abq_WriteNodalForces(set, &cload);
            go = Go();
        }
        if (go) {
            Abq_WriteBodyLoads(ls, &dload);
            go = Go();
        }
        if (go) {
            // Body loads and distributed loads share the dload flag because both belong to *DLOAD;
            // a separate flag could end the kind although the other writer had given loads.
            Abq_WriteDistributedLoads(set, &dload);
            go = Go();
        }
        if (go) {
            Abq_WriteNodalHeatFluxes(set, &cflux);
            go = Go();
        }
        if (go) {
            Abq_WriteHeatLoads(set, &dflux, &film, &radiate);
            go = Go();
        }
        // The expanded loads go before the result is looked at, so a step that was stopped does
        // not leave them in the model either.
        Expand_RemoveExpanded(set, true);
        if (!go) {
            ++o->stepNumber;
            return;
        }
    }
    // Each kind the step starts anew and gives no line ends the earlier steps' loads of the kind.
    if (o->stepNumber > 1) {
        // Loads carry over from step to step in the solver, so an earlier force stays on unless a
        // line ends it. The first step has nothing before it and is skipped.
        if (cload && Abq_LoadKindNew(ABQ_KIND_CLOAD)) OutFile_Printf("*CLOAD, OP=NEW\n");
        if (dload && Abq_LoadKindNew(ABQ_KIND_DLOAD)) OutFile_Printf("*DLOAD, OP=NEW\n");
        // A heat kind no step before wrote has nothing to end (and *RADIATE alone asks for
        // constants the deck may not have).
        const uint8_t had = o->heatKindsWritten;
        if (o->analysisType == ATYPE_SS_HEAT || o->analysisType == ATYPE_TRANSIENT_HEAT) {
            if (dflux && (had & 1) && Abq_LoadKindNew(ABQ_KIND_DFLUX)) OutFile_Printf("*DFLUX, OP=NEW\n");
            if (cflux && (had & 2) && Abq_LoadKindNew(ABQ_KIND_CFLUX)) OutFile_Printf("*CFLUX, OP=NEW\n");
            if (film && (had & 4) && Abq_LoadKindNew(ABQ_KIND_FILM)) OutFile_Printf("*FILM, OP=NEW\n");
            if (radiate && (had & 8) && Abq_LoadKindNew(ABQ_KIND_RADIATE)) OutFile_Printf("*RADIATE, OP=NEW\n");
        }
    }
    // A deck's step that starts its temperatures anew without a line takes them back to the initial
    // conditions.
    const bool heat = o->analysisType == ATYPE_SS_HEAT || o->analysisType == ATYPE_TRANSIENT_HEAT;
    // The line is written only if an earlier step gave temperatures and this one gave none. Heat
    // steps are left out, as temperature is the unknown they solve for.
    if (o->stepNumber > 1 && !heat && o->loadKindsFromDeck && !o->stepTemperatures && o->temperaturesWritten &&
        Abq_LoadKindNew(ABQ_KIND_TEMPERATURE))
        OutFile_Printf("*TEMPERATURE, OP=NEW\n");
    o->temperaturesWritten |= o->stepTemperatures;
    // One bit for each heat kind written so far: 1 for *DFLUX, 2 for *CFLUX, 4 for *FILM, 8 for
    // *RADIATE. A step with distributed flux and film adds 1 and 4, and later steps without them
    // may then end these two.
    o->heatKindsWritten |= (dflux ? 0 : 1) | (cflux ? 0 : 2) | (film ? 0 : 4) | (radiate ? 0 : 8);
    // Ends the supports of the steps before when this step wrote none and constraintOp is 0. A
    // modal step wrote none by design, so it must not remove them.
    if (o->stepNumber > 1 && o->constraintOp == 0 && boundary && !o->modalStep) OutFile_Printf("*BOUNDARY, OP=NEW\n");
    ++o->stepNumber;
}
