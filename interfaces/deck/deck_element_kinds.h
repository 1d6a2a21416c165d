// Elements a deck writes as another kind, or leaves out, because its format has no card of their
// kind: named once a kind with their count and their first and last IDs, so that no element
// changes or goes missing without a word.
#pragma once
#include <cstdint>
#include <functional>
#include <set>

#include "core/records/element_record.h"

// The name of an element type in these messages ("Rod", "Shear Panel", "Parabolic Plate").
const char* Deck_ElementKindName(int32_t elemType);
// The IDs of the model's elements which picks.
std::set<int32_t> Deck_ElementsWhere(const std::function<bool(const ElementRecord&)>& which);
// The elements given, named once for each element type among them: "N Kind Element(s), first to
// last, written as as" (as the name of what the deck holds instead, "Beam Element(s)").
void Deck_NameElementsWrittenAs(const std::set<int32_t>& ids, const char* as);
// The same for elements left out: "Skipping N Kind Element(s), first to last: not written (why)".
void Deck_NameElementsSkipped(const std::set<int32_t>& ids, const char* why);
