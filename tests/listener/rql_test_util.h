// Helpers of the stream reader's tests: stream text with a header, captured reader output, a
// reader set on a string, and the dump of a stream written to a scratch file.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "listener/reader/rql_adapter.h"
#include "listener/reader/rql_dump.h"
#include "listener/reader/rql_reader.h"

// First line, the four header words and the pre-process block (dtd lines inside it).
inline std::string RqlHead(const std::string& version = "8.0.1", const std::string& dtd = "")
{
    return "written by a test\nA #OBEL_RQL_V" + version + " third D\n<!-- StartPreProcess -->\n" + dtd +
           "<!-- EndPreProcess -->\n";
}

// Everything the record library prints while it lives.
class RqlCapture {
public:
    RqlCapture() : m_file(open_memstream(&m_buf, &m_len)) { Rql_SetOutput(m_file); }
    ~RqlCapture()
    {
        Rql_SetOutput(nullptr);
        std::fclose(m_file);
        std::free(m_buf);
    }
    std::string text()
    {
        std::fflush(m_file);
        return std::string(m_buf, m_len);
    }
    FILE* file() { return m_file; }

private:
    char* m_buf = nullptr;
    size_t m_len = 0;
    FILE* m_file;
};

// A token reader on a string with an adapter that lists the given classes.
struct RqlOnString {
    RqlOnString(const std::string& text, const int* classes = nullptr, int count = 0)
        : in(text), adapter(classes, count)
    {
        csr_Listener* a[1] = {&adapter};
        reader = new csr_util_RqlReader(&in, 4096, 1, a, 0, 0, 0, &err);
    }
    ~RqlOnString() { delete reader; }
    std::istringstream in;
    csr_v801_RqlAdapter adapter;
    csr_util_RqlReader* reader = nullptr;
    int err = 0;
};

// The dump of a stream (all classes registered) and its result.
inline std::string RqlDumpText(const std::string& stream, int flags, int* result = nullptr)
{
    char path[] = "/tmp/tarko_rql_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return "no scratch file";
    FILE* f = fdopen(fd, "wb");
    std::fwrite(stream.data(), 1, stream.size(), f);
    std::fclose(f);
    char* buf = nullptr;
    size_t len = 0;
    FILE* out = open_memstream(&buf, &len);
    int r = Rql_DumpFile(path, flags, out);
    std::fclose(out);
    std::string text(buf, len);
    std::free(buf);
    std::remove(path);
    if (result) *result = r;
    return text;
}
