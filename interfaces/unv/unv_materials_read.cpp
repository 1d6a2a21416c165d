// Dataset 1710 read: the material header, the property blocks into buffers, the default-property
// list that selects among them, and the material-type block. Temperature tables become functions
// named from the material's function record. Every count is followed only as far as the dataset
// has lines; a dataset that ends early leaves the model as it was.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/util/line_reader.h"
#include "core/util/text_cut.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_messages.h"

namespace {

enum : int32_t { UNV_MR_NORMAL = 0, UNV_MR_SKIP_PROPERTY = 1, UNV_MR_SKIP_MATERIAL = 2 };

bool s_unvMrEnded = false;  // the dataset's tail has been read
bool s_unvMrDisplaced = false;  // a property block's fixed captions or values are not in their places
int32_t s_unvMrSkip = UNV_MR_NORMAL;

void UnvMr_SkipProperty()
{
    if (s_unvMrSkip < UNV_MR_SKIP_PROPERTY) s_unvMrSkip = UNV_MR_SKIP_PROPERTY;
}

// The next line of the dataset; false (and an empty line) once the tail is met.
bool UnvMr_Line()
{
    UnvReadContext* c = Unv_Context();
    if (s_unvMrEnded) {
        c->line[0] = '\0';
        return false;
    }
    if (!Unv_ReadLine() || Unv_IsTail(c->line)) {
        s_unvMrEnded = true;
        c->line[0] = '\0';
        return false;
    }
    return true;
}

// Columns from (1-based) to to of the current line, blanks trimmed.
std::string UnvMr_Columns(int32_t from, int32_t to)
{
    const char* line = Unv_Context()->line;
    const size_t length = std::strlen(line);
    std::string s;
    for (size_t i = static_cast<size_t>(from - 1); i < length && i < static_cast<size_t>(to); ++i) s += line[i];
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t lead = 0;
    while (lead < s.size() && (s[lead] == ' ' || s[lead] == '\t')) ++lead;
    return s.substr(lead);
}

// The whole number of the columns, 0 when blank. Columns that hold anything else (a letter for a
// digit, a number cut or run into its caption) read as 0 and are counted with the fields that hold
// no number: the material is skipped.
int32_t UnvMr_IntAt(int32_t from, int32_t to)
{
    const std::string s = UnvMr_Columns(from, to);
    if (s.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) {
        ++Unv_Context()->noNumberFields;
        return 0;
    }
    return static_cast<int32_t>(v);
}

// A count line: the integer of the first ten columns, never below 0.
int64_t UnvMr_Count()
{
    UnvMr_Line();
    return std::max(0, UnvMr_IntAt(1, 10));
}

void UnvMr_SkipLines(int64_t n)
{
    for (int64_t i = 0; i < n && UnvMr_Line(); ++i) {}
}

// n reals three to a line; stops at the tail, so what the dataset lacks is never read.
std::vector<double> UnvMr_Reals(int64_t n)
{
    std::vector<double> out;
    while (static_cast<int64_t>(out.size()) < n && UnvMr_Line()) {
        Unv_SetAllWidths(25);
        Unv_SplitFixed(Unv_Context()->line);
        for (int32_t k = 0; k < 3 && static_cast<int64_t>(out.size()) < n; ++k) out.push_back(Unv_FieldReal(k, 0.0));
    }
    return out;
}

void UnvMr_DeleteFunction(int32_t id)
{
    if (id <= 0) return;
    Db_DeleteSet(DBT_FUNCTION_POINT, id);
    Db_Delete(DBT_FUNCTION, id);
}

// The table's components as functions of temperature; false when a write fails.
bool UnvMr_MakeFunctions(int32_t materialId, const char* name, const std::vector<double>& xs,
                         const std::vector<double>& table, double factor, double offset, double tFactor, double tOffset,
                         UnvPropertyBuffer* b)
{
    UnvReadContext* c = Unv_Context();
    const size_t points = xs.size();
    for (int32_t i = 0; i < b->count; ++i) {
        const int32_t id = Db_NextId(1, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
        if (id <= 0 || id > UNV_MAX_ID) return false;
        FunctionRecord f;
        Ent_InitRecord(DBT_FUNCTION, &f);
        char title[80];
        std::snprintf(title, sizeof title, "%ld:%s", static_cast<long>(materialId), name);
        std::snprintf(f.title, sizeof f.title, "%.25s", title);
        f.funcType = FUNC_VS_TEMPERATURE;
        c->goOn = Db_Write(id, &f) ? 1 : 0;
        if (!c->goOn) return false;
        b->functionId[i] = id;
        b->value[i] = 1.0;
        for (size_t p = 0; p < points; ++p) {
            FunctionPointRecord pt{};
            pt.x = tFactor * xs[p] - tOffset;
            const size_t at = p * static_cast<size_t>(b->count) + static_cast<size_t>(i);
            pt.y = factor * (at < table.size() ? table[at] : 0.0) - offset;
            c->goOn = Db_Write(static_cast<int32_t>(p + 1), &pt, id) ? 1 : 0;
            if (!c->goOn) return false;
        }
    }
    return true;
}

}  // namespace

void Unv_ReadMaterialHeader(MaterialRecord* m, int32_t* id, int32_t* skip)
{
    UnvMr_SkipLines(3);
    UnvMr_Line();
    *id = UnvMr_IntAt(1, 10);
    const std::string title = UnvMr_Columns(13, 37);
    std::snprintf(m->title, sizeof m->title, "%.25s", title.c_str());
    m->matlType = MATL_ISOTROPIC;
    if (*id < 1 || *id > UNV_MAX_ID) *skip = UNV_MR_SKIP_MATERIAL;
    UnvMr_SkipLines(UnvMr_Count());      // text
    UnvMr_SkipLines(UnvMr_Count());      // classes
    UnvMr_SkipLines(UnvMr_Count());      // attributes
    UnvMr_SkipLines(2 * UnvMr_Count());  // components
    UnvMr_SkipLines(UnvMr_Count());      // specifications
    UnvMr_Line();
    const int64_t variables = UnvMr_Count();
    for (int64_t v = 0; v < variables && !s_unvMrEnded; ++v) {
        UnvMr_SkipLines(2);
        UnvMr_SkipLines(UnvMr_Count());
        UnvMr_SkipLines(4);
    }
    UnvMr_Line();
}

namespace {

// Properties the writer gives every material that the reader's name table does not hold: their
// values do not come back, and a material that held one is named.
const char* UnvMr_UnreadValueName(const std::string& property)
{
    if (property == "HEAT GENERATION RATE") return "heat generation factor";
    if (property == "INTERACTION TERM FOR TSAI-WU") return "Tsai-Wu interaction term";
    return nullptr;
}

void UnvMr_NoteUnread(int32_t materialId, const std::string& property, const std::vector<double>& values)
{
    const char* name = UnvMr_UnreadValueName(property);
    if (name == nullptr || materialId < 1) return;
    if (std::any_of(values.begin(), values.end(), [](double v) { return v != 0.0; }))
        Unv_Context()->unreadValues[name].insert(materialId);
}

}  // namespace

void Unv_NameUnreadMaterialValues()
{
    if (Unv_Context()->unchosenBlocks > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping %ld Material Property Block(s) that no default property entry chooses: their values "
                      "are not read",
                      Unv_Context()->unchosenBlocks);
    for (const auto& [name, materials] : Unv_Context()->unreadValues)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping the %s of %ld Material(s): not read", name.c_str(),
                      static_cast<long>(materials.size()));
}

