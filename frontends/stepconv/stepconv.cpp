// The STEP conversions of stepconv. Import reads the STEP file with the kit's reader, keeps the
// shape classes the read options ask for, applies the repairs the kit has, and writes the bodies
// as a part file; export reads a part file and writes its bodies as STEP with our header, faces on
// surfaces of revolution of lines as the cones and cylinders they are. The output is written beside its place and renamed into place only on success.
#include "frontends/stepconv/stepconv.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <ShapeFix_Shape.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontends/common/fe_frame.h"
#include "frontends/xchg/fe_parts.h"
#include "platform/occ/occ.h"

namespace {

// The header texts of an exported STEP file.
const char STEPCONV_AUTHOR[] = "ZUB, Inc.";
const char STEPCONV_COMPANY[] = "ZUB, Incorporated";
const char STEPCONV_PREPROCESSOR[] = "ZUB";
const char STEPCONV_SYSTEM[] = "TARKO";

// Offsets of the read options within the advanced block.
enum : int {
    OPT_SOLIDS = 0,
    OPT_FACETED = 1,
    OPT_SURFACES = 2,
    OPT_WIRE3 = 3,
    OPT_WIRE2 = 4,
    OPT_BOUNDED = 5,
    OPT_RECT = 6,
    OPT_CURVES2D = 7,
    OPT_SMOOTH_G1 = 8,
    OPT_RESTITCH = 9,
    OPT_ANALYTICS = 10,
    OPT_STITCH = 11,
    OPT_FIX_ORIENT = 12,
    OPT_OLD_PROE = 13,
    OPT_CHECK_IN = 14,
    OPT_CHECK_OUT = 15,
};

// path with ext appended when its last component has no extension; false when it does not fit.
bool WithDefaultExt(const char* path, const char* ext, char* out)
{
    const char* slash = std::strrchr(path, '/');
    const char* dot = std::strrchr(path, '.');
    const bool hasExt = dot != nullptr && (slash == nullptr || dot > slash);
    const int n = std::snprintf(out, FE_PATH_SIZE, "%s%s", path, hasExt ? "" : ext);
    return n > 0 && n < FE_PATH_SIZE;
}

bool AllPlanar(const TopoDS_Shape& s)
{
    for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) {
        Handle(Geom_Surface) g = BRep_Tool::Surface(TopoDS::Face(e.Current()));
        if (g.IsNull() || !g->IsKind(STANDARD_TYPE(Geom_Plane))) return false;
    }
    return true;
}

TopoDS_Shape Fixed(const TopoDS_Shape& s)
{
    Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(s);
    fix->Perform();
    return fix->Shape();
}

// Sews free faces and shells; closed shells become solids.
void Stitch(FeShapeClasses* c, double tolerance)
{
    if (c->sheets.empty()) return;
    BRepBuilderAPI_Sewing sew(tolerance > 0 ? tolerance : 1e-6);
    for (const TopoDS_Shape& s : c->sheets) sew.Add(s);
    sew.Perform();
    FeShapeClasses sewn;
    Fe_ClassifyShape(sew.SewedShape(), &sewn);
    std::vector<TopoDS_Shape> sheets;
    int made = 0;
    for (const TopoDS_Shape& s : sewn.sheets) {
        if (s.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(s)) {
            BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(s));
            if (solid.IsDone()) {
                const TopoDS_Shape fixed = Fixed(solid.Shape());
                if (fixed.ShapeType() == TopAbs_SOLID) {
                    c->solids.push_back(fixed);
                    ++made;
                    continue;
                }
            }
        }
        sheets.push_back(s);
    }
    c->sheets = sheets;
    Fe_Log("Stitch into Solid: %d solid(s) made, %d sheet(s) left", made, static_cast<int>(sheets.size()));
}

