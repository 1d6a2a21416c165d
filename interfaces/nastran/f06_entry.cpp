// Entry of the printed-output reader: the file choice per dialect, the hand-over of binary files,
// the check of the first line, the page-header scan and the question before reading, the main
// loop over the listing with its solver messages, case headings and the table dispatch, and the
// finish of every output set made, with the companion binary file when the listing had none.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include <map>

#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/msg/message_ask.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/f06_internal.h"
#include "interfaces/nastran/nas_f06.h"
#include "interfaces/nastran/nas_messages.h"
#include "interfaces/nastran/op2_reader.h"
#include "interfaces/nastran/nas_internal.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_defs.h"
#include "results/output_cleanup.h"
#include "results/output_plate_axes.h"
#include "results/output_read_undo.h"
#include "results/output_store.h"
#include "results/solver_messages.h"
#include "results/output_bulk.h"

namespace {

// What a text without a listing's page headers is not ("File %s is not a valid %s.").
constexpr const char* F06_KIND = "NASTRAN Listing";

enum : int32_t {
    MSG_NOT_AUTHORIZED = 11093,  // "You are not authorized for this Analysis. %s"
    MSG_NONLINEAR = 15111,       // "OK to Read Nonlinear Stresses and Strains?"
    STR_FILTER_RESULTS = 21325,
    STR_FILTER_JEL = 22177,
    STR_FILTER_KZW_EDITION = 21667,
};

constexpr int32_t F06_OPEN_FLAGS = TXT_CUT_COLUMNS | TXT_TRIM | TXT_SKIP_EMPTY;
constexpr int32_t F06_ANSWER_ASK = -2;

// The readers the dispatch names.
enum F06Reader : uint8_t {
    R_PASS,  // the line is passed over
    R_SKIP,  // a table of no reader: named at the finish, its title passed over
    R_NODAL,
    R_NODAL_SORT2,
    R_TEMPERATURE,
    R_NODAL_FORCE,
    R_GRADIENT,
    R_HEAT_FLOW,
    R_THERMAL_SORT2,
    R_STRAIN_ENERGY,
    R_NONLINEAR,  // asks once whether nonlinear stresses are read, then the nonlinear sub-rows
    R_XY_SUMMARY,
    R_DAMPING,  // a damping fraction of response-spectrum curves
    R_DESIGN_HISTORY,
    R_OPTIMIZATION,
    R_GAP,
    R_FORCE_BALANCE,
    R_ROD_FORCES,
    R_SPRING_FORCES,
    R_SHEAR_PANEL_FORCES,
    R_BEAM_FORCES,  // a: bend flag, b: distribution flag
    R_BAR_FORCES,
    R_PLATE_FORCES,  // a: corner output, b: corner count
    R_PLATE_STRESSES,
    R_PLATE_STRAINS,
    R_SOLID_STRESSES,  // a: node count
    R_SOLID_STRAINS,
    R_ROD_STRESSES,
    R_SPRING_STRESSES,
    R_SHEAR_STRESSES,
    R_BAR_STRESSES,   // a: distribution flag
    R_BEAM_STRESSES,  // a: bend flag
    R_TRIARG_FORCES,
    R_TRIARG_STRESSES,
    R_TRIAX6_STRESSES,
    R_LAMINATE,        // a: strains
    R_LAMINATE_BONDS,  // a: strains
    R_LAMINATE_FAILURE,
    R_COSMIC_SOLID,
    R_IHEX,
    R_NONLINEAR_ROD,
    R_NONLINEAR_BEAM,
    R_NONLINEAR_PLATE,
    R_NONLINEAR_SOLID,  // a: node count
    R_HYPERELASTIC,     // a: point-set code, b: solid
};

// C_BONDS: the two older dialects, whose layered tables carry bond failure indices.
enum F06Condition : uint8_t { C_ALWAYS, C_SORT2_PENDING, C_VYR, C_COSMIC, C_BONDS };

struct F06Call {
    F06Reader reader;
    int32_t a, b;
};

// One choice under a title: all its words (alternatives split by '|') occur in the line; with a
// condition, the first call when it holds, the second otherwise.
struct F06Choice {
    const char* words[3];
    F06Condition condition;
    F06Call yes, no;
};

struct F06Title {
    const char* words[4];
    const F06Choice* choices;  // null: the first choice's call applies at once
    int32_t choiceCount;
};

// A choice without words matches every line (the "else" of a title).
const F06Choice DISPLACEMENT[] = {{{}, C_SORT2_PENDING, {R_NODAL_SORT2, 5, 0}, {R_NODAL, ATYPE_STATIC, 1}}};
const F06Choice VELOCITY[] = {{{}, C_SORT2_PENDING, {R_NODAL_SORT2, 8, 0}, {R_NODAL, ATYPE_STATIC, 2}}};
const F06Choice ACCELERATION[] = {{{}, C_SORT2_PENDING, {R_NODAL_SORT2, 9, 0}, {R_NODAL, ATYPE_STATIC, 3}}};
const F06Choice EIGENVECTOR[] = {{{}, C_ALWAYS, {R_NODAL, ATYPE_MODES, 1}, {}}};
const F06Choice TEMPERATURE[] = {
    {{"V E C T O R"}, C_SORT2_PENDING, {R_NODAL_SORT2, 0, 0}, {R_TEMPERATURE, 0, 0}},
    {{"G R A D I E N T S"}, C_SORT2_PENDING, {R_THERMAL_SORT2, 1, 0}, {R_GRADIENT, 0, 0}},
};
const F06Choice STRESSES[] = {
    {{"L A Y E R E D", "Q U A D|T R I A"}, C_BONDS, {R_LAMINATE_BONDS, 0, 0}, {R_LAMINATE, 0, 0}},
    {{"L A Y E R E D"}, C_ALWAYS, {R_PASS, 0, 0}, {}},
    {{"N O N L I N E A R"}, C_ALWAYS, {R_NONLINEAR, 0, 0}, {}},
    {{"H Y P E R E L A S T I C"}, C_ALWAYS, {R_PASS, 0, 0}, {}},
    // the rings before the plates: "C T R I A R G" holds "T R I A R"
    {{"C T R I A R G"}, C_ALWAYS, {R_TRIARG_STRESSES, 0, 0}, {}},
    {{"T R I A X 6"}, C_ALWAYS, {R_TRIAX6_STRESSES, 0, 0}, {}},
    {{"Q U A D 4"}, C_ALWAYS, {R_PLATE_STRESSES, 0, 4}, {}},
    {{"T R I A 3"}, C_ALWAYS, {R_PLATE_STRESSES, 0, 3}, {}},
    {{"Q U A D 8|Q U A D R )"}, C_ALWAYS, {R_PLATE_STRESSES, 1, 4}, {}},
    {{"T R I A 6|T R I A R"}, C_ALWAYS, {R_PLATE_STRESSES, 1, 3}, {}},
    {{"C B A R"}, C_VYR, {R_BEAM_STRESSES, 0, 0}, {R_BAR_STRESSES, 0, 0}},
    {{"C B E A M"}, C_ALWAYS, {R_BEAM_STRESSES, 0, 0}, {}},
    {{"C B E N D"}, C_ALWAYS, {R_BEAM_STRESSES, 1, 0}, {}},
    {{"H E X A"}, C_COSMIC, {R_COSMIC_SOLID, 0, 0}, {R_SOLID_STRESSES, 8, 0}},
    {{"C I H E X"}, C_ALWAYS, {R_IHEX, 0, 0}, {}},
    {{"P E N T A|W E D G E"}, C_COSMIC, {R_COSMIC_SOLID, 0, 0}, {R_SOLID_STRESSES, 6, 0}},
    {{"T E T R A"}, C_COSMIC, {R_COSMIC_SOLID, 0, 0}, {R_SOLID_STRESSES, 4, 0}},
    {{"C S H E A R"}, C_ALWAYS, {R_SHEAR_STRESSES, 0, 0}, {}},
    {{"C T U B E|C R O D|C O N R O D"}, C_ALWAYS, {R_ROD_STRESSES, 0, 0}, {}},
    {{"C E L A S 2"}, C_ALWAYS, {R_SPRING_STRESSES, 0, 0}, {}},
    {{"C G A P"}, C_ALWAYS, {R_GAP, 0, 0}, {}},
};
// Under a nonlinear stress title, after the question: hyperelastic tables by element word, then
// the nonlinear tables of each family; any other nonlinear title is passed over.
const F06Choice NONLINEAR[] = {
    {{"H Y P E R E L A S T I C", "QUAD4FD"}, C_ALWAYS, {R_HYPERELASTIC, 4, 0}, {}},
    {{"H Y P E R E L A S T I C", "QUADFD"}, C_ALWAYS, {R_HYPERELASTIC, 5, 0}, {}},
    {{"H Y P E R E L A S T I C", "TRIA3FD"}, C_ALWAYS, {R_HYPERELASTIC, 2, 0}, {}},
    {{"H Y P E R E L A S T I C", "T R I A F D"}, C_ALWAYS, {R_HYPERELASTIC, 3, 0}, {}},
    {{"H Y P E R E L A S T I C", "QUADX4FD"}, C_ALWAYS, {R_HYPERELASTIC, 4, 0}, {}},
    {{"H Y P E R E L A S T I C", "QUADXFD"}, C_ALWAYS, {R_HYPERELASTIC, 5, 0}, {}},
    {{"H Y P E R E L A S T I C", "TRIAX3FD"}, C_ALWAYS, {R_HYPERELASTIC, 2, 0}, {}},
    {{"H Y P E R E L A S T I C", "TRIAXFD"}, C_ALWAYS, {R_HYPERELASTIC, 3, 0}, {}},
    {{"H Y P E R E L A S T I C", "HEXA8FD"}, C_ALWAYS, {R_HYPERELASTIC, 8, 1}, {}},
    {{"H Y P E R E L A S T I C", "H E X A F D"}, C_ALWAYS, {R_HYPERELASTIC, 12, 1}, {}},
    {{"H Y P E R E L A S T I C", "PENTA6FD"}, C_ALWAYS, {R_HYPERELASTIC, 7, 1}, {}},
    {{"H Y P E R E L A S T I C", "P E N T A F D"}, C_ALWAYS, {R_HYPERELASTIC, 11, 1}, {}},
    {{"H Y P E R E L A S T I C", "TETRA4FD"}, C_ALWAYS, {R_HYPERELASTIC, 6, 1}, {}},
    {{"H Y P E R E L A S T I C", "T E T R A F D"}, C_ALWAYS, {R_HYPERELASTIC, 10, 1}, {}},
    {{"H Y P E R E L A S T I C"}, C_ALWAYS, {R_PASS, 0, 0}, {}},
    {{"Q U A D 4|T R I A 3"}, C_ALWAYS, {R_NONLINEAR_PLATE, 0, 0}, {}},
    {{"B E A M"}, C_ALWAYS, {R_NONLINEAR_BEAM, 0, 0}, {}},
    {{"R O D"}, C_ALWAYS, {R_NONLINEAR_ROD, 0, 0}, {}},
    {{"H E X A"}, C_ALWAYS, {R_NONLINEAR_SOLID, 8, 0}, {}},
    {{"P E N T A|W E D G E"}, C_ALWAYS, {R_NONLINEAR_SOLID, 6, 0}, {}},
    {{"T E T R A"}, C_ALWAYS, {R_NONLINEAR_SOLID, 4, 0}, {}},
    {{}, C_ALWAYS, {R_PASS, 0, 0}, {}},
};
const F06Choice STRAINS[] = {
    {{"L A Y E R E D", "Q U A D|T R I A"}, C_BONDS, {R_LAMINATE_BONDS, 1, 0}, {R_LAMINATE, 1, 0}},
    {{"L A Y E R E D"}, C_ALWAYS, {R_PASS, 0, 0}, {}},
    {{"Q U A D 4"}, C_ALWAYS, {R_PLATE_STRAINS, 0, 4}, {}},
    {{"T R I A 3"}, C_ALWAYS, {R_PLATE_STRAINS, 0, 3}, {}},
    {{"Q U A D 8|Q U A D R )"}, C_ALWAYS, {R_PLATE_STRAINS, 1, 4}, {}},
    {{"T R I A 6|T R I A R"}, C_ALWAYS, {R_PLATE_STRAINS, 1, 3}, {}},
    {{"H E X A"}, C_ALWAYS, {R_SOLID_STRAINS, 8, 0}, {}},
    {{"P E N T A"}, C_ALWAYS, {R_SOLID_STRAINS, 6, 0}, {}},
    {{"T E T R A"}, C_ALWAYS, {R_SOLID_STRAINS, 4, 0}, {}},
};
const F06Choice FORCES[] = {
    {{"C T R I A R G"}, C_ALWAYS, {R_TRIARG_FORCES, 0, 0}, {}},
    {{"Q U A D 4"}, C_ALWAYS, {R_PLATE_FORCES, 0, 4}, {}},
    {{"T R I A 3"}, C_ALWAYS, {R_PLATE_FORCES, 0, 3}, {}},
    {{"C B A R"}, C_VYR, {R_BEAM_FORCES, 0, 0}, {R_BAR_FORCES, 0, 0}},
    {{"C B E A M"}, C_ALWAYS, {R_BEAM_FORCES, 0, 0}, {}},
    {{"C B E N D"}, C_ALWAYS, {R_BEAM_FORCES, 1, 0}, {}},
    {{"S H E A R"}, C_ALWAYS, {R_SHEAR_PANEL_FORCES, 0, 0}, {}},
    {{"C T U B E|C R O D|C O N R O D"}, C_ALWAYS, {R_ROD_FORCES, 0, 0}, {}},
    {{"C E L A S 2"}, C_ALWAYS, {R_SPRING_FORCES, 0, 0}, {}},
    {{"Q U A D 8"}, C_ALWAYS, {R_PLATE_FORCES, 1, 4}, {}},
    {{"T R I A 6"}, C_ALWAYS, {R_PLATE_FORCES, 1, 3}, {}},
    {{"Q U A D R )"}, C_ALWAYS, {R_PLATE_FORCES, 1, 4}, {}},
    {{"T R I A R"}, C_ALWAYS, {R_PLATE_FORCES, 1, 3}, {}},
    {{"C G A P"}, C_ALWAYS, {R_GAP, 0, 0}, {}},
};
const F06Choice DISTRIBUTION[] = {
    {{"C B A R", "F O R C E"}, C_ALWAYS, {R_BEAM_FORCES, 0, 1}, {}},
    {{"C B A R", "S T R E S S"}, C_ALWAYS, {R_BAR_STRESSES, 1, 0}, {}},
};
const F06Choice CONSTRAINT[] = {
    {{"M U L T I P O I N T|M U L T I - P O I N T"}, C_ALWAYS, {R_NODAL_FORCE, 2, 0}, {}},
    {{}, C_SORT2_PENDING, {R_NODAL_SORT2, 4, 0}, {R_NODAL_FORCE, 1, 0}},
};
const F06Choice LOAD[] = {
    {{"E Q U I L I B R I U M"}, C_ALWAYS, {R_PASS, 0, 0}, {}},
    {{"M O N I T O R"}, C_ALWAYS, {R_SKIP, 0, 0}, {}},  // loads integrated at monitor points
    {{}, C_SORT2_PENDING, {R_NODAL_SORT2, 3, 0}, {R_NODAL_FORCE, 0, 0}},
};
const F06Choice ENERGIES[] = {{{"S T R A I N"}, C_ALWAYS, {R_STRAIN_ENERGY, 0, 0}, {}}};
const F06Choice ENTHALPY[] = {{{}, C_ALWAYS, {R_NODAL_SORT2, 1, 0}, {}}};
const F06Choice HDOT[] = {{{}, C_ALWAYS, {R_NODAL_SORT2, 2, 0}, {}}};
const F06Choice FLOW[] = {{{"H E A T"}, C_SORT2_PENDING, {R_THERMAL_SORT2, 0, 0}, {R_HEAT_FLOW, 0, 0}}};
const F06Choice PASS[] = {{{}, C_ALWAYS, {R_PASS, 0, 0}, {}}};
const F06Choice INDICES[] = {
    {{"F A I L U R E", "L A Y E R E D", "Q U A D|T R I A"}, C_ALWAYS, {R_LAMINATE_FAILURE, 0, 0}, {}},
    {{}, C_ALWAYS, {R_PASS, 0, 0}, {}},
};
const F06Choice XY_SUMMARY[] = {{{}, C_ALWAYS, {R_XY_SUMMARY, 0, 0}, {}}};
const F06Choice DAMPING[] = {{{}, C_ALWAYS, {R_DAMPING, 0, 0}, {}}};
const F06Choice DESIGN_HISTORY[] = {{{}, C_ALWAYS, {R_DESIGN_HISTORY, 0, 0}, {}}};
const F06Choice OPTIMIZATION[] = {{{}, C_ALWAYS, {R_OPTIMIZATION, 0, 0}, {}}};
const F06Choice FORCE_BALANCE[] = {{{}, C_ALWAYS, {R_FORCE_BALANCE, 0, 0}, {}}};

#define F06_CHOICES(c) c, static_cast<int32_t>(sizeof c / sizeof c[0])
// Titles in the order they are tested; element tables without a reader of their own are
// recognised and passed over.
const F06Title TITLES[] = {
    {{"G R I D   P O I N T   F O R C E   B A L A N C E"}, F06_CHOICES(FORCE_BALANCE)},
    {{"D I S P L A C E M E N T"}, F06_CHOICES(DISPLACEMENT)},
    {{"V E L O C I T Y"}, F06_CHOICES(VELOCITY)},
    {{"A C C E L E R A T I O N"}, F06_CHOICES(ACCELERATION)},
    {{"E I G E N V E C T O R"}, F06_CHOICES(EIGENVECTOR)},
    {{"T E M P E R A T U R E"}, F06_CHOICES(TEMPERATURE)},
    {{"S T R E S S E S"}, F06_CHOICES(STRESSES)},
    {{"C O N S T R A I N T"}, F06_CHOICES(CONSTRAINT)},
    {{"L O A D"}, F06_CHOICES(LOAD)},
    {{"F O R C E S"}, F06_CHOICES(FORCES)},
    {{"S T R A I N S"}, F06_CHOICES(STRAINS)},
    {{"D I S T R I B U T I O N"}, F06_CHOICES(DISTRIBUTION)},
    {{"E N E R G I E S"}, F06_CHOICES(ENERGIES)},
    {{"I N D I C E S"}, F06_CHOICES(INDICES)},
    {{"E N T H A L P Y"}, F06_CHOICES(ENTHALPY)},
    {{"H D O T"}, F06_CHOICES(HDOT)},
    {{"F L O W"}, F06_CHOICES(FLOW)},
    {{"X Y - O U T P U T", "S U M M A R Y"}, F06_CHOICES(XY_SUMMARY)},
    {{"S U M M A R Y", "D E S I G N", "C Y C L E", "H I S T O R Y"}, F06_CHOICES(DESIGN_HISTORY)},
    {{"O P T I M I Z A T I O N", "S U M M A R Y"}, F06_CHOICES(OPTIMIZATION)},
    {{"FRACTION OF CRITICAL DAMPING ="}, F06_CHOICES(DAMPING)},
};
#undef F06_CHOICES

struct F06Module {
    F06ReaderState* state;  // the read in progress
    F06BinaryReader op2;
    F06BinaryReader vendor;
    std::map<int32_t, int32_t> presetAnswers;
    int32_t defaultAnswer = F06_ANSWER_ASK;
    // A read nobody can be asked in (a script's or a tool's read without a display): its
    // questions take their default answers and the solver messages are counted, not reviewed.
    bool nobodyToAsk = false;
    bool binaryRead = true;  // the OUTPUT2 file handed over last was read (false: refused or cut)
    // The subcases whose decomposition the solver doubts (an EPSILON above 1e-3), by case number.
    std::map<int32_t, double> doubtedCases;
    bool listingSets = false;  // the read's sets came from the listing itself (no file handed on)
    bool companions = true;    // a listing without output hands on its binary file of the same name
};
F06Module s_f06;

constexpr double F06_EPSILON_DOUBT = 1.0e-3;

// COSMIC's "FOR SUBCASE NUMBER n, EPSILON SUB E = x" after message 3035: the solver's own measure
// of its static answer's error, kept for the case when it is above what the solver trusts.
void NoteEpsilon(const char* line)
{
    const char* at = std::strstr(line, "FOR SUBCASE NUMBER");
    if (at == nullptr || std::strstr(at, "EPSILON") == nullptr) return;
    long number = 0;
    const char* eq = std::strchr(at, '=');
    if (std::sscanf(at, "FOR SUBCASE NUMBER %ld", &number) != 1 || eq == nullptr) return;
    char* end = nullptr;
    const double eps = std::strtod(eq + 1, &end);
    if (end != eq + 1 && std::fabs(eps) > F06_EPSILON_DOUBT) s_f06.doubtedCases[static_cast<int32_t>(number)] = eps;
}

void BuiltOp2(const char* path, int32_t code) { s_f06.binaryRead = Op2_ReadFile(path, code) != 0; }
void BuiltVendor(const char* path, int32_t) { Nas_ReadBinaryResultsFile(path); }

// True unless the OUTPUT2 reader refused the file or it stopped part-way.
bool HandOverOp2(const char* path, int32_t code)
{
    s_f06.binaryRead = true;
    (s_f06.op2 != nullptr ? s_f06.op2 : BuiltOp2)(path, code);
    return s_f06.binaryRead;
}
void HandOverVendor(const char* path, int32_t code)
{
    (s_f06.vendor != nullptr ? s_f06.vendor : BuiltVendor)(path, code);
}

int32_t Ask(int32_t msgId, const char* argument, bool noByDefault = false)
{
    const auto preset = s_f06.presetAnswers.find(msgId);
    if (preset != s_f06.presetAnswers.end()) return preset->second;
    if (s_f06.defaultAnswer != F06_ANSWER_ASK) return s_f06.defaultAnswer;
    if (s_f06.nobodyToAsk) return noByDefault ? 0 : 1;
    const uint32_t style = MB_YESNO | (noByDefault ? MB_DEFBUTTON2 : 0);
    return argument != nullptr ? Msg_Ask(style, msgId, argument) : Msg_Ask(style, msgId);
}

void ReadNextEntryLine() { F06_ReadDataLine(false, false, nullptr, nullptr, nullptr); }

bool HasEntryText(const char* line, const char* word) { return std::strstr(line, word) != nullptr; }
bool Starts(const char* line, const char* word) { return std::strncmp(line, word, std::strlen(word)) == 0; }

// All alternatives of one word entry ("A|B") tested against the line.
bool HasAny(const char* line, const char* alternatives)
{
    char word[64];
    const char* p = alternatives;
    while (*p != '\0') {
        const char* bar = std::strchr(p, '|');
        const size_t n = bar != nullptr ? static_cast<size_t>(bar - p) : std::strlen(p);
        if (n < sizeof word) {
            std::memcpy(word, p, n);
            word[n] = '\0';
            if (HasEntryText(line, word)) return true;
        }
        if (bar == nullptr) break;
        p = bar + 1;
    }
    return false;
}

template <size_t N> bool HasAll(const char* line, const char* const (&words)[N])
{
    for (const char* w : words)
        if (w != nullptr && !HasAny(line, w)) return false;
    return true;
}

void AskNonlinear()
{
    F06ReaderState* s = F06_State();
    if (!s->askNonlinear) return;
    s->askNonlinear = 0;
    s->readNonlinear = Ask(MSG_NONLINEAR, nullptr) == 1 ? 1 : 0;
}

void RunChoices(const F06Choice* choices, int32_t count);
std::string NoteSkippedTable(const char* line);

void RunF06(const F06Call& c)
{
    switch (c.reader) {
    case R_PASS: ReadNextEntryLine(); break;
    case R_SKIP:
        NoteSkippedTable(F06_State()->line);
        ReadNextEntryLine();
        break;
    case R_NODAL: F06_ReadNodalTable(c.a, c.b); break;
    case R_NODAL_SORT2: F06_ReadNodalTableSort2(c.a); break;
    case R_TEMPERATURE: F06_ReadTemperatureTable(); break;
    case R_NODAL_FORCE: F06_ReadNodalForceTable(c.a); break;
    case R_GRADIENT: F06_ReadGradientTable(); break;
    case R_HEAT_FLOW: F06_ReadHeatFlowTable(); break;
    case R_THERMAL_SORT2: F06_ReadThermalTableSort2(c.a); break;
    case R_STRAIN_ENERGY: F06_ReadStrainEnergy(); break;
    case R_NONLINEAR:
        AskNonlinear();
        RunChoices(NONLINEAR, static_cast<int32_t>(sizeof NONLINEAR / sizeof NONLINEAR[0]));
        break;
    case R_COSMIC_SOLID: F06_ReadCosmicSolidStresses(); break;
    case R_IHEX: F06_ReadIhexStresses(); break;
    case R_NONLINEAR_ROD: F06_ReadNonlinearRodStresses(); break;
    case R_NONLINEAR_BEAM: F06_ReadNonlinearBeamStresses(); break;
    case R_NONLINEAR_PLATE: F06_ReadNonlinearPlateStresses(); break;
    case R_NONLINEAR_SOLID: F06_ReadNonlinearSolidStresses(c.a); break;
    case R_HYPERELASTIC: F06_ReadHyperelasticStresses(c.a, c.b != 0); break;
    case R_XY_SUMMARY: F06_ReadXyPlotSummary(); break;
    case R_DAMPING: F06_ReadResponseSpectra(0); break;
    case R_DESIGN_HISTORY: F06_ReadDesignHistory(); break;
    case R_OPTIMIZATION: F06_ReadOptimizationSummary(); break;
    case R_GAP: F06_ReadGapTable(); break;
    case R_FORCE_BALANCE: F06_ReadForceBalance(); break;
    case R_ROD_FORCES: F06_ReadRodForces(); break;
    case R_SPRING_FORCES: F06_ReadSpringForces(); break;
    case R_SHEAR_PANEL_FORCES: F06_ReadShearPanelForces(); break;
    case R_BEAM_FORCES: F06_ReadBeamForces(c.a != 0, c.b != 0); break;
    case R_BAR_FORCES: F06_ReadBarForces(); break;
    case R_PLATE_FORCES: F06_ReadPlateForces(c.a != 0, c.b); break;
    case R_PLATE_STRESSES: F06_ReadPlateStresses(c.a != 0, c.b); break;
    case R_TRIARG_FORCES: F06_ReadTriargForces(); break;
    case R_TRIARG_STRESSES: F06_ReadTriargStresses(); break;
    case R_TRIAX6_STRESSES: F06_ReadTriax6Stresses(); break;
    case R_LAMINATE: c.a != 0 ? F06_ReadLaminateStrains() : F06_ReadLaminateStresses(); break;
    case R_LAMINATE_BONDS: c.a != 0 ? F06_ReadLaminateStrainsWithBonds() : F06_ReadLaminateStressesWithBonds(); break;
    case R_LAMINATE_FAILURE: F06_ReadLaminateFailureIndices(); break;
    case R_PLATE_STRAINS: F06_ReadPlateStrains(c.a != 0, c.b); break;
    case R_SOLID_STRESSES: F06_ReadSolidStresses(c.a); break;
    case R_SOLID_STRAINS: F06_ReadSolidStrains(c.a); break;
    case R_ROD_STRESSES: F06_ReadRodStresses(); break;
    case R_SPRING_STRESSES: F06_ReadSpringStresses(); break;
    case R_SHEAR_STRESSES: F06_ReadShearStresses(); break;
    case R_BAR_STRESSES: F06_ReadBarStresses(c.a != 0); break;
    case R_BEAM_STRESSES: F06_ReadBeamStresses(c.a != 0); break;
    }
}

// Runs the first choice whose words occur in the current line; when none does, the line is
// passed over (a known title of an unread kind).
std::string NoteSkippedTable(const char* line);

void RunChoices(const F06Choice* choices, int32_t count)
{
    F06ReaderState* s = F06_State();
    for (int32_t i = 0; i < count; ++i) {
        const F06Choice& c = choices[i];
        if (!HasAll(s->line, c.words)) continue;
        const bool pending = s->sort2 && s->sort2EntityId != 0;
        const bool holds =
            c.condition == C_ALWAYS || (c.condition == C_SORT2_PENDING && pending) ||
            (c.condition == C_VYR && s->programCode == PROG_VYR_NASTRAN) ||
            (c.condition == C_COSMIC && s->programCode == PROG_COSMIC_NASTRAN) ||
            (c.condition == C_BONDS && (s->programCode == PROG_VYR_NASTRAN || s->programCode == PROG_COSMIC_NASTRAN));
        RunF06(holds ? c.yes : c.no);
        return;
    }
    // A title of a known kind for an element without a reader: passed over, named at the finish.
    NoteSkippedTable(s->line);
    ReadNextEntryLine();
}

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Whether every alternative of a title word starts with two capitals one blank apart ("D I S").
bool IsSpacedWord(const char* alternatives)
{
    for (const char* p = alternatives; *p != '\0';) {
        if (!IsCapital(p[0]) || p[1] != ' ' || !IsCapital(p[2])) return false;
        const char* bar = std::strchr(p, '|');
        if (bar == nullptr) break;
        p = bar + 1;
    }
    return true;
}

// Whether the line holds two capitals one blank apart: a line without them holds no spaced word.
bool HasSpacedCapitals(const char* line)
{
    if (line[0] == '\0') return false;
    for (const char* p = line + 1; p[0] != '\0' && p[1] != '\0'; ++p)
        if (p[0] == ' ' && IsCapital(p[-1]) && IsCapital(p[1])) return true;
    return false;
}

// Step 16: a table title. False when no title matched. Most lines that come here are headings
// and case lines without spaced capitals, for which only the titles of plain words are tried.
bool DispatchTitle()
{
    F06ReaderState* s = F06_State();
    constexpr size_t COUNT = sizeof TITLES / sizeof TITLES[0];
    static const std::array<bool, COUNT> SPACED = [] {
        std::array<bool, COUNT> spacedTitle{};
        for (size_t i = 0; i < COUNT; ++i) spacedTitle[i] = IsSpacedWord(TITLES[i].words[0]);
        return spacedTitle;
    }();
    const bool spaced = HasSpacedCapitals(s->line);
    for (size_t i = 0; i < COUNT; ++i) {
        const F06Title& t = TITLES[i];
        if (!spaced && SPACED[i]) continue;
        if (!HasAll(s->line, t.words)) continue;
        RunChoices(t.choices, t.choiceCount);
        return true;
    }
    return false;
}

// The executive control echo of a buckling solution: "SOL" and the solution by number or name,
// as the listing echoes it: a comment after "$" and the subset numbers after a comma (COSMIC's
// "SOL 5,1") do not count, nor does the case of the letters or the width of the gaps.
bool IsBucklingLine(const char* line)
{
    if (strncasecmp(line, "SOL", 3) != 0 || (line[3] != ' ' && line[3] != '\t')) return false;
    std::string sol;
    for (const char* p = line + 3; *p != '\0' && *p != '$'; ++p) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (c == ' ' || c == '\t') {
            if (!sol.empty() && sol.back() != ' ') sol += ' ';
            continue;
        }
        sol += c;
    }
    while (!sol.empty() && sol.back() == ' ') sol.pop_back();
    // Subset numbers follow a solution number only.
    const size_t comma = sol.find(',');
    if (comma != std::string::npos && comma > 0 && std::isdigit(static_cast<unsigned char>(sol[0]))) {
        sol.resize(comma);
        while (!sol.empty() && sol.back() == ' ') sol.pop_back();
    }
    static const char* const SOLUTIONS[] = {"105", "5", "SEBUCKL", "SUPERELEMENT BUCKLING", "BUCKLING"};
    for (const char* name : SOLUTIONS)
        if (sol == name) return true;
    return false;
}

