// Text dump of an RQL stream for developers, tests and the fuzz target: every event with its
// record's fields, the reader's skip reports and errors, in streaming or tree mode.
#pragma once

#include <cstdio>

class csr_RqlEvent;

enum : int {
    RQL_DUMP_TRACE = 1,  // value trace of the token reader
    RQL_DUMP_TREE = 2,   // read the whole tree, then walk it
};

// Reads the file with every record class registered and prints to out. Answers 0 when the
// stream was read to its end, else the reader's error flag.
int Rql_DumpFile(const char* path, int flags, FILE* out);
// Prints one record's fields, one a line, indented by depth.
void Rql_DumpRecord(const csr_RqlEvent* rec, int depth, FILE* out);
