// The 5.0 dialect's block order and its material block 401. The other 5.0 blocks are the 6.0
// writers over the 5.0 tables and shape: a 5.0 file has no contact segments (615) and writes its
// materials, with their function references, as block 401.
#include "converters/legacy/neutral/neu_legacy.h"
#include "interfaces/neutral/neu_fields.h"

namespace Legacy {

void Neu_WriteMaterials401(int32_t functionType)
{
    Lneu_StartBlock(401);
    const int32_t count = Lneu_Walk(10, 1, 1, [functionType](int32_t id, const uint8_t* rec) {
        static uint8_t functions[LNEU_RECORD_MAX];
        // Whether the material has its function record is a field of line 1 and decides the
        // sixteen function lines.
        const bool hasFunctions = Lneu_Read(functionType, 1, id, functions);
        Lneu_WriteLayout(401001, rec, id);
        Neu_WriteBool(hasFunctions ? 1 : 0);
        Neu_EndLine();
        Lneu_WriteLayout(401002, rec, id);
        if (hasFunctions) Lneu_WriteLayout(401003, functions, id);
    });
    Lneu_EndBlock();
    Neu_ReportTranslated(count, 10);
}

void Neu_WriteBlocks50()
{
    Neu_WriteHeader60();
    Neu_WriteCoordSystems60();
    Neu_WriteText60();
    Lneu_WriteTableBlock(410, 27, 1, 27);
    Neu_WriteLayers60();
    Neu_WritePoints60();
    Neu_WriteCurves60();
    Neu_WriteSurfaces60();
    Neu_WriteSolids60();
    Neu_WriteMaterials401(34);
    Neu_WriteProperties60();
    Neu_WriteNodes60();
    Neu_WriteElements60();
    Neu_WriteGeometryAssociativity60();
    Neu_WriteConstraints60();
    Neu_WriteLoadSets60();
    Neu_WriteGroups60();
    Neu_WriteViews60();
    Neu_WriteOutputFormats60();
    Neu_WriteFunctions60();
    Neu_WriteDesignOptimization60();
    Neu_WriteActiveIds60();
    Neu_WriteModelNotes60();
    Neu_WriteOutputSets60();
    Neu_WriteOutputVectors60();
}

}  // namespace Legacy