void Unv_ReadMaterialProperty(int32_t materialId, UnvPropertyBuffer* b, int32_t* skip)
{
    const UnvReadContext* c = Unv_Context();
    *b = UnvPropertyBuffer{};
    UnvMr_Line();
    const std::string name = UnvMr_Columns(1, 40);
    if (*skip != UNV_MR_SKIP_MATERIAL) {
        b->index = Unv_PropertyIndex(name.c_str());
        if (b->index == 0) UnvMr_SkipProperty();
    }
    // The block's captions stand at fixed lines: one elsewhere is a line lost, added or moved, and
    // every value after it would be read from a line not its own.
    const int64_t mark = Unv_NoNumberMark();
    auto placed = [](bool ok) {
        if (!ok && !s_unvMrEnded) s_unvMrDisplaced = true;
    };
    UnvMr_Line();
    placed(UnvMr_Columns(11, 80) == "VERSION NUMBER");
    if (*skip == UNV_MR_NORMAL) b->version = UnvMr_IntAt(1, 10);
    const int64_t textLines = UnvMr_Count();
    placed(UnvMr_Columns(11, 80) == "LINE(S) OF TEXT");
    UnvMr_SkipLines(textLines);
    UnvMr_Line();
    placed(UnvMr_Columns(1, 80) == "DIMENSIONS AND UNITS:");
    UnvMr_Line();
    double factor = 1.0, offset = 0.0;
    if (*skip == UNV_MR_NORMAL)
        Unv_PropertyUnitFactor(b->index, UnvMr_Columns(41, 80).c_str(), c->unitSystem, c->temperatureMode, &factor,
                               &offset);
    if (Unv_PropertyShape(name.c_str()) >= 2) {
        const int64_t overriding = UnvMr_Count();
        UnvMr_SkipLines(2 * overriding);
        if (overriding != 0) UnvMr_SkipProperty();
    }
    const int32_t count = Unv_PropertyValueCount(name.c_str());
    UnvMr_Line();
    const std::string kind = UnvMr_Columns(1, 40);
    placed(kind == "CONSTANT" || kind == "TABLE" || kind == "FUNCTION" || kind == "NULL_PROPERTY");
    if (kind == "CONSTANT") {
        const std::vector<double> values = UnvMr_Reals(count);
        placed(Unv_NoNumberMark() == mark);
        if (*skip != UNV_MR_SKIP_MATERIAL && b->index == 0) UnvMr_NoteUnread(materialId, name, values);
        if (*skip == UNV_MR_NORMAL) {
            b->count = std::min<int32_t>(count, 6);
            for (int32_t i = 0; i < b->count && i < static_cast<int32_t>(values.size()); ++i)
                b->value[i] = factor * values[i] - offset;
        }
    } else if (kind == "TABLE") {
        const int64_t variables = UnvMr_Count();
        if (variables != 1) UnvMr_SkipProperty();
        std::vector<double> xs;
        double tFactor = 1.0, tOffset = 0.0;
        int64_t tableSize = count;
        for (int64_t v = 0; v < variables && !s_unvMrEnded; ++v) {
            UnvMr_Line();
            if (UnvMr_Columns(1, 40) != "TEMPERATURE") UnvMr_SkipProperty();
            if (*skip == UNV_MR_NORMAL)
                Unv_PropertyUnitFactor(0, UnvMr_Columns(41, 80).c_str(), c->unitSystem, c->temperatureMode, &tFactor,
                                       &tOffset);
            UnvMr_Line();
            const int64_t points = UnvMr_Count();
            xs = UnvMr_Reals(points);
            // The product of the point counts, bounded: the reals stop at the tail anyway.
            tableSize = std::min<int64_t>(tableSize * std::max<int64_t>(points, 1), int64_t(1) << 40);
        }
        UnvMr_Line();
        const std::vector<double> table = UnvMr_Reals(tableSize);
        if (*skip != UNV_MR_SKIP_MATERIAL && b->index == 0) UnvMr_NoteUnread(materialId, name, table);
        if (variables == 0 || xs.empty()) UnvMr_SkipProperty();
        if (*skip == UNV_MR_NORMAL && !s_unvMrEnded) {
            b->count = std::min<int32_t>(count, 6);
            if (!UnvMr_MakeFunctions(materialId, name.c_str(), xs, table, factor, offset, tFactor, tOffset, b))
                *skip = UNV_MR_SKIP_MATERIAL;
        }
    } else if (kind == "FUNCTION") {
        UnvMr_SkipProperty();
        UnvMr_SkipLines(2 * UnvMr_Count());
        UnvMr_SkipLines(2 * UnvMr_Count());
    } else {
        // NULL_PROPERTY has no lines; an unknown kind contributes nothing.
        UnvMr_SkipProperty();
    }
    if (*skip == UNV_MR_NORMAL && !s_unvMrEnded) b->present = 1;
    if (*skip == UNV_MR_SKIP_PROPERTY) *skip = UNV_MR_NORMAL;
}

