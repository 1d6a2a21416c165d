// The read ahead of an ABAQUS ASCII results file: stretches of the file decoded on worker threads
// (each its own handle of the file, nothing else shared) while the reader stores the records
// before them, handed to the reader in the file's order. A stretch that does not begin where the
// one before ended is decoded again from there on the calling thread, so that the records handed
// on are those a reading from the file's start finds.
#pragma once
#include <cstdint>

#include "interfaces/abaqus/abq_fil_decode.h"

// Starts the read ahead of the file at path; false (nothing started) when it cannot be had: the
// file is then read by the word reader alone.
bool AbqFilAhead_Start(const char* path, bool modelMode);
// The next stretch in the file's order (the first one at the first call), its first record the one
// at expected (the start of its line at expectedLine); the stretch handed on before is given
// back. Null after the file's last stretch.
const AbqFilStretch* AbqFilAhead_Next(int64_t expected, int64_t expectedLine);
// The file's size, for the progress of the read.
int64_t AbqFilAhead_FileBytes();
void AbqFilAhead_Stop();  // the workers ended and joined, the file's handles closed

// The bytes of a stretch and the workers (0: the machine's processors less one, at most eight; a
// stretch size of 0 turns the read ahead off): for tests and benchmarks. Kept until changed.
void AbqFilAhead_SetShape(int64_t stretchBytes, int32_t workers);
