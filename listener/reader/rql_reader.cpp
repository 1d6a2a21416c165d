// Token reader: lexical layer, header, adapter choice, DTD, skips and child reads.
#include "listener/reader/rql_reader.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "listener/reader/dlim_db.h"
#include "listener/reader/rql_adapter.h"
#include "listener/reader/rql_event.h"

namespace {

FILE* g_out = nullptr;

bool IsSeparator(int c) { return c == ' ' || c == '\t' || c == '\n'; }

char* HeapCopy(const char* s, size_t n)
{
    char* p = static_cast<char*>(std::malloc(n + 1));
    if (!p) return nullptr;
    std::memcpy(p, s, n);
    p[n] = '\0';
    return p;
}

// atoi of a word of signs and digits, clamped to the int range instead of overflowing.
int ToInt(const char* s)
{
    long long v = std::strtoll(s, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool StartsNoCase(const char* s, const char* prefix)
{
    for (; *prefix; ++s, ++prefix)
        if (std::tolower(static_cast<unsigned char>(*s)) != *prefix) return false;
    return true;
}

}  // namespace

void Rql_SetOutput(FILE* out) { g_out = out; }

FILE* Rql_Out() { return g_out ? g_out : stdout; }

void Rql_ReportError(int code, const char* name) { std::fprintf(Rql_Out(), "Internal Error %d in %s\n", code, name); }

csr_util_RqlReader::csr_util_RqlReader(std::istream* in, int /*bufferSize*/, int adapterCount, csr_Listener** adapters,
                                       int streaming, int traceMode, int skipTrace, int* err)
    : m_streaming(streaming), m_skipTrace(skipTrace)
{
    *err = 0;
    if (traceMode == 1) m_valueTrace = 1;
    else if (traceMode == 2) m_progressTrace = 1;
    else if (traceMode != 0) {
        *err = 9;
        Rql_ReportError(9, "csr_util_RqlReader");
        return;
    }
    setRqlReader(in, adapterCount, adapters, err);
    if (*err) {
        *err = 9;
        Rql_ReportError(9, "setRqlReader");
    }
}

csr_util_RqlReader::~csr_util_RqlReader()
{
    delete m_db;
    delete m_flags;
    std::free(m_headerToken);
    std::free(m_headerThird);
}

void csr_util_RqlReader::countChars(int n)
{
    m_consumed += n;
    if (m_charCount <= INT_MAX - n) m_charCount += n;
}

int csr_util_RqlReader::getChar()
{
    int c = m_sb ? m_sb->sbumpc() : EOF;
    if (c != EOF) m_lastChar = static_cast<char>(c);
    return c;
}

void csr_util_RqlReader::setRqlReader(std::istream* in, int adapterCount, csr_Listener** adapters, int* err)
{
    *err = 0;
    m_skippedChars = 0;
    m_skippedLines = 0;
    m_charCount = 0;
    m_consumed = 0;
    m_line = 1;
    m_depth = 0;
    m_in = in;
    m_sb = in ? in->rdbuf() : nullptr;
    m_streamSize = -1;
    if (m_sb) {
        std::streampos here = m_sb->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
        std::streampos end = m_sb->pubseekoff(0, std::ios_base::end, std::ios_base::in);
        if (here != std::streampos(-1) && end != std::streampos(-1)) {
            m_streamSize = static_cast<int64_t>(end - here);
            m_sb->pubseekpos(here, std::ios_base::in);
        }
    }
    bool ok = readHeader(err) && chooseAdapter(adapterCount, adapters, err);
    if (ok) {
        readDtd(err);
        if (*err) Rql_ReportError(*err, "csr_util_RqlReader::csr_util_RqlReader");
    }
    if (*err) {
        *err = 9;
        Rql_ReportError(9, "csr_util_RqlReader");
    }
}

bool csr_util_RqlReader::readHeader(int* err)
{
    int e = 0;
    std::free(readString(&e));
    std::free(readWord(&e));
    std::free(m_headerToken);
    std::free(m_headerThird);
    m_headerToken = m_headerThird = nullptr;
    m_headerToken = readToken(&e);
    if (e || !m_headerToken) {
        *err = 1;
        Rql_ReportError(1, "readToken");
        return false;
    }
    m_headerThird = readToken(&e);
    if (e || !m_headerThird) {
        *err = 1;
        Rql_ReportError(1, "readToken");
        return false;
    }
    std::free(readWord(&e));

    const char* prefix = "#OBEL_RQL_V";
    if (std::strncmp(m_headerToken, prefix, 11) != 0) {
        *err = 13;
        Rql_ReportError(13, "csr_util_RqlReader");
        return false;
    }
    // The version text keeps every character but points; the major version is the part before
    // the first point that follows a digit.
    char text[RQL_VERSION_CHARS + 1];
    int len = 0;
    int majorLen = -1;
    for (const char* p = m_headerToken + 11; *p; ++p) {
        if (*p == '.') {
            if (majorLen < 0 && len > 0) majorLen = len;
            continue;
        }
        if (len >= RQL_VERSION_CHARS) {
            std::fprintf(Rql_Out(), "Version text too long: '%s'\n", m_headerToken);
            *err = 13;
            Rql_ReportError(13, "csr_util_RqlReader");
            return false;
        }
        text[len++] = *p;
    }
    text[len] = '\0';
    m_version = ToInt(text);
    if (majorLen < 0) m_major = 0;
    else {
        text[majorLen] = '\0';
        m_major = ToInt(text);
    }
    return true;
}

bool csr_util_RqlReader::chooseAdapter(int adapterCount, csr_Listener** adapters, int* err)
{
    csr_Listener* chosen = nullptr;
    for (int i = 0; i < adapterCount && !chosen; ++i)
        if (adapters[i] && adapters[i]->getVersion() == m_version) chosen = adapters[i];
    if (!chosen) {
        // The first of those with a greater version number, in ascending order.
        for (int i = 0; i < adapterCount; ++i) {
            csr_Listener* a = adapters[i];
            if (a && a->getVersion() > m_version && (!chosen || a->getVersion() < chosen->getVersion())) chosen = a;
        }
    }
    if (!chosen) {
        csr_Listener* highest = nullptr;
        for (int i = 0; i < adapterCount; ++i)
            if (adapters[i] && (!highest || adapters[i]->getVersion() > highest->getVersion())) highest = adapters[i];
        if (highest && static_cast<long long>(highest->getMajorVersion()) - m_major >= -2) chosen = highest;
    }
    if (!chosen) {
        std::fprintf(stderr, "Not a Good Listener\n");
        *err = 5;
        Rql_ReportError(5, "csr_util_RqlReader");
        return false;
    }
    if (chosen != m_adapter || !m_db) {
        delete m_db;
        m_db = nullptr;
        int e = 0;
        m_db = chosen->buildDlimDb(&e);
        if (e || !m_db) {
            *err = e ? e : 1;
            Rql_ReportError(*err, "csr_util_RqlReader::csr_util_RqlReader");
            return false;
        }
        delete m_flags;
        m_flags = new csr_util_FlagTable(chosen->getClassCount());
        m_adapter = chosen;
    }
    return true;
}

void csr_util_RqlReader::traceWord(const char* what, int kind)
{
    if (m_progressTrace) {
        std::fprintf(Rql_Out(), "\r@Line: %d", m_line);
        return;
    }
    if (!m_valueTrace) return;
    FILE* o = Rql_Out();
    switch (kind) {
    case 0: std::fprintf(o, "readInt     @Line: %d Value: %d\n", m_line, m_lastInt); break;
    case 1: std::fprintf(o, "readDouble  @Line: %d Value: %.13g\n", m_line, m_lastDouble); break;
    case 2: std::fprintf(o, "readFloat  @Line: %d Value: %.7g\n", m_line, static_cast<double>(m_lastFloat)); break;
    case 3: std::fprintf(o, "readBoolean @Line: %d  Value: %d\n", m_line, m_lastBool); break;
    case 4: std::fprintf(o, "readWord    @Line: %d Value: '%s'\n", m_line, what); break;
    case 5: std::fprintf(o, "readString  @Line: %d Value: '%s'\n", m_line, what); break;
    default: std::fprintf(o, "readBlock   @Line: %d Value: '%s'\n", m_line, what); break;
    }
}

int csr_util_RqlReader::readWordIntoTempBuffer(int* err)
{
    *err = 0;
    int len = 0;
    int sep = 0;
    for (int k = 0; k < RQL_WORD_CHARS; ++k) {
        int c = getChar();
        if (c == EOF) {
            m_temp[len] = '\0';
            *err = 14;
            Rql_ReportError(14, "csr_util_RqlReader::readWordIntoTempBuffer");
            return len;
        }
        countChars(1);
        if (IsSeparator(c)) {
            sep = c;
            break;
        }
        if (c == '\r') continue;
        m_temp[len++] = static_cast<char>(c);
    }
    m_temp[len] = '\0';
    traceWord(m_temp, 4);
    if (sep == '\n') ++m_line;
    return len;
}

int csr_util_RqlReader::readStringIntoTempBuffer(int* err)
{
    *err = 0;
    int len = 0;
    int total = 0;
    int c = 0;
    // A line longer than the buffer keeps its first 255 characters; the rest of it is dropped.
    for (;;) {
        c = getChar();
        if (c == EOF || c == '\n') break;
        ++total;
        if (len < RQL_WORD_CHARS) m_temp[len++] = static_cast<char>(c);
    }
    m_temp[len] = '\0';
    if (c == EOF && total == 0) {
        *err = 14;
        Rql_ReportError(14, "csr_util_RqlReader::readStringIntoTempBuffer");
        return 0;
    }
    countChars(total + 1);
    if (len > 0 && m_temp[len - 1] == '\r') m_temp[--len] = '\0';
    traceWord(m_temp, 5);
    ++m_line;
    return len;
}

void csr_util_RqlReader::noteNonNumber(const char* word)
{
    std::fprintf(Rql_Out(), "Value '%s' read as 0 @Line: %d\n", word, m_line);
}

int csr_util_RqlReader::readInt(int* err)
{
    *err = 0;
    int len = 0;
    int sep = 0;
    for (int k = 0; k < RQL_WORD_CHARS; ++k) {
        int c = getChar();
        if (c != EOF) countChars(1);
        if (c != EOF && IsSeparator(c)) {
            sep = c;
            break;
        }
        if (c == '\r') continue;
        if (c == '+' || c == '-' || (c >= '0' && c <= '9')) {
            m_temp[len++] = static_cast<char>(c);
            continue;
        }
        m_temp[len] = '\0';
        std::fprintf(Rql_Out(), "\r@Line: %d", m_line);
        *err = 9;
        Rql_ReportError(9, "csr_util_RqlReader::readInt");
        return 0;
    }
    m_temp[len] = '\0';
    m_lastInt = ToInt(m_temp);
    traceWord(m_temp, 0);
    if (sep == '\n') ++m_line;
    return m_lastInt;
}

double csr_util_RqlReader::readDouble(int* err)
{
    *err = 0;
    int len = 0;
    int sep = 0;
    bool marked = false;
    bool ended = false;
    for (int k = 0; k < RQL_WORD_CHARS; ++k) {
        int c = getChar();
        if (c == EOF) {
            ended = true;
            break;
        }
        countChars(1);
        if (IsSeparator(c)) {
            sep = c;
            break;
        }
        if (c == '\r') continue;
        if (!((c >= '0' && c <= '9') || c == 'e' || c == 'E' || c == '.' || c == '+' || c == '-')) marked = true;
        m_temp[len++] = static_cast<char>(c);
    }
    m_temp[len] = '\0';
    // The end of the stream inside a number fails the read, so a huge count at the end of a
    // file cannot loop through reads that each answer a value.
    if (ended || (marked && (len < 3 || !(StartsNoCase(m_temp, "nan") || StartsNoCase(m_temp, "inf"))))) {
        std::fprintf(Rql_Out(), "\r@Line: %d", m_line);
        *err = 9;
        Rql_ReportError(9, "csr_util_RqlReader::readDouble");
        return 0.0;
    }
    if (marked) {
        noteNonNumber(m_temp);
        m_lastDouble = 0.0;
    } else {
        m_lastDouble = std::atof(m_temp);
    }
    traceWord(m_temp, 1);
    if (sep == '\n') ++m_line;
    return m_lastDouble;
}

float csr_util_RqlReader::readFloat(int* err)
{
    *err = 0;
    int len = 0;
    int sep = 0;
    for (int k = 0; k < RQL_WORD_CHARS; ++k) {
        int c = getChar();
        if (c == EOF) {
            // The end of the stream gives 0.0 as before, but now as a failure.
            m_temp[len] = '\0';
            m_lastFloat = 0.0f;
            *err = 14;
            Rql_ReportError(14, "csr_util_RqlReader::readFloat");
            return 0.0f;
        }
        countChars(1);
        if (IsSeparator(c)) {
            sep = c;
            break;
        }
        if (c == '\r') continue;
        m_temp[len++] = static_cast<char>(c);
    }
    m_temp[len] = '\0';
    m_lastFloat = static_cast<float>(std::atof(m_temp));
    traceWord(m_temp, 2);
    if (sep == '\n') ++m_line;
    return m_lastFloat;
}

int csr_util_RqlReader::readBoolean(int* err)
{
    *err = 0;
    int first = getChar();
    int last = getChar();
    countChars(2);
    if (last == '\r') {
        last = getChar();
        countChars(1);
    }
    if ((first != '0' && first != '1') || !(last == ' ' || last == '\n' || last == '\r' || last == '\t')) {
        *err = 9;
        Rql_ReportError(9, "csr_util_RqlReader::readBoolean");
        return 0;
    }
    m_lastBool = first == '1' ? 1 : 0;
    traceWord(nullptr, 3);
    if (last == '\n') ++m_line;
    return m_lastBool;
}

char* csr_util_RqlReader::readToken(int* err)
{
    int len = readWordIntoTempBuffer(err);
    if (*err) {
        Rql_ReportError(*err, "csr_util_RqlReader::readToken");
        return nullptr;
    }
    return HeapCopy(m_temp, static_cast<size_t>(len));
}

char* csr_util_RqlReader::readWord(int* err)
{
    int len = readWordIntoTempBuffer(err);
    if (*err) {
        Rql_ReportError(*err, "csr_util_RqlReader::readWord");
        return nullptr;
    }
    return HeapCopy(m_temp, static_cast<size_t>(len));
}

char* csr_util_RqlReader::readString(int* err)
{
    int len = readStringIntoTempBuffer(err);
    if (*err) {
        Rql_ReportError(*err, "csr_util_RqlReader::readString");
        return nullptr;
    }
    return HeapCopy(m_temp, static_cast<size_t>(len));
}

char* csr_util_RqlReader::readLine(int* err)
{
    int len = readStringIntoTempBuffer(err);
    if (*err) {
        Rql_ReportError(*err, "csr_util_RqlReader::readLine");
        return nullptr;
    }
    return HeapCopy(m_temp, static_cast<size_t>(len));
}

char* csr_util_RqlReader::readBlock(int* err)
{
    *err = 0;
    size_t size = RQL_WORD_CHARS;
    size_t len = 0;
    char* heap = nullptr;
    char* store = m_temp;
    for (;;) {
        int c = getChar();
        if (c == EOF) {
            std::free(heap);
            *err = 14;
            Rql_ReportError(14, "csr_util_RqlReader::readBlock");
            return nullptr;
        }
        countChars(1);
        if (c == '\n') break;
        if (len >= size) {
            size_t grown = static_cast<size_t>(static_cast<double>(size) * 1.2);
            char* next = static_cast<char*>(std::malloc(grown + 1));
            if (!next) {
                std::free(heap);
                *err = 14;
                Rql_ReportError(14, "csr_util_RqlReader::readBlock");
                return nullptr;
            }
            std::memcpy(next, store, len);
            std::free(heap);
            heap = store = next;
            size = grown;
        }
        store[len++] = static_cast<char>(c);
    }
    store[len] = '\0';
    traceWord(store, 6);
    ++m_line;
    if (heap) return heap;
    return HeapCopy(m_temp, len);
}

bool csr_util_RqlReader::checkCount(int64_t values, int* err)
{
    int64_t left = m_streamSize < 0 ? INT32_MAX : m_streamSize - m_consumed;
    if (values <= left && values <= INT32_MAX) return true;
    std::fprintf(Rql_Out(), "Count of %lld values exceeds the rest of the stream @Line: %d\n",
                 static_cast<long long>(values), m_line);
    *err = 9;
    Rql_ReportError(9, "csr_util_RqlReader::checkCount");
    return false;
}

int csr_util_RqlReader::skipRemainder(const char* begTag, const char* endTag, int traceSwitch, int* err)
{
    *err = 0;
    int line0 = m_line;
    int chars0 = m_charCount;
    if (traceSwitch)
        std::fprintf(Rql_Out(), "\nRqlReader.skipRemainder...Now Skipping: '%s' @Line:%d\n", begTag, m_line);
    if (!endTag || !*endTag) return 0;
    int depth = 0;
    for (;;) {
        char* line = readLine(err);
        if (*err) {
            Rql_ReportError(*err, "csr_util_RqlReader::skipRemainder");
            return 0;
        }
        bool done = false;
        if (std::strcmp(line, begTag) == 0) ++depth;
        else if (std::strcmp(line, endTag) == 0) {
            if (depth == 0) done = true;
            else --depth;
        }
        std::free(line);
        if (done) break;
    }
    if (traceSwitch) {
        int lines = m_line - line0;
        int chars = m_charCount - chars0;
        m_skippedLines += lines;
        m_skippedChars += chars;
        FILE* o = Rql_Out();
        std::fprintf(o, "RqlReader.skipRemainder        ...Done: '%s'\n", endTag);
        std::fprintf(o, "                         skipped nLines: %d  Total: %d\n", lines, m_skippedLines);
        std::fprintf(o, "                         skipped nChars: %d  Total: %d\n", chars, m_skippedChars);
    }
    return 0;
}

namespace {

// "</" followed by the tag without its "<".
void EndTagOf(const char* tag, char* out, size_t room) { std::snprintf(out, room, "</%s", tag + 1); }

bool IsTag(const char* w)
{
    size_t n = std::strlen(w);
    return n >= 2 && w[0] == '<' && w[n - 1] == '>';
}

void FreeChildren(csr_RqlEvent** array, int count)
{
    for (int i = 0; i < count; ++i) delete array[i];
    std::free(array);
}

}  // namespace

csr_RqlEvent** csr_util_RqlReader::readChildren(const char* begTag, const char* endTag, int* count, int* err)
{
    static const char* NAME = "csr_util_RqlReader::readChildren";
    *err = 0;
    if (m_streaming) return nullptr;
    if (!endTag || !*endTag) {
        std::fprintf(Rql_Out(), "No end delimiter specified for '%s'\n", begTag ? begTag : "");
        *err = 9;
        Rql_ReportError(9, NAME);
        return nullptr;
    }
    if (m_depth >= RQL_MAX_DEPTH) {
        std::fprintf(Rql_Out(), "Records nested deeper than %d at '%s' @Line: %d\n", RQL_MAX_DEPTH, begTag, m_line);
        *err = 9;
        Rql_ReportError(9, NAME);
        return nullptr;
    }
    *count = 0;
    int capacity = 10;
    auto** array = static_cast<csr_RqlEvent**>(std::malloc(sizeof(csr_RqlEvent*) * capacity));
    int n = 0;
    auto fail = [&](int code) {
        *err = code;
        Rql_ReportError(code, NAME);
        FreeChildren(array, n);
        *count = 0;
        return nullptr;
    };
    for (;;) {
        int e = 0;
        char* word = readToken(&e);
        if (e) {
            std::free(word);
            return fail(1);
        }
        if (!*word) {
            std::fprintf(Rql_Out(), "%s 'NULL' token encountered\n", NAME);
            std::fprintf(Rql_Out(), "Continuing...\n");
            std::free(word);
            continue;
        }
        if (std::strcmp(word, endTag) == 0) {
            std::free(word);
            break;
        }
        if (std::strcmp(word, "</ExportPkg>") == 0) {
            std::fprintf(Rql_Out(), "Token read %s and DlimEnd %s\n", word, endTag);
            std::free(word);
            return fail(15);
        }
        int classNo = m_db->lookupClass(word);
        if (classNo == -1) {
            if (std::strncmp(word, "</", 2) == 0 && IsTag(word)) {
                std::free(word);
                continue;
            }
            if (IsTag(word)) {
                char end[RQL_WORD_CHARS + 3];
                EndTagOf(word, end, sizeof end);
                skipRemainder(word, end, m_skipTrace, &e);
                std::free(word);
                if (e) return fail(e);
                continue;
            }
            std::fprintf(Rql_Out(), "%s : Begin type event scan: %s", NAME, word);
            std::fprintf(Rql_Out(), ", @Line: %d\n", m_line);
            std::free(word);
            return fail(10);
        }
        std::free(word);
        int status = 0;
        ++m_depth;
        csr_RqlEvent* rec = m_adapter->invokeConstructor(this, classNo, &status, &e);
        --m_depth;
        if (e) {
            delete rec;
            return fail(e);
        }
        if (status == 5) return fail(12);
        if (status != 0) {
            delete rec;
            return fail(9);
        }
        if (n == capacity) {
            int grown = static_cast<int>(capacity * 1.2);
            auto** next = static_cast<csr_RqlEvent**>(std::realloc(array, sizeof(csr_RqlEvent*) * grown));
            if (!next) {
                delete rec;
                return fail(9);
            }
            array = next;
            capacity = grown;
        }
        array[n++] = rec;
    }
    if (n == 0) {
        std::free(array);
        return nullptr;
    }
    *count = n;
    return array;
}

void csr_util_RqlReader::getProcessFlags(int classNo, int* pre, int* post) const
{
    if (m_flags) m_flags->lookup(classNo, pre, post);
    else *pre = *post = 0;
}

void csr_util_RqlReader::readDtd(int* err)
{
    static const char* NAME = "csr_util_RqlReader::readDtd";
    *err = 0;
    char* line = readString(err);
    if (*err) {
        Rql_ReportError(*err, NAME);
        return;
    }
    bool ok = std::strcmp(line, "<!-- StartPreProcess -->") == 0;
    std::free(line);
    if (!ok) {
        *err = 15;
        Rql_ReportError(15, NAME);
        return;
    }
    for (;;) {
        line = readString(err);
        if (*err) {
            Rql_ReportError(*err, NAME);
            return;
        }
        bool end = std::strcmp(line, "<!-- EndPreProcess -->") == 0;
        bool dtd = std::strcmp(line, "<!DOCTYPE ExportPkg [") == 0;
        std::free(line);
        if (end) return;
        if (!dtd) continue;
        for (;;) {
            int startLine = m_line;
            int e = 0;
            char* word = readWord(&e);
            if (e) {
                Rql_ReportError(e, NAME);
                break;
            }
            if (std::strcmp(word, "<!ELEMENT") == 0) {
                std::free(word);
                char* name = readWord(&e);
                if (e) {
                    Rql_ReportError(e, NAME);
                    break;
                }
                char* model = readString(&e);
                if (e) {
                    std::free(name);
                    Rql_ReportError(e, NAME);
                    break;
                }
                if (std::strncmp(model, "(#PCDATA", 8) == 0) {
                    char tag[RQL_WORD_CHARS + 3];
                    std::snprintf(tag, sizeof tag, "<%s>", name);
                    int classNo = m_db->lookupClass(tag);
                    if (classNo != -1) m_flags->insert(classNo, 1, 1);
                }
                std::free(name);
                std::free(model);
                continue;
            }
            if (std::strcmp(word, "]>") == 0) {
                std::free(word);
                break;
            }
            std::free(word);
            if (m_line == startLine) {
                std::free(readString(&e));
                if (e) {
                    Rql_ReportError(e, NAME);
                    break;
                }
            }
        }
    }
}
