// The engine-to-engine conversion of acisconv. Each body of the input part file is scaled,
// cleaned (faces on one surface merged), healed and checked; invalid bodies are dropped when
// asked, or kept as their faces. A progress line is rewritten in place; Esc stops the run when
// standard input is a terminal.
#include "frontends/acisconv/acisconv.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <cstdio>
#include <vector>

#include "frontends/common/fe_frame.h"
#include "frontends/common/fe_keys.h"
#include "frontends/xchg/fe_parts.h"
#include "platform/occ/occ.h"

namespace {

// Turns the bodies of one part file into another, one body at a time, and reports the outcome.
// Acisconv_Run sets up the log, the kernel and the key watch around Convert, which passes a body
// through its optional scale, cleanup and heal steps, each taking the shape the one before left,
// and then sorts it by the validity test. Results gather in memory and are written once at the
// end, so an interrupted run has written no bodies. Each return of Convert goes through Finish,
// which prints the closing text and gives the exit code.
bool Checked(const TopoDS_Shape& s, bool stringent)
{
    try {
        return BRepCheck_Analyzer(s, stringent ? Standard_True : Standard_False).IsValid();
    } catch (const Standard_Failure&) {
        // A shape that makes the checker throw counts as invalid, so one bad body does not end the
        // run.
        return false;
    }
}

// The progress line, rewritten in place: the body (model) and its solids (lumps, handled
// together), then the stage with its percentage where it has one.
// total < 0 for a stage without a percentage.
void Progress(int body, int bodies, int lumps, const char* stage, int done, int total)
{
    std::printf("\rModel %1d of %1d,  Lump %1d of %1d,   %s", body, bodies, lumps, lumps, stage);
    // done counts the bodies already finished, so the third of four shows 2 * 100 / 4 = 50%; a
    // total of 0 shows 0% and avoids the division.
    if (total >= 0) std::printf("%4d%%", total > 0 ? done * 100 / total : 0);
    std::fflush(stdout);
}

int Lumps(const TopoDS_Shape& s)
{
    int n = 0;
    for (TopExp_Explorer e(s, TopAbs_SOLID); e.More(); e.Next()) ++n;
    return n > 0 ? n : 1;
}

int Finish(int status, int failedFaces, int allFaces)
{
    if (status < 0) {
        std::printf("\n\nConversion interrupted\n\n");
        return ACISCONV_FAILED;
    }
    if (status == ACISCONV_CONVERTED) {
        std::printf("\n\nBody converted successfully\n");
        std::printf("Please refer logfile for more details \n");
        return ACISCONV_CONVERTED;
    }
    if (status == ACISCONV_PARTIAL) {
        std::printf("\n\nBody converted partially because of Unhooking\n");
        std::printf("No. of failed faces = %d out of %d faces\n", failedFaces, allFaces);
        std::printf("Please refer logfile for more details \n");
        return ACISCONV_PARTIAL;
    }
    std::printf("\n\nFailed/Aborted during Conversion \n");
    std::printf("Please refer logfile for more details \n");
    std::printf("Also make sure if all filenames/paths are valid and have correct permissions \n\n");
    return ACISCONV_FAILED;
}

int Convert(const AcisParams& p)
{
    std::vector<TopoDS_Shape> bodies;
    if (!Fe_ReadPartFile(p.head.inputPath, &bodies)) {
        Fe_Log("Error: %s is not a part file of either engine (files of other kernels are not read)", p.head.inputPath);
        return Finish(0, 0, 0);
    }
    if (!(p.scale > 0) || !std::isfinite(p.scale)) {
        Fe_Log("Error: the scale %g is not a positive number", p.scale);
        return Finish(0, 0, 0);
    }
    const bool toFirst = p.head.direction != 0;
    std::vector<TopoDS_Shape> out;
    int failedFaces = 0, allFaces = 0;
    const int n = static_cast<int>(bodies.size());
    for (int i = 0; i < n; ++i) {
        // Esc is looked for here and before healing only, so a kernel step under way runs to its
        // end first.
        if (Fe_EscPressed()) return Finish(-1, 0, 0);
        TopoDS_Shape s = bodies[i];
        const int lumps = Lumps(s);
        Progress(i + 1, n, lumps, "Pre-processing...      ", 0, -1);
        Progress(i + 1, n, lumps, "Converting...  ", i, n);
        if (p.scale != 1.0) {
            gp_Trsf t;
            // Scaling about the origin moves the bodies as well: with 25.4, a point at x = 2 lands
            // at 50.8, so the spacing between bodies stays in proportion.
            t.SetScale(gp_Pnt(0, 0, 0), p.scale);
            s = BRepBuilderAPI_Transform(s, t, Standard_True).Shape();
        }
        if (p.cleanup) {
            ShapeUpgrade_UnifySameDomain unify(s, Standard_True, Standard_True, Standard_False);
            unify.Build();
            s = unify.Shape();
        }
        if (p.heal) {
            if (Fe_EscPressed()) return Finish(-1, 0, 0);
            Progress(i + 1, n, lumps, "Healing...     ", i, n);
            Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(s);
            fix->Perform();
            s = fix->Shape();
        }
        int faces = 0;
        // Counted after cleanup and healing, as merging changes the number; a face shared by two
        // solids is counted twice.
        for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) ++faces;
        allFaces += faces;
        const bool valid = Checked(s, p.fullCheck != 0);
        if (p.check) Fe_Log("Body %d: %s", i + 1, valid ? "valid" : "invalid");
        if (valid) {
            out.push_back(s);
        } else if (toFirst && p.deleteInvalid) {
            // Reached just for a nonzero direction; the other way the delete option has no effect
            // and the body falls to the choices below.
            Fe_Log("Warning: body %d is invalid and left out", i + 1);
            failedFaces += faces;
        } else if (p.facesIfNoSolid) {
            // The body did not come through whole: its valid faces are kept as sheets.
            int kept = 0;
            // Each face is tested alone and without the stringent flag: if 5 of 6 pass, 5 sheets
            // are kept, 1 counts as failed and the run ends as partial.
            for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next())
                if (Checked(e.Current(), false)) {
                    out.push_back(e.Current());
                    ++kept;
                }
            failedFaces += faces - kept;
            Fe_Log("Warning: body %d kept as %d of its %d faces", i + 1, kept, faces);
        } else {
            out.push_back(s);  // kept as it is, invalid
        }
    }
    // An empty input gets here with n = 0, so the last body is looked up only when there is one;
    // the empty result then fails below.
    Progress(n, n, n > 0 ? Lumps(bodies[n - 1]) : 1, "Post-processing...     ", 0, -1);
    if (out.empty() || !Fe_WritePartFile(out, p.head.outputPath)) {
        Fe_Log("Error: nothing was written to %s", p.head.outputPath);
        return Finish(0, 0, 0);
    }
    Fe_Log("%d bodies written", static_cast<int>(out.size()));
    return Finish(failedFaces > 0 ? ACISCONV_PARTIAL : ACISCONV_CONVERTED, failedFaces, allFaces);
}

}  // namespace

int Acisconv_Run(const AcisParams& p)
{
    std::FILE* log = Fe_OpenLog(p.head.logPath, "acisconv: cannot open the log file %s");
    Fe_SetLog(log);
    int result = ACISCONV_FAILED;
    try {
        if (Occ_Start() != OCC_OK) {
            std::printf("Could not initialize Parasolid \n");
        } else {
            std::printf("\nInvoking ParacisLib (press Esc to abort)..... \n\n");
            std::fflush(stdout);
            Fe_KeysBegin();
            result = Convert(p);
            Fe_KeysEnd();
        }
    } catch (const Standard_Failure& e) {
        // The throw skipped the call above; without this one the terminal would stay in single-key
        // mode. It does nothing if the watch never began.
        Fe_KeysEnd();
        Fe_Log("Error: %s", e.GetMessageString());
        result = Finish(0, 0, 0);
    }
    // Detached before closing, so that no later Fe_Log call is handed a closed file.
    Fe_SetLog(nullptr);
    if (log != nullptr) std::fclose(log);
    return result;
}
