// The kernel's body builder: one trimmed sheet body per face, gathered as one assembly and written
// to the output file when the builder finishes. Its life is the kernel session's.
#pragma once
#include <string>
#include <vector>

#include "listener/lsn_body_builder.h"
#include "platform/occ/occ.h"

// Outcome of finish(): the file was written with sheets, written empty, or not written.
enum : int { LSN_WROTE_SHEETS = 1, LSN_WROTE_EMPTY = 2, LSN_NOT_WRITTEN = 3 };

class lsn_ParasolidBuilder : public lsn_BodyBuilder {
public:
    lsn_ParasolidBuilder();
    ~lsn_ParasolidBuilder() override;
    lsn_ParasolidBuilder(const lsn_ParasolidBuilder&) = delete;
    lsn_ParasolidBuilder& operator=(const lsn_ParasolidBuilder&) = delete;

    void setOutputName(const char* path) override { m_output = path != nullptr ? path : ""; }
    void setScale(double scale) override { m_scale = scale; }
    void setTolerance(double tolerance) override { m_tolerance = tolerance; }
    int isReady() override { return m_ready; }
    void nameFace(int faceId) override { m_faceId = faceId; }
    void addSurface(int uDegree, int vDegree, int uCount, int vCount, int vertexDim, int rational,
                    const double* vertices, int kept, int uKnotCount, int vKnotCount, const double* uKnots,
                    const double* vKnots, bool, bool, bool, bool) override;
    void newLoop() override { ++m_loop; }
    void addTrimCurve(int degree, int count, int vertexDim, int rational, const double* vertices, int kept9,
                      int knotCount, const double* knots, int, int) override;
    void finishFace() override;

    // Writes the assembly (once) and stops the kernel; answers LSN_WROTE_* / LSN_NOT_WRITTEN.
    int finish();
    int sheetCount() const { return static_cast<int>(m_bodies.size()); }

private:
    struct Form {  // a kernel form with the storage its pointers name
        OccNurbsForm form;
        std::vector<double> vertices, knots[2];
        std::vector<int32_t> mults[2];
    };
    void setKnots(Form* f, int d, int degree, int count, const double* knots);

    int m_ready = 0;
    bool m_finished = false;
    int m_result = LSN_NOT_WRITTEN;
    std::string m_output;
    double m_scale = 1.0;
    double m_tolerance = 1e-5;
    int m_faceId = 0;
    bool m_hasSurface = false;
    bool m_boundaryFree = false;
    bool m_dropOuter = false;
    int m_loop = -1;
    Form m_surface;
    std::vector<double> m_uRange, m_vRange;  // first and last distinct knot per direction
    std::vector<Form> m_curves;
    std::vector<int32_t> m_loopOf;
    std::vector<int32_t> m_bodies;
};
