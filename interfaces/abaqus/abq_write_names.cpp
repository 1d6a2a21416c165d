// The writer's shared pieces: the option record and hooks, entity names (base 36 or titles),
// comment lines, ID sets (listed or generated from ranges) and the deck header.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_messages.h"

AbqWriteOptions* ActiveWriterOptions = nullptr;

namespace {

constexpr int32_t TITLE_SIZE = 26;

struct AbqNamesModule {
    AbqWriterHooks hooks{};
    int64_t stepsLineAt = -1;  // where the opening block's "Steps" line stands, -1: none
    int64_t linesLineAt = -1;  // where its "Lines" line stands, -1: none
    int64_t linesRewritten = 0;  // lines written again in place, which the file does not hold twice
};
AbqNamesModule g_abqNames;

bool SkipComments() { return g_abqNames.hooks.skipComments && g_abqNames.hooks.skipComments(); }

// The title of an entity of the types that may name themselves; false when it cannot be read.
bool ReadModelTitle(int32_t type, int32_t id, char* title)
{
    int32_t key = id;
    title[0] = '\0';
    switch (type) {
    case DBT_CSYS: {
        CsysRecord r;
        if (!Db_ReadAs(type, key, &r)) return false;
        std::memcpy(title, r.title, TITLE_SIZE);
        break;
    }
    case DBT_MATERIAL: {
        MaterialRecord r;
        if (!Db_ReadAs(type, key, &r)) return false;
        std::memcpy(title, r.title, TITLE_SIZE);
        break;
    }
    case DBT_PROPERTY: {
        PropertyRecord r;
        if (!Db_ReadAs(type, key, &r)) return false;
        std::memcpy(title, r.title, TITLE_SIZE);
        break;
    }
    case DBT_GROUP: {
        GroupRecord r;
        if (!Db_ReadAs(type, key, &r)) return false;
        std::memcpy(title, r.title, TITLE_SIZE);
        break;
    }
    case DBT_FUNCTION: {
        FunctionRecord r;
        if (!Db_ReadAs(type, key, &r)) return false;
        std::memcpy(title, r.title, TITLE_SIZE);
        break;
    }
    default: return false;
    }
    title[TITLE_SIZE - 1] = '\0';
    return true;
}

void Base36(int32_t id, char* out)
{
    char digits[16];
    int32_t n = 0;
    uint32_t v = id < 0 ? 0u : static_cast<uint32_t>(id);
    do {
        const uint32_t d = v % 36;
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10));
        v /= 36;
    } while (v != 0 && n < 15);
    for (int32_t k = 0; k < n; ++k) out[k] = digits[n - 1 - k];
    out[n] = '\0';
}

// A title makes a name when it fits the slot, has no character that ends or breaks a keyword
// parameter, and differs from the names the other slots hold for the same statement.
bool TitleMakesName(const char* title, int32_t slot)
{
    const size_t len = std::strlen(title);
    if (len == 0 || len >= static_cast<size_t>(ABQ_NAME_SIZE)) return false;
    for (const char* c = title; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < 32 || u == 127 || u >= 128 || *c == ',' || *c == '=' || *c == '"' || *c == '\'' || *c == '*')
            return false;
    }
    for (int32_t s = 0; s < ABQ_NAME_SLOTS; ++s)
        if (s != slot && std::strcmp(ActiveWriterOptions->nameSlots[s], title) == 0) return false;
    return true;
}

}  // namespace

void Abq_InstallHooks(const AbqWriterHooks& hooks) { g_abqNames.hooks = hooks; }

void Abq_InitOptions(AbqWriteOptions* o, int32_t analysisType, int32_t activeConstraintSet, int32_t activeLoadSet)
{
    std::memset(o, 0, sizeof *o);
    o->analysisType = analysisType;
    o->stepLoadSet = activeLoadSet;
    o->outAtNodes = 1;
    o->groupsAsSets = 1;
    o->boxNextTieWarning = 1;
    o->stepNumber = 1;
    o->keepGoing = 1;
    for (int32_t k = 0; k < ABQ_OUTPUT_SETS; ++k) o->outputSets[k] = ABQ_SET_OUT_FIRST + k;
    const bool structural = (analysisType >= ATYPE_STATIC && analysisType <= ATYPE_BUCKLING) ||
                            analysisType == ATYPE_NL_STATIC || analysisType == ATYPE_EXPLICIT;
    if (structural) {
        o->stepConstraints = 1;
        o->stepConstraintSet = activeConstraintSet;
        o->outputDestination = 0;
        o->outAppliedLoads = o->outReactions = o->outDisplacement = o->outSectionForces = o->outStress = 1;
    }
    if (analysisType == ATYPE_EXPLICIT) {
        o->explicitDeck = 1;
        o->outputIntervals = 5;
        o->nlgeom = 1;
    }
    if (analysisType == ATYPE_SS_HEAT || analysisType == ATYPE_TRANSIENT_HEAT)
        o->outNodalTemperature = o->outNodalHeatFlux = o->outElementTemperature = o->outElementHeatFlux = 1;
}

