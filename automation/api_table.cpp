// The signature table of the script functions: every name with its arguments and result. It
// drives name resolution, argument checks and the generated header of declarations.
#include "automation/api_table.h"

namespace {

const ApiArg A0[] = {{"free", AK_LONG, 1, API_IN},
                     {"type", AK_LONG, 1, API_IN},
                     {"mode", AK_LONG, 1, API_IN},
                     {"id", AK_LONG, 1, API_IN}};
const ApiArg A1[] = {{"type", AK_LONG, 1, API_IN}, {"id", AK_LONG, 1, API_IN}};
const ApiArg A2[] = {{"id", AK_LONG, 1, API_IN}, {"xyz", AK_FLOAT_REF, 3, API_OUT}};
const ApiArg A3[] = {{"id", AK_LONG, 1, API_IN}, {"data", AK_FLOAT_REF, 9, API_OUT}};
const ApiArg A4[] = {{"id", AK_LONG, 1, API_IN}, {"data", AK_FLOAT_REF, 9, API_OUT}};
const ApiArg A5[] = {{"id", AK_LONG, 1, API_IN}, {"data", AK_FLOAT_REF, 9, API_OUT}};
const ApiArg A6[] = {{"id", AK_LONG, 1, API_IN}, {"data", AK_FLOAT_REF, 27, API_OUT}};
const ApiArg A7[] = {{"type", AK_LONG, 1, API_IN},
                     {"kind", AK_LONG, 1, API_IN},
                     {"id", AK_LONG, 1, API_IN},
                     {"set", AK_LONG, 1, API_IN},
                     {"values", AK_RECORD, 8, API_OUT},
                     {"ignored", AK_LONG, 1, API_IN},
                     {"variation", AK_LONG_REF, 16, API_OUT}};
const ApiArg A8[] = {{"type", AK_LONG, 1, API_IN},
                     {"id", AK_LONG, 1, API_IN},
                     {"set", AK_LONG, 1, API_IN},
                     {"dof", AK_FLOAT_REF, 6, API_OUT}};
const ApiArg A9[] = {{"id", AK_LONG, 1, API_IN}, {"data", AK_FLOAT_REF, 2, API_OUT}};
const ApiArg A10[] = {{"type", AK_LONG, 1, API_IN}, {"id", AK_LONG, 1, API_IN}, {"title", AK_TEXT_OUT, 1, API_OUT}};
const ApiArg A11[] = {{"id", AK_LONG, 1, API_IN}, {"xyz", AK_FLOAT_REF, 3, API_IN}};
const ApiArg A12[] = {{"id", AK_LONG, 1, API_IN}, {"data", AK_FLOAT_REF, 7, API_IN}};
const ApiArg A13[] = {{"id", AK_LONG, 1, API_IN}, {"data", AK_FLOAT_REF, 7, API_IN}};
const ApiArg A14[] = {{"id", AK_LONG, 1, API_IN}, {"data", AK_FLOAT_REF, 9, API_IN}};
const ApiArg A15[] = {{"id", AK_LONG, 1, API_IN}, {"data", AK_FLOAT_REF, 23, API_IN}};
const ApiArg A17[] = {{"path", AK_TEXT, 1, API_IN}};
const ApiArg A20[] = {{"path", AK_TEXT, 1, API_IN}};
const ApiArg A21[] = {{"path", AK_TEXT, 1, API_IN}};
const ApiArg A22[] = {{"path", AK_TEXT, 1, API_IN}, {"dialect", AK_LONG, 1, API_IN}};
const ApiArg A23[] = {{"path", AK_TEXT, 1, API_IN}, {"dialect", AK_LONG, 1, API_IN}};
const ApiArg A24[] = {{"dialect", AK_LONG, 1, API_IN}, {"atype", AK_LONG, 1, API_IN}};
const ApiArg A25[] = {{"path", AK_TEXT, 1, API_IN}};
const ApiArg A26[] = {{"path", AK_TEXT, 1, API_IN}};
const ApiArg A27[] = {{"atype", AK_LONG, 1, API_IN}};
const ApiArg A28[] = {{"atype", AK_LONG, 1, API_IN}};
const ApiArg A29[] = {{"path", AK_TEXT, 1, API_IN}};
const ApiArg A30[] = {{"path", AK_TEXT, 1, API_IN}};
const ApiArg A31[] = {{"atype", AK_LONG, 1, API_IN}};
const ApiArg A32[] = {{"atype", AK_LONG, 1, API_IN}};
const ApiArg A33[] = {{"path", AK_TEXT, 1, API_IN}};
const ApiArg A34[] = {{"path", AK_TEXT, 1, API_IN}};
const ApiArg A35[] = {{"program", AK_TEXT, 1, API_IN}, {"command_line", AK_TEXT, 1, API_IN}};
const ApiArg A36[] = {{"path", AK_TEXT_OUT, 1, API_OUT}};
const ApiArg A37[] = {{"path", AK_TEXT, 1, API_IN}, {"kind", AK_LONG, 1, API_IN}};
const ApiArg A38[] = {{"path", AK_TEXT, 1, API_IN}};
const ApiArg A39[] = {{"path", AK_TEXT, 1, API_IN}};
const ApiArg A42[] = {{"list", AK_LONG, 1, API_IN}};
const ApiArg A43[] = {{"list", AK_LONG, 1, API_IN}, {"id", AK_LONG, 1, API_IN}};
const ApiArg A44[] = {{"list", AK_LONG, 1, API_IN}, {"id", AK_LONG, 1, API_IN}};
const ApiArg A45[] = {{"list", AK_LONG, 1, API_IN}, {"id", AK_LONG, 1, API_IN}};
const ApiArg A46[] = {{"list", AK_LONG, 1, API_IN}, {"id", AK_LONG, 1, API_IN}};
const ApiArg A47[] = {{"list", AK_LONG, 1, API_IN}};
const ApiArg A48[] = {{"list", AK_LONG, 1, API_IN},
                      {"target", AK_LONG, 1, API_IN},
                      {"id", AK_LONG, 1, API_IN},
                      {"source", AK_LONG, 1, API_IN}};
const ApiArg A49[] = {{"list", AK_LONG, 1, API_IN},
                      {"target", AK_LONG, 1, API_IN},
                      {"sources", AK_LONG, 1, API_IN},
                      {"source", AK_LONG, 1, API_IN}};
const ApiArg A50[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}};
const ApiArg A51[] = {{"type", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}};
const ApiArg A52[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}};
const ApiArg A53[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"group", AK_LONG, 1, API_IN}};
const ApiArg A54[] = {{"node", AK_LONG, 1, API_IN}, {"surface", AK_LONG_REF, 1, API_OUT}};
const ApiArg A55[] = {{"node", AK_LONG, 1, API_IN}, {"curve", AK_LONG_REF, 1, API_OUT}};
const ApiArg A56[] = {{"node", AK_LONG, 1, API_IN}, {"point", AK_LONG_REF, 1, API_OUT}};
const ApiArg A57[] = {{"type", AK_LONG, 1, API_IN}};
const ApiArg A58[] = {{"type", AK_LONG, 1, API_IN}};
const ApiArg A59[] = {{"type", AK_LONG, 1, API_IN}};
const ApiArg A60[] = {{"type", AK_LONG, 1, API_IN}};
const ApiArg A61[] = {{"type", AK_LONG, 1, API_IN}};
const ApiArg A62[] = {{"line", AK_TEXT, 1, API_IN}};
const ApiArg A63[] = {{"field", AK_LONG, 1, API_IN}, {"value", AK_LONG_REF, 1, API_OUT}};
const ApiArg A64[] = {{"field", AK_LONG, 1, API_IN}, {"value", AK_DOUBLE_REF, 1, API_OUT}};
const ApiArg A65[] = {{"text", AK_TEXT, 1, API_IN}, {"append", AK_LONG, 1, API_IN}};
const ApiArg A66[] = {{"notes", AK_TEXT_OUT, 1, API_OUT}};
const ApiArg A67[] = {{"set", AK_LONG, 1, API_IN},
                      {"atype", AK_LONG_REF, 1, API_OUT},
                      {"program", AK_LONG_REF, 1, API_OUT},
                      {"value", AK_DOUBLE_REF, 1, API_OUT},
                      {"title", AK_TEXT_OUT, 1, API_OUT}};
const ApiArg A68[] = {{"set", AK_LONG, 1, API_IN},
                      {"vector", AK_LONG, 1, API_IN},
                      {"otype", AK_LONG_REF, 1, API_OUT},
                      {"kind", AK_LONG_REF, 1, API_OUT},
                      {"title", AK_TEXT_OUT, 1, API_OUT}};
const ApiArg A69[] = {{"set", AK_LONG, 1, API_IN}, {"vector", AK_LONG, 1, API_IN}, {"flag", AK_LONG_REF, 1, API_OUT}};
const ApiArg A70[] = {{"set", AK_LONG, 1, API_IN}, {"vector", AK_LONG, 1, API_IN}, {"flag", AK_LONG_REF, 1, API_OUT}};
const ApiArg A71[] = {{"set", AK_LONG, 1, API_IN}, {"vector", AK_LONG, 1, API_IN}, {"flag", AK_LONG_REF, 1, API_OUT}};
const ApiArg A72[] = {{"set", AK_LONG, 1, API_IN},           {"vector", AK_LONG, 1, API_IN},
                      {"absmax", AK_DOUBLE_REF, 1, API_OUT}, {"max", AK_DOUBLE_REF, 1, API_OUT},
                      {"min", AK_DOUBLE_REF, 1, API_OUT},    {"maxid", AK_LONG_REF, 1, API_OUT},
                      {"minid", AK_LONG_REF, 1, API_OUT}};
const ApiArg A73[] = {{"set", AK_LONG, 1, API_IN},
                      {"vector", AK_LONG, 1, API_IN},
                      {"index", AK_LONG, 1, API_IN},
                      {"component", AK_LONG_REF, 1, API_OUT}};
const ApiArg A74[] = {{"set", AK_LONG, 1, API_IN},
                      {"vector", AK_LONG, 1, API_IN},
                      {"id", AK_LONG, 1, API_IN},
                      {"value", AK_DOUBLE_REF, 1, API_OUT}};
const ApiArg A75[] = {{"set", AK_LONG, 1, API_IN},
                      {"atype", AK_LONG_REF, 1, API_IN},
                      {"program", AK_LONG_REF, 1, API_IN},
                      {"value", AK_DOUBLE_REF, 1, API_IN},
                      {"title", AK_TEXT, 1, API_IN}};
const ApiArg A76[] = {{"set", AK_LONG, 1, API_IN},
                      {"vector", AK_LONG, 1, API_IN},
                      {"otype", AK_LONG, 1, API_IN},
                      {"kind", AK_LONG, 1, API_IN},
                      {"title", AK_TEXT, 1, API_IN}};
