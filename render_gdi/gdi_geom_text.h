// Text entities in a view: at a model point or at a place in the window, with justification,
// border and a pointer with its leader and arrow.
#pragma once
#include <cstdint>

struct ViewDrawState;

bool Gdi_DrawTextEntity(ViewDrawState* ds, int32_t textId, int32_t extra);
