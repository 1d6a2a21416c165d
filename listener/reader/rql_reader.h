// Token reader of the RQL stream: lexical rules, typed reads, header and version check, adapter
// choice, the pre-process block with its DTD, record skips and child reads. One reader sits on one
// input stream; it owns its delimiter database, flag table and header strings, never the stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <istream>

class csr_Listener;
class csr_RqlEvent;
class csr_util_DlimDb;
class csr_util_FlagTable;

// Where the record library prints its reports (standard output unless a test or tool redirects).
void Rql_SetOutput(FILE* out);
FILE* Rql_Out();
// Prints "Internal Error %d in %s\n".
void Rql_ReportError(int code, const char* name);

constexpr int RQL_WORD_CHARS = 255;    // room of the temporary buffer, without the zero
constexpr int RQL_VERSION_CHARS = 19;  // digits of a version text
constexpr int RQL_MAX_DEPTH = 200;     // nesting of records read as a tree

class csr_util_RqlReader {
public:
    csr_util_RqlReader(std::istream* in, int bufferSize, int adapterCount, csr_Listener** adapters, int streaming,
                       int traceMode, int skipTrace, int* err);
    ~csr_util_RqlReader();
    csr_util_RqlReader(const csr_util_RqlReader&) = delete;
    csr_util_RqlReader& operator=(const csr_util_RqlReader&) = delete;

    void setRqlReader(std::istream* in, int adapterCount, csr_Listener** adapters, int* err);

    int readInt(int* err);
    double readDouble(int* err);
    float readFloat(int* err);
    int readBoolean(int* err);
    char* readToken(int* err);
    char* readWord(int* err);
    char* readString(int* err);
    char* readLine(int* err);
    char* readBlock(int* err);
    int readWordIntoTempBuffer(int* err);
    int readStringIntoTempBuffer(int* err);

    int skipRemainder(const char* begTag, const char* endTag, int traceSwitch, int* err);
    csr_RqlEvent** readChildren(const char* begTag, const char* endTag, int* count, int* err);
    void getProcessFlags(int classNo, int* pre, int* post) const;
    void readDtd(int* err);
    csr_RqlEvent* readStream(int* err);

    // Refuses a count of values that the rest of the stream cannot hold (each value takes at
    // least its separator), so that a hostile count cannot drive an allocation or a long loop.
    bool checkCount(int64_t values, int* err);

    int charCount() const { return m_charCount; }
    int lineNumber() const { return m_line; }
    int majorVersion() const { return m_major; }
    int versionNumber() const { return m_version; }
    int isStreaming() const { return m_streaming; }
    const char* headerToken() const { return m_headerToken; }
    const char* headerThird() const { return m_headerThird; }
    const char* tempBuffer() const { return m_temp; }
    csr_Listener* adapter() const { return m_adapter; }
    csr_util_DlimDb* dlimDb() const { return m_db; }
    int skippedLinesTotal() const { return m_skippedLines; }
    int skippedCharsTotal() const { return m_skippedChars; }
    int depth() const { return m_depth; }
    void setDepth(int d) { m_depth = d; }

private:
    int getChar();
    bool readHeader(int* err);
    bool chooseAdapter(int adapterCount, csr_Listener** adapters, int* err);
    void traceWord(const char* what, int kind);
    void noteNonNumber(const char* word);
    void countChars(int n);

    int m_charCount = 0;
    int m_line = 1;
    int m_major = 0;
    int m_version = 0;
    csr_Listener* m_adapter = nullptr;
    std::istream* m_in = nullptr;
    std::streambuf* m_sb = nullptr;
    csr_util_DlimDb* m_db = nullptr;
    csr_util_FlagTable* m_flags = nullptr;
    int m_streaming = 0;
    int m_skipTrace = 0;
    char* m_headerToken = nullptr;
    char* m_headerThird = nullptr;
    char m_temp[RQL_WORD_CHARS + 1] = {};
    char m_lastChar = 0;
    double m_lastDouble = 0.0;
    float m_lastFloat = 0.0f;
    int m_lastInt = 0;
    int m_lastBool = 0;
    int m_valueTrace = 0;
    int m_progressTrace = 0;
    int m_skippedChars = 0;
    int m_skippedLines = 0;
    // Bookkeeping beyond the counters above: bytes consumed and the stream's size (-1 unknown)
    // for count checks, and the nesting depth of records read as a tree.
    int64_t m_consumed = 0;
    int64_t m_streamSize = -1;
    int m_depth = 0;
};
