// Association and attribute records; the attribute set and symbol read their value by kind.
#include "listener/records/record_defs.h"

namespace {

void ReadAttrSet(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err)
{
    int kind = rec->intAt(0);
    if (kind == 7) {
        rec->readFloat(rd, err);
        if (!*err) rec->readFloat(rd, err);
    } else if (kind == 11 || kind == 14) rec->readFloat(rd, err);
    else if ((kind >= 1 && kind <= 6) || (kind >= 8 && kind <= 10) || kind == 12 || kind == 13) rec->readInt(rd, err);
}

void ReadAttrSymbol(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err)
{
    int kind = rec->intAt(0);
    if (kind == 1) rec->readFloat(rd, err);
    else if (kind >= 2 && kind <= 6) rec->readInt(rd, err);
}

const RqlClassDesc ASSOCIATION =
    RQL_ELEMENT(csr_assoc_AssociationInstance, 1603, 1603, 1603, "::csr_assoc_AssociationInstance", "i7");

const RqlClassDesc ASSOC_ATTR_CLASSES[] = {
    RQL_WITH_ELEMENTS(csr_assoc_AssociationData, "AssocPkg", 1601, "E", ASSOCIATION),
    ASSOCIATION,
    RQL_REC(csr_attr_Attr2dFrame, "Attr2dFrame", 3401, "f9"),
    {"csr_attr_AttrLibInfo", "<LibInfo>", "</LibInfo>", 3403, 3405, 3406, "csr_attr_AttrLibInfo::csr_attr_AttrLibInfo",
     "s3", true, true, nullptr, nullptr, nullptr, nullptr},
    {"csr_attr_AttrId", "<AtId>", "</AtId>", 3405, 3407, 3408, "csr_attr_AttrId::csr_attr_AttrId", "i s", true, true,
     nullptr, nullptr, nullptr, nullptr},
    {"csr_attr_AttrSet", "<AtSt>", "</AtSt>", 3407, 3409, 3409, "csr_attr_AttrSet::csr_attr_AttrSet", "i H", true, true,
     nullptr, nullptr, ReadAttrSet, nullptr},
    {"csr_attr_AttrSymbol", "<AtSym>", "</AtSym>", 3409, 3411, 3412, "csr_attr_AttrSymbol::csr_attr_AttrSymbol", "i H",
     true, true, nullptr, nullptr, ReadAttrSymbol, nullptr},
};

}  // namespace

RqlClassList Rql_AssocAttrClasses()
{
    return {ASSOC_ATTR_CLASSES, static_cast<int>(sizeof ASSOC_ATTR_CLASSES / sizeof ASSOC_ATTR_CLASSES[0])};
}
