// Client-side reader, the record loop of the token reader and the event walk.
#include "listener/reader/client_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "listener/reader/dlim_db.h"
#include "listener/reader/rql_adapter.h"
#include "listener/reader/rql_event.h"
#include "listener/reader/rql_reader.h"

namespace {

bool IsBracketedWord(const char* w)
{
    size_t n = std::strlen(w);
    return n >= 2 && w[0] == '<' && w[n - 1] == '>';
}

}  // namespace

csr_RqlEvent* csr_util_RqlReader::readStream(int* err)
{
    static const char* NAME = "csr_util_RqlReader::readStream";
    *err = 0;
    if (!m_adapter) {
        *err = 5;
        Rql_ReportError(5, NAME);
        return nullptr;
    }
    auto fail = [&](int code) -> csr_RqlEvent* {
        *err = code;
        Rql_ReportError(code, NAME);
        return nullptr;
    };
    for (;;) {
        int e = 0;
        char* word = readToken(&e);
        if (e) return fail(e);
        int classNo = m_db->lookupClass(word);
        if (m_streaming) {
            if (classNo != -1) {
                int status = 0;
                csr_RqlEvent* rec = m_adapter->invokeConstructor(this, classNo, &status, &e);
                if (e || status != 0) {
                    delete rec;
                    std::free(word);
                    return fail(e ? e : status == 5 ? 12 : 9);
                }
                int cb = m_db->lookupBeginCallback(word);
                if (cb == -1) {
                    std::fprintf(Rql_Out(), "Begin type event scan: '%s' @Line: %d\n", word, m_line);
                    delete rec;
                    std::free(word);
                    return fail(10);
                }
                int answer = m_adapter->invokeCallback(RQL_EVENT_BEGIN, cb, rec);
                int code = 0;
                if (answer == 1) {
                    if (rec) m_adapter->skipEvent(this, rec, &code);
                } else if (answer == 2) code = 7;
                else if (answer != 0) code = 8;
                delete rec;
                if (code) {
                    std::free(word);
                    return fail(code);
                }
                std::free(word);
                continue;
            }
            int endCb = m_db->lookupEndCallback(word);
            if (endCb != -1) {
                int answer = m_adapter->invokeCallback(RQL_EVENT_END, endCb, nullptr);
                bool last = std::strcmp(word, "</ExportPkg>") == 0;
                std::free(word);
                if (answer == 2) return fail(7);
                if (answer != 0) return fail(8);
                if (last) return nullptr;
                continue;
            }
        } else {
            if (std::strcmp(word, "</ExportPkg>") == 0) {
                std::free(word);
                return nullptr;
            }
            if (classNo != -1) {
                std::free(word);
                int status = 0;
                m_depth = 0;
                csr_RqlEvent* rec = m_adapter->invokeConstructor(this, classNo, &status, &e);
                if (e || status != 0) {
                    delete rec;
                    return fail(e ? e : status == 5 ? 12 : 9);
                }
                return rec;
            }
        }
        if (IsBracketedWord(word)) {
            char end[RQL_WORD_CHARS + 3];
            std::snprintf(end, sizeof end, "</%s", word + 1);
            skipRemainder(word, end, m_skipTrace, &e);
            std::free(word);
            if (e) return fail(e);
            continue;
        }
        if (m_streaming) {
            std::fprintf(Rql_Out(), "%s : Begin type event scan: %s", NAME, word);
            std::fprintf(Rql_Out(), ", @Line: %d\n", m_line);
        } else {
            std::fprintf(Rql_Out(), "Unknown Type: '%s' @Line: %d\n", word, m_line);
        }
        std::free(word);
        return fail(10);
    }
}

csr_ClientSideReader::csr_ClientSideReader(std::istream* in, int bufferSize, int adapterCount, csr_Listener** adapters,
                                           int hooks, int hookValue, int traceMode, int walk, int streaming,
                                           int skipTrace, int* err)
    : m_walk(walk), m_streaming(streaming), m_bufferSize(bufferSize), m_skipTrace(skipTrace), m_hooks(hooks),
      m_hookValue(hookValue), m_traceMode(traceMode)
{
    setSteamReader(in, adapterCount, adapters, err);
    if (*err) {
        *err = 1;
        Rql_ReportError(1, "setStreamReader");
    }
}

csr_ClientSideReader::csr_ClientSideReader(const char* path, int bufferSize, int adapterCount, csr_Listener** adapters,
                                           int hooks, int hookValue, int traceMode, int walk, int streaming,
                                           int skipTrace, int* err)
    : m_walk(walk), m_streaming(streaming), m_bufferSize(bufferSize), m_skipTrace(skipTrace), m_hooks(hooks),
      m_hookValue(hookValue), m_traceMode(traceMode)
{
    setFileReader(path, adapterCount, adapters, err);
    if (*err) {
        *err = 1;
        Rql_ReportError(1, "setFileReader");
    }
}

csr_ClientSideReader::~csr_ClientSideReader()
{
    delete m_reader;
    delete m_file;
    delete m_root;
}

