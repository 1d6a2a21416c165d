// The messages several subsystems print: each number used by more than one
// subsystem is named here once, and every user includes this header.
#pragma once
#include <cstdint>

constexpr int32_t MSG_NO_SCROLL_BUFFER_FILE = 10001;
constexpr int32_t MSG_DB_WRITE_FAILED = 10003;
constexpr int32_t MSG_CANNOT_OPEN_FILE = 10004;
constexpr int32_t MSG_FILE_READ_ERROR = 10010;
constexpr int32_t MSG_FILE_WRITE_ERROR = 10011;
constexpr int32_t MSG_ALREADY_EXISTS = 10012;
constexpr int32_t MSG_DOES_NOT_EXIST = 10013;
constexpr int32_t MSG_REAL_RANGE = 10014;
constexpr int32_t MSG_BAD_VARIABLE = 10020;
constexpr int32_t MSG_CASE_WRITE_FAILED = 10024;
constexpr int32_t MSG_INVALID_VARIABLE = 10028;
constexpr int32_t MSG_ENTITY_CREATED = 10029;
constexpr int32_t MSG_NO_DIALOG = 10030;
constexpr int32_t MSG_INT_RANGE = 10031;
constexpr int32_t MSG_LOCATIONS_COINCIDENT = 10033;
constexpr int32_t MSG_RANGE_STOP = 10034;
constexpr int32_t MSG_COUNT_SELECTED = 10037;
constexpr int32_t MSG_READING = 10066;
constexpr int32_t MSG_MISSING_REFERENCED = 10072;
constexpr int32_t MSG_NO_ORIENTATION = 10077;
constexpr int32_t MSG_ERRORS_OCCURRED = 10088;
constexpr int32_t MSG_NO_COINCIDENT_FOUND = 10152;
constexpr int32_t MSG_CREATING = 10157;
constexpr int32_t MSG_LINE_PROP_TYPE = 10193;
constexpr int32_t MSG_BLANK_FIELD = 10197;
constexpr int32_t MSG_NO_PRINTER = 10202;
constexpr int32_t MSG_ZERO_VALUE = 10210;
constexpr int32_t MSG_NO_FACE = 10214;
constexpr int32_t MSG_COUNT_CREATED = 10227;
constexpr int32_t MSG_WORKING = 10228;
constexpr int32_t MSG_SELECT_OPTION = 10230;
constexpr int32_t MSG_UNTITLED_ENTITY = 10237;
constexpr int32_t MSG_NOT_VALID_FILE = 10274;
constexpr int32_t MSG_LINE_TRUNCATED = 10348;
constexpr int32_t MSG_ELEMENT_TEMPERATURES_UNSUPPORTED =
    10350;  // "Elemental Temperatures not supported by Translator."
constexpr int32_t MSG_ZERO_LINE = 10382;
constexpr int32_t MSG_MERGING = 10493;
constexpr int32_t MSG_SYSTEM_TEXT = 10494;
constexpr int32_t MSG_SAME_TWICE = 10793;
constexpr int32_t MSG_OUTPUT_FOR_NONEXISTENT = 10285;  // "Skipping Output for Nonexistent %s %ld."
constexpr int32_t MSG_MULTIPLE_STRESS_FREE_TEMPS =
    10110;  // "Elements have Multiple Stress Free Temp. Temperatures are Invalid."
constexpr int32_t MSG_INTERPOLATION_AS_RIGID =
    10876;  // "Interpolation Element %ld not supported by Translator. Written as Rigid."
constexpr int32_t MSG_INCLUDES_TOO_DEEP = 10937;
constexpr int32_t MSG_MISSING_ENTRY = 10948;
constexpr int32_t MSG_REPEATED_NODE = 11061;
constexpr int32_t MSG_NO_FOLDER_ACCESS = 11263;
constexpr int32_t MSG_OVERWRITE = 15030;
constexpr int32_t MSG_ASK_CANCEL = 15070;
constexpr int32_t MSG_ENTITY_HEADER = 20046;
constexpr int32_t MSG_UNTITLED = 20110;
constexpr int32_t MSG_PLAIN_TEXT = 20210;
