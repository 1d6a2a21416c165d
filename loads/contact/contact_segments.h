// Contact segments and their entries: the reference counting of what they name, copying a segment
// with its entries (the backup of the segment dialog), the text of an entry's list line, and the
// centre of a segment's entities for the contact-pair elements.
#pragma once
#include <cstdint>
#include <string>

struct ContactSegmentEntry;

// Applies +1 (raise) or -1 to the references of the segment: its rigid reference node (element
// counter) and each entry's curve or surface (kind 74), node, element or property (kind 8).
void Bc_CountContactSegmentRefs(bool raise, int32_t segmentId);

// Deletes the target record and entries; then copies the source (when not 0) record and entries
// to the target, the entries renumbered 1, 2, 3 ... in ascending order; with deleteSource the
// source goes afterwards. Counts nothing. False when a write failed.
bool Bc_CopyContactSegment(int32_t sourceId, int32_t targetId, bool deleteSource);

// The list line of an entry: "Curve 3, Positive", "Node 7", "Element 4, Face 2"; empty for an
// entry that an expansion added (never listed).
std::string Bc_ContactEntryText(const ContactSegmentEntry& entry);

// Appends the entry to the segment under its last entry ID plus 1; false when the write failed.
bool Bc_AppendContactEntry(int32_t segmentId, const ContactSegmentEntry& entry);

// The mean position of the nodes a segment's entries stand for; false when it has none.
bool Bc_ContactSegmentCentroid(int32_t segmentId, double* x, double* y, double* z);

// Installs the segment centre for the element checks (every program that links the loads has it
// installed before its first model opens).
void Bc_InstallContactHooks();
