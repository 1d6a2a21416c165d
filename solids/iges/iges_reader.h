// The program's own IGES reader: the fixed-column ASCII form read into points, curves, coordinate
// systems, colours and layers of the current model. It owns the reader state of one import, which
// lives only while the import runs.
#pragma once
#include <cstdint>

struct NlibBsplineRecord;

// Options of one import (the IGES read options dialog); every import starts from these defaults.
struct IgesReadOptions {
    bool colorsAndLayers = true;
    bool geometryOnly = false;  // directory entries of non-geometry use are passed over
    bool surfaces = true;
    bool mergePoints = false;
    int32_t trimCurves = 0;   // 0 the entity's preference, 1 parameter-space, 2 model-space curves
    double tolerance = -1.0;  // geometric tolerance; below 0 the file's resolution
};

// Entities read, per kind, in the order of the summary (faces and solids of the B-rep form last).
enum : int32_t {
    IGES_CNT_MATRICES,
    IGES_CNT_COLORS,
    IGES_CNT_LAYERS,
    IGES_CNT_ARCS,
    IGES_CNT_CONICS,
    IGES_CNT_PLANES,
    IGES_CNT_LINES,
    IGES_CNT_SPLINES,
    IGES_CNT_POINTS,
    IGES_CNT_RULED,
    IGES_CNT_REVOLVED,
    IGES_CNT_TABULATED,
    IGES_CNT_BCURVES,
    IGES_CNT_BSURFACES,
    IGES_CNT_TRIMMED,
    IGES_CNT_FACES,
    IGES_CNT_BREP_SOLIDS,
    IGES_CNT_KINDS
};
struct IgesReadCounts {
    int32_t n[IGES_CNT_KINDS];
};

// File > Import geometry and the start-up option: without a path the file is asked for. The read
// options are asked once the global section is read ("Alternate..." hands the file to the
// translator front end). False only when the file cannot be opened.
bool Iges_Import(const char* path);
// The same import with the options given and no dialogs (program files, tests). counts may be null.
bool Iges_ReadFile(const char* path, const IgesReadOptions& options, IgesReadCounts* counts);
// The options dialog's answer: the options, the file's resolution shown as the Geometric Tolerance.
// Result: 1 read, 0 cancel, 12001 the alternate translator. Installed for headless runs and tests.
using IgesAskOptions = int32_t (*)(IgesReadOptions* options, double resolution);
void Iges_SetOptionsAsker(IgesAskOptions ask);  // null: the installed dialog 221
void Iges_Reset();
// The dialogs of the interactive import, which its commands install: dialog 221 (asked when no
// asker is set) and the file chooser. Without them nothing is asked: the import reads nothing.
struct IgesDialogs {
    IgesAskOptions askOptions;
    bool (*chooseFile)(char* path, int32_t size);
};
void Iges_InstallDialogs(const IgesDialogs& dialogs);

// The arc and B-spline approximation library, which the program links and installs: arcs of the
// edge-loop trimming become B-spline curves through it, and B-spline curves read with a range
// inside their knots become the piece of that range. Without it both steps are passed over.
struct IgesSplineLibrary {
    int32_t (*convertArc)(const double* centre, const double* start, const double* end, const double* normal,
                          double radius, double sweep, NlibBsplineRecord* out);
    int32_t (*interior)(const NlibBsplineRecord* in, NlibBsplineRecord* out);
    void (*freeArray)(void* block);
};
void Iges_SetSplineLibrary(const IgesSplineLibrary& library);
