// One analysis step of the ABAQUS deck as far as the model data give it: the step line with its
// title, the procedure keyword of the step's type and the step's constraint set. Loads and output
// requests of the step join here with their writers. Also the include-file copy of the step dialog.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "input/file_dialog.h"
#include "interfaces/abaqus/abaqus_writer.h"

namespace {

constexpr int32_t STR_UNTITLED = 20110;
constexpr int32_t STR_INCLUDE_TITLE = 20744;
constexpr int32_t STR_FILTER_INP = 21331;

const char* R(double v) { return Txt_FormatReal(v, 10, 6); }

void WriteProcedure()
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const char* four = "%10s,%10s,%10s,%10s\n";
    switch (o->analysisType) {
    case 1:
        if (o->linearPerturbation || (o->timePeriod == 0 && o->initialIncrement == 0 && o->minIncrement == 0 &&
                                      o->maxIncrement == 0))
            OutFile_Printf("*STATIC\n\n");
        else
            OutFile_Printf("*STATIC\n%10s,%10s,%10s,%10s\n", R(o->initialIncrement), R(o->timePeriod),
                           R(o->minIncrement), R(o->maxIncrement));
        break;
    case 2:
        OutFile_Printf("*FREQUENCY\n%5s,%10s,%10s\n", Txt_FormatInt(o->eigenCount), R(o->maxFrequency),
                       R(o->shiftFrequency));
        break;
    case 7: OutFile_Printf("*BUCKLE\n%5s,%10s\n", Txt_FormatInt(o->eigenCount), R(o->maxFrequency)); break;
    case 9:
        OutFile_Printf("*DYNAMIC, EXPLICIT");
        if (o->initialIncrement != 0) OutFile_Printf(",SCALE FACTOR = %s", R(o->initialIncrement));
        OutFile_Printf("\n         ,%10s", R(o->timePeriod));
        if (o->maxIncrement > 1e-15) OutFile_Printf(",         ,%10s", R(o->maxIncrement));
        OutFile_Printf("\n");
        break;
    case 10:
        OutFile_Printf("*VISCO\n");
        OutFile_Printf(four, R(o->initialIncrement), R(o->timePeriod), R(o->minIncrement), R(o->maxIncrement));
        break;
    case 20:
    case 21:
        OutFile_Printf(o->analysisType == 20 ? "*HEAT TRANSFER, STEADY STATE\n" : "*HEAT TRANSFER\n");
        OutFile_Printf(four, R(o->initialIncrement), R(o->timePeriod), R(o->minIncrement), R(o->maxIncrement));
        break;
    default: break;   // the dynamic procedures follow the load set's dynamic options
    }
}

}  // namespace

void Abq_WriteLoadStep(uint8_t* firstStep)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    LoadSetRecord ls{};
    int32_t at = o->stepLoadSet;
    if (o->loadSelection == 2 || o->stepLoadSet <= 0 ||
        !Db_AccessRecord(DB_OP_READ, DBT_LOAD_SET, DB_SEEK_NONE, SET_MAIN, &at, &ls, sizeof ls))
        ls = LoadSetRecord{};
    char title[28];
    std::memcpy(title, ls.title, 26);
    title[26] = '\0';
    if (Txt_IsEmpty(title)) Msg_LoadString(STR_UNTITLED, title, 26);
    Abq_CleanDataLine(title, sizeof title);
    OutFile_Printf("** Load Step %ld -------------------------------------------------------\n",
                   static_cast<long>(o->stepNumber));
    OutFile_Printf("*STEP");
    if (o->explicitDeck) {
        OutFile_Printf(o->nlgeom ? ", NLGEOM=YES" : ", NLGEOM=NO");
    } else {
        OutFile_Printf(", INC=%ld", static_cast<long>(ls.nlIncrements > 0 ? ls.nlIncrements : 100));
        if (o->amplitude == 1) OutFile_Printf(", AMPLITUDE=STEP");
        else if (o->amplitude == 2) OutFile_Printf(", AMPLITUDE=RAMP");
        if (o->analysisType != 20 && o->analysisType != 21) {
            if (o->nlgeom) OutFile_Printf(", NLGEOM");
            if (o->linearPerturbation) OutFile_Printf(", PERTURBATION");
        }
    }
    OutFile_Printf("\n%s\n", title);
    WriteProcedure();
    if (o->stepConstraints && o->keepGoing && OutFile_Error() == 0) {
        uint8_t pending = 1;
        Abq_WriteBoundary(0, o->stepConstraintSet, &pending);
    }
    (void)firstStep;
    ++o->stepNumber;
}

void Abq_CopyIncludeFile(HWND parent)
{
    char path[260] = "";
    bool append = false;
    if (!Dlg_ChooseFile(parent, path, "*.inp", STR_INCLUDE_TITLE, 0, STR_FILTER_INP, DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, nullptr, &append))
        return;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return;
    // Whole lines are copied, however long; control characters become blanks so that no tab, form
    // feed or stray carriage return reaches the deck.
    std::string line;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            OutFile_Printf("%s\n", line.c_str());
            line.clear();
        } else {
            line += (c == 0 || (c >= 1 && c <= 31) || c == 127) ? ' ' : static_cast<char>(c);
        }
    }
    if (!line.empty()) OutFile_Printf("%s\n", line.c_str());
    std::fclose(f);
}
