// Environment records (colour table, lights, state set-up, view points) and the export options.
#include "listener/records/record_defs.h"

namespace {

const RqlClassDesc ENV_CLASSES[] = {
    RQL_REC(csr_env_ColorTable, "Ct", 3501, "i"),
    RQL_REC(csr_env_ColorTableColor, "CtColor", 3503, "i2 f3"),
    RQL_GROUP(csr_env_LightData, "LtPkg", 3701),
    RQL_REC(csr_env_LightInstance, "LtInst", 3703, "i s i4 f"),
    RQL_GROUP_N(csr_env_StateSetup, "StateSetup", 3801, "csr_util_RqlReader::readBoolean"),
    RQL_GROUP(csr_env_ViewPointData, "VpPkg", 3901),
    RQL_REC(csr_env_ViewPointInstance, "VpInst", 3903, "i s f9 f4 i2 f"),
    RQL_REC(csr_EntityOutputOptions, "ExportOptPkg", 4601, "i4 s4 d4 d i26 f2 i75 s4 i6"),
};

}  // namespace

RqlClassList Rql_EnvClasses() { return {ENV_CLASSES, static_cast<int>(sizeof ENV_CLASSES / sizeof ENV_CLASSES[0])}; }
