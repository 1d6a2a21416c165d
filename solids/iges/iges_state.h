// The IGES reader's state during one import and the services the entity converters share: the
// scanner over the parameter data, directory entries, scratch tables keyed by DE number, and the
// creation of points and curves. Internal to solids/iges.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "solids/iges/iges_reader.h"

struct CurveRecord;
struct BsplineRecord;
struct NlibBsplineRecord;

struct IgesDirectoryEntry {
    int32_t type;
    int32_t font;    // line font pattern
    int32_t level;   // negative: DE pointer of a level definition
    int32_t matrix;  // DE pointer of a transformation matrix, 0 none
    int32_t weight;  // line weight number
    int32_t color;   // negative: DE pointer of a colour definition
    int32_t paramLines;
    int32_t form;
    int32_t de;        // sequence number of the first directory line
    int32_t paramPtr;  // sequence number of the first parameter line
    bool dependent;    // status: physically dependent on a parent entity
};

constexpr int32_t IGES_LINE_MAX = 160;

enum : uint8_t { IGES_SEC_NONE, IGES_SEC_S, IGES_SEC_G, IGES_SEC_D, IGES_SEC_P, IGES_SEC_T };

// A transformation matrix read in the attribute pass: origin and rotation angles in degrees.
struct IgesMatrix {
    double origin[3];
    double angles[3];
};

// The surface classes of a plane and of a surface of revolution in the reader's surface table.
constexpr int32_t IGES_CLASS_PLANE = 1;
constexpr int32_t IGES_CLASS_REVOLVED = 2;
// A surface made for one face of the B-rep form and used by it alone: no untrimmed sheet of it.
constexpr int32_t IGES_CLASS_FACE_OWN = 9;
// A rational B-spline surface closed in u or v.
constexpr int32_t IGES_CLASS_BSPLINE_CLOSED = 7;

