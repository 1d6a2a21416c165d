// zub_OutpGetSet ... zub_OutpCreateVectorVectorSum: output sets (main set), vectors (in the set of
// their output set) and values (in the vector's data set). Reads write nothing on failure; writes
// need the output set and, for vector changes, the vector.
#include "automation/api_outp.h"

#include <cstring>
#include <string>

#include "automation/api_ids.h"
#include "automation/api_resolve.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/util/txt_format.h"
#include "results/output_cleanup.h"
#include "results/output_convert.h"
#include "results/output_derived.h"
#include "results/output_store.h"

namespace {

// Lets scripts read, create and change output sets, their vectors and the values in them.
// SetExists and ReadVector are the gates: a vector is reached only through an existing set, and a
// value only through the dataSet number in its vector's record. Changes work on a local copy of
// the record that is written back whole, through ChangeVector for flags and components. A script
// therefore creates the set first, then the vector, and only then puts data. Handlers answer -1
// for done and 0 for refused.
constexpr int32_t OUTP_COMPONENTS = 20;
// Conversion methods run from 0 to this number.
constexpr int32_t OUTP_METHOD_LAST = 4;
constexpr size_t OUTP_TITLE_IN = 159;  // characters of a title argument looked at

// The model test comes first: the lookup needs an open database, and the test also notes the cause
// that a refused call prints.
bool SetExists(int32_t set)
{
    return Api_ModelOpen() && Api_IdOk(set) && Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, set);
}

// Clears the record before reading, so a field the read does not fill is 0 and not whatever was on
// the caller's stack. When the set or the vector ID is refused, the record is left untouched.
bool ReadVector(int32_t set, int32_t vector, OutputVectorRecord* rec)
{
    if (!SetExists(set) || !Api_IdOk(vector)) return false;
    std::memset(rec, 0, sizeof *rec);
    return Out_ReadVector(set, vector, rec);
}

// A title argument: at most 159 characters, a trailing line end dropped, the record's 25 kept.
void TakeTitle(char (&dest)[OUTPUT_TITLE_CHARS + 1], const char* text)
{
    // strnlen stops at 159 characters even if the text runs on, and a null text counts as empty.
    // Line ends go before the cut to 25, so "Stress\r\n" is stored as "Stress".
    std::string t(text ? text : "", strnlen(text ? text : "", OUTP_TITLE_IN));
    while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.pop_back();
    Txt_CopyBounded(dest, t.c_str(), OUTPUT_TITLE_CHARS + 1);
}

// The length is bounded by the field, so a title that fills it without a terminating NUL is still
// copied correctly.
void SetText(std::string* out, const char* field, size_t size) { out->assign(field, strnlen(field, size)); }

// The casts in Long and Double check nothing. They rely on the signature table declaring the
// argument as a reference of that kind, which CallRow tests before the handler runs.
int32_t* Long(BasArg* a) { return static_cast<int32_t*>(a->ptr); }
double* Double(BasArg* a) { return static_cast<double*>(a->ptr); }

const char* GetSet(BasArg* a, double* result)
{
    // The title is emptied before any check, so a refused call never leaves an old title behind.
    // The numeric arguments keep their values in that case.
    a[4].str->clear();
    *result = 0;
    OutputSetRecord s;
    if (!SetExists(a[0].l) || !Out_ReadSet(a[0].l, &s)) return nullptr;
    *Long(&a[1]) = s.analysisType;
    *Long(&a[2]) = s.sourceCode;
    *Double(&a[3]) = s.value;
    SetText(a[4].str, s.title, sizeof s.title);
    *result = -1;
    return nullptr;
}

const char* GetVector(BasArg* a, double* result)
{
    a[4].str->clear();
    *result = 0;
    OutputVectorRecord v;
    if (!ReadVector(a[0].l, a[1].l, &v)) return nullptr;
    *Long(&a[2]) = v.outputType;
    *Long(&a[3]) = v.entityKind;
    SetText(a[4].str, v.title, sizeof v.title);
    *result = -1;
    return nullptr;
}

