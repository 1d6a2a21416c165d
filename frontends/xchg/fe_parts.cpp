// Part files of the exchange front ends over the geometry library layer's container.
#include "frontends/xchg/fe_parts.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Interface_Static.hxx>
#include <XSAlgo.hxx>
#include <XSAlgo_AlgoContainer.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <sys/stat.h>

#include <cstdarg>
#include <cstdint>

#include "engines/common/solid_parts.h"
#include "frontends/common/fe_frame.h"
#include "platform/occ/occ.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ_internal.h"

namespace {
// The size test uses >=, so a file of exactly 2147483648 bytes is refused too; the largest one
// read has 2147483647.
constexpr uint64_t FE_MAX_PART_FILE = uint64_t(1) << 31;  // larger part files are refused
// Borrowed: nothing here closes it, so set it back to null before its owner closes the stream.
std::FILE* s_log = nullptr;
}  // namespace

void Fe_SetLog(std::FILE* log) { s_log = log; }

void Fe_Log(const char* form, ...)
{
    if (s_log == nullptr) return;
    va_list args;
    va_start(args, form);
    std::vfprintf(s_log, form, args);
    va_end(args);
    std::fputc('\n', s_log);
    // Flushed after each line, so what was logged stays in the file if a later call brings the
    // process down.
    std::fflush(s_log);
}

// Appends without clearing, so several calls can gather into one set. Compounds are opened at any
// depth: one holding a solid and an inner compound of two faces adds one solid and two sheets.
// Lone vertices are dropped.
void Fe_ClassifyShape(const TopoDS_Shape& s, FeShapeClasses* c)
{
    if (s.IsNull()) return;
    switch (s.ShapeType()) {
    case TopAbs_COMPOUND:
    case TopAbs_COMPSOLID:
        for (TopoDS_Iterator it(s); it.More(); it.Next()) Fe_ClassifyShape(it.Value(), c);
        break;
    case TopAbs_SOLID: c->solids.push_back(s); break;
    case TopAbs_SHELL:
    case TopAbs_FACE: c->sheets.push_back(s); break;
    case TopAbs_WIRE:
    case TopAbs_EDGE: c->wires.push_back(s); break;
    default: break;
    }
}

bool Fe_ShapeValid(const TopoDS_Shape& s)
{
    try {
        return BRepCheck_Analyzer(s).IsValid();
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool Fe_UseEngineUnit()
{
    // Zero means the kit did not take the value, as when no controller has defined the parameter
    // yet.
    if (Interface_Static::SetCVal("xstep.cascade.unit", "M") == 0) return false;
    XSAlgo::AlgoContainer()->PrepareForTransfer();  // the kit's unit follows the setting now
    return true;
}

bool Fe_ScaleShapes(std::vector<TopoDS_Shape>* shapes, double factor)
{
    // Written as a negated test so that NaN fails along with zero and negative factors; a factor
    // of 1 succeeds without copying anything.
    if (!(factor > 0.0) || factor == 1.0) return factor == 1.0;
    gp_Trsf t;
    t.SetScale(gp_Pnt(0, 0, 0), factor);
    // Gathered apart, so a failure at the third shape does not leave the first two scaled.
    std::vector<TopoDS_Shape> scaled;
    try {
        for (const TopoDS_Shape& s : *shapes) {
            BRepBuilderAPI_Transform x(s, t, Standard_True);
            if (!x.IsDone()) return false;
            scaled.push_back(x.Shape());
        }
    } catch (const Standard_Failure&) {
        return false;
    }
    *shapes = scaled;
    return true;
}

bool Fe_WritePartFile(const std::vector<TopoDS_Shape>& shapes, const char* finalPath)
{
    std::vector<int32_t> bodies;
    for (const TopoDS_Shape& s : shapes) {
        // Only a bare face is wrapped as a sheet; shells, solids and wires go in as they are.
        const TopoDS_Shape body = s.ShapeType() == TopAbs_FACE ? Occ_SheetOfFace(TopoDS::Face(s)) : s;
        const int32_t h = Occ_NewBody(body);
        if (h != 0) bodies.push_back(h);
    }
    return Fe_WritePartBodies(bodies, finalPath) == OCC_OK;
}

int32_t Fe_WritePartBodies(const std::vector<int32_t>& bodies, const char* finalPath)
{
    if (bodies.empty()) return OCC_FAILED;
    char temp[FE_PATH_SIZE];
    if (!Fe_BeginOutput(finalPath, temp)) return OCC_RECEIVE_IO;
    // The engines' own writer: the same header and container as the part files the program
    // writes, in the text form.
    OccFile_Start();
    const int32_t rc = SolidParts_Write(temp, nullptr, bodies.data(), static_cast<int32_t>(bodies.size()),
                                        bodies.size() > 1, false, 0.0);
    // Stopped before rc is looked at, so a failed write ends the file session too.
    OccFile_Stop();
    // Runs after a failed write as well, told so by its last argument. The writer's own code wins;
    // OCC_RECEIVE_IO means the write succeeded but the file could not be put in place.
    if (!Fe_FinishOutput(temp, finalPath, rc == OCC_OK)) return rc == OCC_OK ? OCC_RECEIVE_IO : rc;
    return OCC_OK;
}

bool Fe_ReadPartFile(const char* path, std::vector<TopoDS_Shape>* shapes)
{
    shapes->clear();
    struct stat st;
    if (path == nullptr || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) >= FE_MAX_PART_FILE)
        return false;
    // The engines' own reader: a part file with or without the file layer's header, its shape
    // section read in a child process.
    std::vector<int32_t> bodies;
    OccFile_Start();
    const int32_t rc = SolidParts_Read(path, nullptr, &bodies);
    OccFile_Stop();
    if (rc != OCC_OK) return false;
    for (int32_t b : bodies) {
        const TopoDS_Shape s = Occ_Shape(b);
        // Bodies without a shape are skipped, so a file with no other kind returns false.
        if (!s.IsNull()) shapes->push_back(s);
    }
    return !shapes->empty();
}
