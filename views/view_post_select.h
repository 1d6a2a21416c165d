// View Select's data check: whether a view's display, deformed and contour styles have the output
// data, functions and XY curves they need, with the message and the dialog hint for what is missing.
#pragma once
#include <cstdint>

struct ViewRecord;

enum : int32_t {
    VIEW_MSG_SELECT_OUTPUT = 27702,  // "You must Select Output Data for this Type of View."
    VIEW_MSG_SELECT_XY = 27703,      // "You must Select additional XY Data for this Type of View."
};

// The three hint texts of the View Select dialog.
enum : int32_t {
    VIEW_HINT_POST_DATA = 30002,  // "Push Deformed and Contour Data... to select Output."
    VIEW_HINT_XY_DATA = 30003,    // "Push XY Data... to select Output."
    VIEW_HINT_FUNCTION = 30004,   // "Push Model Data... to select Function."
};

struct ViewSelectCheck {
    bool ok;
    int32_t message;  // a VIEW_MSG_SELECT_* string; 0 when ok
    int32_t hint;     // a VIEW_HINT_* control; 0 when ok
};

// Checks the view as it would be stored (its styles and data fields); reads the model only.
ViewSelectCheck View_CheckSelect(const ViewRecord* view);