// The three flag reads differ only in the byte they look at.
template <uint8_t OutputVectorRecord::*Flag> const char* GetFlag(BasArg* a, double* result)
{
    *result = 0;
    // Any nonzero byte answers -1: a stored 3 reads the same as a stored 1.
    OutputVectorRecord v;
    if (!ReadVector(a[0].l, a[1].l, &v)) return nullptr;
    *Long(&a[2]) = v.*Flag != 0 ? -1 : 0;
    *result = -1;
    return nullptr;
}

// Copies the extremes and their IDs as they stand in the vector's record; the values themselves
// are not scanned here.
const char* GetMaxMin(BasArg* a, double* result)
{
    *result = 0;
    OutputVectorRecord v;
    if (!ReadVector(a[0].l, a[1].l, &v)) return nullptr;
    *Double(&a[2]) = v.absMax;
    *Double(&a[3]) = v.maxValue;
    *Double(&a[4]) = v.minValue;
    *Long(&a[5]) = v.maxId;
    *Long(&a[6]) = v.minId;
    *result = -1;
    return nullptr;
}

const char* GetComponent(BasArg* a, double* result)
{
    *result = 0;
    const int32_t index = a[2].l;
    OutputVectorRecord v;
    // The index is tested before the read because it goes straight into the component array: 0 to
    // 19 are accepted.
    if (index < 0 || index >= OUTP_COMPONENTS || !ReadVector(a[0].l, a[1].l, &v)) return nullptr;
    *Long(&a[3]) = v.component[index];
    *result = -1;
    return nullptr;
}

const char* GetData(BasArg* a, double* result)
{
    *result = 0;
    OutputVectorRecord v;
    float value = 0;
    // The order matters: v.dataSet means something only once ReadVector has succeeded. Values are
    // held as float and widened, so 0.1 comes back as about 0.10000000149.
    if (!ReadVector(a[0].l, a[1].l, &v) || !Api_IdOk(a[2].l) || !Out_GetValue(v.dataSet, a[2].l, &value))
        return nullptr;
    *Double(&a[3]) = value;
    *result = -1;
    return nullptr;
}

// Creates only: an ID already in use is refused, so an existing set is not overwritten. The two
// codes and the value come by reference, the title as text.
const char* OutpCreateSet(BasArg* a, double* result)
{
    *result = 0;
    const int32_t set = a[0].l;
    if (!Api_ModelOpen() || !Api_IdOk(set) || Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, set)) return nullptr;
    OutputSetRecord s;
    // The defaults go in first because the lines below set only four of the fields.
    Ent_InitRecord(DBT_OUTPUT_SET, &s);
    s.value = *Double(&a[3]);
    s.analysisType = *Long(&a[1]);
    s.sourceCode = *Long(&a[2]);
    TakeTitle(s.title, a[4].text);
    int32_t at = set;
    if (Db_Write(at, &s)) *result = -1;
    return nullptr;
}

const char* CreateVector(BasArg* a, double* result)
{
    *result = 0;
    const int32_t set = a[0].l, vector = a[1].l;
    if (!SetExists(set) || !Api_IdOk(vector) || Out_VectorExists(set, vector)) return nullptr;
    OutputVectorRecord v;
    Ent_InitRecord(DBT_OUTPUT_VECTOR, &v);
    v.outputType = a[2].l;
    v.entityKind = a[3].l;
    TakeTitle(v.title, a[4].text);
    v.calc = 1;
    v.centroid = 1;
    // The vector gets a data set of its own for its values. 0 means none was to be had, and then
    // no vector is written.
    v.dataSet = Out_NextDataSet();
    if (v.dataSet != 0 && Out_WriteVector(set, vector, &v)) *result = -1;
    return nullptr;
}

