// Design-group records; an attribute reads its value by kind.
#include "listener/records/record_defs.h"

namespace {

void ReadDgValue(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err)
{
    int kind = rec->intAt(0);
    if (kind == 1) rec->readDouble(rd, err);
    else if (kind == 2) rec->readInt(rd, err);
    else if (kind == 3 || kind == 4) rec->readText(RQL_V_STRING, rd, err);
}

const RqlClassDesc DG_CLASSES[] = {
    RQL_GROUP(csr_dg_DesignGroupData, "DgPkg", 1701),
    RQL_REC(csr_dg_DesignGroup, "Dg", 1703, "i3 s"),
    RQL_HOOKED(csr_dg_DesignGroupAttr, "DgAttr", 1705, "csr_dg_DesignGroupAttr::csr_dg_DesignGroupAttr", "i s2 H",
               ReadDgValue),
};

}  // namespace

RqlClassList Rql_DgClasses() { return {DG_CLASSES, static_cast<int>(sizeof DG_CLASSES / sizeof DG_CLASSES[0])}; }
