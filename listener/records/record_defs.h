// Shorthand for the class tables of the record families: a record with fields, a record that only
// holds nested records, and the hooks that read what a field program cannot say.
#pragma once

#include "listener/reader/rql_event.h"
#include "listener/reader/rql_reader.h"

// Fields with pre- and post-process lines, then children; callbacks cn and cn + 1.
#define RQL_REC(cls, tag, cn, prog)                                                                                    \
    {                                                                                                                  \
#cls, "<" tag ">", "</" tag ">", cn, cn, (cn) + 1, #cls "::" #cls, prog, true, true, nullptr, nullptr,         \
            nullptr, nullptr                                                                                           \
    }
// As RQL_REC with an error name of its own.
#define RQL_REC_N(cls, tag, cn, name, prog)                                                                            \
    {                                                                                                                  \
#cls, "<" tag ">", "</" tag ">", cn, cn, (cn) + 1, name, prog, true, true, nullptr, nullptr, nullptr, nullptr  \
    }
// Nested records only: no fields, no pre- or post-process line.
#define RQL_GROUP(cls, tag, cn)                                                                                        \
    {                                                                                                                  \
#cls, "<" tag ">", "</" tag ">", cn, cn, (cn) + 1, #cls "::" #cls, nullptr, false, true, nullptr, nullptr,     \
            nullptr, nullptr                                                                                           \
    }
#define RQL_GROUP_N(cls, tag, cn, name)                                                                                \
    {                                                                                                                  \
#cls, "<" tag ">", "</" tag ">", cn, cn, (cn) + 1, name, nullptr, false, true, nullptr, nullptr, nullptr,      \
            nullptr                                                                                                    \
    }
// A record whose program runs a hook.
#define RQL_HOOKED(cls, tag, cn, name, prog, hook)                                                                     \
    {                                                                                                                  \
#cls, "<" tag ">", "</" tag ">", cn, cn, (cn) + 1, name, prog, true, true, nullptr, nullptr, hook, nullptr     \
    }
// A record with counted inline elements of class elem.
#define RQL_WITH_ELEMENTS(cls, tag, cn, prog, elem)                                                                    \
    {                                                                                                                  \
#cls, "<" tag ">", "</" tag ">", cn, cn, (cn) + 1, #cls "::" #cls, prog, true, true, nullptr, nullptr,         \
            nullptr, &elem                                                                                             \
    }
// An element read inline by its container: no tags, no process lines, no children.
#define RQL_ELEMENT(cls, cn, cbb, cbe, name, prog)                                                                     \
    {                                                                                                                  \
#cls, nullptr, nullptr, cn, cbb, cbe, name, prog, false, false, nullptr, nullptr, nullptr, nullptr             \
    }
// A record on an intermediate base whose fields are read first.
#define RQL_BASED(cls, tag, cn, base, baseName, prog)                                                                  \
    {                                                                                                                  \
#cls, "<" tag ">", "</" tag ">", cn, cn, (cn) + 1, #cls "::" #cls, prog, true, true, base, baseName, nullptr,  \
            nullptr                                                                                                    \
    }

struct RqlClassList {
    const RqlClassDesc* classes;
    int count;
};

RqlClassList Rql_ExportClasses();
RqlClassList Rql_AiClasses();
RqlClassList Rql_AsClasses();
RqlClassList Rql_AssocAttrClasses();
RqlClassList Rql_DgClasses();
RqlClassList Rql_EnvClasses();
RqlClassList Rql_NlClasses();
RqlClassList Rql_NlAppearanceClasses();
RqlClassList Rql_TtrepClasses();
RqlClassList Rql_PwfClasses();
RqlClassList Rql_TwfClasses();
RqlClassList Rql_PtClasses();
RqlClassList Rql_PrimClasses();
RqlClassList Rql_UaClasses();
RqlClassList Rql_VwClasses();

// Field positions of the main-road records, for the clients that read them.
enum : int {
    RQL_NRCURV_DIMENSION = 0,
    RQL_NRCURV_VERTEXDIM = 1,
    RQL_NRCURV_DEGREE = 2,
    RQL_NRCURV_RATIONAL = 4,
    RQL_NRCURV_VERTEXCOUNT = 11,
    RQL_NRCURV_KNOTCOUNT = 12,
    RQL_NRCURV_VERTICES = 16,
    RQL_NRCURV_KNOTS = 17,
    RQL_NRSURF_DIMENSION = 0,
    RQL_NRSURF_VERTEXDIM = 1,
    RQL_NRSURF_RATIONAL = 2,
    RQL_NRSURF_UDEGREE = 5,
    RQL_NRSURF_UVERTEXCOUNT = 11,
    RQL_NRSURF_UKNOTCOUNT = 12,
    RQL_NRSURF_UKNOTS = 13,
    RQL_NRSURF_VDEGREE = 14,
    RQL_NRSURF_VVERTEXCOUNT = 20,
    RQL_NRSURF_VKNOTCOUNT = 21,
    RQL_NRSURF_VKNOTS = 22,
    RQL_NRSURF_VERTICES = 23,
    RQL_PTPKG_TRANSFORM = 14,
    RQL_NLPKG_NODEKIND = 0,
    RQL_EXPORT_TRANSFORM = 14
};
