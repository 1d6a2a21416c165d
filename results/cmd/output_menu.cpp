// The output commands reached from their menu rows.
#include "results/cmd/output_menu.h"

#include "results/output_combine.h"
#include "results/cmd/output_combine_cmd.h"
#include "results/output_compare.h"
#include "results/cmd/output_compare_cmd.h"
#include "results/cmd/output_commands.h"
#include "results/output_format.h"
#include "results/cmd/output_format_cmd.h"
#include "results/output_listings.h"
#include "results/cmd/output_listings_cmd.h"
#include "results/output_report.h"
#include "results/cmd/output_report_cmd.h"

// Adapts the output commands to the one handler signature that menu rows share, a row ID and a
// command frame. The ID is ignored throughout, and the frame is used only by rows whose command
// takes an owner window. Rows that share a command differ just in the constant they pass. Results
// of the commands are dropped, so a cancelled command simply ends.
void Out_OnModelOutputDefine(int32_t, CmdFrame*) { Out_DefineVectorCmd(); }
void Out_OnModelOutputFill(int32_t, CmdFrame*) { Out_CalculateCmd(); }
void Out_OnModelOutputConvert(int32_t, CmdFrame*) { Out_ConvertVectorCmd(); }
void Out_OnModelOutputCopy(int32_t, CmdFrame*) { Out_CombineCmd(OUT_COMBINE_COPY); }
void Out_OnModelOutputLinear(int32_t, CmdFrame*) { Out_CombineCmd(OUT_COMBINE_LINEAR); }
void Out_OnModelOutputCalculate(int32_t, CmdFrame*) { Out_CalculateSetsCmd(); }
void Out_OnModelOutputEnvelope(int32_t, CmdFrame*) { Out_CombineCmd(OUT_COMBINE_ENVELOPE); }
// The frame is dereferenced unchecked here and in the other rows that pass frame->window, so
// callers must supply one.
void Out_OnModelOutputErrorEstimate(int32_t, CmdFrame* frame) { Out_ErrorEstimateCmd(frame->window); }
void Out_OnModelOutputFromLoad(int32_t, CmdFrame* frame) { Out_FromLoadsCmd(frame->window); }
void Out_OnModelOutputTransform(int32_t, CmdFrame* frame) { Out_TransformCmd(frame->window); }
void Out_OnModelOutputExtrapolate(int32_t, CmdFrame*) { Out_CornerOutputCmd(0); }
void Out_OnModelOutputConvertComplex(int32_t, CmdFrame* frame) { Out_ConvertComplexCmd(frame->window); }
void Out_OnModelOutputExpandComplex(int32_t, CmdFrame* frame) { Out_ExpandComplexCmd(frame->window); }
void Out_OnOutputCompare(int32_t, CmdFrame*) { Out_CompareCmd(); }
void Out_OnOutputUnformatted(int32_t, CmdFrame*) { Lst_UnformattedOutputCmd(); }
void Out_OnOutputForceBalance(int32_t, CmdFrame*) { Lst_ForceBalanceCmd(); }
void Out_OnOutputQuery(int32_t, CmdFrame*) { Lst_OutputQueryCmd(); }
void Out_OnOutputFormat(int32_t, CmdFrame*) { Lst_OutputFormatsCmd(); }
// Argument 0 offers the formats stored in the model; 1, in the next row, offers those of the
// report library.
void Out_OnOutputUseFormat(int32_t, CmdFrame*) { Lst_FormattedOutputCmd(0); }
void Out_OnOutputStandard(int32_t, CmdFrame*) { Lst_FormattedOutputCmd(1); }
