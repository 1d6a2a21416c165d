// The prep7 reader's entry: the choice of the deck, the two passes over it, the command tables of
// the passes, and the steps after reading (materials, rigid elements, counts, database update).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/text_cut.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/iface_read_steps.h"
#include "interfaces/ansys/ans_read_internal.h"
#include "interfaces/ansys/ansys_reader.h"
#include "interfaces/ansys/ansys_writer.h"

namespace {

struct AnsModule {
    AnsReaderState* state = nullptr;
    int32_t skippedElements = 0;
};
AnsModule g_ans;

// One row of a pass's command table: the name (matched by Ans_MatchCommand) and its handler with
// its argument.
struct AnsCommand {
    const char* name;
    void (*run)(int32_t);
    int32_t arg;
};

void Ignore(int32_t) {}
void Local(int32_t) { Ans_ReadLocal(); }
void Tref(int32_t) { Ans_State()->tref = Ans_FieldReal(1, 0.0); }
void Reals(int32_t kind) { Ans_ReadRealConstants(kind); }
void RealBlock(int32_t passOver) { Ans_ReadRealBlock(passOver != 0); }

const AnsCommand PASS0[] = {
    {"R", Reals, 0},           {"RMODIF", Reals, 2}, {"RMORE", Reals, 1},
    {"RLBLOCK", RealBlock, 0}, {"LOCAL", Local, 0},  {"TREF", Tref, 0},
};

void Node(int32_t) { Ans_ReadNode(); }
void NodeBlock(int32_t) { Ans_ReadNodeBlock(); }
void NodeModify(int32_t) { Ans_ReadNodeModify(); }
void NodeRotation(int32_t) { Ans_ReadNodeRotation(); }
void ReadElementType(int32_t) { Ans_ReadElementType(); }
void Keyopt(int32_t) { Ans_ReadKeyopt(); }
void Element(int32_t en) { Ans_ReadElement(en != 0, 0); }
void ElementBlock(int32_t) { Ans_ReadElementBlock(); }
void Emore(int32_t) { Ans_ReadEmore(); }
void Coupled(int32_t) { Ans_ReadCoupledSet(); }
void Csys(int32_t) { Ans_State()->activeCsys = Ans_FieldInt(1, 0); }
void Esys(int32_t) { Ans_ReadEsys(); }

void Attribute(int32_t which)
{
    AnsReaderState* s = Ans_State();
    const int32_t v = Ans_FieldInt(1, 1);
    if (which == 0) {
        s->mat = v;
        s->matGiven = 1;
        s->matSinceElements = 1;
    }
    if (which == 1) {
        s->real = v;
        s->realGiven = 1;
        s->realWithoutMat = s->matSinceElements ? 0 : 1;
    }
    if (which == 2) {
        s->type = v;
        s->typeGiven = 1;
    }
}

// Material commands: the argument is the value place times 4 plus the material kind.
void Material(int32_t code) { Ans_ReadMaterialProperty(code & 3, code >> 2); }
constexpr int32_t M(int32_t place, int32_t kind) { return place * 4 + kind; }

void SurfaceElement(int32_t)
{
    switch (Ans_MatchLabel(Ans_Field(3), "PRES", "CONV", "HFLUX", true)) {
    case 1: Ans_ReadPressure(true); break;
    case 2: Ans_ReadSurfaceLoad(LOAD_CONVECTION); break;
    case 3: Ans_ReadSurfaceLoad(LOAD_ELEM_HEAT_FLUX); break;
    default: break;
    }
}
void BeamPressure(int32_t)
{
    if (Ans_MatchLabel(Ans_Field(3), "PRES", nullptr, nullptr, true) == 1) Ans_ReadBeamPressure();
}
void BodyForce(int32_t element)
{
    switch (Ans_MatchLabel(Ans_Field(2), "TEMP", "HGEN", nullptr, true)) {
    case 1: Ans_ReadTemperature(1, element ? DBT_ELEM_TEMP : DBT_NODAL_TEMP); break;
    case 2: Ans_ReadHeatGeneration(element ? LOAD_ELEM_HEAT_GEN : LOAD_NODAL_HEAT_GEN); break;
    default: break;
    }
}
void BodyForceUniform(int32_t)
{
    if (Ans_MatchLabel(Ans_Field(1), "TEMP", nullptr, nullptr, true) == 1) Ans_ReadBodyLoad(5);
}
void Force(int32_t) { Ans_ReadForce(); }
void RigidRegion(int32_t) { Ans_ReadRigidRegion(); }
void Equation(int32_t) { Ans_ReadConstraintEquation(); }
void Displacement(int32_t)
{
    if (std::strstr(Ans_Field(2), "TEMP")) Ans_ReadTemperature(2, DBT_NODAL_TEMP);
    else Ans_ReadConstraint(false);
}
void Master(int32_t) { Ans_ReadConstraint(true); }
void ElementPressure(int32_t) { Ans_ReadPressure(false); }
void Temperature(int32_t element) { Ans_ReadTemperature(0, element ? DBT_ELEM_TEMP : DBT_NODAL_TEMP); }
void AnsBodyLoad(int32_t selector) { Ans_ReadBodyLoad(selector); }

void NextLoadCase(int32_t needs5)
{
    AnsReaderState* s = Ans_State();
    if (needs5 && s->revision < 50) {
        Ans_SkipLine(true);
        return;
    }
    Msg_Print(MSGF_WARNING, ANS_MSG_LOAD_CASES);
    s->loadSetNeeded = s->constraintSetNeeded = s->masterSetNeeded = 1;
}

void NumberStart(int32_t)
{
    AnsReaderState* s = Ans_State();
    if (std::strcmp(Ans_Field(1), "ELEM") == 0) s->lastElement = Ans_FieldInt(2, s->lastElement);
}

void DispatchCommand(int32_t pass);

void MaterialShift(int32_t)
{
    FieldTable* t = Fld_Table();
    for (int32_t i = 0; i < 7; ++i) std::memcpy(t->field[i], t->field[i + 1], FLD_FIELD_CHARS);
    t->field[7][0] = '\0';
    DispatchCommand(1);
}
void MaterialData(int32_t)
{
    if (Ans_RewriteMaterialCommand(true)) DispatchCommand(1);
}
void Component(int32_t) { Ans_ReadComponent(); }

const AnsCommand PASS1[] = {
    {"N", Node, 0},
    {"NBLOCK", NodeBlock, 0},
    {"NMODIF", NodeModify, 0},
    {"NROTAT", NodeRotation, 0},
    {"ET", ReadElementType, 0},
    {"KEYOPT", Keyopt, 0},
    {"EN", Element, 1},
    {"E", Element, 0},
    {"EBLOCK", ElementBlock, 0},
    {"EMORE", Emore, 0},
    {"CP", Coupled, 0},
    {"CSYS", Csys, 0},
    {"ESYS", Esys, 0},
    {"MAT", Attribute, 0},
    {"REAL", Attribute, 1},
    {"TYPE", Attribute, 2},
    {"EX", Material, M(0, 0)},
    {"EY", Material, M(1, 1)},
    {"EZ", Material, M(2, 2)},
    {"GXY", Material, M(3, 0)},
    {"GYZ", Material, M(4, 1)},
    {"GXZ", Material, M(5, 1)},
    {"NUXY", Material, M(6, 0)},
    {"NUYZ", Material, M(7, 2)},
    {"NUXZ", Material, M(8, 2)},
    {"ALPX", Material, M(36, 0)},
    {"ALPY", Material, M(39, 1)},
    {"ALPZ", Material, M(41, 2)},
    {"DENS", Material, M(49, 0)},
    {"KXX", Material, M(42, 0)},
    {"KYY", Material, M(45, 1)},
    {"KZZ", Material, M(47, 1)},
    {"DAMP", Material, M(50, 0)},
    {"C", Material, M(48, 0)},
    {"REFT", Material, M(51, 0)},
    {"SFE", SurfaceElement, 0},
    {"SFBEAM", BeamPressure, 0},
    {"BF", BodyForce, 0},
    {"BFE", BodyForce, 1},
    {"BFUNIF", BodyForceUniform, 0},
    {"F", Force, 0},
    {"CERIG", RigidRegion, 0},
    {"CE", Equation, 0},
    {"D", Displacement, 0},
    {"M", Master, 0},
    {"EP", ElementPressure, 0},
    {"T", Temperature, 0},
    {"TE", Temperature, 1},
    {"CGLOC", AnsBodyLoad, 0},
    {"ACEL", AnsBodyLoad, 1},
    {"DCGOMG", AnsBodyLoad, 2},
    {"CGOMGA", AnsBodyLoad, 3},
    {"TUNIF", AnsBodyLoad, 4},
    {"LWRITE", NextLoadCase, 0},
    {"SOLVE", NextLoadCase, 1},
    {"LSWRITE", NextLoadCase, 1},
    {"NUMSTR", NumberStart, 0},
    {"MP", MaterialShift, 0},
    {"MPDATA", MaterialData, 0},
    {"CMBLOCK", Component, 0},
    {"R", Ignore, 0},
    {"RMODIF", Ignore, 0},
    {"RMORE", Ignore, 0},
    {"RLBLOCK", RealBlock, 1},
    {"LOCAL", Ignore, 0},
    {"TREF", Ignore, 0},
    {"/COM", Ignore, 0},
    {"C***", Ignore, 0},
};

// A line inside a dispatch that dispatches again (MP, MPDATA) stops there: MP,MP,... loops no more.
int32_t g_depth = 0;

void DispatchCommand(int32_t pass)
{
    if (g_depth > 2) {
        Ans_SkipLine(true);
        return;
    }
    ++g_depth;
    const char* name = Ans_Field(0);
    bool found = false;
    if (pass == 0) {
        for (const AnsCommand& c : PASS0)
            if (Ans_MatchCommand(name, c.name)) {
                c.run(c.arg);
                found = true;
                break;
            }
    } else {
        for (const AnsCommand& c : PASS1)
            if (Ans_MatchCommand(name, c.name)) {
                c.run(c.arg);
                found = true;
                break;
            }
        if (!found) Ans_SkipLine(true);
    }
    --g_depth;
}

bool ChooseAnsReadDeck(char* path)
{
    path[0] = '\0';
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.ans", STR_READ_MODEL_FROM, STR_ANSYS, ANS_STR_FILTER,
                                  IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr);
}

