// The Pondrel results reader; see pondrel_results.h. The sets it makes are kept by their IDs in
// case order, so a later file fills the sets of the first one and makes those it still needs; a
// plot file whose size does not fit whole records of the model's members or plate elements is
// read up to its last whole case and reported.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/pondrel/pnd_messages.h"
#include "interfaces/pondrel/pondrel_results.h"
#include "interfaces/pondrel/pondrel_writer.h"
#include "platform/win/win_defs.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"

namespace {

// Also sizes the buffers given to Txt_ReadLine, so the arrays and the limit given to Txt_Open
// change together.
constexpr int32_t PND_LINE_CHARS = 161;
constexpr int32_t PND_LINE_FLAGS = TXT_TRIM | TXT_UPPERCASE;

enum PndScale : int32_t { PND_LENGTH = 0, PND_FORCE = 1, PND_MOMENT = 2, PND_STRESS = 3 };

// Carried from one plot file to the next in a Pnd_ReadResults call. The set of case k stands at
// index k - 1 of sets.
struct PndResultState {
    int32_t caseNumber;
    int32_t currentSet;
    std::vector<int32_t> sets;  // the sets made by this call, in case order
    // In the order Db_ReadNext gives. Plot records are matched to these lists by position, so the
    // order decides which element gets which values.
    std::vector<int32_t> members, plates;
    // By mode number from 1, and filled when a .mod file is read.
    std::map<int32_t, double> frequencies;
    int32_t filesFound;
    PndUnitFactors factors;
};

// Preset answers are used up one after another in place of the question; once they run out the
// user is asked.
struct PndResultsModule {
    std::vector<int32_t> answers;
    size_t nextAnswer = 0;
};
PndResultsModule g_pndResults;

bool PndIsFinite(float v) { return std::isfinite(v); }

// Elements that are neither members nor plates go into no list, so no plot record is expected for
// them.
void Pnd_IndexElements(PndResultState* s)
{
    s->members.clear();
    s->plates.clear();
    int32_t id = 0;
    ElementRecord e;
    while (Db_ReadNext(&id, &e)) {
        if (Pnd_IsMember(e.elemType)) s->members.push_back(id);
        else if (e.elemType == ELEM_MEMBRANE || e.elemType == ELEM_PLATE) s->plates.push_back(id);
    }
}

// The next case's set: the set of that case made earlier in this call, else a new one.
bool Pnd_NextOutputSet(PndResultState* s, bool startOfFile)
{
    s->caseNumber = startOfFile ? 1 : s->caseNumber + 1;
    const size_t k = static_cast<size_t>(s->caseNumber - 1);
    // Each file starts again at case 1. After a displacement file with three cases a stress file
    // finds the sets of cases 1 to 3 here, and a fourth case makes a new one.
    if (k < s->sets.size()) {
        s->currentSet = s->sets[k];
        return true;
    }
    char title[80];
    int32_t set = 0;
    // A new set for a case with a known frequency is a modal set that carries it, any other a
    // static set.
    const auto f = s->frequencies.find(s->caseNumber);
    if (f != s->frequencies.end()) {
        Txt_ResetRing();
        std::snprintf(title, sizeof title, "Mode %ld %s Hz", static_cast<long>(s->caseNumber),
                      Txt_FormatRealFirst(f->second, 10, 7, true));
        set = Out_CreateSet(ATYPE_MODES, PROG_PONDREL, f->second, title);
    } else {
        std::snprintf(title, sizeof title, "Quodex Output Set %ld", static_cast<long>(s->caseNumber));
        set = Out_CreateSet(ATYPE_STATIC, PROG_PONDREL, 0.0, title);
    }
    // Nothing is added on failure, so a case stays at its own index.
    if (set <= 0) return false;
    s->sets.push_back(set);
    s->currentSet = set;
    Msg_Print(MSGF_WARNING, MSG_CREATING, Shell_EntityTypeName(DBT_OUTPUT_SET), static_cast<long>(set));
    return true;
}

void PndReportMismatch(const char* kind, const char* path, const PndPlotFile& f, int64_t count, int32_t entityType)
{
    Msg_Print(MSGF_ERROR, PND_MSG_PLOT_MISMATCH, kind, path, static_cast<long>(f.size),
              static_cast<long>(f.recordBytes), static_cast<long>(count), Shell_EntityTypeName(entityType));
}

// Stores values[k] times its factor under dataSets[k]; values that are not numbers are left out.
bool PndStore(const PndResultState& s, int32_t entity, int32_t n, const int32_t* dataSets, const float* raw,
              const int32_t* scales)
{
    // Both arrays hold PND_MAX_RECORD_WORDS entries, so n must not exceed that.
    double values[PND_MAX_RECORD_WORDS];
    int32_t sets[PND_MAX_RECORD_WORDS];
    for (int32_t k = 0; k < n; ++k) {
        // A value that is not finite keeps its place with data set 0, so the others stay paired
        // with their data sets.
        values[k] = PndIsFinite(raw[k]) ? Pnd_ScaleResult(s.factors, scales[k], raw[k]) : 0.0;
        sets[k] = PndIsFinite(raw[k]) ? dataSets[k] : 0;
    }
    return Out_PutEntityValues(n, entity, sets, values);
}

// Serves .dis and .mod files, whose records hold a node number and three translations. A node
// number lower than the one before starts a new case, so 1, 2, 3, 1, 2, 3 is two cases. False
// stops the whole read; a bad node number ends this file alone.
bool Pnd_ReadDisplacements(PndResultState* s, PndPlotFile* f, const char* kind, const char* path)
{
    if (Pnd_PlotFileTail(*f) != 0) PndReportMismatch(kind, path, *f, Db_CountRecords(DBT_NODE), DBT_NODE);
    static const char* const TITLES[3] = {"T1 Translation", "T2 Translation", "T3 Translation"};
    static const int32_t SCALES[3] = {PND_LENGTH, PND_LENGTH, PND_LENGTH};
    int32_t dataSets[3] = {0, 0, 0};
    // dataSets belongs to one output set, so this runs again after each Pnd_NextOutputSet.
    auto startCase = [&]() {
        for (int32_t k = 0; k < 3; ++k) {
            dataSets[k] = Out_FindOrCreateVector(s->currentSet, 2 + k, 1, TITLES[k]);
            if (dataSets[k] == 0) return false;
        }
        Msg_Print(MSGF_WARNING, MSG_READING_DISPLACEMENTS, static_cast<long>(s->currentSet));
        return true;
    };
    if (!startCase()) return false;
    int32_t previous = -1;
    uint32_t w[PND_DIS_RECORD / 4];
    while (Pnd_NextPlotRecord(f, w)) {
        const int32_t node = Pnd_WordAsInt(w[0]);
        if (node < previous) {
            if (!Pnd_NextOutputSet(s, false) || !startCase()) return false;
        }
        previous = node;
        if (Id_IsNone(node)) {
            Msg_Print(MSGF_ERROR, PND_MSG_BAD_NODE, static_cast<long>(node), kind, path);
            return true;
        }
        // Nodes the model lacks are passed over after previous is set, so they still count in
        // finding the next case.
        if (!Db_RecordExists(DBT_NODE, SET_MAIN, node)) continue;
        const float raw[3] = {Pnd_WordAsFloat(w[1]), Pnd_WordAsFloat(w[2]), Pnd_WordAsFloat(w[3])};
        if (!PndStore(*s, node, 3, dataSets, raw, SCALES)) return false;
    }
    return true;
}

// Cases of one record per element of list, in list order.
bool PndReadElementCases(PndResultState* s, PndPlotFile* f, const char* kind, const char* path,
                         const std::vector<int32_t>& list, int32_t entityWordType, int32_t n, const int32_t* ids,
                         const int32_t* types, const char* const* titles, const int32_t* scales, int32_t message)
{
    // The records carry no element number: the k-th record of a case belongs to the k-th element
    // of list.
    const int64_t perCase = static_cast<int64_t>(list.size());
    // With 10 elements and records of 100 bytes, 2500 bytes are two and a half cases: the mismatch
    // is reported and two cases are read.
    if (f->size > 0 && (perCase == 0 || f->size % (perCase * f->recordBytes) != 0)) {
        PndReportMismatch(kind, path, *f, perCase, entityWordType);
        // True lets the remaining files be read though this one has no elements to go to.
        if (perCase == 0) return true;
    }
    int64_t wholeCases = perCase > 0 ? f->recordsLeft / perCase : 0;
    for (int64_t c = 0; c < wholeCases; ++c) {
        // The caller has already made the set of the first case.
        if (c > 0 && !Pnd_NextOutputSet(s, false)) return false;
        int32_t dataSets[PND_MAX_RECORD_WORDS];
        for (int32_t k = 0; k < n; ++k) {
            dataSets[k] = Out_FindOrCreateVector(s->currentSet, ids[k], types[k], titles[k]);
            if (dataSets[k] == 0) return false;
        }
        Msg_Print(MSGF_WARNING, message, static_cast<long>(s->currentSet));
        uint32_t w[PND_MAX_RECORD_WORDS];
        for (int32_t element : list) {
            if (!Pnd_NextPlotRecord(f, w)) return true;
            float raw[PND_MAX_RECORD_WORDS];
            for (int32_t k = 0; k < n; ++k) raw[k] = Pnd_WordAsFloat(w[k]);
            if (!PndStore(*s, element, n, dataSets, raw, scales)) return false;
        }
    }
    return true;
}

// Fills the tables for the 45 words of a member record: eleven points of four values each, with
// point 0 at end A and point 10 at end B, then the axial force. Index k is the word's place in the
// record, so the order here must follow the file.
bool Pnd_ReadMemberForces(PndResultState* s, PndPlotFile* f, const char* kind, const char* path)
{
    static std::vector<std::string> titleText;
    int32_t ids[45], types[45], scales[45];
    const char* titles[45];
    titleText.assign(45, std::string());
    static const char* const WHAT[4] = {"Shear 1", "Moment 1", "Shear 2", "Moment 2"};
    for (int32_t st = 0; st <= 10; ++st)
        for (int32_t q = 0; q < 4; ++q) {
            const int32_t k = 4 * st + q;
            const bool moment = q == 1 || q == 3;
            // The ends have vector IDs of their own; between them the ID rises by 4 for each
            // point, so Shear 1 goes from 3302 at point 1 to 3334 at point 9.
            if (st == 0) ids[k] = (q == 0 ? 3018 : q == 1 ? 3014 : q == 2 ? 3019 : 3015);
            else if (st == 10) ids[k] = (q == 0 ? 3020 : q == 1 ? 3016 : q == 2 ? 3021 : 3017);
            else ids[k] = (q == 0 ? 3298 : q == 1 ? 3296 : q == 2 ? 3299 : 3297) + 4 * st;
            char t[64];
            if (st == 0) std::snprintf(t, sizeof t, "Member End A %s", WHAT[q]);
            else if (st == 10) std::snprintf(t, sizeof t, "Member End B %s", WHAT[q]);
            else std::snprintf(t, sizeof t, "Member Int %ld %s", static_cast<long>(st), WHAT[q]);
            titleText[k] = t;
            types[k] = 3;
            scales[k] = moment ? PND_MOMENT : PND_FORCE;
        }
    ids[44] = 3022;
    titleText[44] = "Member Axial Force";
    types[44] = 3;
    scales[44] = PND_FORCE;
    // Pointers are taken once the strings have their final text, since assigning to a string can
    // move its characters.
    for (int32_t k = 0; k < 45; ++k) titles[k] = titleText[k].c_str();
    return PndReadElementCases(s, f, kind, path, s->members, DBT_ELEMENT, 45, ids, types, titles, scales,
                               PND_MSG_READING_FORCES);
}

// The tables are parallel, one entry for each word of a record in file order.
bool Pnd_ReadElementStresses(PndResultState* s, PndPlotFile* f, const char* kind, const char* path)
{
    static const int32_t IDS[11] = {6036, 7206, 7207, 7208, 7211, 7212, 7213, 7214, 7215, 7056, 7456};
    static const int32_t TYPES[11] = {4, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4};
    static const char* const TITLES[11] = {
        "Element Max Abs Stress", "Element Force FX",         "Element Force FY",        "Element Force FXY",
        "Element Bending MX",     "Element Bending MY",       "Element Bending MXY",     "Element TransShear QX",
        "Element TransShear QY",  "Element MaxAbsTop Stress", "Element MaxAbsBot Stress"};
    static const int32_t SCALES[11] = {PND_STRESS, PND_FORCE, PND_FORCE, PND_FORCE,  PND_FORCE, PND_FORCE,
                                       PND_FORCE,  PND_FORCE, PND_FORCE, PND_STRESS, PND_STRESS};
    return PndReadElementCases(s, f, kind, path, s->plates, DBT_ELEMENT, 11, IDS, TYPES, TITLES, SCALES,
                               PND_MSG_READING_FORCES);
}

// Takes frequencies from the .anl file beside the command file, out of a mode table or a single
// line with an equals sign, whichever comes first. Without them, new sets made for mode shapes are
// static sets.
void Pnd_ReadFrequencies(PndResultState* s, const char* path)
{
    char anl[FILE_MAX_PATH];
    Txt_CopyBounded(anl, path, sizeof anl);
    File_SetExtension(anl, ".anl", true);
    if (!Txt_Open(anl, PND_LINE_FLAGS, 0, PND_LINE_CHARS)) return;
    char line[PND_LINE_CHARS];
    while (!Txt_AtEnd()) {
        Txt_ReadLine(line);
        if (!Txt_LineWasRead()) break;
        if (std::strstr(line, "CALCULATED FREQUENCIES FOR LOAD") != nullptr) {
            // Four lines stand between the heading and the first mode.
            for (int32_t k = 0; k < 4 && !Txt_AtEnd(); ++k) Txt_ReadLine(line);
            for (int32_t mode = 1; !Txt_AtEnd(); ++mode) {
                Txt_ReadLine(line);
                if (!Txt_LineWasRead() || Fld_SplitFields(line) < 2) break;
                int32_t number = 0;
                double hz = 0;
                // The table ends at the first line without the expected mode number; the modes
                // read before it stay.
                if (!Fld_ParseInt(Fld_Table()->field[0], 0, &number) || number != mode ||
                    !Fld_ParseReal(Fld_Table()->field[1], 0.0, &hz))
                    break;
                s->frequencies[mode] = hz;
            }
            break;
        }
        if (std::strstr(line, "* NATURAL FREQUENCY FOR LOADING") != nullptr) {
            const char* eq = std::strchr(line, '=');
            double hz = 0;
            if (eq != nullptr && Fld_SplitFields(eq + 1) >= 1 && Fld_ParseReal(Fld_Table()->field[0], 0.0, &hz))
                s->frequencies[1] = hz;
            break;
        }
    }
    Txt_Close();
}

// The factors of the command file's first UNIT line; all 1 without one.
bool PndReadUnitLine(const char* path, PndUnitFactors* f)
{
    *f = PndUnitFactors{1.0, 1.0, 1.0, 1.0};
    // False means the file did not open, which ends the loop in Pnd_ReadResults; a file without a
    // UNIT line gives true.
    if (!Txt_Open(path, PND_LINE_FLAGS, 0, PND_LINE_CHARS)) return false;
    char line[PND_LINE_CHARS];
    while (!Txt_AtEnd()) {
        Txt_ReadLine(line);
        if (!Txt_LineWasRead()) break;
        if (std::strncmp(line, "UNI", 3) == 0) {
            Pnd_SetUnitFactors(line, f);
            break;
        }
    }
    Txt_Close();
    return true;
}

// The caller takes a negative answer as stop, 0 as skip this file and a positive one as read it.
int32_t PndAskFile(const char* kind)
{
    if (g_pndResults.nextAnswer < g_pndResults.answers.size()) return g_pndResults.answers[g_pndResults.nextAnswer++];
    return Msg_Ask(MB_YESNOCANCEL, PND_MSG_ASK_READ_FILE, kind);
}

bool PndExists(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// Takes the two words after UNIT in either order; an unknown word changes no factor. Results in
// inches and kips, the units with factor 1, become those of the command file: with FEET and KIP a
// length of 24 becomes 2.
void Pnd_SetUnitFactors(const char* unitLine, PndUnitFactors* f)
{
    struct Word {
        const char* prefix;
        bool length;
        double factor;
    };
    // The first match wins, so a longer prefix must stand before a shorter one it begins with.
    static const Word WORDS[] = {
        {"INC", true, 1.0},
        {"FEE", true, 1.0 / 12.0},
        {"FT", true, 1.0 / 12.0},
        {"CM", true, 2.540005},
        {"MET", true, 0.02540005},
        {"MMS", true, 25.40005},
        {"DME", true, 0.2540005},
        {"KM", true, 2.540005e-05},
        {"KIP", false, 1.0},
        {"POU", false, 1000.0},
        {"KG", false, 453.5923399299666},
        {"MTO", false, 0.4535923399299666},
        {"NEW", false, 4448.220311313236},
        {"KNS", false, 4.448220311313236},
        {"MNS", false, 0.004448220311313236},
        {"DNS", false, 444.8220311313236},
    };
    char text[PND_LINE_CHARS];
    Txt_CopyBounded(text, unitLine, sizeof text);
    const int32_t n = Fld_SplitFields(text);
    for (int32_t w = 1; w <= 2 && w < n; ++w) {
        const char* word = Fld_Table()->field[w];
        for (const Word& u : WORDS)
            if (std::strncmp(word, u.prefix, std::strlen(u.prefix)) == 0) {
                (u.length ? f->length : f->force) = u.factor;
                break;
            }
    }
    // For FEET and KIP moment is 1/12 and stress is 1 / (1/12 * 1/12) = 144.
    f->moment = f->length * f->force;
    f->stress = f->force / (f->length * f->length);
}

double Pnd_ScaleResult(const PndUnitFactors& f, int32_t kind, float value)
{
    switch (kind) {
    case PND_LENGTH: return value * f.length;
    case PND_FORCE: return value * f.force;
    case PND_MOMENT: return value * f.moment;
    default: return value * f.stress;
    }
}

// Replaces earlier answers and starts at the first. When questions are asked, one is used for each
// plot file found, in the order of KINDS.
void Pnd_PresetFileAnswers(const int32_t* answers, int32_t count)
{
    g_pndResults.answers.assign(answers, answers + count);
    g_pndResults.nextAnswer = 0;
}

void PondrelResults_Reset() { g_pndResults = PndResultsModule{}; }

// Reads the plot files that share the command file's name into output sets, case by case. False
// means that none was read or one failed. A non-zero *noQuestions suppresses the questions and is
// set back to 0 at the end.
bool Pnd_ReadResults(uint8_t* noQuestions, const char* givenPath)
{
    const bool ask = noQuestions == nullptr || *noQuestions == 0;
    PndResultState s{};
    s.factors = PndUnitFactors{1.0, 1.0, 1.0, 1.0};
    Pnd_IndexElements(&s);
    bool readOne = false, failed = false;
    struct PlotKind {
        const char* ext;
        const char* name;
        int32_t recordBytes;
    };
    static const PlotKind KINDS[4] = {{".dis", "Displacement", PND_DIS_RECORD},
                                      {".mod", "Mode Shape", PND_DIS_RECORD},
                                      {".ben", "Member Force and Bending Moment", PND_BEN_RECORD},
                                      {".str", "Element Stress", PND_STR_RECORD}};
    for (bool again = true; again;) {
        again = false;
        char path[FILE_MAX_PATH] = "";
        if (givenPath != nullptr && givenPath[0] != '\0') {
            Txt_CopyBounded(path, givenPath, sizeof path);
        } else if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.", PND_STR_READ_TITLE, 0, PND_STR_FILTER,
                                           IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr)) {
            break;
        }
        // Units come first, because values are scaled as they are stored.
        if (!PndReadUnitLine(path, &s.factors)) break;
        for (const PlotKind& k : KINDS) {
            char plot[FILE_MAX_PATH];
            Txt_CopyBounded(plot, path, sizeof plot);
            File_SetExtension(plot, k.ext, true);
            if (!PndExists(plot)) continue;
            // The open model may carry the name Pondrel gives its mode shapes: it is no plot file.
            if (Pnd_SameFile(plot, Model_FileName())) continue;
            // Counted before the question, so a declined file does not bring up the message that
            // none was found.
            ++s.filesFound;
            if (ask) {
                const int32_t answer = PndAskFile(k.name);
                if (answer < 0) break;
                if (answer == 0) continue;
            }
            // Must precede Pnd_NextOutputSet, which looks up the frequency when it makes a set.
            if (std::strcmp(k.ext, ".mod") == 0) Pnd_ReadFrequencies(&s, path);
            PndPlotFile f;
            if (!Pnd_OpenPlotFile(plot, k.recordBytes, &f)) {
                failed = true;
                break;
            }
            Msg_Print(MSGF_WARNING, MSG_READING);
            OutBulkScope bulk;  // the values go to the pages a whole vector at a time
            bool ok = Pnd_NextOutputSet(&s, true);
            if (ok) {
                if (k.recordBytes == PND_DIS_RECORD) ok = Pnd_ReadDisplacements(&s, &f, k.name, plot);
                else if (k.recordBytes == PND_BEN_RECORD) ok = Pnd_ReadMemberForces(&s, &f, k.name, plot);
                else ok = Pnd_ReadElementStresses(&s, &f, k.name, plot);
            }
            // Ended by hand so that a failure to write the gathered values counts against this
            // file.
            if (!bulk.End()) ok = false;
            Pnd_ClosePlotFile(&f);
            if (!ok) {
                failed = true;
                break;
            }
            readOne = true;
        }
        if (s.filesFound == 0) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, PND_MSG_NO_OUTPUT_FILES, path);
            // With the file given there is nobody to choose another.
            again = givenPath == nullptr || givenPath[0] == '\0';
        }
    }
    // Sets of a failed read go through the cleanup as well.
    for (int32_t set : s.sets)
        if (!Out_RunCleanup(set, true, true, true)) break;
    if (noQuestions != nullptr) *noQuestions = 0;
    return readOne && !failed;
}
