// View records (DBT_VIEW, 22, main set, keyed by view ID): everything that decides how the model is
// shown in one graphics window. Bytes no field names are reserved: zero in a new view and copied
// unchanged whenever a record is read and written back.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

// Lays out the 1536-byte record that holds a view's complete display state, together with the
// style codes and array sizes it uses. Three independent codes near the front select the display,
// deformation and contour styles, and the remaining fields hold settings for them and for the
// window, light, XY plots, section planes and free bodies. Settings of one subject are not always
// adjacent, so look through the whole struct before adding or copying a group. The assertions at
// the end tie named fields to fixed offsets, because records are read and written back in this
// form.
constexpr int32_t DBT_VIEW_LAYER_LIST = 23;
// Sizes four parallel arrays, which take 90 * (1 + 2 + 1 + 1) = 450 bytes from 652 to 1101. It is
// part of the record layout: with 91 items item_color could no longer start at 742, and the fields
// behind it would move too.
constexpr int32_t VIEW_DRAW_ITEMS = 90;
// Sizes the three ID arrays from 156 to 263 and the factors at 520, so one more curve adds 16
// bytes to the record. With 10 curves perspective_distance would move from 264 to 156 + 3 * 40 =
// 276 and its assertion would fail.
constexpr int32_t VIEW_XY_CURVES = 9;

// The numbers are stored in records, so a new style needs an unused number, and renumbering would
// change what existing views show. Codes 6 to 10 are the XY plots, which lie together at the end
// of the range.
enum : int32_t {
    VIEW_STYLE_DRAW_MODEL = 0,
    VIEW_STYLE_FEATURES = 1,
    VIEW_STYLE_QUICK_HIDDEN = 2,
    VIEW_STYLE_FULL_HIDDEN = 3,
    VIEW_STYLE_FREE_EDGE = 4,
    VIEW_STYLE_FREE_FACE = 5,
    VIEW_STYLE_XY_VS_ID = 6,
    VIEW_STYLE_XY_VS_SET = 7,
    VIEW_STYLE_XY_VS_SET_VALUE = 8,
    VIEW_STYLE_XY_VS_POSITION = 9,
    VIEW_STYLE_XY_OF_FUNCTION = 10,
};

// The three style enums reuse the same small numbers: 4 is free edge as a display style, vector as
// a deform style and isosurface as a contour style. They are unscoped and convert silently to
// int32_t, so the compiler does not notice a code stored in the wrong style field.
enum : int32_t {
    DEFORM_STYLE_NONE = 0,
    DEFORM_STYLE_DEFORM = 1,
    DEFORM_STYLE_ANIMATE = 2,
    DEFORM_STYLE_ANIMATE_MULTISET = 3,
    DEFORM_STYLE_VECTOR = 4,
    DEFORM_STYLE_TRACE = 5,
};

// Zero means no contour, just as zero in the deform enum means no deformation, so a record whose
// style words are all zero draws the plain model.
enum : int32_t {
    CONTOUR_STYLE_NONE = 0,
    CONTOUR_STYLE_CONTOUR = 1,
    CONTOUR_STYLE_CRITERIA = 2,
    CONTOUR_STYLE_BEAM_DIAGRAM = 3,
    CONTOUR_STYLE_ISOSURFACE = 4,
    CONTOUR_STYLE_SECTION_CUT = 5,
    CONTOUR_STYLE_VECTOR = 6,
};