namespace {

constexpr int32_t UNV_MR_REF_TEMP = 51;  // the material's reference temperature

// A table holds the material's value times its function's factors. The value comes back as the
// table's entry at the temperature nearest the material's reference temperature, and the function
// as the factors on it, so that a material written with its value and a function of factors that
// is 1 there reads back as it was. A table that is 0 there keeps its entries as they stand.
void UnvMr_SplitTables(MaterialRecord* m, const MaterialFunctionRecord& mf)
{
    UnvReadContext* c = Unv_Context();
    for (int32_t k = 0; k < 70 && c->goOn; ++k) {
        const int32_t fn = mf.function[k];
        if (fn <= 0 || k == UNV_MR_REF_TEMP || m->value[k] != 1.0) continue;
        std::vector<FunctionPointRecord> points;
        FunctionPointRecord pt{};
        int32_t at = 0;
        while (Db_ReadNext(&at, &pt, fn)) points.push_back(pt);
        if (points.empty()) continue;
        const double ref = m->value[UNV_MR_REF_TEMP];
        size_t nearest = 0;
        for (size_t i = 1; i < points.size(); ++i)
            if (std::fabs(points[i].x - ref) < std::fabs(points[nearest].x - ref)) nearest = i;
        const double scale = points[nearest].y;
        if (scale == 0.0 || !std::isfinite(scale)) continue;
        for (size_t i = 0; i < points.size() && c->goOn; ++i) {
            points[i].y /= scale;
            c->goOn = Db_Write(static_cast<int32_t>(i + 1), &points[i], fn) ? 1 : 0;
        }
        m->value[k] = scale;
    }
}

}  // namespace

