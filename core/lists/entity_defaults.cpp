// Ent_InitRecord: a cleared record of the type with the model's active defaults filled in.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/load_record.h"
#include "core/records/output_record.h"
#include "core/records/solid_record.h"

namespace {

// Highest type that gets defaults; types above it are only cleared.
constexpr int32_t DBT_HIDDEN_ITEM = 64;
// Largest finite float, used with both signs to build empty ranges.
constexpr float FLOAT_HUGE = 3.4028235e38f;

// Unchecked cast: the caller's type code must match the record's real layout.
template <typename T> T* As(void* record) { return static_cast<T*>(record); }

// Writes a 16-bit colour and a 32-bit layer at the given offsets of a record of any type.
void PutColorLayer(void* record, size_t colorAt, uint16_t color, size_t layerAt, int32_t layer)
{
    // Copying bytes needs only the offsets, not a common base type. The widths are fixed at 2 and
    // 4 bytes, so a field of another width would be filled wrongly.
    memcpy(static_cast<uint8_t*>(record) + colorAt, &color, sizeof color);
    memcpy(static_cast<uint8_t*>(record) + layerAt, &layer, sizeof layer);
}

}  // namespace

// Clears the whole record first and then fills in defaults from the model header, so anything the
// caller stored earlier is lost. The buffer must hold at least Db_RecordSize(type) bytes. Fields
// without a default stay zero.
void Ent_InitRecord(int32_t type, void* record)
{
    int32_t size = Db_RecordSize(type);
    if (size > 0) memset(record, 0, static_cast<size_t>(size));
    // Also keeps the header's per-type arrays from being indexed with a type outside 3..64. A type
    // without a record size leaves the buffer untouched.
    if (type < DBT_POINT || type > DBT_HIDDEN_ITEM || size <= 0) return;
    const ModelHeader* h = Db_Header();
    uint16_t color = h->defaultColor[type];
    // Loads and temperatures take the colour of the load set slot, not of their own type;
    // constraints below use their own type's colour.
    uint16_t loadColor = h->defaultColor[DBT_LOAD_SET];
    int32_t layer = h->activeId[DBT_LAYER];
    int32_t csys = h->activeId[DBT_CSYS];
    // One header slot per type, whose meaning follows the type: geometry kind, element type,
    // material type or property type.
    int32_t subKind = h->defaultSubKind[type];

    switch (type) {
    case DBT_POINT: {
        PointRecord* r = As<PointRecord>(record);
        r->color = color;
        r->layer = layer;
        r->defCsys = csys;
        break;
    }
    case DBT_CURVE: {
        CurveRecord* r = As<CurveRecord>(record);
        r->color = color;
        r->layer = layer;
        r->kind = subKind;
        break;
    }
    case DBT_SURFACE: {
        SurfaceRecord* r = As<SurfaceRecord>(record);
        r->color = color;
        r->layer = layer;
        r->kind = subKind;
        break;
    }
    case DBT_VOLUME: {
        VolumeRecord* r = As<VolumeRecord>(record);
        r->color = color;
        r->layer = layer;
        r->kind = subKind;
        break;
    }
    case DBT_NODE: {
        NodeRecord* r = As<NodeRecord>(record);
        r->color = color;
        r->layer = layer;
        r->defCsys = csys;
        r->outCsys = h->nodeOutputCsys;
        break;
    }
    case DBT_ELEMENT: {
        ElementRecord* r = As<ElementRecord>(record);
        r->color = color;
        r->layer = layer;
        r->elemType = subKind;
        break;
    }
    case DBT_CSYS: {
        CsysRecord* r = As<CsysRecord>(record);
        r->color = color;
        r->layer = layer;
        r->kind = static_cast<uint8_t>(subKind);
        // A new coordinate system is defined relative to the active one.
        r->refCsys = csys;
        break;
    }
    case DBT_MATERIAL: {
        MaterialRecord* r = As<MaterialRecord>(record);
        r->color = color;
        r->layer = layer;
        r->matlType = subKind;
        break;
    }
    case DBT_PROPERTY: {
        PropertyRecord* r = As<PropertyRecord>(record);
        r->color = color;
        r->layer = layer;
        r->propType = subKind;
        // A new property refers to the material active at this moment; activating another material
        // later does not change it.
        r->material = h->activeId[DBT_MATERIAL];
        break;
    }
    case DBT_LOAD:
    case DBT_GEOM_LOAD:
        PutColorLayer(record, offsetof(LoadRecord, color), loadColor, offsetof(LoadRecord, layer), layer);
        break;
    case DBT_NODAL_TEMP:
    case DBT_ELEM_TEMP:
        PutColorLayer(record, offsetof(TemperatureRecord, color), loadColor, offsetof(TemperatureRecord, layer), layer);
        break;
    case DBT_CONSTRAINT:
        PutColorLayer(record, offsetof(NodalConstraintRecord, color), color, offsetof(NodalConstraintRecord, layer),
                      layer);
        break;
    case DBT_CONSTRAINT_EQ:
        PutColorLayer(record, offsetof(ConstraintEquationRecord, color), color,
                      offsetof(ConstraintEquationRecord, layer), layer);
        break;
    case DBT_OUTPUT_SET:
        As<OutputSetRecord>(record)->sourceCode = 1;
        As<OutputSetRecord>(record)->analysisType = 0;
        break;
    case DBT_OUTPUT_VECTOR: {
        OutputVectorRecord* r = As<OutputVectorRecord>(record);
        // The extremes start with opposite signs instead of the cleared zeros, which could pass
        // for real results.
        r->absMax = static_cast<float>(-OUTPUT_UNDEFINED);
        r->maxValue = static_cast<float>(-OUTPUT_UNDEFINED);
        r->minValue = static_cast<float>(OUTPUT_UNDEFINED);
        break;
    }
    case DBT_SOLID:
        PutColorLayer(record, offsetof(SolidRecord, color), color, offsetof(SolidRecord, layer), layer);
        break;
    case DBT_CONTACT_SEGMENT:
        PutColorLayer(record, offsetof(ContactSegmentRecord, color), color, offsetof(ContactSegmentRecord, layer),
                      layer);
        break;
    case DBT_HIDDEN_ITEM: {
        // Three float ranges set empty: minimum at +32, +40, +48 and maximum at +36, +44, +52.
        uint8_t* b = static_cast<uint8_t*>(record);
        // Minimum above maximum marks a range as empty: the first value taken in, say 5.0, is
        // below lo and above hi and so becomes both ends.
        for (int i = 0; i < 3; ++i) {
            float lo = FLOAT_HUGE, hi = -FLOAT_HUGE;
            // The last write, for i = 2, covers bytes 52 to 55, hence 56; a shorter record keeps
            // its zeros.
            if (size >= 56) {
                memcpy(b + 32 + 8 * i, &lo, 4);
                memcpy(b + 36 + 8 * i, &hi, 4);
            }
        }
        break;
    }
    // Types within the limits but without a case, such as DBT_TEXT and DBT_GROUP, stay all zero.
    default: break;
    }
}

