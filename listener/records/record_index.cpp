// Index of every record class of the library by class number.
#include <vector>

#include "listener/records/record_defs.h"

namespace {

// Flattens the class tables of the record families into one vector of pointers, filled on the
// first call, and answers count, position and class-number queries from it. The pointers lead into
// the families' own arrays, so those must stay alive and in place. A position follows the family
// order listed here, then the row order.
const std::vector<const RqlClassDesc*>& All()
{
    static const std::vector<const RqlClassDesc*> all = [] {
        std::vector<const RqlClassDesc*> v;
        RqlClassList (*families[])() = {Rql_ExportClasses, Rql_AiClasses,  Rql_AsClasses,  Rql_AssocAttrClasses,
                                        Rql_DgClasses,     Rql_EnvClasses, Rql_NlClasses,  Rql_NlAppearanceClasses,
                                        Rql_TtrepClasses,  Rql_PwfClasses, Rql_TwfClasses, Rql_PtClasses,
                                        Rql_PrimClasses,   Rql_UaClasses,  Rql_VwClasses};
        for (auto f : families) {
            RqlClassList l = f();
            for (int i = 0; i < l.count; ++i) v.push_back(&l.classes[i]);
        }
        return v;
    }();
    return all;
}

}  // namespace

int Rql_ClassCount() { return static_cast<int>(All().size()); }

const RqlClassDesc* Rql_ClassAt(int i) { return i >= 0 && i < Rql_ClassCount() ? All()[i] : nullptr; }

const RqlClassDesc* Rql_FindClass(int classNo)
{
    if (classNo < 0) return nullptr;
    // A linear scan: if two rows shared a number, the one from the earlier family would be found.
    for (const RqlClassDesc* d : All())
        if (d->classNo == classNo) return d;
    return nullptr;
}
