// Assembly records: configurations with their orientation transforms, assemblies, sequences,
// bills of materials, hierarchy, features and harness geometry.
#include "listener/records/record_defs.h"

namespace {

const RqlClassDesc AS_CLASSES[] = {
    RQL_GROUP_N(csr_as_Assemblies, "Assemblies", 1091, "::csr_as_Assemblies"),
    RQL_REC_N(csr_as_AssemblyData, "AsPkg", 1101, "::csr_as_AssemblyData", "s i2 s3 i s"),
    RQL_GROUP_N(csr_as_AssemblyConfigurationData, "AsCfPkg", 1201, "::csr_as_AssemblyConfigurationData"),
    RQL_REC_N(csr_as_AssemblyConfiguration, "AsCf", 1203, "::csr_as_AssemblyConfiguration", "i2 s"),
    RQL_REC_N(csr_as_OrientationData, "AsCfXf", 1205, "::csr_as_OrientationData", "i"),
    RQL_REC_N(csr_as_OrientationInstance, "AsCfXfInst", 1207, "::csr_as_OrientationInstance", "i9 X"),
    RQL_GROUP_N(csr_as_AssemblySequenceData, "AsSqPkg", 1301, "::csr_as_AssemblySequenceData"),
    RQL_REC_N(csr_as_AssemblySequence, "AsSqInst", 1303, "::csr_as_AssemblySequence", "i s [i]"),
    RQL_REC_N(csr_as_BillOfMaterialsData, "AsBmPkg", 1401, "::csr_as_BillOfMaterialsData", "i"),
    RQL_REC_N(csr_as_BillOfMaterials, "AsBmInst", 1403, "::csr_as_BillOfMaterials", "i4 s i2 s4"),
    RQL_REC_N(csr_as_HierarchyData, "AsHi", 1501, "::csr_as_HierarchyData", "i"),
    RQL_REC_N(csr_as_HierarchyInstance, "AsHiIn", 1503, "::csr_as_HierarchyInstance", "i5 s i4 s2 i s3 i2 s"),
    RQL_GROUP_N(csr_as_AssemblyFeatures, "AsFeatures", 1581, "::csr_as_AssemblyFeatures"),
    RQL_GROUP_N(csr_as_AssemblyFeature, "AsFeat", 1583, "::csr_as_AssemblyFeature"),
    RQL_GROUP_N(csr_as_HarnessGeoms, "HarnessGeoms", 1591, "::csr_as_HarnessGeoms"),
    RQL_GROUP_N(csr_as_HarnessGeom, "HarnessGeom", 1593, "::csr_as_HarnessGeom"),
};

}  // namespace

RqlClassList Rql_AsClasses() { return {AS_CLASSES, static_cast<int>(sizeof AS_CLASSES / sizeof AS_CLASSES[0])}; }