struct ViewRecord {
    static constexpr int32_t DB_TYPE = DBT_VIEW;
    char title[28];                            // 0
    int32_t display_style;                     // 28
    int32_t deform_style;                      // 32
    int32_t contour_style;                     // 36
    double rotation[3];                        // 40
    double center[3];                          // 64
    double scale;                              // 88
    double aspect_ratio;                       // 96
    float window_place[4];                     // 104
    uint8_t window_titlebar;                   // 120
    uint8_t reserved121;                       // 121
    int16_t window_border;                     // 122
    uint8_t background_solid;                  // 124
    uint8_t reserved125;                       // 125
    int16_t background_color;                  // 126
    int32_t constraint_set;                    // 128
    int32_t load_set;                          // 132
    int32_t group;                             // 136
    int32_t output_set;                        // 140
    int32_t anim_final_set;                    // 144
    int32_t deform_vector;                     // 148
    int32_t contour_vector;                    // 152
    // This array and the next two are parallel: index i in each belongs to the same curve, and
    // xy_curve_factor at 520 is the fourth of the group. Moving or clearing a curve means changing
    // all four.
    int32_t xy_output_set[VIEW_XY_CURVES];     // 156
    int32_t xy_vector[VIEW_XY_CURVES];         // 192
    int32_t xy_entity[VIEW_XY_CURVES];         // 228
    float perspective_distance;                // 264
    float stereo_separation;                   // 268
    float shrink_percent;                      // 272
    float curve_error;                         // 276
    // Unlike the other reserved gaps, this one is not needed for alignment, since a float could
    // start at 280. Without it the compiler would add nothing and ambient_percent would slide to
    // 280.
    uint8_t reserved280[4];                    // 280
    float ambient_percent;                     // 284
    float light_position[3];                   // 288
    float axes_x_percent;                      // 300
    float axes_y_percent;                      // 304
    float vector_label_top_percent;            // 308
    float deform_relative_percent;             // 312
    float deform_absolute_scale;               // 316
    int16_t anim_frames;                       // 320
    int16_t anim_delay;                        // 322
    // Fills 324 to 327 so that the doubles after it start at 328 = 8 * 41.
    uint8_t reserved324[4];                    // 324
    // Room for 12 levels, with values here and the matching numbers in the next array. Code that
    // loops up to contour_level_count must keep it between 0 and 12, since index 12 of the values
    // already lies in contour_level_numbers.
    double contour_level_values[12];           // 328
    int16_t contour_level_numbers[12];         // 424
    int16_t contour_level_count;               // 448
    int16_t contour_label_freq;                // 450
    int16_t legend_label_freq;                 // 452
    int16_t contour_key_colors[6];             // 454
    uint8_t reserved466[6];                    // 466
    double criteria_max;                       // 472
    double criteria_min;                       // 480
    double xy_x_min;                           // 488
    double xy_x_max;                           // 496
    double xy_y_min;                           // 504
    double xy_y_max;                           // 512
    float xy_curve_factor[VIEW_XY_CURVES];     // 520
    // The two titles together take 52 bytes, a multiple of 4, so xy_csys follows at 608 without a
    // gap. Neither length can change alone without moving what comes after it.
    char xy_title[26];                         // 556
    char xy_subtitle[26];                      // 582
    int32_t xy_csys;                           // 608
    uint8_t xy_position_axis;                  // 612
    uint8_t reserved613;                       // 613
    int16_t xy_x_tics;                         // 614
    int16_t xy_y_tics;                         // 616
    uint8_t reserved618[2];                    // 618
    float xy_plot_ranges[8];                   // 620
    uint8_t item_color_mode[VIEW_DRAW_ITEMS];  // 652
    // Two bytes per item, starting at 652 + 90 = 742. That is even but not a multiple of 4, so a
    // 4-byte colour would not fit here without padding, quite apart from doubling the array.
    int16_t item_color[VIEW_DRAW_ITEMS];       // 742
    uint8_t item_draw[VIEW_DRAW_ITEMS];        // 922
    uint8_t item_label_mode[VIEW_DRAW_ITEMS];  // 1012
    uint8_t reserved1102[2];                   // 1102
    int32_t anim_set_step;                     // 1104
    uint8_t surface_divisions;                 // 1108
    uint8_t reserved1109[3];                   // 1109
    int32_t hidden_style_drawn;                // 1112
    float load_vector_length;                  // 1116
    float other_vector_length;                 // 1120
    uint8_t reserved1124[4];                   // 1124
    // Same shape as center and scale at 64: three doubles and then one. The two parts describe one
    // position of the view, so save or restore them together.
    double saved_center[3];                    // 1128
    double saved_scale;                        // 1152
    uint8_t show_all_layers;                   // 1160
    uint8_t reserved1161[7];                   // 1161
    // Start of the plane series that section-cut records refer to by index: plane k passes through
    // origin + k * spacing * normal. With origin 0 0 0, normal 0 0 1 and spacing 2.5, plane 2 lies
    // at Z = 5. The distance between planes equals the spacing only while the normal has unit
    // length.
    double section_origin[3];                  // 1168
    double section_normal[3];                  // 1192
    double section_spacing;                    // 1216
    // Signed 16 bits, so at most 32767; a plane index below this count fits the unsigned 16-bit
    // plane field of SectionCutRecord.
    int16_t section_count;                     // 1224
    uint8_t section_contour_mode;              // 1226
    uint8_t reserved1227;                      // 1227
    int32_t function_id;                       // 1228
    // The number in the name is the byte offset, so the name holds only while the field stays in
    // this place.
    int32_t view_int_1232;                     // 1232
    uint8_t skip_deformation;                  // 1236
    uint8_t reserved1237[3];                   // 1237
    int32_t xy_first_set;                      // 1240
    int32_t xy_last_set;                       // 1244
    uint16_t trace_mode;                       // 1248
    uint8_t reserved1250[2];                   // 1250
    int32_t trace_id;                          // 1252
    uint8_t contour_vector_hide;               // 1256
    uint8_t reserved1257;                      // 1257
    int16_t contour_vector_type;               // 1258
    // The first of three ID triples, but the other two start at 1352, behind the light and
    // isosurface fields. They cannot be walked as one array of nine: index 3 from here would reach
    // contour_vector_axes.
    int32_t contour_vector1[3];                // 1260
    int32_t contour_vector_axes;               // 1272
    uint8_t reserved1276[4];                   // 1276
    double contour_vector_direction[3];        // 1280
    uint8_t render_mode;                       // 1304
    uint8_t reserved1305[3];                   // 1305
    float light_distance;                      // 1308
    float light_direction[3];                  // 1312
    int32_t contour_digits;                    // 1324
    int32_t legend_digits;                     // 1328
    uint8_t reserved1332[4];                   // 1332
    double isosurface_value;                   // 1336
    float load_vector_min_scale;               // 1344
    float curve_offset;                        // 1348
    int32_t contour_vector2[3];                // 1352
    int32_t contour_vector3[3];                // 1364
    int16_t contour_vector2_color;             // 1376
    int16_t contour_vector3_color;             // 1378
    // Seven bytes, with the reserved one after them making 8, so that freebody_group lands on
    // 1388. An eighth flag could take that byte without moving anything.
    uint8_t freebody_flags[7];                 // 1380
    uint8_t reserved1387;                      // 1387
    int32_t freebody_group;                    // 1388
    uint8_t freebody_options[12];              // 1392
    int32_t freebody_component_csys;           // 1404
    double freebody_min_magnitude;             // 1408
    double freebody_length_min;                // 1416
    double freebody_length_max;                // 1424
    double freebody_interface_point[3];        // 1432
    int16_t freebody_total_color;              // 1456
    uint8_t reserved1458[2];                   // 1458
    // Kept far from contour_vector at 152, so code that renumbers or clears output vectors has to
    // visit both places, as well as the triples at 1260, 1352 and 1364.
    int32_t second_contour_vector;             // 1460
    uint8_t contour_break_flags[6];            // 1464
    uint8_t reserved1470[2];                   // 1470
    double contour_break_angle;                // 1472
    // One byte and seven reserved ones bring the centre to 1488 = 8 * 186. The centre and axis
    // occupy their space whatever the flag holds.
    uint8_t use_rotation_center;               // 1480
    uint8_t reserved1481[7];                   // 1481
    double rotation_center[3];                 // 1488
    double rotation_axis[3];                   // 1512
};

