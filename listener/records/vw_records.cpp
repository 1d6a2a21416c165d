// View records: entities, folders, instances, indicators, visible and changed lists, groups.
#include "listener/records/record_defs.h"

namespace {

// Describes the view records as a constant table, which Rql_VwClasses hands out for the class
// index. This element stays outside the table: its container reads it inline, so it has no tags
// and number -1, and the VwVsAn row points to it.
const RqlClassDesc VISIBLE =
    RQL_ELEMENT(csr_vw_ViewVisibleInstance, -1, -1, -1, "csr_vw_ViewVisibleInstance::csr_vw_ViewVisibleInstance", "i3");

const RqlClassDesc VW_CLASSES[] = {
    RQL_GROUP(csr_vw_ViewData, "VwPkg", 4501),
    RQL_REC(csr_vw_ViewEntity, "VwEnt", 4503, "s i3"),
    RQL_REC(csr_vw_ViewFolder, "VwFld", 4505, "s"),
    RQL_REC(csr_vw_ViewInstance, "VwInst", 4507, "i b s d14 b d"),
    RQL_GROUP(csr_vw_ViewIndicator, "VwInd", 4509),
    RQL_WITH_ELEMENTS(csr_vw_ViewVisible, "VwVsAn", 4511, "E", VISIBLE),
    RQL_GROUP(csr_vw_ViewChanged, "VwChAn", 4515),
    // A callback pair that no other class uses.
    {"csr_vw_ViewChangedInstance", "<VwChInst>", "</VwChInst>", 4517, 4523, 4524,
     "csr_vw_ViewChangedInstance::csr_vw_ViewChangedInstance", "i3", true, true, nullptr, nullptr, nullptr, nullptr},
    RQL_REC(csr_vw_ViewDG, "VwDG", 4519, "[i]"),
    RQL_REC(csr_vw_ViewComposite, "VwCmp", 4521, "[i]"),
};

}  // namespace

// The count comes from the array size, so a new row needs no change here.
RqlClassList Rql_VwClasses() { return {VW_CLASSES, static_cast<int>(sizeof VW_CLASSES / sizeof VW_CLASSES[0])}; }
