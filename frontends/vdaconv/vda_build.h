// VDA-FS entities into bodies: curves and surfaces as B-splines, faces trimmed by their curves
// on the surface, faces that TOP joins sewn into shells and, when closed, solids.
#pragma once
#include <TopoDS_Shape.hxx>

#include <functional>
#include <vector>

#include "frontends/vdaconv/vda_reader.h"

struct VdaBuildOptions {
    bool freeCurves = true;    // curves no curve-on-surface refers to
    bool freeSurfaces = true;  // surfaces no face refers to, untrimmed
    bool trimmedFaces = true;  // faces not sewn into a solid
    bool solids = true;        // faces joined by TOP, sewn; closed shells become solids
    bool heal = false;
};

// Bodies of the model by the options; *failed counts entities that gave no body. progress is
// called with (done, total) per entity converted and returns false to stop (then false).
bool Vda_BuildBodies(const VdaModel& m, const VdaBuildOptions& o, std::vector<TopoDS_Shape>* bodies, int* failed,
                     const std::function<bool(int, int)>& progress);

// Bernstein coefficients of one power-basis polynomial on [0, 1] (n coefficients, stride apart).
void Vda_PowerToBezier(const double* a, int n, int stride, double* b);
