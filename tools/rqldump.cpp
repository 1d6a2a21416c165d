// rqldump [--trace] [--tree] FILE: prints the events, fields, skip reports and errors of an RQL
// stream. Exit status 0 when the stream was read to its end, 1 otherwise, 2 on a wrong command line.
#include <cstdio>
#include <cstring>

#include "listener/reader/rql_dump.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

static int ProgramMain(int argc, char** argv)
{
    int flags = 0;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) flags |= RQL_DUMP_TRACE;
        else if (std::strcmp(argv[i], "--tree") == 0) flags |= RQL_DUMP_TREE;
        else if (!path && argv[i][0] != '-') path = argv[i];
        else path = nullptr, i = argc;
    }
    if (!path) {
        std::fprintf(stderr, "usage: rqldump [--trace] [--tree] FILE\n");
        return 2;
    }
    return Rql_DumpFile(path, flags, stdout) == 0 ? 0 : 1;
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
