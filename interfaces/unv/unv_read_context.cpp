// The one read context of the universal-file reader: cleared at the start of every read.
#include <cstring>

#include "interfaces/unv/unv_internal.h"

namespace {
// Unv_ReadFile clears this object before it opens the file and again at its end, and its s_reading
// flag keeps a second read from starting in between. The object itself is never replaced, so a
// pointer from Unv_Context() stays valid across a reset while its contents do not.
UnvReadContext s_context;
}  // namespace

UnvReadContext* Unv_Context() { return &s_context; }

// The fields are cleared one by one, so a field added to the context needs its own line here or it
// carries its value into the next read.
void Unv_ResetReadContext()
{
    UnvReadContext& c = s_context;
    c.modelHeaders = 0;
    std::memset(c.line, 0, sizeof c.line);
    std::memset(c.path, 0, sizeof c.path);
    std::memset(c.colourMap, 0, sizeof c.colourMap);
    std::memset(c.widths, 0, sizeof c.widths);
    c.goOn = 1;
    c.correctionsFailed = 0;
    for (int32_t i = 0; i < 3; ++i) c.namedGlobal[i] = c.labelMap[i] = 0;
    c.unitSystem = 0;
    c.lengthFactor = 1.0;
    c.forceFactor = c.temperatureFactor = c.temperatureOffset = 0.0;
    c.temperatureMode = 0;
    c.fileSystems.clear();
    c.refs.clear();
    c.tableProperties.clear();
    c.sections.clear();
    c.bendRadius.clear();
    c.nodeList.clear();
    // clear() alone keeps the capacity; this asks for the memory of a large file to be given back.
    c.nodeList.shrink_to_fit();
    c.traceLines.clear();
    c.cases.clear();
    c.caseCounter = 0;
    c.currentSet = 0;
    for (int32_t& v : c.idLine) v = 0;
    c.values.clear();
    c.values.shrink_to_fit();
    c.unreadValues.clear();
    c.unchosenBlocks = 0;
    c.noNumberFields = c.noNumberSkippedFields = 0;
    c.noNumberRecords = 0;
    c.brokenDatasets.clear();
    c.nodeLabels = IfaceIdRuns{};
    c.elementLabels = IfaceIdRuns{};
    c.nodesAgain = c.elementsAgain = 0;
    c.part = 0;
    c.givenIn.clear();
    c.givenAgain.clear();
    c.givenTwice.clear();
    c.midsideElements = c.longElements = c.nodesPastDescriptor = 0;
    c.firstMidside = c.firstLong = c.firstLongDescriptor = c.firstLongCount = c.firstLongTaken = 0;
    c.groups.clear();
}
