// Base record and the descriptor-driven record: field programs, hooks, ownership.
#include "listener/reader/rql_event.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "listener/reader/dlim_db.h"
#include "listener/reader/rql_reader.h"

namespace {

std::unordered_set<const RqlClassDesc*>& Registered()
{
    static std::unordered_set<const RqlClassDesc*> set;
    return set;
}

RqlValueKind KindOfLetter(char c)
{
    switch (c) {
    case 'i': return RQL_V_INT;
    case 'd': return RQL_V_DOUBLE;
    case 'f': return RQL_V_FLOAT;
    case 'b': return RQL_V_BOOL;
    case 's': return RQL_V_STRING;
    case 'w': return RQL_V_WORD;
    case 't': return RQL_V_TOKEN;
    case 'l': return RQL_V_LINE;
    default: return RQL_V_BLOCK;
    }
}

int Number(const char*& p, int dflt)
{
    if (*p < '0' || *p > '9') return dflt;
    int n = 0;
    while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
    return n;
}

// The bracket that closes the group opened just before p.
const char* GroupEnd(const char* p)
{
    int depth = 1;
    for (; *p; ++p) {
        if (*p == '(') ++depth;
        else if (*p == ')' && --depth == 0) return p;
    }
    return p;
}

}  // namespace

csr_RqlEvent::~csr_RqlEvent() { deleteChildren(); }

void csr_RqlEvent::deleteChildren()
{
    if (!children) return;
    for (int i = 0; i < childCount; ++i) delete children[i];
    std::free(children);
    children = nullptr;
    childCount = 0;
}

void csr_RqlEvent::preProcess(csr_util_RqlReader* rd, int flags, int* err)
{
    *err = 0;
    if (flags & 1) return;
    char* s = rd->readString(err);
    std::free(s);
    if (*err) {
        *err = 1;
        Rql_ReportError(1, "csr_RqlEvent::preProcess");
    }
}

void csr_RqlEvent::postProcess(csr_util_RqlReader* rd, int flags, int* err)
{
    *err = 0;
    if (flags & 1) return;
    char* s = rd->readString(err);
    std::free(s);
    if (*err) {
        *err = 1;
        Rql_ReportError(1, "csr_RqlEvent::postProcess");
    }
}

void csr_RqlRecord::registerClass(const RqlClassDesc* desc, csr_util_DlimDb* db)
{
    Registered().insert(desc);
    db->registerTags(desc->begTag, desc->endTag, desc->cbBeg, desc->cbEnd, desc->classNo);
}

void csr_RqlRecord::resetRegistrations() { Registered().clear(); }

bool Rql_IsRegistered(const RqlClassDesc* desc) { return Registered().count(desc) != 0; }

int csr_RqlRecord::getCbBeg() const { return Rql_IsRegistered(m_desc) ? m_desc->cbBeg : 4001; }

int csr_RqlRecord::getCbEnd() const { return Rql_IsRegistered(m_desc) ? m_desc->cbEnd : 4002; }

int csr_RqlRecord::getCnClass() const { return Rql_IsRegistered(m_desc) ? m_desc->classNo : 4001; }

const char* csr_RqlRecord::getDlimBeg() const { return Rql_IsRegistered(m_desc) ? m_desc->begTag : nullptr; }

const char* csr_RqlRecord::getDlimEnd() const { return Rql_IsRegistered(m_desc) ? m_desc->endTag : nullptr; }

csr_RqlRecord::csr_RqlRecord(const RqlClassDesc* desc, csr_util_RqlReader* rd, int* err) : m_desc(desc)
{
    *err = 0;
    int pre = 0;
    int post = 0;
    auto fail = [&]() {
        *err = 1;
        Rql_ReportError(1, m_desc->errName);
    };
    if (desc->prePost) {
        rd->getProcessFlags(desc->classNo, &pre, &post);
        preProcess(rd, pre, err);
        if (*err) {
            fail();
            return;
        }
    }
    if (desc->baseProgram) {
        runProgram(desc->baseProgram, rd, err);
        if (*err) {
            Rql_ReportError(1, desc->baseErrName);
            fail();
            return;
        }
    }
    if (desc->program) {
        runProgram(desc->program, rd, err);
        if (*err) {
            fail();
            return;
        }
    }
    if (desc->prePost) {
        postProcess(rd, post, err);
        if (*err) {
            fail();
            return;
        }
    }
    if (desc->children) {
        int n = 0;
        csr_RqlEvent** kids = rd->readChildren(desc->begTag, desc->endTag, &n, err);
        if (*err) {
            fail();
            return;
        }
        if (kids) {
            children = kids;
            childCount = n;
        }
    }
}

