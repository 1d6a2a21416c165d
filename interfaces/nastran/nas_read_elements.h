// Shared by the element-card files of the bulk-data reader only: record access and the card
// families whose elements make their own properties, nodes or node lists.
#pragma once
#include <cstdint>

#include "core/util/fields.h"

struct ElementRecord;
struct NodeRecord;
struct PropertyRecord;

bool Bulk_ReadNode(int32_t id, NodeRecord* node);
bool Bulk_ReadProperty(int32_t id, PropertyRecord* p);
bool Bulk_WriteProperty(int32_t id, PropertyRecord* p);
// Writes p under the first free property ID from the reader's cursor; its ID, 0 when the write
// failed (the continue flag then is clear).
int32_t Bulk_WriteNewProperty(PropertyRecord* p, bool count);
// Each digit 1 to 6 of text sets its flag.
void Bulk_DofDigits(const char* text, uint8_t flags[6]);
void Bulk_FieldText(int32_t n, char out[FLD_FIELD_CHARS]);

// Card families; false drops the card.
bool Bulk_ReadRodCard(ElementRecord* e, int32_t code);
bool Bulk_ReadMassCard(ElementRecord* e, int32_t code);
bool Bulk_ReadSpringCard(ElementRecord* e, int32_t code);
bool Bulk_ReadMaterialAxisymmetricCard(ElementRecord* e, int32_t code);
bool Bulk_ReadRigidCard(ElementRecord* e, int32_t id, int32_t variant);
// The SOLID property of a material for the cards that name a material instead of a property.
int32_t Bulk_SolidPropertyFor(int32_t material);
