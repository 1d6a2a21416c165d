// The STEP conversions of stepconv. Import reads the STEP file with the kit's reader, keeps the
// shape classes the read options ask for, applies the repairs the kit has, and writes the bodies
// as a part file; export reads a part file and writes its bodies as STEP with our header. The
// output is written beside its place and renamed into place only on success.
#include "frontends/stepconv/stepconv.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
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
#include <TopoDS_Iterator.hxx>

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
