// The deck reader's entry: the choice of the deck, the passes over it (names, entities, data that
// name sets), the keyword tables of each pass as data, and the end steps that run on every path
// (completion, counts, database update).
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/journal.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/text_cut.h"
#include "editing/update/update_database.h"
#include "interfaces/iface_import_sets.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/abaqus/abaqus_reader.h"
#include "interfaces/abaqus/abq_messages.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

struct AbqModule {
    AbqInputReader* reader = nullptr;
    bool includesAllowed = true;
};
AbqModule g_abq;

// What a row does: the handler with its argument, or a change of the reader's state.
enum : int32_t {
    ACT_STEP_PASS0,
    ACT_PRESCAN,
    ACT_PRESCAN_BEAM,
    ACT_NODE_SET_NAME,
    ACT_MATERIAL_ORPHAN,  // material data outside a *MATERIAL
    ACT_PROCEDURE,        // a step's procedure
    ACT_NSET,
    ACT_ELSET,
    ACT_ORIENTATION,
    ACT_THIRD_PASS,
    ACT_TRANSFORM,
    ACT_SKIP_THIRD,  // a later step's keyword that needs a third pass; its data are passed over
    ACT_SKIP,        // a later step's keyword: its data are passed over
    ACT_STEP_PASS1,
    ACT_NODE,
    ACT_MATERIAL,
    ACT_ELEMENT,
    ACT_SHELL,
    ACT_BEAM,
    ACT_SOLID,
    ACT_MEMBRANE,
    ACT_MASS,
    ACT_ROTARY,
    ACT_SPRING,
    ACT_DASHPOT,
    ACT_GAP,
    ACT_END_STEP,
    ACT_STEP_PASS2,
    ACT_NODAL_THICKNESS,
    ACT_NORMAL,
    ACT_RELEASE,
    ACT_MPC,
    ACT_KINEMATIC,
    ACT_AMPLITUDE,
    ACT_INTERACTION,
    ACT_SURFACE_MODEL,  // *SURFACE DEFINITION outside a step
    ACT_SURFACE_STEP,
    ACT_NODE_SURFACE_MODEL,  // *CONTACT NODE SET outside a step
    ACT_NODE_SURFACE_STEP,
    ACT_RIGID_SURFACE,
    ACT_RIGID_BODY,
    ACT_CONTACT_PAIR,
    ACT_SYSTEM,
    ACT_BOUNDARY,
    ACT_EQUATION,
    ACT_INITIAL,
    ACT_TEMPERATURE,
    ACT_CLOAD,
    ACT_DLOAD,
    ACT_CFLUX,
    ACT_DFLUX,
    ACT_FILM,
    ACT_RADIATE,
    ACT_PHYSICAL,
};

struct AbqKeyword {
    const char* keyword;
    bool exact;
    int32_t action;
};

const AbqKeyword PASS0_MODEL[] = {
    {"*STEP", true, ACT_STEP_PASS0},
    {"*NODE", true, ACT_NODE_SET_NAME},
    {"*MATE", false, ACT_PRESCAN},
    {"*ELEMENT", true, ACT_PRESCAN},
    {"*NS", false, ACT_NSET},
    {"*ELS", false, ACT_ELSET},
    {"*SHELL", false, ACT_PRESCAN},
    {"*SOLI", false, ACT_PRESCAN},
    {"*MEM", false, ACT_PRESCAN},
    {"*SPR", false, ACT_PRESCAN},
    {"*DAS", false, ACT_PRESCAN},
    {"*BEAM", false, ACT_PRESCAN_BEAM},
    {"*MASS", true, ACT_PRESCAN},
    {"*ROT", false, ACT_PRESCAN},
    {"*GAP", true, ACT_PRESCAN},
    {"*ORI", false, ACT_ORIENTATION},
    {"*MPC", true, ACT_THIRD_PASS},
    {"*CONTACTPA", false, ACT_THIRD_PASS},
    {"*KIN", false, ACT_THIRD_PASS},
    {"*NODALTH", false, ACT_THIRD_PASS},  // read, or named when no section takes it
    {"*TRANSF", false, ACT_TRANSFORM},
    {"*AMP", false, ACT_AMPLITUDE},
    {"*SURFACEDE", false, ACT_SURFACE_MODEL},
    {"*CONTACTNO", false, ACT_NODE_SURFACE_MODEL},
    {"*RIGIDSU", false, ACT_RIGID_SURFACE},
    {"*SURFACEINT", false, ACT_INTERACTION},
};

const AbqKeyword PASS0_STEP[] = {
    {"*CONTACTPA", false, ACT_THIRD_PASS},
    {"*RIGIDSU", false, ACT_RIGID_SURFACE},
    {"*NS", false, ACT_NSET},
    {"*ELS", false, ACT_ELSET},
    {"*SURFACEDE", false, ACT_SURFACE_STEP},
    {"*CONTACTNO", false, ACT_NODE_SURFACE_STEP},
    {"*SURFACEINT", false, ACT_INTERACTION},
    {"*AMP", false, ACT_AMPLITUDE},  // a step's amplitude needs its name numbered like the others
};