struct IgesReaderState {
    char line[IGES_LINE_MAX + 1];
    int32_t pos;
    bool attributesPresent, transformsPresent, leftHanded, trimmedPresent;
    IgesReadOptions o;
    uint8_t section;
    int32_t seq;
    int32_t backPointer;
    char recordDelim, paramDelim;
    double resolution, maxCoordinate, modelScale;
    int32_t weightGradations;
    int32_t unitsFlag;  // the global section's, 1 to 11
    IgesReadCounts counts;
    IgesDirectoryEntry cur;
    // Scratch tables: kept in memory for the import only.
    std::map<int32_t, IgesDirectoryEntry> directory;     // by parameter data pointer
    std::map<int32_t, std::vector<IgesDirectoryEntry>> sharedParams;  // entries a later one at their pointer displaced
    std::map<int32_t, int32_t> typeOfDe;                 // every directory entry's DE number -> its type
    // Every directory entry's parameter lines as the directory gives them, and each parameter
    // line's back pointer by its sequence number (from 1; -1 a number no line of the file holds):
    // an entry's record is on exactly its lines, each naming it.
    struct Span {
        int32_t type, de, paramPtr, paramLines;
    };
    std::vector<Span> spans;
    std::vector<int32_t> lineOwner;
    std::map<int32_t, uint16_t> colorIndex;              // colour definition DE -> palette index
    std::map<int32_t, int32_t> levelOf;                  // level property DE -> first level
    std::map<int32_t, IgesMatrix> matrices;              // matrix parameter pointer -> matrix
    std::map<int32_t, int32_t> matrixCsys;               // matrix DE -> coordinate system ID
    std::map<int32_t, std::vector<double>> rawMatrices;  // matrix DE -> its 3 x 4 rows (R | T)
    std::map<int32_t, int32_t> matrixParent;             // matrix DE -> the DE of the matrix it is in (0 none)
    // Surfaces of revolution (Read Surfaces on) made once the geometry pass has registered every
    // curve: writers put the axis and generatrix after the surface as often as before it.
    struct Revolution {
        IgesDirectoryEntry entry;
        int32_t axisDe, generatrixDe;
        double sa, ta;
    };
    std::vector<Revolution> revolutions;
    std::map<int32_t, int32_t> carriedGeneratrix;  // generatrix DE -> the matrix DE its points were carried through
    struct CurveReg {
        int32_t id, kind;  // the program curve (0 when the curve lives in the engine only)
        bool dependent;
        int32_t engineCurve;  // an engine curve made directly from the file, 0 none
    };
    std::map<int32_t, CurveReg> curves;                  // curve entity DE -> program curve
    // A B-spline curve too large for the program's record, as the file gives it (its matrix not
    // applied): the engine curve of it in model space is registered; a parameter-space one is made
    // of this when a trimmed surface uses it.
    struct LargeSpline {
        int32_t order = 0, matrix = 0;
        bool rational = false, closed = false, periodic = false;
        std::vector<double> knots, weights, xyz;
        double t0 = 0.0, t1 = 1.0;
    };
    std::map<int32_t, LargeSpline> largeSplines;
    // Every other B-spline curve as the file gives it: the record holds its weights in single
    // precision and its piece in range refitted, so a face's area as its file gives it is measured
    // on this.
    std::map<int32_t, LargeSpline> fileSplines;
    std::map<int32_t, std::vector<int32_t>> composites;  // composite DE -> member DE numbers
    std::map<int32_t, double> arcStartAngle;             // arc DE -> its start's angle in its plane, radians
    std::map<int32_t, int32_t> freeIdFrom;               // record type -> ID below which none is free
    // Surfaces (Read Surfaces on): the engine is asked once per import.
    bool engineTested = false, engineAvailable = false;
    struct Surface {
        int32_t handle;     // engine surface
        int32_t cls;        // surface class
        int32_t trimCount;  // trimmed faces made on copies of it
        double range[4];    // u start, v start, u end, v end
        // A surface of revolution: the length of its generatrix's parameter range in the file's
        // own parameterisation (1 for a line, the turn of an arc or circle), 0 when not known.
        double generatrixSpan = 0.0;
        // The same range for a B-spline generatrix too (whose parameter is not its length's).
        double generatrixRange = 0.0;
        // A B-rep face's own analytic surface: the engine's parameters of the file's, u' = a u + b
        // and v' = c v + d ({a, b, c, d}), so that its loops' parameter curves can trim it.
        bool mapped = false;
        double uvMap[4] = {0.0, 0.0, 0.0, 0.0};
        // The file's u and v trade places in the engine's (a surface of revolution: the file's
        // angle is its v, the engine's u).
        bool uvSwapped = false;
        // A surface of revolution: its generatrix (a line or arc, in model space) and its axis
        // (a point and a unit direction in model space), for the area of the faces trimmed on it.
        int32_t generatrixDe = 0;
        double axisPoint[3] = {0.0, 0.0, 0.0}, axisDir[3] = {0.0, 0.0, 0.0};
        // A surface of revolution: an arc generatrix's start angle in its own plane (writers run
        // its parameter from there or from 0), whether its ends meet (a seam along the turn) and
        // whether its start and end lie on the axis (poles: a step in the angle there is no gap).
        bool generatrixArc = false, generatrixClosed = false, poleAtStart = false, poleAtEnd = false;
        double generatrixAngle = 0.0;
    };
    std::map<int32_t, Surface> surfaces;  // surface entity DE -> engine surface
    // A B-spline surface (128) as the file gives it, its matrix applied (model units): the area of
    // the faces made on it is judged by it, in the units the file's numbers are.
    struct BsplineSurface {
        int32_t uCount = 0, vCount = 0, uDegree = 0, vDegree = 0;
        bool rational = false;
        std::vector<double> uKnots, vKnots, weights, xyz;  // point (j, i) at i * uCount + j
        double range[4] = {0.0, 0.0, 0.0, 0.0};            // u start, v start, u end, v end
    };
    std::map<int32_t, BsplineSurface> bsplineSurfaces;  // 128 DE
    struct CurveOnSurface {
        int32_t surface, paramCurve, modelCurve, preference;
    };
    std::map<int32_t, CurveOnSurface> curvesOnSurface;  // 142 DE -> its pointers
    struct Trimmed {
        int32_t surface, outer;
        std::vector<int32_t> inner;
    };
    std::map<int32_t, Trimmed> trimmed;  // 144 DE -> its boundaries
    int32_t highestTrimmed = 0;
    std::vector<int32_t> constructionCurves;              // curve DEs the curves on surfaces and sheets use
    std::map<int32_t, std::vector<int32_t>> conicPoints;  // conic DE -> the points made to place it
    std::vector<int32_t> dependentPoints;                 // points whose entity is physically dependent
    // The B-rep form: points and directions by DE number (model space), the analytic surfaces,
    // the vertex and edge lists, loops, faces, shells and solids.
    std::map<int32_t, std::array<double, 3>> pointAt, directionAt;
    struct Analytic {
        int32_t type, form, matrix;
        int32_t location, axis, ref;  // DE numbers of a point and two directions (0 none)
        double radius, minor, angle;  // the cone's half-angle in degrees
    };
    std::map<int32_t, Analytic> analytic;  // 190 to 198 DE -> its parameters
    std::map<int32_t, std::vector<std::array<double, 3>>> vertexLists;
    struct Edge {
        int32_t curve, startList, startIndex, endList, endIndex;
    };
    std::map<int32_t, std::vector<Edge>> edgeLists;
    struct LoopUse {
        int32_t type, list, index;  // type 0 an edge of an edge list, 1 a vertex of a vertex list
        bool reversed;
        std::vector<int32_t> paramCurves;  // the use's curves in the surface's parameters
    };
    std::map<int32_t, std::vector<LoopUse>> loops;
    struct Face {
        int32_t surface;
        bool outerFirst;
        std::vector<int32_t> loops;
    };
    std::map<int32_t, Face> faces;                              // 510 DE
    std::map<int32_t, std::vector<int32_t>> shells;             // 514 DE -> its faces
    std::map<int32_t, std::vector<int32_t>> brepSolids;         // 186 DE -> its shells, the outer first
    std::map<int32_t, std::vector<int32_t>> faceHandles;        // 510 DE -> the engine faces made of it
    std::map<int32_t, int32_t> faceBodies;                      // 510 DE -> the sheet body made of it
    std::set<int32_t> mappedCurves;                          // parameter curves carried into engine parameters
    std::set<int32_t> outsideBox;  // surface DE numbers skipped as lying outside the engine's box
    std::vector<int32_t> lastSheetFaces;                        // the faces of the sheet saved last
    int32_t lastSheetBody = 0;
    std::map<int32_t, int32_t> skippedTypes;  // entity type -> entries of it no converter reads
    int32_t surfacesLost = 0;  // surface entities named as not made: the import ends in an error
    int32_t entitiesLost = 0;  // entities of any type named as not converted
    std::set<int32_t> namedDes;  // the DE numbers of the entities named so
    // The sequence number of the last line read of each section, and the line counts the
    // terminate section gives (start, global, directory, parameter): a file cut short lacks it or
    // holds fewer lines than it says.
    int32_t lastSeq[IGES_SEC_T + 1] = {};
    bool terminateSeen = false;
    int32_t terminateCounts[4] = {};
};

