// nasdeck: writes a model file as a NASTRAN deck without the program's window, through the writer's
// one-go path (the choices of the Analysis Control dialog with their defaults). For tests, the
// benchmark and developer checks.
//   nasdeck MODEL DECK [dialect] [field-setting] [analysis-type]
// dialect: 0, 1, 13, 14, 22, 24, 26, 35 (default 0); field setting 0-3 (default 0); analysis type
// default 1 (static). Exit status 0 when the deck was written to its end, 1 on a usage or open
// error, 2 when the deck is incomplete or errors were reported.
#include <cstdio>
#include <cstdlib>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

bool ParseInt(const char* text, int32_t low, int32_t high, int32_t* out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < low || v > high) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int32_t dialect = 0, width = 0, type = 1;
    if (argc < 3 || argc > 6 || (argc > 3 && !ParseInt(argv[3], 0, 99, &dialect)) ||
        (argc > 4 && !ParseInt(argv[4], 0, 3, &width)) || (argc > 5 && !ParseInt(argv[5], 1, 21, &type))) {
        std::fprintf(stderr, "usage: nasdeck MODEL DECK [dialect] [field-setting 0-3] [analysis-type]\n");
        return 1;
    }
    Db_RegisterAllRecordSizes();
    Msg_SetConsoleEcho(false);
    DbCacheSettings settings;
    if (!ModelDirect_Open(argv[1], &settings)) {
        std::fprintf(stderr, "nasdeck: cannot open model %s\n", argv[1]);
        return 1;
    }
    const bool complete = Nas_WriteDeckFile(argv[2], type, dialect, width, 0, 0);
    const bool errors = Msg_ErrorsPrinted() > 0;
    ModelDirect_Close(false);
    if (!complete) {
        std::fprintf(stderr, "nasdeck: deck %s incomplete\n", argv[2]);
        return 2;
    }
    return errors ? 2 : 0;
}