// Adds to Ent_InitRecord the header's permanent constraints and node kind, for nodes only; a node
// set up by Ent_InitRecord alone has zeros there. The base call must come first because it clears
// the record.
void Ent_InitNewRecord(int32_t type, void* record)
{
    Ent_InitRecord(type, record);
    if (type != DBT_NODE || Db_RecordSize(type) <= 0) return;
    const ModelHeader* h = Db_Header();
    NodeRecord* r = As<NodeRecord>(record);
    // The length is that of the record's array, so the header's array must be at least as long.
    memcpy(r->permConstraint, h->nodePermConstraint, sizeof r->permConstraint);
    r->nodeKind = h->nodeKind;
}

void Ent_InitPoint(PointRecord* record, double x, double y, double z)
{
    // Must precede the coordinates, which the clearing would wipe out.
    Ent_InitRecord(DBT_POINT, record);
    record->x = x;
    record->y = y;
    record->z = z;
}

void Ent_InitCurve(CurveRecord* record, int32_t kind, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5)
{
    // Changes the model, not just this record: the kind becomes the default for later curves too.
    // It has to be set before Ent_InitRecord, which copies it into the record's kind. Only the low
    // byte is kept, so 258 would be stored as 2.
    Db_Header()->defaultSubKind[DBT_CURVE] = static_cast<uint8_t>(kind);
    Ent_InitRecord(DBT_CURVE, record);
    // All five points are stored as given, without a check that they exist or that the kind uses
    // them.
    record->point[0] = p1;
    record->point[1] = p2;
    record->point[2] = p3;
    record->point[3] = p4;
    record->point[4] = p5;
}
