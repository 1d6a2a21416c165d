// The Olmid element numbering and node order, one implementation for the deck writer and the
// results reader: which model elements become Olmid elements, the numbers their cards take in
// ascending element ID, and the order in which an element's nodes are written.
#pragma once
#include <cstdint>

#include "core/records/element_record.h"

// How an element type enters the Olmid element generation.
enum : int32_t {
    OLM_NUMBER_NONE = 0,         // not written: no number
    OLM_NUMBER_SINGLE = 1,       // one card
    OLM_NUMBER_RIGID = 2,        // one two-node card per node-list entry
    OLM_NUMBER_CURVED_TUBE = 3,  // one card and a generated centre node
};
int32_t Olm_NumberKind(int32_t elemType);

// The element's nodes in Olmid order into nodes (ELEM_NODE_SLOTS entries, the rest 0); the count.
int32_t Olm_ToOlmidNodeOrder(const ElementRecord& element, int32_t* nodes);

// The non-zero nodes of a rigid element's node list (ID-table rows in its list set), in row order.
int32_t Olm_RigidNodes(const ElementRecord& element, int32_t* nodes, int32_t capacity);

// Walks the model's elements in ascending ID and numbers their cards from 1: visit gets the
// element, the number of its first card and its card count (a rigid element without a dependent
// node has no card and is not visited). False as soon as visit is. counted: the elements that took
// a number; extraNodes: the centre nodes of curved tubes.
struct OlmNumbering {
    int32_t counted;
    int32_t extraNodes;
    int32_t cards;
};
bool Olm_NumberElements(bool (*visit)(void* context, int32_t element, int32_t firstNumber, int32_t cards),
                        void* context, OlmNumbering* out);
