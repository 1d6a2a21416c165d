// welkservice: the console queue server. It reads "Welk.ini" beside its program file and runs the
// queued jobs it finds in the queue folder until it is stopped.
#include "queue/queue_engine.h"

int main(int argc, char** argv) { return Queue_ConsoleMain(argc, argv); }