const ApiArg A77[] = {{"set", AK_LONG, 1, API_IN}, {"vector", AK_LONG, 1, API_IN}, {"flag", AK_LONG, 1, API_IN}};
const ApiArg A78[] = {{"set", AK_LONG, 1, API_IN}, {"vector", AK_LONG, 1, API_IN}, {"flag", AK_LONG, 1, API_IN}};
const ApiArg A79[] = {{"set", AK_LONG, 1, API_IN}, {"vector", AK_LONG, 1, API_IN}, {"flag", AK_LONG, 1, API_IN}};
const ApiArg A80[] = {{"set", AK_LONG, 1, API_IN},
                      {"vector", AK_LONG, 1, API_IN},
                      {"index", AK_LONG, 1, API_IN},
                      {"component", AK_LONG, 1, API_IN}};
const ApiArg A81[] = {{"set", AK_LONG, 1, API_IN},
                      {"vector", AK_LONG, 1, API_IN},
                      {"id", AK_LONG, 1, API_IN},
                      {"value", AK_DOUBLE, 1, API_IN}};
const ApiArg A82[] = {{"set", AK_LONG, 1, API_IN},
                      {"vector", AK_LONG, 1, API_IN},
                      {"group", AK_LONG, 1, API_IN},
                      {"method", AK_LONG, 1, API_IN},
                      {"newvector", AK_LONG_REF, 1, API_OUT}};
const ApiArg A83[] = {{"set", AK_LONG, 1, API_IN},
                      {"vector", AK_LONG, 1, API_IN},
                      {"group", AK_LONG, 1, API_IN},
                      {"method", AK_LONG, 1, API_IN},
                      {"newvector", AK_LONG_REF, 1, API_OUT}};
const ApiArg A84[] = {{"set", AK_LONG, 1, API_IN}, {"vector", AK_LONG, 1, API_IN}};
const ApiArg A85[] = {{"set", AK_LONG, 1, API_IN},  {"vector", AK_LONG, 1, API_IN}, {"x", AK_LONG, 1, API_IN},
                      {"y", AK_LONG, 1, API_IN},    {"z", AK_LONG, 1, API_IN},      {"otype", AK_LONG, 1, API_IN},
                      {"kind", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}};
