// The IGES conversions of igesconv. Import transfers the IGES file's root entities of the kinds
// the options ask for and writes them as a part file; export writes a part file's bodies as IGES
// in the form the options ask for, with our system text in the global section. The output is
// written beside its place and renamed into place only on success.
#include "frontends/igesconv/igesconv.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <cstdio>
#include <cstring>
#include <vector>

#include "frontends/common/fe_frame.h"
#include "frontends/xchg/fe_parts.h"
#include "platform/occ/occ.h"

namespace {

enum RootKind { ROOT_CURVE, ROOT_UNTRIMMED, ROOT_TRIMMED, ROOT_SOLID, ROOT_OTHER };

// The class of a root entity by its IGES type number.
RootKind KindOf(int type)
{
    switch (type) {
    case 100:
    case 102:
    case 104:
    case 106:
    case 110:
    case 112:
    case 126:
    case 130: return ROOT_CURVE;
    case 108:
    case 114:
    case 118:
    case 120:
    case 122:
    case 128:
    case 140:
    case 190:
    case 192:
    case 194:
    case 196:
    case 198: return ROOT_UNTRIMMED;
    case 143:
    case 144:
    case 510:
    case 514: return ROOT_TRIMMED;
    case 186: return ROOT_SOLID;
    default: return ROOT_OTHER;
    }
}

int Import(const IgesParams& p)
{
    // The trim-curve choice: 2D curves, 3D curves, or the file's own preference.
    Interface_Static::SetIVal("read.surfacecurve.mode", p.trimCurves == 1 ? 2 : p.trimCurves == 2 ? 3 : 0);
    IGESControl_Reader reader;
    if (reader.ReadFile(p.inputPath) != IFSelect_RetDone) {
        Fe_Log("Error: cannot read the IGES file %s", p.inputPath);
        return IGESCONV_DONE;
    }
    const bool wanted[] = {p.readFreeCurves != 0, p.readUntrimmed != 0, p.readTrimmed != 0, p.readSolids != 0, true};
    int skipped = 0, failed = 0;
    const int roots = reader.NbRootsForTransfer();
    for (int i = 1; i <= roots; ++i) {
        Handle(IGESData_IGESEntity) e = Handle(IGESData_IGESEntity)::DownCast(reader.RootForTransfer(i));
        if (e.IsNull() || !wanted[KindOf(e->TypeNumber())]) {
            ++skipped;
            continue;
        }
        if (!reader.TransferOne(i)) ++failed;
    }
    if (failed > 0 || reader.NbShapes() < 1) std::printf("Warning: Refer log file for conversion problems\n");
    if (failed > 0) Fe_Log("Warning: %d entities could not be translated", failed);
    if (skipped > 0) Fe_Log("%d entities of classes not asked for were skipped", skipped);
    std::vector<TopoDS_Shape> bodies;
    for (int i = 1; i <= reader.NbShapes(); ++i) {
        FeShapeClasses c;
        Fe_ClassifyShape(reader.Shape(i), &c);
        for (const auto* list : {&c.solids, &c.sheets, &c.wires})
            bodies.insert(bodies.end(), list->begin(), list->end());
    }
    if (bodies.empty()) {
        Fe_Log("Error: the IGES file gave no bodies");
        return IGESCONV_DONE;
    }
    // The kit reads in millimetres; the part file holds the engines' unit.
    if (!Fe_ScaleShapes(&bodies, 1.0 / FE_MM_PER_ENGINE_UNIT)) {
        Fe_Log("Error: the bodies could not be scaled to the engines' unit");
        return IGESCONV_DONE;
    }
    if (!Fe_WritePartFile(bodies, p.outputPath)) {
        std::printf("Error writing Parasolid file! Error code %d\n", static_cast<int>(OCC_FAILED));
        Fe_Log("Error: cannot write the part file %s", p.outputPath);
        return IGESCONV_PART_FILE_FAILED;
    }
    Fe_Log("%d bodies translated", static_cast<int>(bodies.size()));
    return IGESCONV_DONE;
}

int Export(const IgesParams& p)
{
    std::vector<TopoDS_Shape> bodies;
    if (!Fe_ReadPartFile(p.inputPath, &bodies)) {
        std::printf("Error reading Parasolid file! Error code %d\n", static_cast<int>(OCC_RECEIVE_CORRUPT));
        Fe_Log("Error: cannot read the part file %s", p.inputPath);
        return IGESCONV_PART_FILE_FAILED;
    }
    // Body type 0 writes solids as B-rep entities; trimmed surfaces and wireframe as faces and curves.
    const int brep = p.bodyType == 0 ? 1 : 0;
    // The bodies are in the engines' unit and the file is written in millimetres. They are
    // scaled here, not by the kit's unit setting, which turns the faces of some surfaces of
    // revolution inside out.
    if (!Fe_ScaleShapes(&bodies, FE_MM_PER_ENGINE_UNIT)) {
        Fe_Log("Error: the bodies could not be scaled to millimetres");
        return IGESCONV_DONE;
    }
    IGESControl_Writer writer("MM", brep);
    int failed = 0;
    for (TopoDS_Shape shape : bodies) {
        if (p.curvesAsSplines || p.surfacesAsSplines) {
            // The kit converts curves and surfaces together.
            BRepBuilderAPI_NurbsConvert nurbs(shape);
            if (nurbs.IsDone()) shape = nurbs.Shape();
        }
        if (p.bodyType == 2) {
            TopoDS_Compound edges;
            BRep_Builder b;
            b.MakeCompound(edges);
            for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) b.Add(edges, e.Current());
            shape = edges;
        }
        if (!writer.AddShape(shape)) ++failed;
    }
    writer.ComputeModel();
    IGESData_GlobalSection global = writer.Model()->GlobalSection();
    char system[64];
    std::snprintf(system, sizeof system, IGESCONV_SYSTEM_FORM, IGESCONV_VERSION);
    global.SetSystemId(new TCollection_HAsciiString(system));
    // The file name of the global section is the file's own name, not the kit's placeholder (the
    // file is written under a temporary name first).
    const char* slash = std::strrchr(p.outputPath, '/');
    global.SetFileName(new TCollection_HAsciiString(slash != nullptr ? slash + 1 : p.outputPath));
    writer.Model()->SetGlobalSection(global);
    if (failed > 0) {
        std::printf("Warning: Refer log file for conversion problems\n");
        Fe_Log("Warning: %d bodies could not be translated", failed);
    }
    char temp[FE_PATH_SIZE];
    if (!Fe_BeginOutput(p.outputPath, temp)) {
        Fe_Log("Error: cannot create the IGES file %s", p.outputPath);
        return IGESCONV_DONE;
    }
    const bool ok = failed < static_cast<int>(bodies.size()) && writer.Write(temp);
    if (!Fe_FinishOutput(temp, p.outputPath, ok)) {
        Fe_Log("Error: cannot write the IGES file %s", p.outputPath);
        return IGESCONV_DONE;
    }
    Fe_Log("%d bodies written", static_cast<int>(bodies.size()) - failed);
    return IGESCONV_DONE;
}

}  // namespace

int Igesconv_Run(const IgesParams& p)
{
    std::FILE* log = Fe_OpenLog(p.logPath, "Can't open log file");
    Fe_SetLog(log);
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    IGESControl_Controller::Init();
    int result = IGESCONV_DONE;
    try {
        if (Occ_Start() != OCC_OK) {
            Fe_Log("Error: the kernel did not start");
        } else {
            result = p.direction != 0 ? Import(p) : Export(p);
        }
    } catch (const Standard_Failure& e) {
        Fe_Log("Error: %s", e.GetMessageString());
    }
    Fe_SetLog(nullptr);
    if (log != nullptr) std::fclose(log);
    return result;
}
