// The closing cards of a dynamic SAP4 deck: the eigenvalue control card of normal-modes,
// response-spectrum and modal time-history decks.
#include "core/analysis_codes.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/sap4/sap_cards.h"
#include "interfaces/sap4/sap_writer.h"

void Sap_WriteDynamicData()
{
    const SapWriteOptions* o = SapActiveOptions;
    const bool modal = o->analysisType == ATYPE_MODES || o->analysisType == ATYPE_RESPONSE_SPECTRUM ||
                       (o->analysisType == ATYPE_TRANSIENT && o->dynamicMethod != 1);
    if (!modal) return;
    OutFile_Printf(Sap_CardFormat(SAP_CARD_EIGEN), 0, o->sturmCheck ? 0 : 1, static_cast<long>(o->maxIterations),
                   Txt_FormatReal(o->convergenceTolerance, 10, 7), Txt_FormatReal(o->cutoffFrequency, 10, 7), 0);
}