// A request for buckling modes in a solution sequence of its own kind (a nonlinear static run), as
// the case control or bulk data echo prints it: "PARAM BUCKLE n" with n above 0, or "ANALYSIS =
// BUCK". The number of the echo line before it and a comment after "$" do not count.
bool IsBucklingRequest(const char* line)
{
    if (std::strstr(line, "BUCK") == nullptr && std::strstr(line, "buck") == nullptr) return false;
    std::vector<std::string> words;
    std::string word;
    for (const char* p = line;; ++p) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (c == '\0' || c == '$' || c == ' ' || c == '\t' || c == ',' || c == '=') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (c == '\0' || c == '$' || words.size() > 4) break;
            continue;
        }
        word += c;
    }
    size_t at = 0;
    if (!words.empty() && std::isdigit(static_cast<unsigned char>(words[0][0])) &&
        words[0].find_first_not_of("0123456789-") == std::string::npos)
        at = 1;
    if (words.size() < at + 2) return false;
    if (words[at] == "ANALYSIS") return words[at + 1].rfind("BUCK", 0) == 0;
    if (words[at] != "PARAM" || words[at + 1] != "BUCKLE" || words.size() < at + 3) return false;
    const std::string& value = words[at + 2];
    return value.find_first_not_of("0123456789") == std::string::npos && value.find_first_not_of('0') != std::string::npos;
}

