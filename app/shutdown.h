// Closing the model, with the save question, and tearing down what start-up built when the
// program ends; the end of a run without a display. Owns the neutral file a -NEU start did not read.
#pragma once
#include <cstdint>

// Closes the current model, asking whether to save it when it was changed. With exit also tears
// down the program's services. False when the user cancelled or the close failed: the model
// then stays open.
bool App_CloseModel(bool exit);
// Neutral-file mode: the model written to its neutral file beside the model file (the model's name
// with its last extension ".neu"), an untitled model asked its name first. False on Cancel there.
bool App_WriteNeutralBeside();
// Neutral-file mode: path is a neutral file newer than the model (or without one) that the start
// did not read. The saves of this run never replace it: App_WriteNeutralBeside writes the model to
// a new numbered name beside it instead, saying so.
// With lone (no model file was there) the model file takes the new name too.
void App_KeepUnreadNeutral(const char* path, bool lone);
// Whether closing now would ask the save question: a model is open, modified and not read-only.
bool App_SaveQuestionDue();
// Closes the model without a question and without saving, and tears everything down (the end
// of a headless run, a failed start-up).
void App_DiscardModel();
// The end of a run without a display: nothing is left to do. Returns the run's exit status.
int32_t App_EndHeadlessRun();
// 2 when an error message was printed (its box included), else 3 when a dialog or box had to be
// answered for want of input, else 0.
int32_t App_HeadlessStatus();
