// The point and property listings of the List menu: one table row per point in a chosen
// coordinate system, and one block per property with the values of its type. Owns no state.
#pragma once
#include <cstdint>

// Lists the points of bit-set list 1 by the sort options (dialog 41).
void Lst_ListPoints();
void Lst_PointPageHeader(int32_t set, int32_t listCsys);
void Lst_PointLine(int32_t pointId, int32_t listCsys);

// Lists the properties of bit-set list 1 by the sort options (dialog 150).
void Lst_ListProperties();
void Lst_PropertyBlock(int32_t propertyId);
