// Appearance, normal, point and auxiliary-attribute records of a node.
#include "listener/records/record_defs.h"

namespace {

// After four ints come the four counts (values 4 to 7), then the four lists in that order.
void ReadAuxLists(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err)
{
    static const RqlValueKind KINDS[4] = {RQL_V_STRINGS, RQL_V_INTS, RQL_V_FLOATS, RQL_V_DOUBLES};
    for (int k = 0; k < 4 && !*err; ++k) rec->readArray(KINDS[k], rec->intAt(4 + k), 1, rd, err);
}

const RqlClassDesc NL_APPEARANCE_CLASSES[] = {
    RQL_REC(csr_nl_FaceAppearances, "FaApps", 2907, "i"),
    RQL_REC(csr_nl_FaceAppearance, "FaApp", 2909, "i3 f4"),
    RQL_REC(csr_nl_Normal3fs, "Normalfs", 2905, "[f3]"),
    RQL_REC(csr_nl_Point3fs, "Point3fs", 2903, "[f3]"),
    RQL_REC(csr_nl_auxattr_AuxAttrType, "AuxAttrType", 4401, "i"),
    RQL_HOOKED(csr_nl_auxattr_AuxAttrEntity, "AuxAttrEntity", 4403,
               "csr_nl_auxattr_AuxAttrEntity::csr_nl_auxattr_AuxAttrEntity", "i4 i4 H", ReadAuxLists),
};

}  // namespace

RqlClassList Rql_NlAppearanceClasses()
{
    return {NL_APPEARANCE_CLASSES, static_cast<int>(sizeof NL_APPEARANCE_CLASSES / sizeof NL_APPEARANCE_CLASSES[0])};
}