int Import(const StepParams& p, const char* output)
{
    const uint8_t* o = p.advanced;
    const double tolerance = p.tolerance1 > 0 ? p.tolerance1 : p.tolerance2;
    if (tolerance > 0 && tolerance < 1) {
        Interface_Static::SetIVal("read.precision.mode", 1);
        Interface_Static::SetRVal("read.precision.val", tolerance);
    }
    Interface_Static::SetIVal("read.surfacecurve.mode", o[OPT_CURVES2D] ? 2 : 0);
    STEPControl_Reader reader;
    if (!Fe_UseEngineUnit()) Fe_Log("Warning: the kit kept its own length unit");
    if (reader.ReadFile(p.head.inputPath) != IFSelect_RetDone) {
        Fe_Log("Error: cannot read the STEP file %s", p.head.inputPath);
        return STEPCONV_FAILED;
    }
    reader.TransferRoots();
    const TopoDS_Shape shape = reader.OneShape();
    if (shape.IsNull()) {
        Fe_Log("Error: the STEP file holds no shape");
        return STEPCONV_FAILED;
    }
    if (o[OPT_CHECK_IN]) Fe_Log("Check Input: %s", Fe_ShapeValid(shape) ? "valid" : "invalid");
    FeShapeClasses all, kept;
    Fe_ClassifyShape(shape, &all);
    for (const TopoDS_Shape& s : all.solids)
        if (o[OPT_SOLIDS] || (o[OPT_FACETED] && AllPlanar(s))) kept.solids.push_back(s);
    if (o[OPT_SURFACES] || o[OPT_BOUNDED] || o[OPT_RECT]) kept.sheets = all.sheets;
    if (o[OPT_WIRE3] || o[OPT_WIRE2]) kept.wires = all.wires;
    Fe_Log("Read: %d solid(s), %d sheet(s), %d wire(s); kept %d, %d, %d", static_cast<int>(all.solids.size()),
           static_cast<int>(all.sheets.size()), static_cast<int>(all.wires.size()),
           static_cast<int>(kept.solids.size()), static_cast<int>(kept.sheets.size()),
           static_cast<int>(kept.wires.size()));
    if (o[OPT_STITCH]) Stitch(&kept, tolerance);
    if (o[OPT_FIX_ORIENT]) {
        for (TopoDS_Shape& s : kept.sheets) s = Fixed(s);
        Fe_Log("Fix Closed Surface Orientation: applied");
    }
    static const struct {
        int option;
        const char* label;
    } NOT_APPLIED[] = {{OPT_SMOOTH_G1, "Smooth G1 Discontinuities"},
                       {OPT_RESTITCH, "Explode and Restitch"},
                       {OPT_ANALYTICS, "Convert to Analytics"},
                       {OPT_OLD_PROE, "Read STEP from old Pro-E"}};
    for (const auto& n : NOT_APPLIED)
        if (o[n.option]) Fe_Log("Warning: %s: not applied", n.label);

    std::vector<TopoDS_Shape> out;
    for (const auto* list : {&kept.solids, &kept.sheets, &kept.wires})
        out.insert(out.end(), list->begin(), list->end());
    if (o[OPT_CHECK_OUT]) {
        int bad = 0;
        for (const TopoDS_Shape& s : out) bad += Fe_ShapeValid(s) ? 0 : 1;
        Fe_Log("Check Output: %d of %d bodies invalid", bad, static_cast<int>(out.size()));
    }
    if (out.empty()) {
        Fe_Log("Error: no body of the classes asked for");
        return STEPCONV_FAILED;
    }
    if (!Fe_WritePartFile(out, output)) {
        Fe_Log("Error: cannot write the part file %s", output);
        return STEPCONV_FAILED;
    }
    Fe_Log("Info: %d bodies written", static_cast<int>(out.size()));
    return STEPCONV_CONVERTED;
}