const AbqKeyword PASS1_MODEL[] = {
    {"*STEP", true, ACT_STEP_PASS1},
    {"*NODE", true, ACT_NODE},
    {"*TRANSF", false, ACT_TRANSFORM},
    {"*SYS", false, ACT_SYSTEM},
    {"*MATE", false, ACT_MATERIAL},
    {"*ELEMENT", true, ACT_ELEMENT},
    {"*SHELL", false, ACT_SHELL},
    {"*BEAM", false, ACT_BEAM},
    {"*SOLI", false, ACT_SOLID},
    {"*MEM", false, ACT_MEMBRANE},
    {"*MASS", true, ACT_MASS},
    {"*SPR", false, ACT_SPRING},
    {"*DAS", false, ACT_DASHPOT},
    {"*ROT", false, ACT_ROTARY},
    {"*GAP", true, ACT_GAP},
    {"*NORMAL", true, ACT_NORMAL},
    {"*AMP", false, ACT_AMPLITUDE},
    {"*NS", false, ACT_NSET},
    {"*ELS", false, ACT_ELSET},
    {"*BOU", false, ACT_BOUNDARY},
    {"*EQU", false, ACT_EQUATION},
    {"*INI", false, ACT_INITIAL},
    {"*PHYSICALC", false, ACT_PHYSICAL},
    {"*SURFACEINT", false, ACT_INTERACTION},
    {"*REL", false, ACT_RELEASE},
    {"*RIGIDB", false, ACT_RIGID_BODY},
    {"*RIGIDSU", false, ACT_RIGID_SURFACE},
    {"*ELASTIC", false, ACT_MATERIAL_ORPHAN},
    {"*DENSITY", false, ACT_MATERIAL_ORPHAN},
    {"*EXPANSION", false, ACT_MATERIAL_ORPHAN},
    {"*CONDUCTIVITY", false, ACT_MATERIAL_ORPHAN},
    {"*SPECIFICHEAT", false, ACT_MATERIAL_ORPHAN},
    {"*PLASTIC", true, ACT_MATERIAL_ORPHAN},
    {"*LATENTHEAT", false, ACT_MATERIAL_ORPHAN},
    {"*HYPERELASTIC", false, ACT_MATERIAL_ORPHAN},
    {"*HYPERFOAM", false, ACT_MATERIAL_ORPHAN},
    {"*CREEP", false, ACT_MATERIAL_ORPHAN},
    {"*USERMATERIAL", false, ACT_MATERIAL_ORPHAN},
    {"*DEPVAR", false, ACT_MATERIAL_ORPHAN},
};

const AbqKeyword PASS1_STEP[] = {
    {"*STATIC", true, ACT_PROCEDURE},
    {"*FREQUENCY", true, ACT_PROCEDURE},
    {"*BUCKLE", true, ACT_PROCEDURE},
    {"*HEATTRANSFER", true, ACT_PROCEDURE},
    {"*DYNAMIC", true, ACT_PROCEDURE},
    {"*MODALDYNAMIC", true, ACT_PROCEDURE},
    {"*STEADYSTATEDYNAMICS", true, ACT_PROCEDURE},
    {"*COUPLEDTEMPERATURE-DISPLACEMENT", true, ACT_PROCEDURE},
    {"*UNCOUPLEDTEMPERATURE-DISPLACEMENT", true, ACT_PROCEDURE},
    {"*VISCO", true, ACT_PROCEDURE},
    {"*COMPLEXFREQUENCY", true, ACT_PROCEDURE},
    {"*GREEN", true, ACT_PROCEDURE},
    {"*SENSITIVITY", true, ACT_PROCEDURE},
    {"*CFD", true, ACT_PROCEDURE},
    {"*ELECTROMAGNETICS", true, ACT_PROCEDURE},
    {"*GEOSTATIC", true, ACT_PROCEDURE},
    {"*SOILS", true, ACT_PROCEDURE},
    {"*RANDOMRESPONSE", true, ACT_PROCEDURE},
    {"*RESPONSESPECTRUM", true, ACT_PROCEDURE},
    {"*DIRECTCYCLIC", true, ACT_PROCEDURE},
    {"*SUBSTRUCTUREGENERATE", true, ACT_PROCEDURE},
    {"*MATRIXGENERATE", true, ACT_PROCEDURE},
    {"*CLO", false, ACT_CLOAD},
    {"*DLO", false, ACT_DLOAD},
    {"*BOU", false, ACT_BOUNDARY},
    {"*ENDST", false, ACT_END_STEP},
    {"*TEMP", false, ACT_TEMPERATURE},
    {"*CFLU", false, ACT_CFLUX},
    {"*DFLU", false, ACT_DFLUX},
    {"*FILM", true, ACT_FILM},
    {"*RADIATE", true, ACT_RADIATE},
    {"*AMP", false, ACT_AMPLITUDE},
    {"*NS", false, ACT_NSET},
    {"*ELS", false, ACT_ELSET},
    {"*SURFACEINT", false, ACT_INTERACTION},
    {"*RIGIDB", false, ACT_RIGID_BODY},
    {"*RIGIDSU", false, ACT_RIGID_SURFACE},
};

// Boundary lines that name sets are read here whether or not one was met (lines with node numbers
// were read in the second pass and are passed over).
const AbqKeyword PASS2_MODEL[] = {
    {"*MPC", true, ACT_MPC},
    {"*KIN", false, ACT_KINEMATIC},
    {"*STEP", true, ACT_STEP_PASS2},
    {"*SURFACEDE", false, ACT_SURFACE_MODEL},
    {"*CONTACTNO", false, ACT_NODE_SURFACE_MODEL},
    {"*CONTACTPA", false, ACT_CONTACT_PAIR},
    {"*INI", false, ACT_INITIAL},
    {"*NODALTH", false, ACT_NODAL_THICKNESS},
    {"*BOU", false, ACT_BOUNDARY},
};

// Contact pairs and surfaces inside steps are read whether or not a load names a set; the load,
// temperature and boundary handlers take only the lines that name sets.
const AbqKeyword PASS2_STEP[] = {
    {"*ENDST", false, ACT_END_STEP},
    {"*SURFACEDE", false, ACT_SURFACE_STEP},
    {"*CONTACTNO", false, ACT_NODE_SURFACE_STEP},
    {"*CONTACTPA", false, ACT_CONTACT_PAIR},
    {"*CLO", false, ACT_CLOAD},
    {"*DLO", false, ACT_DLOAD},
    {"*BOU", false, ACT_BOUNDARY},
    {"*TEMP", false, ACT_TEMPERATURE},
    {"*CFLU", false, ACT_CFLUX},
    {"*DFLU", false, ACT_DFLUX},
    {"*FILM", true, ACT_FILM},
    {"*RADIATE", true, ACT_RADIATE},
};