const ApiArg A86[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"radius", AK_DOUBLE, 1, API_IN},
                      {"start", AK_DOUBLE_REF, 3, API_IN},
                      {"end", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A87[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"center", AK_DOUBLE_REF, 3, API_IN},
                      {"start", AK_DOUBLE_REF, 3, API_IN},
                      {"end", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A88[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"angle", AK_DOUBLE, 1, API_IN},
                      {"start", AK_DOUBLE_REF, 3, API_IN},
                      {"end", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A89[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"angle", AK_DOUBLE, 1, API_IN},
                      {"center", AK_DOUBLE_REF, 3, API_IN},
                      {"start", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A90[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"chord", AK_DOUBLE, 1, API_IN},
                      {"center", AK_DOUBLE_REF, 3, API_IN},
                      {"start", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A91[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"start", AK_DOUBLE_REF, 3, API_IN},
                      {"mid", AK_DOUBLE_REF, 3, API_IN},
                      {"end", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A92[] = {
    {"w1", AK_LONG, 1, API_IN},  {"w2", AK_LONG, 1, API_IN},  {"w3", AK_LONG, 1, API_IN},  {"w4", AK_LONG, 1, API_IN},
    {"w5", AK_LONG, 1, API_IN},  {"w6", AK_LONG, 1, API_IN},  {"w7", AK_LONG, 1, API_IN},  {"w8", AK_LONG, 1, API_IN},
    {"w9", AK_LONG, 1, API_IN},  {"w10", AK_LONG, 1, API_IN}, {"w11", AK_LONG, 1, API_IN}, {"w12", AK_LONG, 1, API_IN},
    {"w13", AK_LONG, 1, API_IN}, {"w14", AK_LONG, 1, API_IN}, {"w15", AK_LONG, 1, API_IN}, {"w16", AK_LONG, 1, API_IN}};
const ApiArg A93[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"start", AK_DOUBLE_REF, 3, API_IN},
                      {"end", AK_DOUBLE_REF, 3, API_IN},
                      {"tangent", AK_DOUBLE_REF, 6, API_IN}};
const ApiArg A94[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"center", AK_DOUBLE_REF, 3, API_IN},
                      {"start", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A95[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"radius", AK_DOUBLE, 1, API_IN},
                      {"center", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A96[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"radius", AK_DOUBLE, 1, API_IN},
                      {"point1", AK_DOUBLE_REF, 3, API_IN},
                      {"point2", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A97[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"point1", AK_DOUBLE_REF, 3, API_IN},
                      {"point2", AK_DOUBLE_REF, 3, API_IN},
                      {"point3", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A98[] = {{"colour", AK_LONG, 1, API_IN},
                      {"layer", AK_LONG, 1, API_IN},
                      {"curve", AK_LONG, 1, API_IN},
                      {"center", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A99[] = {{"colour", AK_LONG, 1, API_IN},   {"layer", AK_LONG, 1, API_IN},
                      {"curve1", AK_LONG, 1, API_IN},   {"curve2", AK_LONG, 1, API_IN},
                      {"radius", AK_DOUBLE, 1, API_IN}, {"near", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A100[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"curve", AK_LONG, 1, API_IN},
                       {"radius", AK_DOUBLE, 1, API_IN}};
const ApiArg A101[] = {{"u", AK_DOUBLE, 1, API_IN}, {"v", AK_DOUBLE, 1, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A102[] = {
    {"curve1", AK_LONG, 1, API_IN}, {"curve2", AK_LONG, 1, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A103[] = {
    {"curve", AK_LONG, 1, API_IN}, {"near", AK_DOUBLE_REF, 3, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A104[] = {
    {"curve", AK_LONG, 1, API_IN}, {"percent", AK_FLOAT, 1, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A105[] = {{"curve", AK_LONG, 1, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A106[] = {{"curve", AK_LONG, 1, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A107[] = {
    {"surface", AK_LONG, 1, API_IN}, {"near", AK_DOUBLE_REF, 3, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A108[] = {{"surface", AK_LONG, 1, API_IN},
                       {"u", AK_DOUBLE, 1, API_IN},
                       {"v", AK_DOUBLE, 1, API_IN},
                       {"xyz", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A109[] = {
    {"curve", AK_LONG, 1, API_IN}, {"surface", AK_LONG, 1, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A110[] = {{"point", AK_LONG, 1, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A111[] = {{"node", AK_LONG, 1, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A112[] = {{"xyz", AK_DOUBLE_REF, 3, API_INOUT}, {"prompt", AK_TEXT, 1, API_IN}};
const ApiArg A113[] = {
    {"origin", AK_DOUBLE_REF, 3, API_IN}, {"xaxis", AK_DOUBLE_REF, 6, API_IN}, {"xyplane", AK_DOUBLE_REF, 6, API_IN}};
const ApiArg A114[] = {{"origin", AK_DOUBLE_REF, 3, API_IN},
                       {"xpoint", AK_DOUBLE_REF, 3, API_IN},
                       {"xypoint", AK_DOUBLE_REF, 3, API_IN},
                       {"kind", AK_LONG, 1, API_IN}};
const ApiArg A115[] = {{"csys", AK_LONG, 1, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_INOUT}};
const ApiArg A116[] = {{"csys", AK_LONG, 1, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_INOUT}};
const ApiArg A117[] = {
    {"fromcsys", AK_LONG, 1, API_IN}, {"tocsys", AK_LONG, 1, API_IN}, {"xyz", AK_DOUBLE_REF, 3, API_INOUT}};
const ApiArg A118[] = {{"xyz", AK_DOUBLE_REF, 3, API_IN}, {"wp", AK_DOUBLE_REF, 3, API_OUT}};
const ApiArg A119[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"x", AK_DOUBLE, 1, API_IN},
                       {"y", AK_DOUBLE, 1, API_IN},
                       {"z", AK_DOUBLE, 1, API_IN}};
const ApiArg A120[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"from", AK_DOUBLE_REF, 3, API_IN},
                       {"to", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A121[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"point1", AK_LONG, 1, API_IN},
                       {"point2", AK_LONG, 1, API_IN}};
const ApiArg A122[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"xyz", AK_DOUBLE_REF, 3, API_IN},
                       {"curve", AK_LONG, 1, API_IN}};
const ApiArg A123[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"distance", AK_DOUBLE, 1, API_IN},
                       {"curve", AK_LONG, 1, API_IN}};
const ApiArg A124[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"angle", AK_DOUBLE, 1, API_IN},
                       {"xyz", AK_DOUBLE_REF, 3, API_IN},
                       {"curve", AK_LONG, 1, API_IN}};
const ApiArg A125[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"base", AK_DOUBLE_REF, 6, API_IN},
                       {"distance", AK_DOUBLE, 1, API_IN},
                       {"curve", AK_LONG, 1, API_IN}};
const ApiArg A126[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"xyz", AK_DOUBLE_REF, 3, API_IN},
                       {"curve", AK_LONG, 1, API_IN},
                       {"side", AK_LONG, 1, API_IN}};
const ApiArg A127[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"curve1", AK_LONG, 1, API_IN},
                       {"curve2", AK_LONG, 1, API_IN},
                       {"near", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A128[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"angle", AK_DOUBLE, 1, API_IN},
                       {"xyz", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A129[] = {{"reserved1", AK_LONG, 1, API_IN},
                       {"reserved2", AK_LONG, 1, API_IN},
                       {"solid1", AK_LONG, 1, API_IN},
                       {"solid2", AK_LONG, 1, API_IN},
                       {"flag", AK_LONG, 1, API_IN}};
const ApiArg A130[] = {{"reserved1", AK_LONG, 1, API_IN},
                       {"reserved2", AK_LONG, 1, API_IN},
                       {"curve", AK_LONG, 1, API_IN},
                       {"solid", AK_LONG, 1, API_IN},
                       {"flag", AK_LONG, 1, API_IN}};
const ApiArg A131[] = {{"reserved1", AK_LONG, 1, API_IN},    {"reserved2", AK_LONG, 1, API_IN},
                       {"curve", AK_LONG, 1, API_IN},        {"solid", AK_LONG, 1, API_IN},
                       {"vector", AK_DOUBLE_REF, 6, API_IN}, {"flag", AK_LONG, 1, API_IN}};
const ApiArg A132[] = {{"reserved1", AK_LONG, 1, API_IN}, {"reserved2", AK_LONG, 1, API_IN},
                       {"surface", AK_LONG, 1, API_IN},   {"xyz", AK_DOUBLE_REF, 3, API_IN},
                       {"direction", AK_LONG, 1, API_IN}, {"flag", AK_LONG, 1, API_IN}};
const ApiArg A133[] = {{"w1", AK_LONG, 1, API_IN},
                       {"w2", AK_LONG, 1, API_IN},
                       {"w3", AK_LONG, 1, API_IN},
                       {"w4", AK_LONG, 1, API_IN},
                       {"w5", AK_LONG, 1, API_IN}};
const ApiArg A134[] = {{"curve", AK_LONG, 1, API_IN}};
const ApiArg A135[] = {{"xyz", AK_DOUBLE_REF, 3, API_IN}, {"project", AK_LONG, 1, API_IN}};
const ApiArg A136[] = {{"colour", AK_LONG, 1, API_IN}, {"layer", AK_LONG, 1, API_IN}, {"asis", AK_LONG, 1, API_IN}};
const ApiArg A137[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"vertex", AK_DOUBLE_REF, 3, API_IN},
                       {"focus", AK_DOUBLE_REF, 3, API_IN},
                       {"end", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A138[] = {{"colour", AK_LONG, 1, API_IN},       {"layer", AK_LONG, 1, API_IN},
                       {"centre", AK_DOUBLE_REF, 3, API_IN}, {"axis", AK_DOUBLE_REF, 6, API_IN},
                       {"radius1", AK_DOUBLE, 1, API_IN},    {"radius2", AK_DOUBLE, 1, API_IN}};
const ApiArg A139[] = {{"colour", AK_LONG, 1, API_IN},       {"layer", AK_LONG, 1, API_IN},
                       {"vertex", AK_DOUBLE_REF, 3, API_IN}, {"axis", AK_DOUBLE_REF, 6, API_IN},
                       {"end", AK_DOUBLE_REF, 3, API_IN},    {"a", AK_DOUBLE, 1, API_IN},
                       {"angle", AK_DOUBLE, 1, API_IN}};
const ApiArg A140[] = {{"colour", AK_LONG, 1, API_IN},  {"layer", AK_LONG, 1, API_IN},  {"curve1", AK_LONG, 1, API_IN},
                       {"end1", AK_LONG, 1, API_IN},    {"curve2", AK_LONG, 1, API_IN}, {"end2", AK_LONG, 1, API_IN},
                       {"factor", AK_DOUBLE, 1, API_IN}};
const ApiArg A141[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"start", AK_DOUBLE_REF, 6, API_IN},
                       {"end", AK_DOUBLE_REF, 7, API_IN}};
const ApiArg A142[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"curve", AK_LONG, 1, API_IN},
                       {"distance", AK_DOUBLE, 1, API_IN},
                       {"side", AK_LONG, 1, API_IN}};
const ApiArg A143[] = {{"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"curve1", AK_LONG, 1, API_IN},
                       {"curve2", AK_LONG, 1, API_IN}};
const ApiArg A144[] = {{"colour", AK_LONG, 1, API_IN},       {"layer", AK_LONG, 1, API_IN},
                       {"cubic", AK_DOUBLE_REF, 3, API_IN},  {"square", AK_DOUBLE_REF, 3, API_IN},
                       {"linear", AK_DOUBLE_REF, 3, API_IN}, {"constant", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A145[] = {{"free", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"mode", AK_LONG, 1, API_IN},
                       {"id", AK_LONG, 1, API_IN}};
const ApiArg A146[] = {{"list", AK_LONG, 1, API_IN}};
const ApiArg A147[] = {{"curve1", AK_LONG, 1, API_IN}, {"curve2", AK_LONG, 1, API_IN}};
const ApiArg A148[] = {{"list", AK_LONG, 1, API_IN}, {"vector", AK_DOUBLE_REF, 7, API_IN}};
const ApiArg A149[] = {
    {"list", AK_LONG, 1, API_IN}, {"axis", AK_DOUBLE_REF, 6, API_IN}, {"angle", AK_DOUBLE, 1, API_IN}};
const ApiArg A150[] = {{"profiles", AK_LONG, 1, API_IN}, {"path", AK_LONG, 1, API_IN}};
const ApiArg A151[] = {{"list", AK_LONG, 1, API_IN}};
const ApiArg A152[] = {{"list", AK_LONG, 1, API_IN}};
const ApiArg A153[] = {{"four", AK_LONG, 1, API_IN},
                       {"c1", AK_DOUBLE_REF, 3, API_IN},
                       {"c2", AK_DOUBLE_REF, 3, API_IN},
                       {"c3", AK_DOUBLE_REF, 3, API_IN},
                       {"c4", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A154[] = {{"surface", AK_LONG, 1, API_IN}, {"distance", AK_DOUBLE, 1, API_IN}};
const ApiArg A155[] = {{"surface", AK_LONG, 1, API_IN}};
const ApiArg A156[] = {{"list", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"kind", AK_LONG, 1, API_IN},
                       {"scale", AK_DOUBLE, 1, API_IN},
                       {"offset", AK_DOUBLE, 1, API_IN}};
const ApiArg A157[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"phase", AK_DOUBLE, 1, API_IN}};
const ApiArg A158[] = {{"list", AK_LONG, 1, API_IN},
                       {"div1", AK_LONG, 1, API_IN},
                       {"div2", AK_LONG, 1, API_IN},
                       {"quality", AK_DOUBLE, 1, API_IN}};
const ApiArg A159[] = {{"list", AK_LONG, 1, API_IN}, {"order", AK_LONG, 1, API_IN}};
const ApiArg A160[] = {{"list", AK_LONG, 1, API_IN}, {"at", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A161[] = {{"list", AK_LONG, 1, API_IN}, {"dof", AK_FLOAT_REF, 6, API_IN}};
const ApiArg A162[] = {{"list", AK_LONG, 1, API_IN}, {"matl", AK_LONG, 1, API_IN}};
const ApiArg A163[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"colour", AK_LONG, 1, API_IN}};
const ApiArg A164[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"layer", AK_LONG, 1, API_IN}};
const ApiArg A165[] = {{"boundary", AK_LONG, 1, API_IN}, {"use", AK_LONG, 1, API_IN}, {"surface", AK_LONG, 1, API_IN}};
const ApiArg A166[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"start", AK_LONG, 1, API_IN}};
const ApiArg A167[] = {{"first", AK_LONG, 1, API_IN}, {"second", AK_LONG, 1, API_IN}};
const ApiArg A168[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"vec", AK_DOUBLE_REF, 7, API_IN}};
const ApiArg A169[] = {{"list", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"axis", AK_DOUBLE_REF, 6, API_IN},
                       {"from", AK_DOUBLE_REF, 3, API_IN},
                       {"to", AK_DOUBLE_REF, 3, API_IN}};
const ApiArg A170[] = {{"list", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"axis", AK_DOUBLE_REF, 6, API_IN},
                       {"angle", AK_DOUBLE, 1, API_IN},
                       {"dist", AK_DOUBLE, 1, API_IN}};
const ApiArg A171[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"curve", AK_LONG, 1, API_IN}};
const ApiArg A172[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"surface", AK_LONG, 1, API_IN}};
const ApiArg A173[] = {{"list", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"factors", AK_DOUBLE_REF, 3, API_IN},
                       {"base", AK_DOUBLE_REF, 3, API_IN},
                       {"csys", AK_LONG, 1, API_IN}};
const ApiArg A174[] = {{"id", AK_LONG, 1, API_IN},      {"colour", AK_LONG, 1, API_IN},  {"layer", AK_LONG, 1, API_IN},
                       {"defcsys", AK_LONG, 1, API_IN}, {"outcsys", AK_LONG, 1, API_IN}, {"x", AK_DOUBLE, 1, API_IN},
                       {"y", AK_DOUBLE, 1, API_IN},     {"z", AK_DOUBLE, 1, API_IN}};
const ApiArg A175[] = {{"id", AK_LONG, 1, API_IN}, {"data", AK_FLOAT_REF, 27, API_IN}};
const ApiArg A176[] = {{"id", AK_LONG, 1, API_IN}, {"vec", AK_DOUBLE_REF, 7, API_IN}};
const ApiArg A177[] = {{"id", AK_LONG, 1, API_IN}};
const ApiArg A178[] = {{"id", AK_LONG, 1, API_IN}};
const ApiArg A179[] = {{"id", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"geom", AK_LONG, 1, API_IN}};
const ApiArg A180[] = {{"id", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"geom", AK_LONG, 1, API_IN}};
const ApiArg A181[] = {{"id", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}, {"colour", AK_LONG, 1, API_IN}};
const ApiArg A183[] = {{"id", AK_LONG, 1, API_IN},         {"title", AK_TEXT, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},       {"matl", AK_LONG, 1, API_IN},
                       {"colour", AK_LONG, 1, API_IN},     {"layer", AK_LONG, 1, API_IN},
                       {"flags", AK_FLOAT_REF, 4, API_IN}, {"values", AK_FLOAT_REF, 39, API_IN}};
const ApiArg A184[] = {{"id", AK_LONG, 1, API_IN},
                       {"ply", AK_LONG, 1, API_IN},
                       {"matl", AK_LONG, 1, API_IN},
                       {"thickness", AK_DOUBLE, 1, API_IN},
                       {"angle", AK_DOUBLE, 1, API_IN}};
const ApiArg A185[] = {{"id", AK_LONG, 1, API_IN},
                       {"ply", AK_LONG, 1, API_IN},
                       {"matl", AK_LONG_REF, 1, API_OUT},
                       {"thickness", AK_DOUBLE_REF, 1, API_OUT},
                       {"angle", AK_DOUBLE_REF, 1, API_OUT}};
const ApiArg A186[] = {
    {"id", AK_LONG, 1, API_IN},           {"title", AK_TEXT, 1, API_IN},     {"matl", AK_LONG, 1, API_IN},
    {"colour", AK_LONG, 1, API_IN},       {"layer", AK_LONG, 1, API_IN},     {"surface", AK_LONG, 1, API_IN},
    {"orient", AK_DOUBLE_REF, 6, API_IN}, {"sp1", AK_DOUBLE_REF, 2, API_IN}, {"sp2", AK_DOUBLE_REF, 2, API_IN},
    {"sp3", AK_DOUBLE_REF, 2, API_IN},    {"sp4", AK_DOUBLE_REF, 2, API_IN}, {"extra", AK_DOUBLE_REF, 2, API_IN}};
const ApiArg A187[] = {
    {"id", AK_LONG, 1, API_IN}, {"flags", AK_FLOAT_REF, 4, API_OUT}, {"values", AK_FLOAT_REF, 39, API_OUT}};
const ApiArg A188[] = {
    {"id", AK_LONG, 1, API_IN}, {"flags", AK_FLOAT_REF, 4, API_IN}, {"values", AK_FLOAT_REF, 39, API_IN}};
const ApiArg A189[] = {
    {"id", AK_LONG, 1, API_IN}, {"type", AK_LONG_REF, 1, API_OUT}, {"matl", AK_LONG_REF, 1, API_OUT}};
const ApiArg A190[] = {
    {"id", AK_LONG, 1, API_IN}, {"m1", AK_LONG, 1, API_IN}, {"m2", AK_LONG, 1, API_IN}, {"m3", AK_LONG, 1, API_IN}};
const ApiArg A191[] = {{"list", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN},   {"csys", AK_LONG, 1, API_IN},
                       {"axis", AK_LONG, 1, API_IN}, {"angle", AK_FLOAT, 1, API_IN}, {"vec", AK_DOUBLE_REF, 7, API_IN}};
const ApiArg A192[] = {{"list", AK_LONG, 1, API_IN}, {"prop", AK_LONG, 1, API_IN}};
const ApiArg A193[] = {{"list", AK_LONG, 1, API_IN}, {"prop", AK_LONG, 1, API_IN}, {"vec", AK_DOUBLE_REF, 7, API_IN}};
const ApiArg A194[] = {{"list", AK_LONG, 1, API_IN},
                       {"mode", AK_LONG, 1, API_IN},
                       {"node", AK_LONG, 1, API_IN},
                       {"vec", AK_DOUBLE_REF, 7, API_IN}};
const ApiArg A195[] = {{"list", AK_LONG, 1, API_IN},
                       {"mode", AK_LONG, 1, API_IN},
                       {"vecA", AK_DOUBLE_REF, 7, API_IN},
                       {"vecB", AK_DOUBLE_REF, 7, API_IN}};
const ApiArg A196[] = {{"list", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}, {"vec", AK_DOUBLE_REF, 7, API_IN}};
const ApiArg A197[] = {
    {"list", AK_LONG, 1, API_IN}, {"parabolic", AK_LONG, 1, API_IN}, {"midside", AK_LONG, 1, API_IN}};
const ApiArg A198[] = {{"list", AK_LONG, 1, API_IN}};
const ApiArg A199[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}};
const ApiArg A200[] = {{"id", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}};
const ApiArg A201[] = {
    {"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"vec", AK_DOUBLE_REF, 7, API_INOUT}};
const ApiArg A202[] = {{"list", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"centre", AK_DOUBLE_REF, 3, API_IN},
                       {"dist", AK_DOUBLE, 1, API_IN}};
const ApiArg A203[] = {{"list", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"axis", AK_DOUBLE_REF, 7, API_INOUT},
                       {"angle", AK_DOUBLE, 1, API_IN},
                       {"dist", AK_DOUBLE, 1, API_IN}};
const ApiArg A204[] = {{"list", AK_LONG, 1, API_IN},       {"type", AK_LONG, 1, API_IN}, {"csys", AK_LONG, 1, API_IN},
                       {"base", AK_DOUBLE_REF, 3, API_IN}, {"sx", AK_DOUBLE, 1, API_IN}, {"sy", AK_DOUBLE, 1, API_IN},
                       {"sz", AK_DOUBLE, 1, API_IN}};
const ApiArg A205[] = {{"list", AK_LONG, 1, API_IN}, {"type", AK_LONG, 1, API_IN}, {"px", AK_DOUBLE, 1, API_IN},
                       {"py", AK_DOUBLE, 1, API_IN}, {"pz", AK_DOUBLE, 1, API_IN}, {"nx", AK_DOUBLE, 1, API_IN},
                       {"ny", AK_DOUBLE, 1, API_IN}, {"nz", AK_DOUBLE, 1, API_IN}};
const ApiArg A206[] = {{"id", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}, {"type", AK_LONG, 1, API_IN}};
const ApiArg A207[] = {{"id", AK_LONG, 1, API_IN}, {"x", AK_DOUBLE, 1, API_IN}, {"y", AK_DOUBLE, 1, API_IN}};
const ApiArg A208[] = {{"id", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}};
const ApiArg A209[] = {{"id", AK_LONG, 1, API_IN}};
const ApiArg A210[] = {{"id", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}};
const ApiArg A211[] = {{"id", AK_LONG, 1, API_IN}};
const ApiArg A212[] = {{"id", AK_LONG, 1, API_IN}, {"on", AK_LONG, 1, API_IN}};
const ApiArg A215[] = {{"id", AK_LONG, 1, API_IN}, {"newid", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}};
const ApiArg A216[] = {{"id", AK_LONG, 1, API_IN}, {"newid", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}};
const ApiArg A217[] = {{"id1", AK_LONG, 1, API_IN},
                       {"id2", AK_LONG, 1, API_IN},
                       {"newid", AK_LONG, 1, API_IN},
                       {"title", AK_TEXT, 1, API_IN}};
const ApiArg A218[] = {{"id1", AK_LONG, 1, API_IN},
                       {"id2", AK_LONG, 1, API_IN},
                       {"newid", AK_LONG, 1, API_IN},
                       {"title", AK_TEXT, 1, API_IN}};
const ApiArg A219[] = {{"id1", AK_LONG, 1, API_IN},
                       {"id2", AK_LONG, 1, API_IN},
                       {"newid", AK_LONG, 1, API_IN},
                       {"title", AK_TEXT, 1, API_IN}};
const ApiArg A220[] = {{"id", AK_LONG, 1, API_IN}, {"newid", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}};
const ApiArg A221[] = {{"list", AK_LONG, 1, API_IN}};
const ApiArg A222[] = {{"list", AK_LONG, 1, API_IN}};
const ApiArg A223[] = {{"list", AK_LONG, 1, API_IN}};
const ApiArg A224[] = {{"list", AK_LONG, 1, API_IN},
                       {"layers", AK_LONG, 1, API_IN},
                       {"layergroups", AK_LONG, 1, API_IN},
                       {"coregroup", AK_LONG, 1, API_IN}};
const ApiArg A225[] = {{"type", AK_LONG, 1, API_IN}, {"list", AK_LONG, 1, API_IN}, {"group", AK_LONG, 1, API_IN}};
const ApiArg A226[] = {{"type", AK_LONG, 1, API_IN},
                       {"method", AK_LONG, 1, API_IN},
                       {"list", AK_LONG, 1, API_IN},
                       {"group", AK_LONG, 1, API_IN}};
const ApiArg A227[] = {{"id", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}};
const ApiArg A228[] = {{"kind", AK_LONG, 1, API_IN},   {"list", AK_LONG, 1, API_IN},    {"csys", AK_LONG, 1, API_IN},
                       {"vals", AK_RECORD, 7, API_IN}, {"dirmode", AK_LONG, 1, API_IN}, {"dir", AK_RECORD, 16, API_IN}};
const ApiArg A229[] = {{"kind", AK_LONG, 1, API_IN},
                       {"list", AK_LONG, 1, API_IN},
                       {"face", AK_LONG, 1, API_IN},
                       {"vals", AK_RECORD, 8, API_IN}};
const ApiArg A230[] = {{"kind", AK_LONG, 1, API_IN},   {"list", AK_LONG, 1, API_IN},    {"csys", AK_LONG, 1, API_IN},
                       {"vals", AK_RECORD, 7, API_IN}, {"dirmode", AK_LONG, 1, API_IN}, {"dir", AK_RECORD, 16, API_IN}};
const ApiArg A231[] = {{"kind", AK_LONG, 1, API_IN},   {"list", AK_LONG, 1, API_IN},    {"csys", AK_LONG, 1, API_IN},
                       {"vals", AK_RECORD, 7, API_IN}, {"dirmode", AK_LONG, 1, API_IN}, {"dir", AK_RECORD, 16, API_IN}};
const ApiArg A232[] = {{"kind", AK_LONG, 1, API_IN},   {"list", AK_LONG, 1, API_IN},    {"csys", AK_LONG, 1, API_IN},
                       {"vals", AK_RECORD, 7, API_IN}, {"dirmode", AK_LONG, 1, API_IN}, {"dir", AK_RECORD, 16, API_IN}};
const ApiArg A233[] = {{"id", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}};
const ApiArg A234[] = {{"list", AK_LONG, 1, API_IN}, {"csys", AK_LONG, 1, API_IN}, {"dofs", AK_FLOAT_REF, 6, API_IN}};
const ApiArg A235[] = {{"list", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}};
const ApiArg A236[] = {{"list", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}};
const ApiArg A237[] = {{"list", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}};
const ApiArg A238[] = {
    {"surface", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}, {"vec", AK_DOUBLE_REF, 7, API_IN}};
const ApiArg A239[] = {{"surface", AK_LONG, 1, API_IN},
                       {"angle", AK_DOUBLE, 1, API_IN},
                       {"mode", AK_LONG, 1, API_IN},
                       {"axis", AK_DOUBLE_REF, 7, API_INOUT}};
const ApiArg A240[] = {{"target", AK_LONG, 1, API_IN}, {"list", AK_LONG, 1, API_IN}};
const ApiArg A241[] = {{"target", AK_LONG, 1, API_IN}, {"list", AK_LONG, 1, API_IN}};
const ApiArg A242[] = {{"target", AK_LONG, 1, API_IN}, {"list", AK_LONG, 1, API_IN}};
const ApiArg A243[] = {{"list", AK_LONG, 1, API_IN}, {"radius", AK_DOUBLE, 1, API_IN}};
const ApiArg A244[] = {{"list", AK_LONG, 1, API_IN}, {"length", AK_DOUBLE, 1, API_IN}};
const ApiArg A245[] = {{"list", AK_LONG, 1, API_IN}};
const ApiArg A246[] = {{"id", AK_LONG, 1, API_IN}};
const ApiArg A247[] = {{"id", AK_LONG, 1, API_IN},
                       {"cleanup", AK_LONG, 1, API_IN},
                       {"restitch", AK_LONG, 1, API_IN},
                       {"check", AK_LONG, 1, API_IN}};
const ApiArg A248[] = {{"id", AK_LONG, 1, API_IN},
                       {"title", AK_TEXT, 1, API_IN},
                       {"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"values", AK_DOUBLE_REF, 12, API_IN}};
const ApiArg A249[] = {{"id", AK_LONG, 1, API_IN},
                       {"title", AK_TEXT, 1, API_IN},
                       {"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"values", AK_DOUBLE_REF, 24, API_IN}};
const ApiArg A250[] = {{"id", AK_LONG, 1, API_IN},
                       {"title", AK_TEXT, 1, API_IN},
                       {"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"values", AK_DOUBLE_REF, 25, API_IN}};
const ApiArg A251[] = {{"id", AK_LONG, 1, API_IN},
                       {"title", AK_TEXT, 1, API_IN},
                       {"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"values", AK_DOUBLE_REF, 22, API_IN}};
const ApiArg A252[] = {{"id", AK_LONG, 1, API_IN},
                       {"title", AK_TEXT, 1, API_IN},
                       {"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"values", AK_DOUBLE_REF, 37, API_IN}};
const ApiArg A253[] = {{"id", AK_LONG, 1, API_IN},
                       {"title", AK_TEXT, 1, API_IN},
                       {"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"values", AK_DOUBLE_REF, 33, API_IN}};
const ApiArg A254[] = {{"id", AK_LONG, 1, API_IN},
                       {"title", AK_TEXT, 1, API_IN},
                       {"colour", AK_LONG, 1, API_IN},
                       {"layer", AK_LONG, 1, API_IN},
                       {"subtype", AK_LONG, 1, API_IN}};
const ApiArg A255[] = {{"id", AK_LONG, 1, API_IN}, {"index", AK_LONG, 1, API_IN}, {"value", AK_DOUBLE, 1, API_IN}};
const ApiArg A256[] = {{"id", AK_LONG, 1, API_IN}, {"index", AK_LONG, 1, API_IN}, {"value", AK_LONG, 1, API_IN}};
const ApiArg A257[] = {{"id", AK_LONG, 1, API_IN}, {"index", AK_LONG, 1, API_IN}, {"value", AK_LONG, 1, API_IN}};
const ApiArg A258[] = {{"id", AK_LONG, 1, API_IN}, {"index", AK_LONG, 1, API_IN}, {"function", AK_LONG, 1, API_IN}};
const ApiArg A259[] = {{"id", AK_LONG, 1, API_IN}, {"index", AK_LONG, 1, API_IN}, {"value", AK_DOUBLE_REF, 1, API_OUT}};
const ApiArg A260[] = {{"id", AK_LONG, 1, API_IN}, {"index", AK_LONG, 1, API_IN}, {"value", AK_LONG_REF, 1, API_OUT}};
const ApiArg A261[] = {{"id", AK_LONG, 1, API_IN}, {"index", AK_LONG, 1, API_IN}, {"value", AK_LONG_REF, 1, API_OUT}};
const ApiArg A262[] = {
    {"id", AK_LONG, 1, API_IN}, {"index", AK_LONG, 1, API_IN}, {"function", AK_LONG_REF, 1, API_OUT}};
const ApiArg A263[] = {{"id", AK_LONG, 1, API_IN}, {"type", AK_LONG_REF, 1, API_OUT}};
const ApiArg A264[] = {{"id", AK_LONG, 1, API_IN}, {"subtype", AK_LONG_REF, 1, API_OUT}};
const ApiArg A265[] = {{"id", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"index", AK_LONG, 1, API_IN},
                       {"value", AK_LONG_REF, 1, API_OUT}};
const ApiArg A266[] = {{"id", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"index", AK_LONG, 1, API_IN},
                       {"value", AK_DOUBLE_REF, 1, API_OUT}};
const ApiArg A267[] = {{"id", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"index", AK_LONG, 1, API_IN},
                       {"value", AK_LONG_REF, 1, API_OUT}};
const ApiArg A268[] = {{"id", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"index", AK_LONG, 1, API_IN},
                       {"value", AK_BYTE_OUT, 1, API_OUT}};
const ApiArg A269[] = {{"id", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"index", AK_LONG, 1, API_IN},
                       {"value", AK_LONG, 1, API_IN}};
const ApiArg A270[] = {{"id", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"index", AK_LONG, 1, API_IN},
                       {"value", AK_DOUBLE, 1, API_IN}};
const ApiArg A271[] = {{"id", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"index", AK_LONG, 1, API_IN},
                       {"value", AK_LONG, 1, API_IN}};
const ApiArg A272[] = {{"id", AK_LONG, 1, API_IN},
                       {"type", AK_LONG, 1, API_IN},
                       {"index", AK_LONG, 1, API_IN},
                       {"value", AK_LONG, 1, API_IN}};
const ApiArg A273[] = {{"size", AK_DOUBLE, 1, API_IN}, {"minimum", AK_LONG, 1, API_IN}};
const ApiArg A274[] = {{"point", AK_LONG, 1, API_IN}, {"size", AK_DOUBLE, 1, API_IN}};
const ApiArg A275[] = {{"curve", AK_LONG, 1, API_IN}, {"bysize", AK_LONG, 1, API_IN}, {"value", AK_DOUBLE, 1, API_IN},
                       {"bias", AK_FLOAT, 1, API_IN}, {"kind", AK_LONG, 1, API_IN},   {"replace", AK_LONG, 1, API_IN}};
const ApiArg A276[] = {
    {"surface", AK_LONG, 1, API_IN}, {"size", AK_DOUBLE, 1, API_IN}, {"replace", AK_LONG, 1, API_IN}};
const ApiArg A277[] = {{"solid", AK_LONG, 1, API_IN}, {"size", AK_DOUBLE, 1, API_IN}, {"replace", AK_LONG, 1, API_IN}};
const ApiArg A278[] = {{"point", AK_LONG, 1, API_IN}, {"property", AK_LONG, 1, API_IN}};
const ApiArg A279[] = {{"curve", AK_LONG, 1, API_IN},
                       {"property", AK_LONG, 1, API_IN},
                       {"kind", AK_LONG, 1, API_IN},
                       {"orient", AK_DOUBLE_REF, 6, API_IN}};
const ApiArg A280[] = {{"curve", AK_LONG, 1, API_IN},
                       {"kind", AK_LONG, 1, API_IN},
                       {"endA", AK_DOUBLE_REF, 7, API_IN},
                       {"endB", AK_DOUBLE_REF, 7, API_IN}};
const ApiArg A281[] = {
    {"curve", AK_LONG, 1, API_IN}, {"releaseA", AK_FLOAT_REF, 6, API_IN}, {"releaseB", AK_FLOAT_REF, 6, API_IN}};
const ApiArg A282[] = {{"surface", AK_LONG, 1, API_IN}, {"property", AK_LONG, 1, API_IN}};
const ApiArg A283[] = {{"solid", AK_LONG, 1, API_IN}, {"property", AK_LONG, 1, API_IN}};
const ApiArg A284[] = {{"list", AK_LONG, 1, API_IN}, {"property", AK_LONG, 1, API_IN}};
const ApiArg A285[] = {{"list", AK_LONG, 1, API_IN}, {"property", AK_LONG, 1, API_IN}};
const ApiArg A286[] = {{"list", AK_LONG, 1, API_IN}, {"property", AK_LONG, 1, API_IN}};
const ApiArg A287[] = {{"list", AK_LONG, 1, API_IN}};
const ApiArg A288[] = {{"list", AK_LONG, 1, API_IN}, {"shape", AK_LONG, 1, API_IN}};
const ApiArg A289[] = {{"elements", AK_LONG, 1, API_IN},
                       {"nodes", AK_LONG, 1, API_IN},
                       {"property", AK_LONG, 1, API_IN},
                       {"orient", AK_DOUBLE_REF, 6, API_IN}};
const ApiArg A290[] = {
    {"list", AK_LONG, 1, API_IN}, {"other", AK_LONG, 1, API_IN}, {"tolerance", AK_DOUBLE, 1, API_IN}};
const ApiArg A291[] = {
    {"list", AK_LONG, 1, API_IN}, {"other", AK_LONG, 1, API_IN}, {"tolerance", AK_DOUBLE, 1, API_IN}};
const ApiArg A292[] = {{"name", AK_TEXT, 1, API_IN}, {"value", AK_DOUBLE, 1, API_IN}, {"equation", AK_TEXT, 1, API_IN}};
const ApiArg A293[] = {
    {"name", AK_TEXT, 1, API_IN}, {"value", AK_DOUBLE_REF, 1, API_OUT}, {"equation", AK_TEXT_OUT, 1, API_OUT}};
const ApiArg A294[] = {{"vec", AK_DOUBLE_REF, 7, API_INOUT}};
const ApiArg A295[] = {{"vec", AK_DOUBLE_REF, 7, API_INOUT}};
const ApiArg A296[] = {{"vec", AK_DOUBLE_REF, 7, API_INOUT}};
const ApiArg A297[] = {{"vec", AK_DOUBLE_REF, 7, API_INOUT}};
const ApiArg A298[] = {{"p1", AK_DOUBLE_REF, 3, API_IN},
                       {"p2", AK_DOUBLE_REF, 3, API_IN},
                       {"p3", AK_DOUBLE_REF, 3, API_IN},
                       {"length", AK_DOUBLE, 1, API_IN},
                       {"vec", AK_DOUBLE_REF, 7, API_OUT}};
const ApiArg A299[] = {{"p1", AK_DOUBLE_REF, 3, API_IN},
                       {"p2", AK_DOUBLE_REF, 3, API_IN},
                       {"p3", AK_DOUBLE_REF, 3, API_IN},
                       {"length", AK_DOUBLE, 1, API_IN},
                       {"vec", AK_DOUBLE_REF, 7, API_OUT}};
const ApiArg A300[] = {{"base", AK_DOUBLE_REF, 3, API_IN}, {"csys", AK_LONG, 1, API_IN},
                       {"axis", AK_LONG, 1, API_IN},       {"positive", AK_LONG, 1, API_IN},
                       {"length", AK_DOUBLE, 1, API_IN},   {"vec", AK_DOUBLE_REF, 7, API_OUT}};
const ApiArg A301[] = {{"curve", AK_LONG, 1, API_IN},
                       {"near", AK_DOUBLE_REF, 3, API_IN},
                       {"positive", AK_LONG, 1, API_IN},
                       {"length", AK_DOUBLE, 1, API_IN},
                       {"vec", AK_DOUBLE_REF, 7, API_OUT}};
const ApiArg A302[] = {{"point", AK_LONG, 1, API_IN},
                       {"surface", AK_LONG, 1, API_IN},
                       {"positive", AK_LONG, 1, API_IN},
                       {"length", AK_DOUBLE, 1, API_IN},
                       {"vec", AK_DOUBLE_REF, 7, API_OUT}};
const ApiArg A303[] = {{"base", AK_DOUBLE_REF, 3, API_IN},
                       {"positive", AK_LONG, 1, API_IN},
                       {"length", AK_DOUBLE, 1, API_IN},
                       {"vec", AK_DOUBLE_REF, 7, API_OUT}};
const ApiArg A304[] = {{"vec", AK_DOUBLE_REF, 7, API_INOUT}, {"title", AK_TEXT, 1, API_IN}};
const ApiArg A306[] = {{"item", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}};
const ApiArg A307[] = {{"view", AK_LONG, 1, API_IN}, {"item", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}};
const ApiArg A308[] = {{"item", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}};
const ApiArg A309[] = {{"view", AK_LONG, 1, API_IN}, {"item", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}};
const ApiArg A310[] = {{"item", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}};
const ApiArg A311[] = {{"view", AK_LONG, 1, API_IN}, {"item", AK_LONG, 1, API_IN}, {"mode", AK_LONG, 1, API_IN}};
const ApiArg A312[] = {{"view", AK_LONG, 1, API_IN}};
const ApiArg A313[] = {{"view", AK_LONG, 1, API_IN}};
const ApiArg A316[] = {{"view", AK_LONG, 1, API_IN}, {"style", AK_LONG, 1, API_IN}};
const ApiArg A317[] = {{"view", AK_LONG, 1, API_IN}, {"style", AK_LONG, 1, API_IN}};
const ApiArg A318[] = {{"view", AK_LONG, 1, API_IN}, {"style", AK_LONG, 1, API_IN}};
const ApiArg A319[] = {{"view", AK_LONG, 1, API_IN}, {"flag", AK_LONG, 1, API_IN}};
const ApiArg A320[] = {{"view", AK_LONG, 1, API_IN}, {"percent", AK_DOUBLE, 1, API_IN}};
const ApiArg A321[] = {{"view", AK_LONG, 1, API_IN}, {"percent", AK_DOUBLE, 1, API_IN}};
const ApiArg A322[] = {{"view", AK_LONG, 1, API_IN}, {"distance", AK_DOUBLE, 1, API_IN}};
const ApiArg A323[] = {{"view", AK_LONG, 1, API_IN}, {"length", AK_DOUBLE, 1, API_IN}};
const ApiArg A324[] = {{"view", AK_LONG, 1, API_IN}, {"length", AK_DOUBLE, 1, API_IN}};
const ApiArg A325[] = {{"view", AK_LONG, 1, API_IN}, {"ratio", AK_DOUBLE, 1, API_IN}};
const ApiArg A326[] = {{"view", AK_LONG, 1, API_IN}, {"error", AK_DOUBLE, 1, API_IN}};
const ApiArg A327[] = {{"view", AK_LONG, 1, API_IN}, {"divisions", AK_LONG, 1, API_IN}};
const ApiArg A328[] = {{"view", AK_LONG, 1, API_IN}, {"percent", AK_DOUBLE, 1, API_IN}};
const ApiArg A329[] = {{"view", AK_LONG, 1, API_IN}, {"scale", AK_DOUBLE, 1, API_IN}};
const ApiArg A330[] = {{"view", AK_LONG, 1, API_IN}, {"percent", AK_DOUBLE, 1, API_IN}};
const ApiArg A331[] = {{"view", AK_LONG, 1, API_IN}, {"frames", AK_LONG, 1, API_IN}};
const ApiArg A332[] = {{"view", AK_LONG, 1, API_IN}, {"delay", AK_LONG, 1, API_IN}};
const ApiArg A333[] = {{"view", AK_LONG, 1, API_IN}, {"frequency", AK_LONG, 1, API_IN}};
const ApiArg A334[] = {{"view", AK_LONG, 1, API_IN}, {"function", AK_LONG, 1, API_IN}};
const ApiArg A335[] = {{"view", AK_LONG, 1, API_IN}, {"set", AK_LONG, 1, API_IN}};
const ApiArg A336[] = {{"view", AK_LONG, 1, API_IN}, {"vector", AK_LONG, 1, API_IN}};
const ApiArg A337[] = {{"view", AK_LONG, 1, API_IN}, {"vector", AK_LONG, 1, API_IN}};
const ApiArg A338[] = {{"view", AK_LONG, 1, API_IN}, {"curve", AK_LONG, 1, API_IN}, {"set", AK_LONG, 1, API_IN}};
const ApiArg A339[] = {{"view", AK_LONG, 1, API_IN}, {"curve", AK_LONG, 1, API_IN}, {"vector", AK_LONG, 1, API_IN}};
const ApiArg A340[] = {{"view", AK_LONG, 1, API_IN}, {"curve", AK_LONG, 1, API_IN}, {"id", AK_LONG, 1, API_IN}};
const ApiArg A341[] = {{"view", AK_LONG, 1, API_IN},
                       {"curve", AK_LONG, 1, API_IN},
                       {"first", AK_LONG, 1, API_IN},
                       {"last", AK_LONG, 1, API_IN}};
const ApiArg A342[] = {{"view", AK_LONG, 1, API_IN},
                       {"rx", AK_DOUBLE, 1, API_IN},
                       {"ry", AK_DOUBLE, 1, API_IN},
                       {"rz", AK_DOUBLE, 1, API_IN}};
const ApiArg A343[] = {{"view", AK_LONG, 1, API_IN}, {"factor", AK_DOUBLE, 1, API_IN}};
const ApiArg A344[] = {{"view", AK_LONG, 1, API_IN}};
const ApiArg A345[] = {{"view", AK_LONG, 1, API_IN}};
const ApiArg A346[] = {{"view", AK_LONG, 1, API_IN}};
const ApiArg A348[] = {{"index", AK_LONG, 1, API_IN}};
const ApiArg A349[] = {{"copy", AK_LONG, 1, API_IN}, {"source", AK_LONG, 1, API_IN}, {"title", AK_TEXT, 1, API_IN}};
const ApiArg A350[] = {{"view", AK_LONG, 1, API_IN}};
const ApiArg A353[] = {{"view", AK_LONG, 1, API_IN}, {"active", AK_LONG, 1, API_IN}, {"group", AK_LONG, 1, API_IN}};
const ApiArg A354[] = {{"view", AK_LONG, 1, API_IN}, {"active", AK_LONG, 1, API_IN}, {"set", AK_LONG, 1, API_IN}};
const ApiArg A355[] = {{"view", AK_LONG, 1, API_IN}, {"active", AK_LONG, 1, API_IN}, {"set", AK_LONG, 1, API_IN}};
const ApiArg A356[] = {{"view", AK_LONG, 1, API_IN}, {"all", AK_LONG, 1, API_IN}, {"layer", AK_LONG, 1, API_IN}};
const ApiArg A357[] = {{"view", AK_LONG, 1, API_IN}, {"layer", AK_LONG, 1, API_IN}};

}  // namespace

const ApiFunction API_FUNCTIONS[API_FUNCTION_COUNT] = {
    {"DBNextEntity", API_RESULT_LONG, A0, 4},
    {"DBExist", API_RESULT_LONG, A1, 2},
    {"DBGetPoint", API_RESULT_LONG, A2, 2},
    {"DBGetCurve", API_RESULT_LONG, A3, 2},
    {"DBGetSurface", API_RESULT_LONG, A4, 2},
    {"DBGetNode", API_RESULT_LONG, A5, 2},
    {"DBGetElement", API_RESULT_LONG, A6, 2},
    {"DBGetLoad", API_RESULT_LONG, A7, 7},
    {"DBGetBC", API_RESULT_LONG, A8, 4},
    {"DBGetBoundary", API_RESULT_LONG, A9, 2},
    {"DBGetTitle", API_RESULT_LONG, A10, 3},
    {"DBPutPoint", API_RESULT_LONG, A11, 2},
    {"DBPutCurve", API_RESULT_LONG, A12, 2},
    {"DBPutSurface", API_RESULT_LONG, A13, 2},
    {"DBPutNode", API_RESULT_LONG, A14, 2},
    {"DBPutElement", API_RESULT_LONG, A15, 2},
    {"FileSave", API_RESULT_LONG, nullptr, 0},
    {"FileSaveAs", API_RESULT_LONG, A17, 1},
    {"FileNew", API_RESULT_LONG, nullptr, 0},
    {"FileExit", API_RESULT_LONG, nullptr, 0},
    {"FileNeutralWrite", API_RESULT_LONG, A20, 1},
    {"FileNeutralRead", API_RESULT_LONG, A21, 1},
    {"FileNastranRead", API_RESULT_LONG, A22, 2},
    {"FileNastranPost", API_RESULT_LONG, A23, 2},
    {"FileNastranWrite", API_RESULT_LONG, A24, 2},
    {"FileAbaqusRead", API_RESULT_LONG, A25, 1},
    {"FileAbaqusPost", API_RESULT_LONG, A26, 1},
    {"FileAbaqusWrite", API_RESULT_LONG, A27, 1},
    {"FileAnsysWrite", API_RESULT_LONG, A28, 1},
    {"FileDynaRead", API_RESULT_LONG, A29, 1},
    {"FileDynaPost", API_RESULT_LONG, A30, 1},
    {"FileDynaWrite", API_RESULT_LONG, A31, 1},
    {"FileMarcWrite", API_RESULT_LONG, A32, 1},
    {"FileProgramRun", API_RESULT_LONG, A33, 1},
    {"FileScriptRun", API_RESULT_LONG, A34, 1},
    {"FileExecWait", API_RESULT_LONG, A35, 2},
    {"FileFindFile", API_RESULT_LONG, A36, 1},
    {"FilePictSave", API_RESULT_LONG, A37, 2},
    {"FilePrefMenu", API_RESULT_LONG, A38, 1},
    {"FilePrefMatlDef", API_RESULT_LONG, A39, 1},
    {"ListNextAvailableID", API_RESULT_LONG, nullptr, 0},
    {"ListClearAll", API_RESULT_LONG, nullptr, 0},
    {"ListClear", API_RESULT_LONG, A42, 1},
    {"ListAdd", API_RESULT_LONG, A43, 2},
    {"ListDelete", API_RESULT_LONG, A44, 2},
    {"ListItemExist", API_RESULT_LONG, A45, 2},
    {"ListGetNextItem", API_RESULT_LONG, A46, 2},
    {"ListNumber", API_RESULT_LONG, A47, 1},
    {"ListFillByEntity", API_RESULT_LONG, A48, 4},
    {"ListFillEntByEntList", API_RESULT_LONG, A49, 4},
    {"ListSelect", API_RESULT_LONG, A50, 3},
    {"ListSelectSingle", API_RESULT_LONG, A51, 2},
    {"ListSelectAll", API_RESULT_LONG, A52, 2},
    {"ListSelectGroup", API_RESULT_LONG, A53, 3},
    {"ListSurfbyNode", API_RESULT_LONG, A54, 2},
    {"ListCurvebyNode", API_RESULT_LONG, A55, 2},
    {"ListPointbyNode", API_RESULT_LONG, A56, 2},
    {"InfoMin", API_RESULT_LONG, A57, 1},
    {"InfoMax", API_RESULT_LONG, A58, 1},
    {"InfoNumber", API_RESULT_LONG, A59, 1},
    {"InfoNext", API_RESULT_LONG, A60, 1},
    {"InfoActive", API_RESULT_LONG, A61, 1},
    {"MiscParseInit", API_RESULT_LONG, A62, 1},
    {"MiscParseInt", API_RESULT_LONG, A63, 2},
    {"MiscParseDouble", API_RESULT_LONG, A64, 2},
    {"MiscSaveNotes", API_RESULT_LONG, A65, 2},
    {"MiscGetNotes", API_RESULT_LONG, A66, 1},
    {"OutpGetSet", API_RESULT_LONG, A67, 5},
    {"OutpGetVector", API_RESULT_LONG, A68, 5},
    {"OutpGetVectorComponentFlag", API_RESULT_LONG, A69, 3},
    {"OutpGetVectorCalcFlag", API_RESULT_LONG, A70, 3},
    {"OutpGetVectorCentroidalFlag", API_RESULT_LONG, A71, 3},
    {"OutpGetVectorMaxMinData", API_RESULT_LONG, A72, 7},
    {"OutpGetVectorComponent", API_RESULT_LONG, A73, 4},
    {"OutpGetData", API_RESULT_LONG, A74, 4},
    {"OutpCreateSet", API_RESULT_LONG, A75, 5},
    {"OutpCreateVector", API_RESULT_LONG, A76, 5},
    {"OutpSetVectorComponentFlag", API_RESULT_LONG, A77, 3},
    {"OutpSetVectorCalcFlag", API_RESULT_LONG, A78, 3},
    {"OutpSetVectorCentroidalFlag", API_RESULT_LONG, A79, 3},
    {"OutpSetVectorComponent", API_RESULT_LONG, A80, 4},
    {"OutpPutData", API_RESULT_LONG, A81, 4},
    {"OutpConvElemToNodal", API_RESULT_LONG, A82, 5},
    {"OutpConvNodalToElem", API_RESULT_LONG, A83, 5},
    {"OutpVectorFinish", API_RESULT_LONG, A84, 2},
    {"OutpCreateVectorVectorSum", API_RESULT_LONG, A85, 8},
    {"ArcRadiusSE", API_RESULT_LONG, A86, 5},
    {"ArcCenterSE", API_RESULT_LONG, A87, 5},
    {"ArcAngleSE", API_RESULT_LONG, A88, 5},
    {"ArcAngleCS", API_RESULT_LONG, A89, 5},
    {"ArcChordCS", API_RESULT_LONG, A90, 5},
    {"ArcPoints", API_RESULT_LONG, A91, 5},
    {"ArcCenterPoints", API_RESULT_LONG, A92, 16},
    {"ArcSEDirection", API_RESULT_LONG, A93, 5},
    {"CircleRadius", API_RESULT_LONG, A94, 4},
    {"CircleCenter", API_RESULT_LONG, A95, 4},
    {"CircleTwoPoints", API_RESULT_LONG, A96, 5},
    {"CirclePointsOnArc", API_RESULT_LONG, A97, 5},
    {"CirclePointTangent", API_RESULT_LONG, A98, 4},
    {"CircleTangentTangent", API_RESULT_LONG, A99, 6},
    {"CircleConcentric", API_RESULT_LONG, A100, 4},
    {"CoordInWorkplane", API_RESULT_LONG, A101, 3},
    {"CoordIntersectCurves", API_RESULT_LONG, A102, 3},
    {"CoordOntoCurve", API_RESULT_LONG, A103, 3},
    {"CoordAlongCurve", API_RESULT_LONG, A104, 3},
    {"CoordCenter", API_RESULT_LONG, A105, 2},
    {"CoordMidpoint", API_RESULT_LONG, A106, 2},
    {"CoordOntoSurface", API_RESULT_LONG, A107, 3},
    {"CoordInSurface", API_RESULT_LONG, A108, 4},
    {"CoordSurfaceIntersect", API_RESULT_LONG, A109, 3},
    {"CoordOnPoint", API_RESULT_LONG, A110, 2},
    {"CoordOnNode", API_RESULT_LONG, A111, 2},
    {"CoordPick", API_RESULT_LONG, A112, 2},
    {"CSysCreateVec", API_RESULT_LONG, A113, 3},
    {"CSysCreatePoints", API_RESULT_LONG, A114, 4},
    {"XformUp", API_RESULT_LONG, A115, 2},
    {"XformDown", API_RESULT_LONG, A116, 2},
    {"XformAcross", API_RESULT_LONG, A117, 3},
    {"XformWorkplane", API_RESULT_LONG, A118, 2},
    {"PointCreate", API_RESULT_LONG, A119, 5},
    {"LineEndpoints", API_RESULT_LONG, A120, 4},
    {"LinePoints", API_RESULT_LONG, A121, 4},
    {"LinePerp", API_RESULT_LONG, A122, 4},
    {"LineParallel", API_RESULT_LONG, A123, 4},
    {"LineAngletoCurve", API_RESULT_LONG, A124, 5},
    {"LineOffset", API_RESULT_LONG, A125, 5},
    {"LinePointTangent", API_RESULT_LONG, A126, 5},
    {"LineTangentTangent", API_RESULT_LONG, A127, 5},
    {"LineAtAngle", API_RESULT_LONG, A128, 4},
    {"CurveFSIntersect", API_RESULT_LONG, A129, 5},
    {"CurveFSProject", API_RESULT_LONG, A130, 5},
    {"CurveFSProjectVector", API_RESULT_LONG, A131, 6},
    {"CurveFSParametric", API_RESULT_LONG, A132, 6},
    {"CurveFSSlice", API_RESULT_LONG, A133, 5},
    {"CurveLength", API_RESULT_DOUBLE, A134, 1},
    {"SplineAddPoint", API_RESULT_LONG, A135, 2},
    {"SplineCreate", API_RESULT_LONG, A136, 3},
    {"SplineParabola", API_RESULT_LONG, A137, 5},
    {"SplineEllipse", API_RESULT_LONG, A138, 6},
    {"SplineHyperbola", API_RESULT_LONG, A139, 7},
    {"SplineBlend", API_RESULT_LONG, A140, 7},
    {"SplineTangents", API_RESULT_LONG, A141, 4},
    {"SplineOffset", API_RESULT_LONG, A142, 5},
    {"SplineMidspline", API_RESULT_LONG, A143, 4},
    {"SplineEquation", API_RESULT_LONG, A144, 6},
    {"SuppNextEntity", API_RESULT_LONG, A145, 4},
    {"SurfBoundary", API_RESULT_LONG, A146, 1},
    {"SurfRuled", API_RESULT_LONG, A147, 2},
    {"SurfExtrude", API_RESULT_LONG, A148, 2},
    {"SurfRevolve", API_RESULT_LONG, A149, 3},
    {"SurfSweep", API_RESULT_LONG, A150, 2},
    {"SurfLoft", API_RESULT_LONG, A151, 1},
    {"SurfEdges", API_RESULT_LONG, A152, 1},
    {"SurfCorners", API_RESULT_LONG, A153, 5},
    {"SurfOffset", API_RESULT_LONG, A154, 2},
    {"SurfArea", API_RESULT_DOUBLE, A155, 1},
    {"ModScaleLoad", API_RESULT_LONG, A156, 5},
    {"ModLoadPhase", API_RESULT_LONG, A157, 3},
    {"ModSurfDiv", API_RESULT_LONG, A158, 4},
    {"ModSplineOrder", API_RESULT_LONG, A159, 2},
    {"ModSplineKnots", API_RESULT_LONG, A160, 2},
    {"ModPermBC", API_RESULT_LONG, A161, 2},
    {"ModMatlID", API_RESULT_LONG, A162, 2},
    {"ModColor", API_RESULT_LONG, A163, 3},
    {"ModLayer", API_RESULT_LONG, A164, 3},
    {"ModBoundSurf", API_RESULT_LONG, A165, 3},
    {"ModRenumber", API_RESULT_LONG, A166, 3},
    {"ModMoveTo", API_RESULT_LONG, A167, 2},
    {"ModMoveBy", API_RESULT_LONG, A168, 3},
    {"ModRotateTo", API_RESULT_LONG, A169, 5},
    {"ModRotateBy", API_RESULT_LONG, A170, 5},
    {"ModProjOnCurve", API_RESULT_LONG, A171, 3},
    {"ModProjOnSurf", API_RESULT_LONG, A172, 3},
    {"ModScale", API_RESULT_LONG, A173, 5},
    {"NodeCreate", API_RESULT_LONG, A174, 8},
    {"ElemCreate", API_RESULT_LONG, A175, 2},
    {"ElemOrient", API_RESULT_LONG, A176, 2},
    {"ElemGetArea", API_RESULT_DOUBLE, A177, 1},
    {"ElemGetVolume", API_RESULT_DOUBLE, A178, 1},
    {"NodeAttach", API_RESULT_LONG, A179, 3},
    {"NodeRemove", API_RESULT_LONG, A180, 3},
    {"LayerCreate", API_RESULT_LONG, A181, 3},
    {"PrinCurrentView", API_RESULT_LONG, nullptr, 0},
    {"PropCreate", API_RESULT_LONG, A183, 8},
    {"PropAddLamina", API_RESULT_LONG, A184, 5},
    {"PropGetLamina", API_RESULT_LONG, A185, 5},
    {"PropBeamXSection", API_RESULT_LONG, A186, 12},
    {"PropGet", API_RESULT_LONG, A187, 3},
    {"PropPut", API_RESULT_LONG, A188, 3},
    {"PropGetType", API_RESULT_LONG, A189, 3},
    {"PropPlateMatls", API_RESULT_LONG, A190, 4},
    {"ModMatlAngle", API_RESULT_LONG, A191, 6},
    {"ModPropID", API_RESULT_LONG, A192, 2},
    {"ModElType", API_RESULT_LONG, A193, 3},
    {"ModElOrient", API_RESULT_LONG, A194, 4},
    {"ModElOffset", API_RESULT_LONG, A195, 4},
    {"ModElReverse", API_RESULT_LONG, A196, 3},
    {"ModElOrder", API_RESULT_LONG, A197, 3},
    {"ModElSplitQuads", API_RESULT_LONG, A198, 1},
    {"DeleteEnt", API_RESULT_LONG, A199, 2},
    {"DeleteEntSingle", API_RESULT_LONG, A200, 2},
    {"DupCopy", API_RESULT_LONG, A201, 3},
    {"DupRadialCopy", API_RESULT_LONG, A202, 4},
    {"DupRotate", API_RESULT_LONG, A203, 5},
    {"DupScale", API_RESULT_LONG, A204, 7},
    {"DupReflect", API_RESULT_LONG, A205, 8},
    {"FuncCreate", API_RESULT_LONG, A206, 3},
    {"FuncAdd", API_RESULT_LONG, A207, 3},
    {"GrpNewGroup", API_RESULT_LONG, A208, 2},
    {"GrpActivateGroup", API_RESULT_LONG, A209, 1},
    {"GrpEvaluate", API_RESULT_LONG, A210, 2},
    {"GrpAutomaticAdd", API_RESULT_LONG, A211, 1},
    {"GrpRenumber", API_RESULT_LONG, A212, 2},
    {"GrpSelectModel", API_RESULT_LONG, nullptr, 0},
    {"GrpResetRules", API_RESULT_LONG, nullptr, 0},
    {"GrpCopy", API_RESULT_LONG, A215, 3},
    {"GrpCondense", API_RESULT_LONG, A216, 3},
    {"GrpAnd", API_RESULT_LONG, A217, 4},
    {"GrpOr", API_RESULT_LONG, A218, 4},
    {"GrpExclusiveOr", API_RESULT_LONG, A219, 4},
    {"GrpNot", API_RESULT_LONG, A220, 3},
    {"GrpGenerateProperty", API_RESULT_LONG, A221, 1},
    {"GrpGenerateMaterial", API_RESULT_LONG, A222, 1},
    {"GrpGenerateElemType", API_RESULT_LONG, A223, 1},
    {"GrpPeel", API_RESULT_LONG, A224, 4},
    {"GrpEntID", API_RESULT_LONG, A225, 3},
    {"GrpEntMethod", API_RESULT_LONG, A226, 4},
    {"LoadCreateSet", API_RESULT_LONG, A227, 2},
    {"LoadNodal", API_RESULT_LONG, A228, 6},
    {"LoadElemental", API_RESULT_LONG, A229, 4},
    {"LoadPoint", API_RESULT_LONG, A230, 6},
    {"LoadCurve", API_RESULT_LONG, A231, 6},
    {"LoadSurface", API_RESULT_LONG, A232, 6},
    {"BCCreateSet", API_RESULT_LONG, A233, 2},
    {"BCNode", API_RESULT_LONG, A234, 3},
    {"BCPoint", API_RESULT_LONG, A235, 2},
    {"BCCurve", API_RESULT_LONG, A236, 2},
    {"BCSurface", API_RESULT_LONG, A237, 2},
    {"SolidExtrude", API_RESULT_LONG, A238, 3},
    {"SolidRevolve", API_RESULT_LONG, A239, 4},
    {"SolidAdd", API_RESULT_LONG, A240, 2},
    {"SolidSubtract", API_RESULT_LONG, A241, 2},
    {"SolidIntersect", API_RESULT_LONG, A242, 2},
    {"SolidFillet", API_RESULT_LONG, A243, 2},
    {"SolidChamfer", API_RESULT_LONG, A244, 2},
    {"SolidStitch", API_RESULT_LONG, A245, 1},
    {"SolidExplode", API_RESULT_LONG, A246, 1},
    {"SolidCleanup", API_RESULT_LONG, A247, 4},
    {"MatlCreateIsotropic", API_RESULT_LONG, A248, 5},
    {"MatlCreateOrtho2D", API_RESULT_LONG, A249, 5},
    {"MatlCreateOrtho3D", API_RESULT_LONG, A250, 5},
    {"MatlCreateAnIso2D", API_RESULT_LONG, A251, 5},
    {"MatlCreateAnIso3D", API_RESULT_LONG, A252, 5},
    {"MatlCreateHyper", API_RESULT_LONG, A253, 5},
    {"MatlCreateGeneral", API_RESULT_LONG, A254, 5},
    {"MatlAddRValue", API_RESULT_LONG, A255, 3},
    {"MatlAddIValue", API_RESULT_LONG, A256, 3},
    {"MatlAddBValue", API_RESULT_LONG, A257, 3},
    {"MatlAddFunction", API_RESULT_LONG, A258, 3},
    {"MatlGetRValue", API_RESULT_LONG, A259, 3},
    {"MatlGetIValue", API_RESULT_LONG, A260, 3},
    {"MatlGetBValue", API_RESULT_LONG, A261, 3},
    {"MatlGetFunction", API_RESULT_LONG, A262, 3},
    {"MatlGetType", API_RESULT_LONG, A263, 2},
    {"MatlGetSubType", API_RESULT_LONG, A264, 2},
    {"TMGGetIValue", API_RESULT_LONG, A265, 4},
    {"TMGGetRValue", API_RESULT_LONG, A266, 4},
    {"TMGGetBValue", API_RESULT_LONG, A267, 4},
    {"TMGGetCValue", API_RESULT_LONG, A268, 4},
    {"TMGPutIValue", API_RESULT_LONG, A269, 4},
    {"TMGPutRValue", API_RESULT_LONG, A270, 4},
    {"TMGPutBValue", API_RESULT_LONG, A271, 4},
    {"TMGPutCValue", API_RESULT_LONG, A272, 4},
    {"MSizeDefault", API_RESULT_LONG, A273, 2},
    {"MSizePoint", API_RESULT_LONG, A274, 2},
    {"MSizeCurve", API_RESULT_LONG, A275, 6},
    {"MSizeSurf", API_RESULT_LONG, A276, 3},
    {"MSizeSolid", API_RESULT_LONG, A277, 3},
    {"MAttrPoint", API_RESULT_LONG, A278, 2},
    {"MAttrCurveProp", API_RESULT_LONG, A279, 4},
    {"MAttrCurveOffset", API_RESULT_LONG, A280, 4},
    {"MAttrCurveRelease", API_RESULT_LONG, A281, 3},
    {"MAttrSurf", API_RESULT_LONG, A282, 2},
    {"MAttrSolid", API_RESULT_LONG, A283, 2},
    {"MeshSolid", API_RESULT_LONG, A284, 2},
    {"MeshSolidFromSurf", API_RESULT_LONG, A285, 2},
    {"MeshSolidFromEl", API_RESULT_LONG, A286, 2},
    {"MeshCurve", API_RESULT_LONG, A287, 1},
    {"MeshSurface", API_RESULT_LONG, A288, 2},
    {"MeshEdgeMembers", API_RESULT_LONG, A289, 4},
    {"ChkCoincNodes", API_RESULT_LONG, A290, 3},
    {"ChkCoincPoint", API_RESULT_LONG, A291, 3},
    {"VarCreate", API_RESULT_LONG, A292, 3},
    {"VarGet", API_RESULT_LONG, A293, 3},
    {"VecLocate", API_RESULT_LONG, A294, 1},
    {"VecLocateLength", API_RESULT_LONG, A295, 1},
    {"VecDirection", API_RESULT_LONG, A296, 1},
    {"VecComponents", API_RESULT_LONG, A297, 1},
    {"VecNormal", API_RESULT_LONG, A298, 5},
    {"VecBisect", API_RESULT_LONG, A299, 5},
    {"VecAxis", API_RESULT_LONG, A300, 6},
    {"VecTangent", API_RESULT_LONG, A301, 5},
    {"VecNormSurf", API_RESULT_LONG, A302, 5},
    {"VecNormView", API_RESULT_LONG, A303, 4},
    {"VecPick", API_RESULT_LONG, A304, 2},
    {"ViewGetCurrent", API_RESULT_LONG, nullptr, 0},
    {"ViewActiveToggleDraw", API_RESULT_LONG, A306, 2},
    {"ViewToggleDraw", API_RESULT_LONG, A307, 3},
    {"ViewActiveSetLabelMode", API_RESULT_LONG, A308, 2},
    {"ViewSetLabelMode", API_RESULT_LONG, A309, 3},
    {"ViewActiveSetColorMode", API_RESULT_LONG, A310, 2},
    {"ViewSetColorMode", API_RESULT_LONG, A311, 3},
    {"ViewLabelsAllOff", API_RESULT_LONG, A312, 1},
    {"ViewLabelsAllOn", API_RESULT_LONG, A313, 1},
    {"ViewActiveLabelsAllOff", API_RESULT_LONG, nullptr, 0},
    {"ViewActiveLabelsAllOn", API_RESULT_LONG, nullptr, 0},
    {"ViewSetDisplayMode", API_RESULT_LONG, A316, 2},
    {"ViewSetDeformMode", API_RESULT_LONG, A317, 2},
    {"ViewSetContourMode", API_RESULT_LONG, A318, 2},
    {"ViewSetRenderMode", API_RESULT_LONG, A319, 2},
    {"ViewSetShrinkFactor", API_RESULT_LONG, A320, 2},
    {"ViewSetAmbientLight", API_RESULT_LONG, A321, 2},
    {"ViewSetPerspectiveDistance", API_RESULT_LONG, A322, 2},
    {"ViewSetLoadVectorLength", API_RESULT_LONG, A323, 2},
    {"ViewSetOtherVectorLength", API_RESULT_LONG, A324, 2},
    {"ViewSetAspectRatio", API_RESULT_LONG, A325, 2},
    {"ViewSetCurveError", API_RESULT_LONG, A326, 2},
    {"ViewSetSurfaceDivisions", API_RESULT_LONG, A327, 2},
    {"ViewSetDeformedRelativeScale", API_RESULT_LONG, A328, 2},
    {"ViewSetDeformedAbsoluteScale", API_RESULT_LONG, A329, 2},
    {"ViewSetVectorLabelTopPercent", API_RESULT_LONG, A330, 2},
    {"ViewSetAnimationFrames", API_RESULT_LONG, A331, 2},
    {"ViewSetAnimationDelay", API_RESULT_LONG, A332, 2},
    {"ViewSetContourLabelFreq", API_RESULT_LONG, A333, 2},
    {"ViewSetFunctionDisplay", API_RESULT_LONG, A334, 2},
    {"ViewSetOutputSetID", API_RESULT_LONG, A335, 2},
    {"ViewSetDeformVectorID", API_RESULT_LONG, A336, 2},
    {"ViewSetContourVectorID", API_RESULT_LONG, A337, 2},
    {"ViewSetXYSetID", API_RESULT_LONG, A338, 3},
    {"ViewSetXYVectorID", API_RESULT_LONG, A339, 3},
    {"ViewSetXYEntityID", API_RESULT_LONG, A340, 3},
    {"ViewSetXYSetRange", API_RESULT_LONG, A341, 4},
    {"ViewRotateByAngle", API_RESULT_LONG, A342, 4},
    {"ViewZoomByFactor", API_RESULT_LONG, A343, 2},
    {"ViewDrawNow", API_RESULT_LONG, A344, 1},
    {"ViewRegenerate", API_RESULT_LONG, A345, 1},
    {"ViewAutoScale", API_RESULT_LONG, A346, 1},
    {"ViewSave", API_RESULT_LONG, nullptr, 0},
    {"ViewLoad", API_RESULT_LONG, A348, 1},
    {"ViewNew", API_RESULT_LONG, A349, 3},
    {"ViewActivate", API_RESULT_LONG, A350, 1},
    {"ViewCloseAll", API_RESULT_LONG, nullptr, 0},
    {"ViewTile", API_RESULT_LONG, nullptr, 0},
    {"ViewGroup", API_RESULT_LONG, A353, 3},
    {"ViewLoadSet", API_RESULT_LONG, A354, 3},
    {"ViewBCSet", API_RESULT_LONG, A355, 3},
    {"ViewLayerShow", API_RESULT_LONG, A356, 3},
    {"ViewLayerHide", API_RESULT_LONG, A357, 2},
};