extern IgesReaderState* g_iges;

// The model before an import: the IDs (lowest first) of each entity type an import makes. An
// import that fails removes what it made, so that the model is left as it was.
constexpr int32_t IGES_MARK_TYPES = 7;
struct IgesModelMark {
    std::vector<int32_t> ids[IGES_MARK_TYPES];
};
void Iges_MarkModel(IgesModelMark* mark);
// The entities made since the mark, and their removal (solids with their faces, edges and
// vertices first); the removal gives how many it could not remove.
int32_t Iges_CountMadeSince(const IgesModelMark& mark);
int32_t Iges_RemoveMadeSince(const IgesModelMark& mark);

// Names a surface entity that could not be made ("Unable to Convert Entity"); surfaces lost are
// counted, so the import ends in an error that names how many.
void Iges_ReportUnconverted(const IgesDirectoryEntry& entry);

// The type of the directory entry de points at; -1 when it points at none.
int32_t Iges_TypeAt(int32_t de);
// A required pointer: positive, at an entry of the file, and of a kind the entity takes.
bool Iges_PointerFits(int32_t de, bool (*kind)(int32_t type));
// The entity types that are curves, and those that are surfaces a trimmed surface may lie on.
bool Iges_IsCurveType(int32_t type);
bool Iges_IsSurfaceType(int32_t type);

// Knots of a B-spline of count control points and order (degree + 1): count + order finite values
// that never fall with a span between the first and last interior knots, and a finite range.
bool Iges_KnotsAgree(const double* knots, int64_t count, int64_t order, double t0, double t1);
// "Skipping B-Spline with too many points": a curve the reader cannot hold, named as lost.
void Iges_NameSkippedSpline();

// Lines and the parameter scanner (false when no line could be read or the parameter is malformed).
bool Iges_NextLine();
bool Iges_Advance();
bool Iges_SkipBlanks();
bool Iges_ReadInt(int32_t* out, int32_t defaultValue);
bool Iges_ReadReal(double* out, double defaultValue);
bool Iges_ReadString(char* buffer, int32_t size, char* firstChar);
// White space between parameters: blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool Iges_IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
// The scan position is on the record delimiter: every further parameter takes its default.
bool Iges_AtRecordEnd();
// After an entity's own parameters: only the two optional groups of pointers (associativities and
// properties, each a count and as many entries of the file) may follow before the record delimiter.
// False for anything else, a record whose counts disagree with the values it holds.
bool Iges_RecordEnds();

