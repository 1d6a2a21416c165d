// The output store's workers: a small fixed pool of threads that the clean-up of a results read
// hands blocks of independent per-entity arithmetic (principal values). Each block
// writes only its own part of the caller's arrays, so what is stored does not depend on how many
// threads there are. The work given to them touches no database and no module state.
#pragma once
#include <cstdint>

// Calls fn(context, begin, end) over [0, count) in blocks of about grain items, on the pool and on
// the calling thread, and returns when every block is done. A count of at most one block runs on
// the caller alone.
void OutWorkers_Run(int64_t count, int64_t grain, void (*fn)(void* context, int64_t begin, int64_t end),
                    void* context);

// Starts such a run on the workers alone and returns at once, so that the caller can do other work
// meanwhile; false when it cannot (one thread, or a run under way): nothing was started and the
// caller runs it itself. After true, OutWorkers_Finish must follow before fn's data goes.
bool OutWorkers_Start(int64_t count, int64_t grain, void (*fn)(void* context, int64_t begin, int64_t end),
                      void* context);
// Takes the blocks of the started run that no worker has begun and returns when all are done.
void OutWorkers_Finish();
// Takes one block of the started run that no worker has begun and runs it on the calling thread;
// false when none is left (or no run was started).
bool OutWorkers_TakeBlock();

// How many threads work a block at once, the caller's included: the machine's processors, at most
// OUT_WORKERS_MAX; a limit set here (1 or more) lowers it, 0 gives the default back.
constexpr int32_t OUT_WORKERS_MAX = 16;
int32_t OutWorkers_Count();
void OutWorkers_SetLimit(int32_t threads);