// Whether a command of values holds a field with a blank inside it between its commas ("EX,1,21
// 0000."): the split would read it as two values, or the value as a shorter one. Commands of
// texts (titles, comments, the slash and star commands) keep their blanks.
bool AnsFieldHasInnerBlank(const char* line)
{
    if (std::strchr(line, ',') == nullptr || line[0] == '/' || line[0] == '*' || std::strncmp(line, "C***", 4) == 0)
        return false;
    const char* p = line;
    for (;;) {
        const char* end = std::strchr(p, ',');
        const char* stop = end != nullptr ? end : p + std::strlen(p);
        while (p < stop && (*p == ' ' || *p == '\t')) ++p;
        while (stop > p && (stop[-1] == ' ' || stop[-1] == '\t')) --stop;
        for (const char* q = p; q < stop; ++q)
            if (*q == ' ' || *q == '\t') return true;
        if (end == nullptr) return false;
        p = end + 1;
    }
}

// This program's writer opens its decks with a few commands, then its comment block: a line of
// stars, then "Written by".
bool OpensWithWriterBlock(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    char line[128], before[128] = "";
    bool block = false;
    for (int32_t n = 0; n < 12 && !block && std::fgets(line, sizeof line, f) != nullptr; ++n) {
        block = std::strncmp(before, "/COM ***", 8) == 0 && std::strncmp(line, "/COM   Written by :", 19) == 0;
        std::memcpy(before, line, sizeof before);
    }
    std::fclose(f);
    return block;
}