// A table title the reader has no reader for: a line of single capitals spaced apart ("O L O A D
// R E S U L T A N T"), words set off by wider gaps. Noted by its words, so that the finish names
// each once with its count. The echo of the deck is no table.
std::string NoteSkippedTable(const char* line)
{
    std::string words;
    int32_t letters = 0;
    for (const char* p = line; *p != '\0';) {
        if (*p == ' ') {
            int32_t gap = 0;
            while (p[gap] == ' ') ++gap;
            if (p[gap] == '\0') break;
            if (gap >= 2 && !words.empty() && words.back() != ' ') words += ' ';
            else if (gap != 1) return "";
            p += gap;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(*p);
        // A closing word in parentheses after a blank or a gap: "L O A D S (MONPNT1)".
        if (c == '(' && p[1] != ' ' && !words.empty() && p > line && p[-1] == ' ') {
            const char* close = std::strchr(p, ')');
            const char* blank = std::strchr(p, ' ');
            if (close == nullptr || close[1] != '\0' || (blank != nullptr && blank < close)) return "";
            if (words.back() != ' ') words += ' ';
            words.append(p, static_cast<size_t>(close - p + 1));
            break;
        }
        const bool single = p[1] == ' ' || p[1] == '\0';
        // The element kind in parentheses closes many titles: "( C B U S H )".
        const bool mark = c == '-' || c == '/' || c == '.' || c == '(' || c == ')';
        if (!single || !((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || mark)) return "";
        words += static_cast<char>(c);
        if (c >= 'A' && c <= 'Z') ++letters;
        ++p;
    }
    if (letters < 5 || words.find("ECHO") != std::string::npos) return "";
    F06ReaderState* s = F06_State();
    for (auto& [title, count] : s->skippedTables)
        if (title == words) {
            ++count;
            return words;
        }
    s->skippedTables.emplace_back(words, 1);
    return words;
}

// Step 17: case headings. False when the read must go to its finish.
bool CaseHeading()
{
    F06ReaderState* s = F06_State();
    const char* line = s->line;
    const char* at = nullptr;
    if ((at = std::strstr(line, "SUBCASE")) != nullptr || (at = std::strstr(line, "SUBCOM")) != nullptr ||
        (at = std::strstr(line, "REPCASE")) != nullptr) {
        char text[F06_LINE_MAX];
        std::snprintf(text, sizeof text, "%s", at);
        F06_BeginSubcaseOrMode(text, 1);
    } else if (Starts(line, "COMPLEX EIGENVALUE =")) {
        F06_BeginComplexMode(line);
    } else if ((at = std::strstr(line, "EIGENVALUE =")) != nullptr && std::strstr(line, "TRIAL EIGENVALUE") == nullptr) {
        bool start = at == line;
        if (s->programCode == PROG_VYR_NASTRAN && HasEntryText(line, "MODE NUMBER =")) {
            const char* f = std::strstr(line, "FREQUENCY =");
            if (f != nullptr) F06_ParseModeFrequency(f);
            start = true;
        } else if (s->programCode == PROG_JEL_NASTRAN) {
            const char* f = std::strstr(line, "FREQ =");
            if (f != nullptr) F06_ParseModeFrequency(f);
            start = f != nullptr;
        }
        if (!start) {
            ReadNextEntryLine();
            return true;
        }
        char text[F06_LINE_MAX];
        std::snprintf(text, sizeof text, "%s", at);
        F06_BeginSubcaseOrMode(text, 2);
    } else if (HasEntryText(line, "LOAD STEP =")) {
        if (!Starts(line, "LOAD STEP =")) return ReadNextEntryLine(), true;
        s->analysisType = ATYPE_NL_STATIC;
        F06_BeginStep(line, 3);
    } else if (HasEntryText(line, "TIME =")) {
        if (!Starts(line, "TIME =")) return ReadNextEntryLine(), true;
        s->analysisType = ATYPE_TRANSIENT;
        F06_BeginStep(line, 2);
    } else if (HasEntryText(line, "FREQUENCY =")) {
        if (Starts(line, "FREQUENCY =")) F06_BeginStep(line, 2);
        else if (s->programCode == PROG_VYR_NASTRAN && Starts(line, "EXCITATION FREQUENCY =")) F06_BeginStep(line, 3);
        else ReadNextEntryLine();
    } else if (IsBucklingLine(line) || IsBucklingRequest(line)) {
        s->buckling = 1;
        ReadNextEntryLine();
    } else if (HasEntryText(line, "POINT-ID =") || HasEntryText(line, "ELEMENT-ID =")) {
        if (!Starts(line, "POINT-ID =") && !Starts(line, "ELEMENT-ID =")) return ReadNextEntryLine(), true;
        if (!s->sort2) {
            if (!F06_AllocStepTable()) return false;
            s->sort2 = 1;
        }
        F06_BeginSort2Entity(line, 2);
    } else {
        NoteSkippedTable(line);
        ReadNextEntryLine();
    }
    return true;
}

// Step 14: solver messages. The line they leave is handled further.
void SolverMessage()
{
    F06ReaderState* s = F06_State();
    if (!F06_StoreSolverMessage(s->line) && HasEntryText(s->line, "MESSAGE")) ReadNextEntryLine();
}

void MainLoop()
{
    F06ReaderState* s = F06_State();
    ReadNextEntryLine();
    // The current line is handled also when it is the file's last one.
    while (Txt_LineWasRead()) {
        const int64_t at = Txt_Tell();
        SolverMessage();
        NoteEpsilon(s->line);
        if (std::strstr(s->line, "R E A L   E I G E N V A L U E S") != nullptr) {
            F06_ReadEigenvalueTable();
            continue;  // the line after the table is handled as any other
        }
        // The frequency of a mode: "CYCLES =" under its eigenvalue, or the COSMIC "(CYCLIC
        // FREQUENCY =" beside it; never the cycles of a trial eigenvalue, a diagnostic line.
        if (std::strstr(s->line, "TRIAL EIGENVALUE") == nullptr) {
            if (const char* cycles = std::strstr(s->line, "CYCLES =")) F06_ParseModeFrequency(cycles);
            else if (const char* cyclic = std::strstr(s->line, "CYCLIC FREQUENCY ="))
                F06_ParseModeFrequency(cyclic + std::strlen("CYCLIC "));
        }
        s->dataLineSeen = 0;
        if (DispatchTitle()) {
            // The file ended inside the table before any of its rows: the listing was cut.
            if (!Txt_LineWasRead() && !s->dataLineSeen) s->endedBeforeRows = 1;
        } else if (!CaseHeading()) {
            return;
        }
        // A reader that refused its table at once leaves its title current: move on.
        if (Txt_Tell() == at) {
            if (Txt_AtEnd()) return;
            ReadNextEntryLine();
        }
    }
}

bool ChooseFile(int32_t code, bool me, char* path)
{
    const char* pattern = "*.lis";
    int32_t name = STR_COSMIC, filter = STR_FILTER_RESULTS;
    switch (code) {
    case PROG_KZW_NASTRAN:
        pattern = "*.f06;*.op2";
        name = STR_KZW;
        if (Nas_KzwEdition()) filter = STR_FILTER_KZW_EDITION;
        break;
    case PROG_VYR_NASTRAN:
        pattern = "*.prt;*.out2";
        name = STR_VYR;
        break;
    case PROG_JEL_NASTRAN:
        pattern = "*.f06;*.f11";
        name = STR_JEL;
        filter = STR_FILTER_JEL;
        break;
    default:
        if (me) pattern = "*.f06", name = STR_ME;
        break;
    }
    path[0] = '\0';
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, pattern, STR_READ_OUTPUT_FROM, name, filter,
                                  IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr);
}

bool HasAnyOf(const char* path, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (std::strstr(path, w) != nullptr) return true;
    return false;
}

// Step 22: the binary file beside the listing, read when the listing gave no output set.
// True when a binary file was handed on.
bool Companion(const char* path, int32_t code, bool vendorFile, bool* read)
{
    *read = true;
    char other[F06_PATH_CHARS];
    std::snprintf(other, sizeof other, "%s", path);
    switch (code) {
    case PROG_KZW_NASTRAN: File_SetExtension(other, ".op2", true); break;
    case PROG_VYR_NASTRAN: File_SetExtension(other, ".out2", true); break;
    case PROG_JEL_NASTRAN:
        if (vendorFile) {
            HandOverVendor(path, code);
            return true;
        }
        File_SetExtension(other, ".f11", true);
        break;
    default: return false;
    }
    if (!File_Exists(other, nullptr, nullptr)) return false;
    if (!vendorFile) {
        char text[2 * F06_PATH_CHARS + 96];
        std::snprintf(text, sizeof text, "File %s holds no output: reading %s, the binary file of the same name.", path, other);
        Msg_Print(MSGF_WARNING, MSG_PLAIN_TEXT, text);
    }
    *read = HandOverOp2(other, code);
    return true;
}

// Whether a table title names results of the model's grids or elements: their displacements,
// eigenvectors, velocities, stresses, strains or forces. Monitor points are none of the model's.
bool IsResultTitle(const std::string& title)
{
    if (title.find("MONITOR POINT") != std::string::npos) return false;
    for (const char* word : {"DISPLACEMENT", "EIGENVECTOR", "VELOCITIES", "STRESSES", "STRAINS", "FORCES"})
        if (title.find(word) != std::string::npos) return true;
    return false;
}

// Steps 19 to 21: every output set finished, messages shown, scratch data dropped. True when a
// set was finished.
bool FinishF06()
{
    F06ReaderState* s = F06_State();
    F06_FreeStepTable();
    for (const auto& [title, count] : s->skippedTables) {
        // A table of results passed over is a loss; other tables (summaries, echoes of cards,
        // plotter data) and a table whose values another one held are no loss.
        const bool lost = s->skippedHeldElsewhere.count(title) == 0 && IsResultTitle(title);
        Msg_Print(lost ? MSGF_WARNING | MSGF_LOSS : MSGF_WARNING, F06_MSG_SKIP_TABLE, title.c_str(),
                  static_cast<long>(count));
    }
    s->skippedTables.clear();
    s->skippedHeldElsewhere.clear();
    for (const auto& [caseNumber, eps] : s_f06.doubtedCases) {
        const auto set = s->caseSets.find(caseNumber);
        char text[240];
        if (set != s->caseSets.end())
            std::snprintf(text, sizeof text,
                          "Subcase %ld: the solver doubts its answer (EPSILON %.4g, above 1e-3); output set %ld holds "
                          "that answer.",
                          static_cast<long>(caseNumber), eps, static_cast<long>(set->second));
        else
            std::snprintf(text, sizeof text, "Subcase %ld: the solver doubts its answer (EPSILON %.4g, above 1e-3).",
                          static_cast<long>(caseNumber), eps);
        Msg_Print(MSGF_WARNING, MSG_PLAIN_TEXT, text);
    }
    s_f06.doubtedCases.clear();
    bool finished = false;
    for (const auto& [caseNumber, set] : s->caseSets) {
        // A set that a case heading made but no table filled is no result (a load summary's
        // "SUBCASE" column heading makes one): it is not kept.
        if (Id_IsNone(Out_FirstVectorFrom(set, 1))) continue;
        Out_RunCleanup(set, true, true, true);
        finished = true;
    }
    if (s->extraSetId != 0) Out_RunCleanup(s->extraSetId, true, true, true);
    if (s_f06.nobodyToAsk) {
        const int32_t fatal = Out_MessageCount(OUT_SOLVER_FATAL), warnings = Out_MessageCount(OUT_SOLVER_WARNING),
                      information = Out_MessageCount(OUT_SOLVER_INFORMATION);
        if (fatal + warnings + information > 0) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "Solver messages: %ld Fatal Error(s), %ld Warning Message(s), %ld Information Message(s).",
                          static_cast<long>(fatal), static_cast<long>(warnings), static_cast<long>(information));
            Msg_Print(MSGF_WARNING, MSG_PLAIN_TEXT, text);
        } else {
            Msg_Print(MSGF_HILITE, F06_MSG_NO_MESSAGES);
        }
        Out_ClearMessages();
    } else {
        IfacePrompt_ReviewSolverMessages(Shell_MainWindow(), s->programCode);
    }
    Txt_Close();
    s->cases.clear();
    s->caseSets.clear();
    return finished;
}

