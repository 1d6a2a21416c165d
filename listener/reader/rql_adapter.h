// Adapter interface that the token reader calls (build the delimiter database, construct a record
// by class number, pass begin and end events on) and the adapter for stream version 801, whose
// begin and end hooks a client overrides.
#pragma once

class csr_RqlEvent;
class csr_util_DlimDb;
class csr_util_RqlReader;

constexpr int RQL_EVENT_BEGIN = 4001;
constexpr int RQL_EVENT_END = 4002;
constexpr int RQL_STATUS_BUILT = 0;
constexpr int RQL_STATUS_NO_CLASS = 5;
constexpr int RQL_STATUS_NONE = 6;

class csr_Listener {
public:
    virtual csr_util_DlimDb* buildDlimDb(int* err) = 0;
    virtual int invokeCallback(int kind, int callback, csr_RqlEvent* rec) = 0;
    virtual csr_RqlEvent* invokeConstructor(csr_util_RqlReader* rd, int classNo, int* status, int* err) = 0;
    virtual void enterChildren(csr_RqlEvent* rec, int hookValue) = 0;
    virtual void leaveChildren() = 0;
    virtual void skipEvent(csr_util_RqlReader* rd, csr_RqlEvent* rec, int* err) = 0;
    virtual int getClassCount() = 0;
    virtual ~csr_Listener() = default;
    virtual int getVersion() = 0;
    virtual int getMajorVersion() = 0;
};

class csr_v801_RqlAdapter : public csr_Listener {
public:
    csr_v801_RqlAdapter(const int* classes, int count);
    csr_v801_RqlAdapter(int beginTrace, int callbackTrace, int constructorTrace, int skipTrace, int defaultBegin,
                        const int* classes, int count);
    ~csr_v801_RqlAdapter() override;
    csr_v801_RqlAdapter(const csr_v801_RqlAdapter&) = delete;
    csr_v801_RqlAdapter& operator=(const csr_v801_RqlAdapter&) = delete;

    csr_util_DlimDb* buildDlimDb(int* err) override;
    int invokeCallback(int kind, int callback, csr_RqlEvent* rec) override;
    csr_RqlEvent* invokeConstructor(csr_util_RqlReader* rd, int classNo, int* status, int* err) override;
    void enterChildren(csr_RqlEvent*, int) override {}
    void leaveChildren() override {}
    void skipEvent(csr_util_RqlReader* rd, csr_RqlEvent* rec, int* err) override;
    int getClassCount() override { return m_count; }
    int getVersion() override { return m_version; }
    int getMajorVersion() override { return m_major; }
    virtual int begin(int callback, csr_RqlEvent* rec);
    virtual int end(int callback);

    int skipTrace() const { return m_skipTrace; }

private:
    void setUp(const int* classes, int count);

    int m_beginTrace = 0;
    int m_callbackTrace = 0;
    int m_constructorTrace = 0;
    int m_skipTrace = 0;
    int m_defaultBegin = 1;
    int m_timing = 0;
    int* m_classes = nullptr;
    int m_count = 0;
    int m_version = 801;
    int m_major = 8;
};
