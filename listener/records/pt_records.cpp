// Part records: the part package with its transform, and the group of parts.
#include "listener/records/record_defs.h"

namespace {

const RqlClassDesc PT_CLASSES[] = {
    RQL_GROUP_N(csr_pt_Parts, "Parts", 3091, "::csr_pt_Parts"),
    RQL_REC_N(csr_pt_PartData, "PtPkg", 3101, "::csr_pt_PartData", "s i2 s3 i s f6 X"),
};

}  // namespace

RqlClassList Rql_PtClasses() { return {PT_CLASSES, static_cast<int>(sizeof PT_CLASSES / sizeof PT_CLASSES[0])}; }
