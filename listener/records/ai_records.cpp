// Auxiliary-information records: packages, entities and the attribute records on their two bases.
#include "listener/records/record_defs.h"

namespace {

const char* GENERAL = "s i11 d9";
const char* GENERAL_NAME = "csr_ai_AuxInfoGeneral::readData";
const char* RFGM = "s";
const char* RFGM_NAME = "csr_ai_AuxInfoRfGm::readData";

// Note: after the common header (21 values) come int x2, selector, int, double, int, double, count.
void ReadNote(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err)
{
    int selector = rec->intAt(23);
    int count = rec->intAt(28);
    if (selector == 1) {
        rec->readText(RQL_V_STRING, rd, err);
        for (int k = 0; k < 2 && !*err; ++k) rec->readInt(rd, err);
        if (*err) return;
    }
    if (count > 0) {
        rec->readArray(RQL_V_STRINGS, count, 1, rd, err);
        for (int k = 0; k < 2 && !*err; ++k) rec->readInt(rd, err);
    }
}

const RqlClassDesc AI_CLASSES[] = {
    RQL_GROUP_N(csr_ai_AuxInfoData, "AiPkg", 1801, "csr_util_RqlReader::readBoolean"),
    RQL_REC(csr_ai_AuxInfoEntity, "Ai", 1803, "i2"),
    RQL_GROUP(csr_ai_AuxInfoGraphics, "AiGr", 1805),
    RQL_REC(csr_ai_AuxInfoSub, "AiSub", 1807, "i"),
    RQL_REC(csr_ai_AuxInfoCS, "AiAttrCs", 1903, "s"),
    RQL_BASED(csr_ai_AuxInfoDFS, "AiAttrDfs", 1905, GENERAL, GENERAL_NAME, "i s i2"),
    RQL_BASED(csr_ai_AuxInfoDT, "AiAttrDt", 1907, GENERAL, GENERAL_NAME, "i2 s i4 d i"),
    RQL_BASED(csr_ai_AuxInfoDim, "AiAttrDim", 1909, GENERAL, GENERAL_NAME, "i6 s i2 s i3 d i d2 i8 s i3 d6 i10"),
    RQL_BASED(csr_ai_AuxInfoFCF, "AiAttrFcf", 1911, GENERAL, GENERAL_NAME, "i3 2(s i5 s i5 6(s i2) i7) d i d3 i2"),
    RQL_BASED(csr_ai_AuxInfoLW, "AiAttrLw", 1913, GENERAL, GENERAL_NAME, "i 6(s i2) i7 3(s i2) i3 5(s i2)"),
    {"csr_ai_AuxInfoLoc", "<AiAttrLoc>", "</AiAttrLoc>", 1915, 1915, 1916, "csr_util_RqlReader::readBoolean",
     "i4 i5 s i2 s i2 5(s i2) i2 d12 i", true, true, GENERAL, GENERAL_NAME, nullptr, nullptr},
    RQL_BASED(csr_ai_AuxInfoMP, "AiAttrMp", 1917, GENERAL, GENERAL_NAME, "s i2 5(s i2) d9 i"),
    {"csr_ai_AuxInfoNote", "<AiAttrNote>", "</AiAttrNote>", 1919, 1919, 1920, "csr_ai_AuxInfoNote::csr_ai_AuxInfoNote",
     "i2 i i d i d i H", true, true, GENERAL, GENERAL_NAME, ReadNote, nullptr},
    RQL_BASED(csr_ai_AuxInfoRfAx, "AiAttrRfAx", 1921, RFGM, RFGM_NAME, nullptr),
    RQL_BASED(csr_ai_AuxInfoRfCv, "AiAttrRfCv", 1923, RFGM, RFGM_NAME, nullptr),
    RQL_BASED(csr_ai_AuxInfoRfPl, "AiAttrRfPl", 1925, RFGM, RFGM_NAME, nullptr),
    RQL_BASED(csr_ai_AuxInfoRfPt, "AiAttrRfPt", 1927, RFGM, RFGM_NAME, nullptr),
    RQL_BASED(csr_ai_AuxInfoRfPtSe, "AiAttrRfPtSe", 1929, RFGM, RFGM_NAME, nullptr),
    RQL_BASED(csr_ai_AuxInfoSF, "AiAttrSf", 1931, GENERAL, GENERAL_NAME, "i4 d i2 d2 i d6 s i3 d3"),
    RQL_BASED(csr_ai_AuxInfoSW, "AiAttrSw", 1933, GENERAL, GENERAL_NAME, "i d i s i2 s i2 s i3 d9 i2 5(s i2) i"),
    RQL_GROUP(csr_ai_AuxInfoUnspecified, "AiAttrUnsp", 1935),
    RQL_REC(csr_ai_AuxInfoOwner, "Owner", 1937, "i"),
    // The reference-geometry base: always registered, never built.
    {"csr_ai_AuxInfoRfGm", "<AiAttrRfGm>", "</AiAttrRfGm>", 0, 0, 0, "csr_ai_AuxInfoRfGm::csr_ai_AuxInfoRfGm", nullptr,
     false, false, RFGM, RFGM_NAME, nullptr, nullptr},
};

}  // namespace

RqlClassList Rql_AiClasses() { return {AI_CLASSES, static_cast<int>(sizeof AI_CLASSES / sizeof AI_CLASSES[0])}; }