// The cone or cylinder a surface of revolution of a straight line is, with the same parameters
// (the turn from the line's half-plane along u, the length along the line along v); null for any
// other surface, or where the line leaves the plane of the axis or runs against it.
Handle(Geom_Surface) AnalyticRevolution(const Handle(Geom_Surface)& surface)
{
    const Handle(Geom_SurfaceOfRevolution) rev = Handle(Geom_SurfaceOfRevolution)::DownCast(surface);
    if (rev.IsNull()) return Handle(Geom_Surface)();
    Handle(Geom_Curve) basis = rev->BasisCurve();
    while (auto t = Handle(Geom_TrimmedCurve)::DownCast(basis)) basis = t->BasisCurve();
    const Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(basis);
    if (line.IsNull()) return Handle(Geom_Surface)();
    const gp_Ax1 axis = rev->Axis();
    const gp_XYZ a = axis.Location().XYZ(), z = axis.Direction().XYZ();
    const gp_XYZ l0 = line->Position().Location().XYZ(), d = line->Position().Direction().XYZ();
    const gp_XYZ off = l0 - a;
    const double h0 = off.Dot(z);
    gp_XYZ radial = off - h0 * z;
    const double r0 = radial.Modulus();
    const double dz = d.Dot(z);
    gp_XYZ dPerp = d - dz * z;
    constexpr double FLAT = 1e-12;
    gp_XYZ x;
    if (r0 > FLAT * std::max(1.0, off.Modulus())) x = radial / r0;
    else if (dPerp.Modulus() > FLAT) x = dPerp / dPerp.Modulus();
    else return Handle(Geom_Surface)();
    const gp_XYZ y = z.Crossed(x);
    // In the axis's half-plane through the line's start, running up the axis.
    if (std::fabs(d.Dot(y)) > FLAT || !(dz > FLAT)) return Handle(Geom_Surface)();
    const double dr = d.Dot(x);
    const gp_Ax3 frame(gp_Pnt(a + h0 * z), gp_Dir(z), gp_Dir(x));
    if (std::fabs(dr) <= FLAT) {
        if (!(r0 > 0.0)) return Handle(Geom_Surface)();
        return new Geom_CylindricalSurface(frame, r0);
    }
    const double angle = std::atan2(dr, dz);
    if (!(std::fabs(angle) < M_PI / 2 - 1e-12)) return Handle(Geom_Surface)();
    return new Geom_ConicalSurface(frame, angle, r0);
}

// The shape's faces on surfaces of revolution of straight lines put on the cones and cylinders
// they are, their edges' parameter curves kept, where the two agree within 1e-12 of the size.
void AnalyticRevolutions(const TopoDS_Shape& shape)
{
    BRep_Builder b;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location at;
        const Handle(Geom_Surface) old = BRep_Tool::Surface(face, at);
        if (old.IsNull()) continue;
        Handle(Geom_Surface) basis = old;
        if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(old); !t.IsNull()) basis = t->BasisSurface();
        const Handle(Geom_Surface) now = AnalyticRevolution(basis);
        if (now.IsNull()) continue;
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        bool same = true;
        double size = 1.0;
        for (int i = 0; i <= 4 && same; ++i)
            for (int j = 0; j <= 4 && same; ++j) {
                const double u = u0 + (u1 - u0) * i / 4, v = v0 + (v1 - v0) * j / 4;
                const gp_Pnt p = old->Value(u, v);
                size = std::max(size, p.XYZ().Modulus());
                same = p.Distance(now->Value(u, v)) <= 1e-12 * size;
            }
        if (!same) continue;
        struct Use { TopoDS_Edge edge; Handle(Geom2d_Curve) c1, c2; double f, l; };
        std::vector<Use> uses;
        bool all = true;
        for (TopExp_Explorer ed(face, TopAbs_EDGE); ed.More() && all; ed.Next()) {
            const TopoDS_Edge e = TopoDS::Edge(ed.Current());
            Use u{e, nullptr, nullptr, 0, 0};
            u.c1 = BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)), face, u.f, u.l);
            if (BRep_Tool::IsClosed(e, face)) u.c2 = BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Oriented(TopAbs_REVERSED)), face, u.f, u.l);
            all = !u.c1.IsNull();
            uses.push_back(u);
        }
        if (!all) continue;
        for (const Use& u : uses) {
            const double tol = BRep_Tool::Tolerance(u.edge);
            if (u.c2.IsNull()) b.UpdateEdge(u.edge, u.c1, now, at, tol);
            else b.UpdateEdge(u.edge, u.c1, u.c2, now, at, tol);
            b.Range(u.edge, now, at, u.f, u.l);
        }
        b.UpdateFace(face, now, at, BRep_Tool::Tolerance(face));
    }
}

Handle(TCollection_HAsciiString) Text(const char* s) { return new TCollection_HAsciiString(s); }