// A deck opening with the writer's comment block whose count of lines ("/COM   Lines      : 412")
// is more than it holds lost a whole line inside it (a D or F line), which nothing else tells:
// refused. Decks written before the count, or onto a FIFO, give none or "-".
bool CheckStatedLines(const char* path)
{
    return !OpensWithWriterBlock(path) || TxtCut_CheckStatedLines(path, ANS_LINES_TEXT, nullptr, 16);
}

// One pass over the deck; false when the file cannot be opened.
bool ReadAnsPass(const char* path, int32_t pass)
{
    AnsReaderState* s = g_ans.state;
    Txt_SetProgressPart(pass + 1, 2);
    if (!Txt_Open(path, TXT_UPPERCASE | TXT_TRIM | TXT_MULTI_PART, 0, ANS_LINE_CHARS)) return false;
    // A deck cut short (inside a line, or inside the preprocessor before its FINISH) is refused unread.
    if (pass == 0 && (!TxtCut_CheckWhole(path) || !TxtCut_CheckClosed(path, "/PREP7", "FINISH", "FINISH") ||
                      !CheckStatedLines(path))) {
        Txt_Close();
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
        return false;
    }
    Txt_SetTabWidth(8);
    if (pass == 0) Msg_Print(MSGF_WARNING, MSG_READING);  // once per file; the progress bar shows the passes
    if (pass == 0) s->writerFile = OpensWithWriterBlock(path) ? 1 : 0;
    s->pass = pass;
    s->matSinceElements = s->realWithoutMat = 0;
    s->continuation = 0;
    s->lineKept = 0;
    // The session ends at /EXIT, and the file's reading at /EOF: the solver reads no line after
    // them. Lines after them (a deck given twice over, lines added past its end) are not read and
    // are named with their count.
    std::string ending;
    long after = 0, blanked = 0;
    while (Ans_NextLogicalLine()) {
        if (s->line[0] == '\0') continue;
        char copy[ANS_LINE_CHARS];
        std::memcpy(copy, s->line, sizeof copy);
        Ans_TakeBadFieldMark();
        const int32_t fields = Fld_SplitFields(copy);
        if (!ending.empty()) {
            if (fields > 0 && !Ans_MatchCommand(Ans_Field(0), "/COM") && !Ans_MatchCommand(Ans_Field(0), "C***")) ++after;
            Ans_TakeBadFieldMark();
            continue;
        }
        if (fields == 0) {
            if (pass == 1) Ans_SkipLine(true);
            continue;
        }
        if (Ans_MatchCommand(Ans_Field(0), "/EXIT") || Ans_MatchCommand(Ans_Field(0), "/EOF")) ending = s->line;
        if (AnsFieldHasInnerBlank(s->line)) {
            // Skipped in both passes, named in the second.
            if (pass == 1) {
                Msg_Print(MSGF_LOSS, MSG_SKIPPING, s->line);
                ++blanked;
            }
            Ans_TakeBadFieldMark();
            continue;
        }
        DispatchCommand(pass);
        if (Ans_TakeBadFieldMark()) Msg_Print(MSGF_ERROR, ANS_MSG_BAD_FIELD, s->line);
        if (!s->ok) {
            Msg_Print(MSGF_ERROR, MSG_ABORTING, s->line);
            break;
        }
    }
    Txt_Close();
    if (pass == 1 && blanked > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%ld Line(s) Skipped: a Field Holds Something Other than a Number.", blanked);
    if (pass == 1 && after > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "Skipping %ld Line(s) after %s: the deck ends there (the file given twice over, or lines added "
                      "past its end), so they are not read.",
                      after, ending.c_str());
    return true;
}

void EndAnsSteps(AnsReaderState* s)
{
    Ans_CompleteMaterials();
    Ans_CreateRigidElements();
    Ans_CreateCoupledElements();
    Ans_CheckEquations();
    // Elements whose REAL names a set no R command gave: their properties have no values.
    if (!s->elementsWithoutReals.empty())
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld Element(s) Name a Real Constant Set No R Command Gives, from Element %ld: their %ld "
                      "Propert(ies) Have No Values.",
                      static_cast<long>(s->elementsWithoutReals.size()), 1L * *s->elementsWithoutReals.begin(),
                      static_cast<long>(s->propertiesWithoutReals.size()));
    if (s->realsWithoutMat > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%ld REAL Line(s) of this Program's Deck Came without the MAT Line its Writer Gives before "
                      "each: their Elements Take the Material Selected before (REAL,%ld)",
                      1L * s->realsWithoutMat, 1L * s->firstRealWithoutMat);
    if (s->writerFile) {
        long unnamed = 0, first = 0;
        for (int32_t set : Ans_RealSetsGiven())
            if (s->realsNamed.count(set) == 0 && unnamed++ == 0) first = set;
        if (unnamed > 0)
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                          "%ld Real Constant Set(s) of this Program's Deck Named by No Element: the REAL Line its "
                          "Writer Gives before their Elements was Lost, and they Took the Set Selected before (R,%ld)",
                          unnamed, first);
    }
    if (s->nSkippedElements > 0)
        Msg_Print(MSGF_ERROR, ANS_MSG_ELEMENTS_SKIPPED, 1L * s->nSkippedElements, Shell_EntityTypeName(DBT_ELEMENT));
    IfaceRead_Finish(
        {s->nCsys, s->nNodes, s->nProperties, s->nMaterials, s->nElements, s->nLoadSets, s->nConstraintSets},
        s->correctionFailed != 0);
}

}  // namespace