bool Iges_ReadStartSection();
bool Iges_ReadGlobalSection();
bool Iges_ReadDirectory();
bool Iges_ReadEntities(bool attributePass);
// Names each entity of the directory whose parameter data was not reached (the file ended first).
void Iges_NameUnread();
// Reads on to the terminate section and checks the file's line counts against it; false (the
// reason said as a read error of path) when it is missing or the sections are cut short.
bool Iges_CheckSections(const char* path);
// Names each entity whose parameter lines are not those its directory entry gives (a wrong line
// count or pointer, a line missing or of another entry).
void Iges_CheckRecordSpans();

void Iges_EntityColor(uint16_t* color);
void Iges_EntityLayer(int32_t* layer);
void Iges_TransformPoint(int32_t matrixDe, int32_t* csys, double* x, double* y, double* z);
bool Iges_CreatePoint(int32_t layer, double x, double y, double z);
bool Iges_CreateColoredPoint(double x, double y, double z);
// A point already in model space: written as it is, on the layer given.
bool Iges_CreateModelPoint(int32_t layer, double x, double y, double z);
// Writes a curve record with the next free curve ID; *id receives it.
bool Iges_WriteCurve(CurveRecord* curve, int32_t* id);
void Iges_RegisterCurve(int32_t curveId, int32_t kind);
bool Iges_SameCoordinates(const double* a, const double* b, int32_t n);
int32_t Iges_NextFreeId(int32_t type);

// Attribute pass.
bool Iges_ReadColorDefinition();
bool Iges_ReadLevelProperty();
bool Iges_ReadTransformMatrix();
bool Iges_MatricesToCsys();

// Geometry pass.
bool Iges_ReadPoint();
bool Iges_ReadLine();
bool Iges_ReadArc();
// An ellipse (conic arc) made an engine curve for the trimmed surfaces (Read Surfaces on).
bool Iges_ReadConic();
bool Iges_ReadPlane();
bool Iges_ReadParametricSpline();
bool Iges_ReadCompositeCurve();
bool Iges_ReadBsplineCurve();
// A B-spline curve too large for the program's record, made an engine curve (Read Surfaces on);
// the scanner stands after the entity's property flags.
bool Iges_ReadLargeBsplineCurve(int64_t count, int64_t order, const int32_t prop[4]);
// An engine curve of a large B-spline curve: in model space (its matrix applied, lengths over the
// geometry scale) or in a surface's parameters as the file gives them.
bool Iges_MakeLargeCurve(const IgesReaderState::LargeSpline& c, bool modelSpace, int32_t* curve);
// Its point at t (0 to 1 over its range), its matrix applied.
bool Iges_EvalLargeCurve(const IgesReaderState::LargeSpline& c, double t, double out[3]);
// The point at t (0 to 1) of the curve registered under de: a program curve, or a large B-spline
// curve as the file gives it; false for any other.
bool Iges_EvalRegisteredCurve(int32_t de, double t, double out[3]);
bool Iges_ReadBsplineSurface();
bool Iges_ReadCurveOnSurface();
bool Iges_ReadTrimmedSurface();
bool Iges_ReadRuledSurface();
bool Iges_ReadSurfaceOfRevolution();
// The surfaces of revolution kept by the geometry pass, each reported by its DE number when it
// cannot be made.
void Iges_MakeRevolutions();
// The program's revolved surface of entity 120 (Read Surfaces off); angles in radians.
bool Iges_MakeRevolvedSurface(int32_t axisDe, int32_t generatrixDe, double sa, double ta);
bool Iges_ReadTabulatedCylinder();
// The B-rep form: directions, the analytic surfaces (plane, cylinder, cone, sphere, torus), vertex
// and edge lists, loops, faces, shells and manifold solids, kept until the file is read.
bool Iges_ReadDirection();
bool Iges_ReadAnalyticSurface();
bool Iges_ReadVertexList();
bool Iges_ReadEdgeList();
bool Iges_ReadLoop();
bool Iges_ReadFace();
bool Iges_ReadShell();
bool Iges_ReadBrepSolid();
// Enters each face as a trimmed surface of its loops' curves, so that the trimmed surfaces make it.
void Iges_EnterBrepFaces();
// A face of the B-rep form whose boundary runs along the parameter box of its analytic surface:
// made the sheet over that box (*made the result). False when the face is to be trimmed by its
// curves; its surface is then in the surface table.
bool Iges_MakeBoxFace(int32_t de, bool* made);
// Whether a sheet made for B-rep face de lies within the box of its loops' curves.
bool Iges_WithinLoops(int32_t de, int32_t body);
// The area of B-rep face de as the file gives it (its analytic surface and its loops' curves);
// false when the file's curves cannot tell it (a B-spline surface, a loop that does not close).
// A loop's pieces must meet within chain of its size in the parameters; a looser chain tells the
// area only roughly (pieces that meet within the loops' gap check and no closer).
constexpr double IGES_AREA_CHAIN = 1e-6;
constexpr double IGES_AREA_ROUGH_CHAIN = 1e-3;
bool Iges_FileFaceArea(int32_t de, double* area, double chain = IGES_AREA_CHAIN);
// The area of trimmed surface de (144) as the file gives it: on a plane the vector area of its
// boundaries' model-space curves; on a surface of revolution of a line or arc its boundaries'
// parameter curves by Green's theorem over the surface's area element. False when the file
// cannot tell it (another surface, a curve the reader holds in the engine only).
bool Iges_FileTrimmedArea(int32_t de, double* area);
// The ends of a registered curve (its points at the start and end of its parameter); false when
// it cannot be evaluated.
bool Iges_CurveEnds(int32_t curveDe, double a[3], double b[3]);
// The widest gap between the pieces of a loop chained in any order, each either way round, and
// back to the first (a step of a whole period, where one is given, is none, and so is a step in
// the angle along one of the poles given); *length is the
// loop's length. False when a piece cannot be evaluated.
struct IgesPoles {
    double x[2] = {0.0, 0.0};  // the file's generatrix parameter at each pole
    int count = 0;
    double tolerance = 0.0;
};
// scale, where given, turns each parameter's steps into lengths (degrees on an analytic surface).
bool Iges_LoopGap(const std::vector<int32_t>& curves, const double period[2], double* gap, double* length,
                  const IgesPoles* poles = nullptr, const double scale[2] = nullptr);