csr_RqlRecord::~csr_RqlRecord()
{
    for (int i = 0; i < m_count; ++i) {
        RqlValue& v = m_values[i];
        std::free(v.s);
        if ((v.kind == RQL_V_STRINGS || v.kind == RQL_V_BLOCKS) && v.block) {
            char** strings = static_cast<char**>(v.block);
            for (int k = 0; k < v.n; ++k) std::free(strings[k]);
        } else if (v.kind == RQL_V_ELEMENTS && v.block) {
            csr_RqlEvent** elems = static_cast<csr_RqlEvent**>(v.block);
            for (int k = 0; k < v.n; ++k) delete elems[k];
        }
        std::free(v.block);
    }
    std::free(m_values);
}

RqlValue& csr_RqlRecord::append(RqlValueKind kind)
{
    if (m_count == m_capacity) {
        int grown = m_capacity ? m_capacity * 2 : 8;
        auto* next = static_cast<RqlValue*>(std::realloc(m_values, sizeof(RqlValue) * static_cast<size_t>(grown)));
        if (!next) std::abort();
        m_values = next;
        m_capacity = grown;
    }
    RqlValue& v = m_values[m_count++];
    std::memset(&v, 0, sizeof v);
    v.kind = kind;
    return v;
}

void csr_RqlRecord::addEmpty(RqlValueKind kind) { append(kind); }

void csr_RqlRecord::readInt(csr_util_RqlReader* rd, int* err)
{
    int x = rd->readInt(err);
    if (!*err) append(RQL_V_INT).i = x;
}

void csr_RqlRecord::readDouble(csr_util_RqlReader* rd, int* err)
{
    double x = rd->readDouble(err);
    if (!*err) append(RQL_V_DOUBLE).d = x;
}

void csr_RqlRecord::readFloat(csr_util_RqlReader* rd, int* err)
{
    float x = rd->readFloat(err);
    if (!*err) append(RQL_V_FLOAT).f = x;
}

void csr_RqlRecord::readBool(csr_util_RqlReader* rd, int* err)
{
    int x = rd->readBoolean(err);
    if (!*err) append(RQL_V_BOOL).i = x;
}

void csr_RqlRecord::readText(RqlValueKind kind, csr_util_RqlReader* rd, int* err)
{
    char* s = nullptr;
    switch (kind) {
    case RQL_V_WORD: s = rd->readWord(err); break;
    case RQL_V_TOKEN: s = rd->readToken(err); break;
    case RQL_V_LINE: s = rd->readLine(err); break;
    case RQL_V_BLOCK: s = rd->readBlock(err); break;
    default: s = rd->readString(err); break;
    }
    if (!*err) append(kind).s = s;
    else std::free(s);
}

void csr_RqlRecord::readTransform(csr_util_RqlReader* rd, int* err)
{
    int form = rd->readInt(err);
    if (*err) return;
    RqlValue& v = append(RQL_V_XFORM);
    v.i = form;
    auto* m = static_cast<double*>(std::calloc(12, sizeof(double)));
    if (!m) std::abort();
    v.block = m;
    v.n = 12;
    if (form == 0 || form == 1) m[0] = m[4] = m[8] = 1.0;
    int first = form == 0 ? 12 : form == 1 ? 9 : 0;
    for (int k = first; k < 12; ++k) {
        double x = rd->readDouble(err);
        if (*err) return;
        m[k] = x;
    }
}

void csr_RqlRecord::readArray(RqlValueKind kind, int64_t count, int per, csr_util_RqlReader* rd, int* err)
{
    *err = 0;
    RqlValue& v0 = append(kind);
    v0.i = count > INT32_MAX ? INT32_MAX : count < INT32_MIN ? INT32_MIN : static_cast<int32_t>(count);
    if (count <= 0 || per <= 0) return;
    int64_t values = count > INT64_MAX / per ? INT64_MAX : count * per;
    if (!rd->checkCount(values, err)) return;
    size_t size = kind == RQL_V_INTS      ? sizeof(int32_t)
                  : kind == RQL_V_FLOATS  ? sizeof(float)
                  : kind == RQL_V_DOUBLES ? sizeof(double)
                                          : sizeof(char*);
    void* block = std::calloc(static_cast<size_t>(values), size);
    if (!block) {
        *err = 9;
        return;
    }
    int index = m_count - 1;
    m_values[index].block = block;
    m_values[index].n = static_cast<int32_t>(values);
    for (int64_t k = 0; k < values; ++k) {
        switch (kind) {
        case RQL_V_INTS: static_cast<int32_t*>(block)[k] = rd->readInt(err); break;
        case RQL_V_FLOATS: static_cast<float*>(block)[k] = rd->readFloat(err); break;
        case RQL_V_DOUBLES: static_cast<double*>(block)[k] = rd->readDouble(err); break;
        case RQL_V_BLOCKS: static_cast<char**>(block)[k] = rd->readBlock(err); break;
        default: static_cast<char**>(block)[k] = rd->readString(err); break;
        }
        if (*err) return;
    }
}

