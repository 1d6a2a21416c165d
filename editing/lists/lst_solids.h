// The solid listing of the List menu: one line per chosen solid with its engine, body handle,
// scale and mesh property, in ascending ID.
#pragma once
#include <cstdint>

// Lists the solids of bit-set list 1.
void Lst_ListSolids();
void Lst_SolidHeading(int32_t first, int32_t second);  // the listing has no heading
void Lst_SolidLine(int32_t solidId);
