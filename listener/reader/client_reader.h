// Client-side reader: opens or takes the input stream, owns the token reader, runs the record loop
// (streaming or tree mode) and walks the record tree through the adapter's callbacks.
#pragma once

#include <fstream>
#include <istream>

class csr_Listener;
class csr_RqlEvent;
class csr_util_RqlReader;

class csr_ClientSideReader {
public:
    csr_ClientSideReader(std::istream* in, int bufferSize, int adapterCount, csr_Listener** adapters, int hooks,
                         int hookValue, int traceMode, int walk, int streaming, int skipTrace, int* err);
    csr_ClientSideReader(const char* path, int bufferSize, int adapterCount, csr_Listener** adapters, int hooks,
                         int hookValue, int traceMode, int walk, int streaming, int skipTrace, int* err);
    virtual ~csr_ClientSideReader();
    csr_ClientSideReader(const csr_ClientSideReader&) = delete;
    csr_ClientSideReader& operator=(const csr_ClientSideReader&) = delete;

    void setSteamReader(std::istream* in, int adapterCount, csr_Listener** adapters, int* err);
    void setFileReader(const char* path, int adapterCount, csr_Listener** adapters, int* err);
    void readStream(int* err);
    int getCharCount(int* err);
    int getLineCount(int* err);
    void walkExportPackage(int hooks, int hookValue, int walk, int* err);
    int walk(csr_RqlEvent* rec, int* err);

    csr_RqlEvent* root() const { return m_root; }
    csr_util_RqlReader* tokenReader() const { return m_reader; }
    void setWalkTrace(int on) { m_walkTrace = on; }

private:
    csr_RqlEvent* m_root = nullptr;
    int m_walk;
    int m_streaming;
    int m_bufferSize;
    int m_skipTrace;
    int m_hooks;
    int m_hookValue;
    int m_traceMode;
    csr_util_RqlReader* m_reader = nullptr;
    std::ifstream* m_file = nullptr;
    int m_walkTrace = 0;
};
