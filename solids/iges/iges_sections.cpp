// IGES sections: the start section echo, the global parameters (delimiters, resolution, scale),
// the directory entries of the handled entity types, and the two entity passes over the parameter
// data with their dispatch by entity type.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/fields.h"
#include "solids/iges/iges_state.h"

namespace {
enum : int32_t {
    MSG_GLOBAL_VALUE = 21110,
};
constexpr double MIN_RESOLUTION = 1e-15;

int32_t Field(const char* line, int32_t k)
{
    char buf[9];
    const size_t len = strlen(line);
    int32_t n = 0;
    for (int32_t c = 8 * (k - 1); c < 8 * k && size_t(c) < len; c++) buf[n++] = line[c];
    buf[n] = '\0';
    int32_t v = 0;
    if (!Fld_ParseInt(buf, 0, &v)) v = 0;
    return v;
}

bool Handled(int32_t type)
{
    static const int32_t TYPES[] = {100, 102, 104, 108, 110, 112, 116, 118, 120, 122, 123, 124, 126, 128,
                                    142, 144, 186, 190, 192, 194, 196, 198, 314, 402, 406, 502, 504, 508, 510, 514};
    return std::find(std::begin(TYPES), std::end(TYPES), type) != std::end(TYPES);
}

bool SkipStrings(int32_t n)
{
    char buf[256];
    for (int32_t k = 0; k < n; k++)
        if (!Iges_ReadString(buf, sizeof buf, nullptr)) return false;
    return true;
}

bool SkipInts(int32_t n)
{
    int32_t v;
    for (int32_t k = 0; k < n; k++)
        if (!Iges_ReadInt(&v, 0)) return false;
    return true;
}

// Geometry pass dispatch; entity types without a converter here are passed over.
// A parameter line names the directory entry it belongs to in columns 66 to 72: a line of
// another entry is not this one's record (a blank field names none and is taken).
bool LineOfEntry(const char* line, int32_t de)
{
    if (strlen(line) < 72) return true;
    char field[8];
    std::memcpy(field, line + 65, 7);
    field[7] = '\0';
    char* end = nullptr;
    const long named = std::strtol(field, &end, 10);
    if (end == field) return true;
    while (*end == ' ') end++;
    return *end == '\0' && named == de;
}

// A group (an associativity of forms 1, 7, 14 and 15) is not read, but its record is checked: a
// count and as many members, each at an entry of the file. Every associativity is named as not
// read after the import.
bool CheckAssociativity(const IgesDirectoryEntry& e)
{
    IgesReaderState& s = *g_iges;
    s.skippedTypes[402]++;
    if (e.form != 1 && e.form != 7 && e.form != 14 && e.form != 15) return true;
    int32_t type = 0, n = 0;
    if (!Iges_ReadInt(&type, 0) || type != 402 || !Iges_ReadInt(&n, 0) || n < 0) return false;
    const auto any = [](int32_t) { return true; };
    for (int32_t k = 0; k < n; k++) {
        int32_t de = 0;
        if (Iges_AtRecordEnd() || !Iges_ReadInt(&de, 0) || !Iges_PointerFits(de, any)) return false;
    }
    return Iges_RecordEnds();
}

// An entry's transformation matrix field names a transformation matrix of the file or none.
bool MatrixFits(const IgesDirectoryEntry& e)
{
    if (e.matrix == 0 || Iges_TypeAt(e.matrix) == 124) return true;
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                  "Entity %ld (Type %ld): its transformation matrix field %ld names no transformation matrix of the file",
                  long(e.de), long(e.type), long(e.matrix));
    return false;
}

bool Convert(const IgesDirectoryEntry& e)
{
    if (!MatrixFits(e)) return false;
    switch (e.type) {
    case 402: return CheckAssociativity(e);
    case 100: return Iges_ReadArc();
    case 102: return Iges_ReadCompositeCurve();
    case 104: return g_iges->o.surfaces ? Iges_ReadConic() : true;
    case 108: return Iges_ReadPlane();
    case 110: return Iges_ReadLine();
    case 112: return Iges_ReadParametricSpline();
    case 116: return Iges_ReadPoint();
    case 118: return Iges_ReadRuledSurface();
    case 120: return Iges_ReadSurfaceOfRevolution();
    case 122: return Iges_ReadTabulatedCylinder();
    case 126: return Iges_ReadBsplineCurve();
    case 128: return g_iges->o.surfaces ? Iges_ReadBsplineSurface() : true;
    case 142: return g_iges->o.surfaces ? Iges_ReadCurveOnSurface() : true;
    case 144: return g_iges->o.surfaces ? Iges_ReadTrimmedSurface() : true;
    default: break;
    }
    // The B-rep form: its topology and analytic surfaces make faces only (Read Surfaces on).
    if (!g_iges->o.surfaces) return true;
    switch (e.type) {
    case 123: return Iges_ReadDirection();
    case 186: return Iges_ReadBrepSolid();
    case 190:
    case 192:
    case 194:
    case 196:
    case 198: return Iges_ReadAnalyticSurface();
    case 502: return Iges_ReadVertexList();
    case 504: return Iges_ReadEdgeList();
    case 508: return Iges_ReadLoop();
    case 510: return Iges_ReadFace();
    case 514: return Iges_ReadShell();
    default: return true;
    }
}
}  // namespace