const char* Abq_EntityName(int32_t entityType, int32_t id, int32_t slot)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    if (slot < 0 || slot >= ABQ_NAME_SLOTS) slot = 0;
    char* out = o->nameSlots[slot];
    out[0] = '\0';
    const bool titled = entityType == DBT_CSYS || entityType == DBT_MATERIAL || entityType == DBT_PROPERTY ||
                        entityType == DBT_GROUP || entityType == DBT_FUNCTION;
    if (o->titlesAsSetNames && titled) {
        char title[TITLE_SIZE];
        if (ReadModelTitle(entityType, id, title)) {
            for (char* c = title; *c; ++c)
                if (*c == ' ') *c = '_';
            if (TitleMakesName(title, slot)) {
                std::strcpy(out, title);
                return out;
            }
        }
    }
    Base36(id, out);
    return out;
}

void Abq_WriteComment(int32_t entityType, int32_t id, char* title)
{
    if (SkipComments()) return;
    if (Txt_IsEmpty(title)) Msg_LoadString(MSG_UNTITLED, title, TITLE_SIZE);
    char clean[TITLE_SIZE];
    Txt_CopyBounded(clean, title, TITLE_SIZE);
    for (char* c = clean; *c; ++c)
        if (static_cast<unsigned char>(*c) < 32 || *c == 127) *c = ' ';
    OutFile_Printf("** %s %s %ld : %s\n", Shell_Caption(), Shell_EntityTypeName(entityType), static_cast<long>(id),
                   clean);
}

void Abq_WriteIdSet(int32_t listType, int32_t ownerType, const char* ownerTitle, int32_t ownerId, const char* setName,
                    const char* keyword, const char* parameter, int32_t listSet)
{
    const int32_t members = IdList_Count(listType, listSet, 0, false);
    if (ownerTitle != nullptr && (ownerType == DBT_GROUP || ownerType == 58)) {
        char title[TITLE_SIZE];
        Txt_CopyBounded(title, ownerTitle, TITLE_SIZE);
        Abq_WriteComment(ownerType, ownerId, title);
    }
    char name[40];
    if (setName != nullptr) Txt_CopyBounded(name, setName, sizeof name);
    else if (ownerType == 58) std::snprintf(name, sizeof name, "CS%ld", static_cast<long>(ownerId));
    else if (ownerType == DBT_GROUP) std::snprintf(name, sizeof name, "G%s", Abq_EntityName(DBT_GROUP, ownerId, 0));
    else std::snprintf(name, sizeof name, "G%ld", static_cast<long>(ownerId));

    std::vector<int32_t> ids;
    ids.reserve(static_cast<size_t>(members > 0 ? members : 0));
    for (int32_t id = IdList_Next(listType, listSet, -1); !Id_IsNone(id); id = IdList_Next(listType, listSet, id))
        ids.push_back(id);
    Abq_WriteIdVector(ids, name, keyword, parameter);
}

void Abq_WriteIdVector(const std::vector<int32_t>& ids, const char* name, const char* keyword, const char* parameter)
{
    // Runs of consecutive IDs; generated when there are fewer runs than a tenth of the members.
    size_t runs = 0;
    for (size_t k = 0; k < ids.size(); ++k)
        if (k == 0 || ids[k] != ids[k - 1] + 1) ++runs;
    if (runs > 0 && runs < ids.size() / 10) {
        OutFile_Printf("*%s, %s=%s, GENERATE\n", keyword, parameter, name);
        for (size_t k = 0; k < ids.size();) {
            size_t end = k;
            while (end + 1 < ids.size() && ids[end + 1] == ids[end] + 1) ++end;
            OutFile_Printf("%ld,%ld,1\n", static_cast<long>(ids[k]), static_cast<long>(ids[end]));
            k = end + 1;
        }
        return;
    }
    OutFile_Printf("*%s, %s=%s\n", keyword, parameter, name);
    int32_t onLine = 0;
    for (int32_t id : ids) {
        OutFile_Printf(onLine == 0 ? "%ld" : ",%ld", static_cast<long>(id));
        if (++onLine == 10) {
            OutFile_Printf("\n");
            onLine = 0;
        }
    }
    if (onLine != 0) OutFile_Printf("\n");
}

