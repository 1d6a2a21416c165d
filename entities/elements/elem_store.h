// The element store and the node lists of rigid and slide-line elements: every element creator
// hands its checked record to Elem_Store, which derives the type's order, the formulation word and
// the material orientation and counts the references of what the element names.
#pragma once
#include <cstdint>
#include <vector>

struct ElementRecord;

// The element formulation words in the model header: the word of element type t at this offset + 4t.
constexpr int32_t ELEM_FORMULATION_HEADER_OFFSET = 4676;

// Writes element id and raises the counters of its property, orientation node, node slots, contact
// segments and node lists (referencing kind element). The caller's record takes the derived type,
// formulation word and (with orient) material orientation. False, with no counter changed, when
// the write fails. Counters of a record it replaces are the caller's to lower.
bool Elem_Store(int32_t id, ElementRecord* record, bool orient, bool announce);

// Writes count elements whose IDs rise, ids[i] for records[i], as Elem_Store writes each one (not
// oriented, not announced: the same records and in the end the same counters), the pages filled
// in order a page at a time and each counter raised once by the number of its references. With
// nodeRefs the node references are appended to it instead, for Elem_RaiseNodeReferences to raise
// once for many calls. False when a write fails: the counters are then those of the elements
// written (those before the first failed page). IDs that do not rise are written one at a time.
bool Elem_StoreSorted(int32_t count, const int32_t* ids, ElementRecord* records, std::vector<int32_t>* nodeRefs);
// Raises the element counter of each node in nodeRefs once by the number of times it is named,
// lowest ID first, and empties the list.
void Elem_RaiseNodeReferences(std::vector<int32_t>* nodeRefs);

// The model's formulation word for elements of the type (0 outside the table).
int32_t Elem_DefaultFormulation(int32_t elemType);

// Walks node list listSet (ID-table rows in ID order) and adds delta to each node's element
// counter; with check, a missing node prints 10072 naming the owning element. Gives the entry count.
int32_t Elem_CheckReferences(int32_t listSet, int32_t delta, bool check, int32_t ownerId);

// Copies every entry of node list source into *target under the same entry IDs; with newSet,
// *target first becomes the first free set number of node lists. Gives the number copied.
int32_t Elem_CopyNodeList(int32_t source, int32_t* target, bool newSet);
