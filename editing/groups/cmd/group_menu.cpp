// The Group menu: command IDs to the group commands, with the rule entries' constants.
#include "editing/groups/group_commands.h"
#include "editing/groups/cmd/group_commands_cmd.h"

#include "editing/groups/group_generate.h"
#include "editing/groups/cmd/group_generate_cmd.h"

namespace {

struct RuleRow {
    int16_t command;
    int8_t rule, category;
    int8_t entityType;
    int16_t prompt;
};

constexpr int16_t P_FOR = 20442, P_USED = 20443, P_USING = 20444, P_TYPES = 20486, P_NODES = 21857, P_ELEMS = 21858,
                  P_COLOR = 22016, P_LAYER = 22017, P_MESH = 22377, P_SHAPES = 22677;

constexpr RuleRow kRules[] = {
    {1868, 0, 0, 9, P_FOR},      {1869, 1, 0, 9, P_USED},     {1870, 2, 0, 9, P_TYPES},    {1871, 3, 1, 3, P_FOR},
    {1872, 4, 1, 9, P_USED},     {1873, 5, 1, 4, P_USING},    {1874, 6, 2, 4, P_FOR},      {1875, 7, 2, 3, P_USED},
    {1876, 8, 2, 5, P_USING},    {1877, 9, 3, 5, P_FOR},      {1878, 10, 3, 4, P_USED},    {1879, 11, 3, 6, P_USING},
    {1880, 12, 4, 6, P_FOR},     {1881, 13, 4, 5, P_USED},    {1882, 14, 5, 21, P_FOR},    {1885, 17, 7, 7, P_FOR},
    {1886, 18, 7, 9, P_USED},    {1887, 19, 7, 9, P_USED},    {1888, 20, 7, 8, P_USING},   {1889, 21, 8, 8, P_FOR},
    {1890, 22, 8, 10, P_USED},   {1891, 23, 8, 11, P_USED},   {1892, 24, 8, 8, P_TYPES},   {1893, 25, 8, 7, P_USED},
    {1894, 26, 9, 10, P_FOR},    {1895, 27, 9, 11, P_USING},  {1896, 28, 9, 8, P_USING},   {1897, 29, 9, 10, P_TYPES},
    {1898, 30, 10, 11, P_FOR},   {1899, 31, 10, 8, P_USING},  {1900, 32, 10, 10, P_USED},  {1901, 33, 10, 11, P_TYPES},
    {1902, 34, 11, 7, P_USED},   {1903, 35, 12, 8, P_USED},   {1904, 36, 13, 7, P_USED},   {1905, 37, 14, 7, P_USED},
    {1911, 38, 7, 3, P_NODES},   {1912, 39, 7, 4, P_NODES},   {1913, 40, 7, 5, P_NODES},   {1914, 41, 7, 53, P_NODES},
    {1915, 42, 8, 3, P_ELEMS},   {1916, 43, 8, 4, P_ELEMS},   {1917, 44, 8, 5, P_ELEMS},   {1918, 45, 8, 53, P_ELEMS},
    {1919, 74, 21, 39, P_FOR},   {1920, 75, 21, 4, P_USED},   {1921, 76, 21, 5, P_USED},   {1922, 46, 15, 3, P_USED},
    {1923, 47, 16, 4, P_USED},   {1924, 48, 17, 5, P_USED},   {1925, 49, 18, 3, P_USED},   {1926, 50, 19, 4, P_USED},
    {1927, 51, 20, 5, P_USED},   {1928, 52, 5, 21, P_COLOR},  {1930, 53, 1, 3, P_COLOR},   {1932, 54, 2, 4, P_COLOR},
    {1934, 55, 3, 5, P_COLOR},   {1936, 56, 4, 6, P_COLOR},   {1938, 57, 21, 39, P_COLOR}, {1940, 58, 0, 9, P_COLOR},
    {1942, 59, 7, 7, P_COLOR},   {1944, 60, 8, 8, P_COLOR},   {1946, 61, 10, 11, P_COLOR}, {1948, 62, 9, 10, P_COLOR},
    {1929, 63, 5, 21, P_LAYER},  {1931, 64, 1, 3, P_LAYER},   {1933, 65, 2, 4, P_LAYER},   {1935, 66, 3, 5, P_LAYER},
    {1937, 67, 4, 6, P_LAYER},   {1939, 68, 21, 39, P_LAYER}, {1941, 69, 0, 9, P_LAYER},   {1943, 70, 7, 7, P_LAYER},
    {1945, 71, 8, 8, P_LAYER},   {1947, 72, 10, 11, P_LAYER}, {1949, 73, 9, 10, P_LAYER},  {1951, 77, 2, 39, P_USING},
    {1952, 78, 3, 39, P_USING},  {1954, 79, 1, 11, P_MESH},   {1955, 80, 2, 11, P_MESH},   {1956, 81, 3, 11, P_MESH},
    {1957, 82, 4, 11, P_MESH},   {1958, 83, 21, 11, P_MESH},  {1960, 84, 22, 58, P_FOR},   {1961, 85, 22, 58, P_COLOR},
    {1962, 86, 22, 58, P_LAYER}, {1963, 88, 0, 3, P_USING},   {1964, 87, 0, 7, P_USING},   {1965, 89, 8, 8, P_SHAPES},
};

}  // namespace

bool Grp_RunMenuCommand(int32_t id, HWND owner)
{
    for (const RuleRow& r : kRules)
        if (r.command == id) {
            Grp_AddByRuleCmd(r.rule, r.category, r.entityType, r.prompt);
            return true;
        }
    switch (id) {
    case 1852: Grp_ClipCoordinateCmd(); return true;
    case 1853: Grp_ClipScreenCmd(); return true;
    case 1854: Grp_ClipPlaneCmd(); return true;
    case 1855: Grp_ClipVolumeCmd(); return true;
    case 1856: Grp_ClipResetCmd(true, true); return true;
    case 1857: Grp_EvaluateCmd(); return true;
    case 1858: Grp_EvaluateAlwaysCmd(); return true;
    case 1859: Grp_CopyCmd(); return true;
    case 1860: Grp_CondenseCmd(); return true;
    case 1861: Grp_AndCmd(); return true;
    case 1862: Grp_OrCmd(true); return true;
    case 1863: Grp_OrCmd(false); return true;
    case 1864: Grp_NotCmd(); return true;
    case 1865: Grp_SelectModelCmd(); return true;
    case 1866: Grp_DeleteRulesCmd(); return true;
    case 1867: Grp_LayersCmd(owner); return true;
    case 1907: Grp_AutoGroupCmd(owner); return true;
    case 1953: Grp_RenumberOptionCmd(); return true;
    case 1959: Grp_AddByEntityCmd(); return true;
    case 1906: Grp_GenerateSegmentsCmd(); return true;
    case 1908: Grp_PeelCmd(); return true;
    case 1909: Grp_GenerateByElemTypeCmd(11); return true;
    case 1910: Grp_GenerateByElemTypeCmd(10); return true;
    case 1950: Grp_GenerateByElemTypeCmd(8); return true;
    case 1966: Grp_GenerateBySolidCmd(); return true;
    default: return false;
    }
}
