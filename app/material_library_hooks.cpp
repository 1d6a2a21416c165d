// Material library access and settings of the material editor.
#include "app/material_library_hooks.h"

#include <cstdio>

#include "app/library.h"
#include "app/preferences.h"
#include "entities/materials/matl_edit.h"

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

}  // namespace

void App_InstallMaterialLibraryHooks() {
    MatlLibraryHooks hooks{ReadMaterial, WriteMaterial};
    Matl_SetLibraryHooks(&hooks);
}

void App_PushMaterialSettings() {
    const PreferencesRecord& p = Pref_Record();
    MatlEditSettings& s = Matl_EditSettings();
    s.ThermOnly = p.ThermOnly;
    std::snprintf(s.MatlDefLib, sizeof s.MatlDefLib, "%s", p.MatlDefLib);
}