// Keywords that frame the deck or name it: read by the driver itself.
const char* const FRAME_KEYWORDS[] = {"*HEADING", "*STEP", "*ENDSTEP", "*INCLUDE"};
// Keywords that ask the solver for output of its run: the model loses nothing when they are passed
// over (the writer makes its own requests from the step dialog), and they are named as notes.
const char* const OUTPUT_KEYWORDS[] = {
    "*NODEPRINT",     "*ELPRINT",       "*NODEFILE",     "*ELFILE",       "*CONTACTPRINT", "*CONTACTFILE",
    "*FACEPRINT",     "*NODEOUTPUT",    "*ELEMENTOUTPUT", "*CONTACTOUTPUT", "*OUTPUT",      "*FILEFORMAT",
    "*PREPRINT",      "*ENERGYPRINT",   "*ENERGYFILE",   "*SECTIONPRINT", "*PRINT",       "*MONITOR",
    "*RESTART",
};

template <size_t N> bool InTable(const AbqKeyword (&table)[N], const char* key)
{
    for (const AbqKeyword& row : table)
        if (Abq_KeywordIs(key, row.keyword, row.exact)) return true;
    return false;
}

// A keyword no pass of its part of the deck (model data or a step) reads and that is not an
// output request: counted under its name as written, to be named at the end of the read.
void CountUnread(bool inStep)
{
    AbqInputReader* r = g_abq.reader;
    const char* key = Abq_Field(0);
    for (const char* k : FRAME_KEYWORDS)
        if (Abq_KeywordIs(key, k, true)) return;
    bool output = false;
    for (const char* k : OUTPUT_KEYWORDS) output = output || Abq_KeywordIs(key, k, true);
    if (!output && (inStep ? InTable(PASS0_STEP, key) || InTable(PASS2_STEP, key)
                           : InTable(PASS0_MODEL, key) || InTable(PASS2_MODEL, key)))
        return;
    std::string label;
    for (const char* p = r->line; *p != '\0' && *p != ','; ++p) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (c == ' ' || c == '\t') {
            if (!label.empty() && label.back() != ' ') label += ' ';
        } else {
            label += c;
        }
    }
    while (!label.empty() && label.back() == ' ') label.pop_back();
    ++(output ? r->outputRequestSkips : r->keywordSkips)[label.empty() ? std::string(key) : label];
}

// Parameters of *STEP: kept with the step for the writer.
void CountStepParameters() { Abq_NoteStepLine(); }

void Run(int32_t action, int32_t pass)
{
    AbqInputReader* r = g_abq.reader;
    const char* key = Abq_Field(0);
    switch (action) {
    case ACT_STEP_PASS0: r->stepNumber = 1; break;
    case ACT_PRESCAN: Abq_PrescanSectionNames(); break;
    case ACT_NODE_SET_NAME: Abq_PrescanNodeSet(); break;
    case ACT_MATERIAL_ORPHAN: ++r->materialOrphans[key]; break;
    case ACT_PROCEDURE: {
        // Kept with its step for the writer; a procedure the writer does not carry is lost.
        std::string label = key;
        for (int32_t i = 1; i < Abq_FieldCount(); ++i)
            if (Abq_ParamIs(Abq_Field(i), "RIKS") || Abq_ParamIs(Abq_Field(i), "EXPLICIT") ||
                Abq_ParamIs(Abq_Field(i), "FREQUENCY"))
                label += std::string(", ") + Abq_Field(i);
        if (r->stepNumber > 0) r->procedureSteps.insert(r->stepNumber);
        if (!Abq_NoteProcedure()) ++r->procedures[label];
        break;
    }
    case ACT_PRESCAN_BEAM:
        Abq_PrescanSectionNames();
        if (std::strstr(key, "GENERAL")) Abq_PrescanGeneralBeam();
        break;
    case ACT_NSET: Abq_ReadNset(pass); break;
    case ACT_ELSET: Abq_ReadElset(pass); break;
    case ACT_ORIENTATION: Abq_ReadOrientation(pass); break;
    case ACT_THIRD_PASS: r->passCount = 3; break;
    case ACT_TRANSFORM: Abq_ReadTransform(pass); break;
    case ACT_SKIP_THIRD: r->passCount = 3; break;
    case ACT_SKIP: break;  // the driver reads over the data lines
    case ACT_STEP_PASS1:
        r->stepNumber = 1;
        r->stepLoadSet = r->stepConstraintSet = 0;
        break;
    case ACT_NODE: Abq_ReadNodes(); break;
    case ACT_MATERIAL: Abq_ReadMaterial(); break;
    case ACT_ELEMENT: Abq_ReadElements(pass); break;
    case ACT_SHELL: Abq_ReadShellSection(std::strstr(key, "GEN") != nullptr); break;
    case ACT_BEAM: Abq_ReadBeamSection(std::strstr(key, "GEN") != nullptr); break;
    case ACT_SOLID: Abq_ReadSolidSection(); break;
    case ACT_MEMBRANE: Abq_ReadMembraneSection(); break;
    case ACT_MASS: Abq_ReadMass(1); break;
    case ACT_ROTARY: Abq_ReadMass(0); break;
    case ACT_SPRING: Abq_ReadSpring(1); break;
    case ACT_DASHPOT: Abq_ReadSpring(0); break;
    case ACT_GAP: Abq_ReadGap(); break;
    case ACT_NORMAL: Abq_ReadNormals(); break;
    case ACT_END_STEP:
        r->stepNumber += 1;
        r->stepLoadSet = r->stepConstraintSet = 0;
        break;
    case ACT_STEP_PASS2:
        r->stepNumber = 1;
        r->stepLoadSet = r->stepConstraintSet = 0;
        break;
    case ACT_NODAL_THICKNESS: Abq_ReadNodalThickness(); break;
    case ACT_RELEASE: Abq_ReadRelease(); break;
    case ACT_MPC: Abq_ReadMpc(); break;
    case ACT_KINEMATIC: Abq_ReadKinematicCoupling(); break;
    case ACT_AMPLITUDE: Abq_ReadAmplitude(pass); break;
    case ACT_INTERACTION: Abq_ReadSurfaceInteraction(pass); break;
    case ACT_SURFACE_MODEL:
    case ACT_SURFACE_STEP:
    case ACT_NODE_SURFACE_MODEL:
    case ACT_NODE_SURFACE_STEP:
        if (pass == 0) r->passCount = 3;
        Abq_ReadSurface(pass, action == ACT_SURFACE_MODEL || action == ACT_SURFACE_STEP ? 8 : 7,
                        action == ACT_SURFACE_MODEL || action == ACT_NODE_SURFACE_MODEL ? 1 : 0);
        break;
    case ACT_RIGID_SURFACE:
        if (pass == 0) r->passCount = 3;
        Abq_ReadRigidSurface(pass);
        break;
    case ACT_RIGID_BODY: Abq_ReadRigidBody(); break;
    case ACT_CONTACT_PAIR: Abq_ReadContactPair(); break;
    case ACT_SYSTEM: Abq_ReadSystem(); break;
    case ACT_BOUNDARY:
        if (pass == 1) Abq_NoteStepOp("*BOUNDARY");
        Abq_ReadBoundary(pass);
        break;
    case ACT_EQUATION: Abq_ReadEquation(); break;
    case ACT_INITIAL:
        if (pass == 1) r->initialConditionsRead = 1;
        Abq_ReadInitialConditions(pass);
        break;
    case ACT_TEMPERATURE:
        if (pass == 1) Abq_NoteStepOp("*TEMPERATURE");
        Abq_ReadTemperature(pass);
        break;
    case ACT_CLOAD:
        if (pass == 1) Abq_NoteStepOp("*CLOAD");
        Abq_ReadLoads(pass, LOAD_FORCE);
        break;
    case ACT_DLOAD:
        if (pass == 1) Abq_NoteStepOp("*DLOAD");
        Abq_ReadLoads(pass, LOAD_PRESSURE);
        break;
    case ACT_CFLUX:
        if (pass == 1) Abq_NoteStepOp("*CFLUX");
        Abq_ReadLoads(pass, LOAD_NODAL_HEAT_FLUX);
        break;
    case ACT_DFLUX:
        if (pass == 1) Abq_NoteStepOp("*DFLUX");
        Abq_ReadLoads(pass, LOAD_ELEM_HEAT_FLUX);
        break;
    case ACT_FILM:
        if (pass == 1) Abq_NoteStepOp("*FILM");
        Abq_ReadLoads(pass, LOAD_CONVECTION);
        break;
    case ACT_RADIATE:
        if (pass == 1) Abq_NoteStepOp("*RADIATE");
        Abq_ReadLoads(pass, LOAD_RADIATION);
        break;
    case ACT_PHYSICAL: Abq_ReadPhysicalConstants(); break;
    default: break;
    }
}

