// The progress meter of long operations (file reading, copies, meshing, result reading). Core
// keeps the meter's count, total and the fraction last drawn; drawing it is left to a sink the
// shell installs (the status bar on a display, a line on standard error without one).
#pragma once
#include <cstdint>

// Draws the meter at fraction (0 to 1); finished is set for the final, full bar. ended tells
// that the meter was switched off (the status text comes back).
struct ProgressSink {
    void (*draw)(double fraction, bool finished);
    void (*ended)();
};
void Progress_InstallSink(const ProgressSink& sink);  // a sink of null functions draws nothing

// Starts (on) or ends the meter. A total below 1 becomes 100; ending a running meter first
// draws the full bar.
void Status_ShowProgress(bool on, int32_t total);
// Moves the meter to count (negative: finished). Draws only when the fraction grew by more than
// 0.05 since the last drawing, or on finish; does nothing while the meter is off.
void Status_UpdateProgress(int32_t count);

bool Progress_On();
int32_t Progress_Total();
double Progress_Fraction();  // the fraction last drawn

// A 64-bit amount (bytes) as a meter count, with the total scaled the same way so that both fit
// 32 bits: Progress_Scale(size) gives the divisor to use for a total of size.
int64_t Progress_Scale(int64_t total);

void Progress_Reset();  // meter off, total 100, sink kept
