// MARC solution control and output requests: MODAL SHAPE, CONTROL and SOLVER of the model
// definition and of every history step, and NO PRINT, PRINT NODE and POST before END OPTION.
#include <cstdint>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/records/load_set_record.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/marc/marc_writer.h"

namespace {

const char* MarcCtlReal(double v) { return Txt_FormatReal(v, 8, 4); }

}  // namespace

void Marc_WriteControl()
{
    const MarcWriteOptions* o = MarcActiveOptions;
    if (o->analysisType == ATYPE_MODES && !o->modelPhase)
        OutFile_Printf("MODAL SHAPE\n %s, %s, %ld, %ld\n", MarcCtlReal(o->minFrequency), MarcCtlReal(o->maxFrequency),
                       static_cast<long>(o->modeCount), static_cast<long>(o->convergence));
    if (o->method != 0) {
        OutFile_Printf("CONTROL\n");
        if (o->maxSteps > 0) OutFile_Printf(" %ld,", static_cast<long>(o->maxSteps));
        else OutFile_Printf(" ,");
        if (o->maxRecycles != 0) OutFile_Printf(" %ld,", static_cast<long>(o->maxRecycles));
        else OutFile_Printf(" ,");
        if (o->minRecycles > 0) OutFile_Printf(" %ld,", static_cast<long>(o->minRecycles));
        else OutFile_Printf(" ,");
        const long test = o->convergence % 3;
        const long flag = o->convergence >= 3 ? 1 : 0;
        OutFile_Printf(" %ld, %ld, %ld", test, flag, static_cast<long>(o->method));
        OutFile_Printf(o->nonpositiveDefinite ? ", 1\n" : "\n");
        if (o->convergence < 3) OutFile_Printf("%s,\n", MarcCtlReal(o->convergenceTolerance));
        else OutFile_Printf(" , , , , %s\n", MarcCtlReal(o->convergenceTolerance));
    }
    if (o->solver != 0) {
        OutFile_Printf("SOLVER\n %ld, %s, %s\n", static_cast<long>(o->solver - 1), o->nonsymmetric ? "1" : " ",
                       o->nonpositiveDefinite ? "1" : " ");
        if (o->solver == 2 || o->solver == 3) OutFile_Printf("\n\n");
    }
}

void Marc_WritePostLayers(int32_t code, const char* title)
{
    MarcWriteOptions* o = MarcActiveOptions;
    OutFile_Printf("%i, %ld, %s\n", static_cast<int>(code), 0L, title);
    if (!o->hasPlates && !o->hasLayered) return;
    OutFile_Printf("%i, %ld, %s\n", static_cast<int>(code), 1L, title);
    if (!o->hasLayered) {
        OutFile_Printf("%i, %ld, %s\n", static_cast<int>(code), static_cast<long>(o->shellIntPoints > 0 ? o->shellIntPoints : 11),
                       title);
        return;
    }
    if (o->maxPlies % 2 == 0) o->maxPlies += 1;
    for (int32_t layer = 2; layer <= o->maxPlies; ++layer)
        OutFile_Printf("%i, %i, %s\n", static_cast<int>(code), static_cast<int>(layer), title);
    if (o->maxPlies < o->shellIntPoints)
        OutFile_Printf("%i, %ld, %s\n", static_cast<int>(code), static_cast<long>(o->shellIntPoints), title);
}

void Marc_WriteOutputRequests()
{
    const MarcWriteOptions* o = MarcActiveOptions;
    if (!o->modelPhase) return;
    const bool structural = o->analysisType == ATYPE_STATIC || o->analysisType == ATYPE_MODES;
    const int32_t d = o->outputDestination;
    if (d == 0 || d == 1) {
        OutFile_Printf("NO PRINT\n");
    } else if (structural && !o->scratch.writtenNodes.empty()) {
        OutFile_Printf("PRINT NODE\n , 1, \n");
        int32_t quantities = 0;
        const struct {
            uint8_t on;
            const char* word;
        } kWords[] = {{o->outDisplacement, "TOTA,"}, {o->outVelocity, "VELO,"}, {o->outAcceleration, "ACCE,"},
                      {o->outReactions, "REAC,"},    {o->outLoads, "LOAD,"}};
        for (const auto& w : kWords)
            if (w.on) {
                OutFile_Printf("%s", w.word);
                ++quantities;
            }
        OutFile_Printf("\n");
        for (int32_t k = 0; k < quantities; ++k) OutFile_Printf("GRNALL,");
        OutFile_Printf("\n");
    }
    if (d != 1 && d != 2) return;
    long interval = 0;
    LoadSetRecord set{};
    if (o->modelLoads && o->modelLoadSet > 0 && Db_Read(o->modelLoadSet, &set) && set.nlOutputEvery > 1)
        interval = set.nlOutputEvery - 1;
    OutFile_Printf("POST\n");
    if (interval != 0) OutFile_Printf(" , , , , , , , , %ld,", interval);
    OutFile_Printf("\n");
    if (!structural) return;
    if (o->outStrain) Marc_WritePostLayers(301, "Total Strain Tensor");
    if (o->outStress) Marc_WritePostLayers(311, "Stress Tensor");
    if (o->outPlasticStrain) Marc_WritePostLayers(7, "Equivalent Plastic Strain");
    if (o->outEnergy) OutFile_Printf("48, 0, Strain Energy\n");
}
