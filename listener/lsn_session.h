// The listener's kernel session: its form of the file layer (registered just before the start),
// the start and the stop of the kernel, with their messages on standard output.
#pragma once

void lsn_RegisterFrustrum();
bool lsn_StartModeler();
// 0 when the kernel started, 1 when it did not.
int lsn_StartKernel();
// 0 when stopped, 1 otherwise.
int lsn_StopModeler();