int Export(const StepParams& p)
{
    std::vector<TopoDS_Shape> bodies;
    if (!Fe_ReadPartFile(p.head.inputPath, &bodies)) {
        Fe_Log("Error: cannot read the part file %s", p.head.inputPath);
        return STEPCONV_FAILED;
    }
    if (p.advanced[OPT_CHECK_IN]) {
        for (const TopoDS_Shape& b : bodies) Fe_Log("Check Input: %s", Fe_ShapeValid(b) ? "valid" : "invalid");
    }
    STEPControl_Writer writer;
    // The bodies are in the engines' unit; the file is written in millimetres.
    if (!Fe_UseEngineUnit()) Fe_Log("Warning: the kit kept its own length unit");
    Interface_Static::SetCVal("write.step.unit", "MM");
    for (const TopoDS_Shape& b : bodies) {
        // The engines make cones and cylinders as surfaces of revolution of lines; written so,
        // the kit's reader mends the apex of such a cone far from the origin into a face larger
        // than it (a wedge at some 1e4 units 1.7e-4 of its area over).
        AnalyticRevolutions(b);
        if (writer.Transfer(b, STEPControl_AsIs) != IFSelect_RetDone) {
            Fe_Log("Error: a body could not be translated");
            return STEPCONV_FAILED;
        }
    }
    char description[268];
    std::memcpy(description, p.reserved781, sizeof p.reserved781);
    description[sizeof p.reserved781] = '\0';
    APIHeaderSection_MakeHeader header(writer.Model());
    const char* slash = std::strrchr(p.head.outputPath, '/');
    header.SetName(Text(slash != nullptr ? slash + 1 : p.head.outputPath));
    header.SetDescriptionValue(1, Text(description));
    header.SetAuthorValue(1, Text(STEPCONV_AUTHOR));
    header.SetOrganizationValue(1, Text(STEPCONV_COMPANY));
    header.SetPreprocessorVersion(Text(STEPCONV_PREPROCESSOR));
    header.SetOriginatingSystem(Text(STEPCONV_SYSTEM));
    header.SetAuthorisation(Text(STEPCONV_COMPANY));
    char temp[FE_PATH_SIZE];
    if (!Fe_BeginOutput(p.head.outputPath, temp)) {
        Fe_Log("Error: cannot create the STEP file %s", p.head.outputPath);
        return STEPCONV_FAILED;
    }
    const bool ok = writer.Write(temp) == IFSelect_RetDone;
    if (!Fe_FinishOutput(temp, p.head.outputPath, ok)) {
        Fe_Log("Error: cannot write the STEP file %s", p.head.outputPath);
        return STEPCONV_FAILED;
    }
    Fe_Log("Info: %d bodies written", static_cast<int>(bodies.size()));
    return STEPCONV_CONVERTED;
}

}  // namespace

int Stepconv_Run(const StepParams& p)
{
    char log[FE_PATH_SIZE], output[FE_PATH_SIZE];
    if (!WithDefaultExt(p.head.logPath, ".LOG", log)) return STEPCONV_FAILED;
    const bool importing = p.head.direction != 0;
    if (importing ? !WithDefaultExt(p.head.outputPath, ".X_T", output)
                  : std::snprintf(output, sizeof output, "%s", p.head.outputPath) <= 0)
        return STEPCONV_FAILED;
    if (importing) {
        std::printf("Input: %s\n", p.head.inputPath);
        std::printf("Output: %s\n", output);
        std::printf("Log: %s\n", log);
        std::fflush(stdout);
    }
    std::FILE* logFile = Fe_OpenLog(log, "stepconv: cannot open the log file %s");
    Fe_SetLog(logFile);
    // The kit's own transfer statistics would flood the console the main program shows.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    int result = STEPCONV_FAILED;
    try {
        if (Occ_Start() != OCC_OK) {
            Fe_Log("Error: the kernel did not start");
        } else {
            result = importing ? Import(p, output) : Export(p);
        }
    } catch (const Standard_Failure& e) {
        Fe_Log("Error: %s", e.GetMessageString());
        result = STEPCONV_FAILED;
    }
    Fe_SetLog(nullptr);
    if (logFile != nullptr) std::fclose(logFile);
    return result;
}
