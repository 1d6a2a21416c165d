// rqllisten: reads an RQL stream's parts and writes their faces as trimmed sheets, one assembly,
// to the output file. Exit status: 0 wrong argument count; 1 written with at least one sheet;
// 2 the input could not be used or no face was built; 3 the kernel did not start or the write failed.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "listener/lsn_driver.h"
#include "listener/lsn_sheet_builder.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

namespace {

constexpr size_t LSN_PATH_MAX = 259;

}  // namespace

static int ProgramMain(int argc, char** argv)
{
    if (argc != 4) return 0;
    for (int i = 1; i <= 2; ++i)
        if (std::strlen(argv[i]) > LSN_PATH_MAX || argv[i][0] == '\0') {
            std::printf("Path refused (empty or over %zu characters): %.40s...\n", LSN_PATH_MAX, argv[i]);
            return 2;
        }
    char* end = nullptr;
    errno = 0;
    const double scale = std::strtod(argv[3], &end);
    if (end == argv[3] || *end != '\0' || errno != 0 || !std::isfinite(scale) || !(scale > 0.0)) {
        std::printf("Scale factor refused (a positive number is needed): %s\n", argv[3]);
        return 2;
    }
    int status;
    {
        lsn_ParasolidBuilder builder;
        builder.setOutputName(argv[2]);
        int converted = LSN_CONVERT_FAILED;
        if (builder.isReady()) converted = lsn_ConvertStream(argv[1], &builder, 1, scale);
        const int written = builder.finish();
        if (written == LSN_NOT_WRITTEN) status = 3;
        else if (converted != LSN_CONVERT_OK || written == LSN_WROTE_EMPTY) status = 2;
        else status = 1;
    }
    std::fflush(stdout);
    return status;
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
