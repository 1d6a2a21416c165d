// Delimiter database, process-flag table and stopwatch.
#include "listener/reader/dlim_db.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "listener/reader/rql_reader.h"

namespace {

int CompareEntries(const void* a, const void* b)
{
    return std::strcmp(static_cast<const csr_util_DlimEntry*>(a)->tag, static_cast<const csr_util_DlimEntry*>(b)->tag);
}

int CompareKey(const void* key, const void* entry)
{
    return std::strcmp(static_cast<const char*>(key), static_cast<const csr_util_DlimEntry*>(entry)->tag);
}

const csr_util_DlimEntry* Find(const csr_util_DlimEntry* table, int count, const char* tag)
{
    if (!tag || count <= 0) return nullptr;
    return static_cast<const csr_util_DlimEntry*>(
        std::bsearch(tag, table, static_cast<size_t>(count), sizeof(csr_util_DlimEntry), CompareKey));
}

}  // namespace

csr_util_DlimDb::csr_util_DlimDb(int begCapacity, int endCapacity)
    : m_beg(new csr_util_DlimEntry[begCapacity > 0 ? begCapacity : 1]),
      m_end(new csr_util_DlimEntry[endCapacity > 0 ? endCapacity : 1]),
      m_begCapacity(begCapacity > 0 ? begCapacity : 0), m_endCapacity(endCapacity > 0 ? endCapacity : 0)
{}

csr_util_DlimDb::~csr_util_DlimDb()
{
    delete[] m_beg;
    delete[] m_end;
}

void csr_util_DlimDb::registerTags(const char* begTag, const char* endTag, int cbBeg, int cbEnd, int classNo)
{
    if (m_trace) {
        FILE* o = Rql_Out();
        std::fprintf(o, "...Util/csr_util_DlimDb::register:\n");
        std::fprintf(o, "   scDlimBeg   ='%s'\n", begTag ? begTag : "(null)");
        std::fprintf(o, "   scDlimEnd   ='%s'\n", endTag ? endTag : "(null)");
        std::fprintf(o, "   iCbBeg      =%d\n", cbBeg);
        std::fprintf(o, "   iCbEnd      =%d\n", cbEnd);
        std::fprintf(o, "   iCnClass    =%d\n", classNo);
    }
    if (classNo == 4001) return;
    if (begTag && *begTag && m_begCount < m_begCapacity) m_beg[m_begCount++] = {begTag, classNo, cbBeg};
    if (endTag && *endTag && m_endCount < m_endCapacity) m_end[m_endCount++] = {endTag, classNo, cbEnd};
}

void csr_util_DlimDb::sortTables()
{
    if (m_begCount > 1) std::qsort(m_beg, static_cast<size_t>(m_begCount), sizeof(csr_util_DlimEntry), CompareEntries);
    if (m_endCount > 1) std::qsort(m_end, static_cast<size_t>(m_endCount), sizeof(csr_util_DlimEntry), CompareEntries);
}

int csr_util_DlimDb::lookupClass(const char* begTag) const
{
    const csr_util_DlimEntry* e = Find(m_beg, m_begCount, begTag);
    return e ? e->classNo : -1;
}

int csr_util_DlimDb::lookupBeginCallback(const char* begTag) const
{
    const csr_util_DlimEntry* e = Find(m_beg, m_begCount, begTag);
    return e ? e->callback : -1;
}

int csr_util_DlimDb::lookupEndCallback(const char* endTag) const
{
    const csr_util_DlimEntry* e = Find(m_end, m_endCount, endTag);
    return e ? e->callback : -1;
}

csr_util_FlagTable::csr_util_FlagTable(int buckets) : m_count(buckets > 0 ? buckets : 1)
{
    m_buckets = new Node*[m_count]();
}

csr_util_FlagTable::~csr_util_FlagTable()
{
    for (int i = 0; i < m_count; ++i) {
        Node* n = m_buckets[i];
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
    }
    delete[] m_buckets;
}

int csr_util_FlagTable::bucketOf(int classNo) const
{
    int b = classNo % m_count;
    return b < 0 ? b + m_count : b;
}

void csr_util_FlagTable::insert(int classNo, int pre, int post)
{
    Node** head = &m_buckets[bucketOf(classNo)];
    for (Node* n = *head; n; n = n->next) {
        if (n->classNo == classNo) {
            n->pre |= pre;
            n->post |= post;
            return;
        }
    }
    *head = new Node{classNo, pre, post, *head};
}

void csr_util_FlagTable::lookup(int classNo, int* pre, int* post) const
{
    *pre = 0;
    *post = 0;
    for (Node* n = m_buckets[bucketOf(classNo)]; n; n = n->next) {
        if (n->classNo == classNo) {
            *pre = n->pre;
            *post = n->post;
            return;
        }
    }
}

int csr_util_FlagTable::nodeCount() const
{
    int c = 0;
    for (int i = 0; i < m_count; ++i)
        for (Node* n = m_buckets[i]; n; n = n->next) ++c;
    return c;
}

csr_util_Timer::csr_util_Timer() : m_start(std::clock()), m_stop(m_start) {}

void csr_util_Timer::start()
{
    m_running = 1;
    m_start = std::clock();
}

void csr_util_Timer::stop()
{
    m_stop = std::clock();
    m_running = 0;
}

int csr_util_Timer::elapsedMs() const
{
    float s = static_cast<float>(static_cast<double>(m_stop - m_start) / 1000.0);
    return static_cast<int>(s * 1000.0);
}

const char* csr_util_Timer::text()
{
    std::snprintf(m_text, sizeof m_text, "%7.2f seconds", elapsedMs() / 1000.0);
    return m_text;
}
