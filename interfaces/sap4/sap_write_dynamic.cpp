// The closing cards of a dynamic SAP4 deck: the eigenvalue control card, the time-history cards
// (control card, time-dependent nodal loads gathered per node and time function, ground motion,
// the time functions with the constant function) and the response-spectrum card with its spectrum.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/sap4/sap_cards.h"
#include "interfaces/sap4/sap_writer.h"

namespace {

// Fills the ten-column fields, as Short does the six-column ones. Up to four results go into one
// OutFile_Printf call, so a returned text has to stay valid while the next three are made.
char* DynReal(double v) { return Txt_FormatReal(v, 10, 7); }
char* Short(double v) { return Txt_FormatReal(v, 6, 4); }

// Points that cannot be read are left out. The sort is stable so that two points at the same x, a
// step in the function, keep their stored order: (1,0), (0,0), (1,5) becomes (0,0), (1,0), (1,5).
std::vector<FunctionPointRecord> FunctionPoints(int32_t functionId)
{
    std::vector<FunctionPointRecord> points;
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, functionId)) {
        FunctionPointRecord p;
        if (Db_Read(id, &p, functionId)) points.push_back(p);
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const FunctionPointRecord& a, const FunctionPointRecord& b) { return a.x < b.x; });
    return points;
}

// Numbers 1, 2, ... of the time functions in order of first use; function 0 is the constant one.
struct FunctionNumbers {
    std::map<int32_t, int32_t> number;  // function ID -> number
    std::vector<int32_t> order;         // number - 1 -> function ID
    // Gives the number of a function, assigning the next one on first use: Of(7), Of(0), Of(7)
    // return 1, 2, 1 and leave order as {7, 0}.
    int32_t Of(int32_t functionId)
    {
        auto at = number.find(functionId);
        if (at != number.end()) return at->second;
        order.push_back(functionId);
        return number[functionId] = static_cast<int32_t>(order.size());
    }
};

void WriteTimeHistory(const SapWriteOptions* o)
{
    // Loads of one node are summed per time function: each function keeps its own cards.
    std::map<std::pair<int32_t, int32_t>, std::array<double, 6>> sums;
    // Loads and ground motions must all be numbered before the control card goes out, because that
    // card states how many functions follow.
    FunctionNumbers numbers;
    for (int32_t id : Db_Ids(DBT_LOAD, o->dynamicSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, o->dynamicSet) || (l.kind != LOAD_FORCE && l.kind != LOAD_MOMENT)) continue;
        int32_t function = l.function[0];
        FunctionRecord f;
        if (function != 0 && !Db_Read(function, &f)) function = 0;  // deleted meanwhile: constant
        double v[3];
        // A load skipped here has not yet numbered its function, so a function used by no other
        // load or ground motion stays out of the deck.
        if (!Sap_GlobalNodalLoad(l, id, v)) continue;
        numbers.Of(function);
        auto& s = sums[{l.entity, function}];
        // Forces fill slots 0 to 2 and moments 3 to 5. The cards print the slot plus one, so a
        // moment's third component becomes direction 6.
        const int32_t at = l.kind == LOAD_FORCE ? 0 : 3;
        for (int32_t k = 0; k < 3; ++k) s[at + k] += v[k];
    }
    // A direction that is off, or whose function cannot be read, keeps 0 on the ground card.
    long ground[3] = {0, 0, 0};
    bool anyGround = false;
    for (int32_t k = 0; k < 3; ++k) {
        FunctionRecord f;
        if (!o->groundMotionOn[k] || !Db_Read(o->groundMotionFunction[k], &f)) continue;
        ground[k] = numbers.Of(o->groundMotionFunction[k]);
        anyGround = true;
    }
    LoadSetRecord set;
    if (!Db_Read(o->dynamicSet, &set)) return;
    const long interval = set.transientOutputInterval < 1 ? 1 : set.transientOutputInterval;
    // Both counts are tested before the first time-history card, so a refusal leaves none of these
    // cards half written.
    if (!Sap_FitsField(set.transientSteps, 5, DBT_LOAD_SET, o->dynamicSet, "number of steps") ||
        !Sap_FitsField(interval, 5, DBT_LOAD_SET, o->dynamicSet, "output interval"))
        return;
    OutFile_Printf(Sap_CardFormat(SAP_CARD_TIME_CONTROL), static_cast<long>(numbers.order.size()), anyGround ? 1L : 0L,
                   0L, static_cast<long>(set.transientSteps), interval, DynReal(set.transientTimeStep));
    // Method 1 takes its two damping values from the options, any other method a single one from
    // the load set.
    if (o->dynamicMethod == 1) OutFile_Printf("%10s%10s\n", DynReal(o->massDamping), DynReal(o->stiffnessDamping));
    else OutFile_Printf("%10s\n", DynReal(set.structuralDamping));
    // The map yields the cards by node, then by function ID. A component that sums to zero, such
    // as 5 and -5, gets no card, though its function keeps its number and is still written.
    for (auto& [key, v] : sums)
        for (int32_t c = 0; c < 6; ++c)
            if (v[c] != 0.0 && Sap_FitsField(key.first, 5, DBT_NODE, key.first, "node"))
                OutFile_Printf(Sap_CardFormat(SAP_CARD_TIME_LOAD), static_cast<long>(key.first), c + 1,
                               static_cast<long>(numbers.number.at(key.second)), 0L, DynReal(v[c]));
    OutFile_Printf("\n");
    if (anyGround) OutFile_Printf(Sap_CardFormat(SAP_CARD_GROUND), ground[0], ground[1], ground[2], 0L, 0L, 0L);
    OutFile_Printf("\n");
    // The load and ground cards refer to functions by number, so they must be written in exactly
    // the order they were numbered.
    for (int32_t function : numbers.order) {
        if (function != 0) {
            Sap_WriteFunction(function, true);
            continue;
        }
        OutFile_Printf(Sap_CardFormat(SAP_CARD_FUNCTION_HEAD), 2L, DynReal(1.0), "Constant Function");
        // The constant function reaches to twice the analysed time: 100 steps of 0.01 give an end
        // of 2.0 for a run of 1.0.
        const double end = 2.0 * set.transientSteps * set.transientTimeStep;
        OutFile_Printf("%6s%6s%6s%6s\n", Short(0.0), Short(1.0), Short(end), Short(1.0));
    }
    const int32_t closing[4][2] = {{3, 0}, {0, 0}, {3, 0}, {0, 0}};
    for (const auto& c : closing) OutFile_Printf("%5i%5i\n", c[0], c[1]);
}

}  // namespace