bool Iges_ReadStartSection()
{
    IgesReaderState& s = *g_iges;
    while (s.section != IGES_SEC_S)
        if (!Iges_NextLine()) return false;
    while (s.section == IGES_SEC_S) {
        Msg_PrintId(MSGF_HILITE | MSGF_NEWLINE, 0, MSG_PLAIN_TEXT, s.line);
        if (!Iges_NextLine()) return false;
    }
    return true;
}

bool Iges_ReadGlobalSection()
{
    IgesReaderState& s = *g_iges;
    while (s.section != IGES_SEC_G)
        if (!Iges_NextLine()) return false;
    s.pos = 0;
    char text[256];
    char first = '\0';
    if (!Iges_ReadString(text, sizeof text, &first)) return false;
    // A blank cannot separate anything (blanks around values are skipped): such a declaration
    // keeps the default, and so does a record delimiter equal to the parameter delimiter.
    if (text[0] != '\0' && !Iges_IsBlank(first)) s.paramDelim = first;
    first = '\0';
    if (!Iges_ReadString(text, sizeof text, &first)) return false;
    if (text[0] != '\0' && !Iges_IsBlank(first) && first != s.paramDelim) s.recordDelim = first;
    if (!SkipStrings(1)) return false;
    if (!Iges_ReadString(text, sizeof text, nullptr)) return false;
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_GLOBAL_VALUE, "Filename", text);
    if (!Iges_ReadString(text, sizeof text, nullptr)) return false;
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_GLOBAL_VALUE, "From", text);
    if (!SkipStrings(1) || !SkipInts(5) || !SkipStrings(1)) return false;
    // The units flag names one of the units IGES defines (1 to 11); any other is a damaged section.
    int32_t units = 1;
    if (!Iges_ReadReal(&s.modelScale, 1.0) || !Iges_ReadInt(&units, 1) || units < 1 || units > 11 || !SkipStrings(1))
        return false;
    s.unitsFlag = units;
    if (!Iges_ReadInt(&s.weightGradations, 1)) return false;
    double width = 0;
    if (!Iges_ReadReal(&width, 0) || !SkipStrings(1)) return false;
    if (!Iges_ReadReal(&s.resolution, 0) || !Iges_ReadReal(&s.maxCoordinate, 0)) return false;
    if (!(s.resolution >= MIN_RESOLUTION)) s.resolution = MIN_RESOLUTION;
    // The rest of the section is not needed, but a file that ends in it is cut short: it is
    // refused before its options are asked.
    while (s.section == IGES_SEC_G)
        if (!Iges_NextLine()) return false;
    return true;
}

bool Iges_ReadDirectory()
{
    IgesReaderState& s = *g_iges;
    while (s.section != IGES_SEC_D)
        if (!Iges_NextLine()) return false;
    while (s.section == IGES_SEC_D) {
        IgesDirectoryEntry e{};
        e.type = Field(s.line, 1);
        s.typeOfDe[s.seq] = e.type;
        bool keep = Handled(e.type);
        // Entries no converter reads are counted by type and named after the import; the null
        // entity is empty by definition, and Read Geometry Only passes over what is not geometry.
        if (!keep && e.type != 0 && !(s.o.geometryOnly && (strlen(s.line) < 70 || s.line[69] != '0')))
            s.skippedTypes[e.type]++;
        if (keep) {
            e.paramPtr = Field(s.line, 2);
            e.font = Field(s.line, 4);
            e.level = Field(s.line, 5);
            e.matrix = Field(s.line, 7);
            e.de = s.seq;
            // Status digits 3 and 4: the subordinate switch, 1 or 3 physically dependent.
            e.dependent = strlen(s.line) >= 68 && (s.line[67] == '1' || s.line[67] == '3');
            // Read Geometry Only: the second digit of the entity use flag must be 0.
            if (s.o.geometryOnly && (strlen(s.line) < 70 || s.line[69] != '0')) keep = false;
        }
        IgesReaderState::Span span{e.type, s.seq, Field(s.line, 2), 0};
        if (!Iges_NextLine()) return false;
        span.paramLines = Field(s.line, 4);
        if (e.type != 0) s.spans.push_back(span);
        if (keep) {
            e.weight = Field(s.line, 2);
            e.color = Field(s.line, 3);
            e.paramLines = Field(s.line, 4);
            e.form = Field(s.line, 5);
            if (e.level < 0 || e.matrix != 0 || e.color < 0) s.attributesPresent = true;
            if (e.matrix != 0) s.transformsPresent = true;
            if (e.paramPtr > 0) {
                // Two entries at one parameter line: the line's back pointer tells whose it is.
                const auto at = s.directory.find(e.paramPtr);
                if (at != s.directory.end()) s.sharedParams[e.paramPtr].push_back(at->second);
                s.directory[e.paramPtr] = e;
            }
        }
        if (!Iges_NextLine()) return false;
    }
    return true;
}

