// Fuzz target: a comma-separated table read into a new scratch model with two nodes and two
// elements, the first byte choosing the options (titles row, ID column, elemental, XYZ
// magnitudes). Every input must end its read without reading or writing past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/util/line_reader.h"
#include "fuzz/fuzz_frame.h"
#include "platform/win/win.h"
#include "results/output_csv.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    FuzzFrame_NameFiles("csv", "csv");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    if (!FuzzFrame_WriteInput(data + 1, size - 1)) return 0;
    if (!FuzzFrame_CreateModel([] { Txt_ResetReader(); })) return 0;
    for (int32_t type : {DBT_NODE, DBT_ELEMENT}) {
        std::vector<uint8_t> blank(static_cast<size_t>(Db_RecordSize(type)), 0);
        for (int32_t id = 1; id <= 2; id++) {
            int32_t i = id;
            Db_WriteBytes(type, i, blank.data(), 0);
        }
    }
    const uint8_t o = data[0];
    const OutCsvReadOptions options{
        (o & 1) != 0, (o & 2) != 0, false, (o & 8) != 0, (o & 4) != 0 ? DBT_ELEMENT : DBT_NODE, OUT_CSV_FIRST_VECTOR};
    Out_ReadCsvFile(g_file, &options, nullptr);
    FuzzFrame_End();
    return 0;
}