bool Unv_ApplyDefaultProperty(MaterialRecord* m, MaterialFunctionRecord* mf, bool* hasFunctions,
                              std::vector<UnvPropertyBuffer>* buffers, int32_t skip)
{
    if (!UnvMr_Line()) return false;
    const char* line = Unv_Context()->line;
    if (std::strlen(line) < 49 || std::strncmp(line + 40, "VERSION :", 9) != 0) return false;
    if (skip == UNV_MR_SKIP_MATERIAL) return true;
    const int32_t index = Unv_PropertyIndex(UnvMr_Columns(1, 40).c_str());
    const int32_t version = UnvMr_IntAt(51, 60);
    const UnvPropertyName* p = Unv_PropertyName(index);
    if (p == nullptr) return true;
    for (UnvPropertyBuffer& b : *buffers) {
        if (!b.present || b.index != index || b.version != version) continue;
        for (int32_t k = 0; k < p->count && k < b.count; ++k) {
            m->value[p->value[k]] = b.value[k];
            mf->function[p->value[k]] = b.functionId[k];
            if (b.functionId[k] > 0) *hasFunctions = true;
            b.functionId[k] = 0;
        }
        if (p->setsType >= 0) m->matlType = p->setsType;
        b.applied = 1;
    }
    return true;
}