bool Iges_ReadEntities(bool attributePass)
{
    IgesReaderState& s = *g_iges;
    for (auto it = s.directory.begin(); it != s.directory.end();) {
        s.cur = it->second;
        // Lines are read forward only: an entity whose first line a broken one before it ran
        // past is reported and passed over.
        while (!(s.section == IGES_SEC_P && s.seq >= it->first))
            if (!Iges_NextLine()) return false;
        const auto shared = s.sharedParams.find(it->first);
        if (!attributePass && shared != s.sharedParams.end()) {
            // The entry the line names is read; every other entry at it is reported.
            for (IgesDirectoryEntry& other : shared->second)
                if (s.seq == it->first && !LineOfEntry(s.line, s.cur.de) && LineOfEntry(s.line, other.de))
                    std::swap(other, s.cur);
            for (const IgesDirectoryEntry& other : shared->second) Iges_ReportUnconverted(other);
            s.sharedParams.erase(shared);
        }
        bool ok = s.seq == it->first && (attributePass || LineOfEntry(s.line, s.cur.de));
        s.pos = 0;
        if (attributePass) {
            // Only the attributes are read here; every other entity is read, or named when it
            // cannot be, in the geometry pass.
            if (s.cur.type == 124) ok = ok && Iges_ReadTransformMatrix();
            else if (s.cur.type == 314) ok = ok && Iges_ReadColorDefinition();
            else if (s.cur.type == 406 && s.cur.form == 1) ok = ok && Iges_ReadLevelProperty();
            else ok = true;
        } else if (ok) {
            ok = Convert(s.cur);
        }
        // One entity that cannot be converted is reported by its DE number; the rest of the
        // file is still read.
        if (!ok) Iges_ReportUnconverted(s.cur);
        it = attributePass ? std::next(it) : s.directory.erase(it);
    }
    return true;
}

void Iges_NameUnread()
{
    IgesReaderState& s = *g_iges;
    for (const auto& [ptr, e] : s.directory) Iges_ReportUnconverted(e);
    s.directory.clear();
    for (const auto& [ptr, entries] : s.sharedParams)
        for (const IgesDirectoryEntry& e : entries) Iges_ReportUnconverted(e);
    s.sharedParams.clear();
}

void Iges_CheckRecordSpans()
{
    IgesReaderState& s = *g_iges;
    // A line names its entry in its back pointer; a blank one (0) names none and is taken.
    const auto lineOf = [&](int64_t seq) { return seq >= 1 && size_t(seq) <= s.lineOwner.size() ? s.lineOwner[size_t(seq) - 1] : -1; };
    for (const IgesReaderState::Span& e : s.spans) {
        bool whole = e.paramPtr >= 1 && e.paramLines >= 1;
        for (int64_t k = 0; whole && k < e.paramLines; k++) {
            const int32_t owner = lineOf(int64_t(e.paramPtr) + k);
            whole = owner == 0 || owner == e.de;
        }
        // The line after the last one the count gives is another entry's.
        if (whole && lineOf(int64_t(e.paramPtr) + e.paramLines) == e.de) whole = false;
        if (whole || s.namedDes.count(e.de) != 0) continue;
        IgesDirectoryEntry named{};
        named.type = e.type;
        named.de = e.de;
        Iges_ReportUnconverted(named);
        Msg_PrintText(MSGF_NEWLINE, 0, "  its parameter data is not the %ld lines from line %ld its directory entry gives",
                      long(e.paramLines), long(e.paramPtr));
    }
}

bool Iges_CheckSections(const char* path)
{
    IgesReaderState& s = *g_iges;
    while (!s.terminateSeen && s.section != IGES_SEC_T)
        if (!Iges_NextLine()) break;
    const char* reason = nullptr;
    if (!s.terminateSeen) {
        reason = "it ends before its terminate section: the file is cut short";
    } else {
        const uint8_t sections[4] = {IGES_SEC_S, IGES_SEC_G, IGES_SEC_D, IGES_SEC_P};
        for (int32_t k = 0; k < 4 && reason == nullptr; k++)
            if (s.terminateCounts[k] != s.lastSeq[sections[k]])
                reason = "its sections hold other numbers of lines than its terminate section gives";
    }
    if (reason == nullptr) return true;
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_READ_ERROR, path, reason);
    return false;
}
