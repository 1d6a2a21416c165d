// Inside the second engine library: the session that Solid_Start sets up, the guard every export
// runs its kernel work in, outcomes with the layer's error number and text, and the program
// attribute routines the engine's entry files share.
#pragma once
#include <cstdint>

#include "engines/common/solid_engine.h"
#include "engines/common/solid_io.h"

#define ACIS_EXPORT extern "C" __attribute__((visibility("default")))

// The engine's messages.
constexpr int32_t MSG_LOADING_SOLID_MODEL = 10721, MSG_PART_FILE_READ_FAILED = 10737,
                  MSG_CLOSED_FACE_SPLIT_FAILED = 10738, MSG_SPLINE_SURFACES_FAILED = 10739, MSG_PARTS_FOUND = 10826,
                  MSG_ENTITY_ID_RANGE = 11104;
// Prints a message by number through the registered printer (nothing when none).
#define Acis_Message(flags, number, ...)                                                                               \
    do {                                                                                                               \
        if (Solid_Registration().message != nullptr) Solid_Registration().message(flags, number, ##__VA_ARGS__);       \
    } while (0)

// The result of one kernel call: the layer's error number (0 ok).
struct AcisOutcome {
    int32_t error = 0;
    bool ok() const { return error == 0; }
};
// True when ok; otherwise message 11105 "ACIS Error %ld : %s" (flag 0x40) and false.
bool Acis_CheckOutcome(AcisOutcome outcome);

// One export's kernel work: any exception inside gives the failure value.
template <class R, class F> R Acis_Guard(R failure, F work)
{
    try {
        return work();
    } catch (...) {
        return failure;
    }
}

// Program attributes ("zub_id", "zub_sc", "zub_rp", "zub_TH", "zub_box0" to "zub_box3").
int32_t Acis_GetEntityId(int32_t entity);
void Acis_SetEntityId(int32_t entity, int32_t id);  // adds only when the entity has none
double Acis_GetScaleAttr(int32_t body);
void Acis_SetScaleAttr(int32_t body, double factor);  // replaces
double Acis_GetReparamAttr(int32_t face);
void Acis_SetReparamAttr(int32_t face, double ratio);  // adds only when absent
double Acis_GetThickAttr(int32_t entity);
bool Acis_GetBoxAttr(int32_t face, double box[4]);
// The program's entity type of a kernel entity: body 39, face 5, edge 4, vertex 3, else 0.
int32_t Acis_KindOf(int32_t entity);
int32_t Acis_KindNameToType(const char* name);

bool Acis_SnapshotEntityIds(int32_t body, int32_t tool);
bool Acis_RestoreEntityIds();
bool Acis_RescaleBody(int32_t body, double factor);

int32_t Acis_OffsetEntityId(int32_t entity, int32_t offset);
bool Acis_StripProgramAttribs(int32_t entity, bool subtree, bool all);
bool Acis_SaveBody(int32_t body, const char* title, int32_t offset);