bool DispatchKeyword(const AbqKeyword* table, size_t rows, int32_t pass)
{
    const char* key = Abq_Field(0);
    for (size_t i = 0; i < rows; ++i)
        if (Abq_KeywordIs(key, table[i].keyword, table[i].exact)) {
            Run(table[i].action, pass);
            return true;
        }
    return false;
}

template <size_t N> bool DispatchTable(const AbqKeyword (&table)[N], int32_t pass)
{
    return DispatchKeyword(table, N, pass);
}

// Whether the keyword line keeps *STEP and *END STEP in turn; else the line is kept for the refusal.
bool StepsInOrder(bool& stepOpen)
{
    AbqInputReader* r = g_abq.reader;
    const bool begins = Abq_KeywordIs(Abq_Field(0), "*STEP", true);
    const bool ends = Abq_KeywordIs(Abq_Field(0), "*ENDST", false);
    if (!begins && !ends) return true;
    if (begins == stepOpen) {
        std::snprintf(r->brokenSteps, sizeof r->brokenSteps, "%s", r->line);
        r->brokenStepBegins = begins ? 1 : 0;
        return false;
    }
    stepOpen = begins;
    if (ends) ++r->stepsClosed;
    return true;
}

// Keywords whose data lines the keyword cannot go without: a deck whose last line is one of them
// was cut between the keyword and its data.
const char* const DATA_KEYWORDS[] = {
    "*NODE",        "*ELEMENT",   "*SHELLSECTION", "*BEAMSECTION", "*BEAMGENERALSECTION", "*MEMBRANESECTION",
    "*ELASTIC",     "*DENSITY",   "*EXPANSION",    "*CONDUCTIVITY", "*SPECIFICHEAT",     "*PLASTIC",
    "*BOUNDARY",    "*CLOAD",     "*DLOAD",        "*NSET",         "*ELSET",            "*MASS",
    "*ROTARYINERTIA", "*SPRING",  "*DASHPOT",      "*EQUATION",     "*TEMPERATURE",      "*AMPLITUDE",
    "*ORIENTATION", "*TRANSFORM", "*MPC",          "*KINEMATICCOUPLING",
};

// True unless the deck's last line (comments aside, which say nothing) is a keyword that takes data
// lines: then the deck is cut after it, refused with its line.
bool CheckLastKeywordHasData(const char* path)
{
    TxtFileEnd end;
    if (!TxtCut_ReadEnd(path, &end) || end.last[0] != '*' || end.last[1] == '*') return true;
    std::string key, line;
    for (const char* p = end.last; *p != '\0' && *p != ','; ++p)
        if (*p != ' ' && *p != '\t') key += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    for (const char* p = end.last; *p != '\0'; ++p)
        if (*p != ' ' && *p != '\t') line += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    // A keyword whose data lines come from another file (INPUT=) takes none after it.
    if (line.find(",INPUT=") != std::string::npos) return true;
    for (const char* k : DATA_KEYWORDS) {
        if (key != k) continue;
        char why[160];
        std::snprintf(why, sizeof why, "it ends after a %.80s line, without the data lines it takes", end.last);
        TxtCut_Refuse(path, TxtCut_LinesBefore(path, INT64_MAX), why);
        return false;
    }
    return true;
}

