// The stream-to-model driver: the listener's adapter over the RQL reader, whose begin and end hooks
// build the part model record by record, and the build at the end of the export package.
#pragma once
#include <memory>
#include <vector>

#include "listener/lsn_part_model.h"
#include "listener/reader/rql_adapter.h"

class lsn_BodyBuilder;
class csr_RqlRecord;

constexpr int LSN_CLASS_COUNT = 27;
extern const int LSN_CLASSES[LSN_CLASS_COUNT];
extern const char* const LSN_PROGRAM_NAME;  // "TARKO RQL Listener V8.0.1"

// Status of a conversion: the stream was read to its end and built, or it failed (reported).
enum : int { LSN_CONVERT_OK = 0, LSN_CONVERT_FAILED = 1 };

class lsn_ModelAdapter : public csr_v801_RqlAdapter {
public:
    lsn_ModelAdapter(lsn_BodyBuilder* builder, int trimmed, double scale, const int* classes, int count);
    ~lsn_ModelAdapter() override;
    int begin(int callback, csr_RqlEvent* rec) override;
    int end(int callback) override;
    bool built() const { return m_built; }
    lsn_Export* root() const { return m_root.get(); }

private:
    enum Kind {
        K_EXPORT,
        K_PART,
        K_NODELEAF,
        K_REP,
        K_GEOM,
        K_FACES,
        K_FACE,
        K_SURF,
        K_VERTICES,
        K_EDGES,
        K_EDGE,
        K_CURVE,
        K_EDGEUSES,
        K_EDGEUSE,
        K_PCURVE,
        K_TOPO,
        K_UEDGES,
        K_UEDGE,
        K_EDGEREF,
        K_UFACES,
        K_UFACE,
        K_TFACE,
        K_LOOP,
        K_LOOPUSE,
        K_REGION,
        K_SHELL,
        K_FACEUSES,
        K_COUNT
    };
    // The open entities from the root down; a record is taken only inside its own parent, so a
    // replaced or closed entity is never reached through a stale pointer.
    struct Open {
        Kind kind;
        void* entity;
    };
    bool inside(Kind parent) const { return !m_open.empty() && m_open.back().kind == parent; }
    void* top() const { return m_open.back().entity; }
    int push(Kind kind, void* entity);
    // The begin handlers by what they open; each takes the record only inside its parent.
    int beginStructure(int callback, const csr_RqlRecord* r);
    int beginGeometry(int callback, const csr_RqlRecord* r);
    int beginTopology(int callback, const csr_RqlRecord* r);
    void runBuild();

    lsn_BodyBuilder* m_builder;
    std::unique_ptr<lsn_Export> m_root;
    lsn_PartRep* m_rep = nullptr;
    std::vector<Open> m_open;
    int m_trimmed;
    double m_scale;
    bool m_built = false;
};

// Reads the stream at path and builds its faces through the builder. Prints "Internal Error 1 in
// TARKO RQL Listener V8.0.1" when the stream cannot be opened or read; answers LSN_CONVERT_FAILED
// then, or when no export package was built.
int lsn_ConvertStream(const char* path, lsn_BodyBuilder* builder, int trimmed, double scale);
