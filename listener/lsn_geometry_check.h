// NURBS data checks of the listener's body builder, free of the kernel: the shape of a surface or
// trimming curve before the kernel sees it, the merge of a full knot vector into distinct knots,
// the knot type, and the closure tests on homogeneous vertices.
#pragma once
#include <string>
#include <vector>

// Kernel knot-type tokens.
enum : int {
    LSN_KNOT_NONUNIFORM = 8501,
    LSN_KNOT_UNIFORM = 8502,
    LSN_KNOT_QUASI_UNIFORM = 8503,
    LSN_KNOT_BEZIER = 8504,
    LSN_KNOT_BEZIER_ENDS = 8505,
};

// Empty when the data can make a surface: dimension 3 (4 when rational), degree >= 1 and below the
// vertex count, knot count = vertex count + degree + 1, knots finite and non-decreasing over a
// non-empty span, vertices present and finite, weights positive. Else why not.
std::string lsn_CheckSurface(int uDegree, int vDegree, int uCount, int vCount, int vertexDim, int rational,
                             const double* vertices, int uKnotCount, int vKnotCount, const double* uKnots,
                             const double* vKnots);
// As lsn_CheckSurface for a curve in a parameter plane: dimension 2 (3 when rational).
std::string lsn_CheckCurve(int degree, int count, int vertexDim, int rational, const double* vertices, int knotCount,
                           const double* knots);

// Distinct knots and multiplicities of a full knot vector; answers their number.
int lsn_MergeKnots(int count, const double* knots, std::vector<int>* mults, std::vector<double>* distinct);
// The knot type of a direction; may set near-uniform interior knots exactly uniform.
int lsn_KnotType(int degree, int n, const int* mults, double* knots);

// Cartesian point i of homogeneous vertices (dim values each, weight last when rational).
void lsn_Cartesian(const double* v, int dim, bool rational, int coords, double* out);
