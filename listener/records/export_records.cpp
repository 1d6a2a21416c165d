// Root record of the stream: the export package.
#include "listener/records/record_defs.h"

namespace {

const RqlClassDesc EXPORT_CLASSES[] = {
    RQL_REC_N(csr_ExportData, "ExportPkg", 3601, "::csr_ExportData", "i s i s3 i s f6 X i3 d4 s3"),
};

}  // namespace

RqlClassList Rql_ExportClasses()
{
    return {EXPORT_CLASSES, static_cast<int>(sizeof EXPORT_CLASSES / sizeof EXPORT_CLASSES[0])};
}