// The length in model space of the image on a surface of revolution (of a line or arc) of the
// parameter curves pieces, the generatrix's parameter counted from x0; false when it cannot be
// told. Iges_CurveLength: the length of the curves pieces, -1 when one cannot be evaluated.
bool Iges_RevolvedImageLength(const IgesReaderState::Surface& e, double x0, const std::vector<int32_t>& pieces,
                              double* length);
double Iges_CurveLength(const std::vector<int32_t>& pieces);
// How far the image on a surface of revolution of the parameter curves params (as for
// Iges_RevolvedImageLength) stands at most from the model-space curves models (a point within
// near of the piece the last one lay on is taken as on them); false when it cannot be told.
bool Iges_RevolvedImageOff(const IgesReaderState::Surface& e, double x0, const std::vector<int32_t>& params,
                           const std::vector<int32_t>& models, double near, double* off);
// Whether a piece of the loop pieces (in their order, the last followed by the first) is followed
// by one running straight back over it; *first and *second name the two.
bool Iges_PiecesRetrace(const std::vector<int32_t>& pieces, int32_t* first, int32_t* second);
// Which pole the generatrix parameter x lies at, -1 for none.
int Iges_AtPole(const IgesPoles& poles, double x);
// A surface of revolution's file parameter at its generatrix's start, told by where the
// boundaries' parameter curves run (writers count an arc's parameter from 0 or from its start's
// angle), and its poles; false when the curves lie in neither range.
bool Iges_RevolvedOrigin(const IgesReaderState::Surface& e, const std::vector<int32_t>& boundaries, double* x0,
                         IgesPoles* poles);
