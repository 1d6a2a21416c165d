// The row form of the OUTPUT2 element layout tables: for a table kind and a set of mapped element
// types, the entry width, bar station slots, zero-fill pairs and runs of catalogue keys (each run
// from its first word on, one layer and corner per run).
#pragma once
#include <cstddef>
#include <cstdint>

#include "interfaces/nastran/op2_internal.h"

constexpr int32_t OP2_RUN_KEYS = 24;
constexpr int32_t OP2_ROW_TYPES = 10;
constexpr int32_t OP2_ROW_RUNS = 4;

struct Op2KeyRun {
    int32_t start;               // word of the first key; 0 ends the runs of a row
    int32_t keys[OP2_RUN_KEYS];  // 0 ends the run
    int32_t layer = OP2_NO_LAYER;
    int32_t corner = OP2_NO_CORNER;
};

struct Op2LayoutRow {
    Op2TableKind kind;
    int32_t types[OP2_ROW_TYPES];  // mapped element types; 0 ends the list
    int32_t stride;
    int32_t stationSlots;
    int32_t fill[2][2];  // zero-fill pairs (word, partner); word 0 ends them
    Op2KeyRun runs[OP2_ROW_RUNS];
    int32_t form = 0;  // plate strains: 0 any, 1 fibre form, 2 curvature form
};

// Number of keys of a run.
int32_t Op2_RunLength(const Op2KeyRun& run);
// Whether a row serves the query's table kind, type and strain form.
bool Op2_RowMatches(const Op2LayoutRow& row, const Op2LayoutQuery& q);
// Sets the layout from the matching row whose stride is the table's width, else from the last
// matching row (its stride then refuses the table); false when no row matches.
bool Op2_ApplyLayoutRows(const Op2LayoutRow* rows, size_t count, const Op2LayoutQuery& q, Op2WordLayout* layout);
void Op2_ApplyLayoutRow(const Op2LayoutRow& row, const Op2LayoutQuery& q, Op2WordLayout* layout);