AnsReaderState* Ans_State() { return g_ans.state; }

void Ans_ReadModel(int32_t revision, const char* givenPath)
{
    if (g_ans.state != nullptr) return;  // no read inside a read
    char path[FILE_MAX_PATH];
    if (givenPath == nullptr || givenPath[0] == '\0') {
        if (!ChooseAnsReadDeck(path)) return;
    } else {
        std::strncpy(path, givenPath, sizeof path - 1);
        path[sizeof path - 1] = '\0';
    }
    AnsReaderState state{};
    state.ok = 1;
    state.loadSetNeeded = state.constraintSetNeeded = state.masterSetNeeded = 1;
    state.mat = state.real = state.type = 1;
    state.matGiven = state.realGiven = state.typeGiven = 1;
    state.revision = revision == 4 ? 40 : 50;
    state.nextCsys = state.revision < 50 ? 101 : 1000000;
    state.nextLoad = 1;
    g_ans.state = &state;
    g_ans.skippedElements = 0;
    g_depth = 0;
    const bool opened = IfaceRead_RunPasses(path, 2, ReadAnsPass, &state.ok);
    if (opened) EndAnsSteps(&state);
    // A node turned by its own angles (a spherical output system, or NROTAT in a system the file
    // does not define) has no system of the file: each is made, and named here.
    if (state.nodeCsysMade > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0,
                      "%ld Coordinate System(s) made for Nodes the file turns by angles, numbered %ld to %ld",
                      static_cast<long>(state.nodeCsysMade), static_cast<long>(state.firstNodeCsys),
                      static_cast<long>(state.lastNodeCsys));
    Txt_Close();
    g_ans.skippedElements = state.nSkippedElements;
    g_ans.state = nullptr;
}

void Ans_ReadModelReset() { g_ans = AnsModule{}; }

int32_t Ans_ReadModelSkippedElements() { return g_ans.skippedElements; }