void Unv_ReadMaterial()
{
    UnvReadContext* c = Unv_Context();
    s_unvMrEnded = false;
    s_unvMrSkip = UNV_MR_NORMAL;
    MaterialRecord m;
    Ent_InitRecord(DBT_MATERIAL, &m);
    int32_t id = 0;
    const int64_t mark = Unv_NoNumberMark();
    Unv_ReadMaterialHeader(&m, &id, &s_unvMrSkip);
    std::vector<UnvPropertyBuffer> buffers;  // grows with the blocks read, never sized from the count
    const int64_t blocks = UnvMr_Count();
    for (int64_t i = 0; i < blocks && !s_unvMrEnded; ++i) {
        // Every property block follows its line of dashes: a block that does not has lost a line,
        // and every value after it would be read from the line beside its own.
        if (UnvMr_Line() && std::strncmp(c->line, "-----", 5) != 0) {
            if (s_unvMrSkip != UNV_MR_SKIP_MATERIAL) {
                char why[160];
                std::snprintf(why, sizeof why,
                              "the properties of Material %ld lack a line before their block %lld; the material is "
                              "not read",
                              static_cast<long>(id), static_cast<long long>(i + 1));
                TxtCut_SayLoss(c->path, TxtCut_LinesBefore(c->path, Txt_LineStart()), why);
            }
            s_unvMrSkip = UNV_MR_SKIP_MATERIAL;
            for (const UnvPropertyBuffer& b : buffers)
                for (int32_t fn : b.functionId) UnvMr_DeleteFunction(fn);
            if (!s_unvMrEnded) Unv_SkipDataset();
            return;
        }
        buffers.emplace_back();
        s_unvMrDisplaced = false;
        const int64_t blockMark = Unv_NoNumberMark();
        Unv_ReadMaterialProperty(id, &buffers.back(), &s_unvMrSkip);
        if (s_unvMrDisplaced && s_unvMrSkip != UNV_MR_SKIP_MATERIAL) {
            Unv_RecordHoldsNoNumber(blockMark);  // the material is named below, not its fields
            --c->noNumberRecords;
            char why[160];
            std::snprintf(why, sizeof why,
                          "the lines of Material %ld's property block %lld are not in their places (a line lost, "
                          "added or moved); the material is not read",
                          static_cast<long>(id), static_cast<long long>(i + 1));
            TxtCut_SayLoss(c->path, TxtCut_LinesBefore(c->path, Txt_LineStart()), why);
            s_unvMrSkip = UNV_MR_SKIP_MATERIAL;
            for (const UnvPropertyBuffer& b : buffers)
                for (int32_t fn : b.functionId) UnvMr_DeleteFunction(fn);
            if (!s_unvMrEnded) Unv_SkipDataset();
            return;
        }
    }
    // The default-property list: its line of dashes and its caption (a line of them lost, the
    // first entry would be read in its place: the material is not read, named), then the entries
    // that choose the blocks whose values the material takes. The values of a property whose
    // blocks no entry chooses are not read: named with the count of such blocks (an entry line
    // lost reads so).
    UnvMr_Line();
    bool placed = std::strncmp(c->line, "-----", 5) == 0;
    UnvMr_Line();
    placed = placed && UnvMr_Columns(1, 80) == "DEFAULT MATERIAL PROPERT(IES):";
    MaterialFunctionRecord mf{};
    bool hasFunctions = false;
    while (Unv_ApplyDefaultProperty(&m, &mf, &hasFunctions, &buffers, s_unvMrSkip)) {}
    if (placed && s_unvMrSkip != UNV_MR_SKIP_MATERIAL && !s_unvMrEnded)
        for (const UnvPropertyBuffer& b : buffers) {
            if (!b.present || b.index == 0 || b.applied) continue;
            bool chosen = false;
            for (const UnvPropertyBuffer& other : buffers) chosen = chosen || (other.index == b.index && other.applied);
            if (!chosen) ++c->unchosenBlocks;
        }
    if (!placed && !s_unvMrEnded && s_unvMrSkip != UNV_MR_SKIP_MATERIAL) {
        char why[160];
        std::snprintf(why, sizeof why,
                      "the default properties of Material %ld are not in their places (a line lost, added or moved); "
                      "the material is not read",
                      static_cast<long>(id));
        TxtCut_SayLoss(c->path, TxtCut_LinesBefore(c->path, Txt_LineStart()), why);
        s_unvMrSkip = UNV_MR_SKIP_MATERIAL;
        for (int32_t fn : mf.function) UnvMr_DeleteFunction(fn);
        mf = MaterialFunctionRecord{};
    }
    for (const UnvPropertyBuffer& b : buffers)
        for (int32_t fn : b.functionId) UnvMr_DeleteFunction(fn);
    if (UnvMr_Count() != 0) {
        const int64_t types = UnvMr_Count();
        for (int64_t i = 0; i < types && UnvMr_Line(); ++i) {
            if (s_unvMrSkip == UNV_MR_SKIP_MATERIAL || UnvMr_Columns(1, 40) != "FEM") continue;
            const std::string word = UnvMr_Columns(41, 80);
            if (word == "ISOTROPIC MATERIALS") m.matlType = MATL_ISOTROPIC;
            else if (word == "ORTHOTROPIC MATERIALS") m.matlType = MATL_ORTHO_3D;
            else if (word == "ANISOTROPIC MATERIALS") m.matlType = MATL_ANISO_3D;
        }
    }
    const bool complete = UnvMr_Line();
    if (!s_unvMrEnded) Unv_SkipDataset();
    if (!complete) {
        // The functions this dataset made go again with the material they were made for.
        for (int32_t fn : mf.function) UnvMr_DeleteFunction(fn);
        if (id > 0) Msg_Print(MSGF_ERROR, MSG_UNV_MATERIAL_TRUNCATED, static_cast<long>(id));
        return;
    }
    if (s_unvMrSkip == UNV_MR_SKIP_MATERIAL) return;
    // A field of the dataset that holds no number (a count, a caption's number, a table's value):
    // the material is skipped and counted with the records skipped, never kept with a value of 0.
    if (Unv_RecordHoldsNoNumber(mark)) {
        for (int32_t fn : mf.function) UnvMr_DeleteFunction(fn);
        return;
    }
    if (hasFunctions) UnvMr_SplitTables(&m, mf);
    if (Unv_GivenBefore(DBT_MATERIAL, id) != UNV_GIVEN_FIRST) {
        MaterialRecord was;
        if (!Db_Read(id, &was) || std::memcmp(&was, &m, sizeof m) != 0) Unv_CountGivenAgain(DBT_MATERIAL, id);
    }
    c->goOn = Db_Write(id, &m) ? 1 : 0;
    if (!c->goOn) return;
    if (hasFunctions) c->goOn = Db_Write(id, &mf) ? 1 : 0;
    else if (Db_RecordExists(DBT_MATERIAL_FUNCTIONS, SET_MAIN, id)) Db_Delete(DBT_MATERIAL_FUNCTIONS, id);
}