// Whether the deck opens with the comment block this program's writer puts first (a line of
// stars, then "Written by"): such a deck ends with *END STEP, or, written without a step, with the
// writer's closing comment, so one that ends before both is cut (cut between two lines before its
// first step, it would read as a whole deck of fewer). Comment lines after that end say nothing of
// it. Decks of other programs are read as they end.
bool CheckWriterEnd(const char* path)
{
    if (!TxtCut_OpensWithWriterBlock(path, "**")) return true;
    TxtFileEnd end;
    if (!TxtCut_ReadEndPastComments(path, "**", ABQ_NO_STEP_END, &end)) return true;
    std::string last;
    for (const char* p = end.last; *p != '\0'; ++p)
        if (*p != ' ' && *p != '\t') last += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (last != "*ENDSTEP" && std::strcmp(end.last, ABQ_NO_STEP_END) != 0) {
        TxtCut_Refuse(path, TxtCut_LinesBefore(path, INT64_MAX),
                      "it opens with the writer's comment block and ends before *END STEP or the comment that ends a "
                      "deck of no step");
        return false;
    }
    // The block gives the count of steps written (decks written before it did give none): a deck
    // of fewer is cut at a line end after a step's *END STEP.
    const long stated = TxtCut_StatedCount(path, ABQ_STEPS_TEXT, "**", 12);
    const int64_t ended = stated > 0 ? TxtCut_CountMarkerLines(path, "*END STEP|*ENDSTEP") : 0;
    if (stated > 0 && ended < stated) {
        char why[160];
        std::snprintf(why, sizeof why,
                      "it opens with the writer's comment block, which gives %ld step(s), and it ends after %lld "
                      "*END STEP",
                      stated, static_cast<long long>(ended));
        TxtCut_Refuse(path, TxtCut_LinesBefore(path, INT64_MAX), why);
        return false;
    }
    // The block gives the count of the deck's lines (decks written before it did give none): a
    // deck of fewer lost a whole line inside it (a *BOUNDARY or *CLOAD data line), which nothing
    // else tells. Lines added after it (comments by hand) are no loss.
    return TxtCut_CheckStatedLines(path, ABQ_LINES_TEXT, "**", 12);
}

// One pass over the deck; false when the deck cannot be opened.
bool ReadPass(const char* path, int32_t pass, bool* noStepYet)
{
    AbqInputReader* r = g_abq.reader;
    Txt_SetProgressPart(pass + 1, r->passCount);
    if (!Txt_Open(path, TXT_TRIM_RIGHT | TXT_MULTI_PART, 0, ABQ_LINE_CHARS)) return false;
    // A deck cut short (inside a line, or inside a step before its *END STEP) is refused unread;
    // blanks in a keyword mean nothing, so *ENDSTEP ends a step as *END STEP does.
    if (pass == 0 && (!TxtCut_CheckWhole(path) ||
                      !TxtCut_CheckClosed(path, "*STEP", "*END STEP|*ENDSTEP", "*END STEP") ||
                      !CheckLastKeywordHasData(path) || !CheckWriterEnd(path))) {
        Txt_Close();
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
        return false;
    }
    Txt_SetTabWidth(8);
    std::snprintf(r->includePaths[0], ABQ_PATH_CHARS, "%s", path);
    r->includeOffsets[0] = 0;
    r->includeDepth = 0;
    r->pass = pass;
    if (pass == 0) Msg_Print(MSGF_WARNING, MSG_READING);  // once per deck; the progress bar shows the passes
    bool stepOpen = false;
    bool inOutput = false;  // the keyword line read last is an output request
    bool afterStep = false;  // the keyword line read last is an *END STEP, which takes no data lines
    while (r->goOn) {
        if (r->linePending) {
            r->linePending = 0;
        } else {
            r->skim = 1;
            const bool got = Abq_ReadLine(false, ABQ_MAX_FIELDS);
            r->skim = 0;
            if (!got) break;
        }
        if (!Abq_IsKeywordLine()) {
            // An output request's data lines are labels: a line of numbers there is another
            // keyword's data whose keyword line was lost (a step's *BOUNDARY, OP=NEW).
            if (pass == 1 && inOutput) {
                const char* c = r->line + std::strspn(r->line, " \t");
                if ((*c >= '0' && *c <= '9') || *c == '.' || *c == '-' || *c == '+')
                    Abq_NoteDamagedLine(ABQ_OUTPUT_LINE_OF_NUMBERS);
            }
            if (pass == 1 && afterStep && r->line[std::strspn(r->line, " \t\r")] != '\0')
                Abq_NoteDamagedLine(ABQ_DATA_LINE_UNREAD);
            continue;
        }
        afterStep = Abq_KeywordIs(Abq_Field(0), "*ENDST", false);
        inOutput = false;
        for (const char* k : OUTPUT_KEYWORDS) inOutput = inOutput || Abq_KeywordIs(Abq_Field(0), k, true);
        if (Abq_SkipResultKeyword(pass)) continue;
        // A deck of parts placed by instances in an assembly: its parts' nodes and elements would
        // all come in at the origin with one numbering. The deck is refused before anything is made.
        if (pass == 0 && (Abq_KeywordIs(Abq_Field(0), "*PART", true) ||
                          Abq_KeywordIs(Abq_Field(0), "*INSTANCE", true) ||
                          Abq_KeywordIs(Abq_Field(0), "*ASSEMBLY", true))) {
            std::snprintf(r->refusedKeyword, sizeof r->refusedKeyword, "%s", r->line);
            break;
        }
        // A step begun inside a step, or ended outside one: which loads belong to which step is not
        // known, and the deck is refused before anything is made.
        if (pass == 0 && !StepsInOrder(stepOpen)) break;
        // Boundary conditions on the faces of fluid elements, which no *BOUNDARY line means.
        if (Abq_KeywordIs(Abq_Field(0), "*BOUNDARYF", true)) {
            if (pass == 0) ++r->keywordSkips["*BOUNDARYF"];
            continue;
        }
        const bool inStep = r->stepNumber > 0;
        const bool wasStep1 = pass == 1 && !inStep && Abq_KeywordIs(Abq_Field(0), "*STEP", true);
        if (wasStep1 && *noStepYet) {
            // The model data end at the first step: properties and elements are completed now.
            *noStepYet = false;
            Db_BuildDirectIndex(DBT_NODE);
            Db_BuildDirectIndex(DBT_ELEMENT);
            Abq_CompleteProperties();
            Abq_CompleteElements();
        }
        switch (pass) {
        case 0: inStep ? DispatchTable(PASS0_STEP, pass) : DispatchTable(PASS0_MODEL, pass); break;
        case 1:
            if (Abq_KeywordIs(Abq_Field(0), "*STEP", true)) CountStepParameters();
            if (!(inStep ? DispatchTable(PASS1_STEP, pass) : DispatchTable(PASS1_MODEL, pass))) CountUnread(inStep);
            break;
        default: inStep ? DispatchTable(PASS2_STEP, pass) : DispatchTable(PASS2_MODEL, pass); break;
        }
        if (!r->goOn) {
            Msg_Print(MSGF_ERROR, MSG_ABORTING, r->line);
            break;
        }
    }
    Txt_Close();
    return true;
}