void csr_RqlRecord::readSharedInts(int count, csr_util_RqlReader* rd, int* err)
{
    int x = rd->readInt(err);
    if (*err) return;
    RqlValue& v = append(RQL_V_INTS);
    v.i = count;
    if (count <= 0) return;
    auto* block = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * static_cast<size_t>(count)));
    if (!block) {
        *err = 9;
        return;
    }
    for (int k = 0; k < count; ++k) block[k] = x;
    v.block = block;
    v.n = count;
}

void csr_RqlRecord::readElements(int count, csr_util_RqlReader* rd, int* err)
{
    *err = 0;
    RqlValue& v0 = append(RQL_V_ELEMENTS);
    v0.i = count;
    if (count <= 0 || !m_desc->element) return;
    if (!rd->checkCount(count, err)) return;
    auto** block = static_cast<csr_RqlEvent**>(std::calloc(static_cast<size_t>(count), sizeof(csr_RqlEvent*)));
    if (!block) {
        *err = 9;
        return;
    }
    int index = m_count - 1;
    m_values[index].block = block;
    m_values[index].n = count;
    for (int k = 0; k < count; ++k) {
        block[k] = new csr_RqlRecord(m_desc->element, rd, err);
        if (*err) return;
    }
}

void csr_RqlRecord::runProgram(const char* prog, csr_util_RqlReader* rd, int* err)
{
    runTokens(prog, prog + std::strlen(prog), rd, err);
}

const char* csr_RqlRecord::runTokens(const char* p, const char* end, csr_util_RqlReader* rd, int* err)
{
    *err = 0;
    while (p < end && !*err) {
        char c = *p;
        if (c == ' ') {
            ++p;
            continue;
        }
        if (c >= '0' && c <= '9') {
            int times = Number(p, 1);
            if (*p != '(') std::abort();  // malformed program: a fault of the class table
            const char* close = GroupEnd(p + 1);
            for (int k = 0; k < times && !*err; ++k) runTokens(p + 1, close, rd, err);
            p = close + 1;
            continue;
        }
        if (c == 'X') {
            ++p;
            readTransform(rd, err);
            continue;
        }
        if (c == 'H') {
            ++p;
            if (m_desc->hook) m_desc->hook(this, rd, err);
            continue;
        }
        if (c == 'E') {
            ++p;
            int count = rd->readInt(err);
            if (!*err) readElements(count, rd, err);
            continue;
        }
        if (c == '[') {
            char t = p[1];
            p += 2;
            int per = Number(p, 1);
            ++p;  // ']'
            int count = rd->readInt(err);
            if (*err) continue;
            RqlValueKind kind = t == 'i'   ? RQL_V_INTS
                                : t == 'f' ? RQL_V_FLOATS
                                : t == 'd' ? RQL_V_DOUBLES
                                           : RQL_V_STRINGS;
            readArray(kind, count, per, rd, err);
            continue;
        }
        ++p;
        int times = Number(p, 1);
        for (int k = 0; k < times && !*err; ++k) {
            switch (c) {
            case 'i': readInt(rd, err); break;
            case 'd': readDouble(rd, err); break;
            case 'f': readFloat(rd, err); break;
            case 'b': readBool(rd, err); break;
            default: readText(KindOfLetter(c), rd, err); break;
            }
        }
    }
    return p;
}

int csr_RqlRecord::intAt(int i) const { return i >= 0 && i < m_count ? m_values[i].i : 0; }

double csr_RqlRecord::doubleAt(int i) const { return i >= 0 && i < m_count ? m_values[i].d : 0.0; }

float csr_RqlRecord::floatAt(int i) const { return i >= 0 && i < m_count ? m_values[i].f : 0.0f; }

const char* csr_RqlRecord::stringAt(int i) const { return i >= 0 && i < m_count ? m_values[i].s : nullptr; }

const double* csr_RqlRecord::doublesAt(int i) const
{
    return i >= 0 && i < m_count ? static_cast<const double*>(m_values[i].block) : nullptr;
}

const int32_t* csr_RqlRecord::intsAt(int i) const
{
    return i >= 0 && i < m_count ? static_cast<const int32_t*>(m_values[i].block) : nullptr;
}

const float* csr_RqlRecord::floatsAt(int i) const
{
    return i >= 0 && i < m_count ? static_cast<const float*>(m_values[i].block) : nullptr;
}

int csr_RqlRecord::countAt(int i) const { return i >= 0 && i < m_count ? m_values[i].i : 0; }

int csr_RqlRecord::elementCount(int i) const
{
    return i >= 0 && i < m_count && m_values[i].kind == RQL_V_ELEMENTS ? m_values[i].n : 0;
}

const csr_RqlRecord* csr_RqlRecord::elementAt(int i, int k) const
{
    if (elementCount(i) <= k || k < 0) return nullptr;
    return static_cast<const csr_RqlRecord*>(static_cast<csr_RqlEvent**>(m_values[i].block)[k]);
}
