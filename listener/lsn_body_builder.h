// The builder interface between the listener's part model and the kernel: one face at a time, a
// NURBS surface, then loops of trimming curves in its parameter space, then the sheet.
#pragma once

class lsn_BodyBuilder {
public:
    virtual ~lsn_BodyBuilder() = default;
    virtual void setOutputName(const char* path) = 0;
    virtual void setScale(double scale) = 0;
    virtual void setTolerance(double tolerance) = 0;
    virtual int isReady() = 0;
    // Vertices in the stream's order (u fastest), homogeneous when rational; full knot vectors.
    virtual void addSurface(int uDegree, int vDegree, int uCount, int vCount, int vertexDim, int rational,
                            const double* vertices, int kept, int uKnotCount, int vKnotCount, const double* uKnots,
                            const double* vKnots, bool kept9, bool kept17, bool kept10, bool kept18) = 0;
    virtual void newLoop() = 0;
    virtual void addTrimCurve(int degree, int count, int vertexDim, int rational, const double* vertices, int kept9,
                              int knotCount, const double* knots, int kept6, int kept7) = 0;
    virtual void finishFace() = 0;
    // The stream's ID of the face that the next addSurface starts, for the builder's messages.
    virtual void nameFace(int /*faceId*/) {}
};