// What can be put on the model only once everything is read; also after an abort.
void FixUps(AbqInputReader* r)
{
    if (r->releasesRead) Abq_FixReleases();
    if (r->rigidBodyCount > 0) Abq_FixRigidBodies();
    if (r->edgeSurfacesPending) Abq_FixSurfaceEdges();
    if (r->faceSurfacesPending) Abq_FixSurfaceFaces();
    if (r->nodalThicknessUsed) Abq_FixNodalThickness();
    Abq_FixBeamSections();
    Abq_FixMassInertias();
    Abq_DropUnwrittenTransforms();
}

// Whether a step's *BOUNDARY, OP=NEW would free a freedom that the model or an earlier step holds
// and that the step does not hold again (a step that restates them loses nothing).
bool OpNewRemovesConstraints(const AbqInputReader* r, int32_t step)
{
    const auto own = r->stepSets.find(step);
    const int32_t stepSet = own == r->stepSets.end() ? 0 : own->second[1];
    for (const auto& [earlier, sets] : r->stepSets) {
        if (earlier >= step || sets[1] <= 0) continue;
        for (const int32_t node : Db_Ids(DBT_CONSTRAINT, sets[1])) {
            NodalConstraintRecord before, again{};
            int32_t at = node;
            if (!Db_Read(at, &before, sets[1])) continue;
            at = node;
            if (stepSet <= 0 || !Db_Read(at, &again, stepSet)) again = NodalConstraintRecord{};
            for (int32_t k = 0; k < 6; ++k)
                if (before.dof[k] && !again.dof[k]) return true;
        }
    }
    return false;
}

// The sets the deck's analysis is written for become the model's active ones, which the export's
// dialogs offer first: of its steps the first whose loads hold more than temperatures (else the
// first with temperatures, else the first), its loads (else the model-level ones) and the
// model-level constraints (else the step's).
void MakeStepSetsActive(const AbqInputReader* r)
{
    ModelHeader* h = Db_Header();
    if (h == nullptr) return;
    auto setOf = [&](int32_t step, int32_t which) {
        const auto found = r->stepSets.find(step);
        return found == r->stepSets.end() ? 0 : found->second[static_cast<size_t>(which)];
    };
    int32_t step = 1, best = -1;
    for (const auto& [number, sets] : r->stepSets) {
        if (number <= 0 || sets[0] <= 0 || !Db_RecordExists(DBT_LOAD_SET, SET_MAIN, sets[0])) continue;
        const int32_t holds = Iface_SetHolds(DBT_LOAD_SET, sets[0]);
        if (holds > best) step = number, best = holds;
    }
    const int32_t constraints = setOf(0, 1) > 0 ? setOf(0, 1) : setOf(step, 1);
    const int32_t loads = setOf(step, 0) > 0 ? setOf(step, 0) : setOf(0, 0);
    if (constraints > 0 && Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, constraints))
        h->activeId[DBT_CONSTRAINT_SET] = constraints;
    if (loads > 0 && Db_RecordExists(DBT_LOAD_SET, SET_MAIN, loads)) h->activeId[DBT_LOAD_SET] = loads;
}