// Reads the vector, lets change() alter it (false refuses) and writes it back.
template <typename Change> void ChangeVector(BasArg* a, double* result, Change change)
{
    *result = 0;
    OutputVectorRecord v;
    // The change is made on the copy, so when it refuses, the stored vector stays as it was.
    if (!ReadVector(a[0].l, a[1].l, &v) || !change(&v)) return;
    if (Out_WriteVector(a[0].l, a[1].l, &v)) *result = -1;
}

const char* SetComponentFlag(BasArg* a, double* result)
{
    const int32_t flag = a[2].l;
    ChangeVector(a, result, [flag](OutputVectorRecord* v) {
        // Checked before the value is narrowed to a byte; otherwise 257 would be stored as 1.
        if (flag < COMP_LAYOUT_NONE || flag > COMP_LAYOUT_END_PAIR_KEEP) return false;
        v->compLayout = (uint8_t)flag;
        return true;
    });
    return nullptr;
}

// The member pointer picks the byte to set. Any nonzero argument is stored as 1, so a script's -1
// does not become 255.
template <uint8_t OutputVectorRecord::*Flag> const char* SetFlag(BasArg* a, double* result)
{
    const uint8_t flag = a[2].l != 0 ? 1 : 0;
    ChangeVector(a, result, [flag](OutputVectorRecord* v) {
        v->*Flag = flag;
        return true;
    });
    return nullptr;
}

// Only the index is checked. The component number is stored as given, so links may be set before
// the vectors they name are created.
const char* SetComponent(BasArg* a, double* result)
{
    const int32_t index = a[2].l, component = a[3].l;
    ChangeVector(a, result, [index, component](OutputVectorRecord* v) {
        if (index < 0 || index >= OUTP_COMPONENTS) return false;
        v->component[index] = component;
        return true;
    });
    return nullptr;
}

const char* PutData(BasArg* a, double* result)
{
    *result = 0;
    OutputVectorRecord v;
    if (!ReadVector(a[0].l, a[1].l, &v) || !Api_IdOk(a[2].l)) return nullptr;
    const double value = a[3].d;
    // Writes a range of one value. The vector's record serves only to find the data set and is not
    // written back here.
    if (Out_PutValueRange(1, a[2].l, v.dataSet, &value)) *result = -1;
    return nullptr;
}

// The first vector ID of the set at or above 300000 that is not in use.
int32_t FirstFreeConvertedId(int32_t set)
{
    // With 300000 and 300001 in use the answer is 300002. The scan ends at ID_MAX, which is
    // returned without being tested.
    int32_t id = OUT_ID_FIRST_FREE;
    while (id < ID_MAX && Out_VectorExists(set, id)) id++;
    return id;
}

typedef bool (*ConvertFn)(bool, int32_t, int32_t, int32_t, OutputVectorRecord*, int32_t);

// Shared by both directions; they differ in the kind of vector they accept and the function they
// call. A group above 0 must exist, and any other number is passed on as 0.
void Convert(BasArg* a, double* result, int32_t sourceKind, ConvertFn convert)
{
    *result = 0;
    const int32_t set = a[0].l, vector = a[1].l, group = a[2].l, method = a[3].l;
    if (!SetExists(set)) return;
    if (group > 0 && !Db_RecordExists(DBT_GROUP, SET_MAIN, group)) return;
    if (method < 0 || method > OUTP_METHOD_LAST) return;
    OutputVectorRecord v;
    if (!ReadVector(set, vector, &v) || v.entityKind != sourceKind) return;
    *Long(&a[4]) = FirstFreeConvertedId(set);
    // a[4] was filled before this call because the scan skips IDs in use and would step past a
    // vector made in the meantime. It stays set if the conversion fails.
    if (convert(true, set, vector, group > 0 ? group : 0, &v, method)) *result = -1;
}

const char* ConvElemToNodal(BasArg* a, double* result)
{
    Convert(a, result, OUT_KIND_ELEMENTAL, Out_ConvertElementalToNodal);
    return nullptr;
}

