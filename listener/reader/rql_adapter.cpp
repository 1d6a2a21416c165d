// Adapter for stream version 801: registration and construction dispatch by class number.
#include "listener/reader/rql_adapter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "listener/reader/dlim_db.h"
#include "listener/reader/rql_event.h"
#include "listener/reader/rql_reader.h"

namespace {

// Numbers that never register: classes without tags, the base record and 1901.
bool PassedOver(int classNo)
{
    return classNo == 1603 || classNo == 2025 || classNo == 2045 || classNo == 4513 || classNo == 4001 ||
           classNo == 1901;
}

void RegisterNumber(int classNo, csr_util_DlimDb* db)
{
    if (PassedOver(classNo)) return;
    const RqlClassDesc* d = Rql_FindClass(classNo);
    if (d && d->begTag) csr_RqlRecord::registerClass(d, db);
}

}  // namespace

csr_v801_RqlAdapter::csr_v801_RqlAdapter(const int* classes, int count) { setUp(classes, count); }

csr_v801_RqlAdapter::csr_v801_RqlAdapter(int beginTrace, int callbackTrace, int constructorTrace, int skipTrace,
                                         int defaultBegin, const int* classes, int count)
    : m_beginTrace(beginTrace), m_callbackTrace(callbackTrace), m_constructorTrace(constructorTrace),
      m_skipTrace(skipTrace), m_defaultBegin(defaultBegin)
{
    setUp(classes, count);
}

void csr_v801_RqlAdapter::setUp(const int* classes, int count)
{
    if (count > 0 && classes) {
        m_classes = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(count)));
        std::memcpy(m_classes, classes, sizeof(int) * static_cast<size_t>(count));
        m_count = count;
    }
}

csr_v801_RqlAdapter::~csr_v801_RqlAdapter() { std::free(m_classes); }

csr_util_DlimDb* csr_v801_RqlAdapter::buildDlimDb(int* err)
{
    *err = 0;
    csr_util_Timer timer;
    if (m_timing) timer.start();
    auto* db = new csr_util_DlimDb(m_count + 10, m_count + 10);
    for (int i = 0; i < m_count; ++i) {
        int c = m_classes[i];
        RegisterNumber(c, db);
        if (c == 1919) RegisterNumber(1921, db);
        else if (c == 4601) RegisterNumber(1903, db);
    }
    // The reference-geometry base is always known, so that its tag fails reading rather than
    // being skipped silently.
    const RqlClassDesc* rfgm = Rql_FindClass(0);
    if (rfgm) csr_RqlRecord::registerClass(rfgm, db);
    db->sortTables();
    if (m_timing) {
        timer.stop();
        std::fprintf(Rql_Out(), "buildDlimDb: %s\n", timer.text());
    }
    return db;
}

int csr_v801_RqlAdapter::invokeCallback(int kind, int callback, csr_RqlEvent* rec)
{
    if (m_callbackTrace) std::fprintf(Rql_Out(), "RqlAdapter.invokeCallback iCb=%d\n", callback);
    if (kind == RQL_EVENT_BEGIN) return begin(callback, rec);
    if (kind == RQL_EVENT_END) return end(callback);
    return 4;
}

csr_RqlEvent* csr_v801_RqlAdapter::invokeConstructor(csr_util_RqlReader* rd, int classNo, int* status, int* err)
{
    if (m_constructorTrace) std::fprintf(Rql_Out(), "RqlAdapter.invokeConstructor iCnClass=%d\n", classNo);
    *err = 0;
    if (classNo == 4001 || classNo == 1901) {
        *status = RQL_STATUS_NONE;
        return nullptr;
    }
    const RqlClassDesc* d = (classNo == 0 || classNo == 2045 || classNo == 4513) ? nullptr : Rql_FindClass(classNo);
    if (!d) {
        *status = RQL_STATUS_NO_CLASS;
        return nullptr;
    }
    int e = 0;
    auto* rec = new csr_RqlRecord(d, rd, &e);
    *status = RQL_STATUS_BUILT;
    if (e) {
        *err = 1;
        Rql_ReportError(1, "csr_v801_RqlAdapter::invokeConstructor");
    }
    return rec;
}

void csr_v801_RqlAdapter::skipEvent(csr_util_RqlReader* rd, csr_RqlEvent* rec, int* err)
{
    rd->skipRemainder(rec->getDlimBeg(), rec->getDlimEnd(), m_skipTrace, err);
}

int csr_v801_RqlAdapter::begin(int, csr_RqlEvent*)
{
    if (m_beginTrace) std::fprintf(Rql_Out(), "RqlAdapter.begin\n");
    return m_defaultBegin ? 1 : 0;
}

int csr_v801_RqlAdapter::end(int) { return 0; }
