// Derived output vectors: the totals of vector families, the principal values, mean, maximum shear
// and von Mises values of plate and solid stresses and strains, the sums of gradients and fluxes
// and the shear-panel average. A derived vector is made only when it is missing and its sources exist.
#pragma once
#include <cstdint>

// The work table of one derivation run: principal entries of 80 bytes, or five times as many
// magnitude entries of 16 bytes in the same memory. memory is null (and the counts 0) when the
// allocation failed; the derivations then work one entity at a time.
struct OutWorkTable {
    void* memory;
    int32_t principalEntries;
    int32_t magnitudeEntries;
};
constexpr int32_t OUT_WORK_TABLE_MAX = 10000;

// Sizes the table from the model's node and element counts (at most 10000 principal entries).
void Out_AllocWorkTable(OutWorkTable* table);
void Out_FreeWorkTable(OutWorkTable* table);
// From Out_KeepDerivedWork(true) to its Out_KeepDerivedWork(false) (the calls nest) the memory the
// principal values are computed in is kept from one derivation to the next; otherwise each
// derivation makes and frees its own.
void Out_KeepDerivedWork(bool keep);

// The vector IDs of one stress or strain tensor family. Plane families leave third, z, yz, zx 0;
// the second principal is then the minor one, in 3D the intermediate one.
struct OutTensorFamily {
    int32_t major, second, third, mean, maxShear, vonMises;
    int32_t x, y, z, xy, yz, zx;
    const char* titles[6];  // major, second, third, mean, max shear, von Mises
};

// Whether the store holds the vector's values for the clean-up while they are written: the
// components of the tensors that principal values and their measures are derived from.
bool Out_HoldForDerivations(int32_t vectorId);
// Whether the vector is a component of a nodal total, and of which (rank 0, 1, 2: its first, second
// or third component): its values are summed for the total as they are written (output_sums.h).
bool Out_TotalOfComponent(int32_t vectorId, int32_t* totalId, int32_t* rank);
bool Out_ComputeDerivedVectors(int32_t setId, bool displacementTotals, bool dynamicTotals, bool elemental,
                               bool principal);
// Total = sqrt of the sum of squares of the components present (component ID 0: none), at every
// node or element of the model with a value in at least one of them.
bool Out_ComputeMagnitudeVector(int32_t setId, int32_t entityKind, int32_t outputType, int32_t totalId, int32_t c1,
                                int32_t c2, int32_t c3, const char* title, OutWorkTable* table);
bool Out_ComputeAverageVector(int32_t setId, int32_t entityKind, int32_t outputType, int32_t averageId,
                              const char* title, const int32_t sources[4]);
bool Out_ComputePrincipalValues(int32_t setId, int32_t entityKind, bool plane, int32_t outputType,
                                const OutTensorFamily* family, OutWorkTable* table);

// ---- the tensor arithmetic (shears are tensor shears) ----
void Out_PlanePrincipal(double x, double y, double xy, double* p1, double* p2);
// Principal values of t = X, Y, Z, XY, YZ, ZX in descending order; false when the entity is skipped.
bool Out_SolvePrincipal3D(const double t[6], double p[3]);
// The same for n tensors at once (n at most OUT_SOLVE_BATCH): in[k][i] is component k of tensor i,
// p[j][i] its principal value j and ok[i] whether it is kept. Each tensor's values are those that
// Out_SolvePrincipal3D gives it, bit for bit: the same arithmetic in the same order, done stage by
// stage over the batch so that one tensor's steps overlap another's.
constexpr int32_t OUT_SOLVE_BATCH = 16;
void Out_SolvePrincipal3DBatch(int32_t n, const double in[6][OUT_SOLVE_BATCH], double p[3][OUT_SOLVE_BATCH],
                               bool ok[OUT_SOLVE_BATCH]);
// Mean, maximum shear and von Mises of a tensor with principal values p (p[2] unused when plane).
void Out_TensorMeasures(bool plane, bool strain, const double t[6], const double p[3], double* mean, double* maxShear,
                        double* vonMises);