void Abq_CleanDataLine(char* text, size_t size)
{
    for (char* c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) < 32 || *c == 127) *c = ' ';
    // A data line that began with "*" would be read as a keyword or a comment.
    if (text[0] == '*') {
        const size_t len = std::strlen(text);
        if (len + 2 > size) text[size - 2] = '\0';
        std::memmove(text + 1, text, std::strlen(text) + 1);
        text[0] = ' ';
    }
}

void Abq_WriteHeader()
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    if (!SkipComments()) {
        static const char STARS[] = "***************************************************************************";
        static_assert(sizeof STARS == 76);
        const time_t now = g_abqNames.hooks.clock ? g_abqNames.hooks.clock() : std::time(nullptr);
        char date[32] = "";
        struct tm local;
        if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &local);
        OutFile_Printf("** %s\n", STARS);
        OutFile_Printf("**   Written by : %s\n", Shell_Caption());
        OutFile_Printf("**   Version    : %4.2lf\n", 7.1);
        {
            // A comment line keeps to 80 columns: a longer path gives its end, with the file name.
            char model[80];
            OutFile_Printf("**   From Model : %s\n", Txt_CopyTail(model, o->modelPath, 62));
        }
        OutFile_Printf("**   Date       : %s\n", date);
        // The count of steps is known only once they are written: the line is written again in
        // place then, its width kept. A file that cannot be returned to (a FIFO) gets "-" there,
        // a count the reader does not hold the deck to, in a line of the same width.
        // The count of the deck's lines is put back the same way once the deck's last line is written.
        g_abqNames.stepsLineAt = g_abqNames.linesLineAt = -1;
        g_abqNames.linesRewritten = 0;
        if (OutFile_Seekable()) {
            g_abqNames.stepsLineAt = OutFile_Tell();
            OutFile_Printf("%s%-8ld\n", ABQ_STEPS_TEXT, 0L);
            g_abqNames.linesLineAt = OutFile_Tell();
            OutFile_Printf("%s%-10ld\n", ABQ_LINES_TEXT, 0L);
        } else {
            OutFile_Printf("%s%-8s\n", ABQ_STEPS_TEXT, "-");
            OutFile_Printf("%s%-10s\n", ABQ_LINES_TEXT, "-");
        }
        OutFile_Printf("** %s\n", STARS);
        OutFile_Printf("** \n");
    }
    if (!Txt_IsEmpty(o->title)) {
        char heading[sizeof o->title + 1];
        Txt_CopyBounded(heading, o->title, sizeof o->title);
        Abq_CleanDataLine(heading, sizeof heading);
        OutFile_Printf("*HEADING\n%s\n", heading);
    }
}

void Abq_WriteStepCount(long steps)
{
    if (g_abqNames.stepsLineAt < 0 || steps < 0 || steps > 99999999) return;
    if (!OutFile_FlushOk()) return;  // a failed file keeps its failure and its reason
    OutFile_Seek(g_abqNames.stepsLineAt);
    OutFile_Printf("%s%-8ld\n", ABQ_STEPS_TEXT, steps);
    OutFile_Seek(-1);
    g_abqNames.stepsLineAt = -1;
    ++g_abqNames.linesRewritten;
}

void Abq_WriteLineCount()
{
    const int64_t at = g_abqNames.linesLineAt;
    g_abqNames.linesLineAt = -1;
    const int64_t written = OutFile_LinesWritten();
    if (at < 0 || written < 0) return;
    const int64_t lines = written - g_abqNames.linesRewritten;
    if (lines < 1 || lines > 9999999999LL) return;
    if (!OutFile_FlushOk()) return;  // a failed file keeps its failure and its reason
    OutFile_Seek(at);
    OutFile_Printf("%s%-10lld\n", ABQ_LINES_TEXT, static_cast<long long>(lines));
    OutFile_Seek(-1);
}

void Abq_WriteNoStepEnd()
{
    if (!SkipComments()) OutFile_Printf("%s\n", ABQ_NO_STEP_END);
}

void AbaqusWriter_Reset()
{
    g_abqNames = AbqNamesModule{};
    ActiveWriterOptions = nullptr;
    Abq_ClearOrientations();
    Abq_LimitOrientationStore(-1);
    Abq_ClearSections();
    Abq_ClearRigidBodies();
    Abq_ClearOutputSets();
}