void StartState(F06ReaderState* s, int32_t code)
{
    *s = F06ReaderState{};
    s->programCode = code;
    s->writeOk = 1;
    s->askNonlinear = 1;
    s->askPsdFunctions = 1;
    s->askPlateCorners = 1;
    s->askSolidCorners = 1;
    s->askAxisymCorners = 1;
    s->lastStep = -1;
    s->currentStep = -1;
}

// The page header of a listing: "PAGE" and the program's name, in capitals or, as newer releases
// print it, in mixed case (or an older release's "RELEASE").
void AddPageHeaderFilters()
{
    Txt_AddLineFilter("NASTRAN", "RELEASE", "Nastran");
    Txt_AddLineFilter("PAGE", nullptr);
}

// The first line: a run the solver refused (fatal message 3060). True when the read goes on.
bool FirstLineAllows(const char* path)
{
    char line[F06_LINE_MAX] = "";
    if (!Txt_Open(path, F06_OPEN_FLAGS, 1, F06_LINE_MAX)) return false;
    Txt_ReadLine(line);
    Txt_Close();
    if (!(HasEntryText(line, "FATAL") && HasEntryText(line, "3060"))) return true;
    const char* comma = std::strchr(line, ',');
    const char* text = "";
    if (comma != nullptr) {
        const size_t at = static_cast<size_t>(comma - line) + 2;
        text = at <= std::strlen(line) ? line + at : "";
    }
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_AUTHORIZED, text);
    return false;
}

