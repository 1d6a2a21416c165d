// User-attribute records: the value is read by its type.
#include "listener/records/record_defs.h"

#include <cstdio>

namespace {

// Reads a user attribute, whose value has no fixed layout. The field program takes two integers
// and a string, then its H step runs this hook, which picks the reader from value 1, the second
// integer.
void ReadUserValue(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err)
{
    switch (rec->intAt(1)) {
    case 0: rec->readInt(rd, err); break;
    case 1: rec->readText(RQL_V_STRING, rd, err); break;
    case 2: rec->readDouble(rd, err); break;
    case 3: {
        // The count stands before the blocks in the stream; after a failed read it must not size
        // the array.
        int count = rd->readInt(err);
        if (!*err) rec->readArray(RQL_V_BLOCKS, count, 1, rd, err);
        break;
    }
    default: std::fprintf(Rql_Out(), "UserAttr: Unknown attribute type"); break;
    }
}

const RqlClassDesc UA_CLASSES[] = {
    RQL_GROUP(csr_ua_UserAttrData, "UaPkg", 3001),
    RQL_HOOKED(csr_ua_UserAttr, "UaInst", 3003, "csr_ua_UserAttr::csr_ua_UserAttr", "i i s H", ReadUserValue),
};

}  // namespace

RqlClassList Rql_UaClasses() { return {UA_CLASSES, static_cast<int>(sizeof UA_CLASSES / sizeof UA_CLASSES[0])}; }
