// Fuzz target: the Lumbra results reader over arbitrary text written to a temporary file and read
// as a displacement, element or nodal results file (chosen by the first byte) into a new scratch
// model of four nodes. Every input must end its read in bounded time without reading or writing
// past a buffer; a refused file must leave no output set behind.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "fuzz/fuzz_frame.h"
#include "interfaces/lumbra/lumbra_results.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("lmbres", "res");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const int32_t kind = data[0] % LMB_RESULTS_KINDS;
    if (!FuzzFrame_WriteInput(data + 1, size - 1)) return 0;
    if (!FuzzFrame_CreateModel()) return 0;
    for (int32_t id = 1; id <= 4; id++) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = id;
        Db_WriteBytes(DBT_NODE, id, &n, 0, SET_MAIN);
    }
    int32_t set = 0;
    const bool read = Lmb_ReadResultsFile(kind, g_file, &set);
    if (!read && set == 0 && Db_CountRecords(DBT_OUTPUT_SET) != 0) std::abort();
    FuzzFrame_End();
    return 0;
}
