// Text dump of a stream through a client-side reader that registers every record class.
#include "listener/reader/rql_dump.h"

#include <vector>

#include "listener/reader/client_reader.h"
#include "listener/reader/rql_adapter.h"
#include "listener/reader/rql_event.h"
#include "listener/reader/rql_reader.h"

namespace {

class DumpAdapter : public csr_v801_RqlAdapter {
public:
    DumpAdapter(const int* classes, int count, FILE* out)
        : csr_v801_RqlAdapter(0, 0, 0, 1, 0, classes, count), m_out(out)
    {}
    int begin(int callback, csr_RqlEvent* rec) override
    {
        std::fprintf(m_out, "%*sbegin %s cb=%d\n", m_depth * 2, "", rec && rec->getDlimBeg() ? rec->getDlimBeg() : "?",
                     callback);
        Rql_DumpRecord(rec, m_depth + 1, m_out);
        ++m_depth;
        return 0;
    }
    int end(int callback) override
    {
        if (m_depth > 0) --m_depth;
        std::fprintf(m_out, "%*send cb=%d\n", m_depth * 2, "", callback);
        return 0;
    }

private:
    FILE* m_out;
    int m_depth = 0;
};

void PrintBlock(const RqlValue& v, int depth, FILE* out, const char* kind)
{
    std::fprintf(out, "%*s%s %d:", depth * 2, "", kind, v.i);
    for (int k = 0; k < v.n; ++k) {
        switch (v.kind) {
        case RQL_V_INTS: std::fprintf(out, " %d", static_cast<const int32_t*>(v.block)[k]); break;
        case RQL_V_FLOATS:
            std::fprintf(out, " %.9g", static_cast<double>(static_cast<const float*>(v.block)[k]));
            break;
        case RQL_V_DOUBLES:
        case RQL_V_XFORM: std::fprintf(out, " %.17g", static_cast<const double*>(v.block)[k]); break;
        default: {
            const char* s = static_cast<char* const*>(v.block)[k];
            std::fprintf(out, " '%s'", s ? s : "");
            break;
        }
        }
    }
    std::fprintf(out, "\n");
}

}  // namespace

void Rql_DumpRecord(const csr_RqlEvent* ev, int depth, FILE* out)
{
    auto* rec = dynamic_cast<const csr_RqlRecord*>(ev);
    if (!rec) return;
    for (int i = 0; i < rec->valueCount(); ++i) {
        const RqlValue& v = rec->value(i);
        switch (v.kind) {
        case RQL_V_INT: std::fprintf(out, "%*sint %d\n", depth * 2, "", v.i); break;
        case RQL_V_BOOL: std::fprintf(out, "%*sbool %d\n", depth * 2, "", v.i); break;
        case RQL_V_DOUBLE: std::fprintf(out, "%*sdouble %.17g\n", depth * 2, "", v.d); break;
        case RQL_V_FLOAT: std::fprintf(out, "%*sfloat %.9g\n", depth * 2, "", static_cast<double>(v.f)); break;
        case RQL_V_STRING:
        case RQL_V_WORD:
        case RQL_V_TOKEN:
        case RQL_V_LINE:
        case RQL_V_BLOCK: std::fprintf(out, "%*sstring '%s'\n", depth * 2, "", v.s ? v.s : ""); break;
        case RQL_V_XFORM: PrintBlock(v, depth, out, "transform"); break;
        case RQL_V_INTS: PrintBlock(v, depth, out, "ints"); break;
        case RQL_V_FLOATS: PrintBlock(v, depth, out, "floats"); break;
        case RQL_V_DOUBLES: PrintBlock(v, depth, out, "doubles"); break;
        case RQL_V_STRINGS:
        case RQL_V_BLOCKS: PrintBlock(v, depth, out, "strings"); break;
        case RQL_V_ELEMENTS:
            std::fprintf(out, "%*selements %d\n", depth * 2, "", v.i);
            for (int k = 0; k < v.n; ++k) {
                std::fprintf(out, "%*selement %d\n", (depth + 1) * 2, "", k);
                Rql_DumpRecord(static_cast<csr_RqlEvent* const*>(v.block)[k], depth + 2, out);
            }
            break;
        }
    }
}

int Rql_DumpFile(const char* path, int flags, FILE* out)
{
    std::vector<int> classes;
    for (int i = 0; i < Rql_ClassCount(); ++i) {
        const RqlClassDesc* d = Rql_ClassAt(i);
        if (d->begTag && d->classNo > 0) classes.push_back(d->classNo);
    }
    bool tree = (flags & RQL_DUMP_TREE) != 0;
    FILE* before = Rql_Out();
    Rql_SetOutput(out);
    DumpAdapter adapter(classes.data(), static_cast<int>(classes.size()), out);
    csr_Listener* adapters[1] = {&adapter};
    int err = 0;
    csr_ClientSideReader reader(path, 4096, 1, adapters, 0, 0, (flags & RQL_DUMP_TRACE) ? 1 : 0, tree ? 1 : 0,
                                tree ? 0 : 1, 1, &err);
    int result = err;
    if (!err) {
        reader.readStream(&err);
        result = err;
        if (!err && tree) {
            reader.walkExportPackage(0, 0, 1, &err);
            result = err;
        }
        int e = 0;
        std::fprintf(out, "chars %d lines %d\n", reader.getCharCount(&e), reader.getLineCount(&e));
    }
    std::fprintf(out, "result %d\n", result);
    Rql_SetOutput(before == stdout ? nullptr : before);
    return result;
}