const char* ConvNodalToElem(BasArg* a, double* result)
{
    Convert(a, result, OUT_KIND_NODAL, Out_ConvertNodalToElemental);
    return nullptr;
}

const char* VectorFinish(BasArg* a, double* result)
{
    *result = 0;
    OutputVectorRecord v;
    if (!ReadVector(a[0].l, a[1].l, &v)) return nullptr;
    if (Out_FinishVector(a[0].l, a[1].l, true, &v)) *result = -1;
    return nullptr;
}

// Makes a vector from up to three components and then links both ways. Unlike CreateVector, it
// does not refuse a target ID already in use.
const char* VectorSum(BasArg* a, double* result)
{
    *result = 0;
    const int32_t set = a[0].l, vector = a[1].l;
    const int32_t xyz[3] = {a[2].l, a[3].l, a[4].l};
    if (!SetExists(set) || !Api_IdOk(vector)) return nullptr;
    // 0 stands for a direction without a component, so three zeros leave nothing to combine.
    if (xyz[0] == 0 && xyz[1] == 0 && xyz[2] == 0) return nullptr;
    for (int32_t c : xyz)
        if (c > 0 && !Out_VectorExists(set, c)) return nullptr;
    char title[OUTPUT_TITLE_CHARS + 1];
    TakeTitle(title, a[7].text);
    OutWorkTable table;
    Out_AllocWorkTable(&table);
    Out_ComputeMagnitudeVector(set, a[6].l, a[5].l, vector, xyz[0], xyz[1], xyz[2], title, &table);
    Out_FreeWorkTable(&table);
    const int32_t links[8] = {xyz[0], xyz[1], xyz[2], 0, 0, 0, 0, 0};
    // With components 11, 0 and 13 the new vector gets the links 11, 0, 13. The loop below then
    // gives vector 11 a -1 in the first place and vector 13 a -1 in the third, so each component
    // records its own direction.
    Out_LinkComponents(COMP_LAYOUT_FAMILY, set, 0, vector, links);
    for (int32_t k = 0; k < 3; ++k) {
        if (xyz[k] <= 0) continue;
        int32_t own[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        own[k] = -1;
        Out_LinkComponents(COMP_LAYOUT_FAMILY, set, 0, xyz[k], own);
    }
    *result = -1;
    return nullptr;
}

}  // namespace

void Api_InstallOutp()
{
    Api_SetHandler("OutpGetSet", GetSet);
    Api_SetHandler("OutpGetVector", GetVector);
    Api_SetHandler("OutpGetVectorComponentFlag", GetFlag<&OutputVectorRecord::compLayout>);
    Api_SetHandler("OutpGetVectorCalcFlag", GetFlag<&OutputVectorRecord::calc>);
    Api_SetHandler("OutpGetVectorCentroidalFlag", GetFlag<&OutputVectorRecord::centroid>);
    Api_SetHandler("OutpGetVectorMaxMinData", GetMaxMin);
    Api_SetHandler("OutpGetVectorComponent", GetComponent);
    Api_SetHandler("OutpGetData", GetData);
    Api_SetHandler("OutpCreateSet", OutpCreateSet);
    Api_SetHandler("OutpCreateVector", CreateVector);
    Api_SetHandler("OutpSetVectorComponentFlag", SetComponentFlag);
    Api_SetHandler("OutpSetVectorCalcFlag", SetFlag<&OutputVectorRecord::calc>);
    Api_SetHandler("OutpSetVectorCentroidalFlag", SetFlag<&OutputVectorRecord::centroid>);
    Api_SetHandler("OutpSetVectorComponent", SetComponent);
    Api_SetHandler("OutpPutData", PutData);
    Api_SetHandler("OutpConvElemToNodal", ConvElemToNodal);
    Api_SetHandler("OutpConvNodalToElem", ConvNodalToElem);
    Api_SetHandler("OutpVectorFinish", VectorFinish);
    Api_SetHandler("OutpCreateVectorVectorSum", VectorSum);
}
