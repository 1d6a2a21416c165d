// Fuzz target: the ABAQUS results-file reader over arbitrary text written to a temporary file and
// read into new scratch models: in results mode into a model that holds nodes (one with a
// cylindrical output system) and a shell, then in model mode into an empty model, each read once
// as text alone and once read ahead in stretches of a few bytes on two workers. Questions are
// answered Yes. Every input must end its read in bounded time without reading or writing past a
// buffer, and both reads of it must give the same result and the same model.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "fuzz/fuzz_frame.h"
#include "core/records/output_record.h"
#include "interfaces/abaqus/abq_fil_ahead.h"
#include "interfaces/abaqus/abq_fil_reader.h"
#include "results/output_store.h"
#include "platform/win/win.h"

namespace {
void Put(int32_t type, int32_t id, void* rec) { Db_WriteBytes(type, id, rec, 0); }

// The model's entities counted and its output store, as text.
std::string Dump()
{
    std::string out;
    char line[256];
    for (int32_t type : {DBT_NODE, DBT_ELEMENT, DBT_GROUP, DBT_PROPERTY, DBT_OUTPUT_SET}) {
        std::snprintf(line, sizeof line, "count %d %d\n", type, Db_Header()->recordCount[type]);
        out += line;
    }
    for (int32_t set : Db_Ids(DBT_OUTPUT_SET)) {
        OutputSetRecord r;
        if (!Out_ReadSet(set, &r)) continue;
        std::snprintf(line, sizeof line, "set %d %.17g %.*s\n", set, r.value, (int)sizeof r.title, r.title);
        out += line;
        for (int32_t id = Out_FirstVectorFrom(set, 1); !Id_IsNone(id); id = Out_FirstVectorFrom(set, id + 1)) {
            OutputVectorRecord v;
            if (!Out_ReadVector(set, id, &v)) continue;
            std::snprintf(line, sizeof line, "vector %d %d %.9g %.9g %.*s\n", set, id, v.minValue, v.maxValue,
                          (int)sizeof v.title, v.title);
            out += line;
            int32_t entity = 0;
            float value = 0;
            while (Out_NextValue(v.dataSet, &entity, &value)) {
                std::snprintf(line, sizeof line, " %d=%.9g", entity, value);
                out += line;
            }
        }
    }
    return out;
}

void PutResultsModel()
{
    CsysRecord cyl;
    Ent_InitRecord(DBT_CSYS, &cyl);
    cyl.kind = CSYS_CYL;
    Put(DBT_CSYS, 5, &cyl);
    for (int32_t id = 1; id <= 4; id++) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = id;
        n.y = id % 2;
        n.outCsys = id == 1 ? 5 : 0;
        Put(DBT_NODE, id, &n);
    }
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = ELEM_PLATE;
    e.topology = TOPO_QUAD4;
    for (int32_t i = 0; i < 4; i++) e.node[i] = i + 1;
    Put(DBT_ELEMENT, 1, &e);
}

// The input read in one mode, read ahead in stretches of stretchBytes (0: as text alone); the
// result and the model as text into *out. False when no model could be made.
bool ReadOnce(bool modelMode, int64_t stretchBytes, std::string* out)
{
    if (!FuzzFrame_CreateModel()) return false;
    if (!modelMode) PutResultsModel();
    AbqFilAhead_SetShape(stretchBytes, 2);
    const bool read = Abq_ReadResults(true, g_file, modelMode);
    *out = (read ? "read\n" : "not read\n") + Dump();
    ModelDirect_Close(false);
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    Abq_FilPresetDefaultAnswer(1);
    FuzzFrame_NameFiles("abqfil", "fil");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzFrame_WriteInput(data, size)) return 0;
    for (bool modelMode : {false, true}) {
        std::string text, ahead;
        if (!ReadOnce(modelMode, 0, &text) || !ReadOnce(modelMode, 13, &ahead)) break;
        if (text != ahead) {
            std::fprintf(stderr, "the read ahead differs from the text:\n%s\n----\n%s\n", text.c_str(), ahead.c_str());
            __builtin_trap();
        }
    }
    FuzzFrame_RemoveFiles();
    return 0;
}