// The last field ends at 1512 + 24 = 1536, a multiple of 8, so there is no tail padding. The size
// alone would not reveal two swapped fields, which is why offsets are checked one by one. A change
// of type at equal size, such as float to int32_t, passes all these checks.
static_assert(sizeof(ViewRecord) == 1536);
static_assert(offsetof(ViewRecord, title) == 0);
static_assert(offsetof(ViewRecord, display_style) == 28);
static_assert(offsetof(ViewRecord, deform_style) == 32);
static_assert(offsetof(ViewRecord, contour_style) == 36);
static_assert(offsetof(ViewRecord, rotation) == 40);
static_assert(offsetof(ViewRecord, center) == 64);
static_assert(offsetof(ViewRecord, scale) == 88);
static_assert(offsetof(ViewRecord, aspect_ratio) == 96);
static_assert(offsetof(ViewRecord, window_place) == 104);
static_assert(offsetof(ViewRecord, window_titlebar) == 120);
static_assert(offsetof(ViewRecord, window_border) == 122);
static_assert(offsetof(ViewRecord, background_solid) == 124);
static_assert(offsetof(ViewRecord, background_color) == 126);
static_assert(offsetof(ViewRecord, constraint_set) == 128);
static_assert(offsetof(ViewRecord, load_set) == 132);
static_assert(offsetof(ViewRecord, group) == 136);
static_assert(offsetof(ViewRecord, output_set) == 140);
static_assert(offsetof(ViewRecord, anim_final_set) == 144);
static_assert(offsetof(ViewRecord, deform_vector) == 148);
static_assert(offsetof(ViewRecord, contour_vector) == 152);
static_assert(offsetof(ViewRecord, xy_output_set) == 156);
static_assert(offsetof(ViewRecord, xy_vector) == 192);
static_assert(offsetof(ViewRecord, xy_entity) == 228);
static_assert(offsetof(ViewRecord, perspective_distance) == 264);
static_assert(offsetof(ViewRecord, stereo_separation) == 268);
static_assert(offsetof(ViewRecord, shrink_percent) == 272);
static_assert(offsetof(ViewRecord, curve_error) == 276);
// Checked by name because this gap is not alignment padding, so its removal would shift the fields
// behind it.
static_assert(offsetof(ViewRecord, reserved280) == 280);
static_assert(offsetof(ViewRecord, ambient_percent) == 284);
static_assert(offsetof(ViewRecord, light_position) == 288);
static_assert(offsetof(ViewRecord, axes_x_percent) == 300);
static_assert(offsetof(ViewRecord, axes_y_percent) == 304);
static_assert(offsetof(ViewRecord, vector_label_top_percent) == 308);
static_assert(offsetof(ViewRecord, deform_relative_percent) == 312);
static_assert(offsetof(ViewRecord, deform_absolute_scale) == 316);
static_assert(offsetof(ViewRecord, anim_frames) == 320);
static_assert(offsetof(ViewRecord, anim_delay) == 322);
static_assert(offsetof(ViewRecord, contour_level_values) == 328);
static_assert(offsetof(ViewRecord, contour_level_numbers) == 424);
static_assert(offsetof(ViewRecord, contour_level_count) == 448);
static_assert(offsetof(ViewRecord, contour_label_freq) == 450);
static_assert(offsetof(ViewRecord, legend_label_freq) == 452);
static_assert(offsetof(ViewRecord, contour_key_colors) == 454);
// Swapping criteria_max and criteria_min would leave the size at 1536 and both fields aligned;
// only this line and the next would fail.
static_assert(offsetof(ViewRecord, criteria_max) == 472);
static_assert(offsetof(ViewRecord, criteria_min) == 480);
static_assert(offsetof(ViewRecord, xy_x_min) == 488);
static_assert(offsetof(ViewRecord, xy_x_max) == 496);
static_assert(offsetof(ViewRecord, xy_y_min) == 504);
static_assert(offsetof(ViewRecord, xy_y_max) == 512);
static_assert(offsetof(ViewRecord, xy_curve_factor) == 520);
static_assert(offsetof(ViewRecord, xy_title) == 556);
static_assert(offsetof(ViewRecord, xy_subtitle) == 582);
static_assert(offsetof(ViewRecord, xy_csys) == 608);
static_assert(offsetof(ViewRecord, xy_position_axis) == 612);
static_assert(offsetof(ViewRecord, xy_x_tics) == 614);
static_assert(offsetof(ViewRecord, xy_y_tics) == 616);
static_assert(offsetof(ViewRecord, reserved618) == 618);
static_assert(offsetof(ViewRecord, xy_plot_ranges) == 620);
static_assert(offsetof(ViewRecord, item_color_mode) == 652);
static_assert(offsetof(ViewRecord, item_color) == 742);
static_assert(offsetof(ViewRecord, item_draw) == 922);
static_assert(offsetof(ViewRecord, item_label_mode) == 1012);
// Also guards the item arrays as a group: 652 + 450 = 1102, plus two reserved bytes, gives 1104.
static_assert(offsetof(ViewRecord, anim_set_step) == 1104);
static_assert(offsetof(ViewRecord, surface_divisions) == 1108);
static_assert(offsetof(ViewRecord, hidden_style_drawn) == 1112);
static_assert(offsetof(ViewRecord, load_vector_length) == 1116);
static_assert(offsetof(ViewRecord, other_vector_length) == 1120);
static_assert(offsetof(ViewRecord, saved_center) == 1128);
static_assert(offsetof(ViewRecord, saved_scale) == 1152);
static_assert(offsetof(ViewRecord, show_all_layers) == 1160);
static_assert(offsetof(ViewRecord, section_origin) == 1168);
static_assert(offsetof(ViewRecord, section_normal) == 1192);
static_assert(offsetof(ViewRecord, section_spacing) == 1216);
static_assert(offsetof(ViewRecord, section_count) == 1224);
static_assert(offsetof(ViewRecord, section_contour_mode) == 1226);
static_assert(offsetof(ViewRecord, function_id) == 1228);
static_assert(offsetof(ViewRecord, view_int_1232) == 1232);
static_assert(offsetof(ViewRecord, skip_deformation) == 1236);
static_assert(offsetof(ViewRecord, xy_first_set) == 1240);
static_assert(offsetof(ViewRecord, xy_last_set) == 1244);
static_assert(offsetof(ViewRecord, trace_mode) == 1248);
static_assert(offsetof(ViewRecord, trace_id) == 1252);
static_assert(offsetof(ViewRecord, contour_vector_hide) == 1256);
static_assert(offsetof(ViewRecord, contour_vector_type) == 1258);
static_assert(offsetof(ViewRecord, contour_vector1) == 1260);
static_assert(offsetof(ViewRecord, contour_vector_axes) == 1272);
static_assert(offsetof(ViewRecord, contour_vector_direction) == 1280);
static_assert(offsetof(ViewRecord, render_mode) == 1304);
static_assert(offsetof(ViewRecord, light_distance) == 1308);
static_assert(offsetof(ViewRecord, light_direction) == 1312);
static_assert(offsetof(ViewRecord, contour_digits) == 1324);
static_assert(offsetof(ViewRecord, legend_digits) == 1328);
static_assert(offsetof(ViewRecord, isosurface_value) == 1336);
static_assert(offsetof(ViewRecord, load_vector_min_scale) == 1344);
static_assert(offsetof(ViewRecord, curve_offset) == 1348);
static_assert(offsetof(ViewRecord, contour_vector2) == 1352);
static_assert(offsetof(ViewRecord, contour_vector3) == 1364);
static_assert(offsetof(ViewRecord, contour_vector2_color) == 1376);
static_assert(offsetof(ViewRecord, contour_vector3_color) == 1378);
static_assert(offsetof(ViewRecord, freebody_flags) == 1380);
static_assert(offsetof(ViewRecord, freebody_group) == 1388);
static_assert(offsetof(ViewRecord, freebody_options) == 1392);
static_assert(offsetof(ViewRecord, freebody_component_csys) == 1404);
static_assert(offsetof(ViewRecord, freebody_min_magnitude) == 1408);
static_assert(offsetof(ViewRecord, freebody_length_min) == 1416);
static_assert(offsetof(ViewRecord, freebody_length_max) == 1424);
static_assert(offsetof(ViewRecord, freebody_interface_point) == 1432);
static_assert(offsetof(ViewRecord, freebody_total_color) == 1456);
static_assert(offsetof(ViewRecord, second_contour_vector) == 1460);
static_assert(offsetof(ViewRecord, contour_break_flags) == 1464);
static_assert(offsetof(ViewRecord, contour_break_angle) == 1472);
static_assert(offsetof(ViewRecord, use_rotation_center) == 1480);
static_assert(offsetof(ViewRecord, rotation_center) == 1488);
// Most reserved gaps have no line of their own; the assertion on the field after each gap fixes
// where it ends. When adding a field in a gap, shrink the reserved array by the same number of
// bytes, so that the later offsets hold, and add a line for the new field.
static_assert(offsetof(ViewRecord, rotation_axis) == 1512);
