// Fuzz target: a library file's text through the header check of every kind, the entry scan with
// and without a type filter (properties by compatible type), the list rows' numbers, the search
// and the text left after deleting an entry (which must never grow).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string first = text.substr(0, text.find('\n'));
    for (int32_t kind : {LIB_KIND_PALETTE, LIB_KIND_CONVERSION, LIB_KIND_MATERIAL, LIB_KIND_FUNCTION})
        (void)Lib_HeaderMatches(first.c_str(), kind);
    for (int32_t kind : {LIB_KIND_MATERIAL, LIB_KIND_PROPERTY})
        for (int32_t filter : {LIB_NO_FILTER, 0, 2, 17}) {
            const std::vector<std::string> rows = Lib_EntryRows(text, filter, kind);
            int32_t expected = 0;
            for (const std::string& row : rows)
                if (Lib_RowEntryNumber(row) != expected++) std::abort();
            (void)Lib_SearchRows(rows, first.substr(0, 8).c_str());
        }
    for (int32_t entry : {0, 1, 7})
        if (Lib_TextWithoutEntry(text, entry).size() > text.size()) std::abort();
    return 0;
}