// Writes one function in either of two layouts: for time, a head card and then six x-y pairs to a
// line; otherwise the title, a count line and one pair to a line. An ID below 1 or an unreadable
// function writes nothing.
void Sap_WriteFunction(int32_t functionId, bool time)
{
    FunctionRecord f;
    if (functionId <= 0 || !Db_Read(functionId, &f)) return;
    char title[27];
    Txt_CopyBounded(title, f.title, sizeof title);
    Deck_CleanText(title);
    std::vector<FunctionPointRecord> points = FunctionPoints(functionId);
    const long n = static_cast<long>(points.size());
    if (!Sap_FitsField(n, 5, DBT_FUNCTION, functionId, "point count")) return;
    if (time) {
        OutFile_Printf(Sap_CardFormat(SAP_CARD_FUNCTION_HEAD), n, DynReal(1.0), title);
        for (size_t k = 0; k < points.size(); ++k) {
            OutFile_Printf("%6s%6s", Short(points[k].x), Short(points[k].y));
            // Ends a line after six pairs and after the last one, without a blank line when both
            // coincide: 8 points break after the 6th and 8th, 12 after the 6th and 12th.
            if (k % 6 == 5 || k + 1 == points.size()) OutFile_Printf("\n");
        }
        return;
    }
    OutFile_Printf("%-25s\n", title);
    OutFile_Printf("%5ld%10s\n", n, DynReal(1.0));
    if (f.funcType == FUNC_VS_FREQUENCY) {
        // Against period in ascending order: the points from the last, x turned into 1/x.
        std::reverse(points.begin(), points.end());
        // Frequencies 1, 2, 10 come out as periods 0.1, 0.5, 1. An x of zero is taken as 1e-15,
        // giving a period of 1e15 instead of a division by zero.
        for (FunctionPointRecord& p : points) p.x = 1.0 / (std::fabs(p.x) < 1e-15 ? 1e-15 : p.x);
    }
    for (const FunctionPointRecord& p : points) OutFile_Printf("%10s%10s\n", DynReal(p.x), DynReal(p.y));
}

// Reads its options through SapActiveOptions, which must be set for the whole write. The
// eigenvalue card comes before the time-history or spectrum cards.
void Sap_WriteDynamicData()
{
    const SapWriteOptions* o = SapActiveOptions;
    // A transient analysis by method 1 is the one transient case without an eigenvalue card.
    const bool modal = o->analysisType == ATYPE_MODES || o->analysisType == ATYPE_RESPONSE_SPECTRUM ||
                       (o->analysisType == ATYPE_TRANSIENT && o->dynamicMethod != 1);
    // The Sturm field is inverted: 0 when the check is wanted, 1 when it is not.
    if (modal)
        OutFile_Printf(Sap_CardFormat(SAP_CARD_EIGEN), 0, o->sturmCheck ? 0 : 1, static_cast<long>(o->maxIterations),
                       DynReal(o->convergenceTolerance), DynReal(o->cutoffFrequency), 0);
    if (o->analysisType == ATYPE_TRANSIENT) WriteTimeHistory(o);
    if (o->analysisType == ATYPE_RESPONSE_SPECTRUM) {
        OutFile_Printf(Sap_CardFormat(SAP_CARD_SPECTRUM), DynReal(o->spectrumFactor[0]), DynReal(o->spectrumFactor[1]),
                       DynReal(o->spectrumFactor[2]), o->accelerationSpectrum ? 1 : 0, DynReal(o->spectrumDamping));
        Sap_WriteFunction(o->spectrumFunction, false);
    }
}
