// The VDA-FS import of vdaconv: read the file, build the bodies the options ask for, write them as
// a part file (through a temporary name, renamed into place only when written whole). Esc pressed
// on a terminal stops the conversion.
#include "frontends/vdaconv/vdaconv.h"

#include <Standard_Failure.hxx>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontends/common/fe_frame.h"
#include "frontends/common/fe_keys.h"
#include "frontends/vdaconv/vda_build.h"
#include "frontends/vdaconv/vda_reader.h"
#include "frontends/vdaconv/vda_writer.h"
#include "frontends/xchg/fe_parts.h"
#include "platform/occ/occ.h"

namespace {

// Runs one conversion, chosen by the extension of the input. A .vda file goes through Read, which
// parses it, builds bodies, scales them from millimetres to the engines' unit and writes the part
// file; a part file goes through LoopTest, which takes its bodies out to VDA-FS text in memory and
// back again. Vdaconv_Run wraps both: it opens the log, starts the kernel before any shape work
// and turns kernel exceptions into a failure code. Fe_Log carries the details, stdout the progress
// and the outcome.
enum Work { WORK_NONE, WORK_READ, WORK_LOOP };

Work WorkOf(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    // A dot before the last slash belongs to a folder: "a.b/part" has no extension.
    if (dot == nullptr || (slash != nullptr && dot < slash)) return WORK_NONE;
    std::string ext(dot);
    // tolower is undefined for negative values, which a plain char can hold in a non-ASCII name.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".vda") return WORK_READ;
    if (ext == ".x_t" || ext == ".xmt_txt" || ext == ".x_b" || ext == ".xmt_bin") return WORK_LOOP;
    return WORK_NONE;
}

const char* ErrorText(int code)
{
    switch (code) {
    case VDA_ERR_OPEN: return "cannot open the file";
    case VDA_ERR_SYNTAX: return "not a VDA-FS statement";
    case VDA_ERR_ENTITY: return "values that do not fit the entity";
    case VDA_ERR_REFERENCE: return "a name no entity of its kind has";
    case VDA_ERR_LIMIT: return "the file is too large";
    // VDA_ERR_ABORT also ends up here, so a stop by the user is logged as "failed".
    default: return "failed";
    }
}

// Returns the reader's code when the read fails or is stopped, otherwise a VDACONV_ value. A file
// that gives no bodies counts as success, but no part file is written then.
int Read(const VdaParams& p)
{
    std::printf("Reading Vda Element Data...  \n");
    std::fflush(stdout);
    VdaModel model;
    std::string where;
    int r = Vda_ReadFile(p.head.inputPath, &model, &where);
    std::vector<TopoDS_Shape> bodies;
    if (r == VDA_OK) {
        std::printf("Building Vda Model...         \n");
        std::fflush(stdout);
        VdaBuildOptions o;
        o.freeCurves = p.readFreeCurves != 0;
        o.freeSurfaces = p.readUntrimmed != 0;
        o.trimmedFaces = p.readTrimmed != 0;
        o.solids = p.readSolids != 0;
        o.heal = p.heal != 0;
        int failed = 0;
        int shown = -1;
        const bool built = Vda_BuildBodies(model, o, &bodies, &failed, [&](int done, int total) {
            if (Fe_EscPressed()) {
                std::printf("\n");
                return false;
            }
            // about a hundred progress lines at most
            const int step = total / 100 + 1;
            // With 250 entities the step is 3, so a line appears when done reaches a new multiple
            // of 3. shown starts at -1 to let the first call through, and the final count is
            // printed whatever the step.
            if (done == total || done / step != shown) {
                shown = done / step;
                std::printf("Converting %d of %d\n", done, total);
                std::fflush(stdout);
            }
            return true;
        });
        // The callback returns false on Esc, and a build that comes back false is taken as that
        // stop.
        if (!built) r = VDA_ERR_ABORT;
        if (failed > 0) Fe_Log("(Warning): %d entities could not be converted", failed);
        if (model.points > 0) Fe_Log("(Warning): %d point entities give no bodies", model.points);
    }
    if (r != VDA_OK) {
        Fe_Log("(ERROR): %s%s%s", ErrorText(r), where.empty() ? "" : " at ", where.c_str());
        std::printf("=> Vda Read Failed!\tError Code %d\n", r);
        return r;
    }
    std::printf("=> Vda Read Successful!\n");
    if (bodies.empty()) {
        std::printf("=> Nothing to Save!\n");
        return VDACONV_OK;
    }
    // VDA-FS lengths are millimetres; the part file holds the engines' unit.
    if (!Fe_ScaleShapes(&bodies, 1.0 / FE_MM_PER_ENGINE_UNIT)) {
        std::printf("=> Parasolid Model saved Failed!\n");
        Fe_Log("(ERROR): the bodies could not be scaled to the engines' unit");
        return VDACONV_FAILED;
    }
    if (!Fe_WritePartFile(bodies, p.head.outputPath)) {
        std::printf("=> Parasolid Model saved Failed!\n");
        Fe_Log("(ERROR): cannot write %s", p.head.outputPath);
        return VDACONV_FAILED;
    }
    std::printf("\n=> Parasolid Model saved as...\n");
    std::printf("\t\"%s\"\n\n", p.head.outputPath);
    Fe_Log("%d bodies written", static_cast<int>(bodies.size()));
    return VDACONV_OK;
}

// Part file -> VDA-FS -> part file: the bodies written as VDA-FS by our writer, read back by our
// reader and written as a part file at the output path.
int LoopTest(const VdaParams& p)
{
    std::vector<TopoDS_Shape> bodies;
    // r gates the stages: each later one runs only while it is VDA_OK, so the first error is kept
    // to the end and returned.
    int r = VDA_OK;
    std::string text, where;
    int skipped = 0;
    if (!Fe_ReadPartFile(p.head.inputPath, &bodies)) {
        Fe_Log("(ERROR): cannot read the part file %s", p.head.inputPath);
        r = VDA_ERR_OPEN;
    } else if (!Fe_ScaleShapes(&bodies, FE_MM_PER_ENGINE_UNIT)) {
        Fe_Log("(ERROR): the bodies could not be scaled to millimetres");
        r = VDA_ERR_ENTITY;
    } else if (!Vda_WriteBodies(bodies, &text, &skipped)) {
        Fe_Log("(ERROR): no face could be written as VDA-FS");
        r = VDA_ERR_ENTITY;
    }
    // Skipped faces do not fail the test as long as at least one was written.
    if (skipped > 0) Fe_Log("(Warning): %d faces could not be written as VDA-FS", skipped);
    VdaModel model;
    std::vector<TopoDS_Shape> back;
    int failed = 0;
    if (r == VDA_OK && (r = Vda_Parse(text.data(), text.size(), &model, &where)) != VDA_OK)
        Fe_Log("(ERROR): the VDA-FS written does not read back (%s)", ErrorText(r));
    // No callback is passed, so there are no progress lines and no Esc check here. Unlike in Read,
    // an empty result is an error.
    if (r == VDA_OK && (!Vda_BuildBodies(model, VdaBuildOptions(), &back, &failed, nullptr) || back.empty())) {
        Fe_Log("(ERROR): the VDA-FS written gives no bodies");
        r = VDA_ERR_ENTITY;
    }
    // Undoes the scaling done before the write, so that the bodies return to their original size.
    if (r == VDA_OK && !Fe_ScaleShapes(&back, 1.0 / FE_MM_PER_ENGINE_UNIT)) {
        Fe_Log("(ERROR): the bodies could not be scaled to the engines' unit");
        r = VDA_ERR_ENTITY;
    }
    if (r == VDA_OK && !Fe_WritePartFile(back, p.head.outputPath)) {
        Fe_Log("(ERROR): cannot write %s", p.head.outputPath);
        r = VDACONV_FAILED;
    }
    if (r == VDA_OK) {
        std::printf("=> Parasolid -> Vda -> Parasolid Loop Test Successful!\n");
    } else {
        std::printf("=> Parasolid -> vda -> Parasolid Loop Test Failed!\tError Code %d\n", r);
    }
    return r;
}

}  // namespace

