// zub_PrinCurrentView and zub_PropCreate ... zub_PropPlateMatls: printing the active view once, and
// properties from plain arrays, laminate plies, a general beam section and the plate materials.
// Every writer releases the references of the record it replaces and raises those of the new one,
// as the property store counts them, so the counters stay true on every path.
#include <cmath>
#include <algorithm>
#include <cstring>

#include "automation/api_resolve.h"
#include "automation/zub_model.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/records/section_outline_record.h"
#include "entities/properties/prop_store.h"
#include "entities/sections/sect_general.h"
#include "entities/sections/cmd/sect_general_cmd.h"
#include "entities/sections/sect_shapes.h"
#include "views/pic_print.h"

namespace {

constexpr int32_t ZUB_PROP_FLAGS = 4;
constexpr int32_t ZUB_PROP_VALUES = 39;
constexpr size_t ZUB_PROP_TITLE_IN = 159;
constexpr size_t ZUB_PROP_TITLE = 25;  // the title field keeps 25 characters and its end
constexpr int32_t ZUB_MAX_PLY = 90;
constexpr uint8_t ZUB_SECTION_GENERAL = 15;

bool ReadProp(int32_t id, PropertyRecord* rec) { return ZubModel_Read(DBT_PROPERTY, id, rec); }

// Writes the record; on success the old record's references (when there was one) are released
// and the new one's raised. False, with no counter moved, when the write fails.
bool WriteProp(int32_t id, const PropertyRecord* rec, const PropertyRecord* old)
{
    PropertyRecord r = *rec;
    int32_t at = id;
    if (!Db_Write(at, &r)) return false;
    if (old) Prop_AdjustReferences(old, -1);
    Prop_AdjustReferences(&r, 1);
    return true;
}

uint8_t FlagByte(float f)
{
    int32_t v = 0;
    ZubModel_FloatToInt(f, &v);
    return (uint8_t)(v & 0xFF);
}

bool FiniteFloats(const float* v, int32_t n)
{
    for (int32_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

bool Laminate(int32_t type) { return type == ELEM_LAMINATE || type == ELEM_LAMINATE_PARABOLIC; }

void FillTitle(PropertyRecord* rec, const char* text)
{
    char title[ZUB_PROP_TITLE_IN + 1];
    std::strncpy(title, text ? text : "", ZUB_PROP_TITLE_IN);
    title[ZUB_PROP_TITLE_IN] = '\0';
    std::memset(rec->title, 0, sizeof rec->title);
    std::memcpy(rec->title, title, std::min(std::strlen(title), ZUB_PROP_TITLE));
}

const char* PrinCurrentView(BasArg*, double* result)
{
    ListingSettings& s = List_Settings();
    s.copies = 1;
    s.whatToPrint = PIC_PRINT_VIEW;
    const int32_t errors = Msg_ErrorsPrinted();
    Pic_PrintFile(nullptr);
    // The printer path reports a failure only by its messages: an error printed means no page.
    *result = Msg_ErrorsPrinted() == errors ? -1 : 0;
    return nullptr;
}

const char* PropCreate(BasArg* a, double* result)
{
    *result = 0;
    const int32_t id = a[0].l, type = a[2].l;
    if (!Api_ModelOpen() || !ZubModel_IdOk(id) || Db_RecordExists(DBT_PROPERTY, SET_MAIN, id)) return nullptr;
    if (type <= ELEM_NONE || type >= ELEM_TYPE_COUNT) return nullptr;
    const float* flags = static_cast<const float*>(a[6].ptr);
    const float* values = static_cast<const float*>(a[7].ptr);
    if (!FiniteFloats(flags, ZUB_PROP_FLAGS) || !FiniteFloats(values, ZUB_PROP_VALUES)) return nullptr;
    PropertyRecord rec;
    std::memset(&rec, 0, sizeof rec);
    FillTitle(&rec, a[1].text);
    rec.propType = type;
    rec.material = a[3].l;
    rec.color = (uint16_t)(a[4].l & 0xFFFF);
    rec.layer = a[5].l;
    rec.csys = Db_Header()->activeId[DBT_CSYS];
    for (int32_t k = 0; k < ZUB_PROP_VALUES; ++k) rec.value[k] = values[k];
    uint8_t* f = &rec.optionA;
    for (int32_t k = 0; k < ZUB_PROP_FLAGS; ++k) f[k] = FlagByte(flags[k]);
    if (type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC) {
        if (rec.optionA != 0) rec.csys = 0;
        else if (!Db_RecordExists(DBT_CSYS, SET_MAIN, rec.csys)) return nullptr;
    }
    if (WriteProp(id, &rec, nullptr)) *result = id;
    return nullptr;
}

// The material and thickness/angle slots of ply p (0 the property's own material).
int32_t* PlyMaterial(PropertyRecord* rec, int32_t ply)
{
    return ply == 0 ? &rec->material : &rec->materialSlot[ply - 1];
}

const char* PropAddLamina(BasArg* a, double* result)
{
    *result = 0;
    const int32_t ply = a[1].l;
    PropertyRecord rec;
    // Ply 0 is the property's own material with values 8 and 9; the store counts its material once
    // it has a thickness, so a ply set again moves no counter and a ply 0 of thickness 0 holds none.
    if (ply < 0 || ply > ZUB_MAX_PLY || !ReadProp(a[0].l, &rec) || !Laminate(rec.propType)) return nullptr;
    if (!std::isfinite(a[3].d) || !std::isfinite(a[4].d) || a[3].d < 0) return nullptr;
    const PropertyRecord old = rec;
    *PlyMaterial(&rec, ply) = a[2].l;
    rec.value[8 + 2 * ply] = a[3].d;
    rec.value[9 + 2 * ply] = a[4].d;
    if (WriteProp(a[0].l, &rec, &old)) *result = -1;
    return nullptr;
}

const char* PropGetLamina(BasArg* a, double* result)
{
    *result = 0;
    const int32_t ply = a[1].l;
    PropertyRecord rec;
    if (ply < 0 || ply > ZUB_MAX_PLY || !ReadProp(a[0].l, &rec) || !Laminate(rec.propType)) return nullptr;
    *static_cast<int32_t*>(a[2].ptr) = *PlyMaterial(&rec, ply);
    *static_cast<double*>(a[3].ptr) = rec.value[8 + 2 * ply];
    *static_cast<double*>(a[4].ptr) = rec.value[9 + 2 * ply];
    *result = -1;
    return nullptr;
}

const char* PropBeamXSection(BasArg* a, double* result)
{
    *result = 0;
    const int32_t id = a[0].l;
    if (!Api_ModelOpen() || !ZubModel_IdOk(id) || !ZubModel_IdOk(a[5].l)) return nullptr;
    const double* orient = static_cast<const double*>(a[6].ptr);
    const double* sp[5];
    for (int32_t k = 0; k < 5; ++k) sp[k] = static_cast<const double*>(a[7 + k].ptr);
    for (int32_t k = 0; k < 6; ++k)
        if (!std::isfinite(orient[k])) return nullptr;
    for (const double* p : sp)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return nullptr;

    PropertyRecord rec;
    std::memset(&rec, 0, sizeof rec);
    FillTitle(&rec, a[1].text);
    rec.propType = ELEM_BEAM;
    rec.material = a[2].l;
    rec.color = (uint16_t)(a[3].l & 0xFFFF);
    rec.layer = a[4].l;
    rec.csys = Db_Header()->activeId[DBT_CSYS];
    rec.optionB = ZUB_SECTION_GENERAL;

    int32_t outline = Db_NextSet(1, DBT_SECTION_OUTLINE, DB_SEEK_AT_OR_AFTER, 1);
    double r[SR_COUNT] = {};
    // A failed section would store a beam with no section values: nothing is stored then.
    if (!ZubModel_IdOk(outline) ||
        !Sect_ComputeGeneral(0, SECT_KIND_SURFACE, true, &outline, a[5].l, orient, orient + 3, false, r))
        return nullptr;
    double* v = rec.value;
    v[0] = r[SR_AREA];
    v[1] = r[SR_IYY];
    v[2] = r[SR_IZZ];
    v[3] = r[SR_IYZ];
    v[4] = r[SR_J];
    v[5] = r[SR_ASY];
    v[6] = r[SR_ASZ];
    for (int32_t k = 0; k < 4; ++k) {
        v[8 + 2 * k] = sp[k][0];
        v[9 + 2 * k] = sp[k][1];
    }
    v[16] = r[SR_SCY_C];
    v[17] = r[SR_SCZ_C];
    v[18] = r[SR_WARP];
    v[19] = r[SR_PERIM];
    v[36] = r[SR_SCY_C];
    v[37] = r[SR_SCZ_C];
    v[52] = sp[4][0];
    v[53] = sp[4][1];
    v[54] = outline;
    PropertyRecord old;
    const bool replaced = ReadProp(id, &old);
    if (WriteProp(id, &rec, replaced ? &old : nullptr)) *result = -1;
    else Db_DeleteSet(DBT_SECTION_OUTLINE, outline);
    return nullptr;
}

const char* PropGet(BasArg* a, double* result)
{
    *result = 0;
    PropertyRecord rec;
    if (!ReadProp(a[0].l, &rec)) return nullptr;
    float* flags = static_cast<float*>(a[1].ptr);
    float* values = static_cast<float*>(a[2].ptr);
    const int8_t* f = reinterpret_cast<const int8_t*>(&rec.optionA);
    for (int32_t k = 0; k < ZUB_PROP_FLAGS; ++k) flags[k] = f[k];
    for (int32_t k = 0; k < ZUB_PROP_VALUES; ++k) values[k] = (float)rec.value[k];
    *result = -1;
    return nullptr;
}

const char* PropPut(BasArg* a, double* result)
{
    *result = 0;
    PropertyRecord rec;
    if (!ReadProp(a[0].l, &rec)) return nullptr;
    const float* flags = static_cast<const float*>(a[1].ptr);
    const float* values = static_cast<const float*>(a[2].ptr);
    if (!FiniteFloats(flags, ZUB_PROP_FLAGS) || !FiniteFloats(values, ZUB_PROP_VALUES)) return nullptr;
    const PropertyRecord old = rec;
    for (int32_t k = 0; k < ZUB_PROP_VALUES; ++k) rec.value[k] = values[k];
    uint8_t* f = &rec.optionA;
    for (int32_t k = 0; k < ZUB_PROP_FLAGS; ++k) f[k] = FlagByte(flags[k]);
    // Values may name functions (a mass's, a link's): the counters follow the new record.
    if (WriteProp(a[0].l, &rec, &old)) *result = -1;
    return nullptr;
}

const char* PropGetType(BasArg* a, double* result)
{
    *result = 0;
    PropertyRecord rec;
    if (!ReadProp(a[0].l, &rec)) return nullptr;
    *static_cast<int32_t*>(a[1].ptr) = rec.propType;
    *static_cast<int32_t*>(a[2].ptr) = rec.material;
    *result = -1;
    return nullptr;
}

const char* PropPlateMatls(BasArg* a, double* result)
{
    *result = 0;
    PropertyRecord rec;
    if (!ReadProp(a[0].l, &rec)) return nullptr;
    const PropertyRecord old = rec;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t m = a[1 + k].l;
        if (ZubModel_IdOk(m) && Db_RecordExists(DBT_MATERIAL, SET_MAIN, m)) rec.materialSlot[k] = m;
    }
    if (WriteProp(a[0].l, &rec, &old)) *result = -1;
    return nullptr;
}

}  // namespace

void Api_InstallModelProp()
{
    Api_SetHandler("PrinCurrentView", PrinCurrentView);
    Api_SetHandler("PropCreate", PropCreate);
    Api_SetHandler("PropAddLamina", PropAddLamina);
    Api_SetHandler("PropGetLamina", PropGetLamina);
    Api_SetHandler("PropBeamXSection", PropBeamXSection);
    Api_SetHandler("PropGet", PropGet);
    Api_SetHandler("PropPut", PropPut);
    Api_SetHandler("PropGetType", PropGetType);
    Api_SetHandler("PropPlateMatls", PropPlateMatls);
}
