// welkservice: the console queue server. It reads "Welk.ini" beside its program file and runs the
// queued jobs it finds in the queue folder until it is stopped.
#include "queue/queue_engine.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

static int ProgramMain(int argc, char** argv) { return Queue_ConsoleMain(argc, argv); }

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
