// View Show: entities of one kind painted over the present picture of the views, in their own or
// the show colour and optionally labelled, without changing any view; also the preview of the
// entity selection dialog. Owns the show settings kept for the run.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t VIEW_SHOW_KINDS = 7;  // Coord Sys, Point, Curve, Surface, Solid / Volume, Node, Element

struct ViewShowSettings {
    int16_t kind;        // 0..6
    int32_t colorMode;   // 0 the entities' colours, 1 the show colour
    int16_t color;       // colour word, 0 to 30588
    int32_t eraseFirst;  // erase the window before painting
    uint8_t labelWithId;
};
ViewShowSettings* View_ShowSettings();
void View_ShowSettingsReset();
// The kind of an entity type; -1 for a type that is none of the seven.
int32_t View_ShowKindOfType(int32_t entityType);
// With 0, 0: the View Show dialog (219), then the selection of the kind's entities, then the
// paint. With an entity type and a DBT_ID_BITS list: shows that list's members at once (the list
// stays the caller's); false when the type is none of the seven kinds.
bool View_ShowDialog(HWND parent, int32_t entityType, int32_t list);