void EndSteps(AbqInputReader* r)
{
    Abq_KeepReadSteps();
    // Every node and element is written by now: the update looks them up by page index.
    Db_BuildDirectIndex(DBT_NODE);
    Db_BuildDirectIndex(DBT_ELEMENT);
    const struct {
        int32_t count;
        int32_t type;
    } counts[] = {{r->csysCount, DBT_CSYS},
                  {r->nodeCount, DBT_NODE},
                  {r->propertyCount, DBT_PROPERTY},
                  {r->materialCount, DBT_MATERIAL},
                  {r->elementCount, DBT_ELEMENT},
                  {r->loadSetCount, DBT_LOAD_SET},
                  {r->constraintSetCount, DBT_CONSTRAINT_SET}};
    Abq_ReportResultKeywords();
    if (r->linesReadWhole > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Data Line(s) without Commas Read by their Blanks: their Values Run Past their Columns",
                      r->linesReadWhole);
    if (!r->linesNoNumber.empty()) {
        char text[160];
        std::snprintf(text, sizeof text, "%ld Line(s) Skipped: a Field Holds Something Other than a Number.",
                      static_cast<long>(r->linesNoNumber.size()));
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    for (const auto& [what, lines] : r->linesNoted)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0, "%ld %s.", static_cast<long>(lines.size()), what.c_str());
    for (const auto& [what, lines] : r->linesDamaged) {
        char text[200];
        std::snprintf(text, sizeof text, "%ld %s.", static_cast<long>(lines.size()), what.c_str());
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    for (const auto& [what, count] : r->materialSkips)
        Abq_PrintError("Skipping %ld %s Keyword(s) met in Material Definitions: their Data Are Not Kept.", count,
                       what.c_str());
    for (const auto& [what, count] : r->materialOrphans)
        Abq_PrintError("Skipping %ld %s Keyword(s) outside a *MATERIAL: their Data Are Not Kept.", count, what.c_str());
    for (const auto& [what, count] : r->keywordSkips)
        Abq_PrintError("Skipping %ld %s Keyword(s): Not Read by the Translator.", count, what.c_str());
    if (!r->outputRequestSkips.empty()) {
        long count = 0;
        std::string names;
        for (const auto& [what, n] : r->outputRequestSkips) {
            count += n;
            names += (names.empty() ? "" : ", ") + what;
        }
        Msg_PrintText(MSGF_NEWLINE, 0,
                      "%ld Output Request Keyword(s) passed over (%s): requests of the solver's run, which every "
                      "export writes anew from its step dialog.",
                      count, names.c_str());
    }
    for (const auto& [what, count] : r->bodyLoadsMerged)
        Abq_PrintError("%ld *DLOAD %s Line(s) Not Kept as Given: a Load Set Holds One Body Load of a Kind, on Every "
                       "Element, with the Last Value of its Step.",
                       count, what.c_str());
    if (r->fixedBoundaries > 0)
        Abq_PrintError("%ld *BOUNDARY, FIXED Keyword(s) Read as Held at Zero: the Values the Step Before Reached Are "
                       "Not Kept.",
                       r->fixedBoundaries);
    long opNew = 0;
    for (const int32_t step : r->boundaryOpNewSteps)
        if (OpNewRemovesConstraints(r, step)) ++opNew;
    if (opNew > 0)
        Abq_PrintError("%ld *BOUNDARY, OP=NEW Keyword(s) in Steps: the Constraints of the Model and of Earlier Steps "
                       "that they Remove Are Kept in their Sets.",
                       opNew);
    if (!r->procedures.empty()) {
        std::string named;
        for (const auto& [what, count] : r->procedures)
            named += (named.empty() ? "" : ", ") + std::to_string(count) + " " + what;
        Abq_PrintError("Step Procedures Not Kept (the Export Writes no such Step): %s", named.c_str());
    }
    if (!r->cutTitles.empty())
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Set Name(s) Too Long for a Group Title of 25 Characters, from %s: their Titles Are Cut",
                      static_cast<long>(r->cutTitles.size()), r->cutTitles.begin()->c_str());
    for (const auto& [what, count] : r->unreadLoadLabels)
        Abq_PrintError("Skipping %ld Element(s) of *DLOAD Lines of the Label %s: No Load the Model Holds.", count,
                       what.c_str());
    for (const auto& [what, count] : r->unreadHeatLabels) {
        const size_t tab = what.find('\t');
        Abq_PrintError("Skipping %ld Element(s) of %s Lines of the Label %s: No Load the Model Holds.", count,
                       what.substr(0, tab).c_str(), what.substr(tab + 1).c_str());
    }
    // A set that lists a node or element the deck does not give refers to nothing there (its line
    // moved into the set's data, or left out): a dangling reference, named with its count.
    long dangling = 0;
    std::string firstSet;
    for (const auto& [what, ids] : r->setIdsListed) {
        const int32_t type = what.starts_with("NSET") ? DBT_NODE : DBT_ELEMENT;
        for (const int32_t id : ids)
            if (!Db_RecordExists(type, SET_MAIN, id)) {
                if (dangling++ == 0) firstSet = what;
            }
    }
    // A GENERATE run's IDs past the last node or element there is name nothing either (a run over
    // numbering holes inside the deck's IDs is how writers give sets: those pass).
    for (const auto& [what, runs] : r->setRunsListed) {
        const int32_t type = what.starts_with("NSET") ? DBT_NODE : DBT_ELEMENT;
        const int64_t highest = std::max<int64_t>(0, Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1));
        for (const auto& [first, last, increment] : runs) {
            const int64_t step = increment < 1 ? 1 : increment;
            if (last <= highest) continue;
            // The run's first ID past the highest, and the run's IDs from it to its last.
            const int64_t from = first > highest ? first : first + ((highest - first) / step + 1) * step;
            if (from > last) continue;
            if (dangling == 0) firstSet = what;
            dangling += static_cast<long>((last - from) / step + 1);
        }
    }
    if (dangling > 0)
        Abq_PrintError("%ld Set Member(s) Naming a Node or Element the Deck Does Not Give, from %s: Dangling References.",
                       dangling, firstSet.c_str());
    // Members of 0 or below are passed over, as CalculiX passes them: in a set no keyword names
    // (a writer's set of bounding entities) a note, in one that loads or supports use a loss.
    for (const bool named : {false, true}) {
        long below = 0;
        std::string first;
        for (const auto& [set, what] : r->setMembersBelowOne) {
            if (r->setsNamed.contains(set) != named) continue;
            if (below == 0) first = what.first;
            below += what.second;
        }
        if (below == 0) continue;
        if (named)
            Abq_PrintError("%ld Set Member(s) of 0 or below, from %s, a Set the Deck Uses: no Node or Element has "
                           "such an ID, so they are Skipped.",
                           below, first.c_str());
        else
            Msg_PrintText(MSGF_NEWLINE, 0,
                          "%ld Set Member(s) of 0 or below, from %s: no Node or Element has such an ID, so they "
                          "are passed over, as CalculiX passes them.",
                          below, first.c_str());
    }
    for (const auto& [what, count] : r->unresolvedSetNames)
        Abq_PrintError("No Set %s for the Name in Set Data. %ld Member Name(s) Skipped.", what.c_str(), count);
    for (const auto& [what, count] : r->unresolvedLoadSets) {
        const size_t tab = what.find('\t');
        const std::string kind = what.substr(0, tab), name = what.substr(tab + 1);
        Abq_PrintError("No ID match for %sSET %s. Skipping Loads on %sSET %s: %ld Line(s).", kind.c_str(), name.c_str(),
                       kind.c_str(), name.c_str(), count);
    }
    for (const auto& c : counts) Msg_Print(MSGF_WARNING, MSG_TRANSLATED, 1L * c.count, Shell_EntityTypeName(c.type));
    if (r->rigidMade > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Rigid Element(s) numbered %ld to %ld, after the deck's elements: *MPC and *KINEMATIC "
                      "COUPLING lines carry no element numbers",
                      r->rigidMade, static_cast<long>(r->rigidMadeFirst), static_cast<long>(r->rigidMadeLast));
    // A general beam section holds its elastic values itself: each becomes a material of its own.
    if (r->sectionMaterialCount > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Material(s) made for the elastic values of General Beam Sections",
                      1L * r->sectionMaterialCount);
    MakeStepSetsActive(r);
    Model_UpdateDatabase(false);
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
}