// How far off the file's area a sheet on a B-spline surface may stand, relative: the engine
// measures a rational sheet some 1e-5 off (a rational plate of area 6 at 5.99994), and trims by
// model-space curves that approximate an intersection more loosely than on analytic surfaces.
constexpr double IGES_BSPLINE_AREA_OFF = 1e-4;
// The area of a B-spline surface (as the file gives it, model units) between u0 and u at v: the
// inner integral of its area element, whose loop integral along v over a boundary's parameter
// curves is the area the boundary holds. False when a point cannot be evaluated.
bool Iges_BsplineStripArea(const IgesReaderState::BsplineSurface& b, double u0, double u, double v, double* out);
// The area of a B-spline surface over its parameter box (u low, v low, u high, v high).
bool Iges_BsplineBoxArea(const IgesReaderState::BsplineSurface& b, const double box[4], double* out);
// Trimmed surface de (144) on a surface of revolution made again of its boundaries' parameter
// curves carried into the engine surface's parameters; true when the sheet was saved.
bool Iges_TrimRevolvedByParameters(int32_t de);
// B-rep face de made again of its loops' curves in its surface's parameters (carried into the
// engine surface's own), for a face its edges' curves do not bound as the file does (a seam
// through a hole); true when the sheet was saved.
bool Iges_TrimFaceByParameters(int32_t de);
// The faces of each manifold solid sewn into one solid; a solid that does not close is named.
void Iges_CreateBrepSolids();
// The plane A x + B y + C z = D (abcd) as an engine surface under the current entity's DE number
// (Read Surfaces on), for the trimmed surfaces that lie on it; size is its display size.
bool Iges_EnterPlane(const double abcd[4], double size);

// Surfaces through the solid engine: whether it can be used (asked once per import), the sheets
// over the surfaces no trimmed face used, and the release of every surface still held.
bool Iges_EngineReady();
void Iges_CreateTrimmedSurfaces();
void Iges_CreateUntrimmedSurfaces();
void Iges_ReleaseSurfaces();
// Removes the curves that only served the surfaces (and their points); free wireframe stays.
void Iges_RemoveConstructionGeometry();
// One trimmed surface (by its DE number) made a sheet body; true when it was saved.
bool Iges_TrimSurface(int32_t de);
// The trimmed surface entity de and its underlying surface from the reader's tables; false when
// either is missing (a missing underlying surface is reported).
bool Iges_FindTrimmed(int32_t de, const IgesReaderState::Trimmed** trimmed, const IgesReaderState::Surface** surface);
// Sheet helpers: a sheet over a parameter box (u low, v low, u high, v high) saved under its
// title; a new body marked, saved and tessellated (deleted when the model did not take it);
// the removal of an engine entity.
bool Iges_SheetOverBox(int32_t surface, const double range[4], const char* title);
bool Iges_FinishSheet(int32_t body, const char* title);
void Iges_DeleteEntity(int32_t handle);
// Enters an engine surface in the surface table with its class and parameter box.
void Iges_EnterSurface(int32_t de, int32_t handle, int32_t cls, double u0, double v0, double u1, double v1);
double Iges_GeometryScale();
// The file's resolution in the engine's lengths (divided by the geometry scale), never finer than
// the engine resolves: a model of a large scale factor must not ask it to join curves closer than
// its own precision can place them.
constexpr double IGES_ENGINE_PRECISION = 1e-7;
// Engine coordinates beyond this (after the geometry scale factor) are outside the engine's box.
constexpr double IGES_SIZE_BOX = 500.0;
double Iges_EngineTolerance();

// Edge-loop trimming: boundary pieces (a program curve with its end points in its own direction)
// chained into one closed loop within the tolerance; order receives the pieces in chain order and
// each piece's reversed flag and meeting ends are set. False when a piece cannot be attached.
struct IgesChainPiece {
    int32_t curveId;
    double start[3], end[3];
    bool reversed;
};
bool Iges_ChainPieces(std::vector<IgesChainPiece>* pieces, double tolerance, std::vector<int32_t>* order);
// Moves the end points of a line, cubic spline or B-spline curve; arcs and circles stay.
bool Iges_SetCurveEnds(int32_t curveId, const double start[3], const double end[3]);
bool Iges_TrimSurfaceByEdges(int32_t de);

// B-spline records from the approximation library's results (iges_spline_library.cpp). The
// library's control points are in model space; the new points take the curve's layer. False when
// the result has more than the record holds or a point cannot be written.
bool Iges_FillBspline(CurveRecord* curve, BsplineRecord* bspline, const NlibBsplineRecord* lib);
// The piece of a B-spline curve between its start and end parameter when these lie inside its
// knots: the record is refilled with the library's cubic (new control points). False, and the
// record unchanged, when the range is the whole curve or the library cannot make the piece.
bool Iges_CutToRange(CurveRecord* curve, BsplineRecord* bspline);
// Replaces an arc curve by a B-spline curve of the same ID (new points); false when the curve is
// not an arc or the library cannot convert it.
bool Iges_ArcToBspline(int32_t curveId);
