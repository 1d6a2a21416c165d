// Delimiter database (sorted tables of registered begin and end tags with their class and callback
// numbers), the process-flag table that the DTD fills, and a small stopwatch. The tables point at
// the record classes' tag strings and own none of them.
#pragma once

#include <ctime>

struct csr_util_DlimEntry {
    const char* tag;
    int classNo;
    int callback;
};

class csr_util_DlimDb {
public:
    csr_util_DlimDb(int begCapacity, int endCapacity);
    ~csr_util_DlimDb();
    csr_util_DlimDb(const csr_util_DlimDb&) = delete;
    csr_util_DlimDb& operator=(const csr_util_DlimDb&) = delete;

    void registerTags(const char* begTag, const char* endTag, int cbBeg, int cbEnd, int classNo);
    void sortTables();
    int lookupClass(const char* begTag) const;
    int lookupBeginCallback(const char* begTag) const;
    int lookupEndCallback(const char* endTag) const;

    int begCount() const { return m_begCount; }
    int endCount() const { return m_endCount; }
    const csr_util_DlimEntry* begTable() const { return m_beg; }
    const csr_util_DlimEntry* endTable() const { return m_end; }
    void setTrace(int on) { m_trace = on; }

private:
    csr_util_DlimEntry* m_beg;
    csr_util_DlimEntry* m_end;
    int m_begCapacity;
    int m_endCapacity;
    int m_begCount = 0;
    int m_endCount = 0;
    int m_trace = 0;
};

class csr_util_FlagTable {
public:
    explicit csr_util_FlagTable(int buckets);
    ~csr_util_FlagTable();
    csr_util_FlagTable(const csr_util_FlagTable&) = delete;
    csr_util_FlagTable& operator=(const csr_util_FlagTable&) = delete;

    void insert(int classNo, int pre, int post);
    void lookup(int classNo, int* pre, int* post) const;
    int nodeCount() const;

private:
    struct Node {
        int classNo;
        int pre;
        int post;
        Node* next;
    };
    int bucketOf(int classNo) const;
    Node** m_buckets;
    int m_count;
};

class csr_util_Timer {
public:
    csr_util_Timer();
    void start();
    void stop();
    int elapsedMs() const;
    const char* text();

private:
    clock_t m_start;
    clock_t m_stop;
    int m_running = 0;
    char m_text[20] = {};
};