// Whether the listing stops inside a table: its last line is a row of numbers. A listing the
// solver finished ends in text (the end of the job, its times), never in a row.
bool EndsInsideTable(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    constexpr long TAIL = 4096;
    char tail[TAIL + 1];
    size_t n = 0;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        const long from = size > TAIL ? size - TAIL : 0;
        if (size > 0 && std::fseek(f, from, SEEK_SET) == 0) n = std::fread(tail, 1, static_cast<size_t>(size - from), f);
    }
    std::fclose(f);
    tail[n] = '\0';
    // The last line with anything past its carriage-control column, trimmed as the reader reads it.
    size_t end = n;
    while (end > 0) {
        size_t start = end;
        while (start > 0 && tail[start - 1] != '\n' && tail[start - 1] != '\r' && tail[start - 1] != '\f') --start;
        std::string line(tail + start, end - start);
        end = start > 0 ? start - 1 : 0;
        if (line.size() <= 1) {
            if (start == 0) break;
            continue;
        }
        line.erase(0, 1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            if (start == 0) break;
            continue;
        }
        return !F06_IsTextLineStart(line[first], first + 1 < line.size() ? line[first + 1] : '\0');
    }
    return false;
}

// Whether the listing holds the end-of-job line a finished run prints ("* * * END OF JOB * * *"),
// looked for in its last 64 KB: only the run's figures follow it.
bool HasEndOfJob(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    constexpr long TAIL = 65536;
    std::string tail(TAIL, '\0');
    size_t n = 0;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        const long from = size > TAIL ? size - TAIL : 0;
        if (size > 0 && std::fseek(f, from, SEEK_SET) == 0) n = std::fread(tail.data(), 1, static_cast<size_t>(size - from), f);
    }
    std::fclose(f);
    tail.resize(n);
    return tail.find("END OF JOB") != std::string::npos;
}