void csr_ClientSideReader::setSteamReader(std::istream* in, int adapterCount, csr_Listener** adapters, int* err)
{
    *err = 0;
    int e = 0;
    if (m_reader) m_reader->setRqlReader(in, adapterCount, adapters, &e);
    else
        m_reader =
            new csr_util_RqlReader(in, m_bufferSize, adapterCount, adapters, m_streaming, m_traceMode, m_skipTrace, &e);
    if (e) {
        *err = 1;
        Rql_ReportError(1, "csr_ClientSideReader::setSteamReader");
    }
}

void csr_ClientSideReader::setFileReader(const char* path, int adapterCount, csr_Listener** adapters, int* err)
{
    static const char* NAME = "csr_ClientSideReader::setFileReader";
    *err = 0;
    if (m_bufferSize < 4096) {
        *err = 4;
        Rql_ReportError(4, NAME);
        return;
    }
    auto* file = new std::ifstream(path, std::ios::in | std::ios::binary);
    if (!file->is_open()) {
        std::fprintf(Rql_Out(), "Unable to open file: %s\n", path);
        delete file;
        *err = 3;
        Rql_ReportError(3, NAME);
        return;
    }
    // The reader must not keep pointing at a stream that is about to go.
    delete m_reader;
    m_reader = nullptr;
    delete m_file;
    m_file = file;
    int e = 0;
    m_reader =
        new csr_util_RqlReader(m_file, m_bufferSize, adapterCount, adapters, m_streaming, m_traceMode, m_skipTrace, &e);
    if (e) {
        *err = 1;
        Rql_ReportError(1, NAME);
    }
}

void csr_ClientSideReader::readStream(int* err)
{
    *err = 0;
    if (!m_reader) {
        *err = 6;
        Rql_ReportError(6, "readStream");
        return;
    }
    delete m_root;
    int e = 0;
    m_root = m_reader->readStream(&e);
    if (e) {
        *err = 1;
        Rql_ReportError(1, "csr_ClientSideReader::readStream");
    }
}

int csr_ClientSideReader::getCharCount(int* err)
{
    *err = 0;
    if (!m_reader) {
        *err = 6;
        Rql_ReportError(6, "getCharCount");
        return 0;
    }
    return m_reader->charCount();
}

int csr_ClientSideReader::getLineCount(int* err)
{
    *err = 0;
    if (!m_reader) {
        *err = 6;
        Rql_ReportError(6, "getLineCount");
        return 0;
    }
    return m_reader->lineNumber();
}

void csr_ClientSideReader::walkExportPackage(int hooks, int hookValue, int walkSwitch, int* err)
{
    *err = 0;
    m_hooks = hooks;
    m_hookValue = hookValue;
    m_walk = walkSwitch;
    if (!m_hooks && !m_walk) return;
    int e = 0;
    walk(m_root, &e);
    if (e) {
        *err = 1;
        Rql_ReportError(1, "csr_ClientSideReader::walkExportPackage");
    }
}

int csr_ClientSideReader::walk(csr_RqlEvent* rec, int* err)
{
    static const char* NAME = "csr_ClientSideReader::walk";
    *err = 0;
    if (!rec || !m_reader || !m_reader->adapter()) return 0;
    csr_Listener* a = m_reader->adapter();
    FILE* o = Rql_Out();
    if (m_walkTrace) {
        std::fprintf(o, "\nWalk : pzRqlEvent='%s'\n", rec->getDlimBeg() ? rec->getDlimBeg() : "");
        std::fprintf(o, "iCnClass=%d  iCbBeg=%d  iCbEnd=%d\n", rec->getCnClass(), rec->getCbBeg(), rec->getCbEnd());
        std::fprintf(o, "nChildren=%d\n", rec->children ? rec->childCount : 0);
    }
    int answer = a->invokeCallback(RQL_EVENT_BEGIN, rec->getCbBeg(), rec);
    if (answer == 1) return 0;
    if (answer == 2) return 2;
    if (answer != 0) {
        *err = 11;
        Rql_ReportError(11, NAME);
        return 0;
    }
    if (m_hooks) a->enterChildren(rec, m_hookValue);
    for (int i = 0; i < rec->childCount && rec->children; ++i) {
        if (m_walkTrace)
            std::fprintf(o, "\nWalk (child): iNdx=%d   pzRqlEvent='%s'", i,
                         rec->children[i] && rec->children[i]->getDlimBeg() ? rec->children[i]->getDlimBeg() : "");
        int e = 0;
        int r = walk(rec->children[i], &e);
        if (e) {
            *err = e;
            Rql_ReportError(e, NAME);
            return 0;
        }
        if (r == 2) return 2;
    }
    if (m_hooks) a->leaveChildren();
    answer = a->invokeCallback(RQL_EVENT_END, rec->getCbEnd(), rec);
    if (answer == 0) return 0;
    if (answer == 2) return 2;
    *err = 11;
    Rql_ReportError(11, NAME);
    return 0;
}