bool ChooseDeck(char* path)
{
    path[0] = '\0';
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.inp", STR_READ_MODEL_FROM, STR_ABAQUS, STR_FILTER_INP,
                                  IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr);
}

}  // namespace

AbqInputReader* Abq_Reader() { return g_abq.reader; }

void Abq_ReadModel(const char* givenPath)
{
    if (g_abq.reader != nullptr) return;  // no read inside a read
    char path[FILE_MAX_PATH];
    if (givenPath == nullptr || givenPath[0] == '\0') {
        if (!ChooseDeck(path)) return;
    } else {
        std::snprintf(path, sizeof path, "%s", givenPath);
    }
    AbqInputReader* r = new AbqInputReader{};
    g_abq.reader = r;
    // Whether the read changes the model at all, known also where no undo step watches it: the
    // model's changed mark is cleared for the read and given back after it.
    const bool modifiedBefore = Db_IsModified();
    Db_SetModified(false);
    const long groupsBefore = static_cast<long>(Db_CountRecords(DBT_GROUP));
    Abq_ClearNameTables();
    r->amplitudeFunctionType = 1;
    r->goOn = 1;
    r->passCount = 2;
    r->includesAllowed = g_abq.includesAllowed ? 1 : 0;
    Fld_Table()->continued = false;
    Abq_ClearAllFields();
    bool noStepYet = true;
    bool opened = false;
    for (int32_t pass = 0; pass < r->passCount; ++pass) {
        if (!ReadPass(path, pass, &noStepYet)) break;
        opened = true;
        if (r->refusedKeyword[0] || r->brokenSteps[0]) break;
        if (!r->goOn) break;
        if (pass == 0) Abq_NumberNames();
        if (pass == 1) {
            Abq_RefreshGeneratedSets();
            Db_BuildDirectIndex(DBT_NODE);
            Db_BuildDirectIndex(DBT_ELEMENT);
        }
        if (pass == 1 && noStepYet) {
            noStepYet = false;
            Abq_CompleteProperties();
            Abq_CompleteElements();
        }
        r->linePending = 0;
        r->stepNumber = 0;
        r->stepLoadSet = r->stepConstraintSet = 0;
    }
    if (opened && r->refusedKeyword[0]) {
        Abq_PrintError("Parts, Instances and Assemblies Are Not Read: the Deck Is Refused at %s. Nothing Translated.",
                       r->refusedKeyword);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    } else if (opened && r->brokenSteps[0]) {
        Abq_PrintError("Steps Out of Order: %s %s after %ld Step(s) Ended. The Deck Is Refused. Nothing Translated.",
                       r->brokenSteps,
                       r->brokenStepBegins ? "Begins a Step before the Last One's *END STEP"
                                                                      : "Ends no Step",
                       1L * r->stepsClosed);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    } else if (opened && !r->goOn && (Journal_RollBackCommand() || Journal_CommandChangedNothing())) {
        // A read that broke off: what it had made goes again with the command's own undo step, so
        // that the deck is refused with the model as it was. One that broke off before it stored
        // anything has nothing to take back, and nothing is completed from the names it read.
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, "Deck not read: the model is as it was before the import");
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    } else if (opened && !r->goOn && !Db_IsModified()) {
        // Without an undo step (journalling off) a read that broke off before it wrote a record
        // has changed nothing: nothing is completed or updated, so that no view, layer or
        // material is made for a deck that was not read.
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, "Deck not read: nothing of it was stored, the model is as it was");
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    } else if (opened) {
        // An abort that no undo step can take back (journalling off) completes what was read: the
        // counts that follow say what is kept, and the groups of its sets are said here.
        if (!r->goOn)
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                          "Deck read in part: no undo step holds the import (Undo Levels 0), so what was read before "
                          "the line that stopped it is kept: the counts below, and %ld Group(s) of its sets",
                          static_cast<long>(Db_CountRecords(DBT_GROUP)) - groupsBefore);
        // One before any element or section was stored has nothing to complete: no material or property is made from the names the deck gave.
        if (noStepYet && r->pass >= 1 && (r->goOn || r->elementCount > 0 || r->propertyCount > 0)) {
            Abq_CompleteProperties();
            Abq_CompleteElements();
        }
        FixUps(r);
        EndSteps(r);
        Abq_KeepPhysicalConstants();
    }
    Txt_Close();
    Abq_FreeNameTables();
    if (modifiedBefore) Db_SetModified(true);
    g_abq.reader = nullptr;
    delete r;
}

void Abq_ReadModelReset()
{
    if (g_abq.reader) delete g_abq.reader;
    g_abq = AbqModule{};
}

void Abq_ReadAllowIncludes(bool allowed) { g_abq.includesAllowed = allowed; }
