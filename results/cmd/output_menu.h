// The output commands of the Model, Output menu and of List, Output, Compare: one function a row,
// calling the command with its constant arguments.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "platform/win/win_defs.h"

// The commands of the menu rows (the command table names them by ID).
void Out_OnModelOutputDefine(int32_t id, CmdFrame* frame);
void Out_OnModelOutputFill(int32_t id, CmdFrame* frame);
void Out_OnModelOutputConvert(int32_t id, CmdFrame* frame);
void Out_OnModelOutputCopy(int32_t id, CmdFrame* frame);
void Out_OnModelOutputLinear(int32_t id, CmdFrame* frame);
void Out_OnModelOutputCalculate(int32_t id, CmdFrame* frame);
void Out_OnModelOutputEnvelope(int32_t id, CmdFrame* frame);
void Out_OnModelOutputErrorEstimate(int32_t id, CmdFrame* frame);
void Out_OnModelOutputFromLoad(int32_t id, CmdFrame* frame);
void Out_OnModelOutputTransform(int32_t id, CmdFrame* frame);
void Out_OnModelOutputExtrapolate(int32_t id, CmdFrame* frame);
void Out_OnModelOutputConvertComplex(int32_t id, CmdFrame* frame);
void Out_OnModelOutputExpandComplex(int32_t id, CmdFrame* frame);
void Out_OnOutputCompare(int32_t id, CmdFrame* frame);
void Out_OnOutputUnformatted(int32_t id, CmdFrame* frame);
void Out_OnOutputForceBalance(int32_t id, CmdFrame* frame);
void Out_OnOutputQuery(int32_t id, CmdFrame* frame);
void Out_OnOutputFormat(int32_t id, CmdFrame* frame);
void Out_OnOutputUseFormat(int32_t id, CmdFrame* frame);
void Out_OnOutputStandard(int32_t id, CmdFrame* frame);
