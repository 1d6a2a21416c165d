// Material and property library access and settings of the material and property editors.
#include "app/material_library_hooks.h"

#include <cstdio>

#include "app/library.h"
#include "app/preferences.h"
#include "entities/materials/matl_edit.h"
#include "entities/properties/prop_edit.h"
#include "entities/properties/prop_store.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"

namespace {

bool ReadMaterial(HWND owner, MaterialRecord* rec, MaterialFunctionRecord* func, int32_t* id) {
    int32_t carried = 0;
    if (!Lib_ReadEntry(owner, LIB_KIND_MATERIAL, rec, func, &carried, -1)) return false;
    *id = carried;
    return true;
}

bool WriteMaterial(const MaterialRecord* rec, const MaterialFunctionRecord* func) {
    return Lib_WriteEntry(LIB_KIND_MATERIAL, rec, func, 0);
}

// Library entries hold the neutral file's material block with every digit a double needs, so that
// an entry read back is the record that was saved.
constexpr int32_t LIBRARY_DIGITS = 17;
constexpr int32_t BLOCK_MATERIAL = 601, BLOCK_MATERIAL_OLD = 401;

// The entry's block read by read() in the library's neutral-file reading state, when its number
// is one of the two wanted.
template <typename Read>
bool ReadEntryBlock(int32_t want, int32_t alsoWant, Read read) {
    NeutralReadContext c{};
    c.running = 1;
    c.readAnalysis = 1;
    c.library = 1;
    c.fileVersion = LIB_VERSION;
    NeutralReadContext* previous = Neu_ReadState();
    Neu_SetReadState(&c);
    Neu_StartReading(nullptr);
    int32_t block = 0;
    bool ok = Neu_ReadBlockStart(&block, false) && (block == want || block == alsoWant);
    if (ok) {
        Neu_NextLine();
        ok = read();
    }
    Neu_SetReadState(previous);
    return ok;
}

// write() in the library's neutral-file writing state, every digit of a double kept.
template <typename Write>
bool WriteEntryBlock(Write write) {
    NeutralWriteContext c{};
    c.writeAnalysis = 1;
    c.targetVersion = LIB_VERSION;
    c.digits = LIBRARY_DIGITS;
    c.fieldWidth = LIBRARY_DIGITS + 7;
    NeutralWriteContext* previous = Neu_WriteState();
    Neu_SetWriteState(&c);
    write();
    Neu_FlushText();
    Neu_SetWriteState(previous);
    return true;
}

bool ReadMaterialBlock(void* record, void* companion, int32_t* value) {
    return ReadEntryBlock(BLOCK_MATERIAL, BLOCK_MATERIAL_OLD, [&] {
        return Neu_ReadMaterials(static_cast<MaterialRecord*>(record), static_cast<MaterialFunctionRecord*>(companion),
                                 value);
    });
}

void DescribeMaterial(const void* record, int32_t* subType, char* title, int32_t titleSize) {
    const MaterialRecord* m = static_cast<const MaterialRecord*>(record);
    *subType = m->matlType;
    std::snprintf(title, static_cast<size_t>(titleSize), "%.*s", static_cast<int>(sizeof m->title), m->title);
}

bool WriteMaterialBlock(const void* record, const void* companion, int32_t) {
    return WriteEntryBlock([&] {
        Neu_WriteMaterials(static_cast<const MaterialRecord*>(record),
                           static_cast<const MaterialFunctionRecord*>(companion));
    });
}

bool ReadProperty(HWND owner, int32_t type, PropertyRecord* rec, int32_t* id) {
    int32_t carried = 0;
    if (!Lib_ReadEntryOfType(owner, LIB_KIND_PROPERTY, rec, nullptr, &carried, -1, Prop_LinearType(type))) return false;
    *id = carried;
    return true;
}

bool WriteProperty(const PropertyRecord* rec) { return Lib_WriteEntry(LIB_KIND_PROPERTY, rec, nullptr, 0); }

constexpr int32_t BLOCK_PROPERTY = 402;

bool ReadPropertyBlock(void* record, void*, int32_t* value) {
    return ReadEntryBlock(BLOCK_PROPERTY, BLOCK_PROPERTY,
                          [&] { return Neu_ReadProperties(static_cast<PropertyRecord*>(record), value); });
}

// Entries are offered by type; a linear type accepts its parabolic twin.
void DescribeProperty(const void* record, int32_t* subType, char* title, int32_t titleSize) {
    const PropertyRecord* r = static_cast<const PropertyRecord*>(record);
    *subType = Prop_LinearType(r->propType & 0xFF);
    std::snprintf(title, static_cast<size_t>(titleSize), "%.*s", static_cast<int>(sizeof r->title), r->title);
}

bool WritePropertyBlock(const void* record, const void*, int32_t) {
    return WriteEntryBlock([&] { Neu_WriteProperties(static_cast<const PropertyRecord*>(record)); });
}

}  // namespace

void App_InstallMaterialLibraryHooks() {
    PropLibraryHooks props{ReadProperty, WriteProperty};
    Prop_SetLibraryHooks(&props);
    static const LibBlockFunctions propertyBlocks{ReadPropertyBlock, DescribeProperty, WritePropertyBlock};
    Lib_SetBlockFunctions(LIB_KIND_PROPERTY, &propertyBlocks);
    MatlLibraryHooks hooks{ReadMaterial, WriteMaterial};
    Matl_SetLibraryHooks(&hooks);
    static const LibBlockFunctions blocks{ReadMaterialBlock, DescribeMaterial, WriteMaterialBlock};
    Lib_SetBlockFunctions(LIB_KIND_MATERIAL, &blocks);
}

void App_PushMaterialSettings() {
    const PreferencesRecord& p = Pref_Record();
    MatlEditSettings& s = Matl_EditSettings();
    s.ThermOnly = p.ThermOnly;
    std::snprintf(s.MatlDefLib, sizeof s.MatlDefLib, "%s", p.MatlDefLib);
    Prop_EditSettings().ThermOnly = p.ThermOnly;
}