int Vdaconv_Run(const VdaParams& p)
{
    const Work work = WorkOf(p.head.inputPath);
    // Any other kind of input ends here with VDACONV_OK, before a log is opened.
    if (work == WORK_NONE) return VDACONV_OK;
    std::FILE* log = Fe_OpenLog(p.head.logPath, "%s: Can't open ParaVda Message file");
    Fe_SetLog(log);
    int result = VDACONV_FAILED;
    try {
        if (Occ_Start() != OCC_OK) {
            Fe_Log("(FATAL ERROR): the kernel did not start");
        } else if (work == WORK_READ) {
            // Keys are watched only around Read, whose callback asks for Esc.
            Fe_KeysBegin();
            result = Read(p);
            Fe_KeysEnd();
        } else {
            result = LoopTest(p);
        }
    } catch (const Standard_Failure& e) {
        // An exception out of Read jumps over the call above, so the keys are ended here too. This
        // line is also reached from Occ_Start and LoopTest, where Fe_KeysBegin has not run.
        Fe_KeysEnd();
        Fe_Log("(FATAL ERROR): %s", e.GetMessageString());
        result = VDACONV_FAILED;
    }
    // The log is detached before it is closed, so that no later Fe_Log writes to a closed file.
    Fe_SetLog(nullptr);
    if (log != nullptr) std::fclose(log);
    return result;
}
