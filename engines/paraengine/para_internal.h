// Inside the first engine library: the session that Solid_IO and Solid_Start set up, shared by the
// engine's entry files.
#pragma once
#include <cstdint>
#include <string>

#include "engines/common/solid_engine.h"
#include "engines/common/solid_io.h"

#define PARA_EXPORT extern "C" __attribute__((visibility("default")))

struct ParaSession {
    bool started = false;
    bool rollback = false;
    int32_t marks[SOLID_CHECKPOINT_SLOTS] = {};  // 0: slot empty
    int32_t currentSlot = 0;
    int32_t journal = 0;  // open log stream, 0 when none
    bool journalOn = false;
};
ParaSession& Para_Session();

// The engine's messages.
constexpr int32_t MSG_TRANSMIT_READ_FAILED = 10926, MSG_FACE_SPLIT_FAILED = 10931, MSG_KERNEL_START_FAILED = 11041,
                  MSG_NO_JOURNAL_FILE = 11042, MSG_TRANSMIT_NEWER = 11066, MSG_TRANSMIT_CORRUPT = 11067,
                  MSG_TRANSMIT_IO = 11068, MSG_SOLID_KEY_LOAD_FAILED = 11079;
// Prints a message by number through the registered printer (nothing when none).
#define Para_Message(flags, number, ...)                                                                               \
    do {                                                                                                               \
        if (Solid_Registration().message != nullptr) Solid_Registration().message(flags, number, ##__VA_ARGS__);       \
    } while (0)
// Appends one line to the operation log while it is on.
void Para_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Program ID of an entity (-1 when it has none) and setting it.
// The scale factor of a body (1.0 unmarked).
double Para_BodyScale(int32_t body);
int32_t Para_GetId(int32_t handle);
void Para_SetId(int32_t handle, int32_t id);
// The program-ID bracket around an operation that changes a body (tool 0 for none).
bool Ps_SnapshotIds(int32_t body, int32_t tool);
bool Ps_ReconcileIds(int32_t count, const int32_t* bodies);