// False when the file was not read: none given or chosen, one that cannot be opened, a text
// without the page headers of a listing and without a binary companion that was read, or a
// listing that stops inside a table.
bool ReadF06(uint8_t* unattended, int32_t programCode, const char* givenPath)
{
    bool me = false;
    if (programCode == PROG_ME_NASTRAN) programCode = PROG_COSMIC_NASTRAN, me = true;
    Out_ClearMessages();
    F06ReaderState* s = F06_State();
    StartState(s, programCode);
    s_f06.doubtedCases.clear();
    char path[F06_PATH_CHARS] = "";
    bool listing = true;
    while (true) {
        if (*unattended) {
            if (givenPath == nullptr) return false;
            std::snprintf(path, sizeof path, "%s", givenPath);
        } else if (!ChooseFile(programCode, me, path)) {
            return false;
        }
        if (HasAnyOf(path, {".op2", ".OP2", ".out2", ".OUT2", ".f11", ".F11"})) {
            const bool read = HandOverOp2(path, programCode);
            *unattended = 0;
            return read;
        }
        if ((programCode == PROG_KZW_NASTRAN && Nas_KzwEdition() && HasAnyOf(path, {".xdb", ".XDB"})) ||
            (programCode == PROG_JEL_NASTRAN && HasAnyOf(path, {".tno", ".TNO"}))) {
            bool handedRead = true;
            Companion(path, programCode, programCode == PROG_JEL_NASTRAN, &handedRead);
            *unattended = 0;
            return true;
        }
        std::snprintf(s->fileName, sizeof s->fileName, "%s", path);
        if (!Txt_Open(path, F06_OPEN_FLAGS, 1, F06_LINE_MAX)) {
            if (!Txt_RefusedAsNotText()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, Txt_SystemErrorText());
            return false;
        }
        Txt_Close();
        if (!FirstLineAllows(path)) return false;
        // Page headers only: the first shows that the listing has results. No header is printed:
        // its title, date and page number are the listing's words, not a message of the read.
        Txt_Open(path, F06_OPEN_FLAGS | TXT_KEEP_MATCHING, 1, F06_LINE_MAX);
        AddPageHeaderFilters();
        Txt_BreakAtFormFeed();
        char header[F06_LINE_MAX] = "";
        Txt_ReadLine(header);
        if (header[0] == '\0') {  // no page header: no results in the listing
            listing = false;
            break;
        }
        if (*unattended || Ask(MSG_BEGIN_READING, path) == 1) {
            Txt_Open(path, F06_OPEN_FLAGS | TXT_DROP_MATCHING, 1, F06_LINE_MAX);
            AddPageHeaderFilters();
            Txt_SetFilterSkip(1);
            Txt_BreakAtFormFeed();
            Msg_Print(MSGF_WARNING, MSG_READING);
            MainLoop();
            break;
        }
        Txt_Close();  // declined: choose again
    }
    bool read = true;
    const bool cutInTable = listing && (s->endedBeforeRows != 0 || EndsInsideTable(path));
    // The dialects whose runs end their listing with an end-of-job line: one without it was cut
    // (between tables, inside a title or a table) and is not read.
    const bool endsWithJob = programCode == PROG_KZW_NASTRAN || programCode == PROG_COSMIC_NASTRAN;
    const bool cutBeforeEnd = listing && endsWithJob && !HasEndOfJob(path);
    s_f06.listingSets = FinishF06();
    // A cut listing that gave nothing is one without output, as a whole one would be.
    const bool cut = (cutInTable || cutBeforeEnd) && (s_f06.listingSets || !s->functionsFilled.empty());
    if (cut) {
        // The listing stops early: the read failed part-way, and the caller takes back what it
        // made (saying what went). No file beside it is read in its place.
        read = false;
        char text[F06_PATH_CHARS + 96];
        std::snprintf(text, sizeof text, "File %s %s: the listing is cut, and no set of it is kept.", path,
                      cutInTable ? "ends inside a table" : "has no end-of-job line");
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PLAIN_TEXT, text);
    } else if (!s_f06.listingSets) {
        bool companionRead = true;
        read = s_f06.companions && Companion(path, programCode, false, &companionRead) && companionRead;
        // A listing whose tables gave neither a set nor a function (a design history, a curve)
        // was not read, whatever it held or its companion did.
        const long functions = static_cast<long>(s->functionsFilled.size());
        if (listing && functions > 0) {
            char text[160];
            std::snprintf(text, sizeof text, "Functions read: %ld (no output set in the file).", functions);
            Msg_Print(MSGF_WARNING, MSG_PLAIN_TEXT, text);
            read = true;
        }
        if (!read && listing) Msg_Print(MSGF_ERROR | MSGF_BOX, F06_MSG_NO_OUTPUT, path);
        else if (!read) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, path, F06_KIND);
    }
    *unattended = 0;
    return read;
}

}  // namespace

