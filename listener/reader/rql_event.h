// Record protocol of the RQL stream: the base record csr_RqlEvent (owns its children), the class
// descriptor that every record class of the library is built from (tags, numbers, fields in
// reading order, hooks for conditional reads), and the descriptor-driven record csr_RqlRecord.
#pragma once

#include <cstdint>

class csr_util_RqlReader;
class csr_util_DlimDb;

class csr_RqlEvent {
public:
    csr_RqlEvent() = default;
    virtual ~csr_RqlEvent();
    csr_RqlEvent(const csr_RqlEvent&) = delete;
    csr_RqlEvent& operator=(const csr_RqlEvent&) = delete;

    virtual void deleteChildren();
    virtual int getCbBeg() const { return 4001; }
    virtual int getCbEnd() const { return 4002; }
    virtual int getCnClass() const { return 4001; }
    virtual const char* getDlimBeg() const { return nullptr; }
    virtual const char* getDlimEnd() const { return nullptr; }
    virtual void preProcess(csr_util_RqlReader* rd, int flags, int* err);
    virtual void postProcess(csr_util_RqlReader* rd, int flags, int* err);

    int childCount = 0;
    csr_RqlEvent** children = nullptr;
};

// Field program of a record class, one token per field or group, separated by blanks:
//   i d f b s w t l k   int, double, float, bool, string, word, token, line, block; a number after
//                       the letter repeats it (i13 = thirteen ints)
//   X                   transform: an int form, then 0, 3 or 12 doubles over an identity/zero block
//   [i] [f3] [d] [s]    counted array: an int count, then count entries of that many values
//   E                   counted inline elements of the descriptor's element class
//   H                   the descriptor's hook (conditional reads)
//   n( ... )            the group in brackets n times
enum RqlValueKind : uint8_t {
    RQL_V_INT,
    RQL_V_DOUBLE,
    RQL_V_FLOAT,
    RQL_V_BOOL,
    RQL_V_STRING,
    RQL_V_WORD,
    RQL_V_TOKEN,
    RQL_V_LINE,
    RQL_V_BLOCK,
    RQL_V_XFORM,
    RQL_V_INTS,
    RQL_V_FLOATS,
    RQL_V_DOUBLES,
    RQL_V_STRINGS,
    RQL_V_BLOCKS,
    RQL_V_ELEMENTS
};

struct RqlValue {
    RqlValueKind kind;
    int32_t i;  // int, bool, transform form, array count
    float f;
    double d;
    char* s;      // heap string (malloc)
    void* block;  // heap block of the array kinds and transforms (malloc), or element pointers
    int32_t n;    // entries in block (values, not groups)
};

class csr_RqlRecord;
using RqlHook = void (*)(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err);

struct RqlClassDesc {
    const char* className;
    const char* begTag;  // null for classes without tags
    const char* endTag;
    int classNo;
    int cbBeg;
    int cbEnd;
    const char* errName;          // printed when the constructor fails
    const char* program;          // own fields
    bool prePost;                 // runs preProcess and postProcess
    bool children;                // reads children up to its end tag
    const char* baseProgram;      // fields of an intermediate base, read first (or null)
    const char* baseErrName;      // printed when the base's read fails
    RqlHook hook;                 // for H
    const RqlClassDesc* element;  // for E
};

// Class-wide values set by registration; before it, a class answers the base record's values.
struct RqlClassState {
    bool registered;
};

class csr_RqlRecord : public csr_RqlEvent {
public:
    csr_RqlRecord(const RqlClassDesc* desc, csr_util_RqlReader* rd, int* err);
    ~csr_RqlRecord() override;

    int getCbBeg() const override;
    int getCbEnd() const override;
    int getCnClass() const override;
    const char* getDlimBeg() const override;
    const char* getDlimEnd() const override;

    const RqlClassDesc* desc() const { return m_desc; }
    int valueCount() const { return m_count; }
    const RqlValue& value(int i) const { return m_values[i]; }
    // Typed access by field index; a field not read answers 0 or null.
    int intAt(int i) const;
    double doubleAt(int i) const;
    float floatAt(int i) const;
    const char* stringAt(int i) const;
    const double* doublesAt(int i) const;
    const int32_t* intsAt(int i) const;
    const float* floatsAt(int i) const;
    int countAt(int i) const;
    int elementCount(int i) const;
    const csr_RqlRecord* elementAt(int i, int k) const;

    // Reads used by the field program and the hooks: each appends one field.
    void readInt(csr_util_RqlReader* rd, int* err);
    void readDouble(csr_util_RqlReader* rd, int* err);
    void readFloat(csr_util_RqlReader* rd, int* err);
    void readBool(csr_util_RqlReader* rd, int* err);
    void readText(RqlValueKind kind, csr_util_RqlReader* rd, int* err);
    void readTransform(csr_util_RqlReader* rd, int* err);
    // An array of count x per values of one kind; count <= 0 reads nothing and keeps no block.
    void readArray(RqlValueKind kind, int64_t count, int per, csr_util_RqlReader* rd, int* err);
    void readElements(int count, csr_util_RqlReader* rd, int* err);
    // An array of count ints all set to one value read once (fans and strips).
    void readSharedInts(int count, csr_util_RqlReader* rd, int* err);
    // Appends a field holding no value (a conditional read that the stream left out).
    void addEmpty(RqlValueKind kind);
    // Copies the class-wide values into a database (registration routine).
    static void registerClass(const RqlClassDesc* desc, csr_util_DlimDb* db);
    static void resetRegistrations();

private:
    RqlValue& append(RqlValueKind kind);
    void runProgram(const char* prog, csr_util_RqlReader* rd, int* err);
    const char* runTokens(const char* p, const char* end, csr_util_RqlReader* rd, int* err);

    const RqlClassDesc* m_desc;
    RqlValue* m_values = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};

// Every class of the library, and the one looked up by class number (null when none).
int Rql_ClassCount();
const RqlClassDesc* Rql_ClassAt(int i);
const RqlClassDesc* Rql_FindClass(int classNo);
bool Rql_IsRegistered(const RqlClassDesc* desc);