F06ReaderState* F06_State() { return s_f06.state; }

bool F06_StoreSolverMessage(const char* line)
{
    if (HasEntryText(line, "MESSAGE")) {
        if (HasEntryText(line, "WARNING")) Out_StoreMessage(OUT_SOLVER_WARNING, line);
        else if (HasEntryText(line, "INFORMATION")) Out_StoreMessage(OUT_SOLVER_INFORMATION, line);
        else if (HasEntryText(line, "FATAL")) Out_StoreMessage(OUT_SOLVER_FATAL, line);
        else return false;
        return true;
    }
    if (!HasEntryText(line, "FATAL") || !HasEntryText(line, "ERROR")) return false;
    Out_StoreMessage(OUT_SOLVER_FATAL, line);
    return true;
}

void F06_NoteSkippedTable(const char* title) { NoteSkippedTable(title); }

void F06_NoteSkippedRepeat(const char* title)
{
    const std::string words = NoteSkippedTable(title);
    if (!words.empty()) F06_State()->skippedHeldElsewhere.insert(words);
}

int32_t F06_Ask(int32_t msgId, const char* argument, bool noByDefault) { return Ask(msgId, argument, noByDefault); }

bool Nas_ReadF06(uint8_t* unattended, int32_t programCode, const char* path)
{
    if (unattended == nullptr || s_f06.state != nullptr) return false;  // one read at a time
    F06ReaderState state;
    s_f06.state = &state;
    s_f06.nobodyToAsk = *unattended != 0 && std::strcmp(Win_GetBackend()->name, "null") == 0;
    bool read = false;
    s_f06.listingSets = false;
    const OutReadMark mark = Out_MarkRead();
    {
        OutBulkScope bulk;  // the values go to the pages a whole vector at a time
        read = ReadF06(unattended, programCode, path);
    }
    // The sets a case of the listing made that no table filled: none is kept.
    if (read && s_f06.listingSets) Out_DropEmptySets(mark);
    // NASTRAN-95 prints the plate components of every plate element in the axes of its first
    // edge, whatever its material angle.
    if (read) Out_StateReadPlateAxes(mark, OSRC_COSMIC_NASTRAN, OUT_PLATE_AXES_FIRST_EDGE);
    s_f06.listingSets = false;
    Txt_Close();
    s_f06.state = nullptr;
    s_f06.nobodyToAsk = false;
    return read;
}

void Nas_F06SetBinaryReaders(F06BinaryReader op2, F06BinaryReader vendor)
{
    s_f06.op2 = op2;
    s_f06.vendor = vendor;
}

void Nas_F06PresetAnswer(int32_t msgId, int32_t answer) { s_f06.presetAnswers[msgId] = answer; }
void Nas_F06PresetDefaultAnswer(int32_t answer) { s_f06.defaultAnswer = answer; }
void Nas_F06ReadCompanions(bool on) { s_f06.companions = on; }

void Nas_F06Reset()
{
    Txt_Close();
    Out_ClearMessages();
    s_f06.state = nullptr;
    s_f06.op2 = nullptr;
    s_f06.vendor = nullptr;
    s_f06.presetAnswers.clear();
    s_f06.defaultAnswer = F06_ANSWER_ASK;
    s_f06.companions = true;
}
