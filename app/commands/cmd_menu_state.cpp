// The greying and check rules of the menus. Each rule names a popup by its first command, the
// items it sets and a condition over the model's counts and the windows, written as a small
// expression: kinds ("curve", "2curve" for at least two), "&", "|" and parentheses.
#include "app/commands/cmd_menu_state.h"
#include "solids/binding/engine_binding.h"
#include "solids/cmd/cmd_surface_curves.h"
#include "solids/solid_cmd.h"

#include <cstring>

#include "app/app_entry.h"
#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_menu_path.h"
#include "app/commands/cmd_table.h"
#include "app/preferences.h"
#include "core/db/db.h"
#include "core/msg/listing.h"
#include "core/db/journal.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "input/prg_recorder.h"
#include "input/program_file.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"
#include "core/records/view_record.h"
#include "views/anim_store.h"
#include "views/view_windows.h"

namespace {

// Sets the grey, enabled and check state of a popup's items just before it opens.
// Cmd_UpdateMenuState identifies the popup by its first command, runs the rules of kRules that
// carry this command, then sets the check marks and, last, greys items again for the ThermOnly
// preference. A rule's condition is parsed anew each time by Expr, AndTerm and Factor, which hand
// single words to Term; Term looks at record counts, active IDs, windows and settings at that
// moment. Nothing is cached between popups but the help-mode flag, which lifts greying by rules.
constexpr int32_t DBT_REMESH_REGION = 98;
// Upper bound of the scan in Cmd_FirstCommandOf, so positions 0 to 999 are looked at however many
// items the menu reports.
constexpr int32_t MAX_POSITIONS = 1000;

struct MenuStateFlags {
    bool helpMode;
};
// Static storage starts it zeroed, so help mode is off until Cmd_SetHelpMode turns it on.
MenuStateFlags s_state;

// One line of the table. Several rules may share a popup, and they run in table order, so if an
// item stood in two rules of one popup the later one would decide. The strings are literals and
// are parsed on each use.
struct Rule {
    int32_t first;     // the popup's first command
    const char* ids;   // items, blank separated
    const char* cond;  // enabled when it holds, greyed otherwise
};

// A rule is found by the popup's first command, not by a menu position or handle. If another
// command is put at the top of a popup, its rules no longer match until their first number is
// changed too. Items that no rule names keep the state they already have. Example: 1262 in popup
// 1224 needs a load set and at least one point, curve or surface, so a model with a load set and
// only nodes greys it.
const Rule kRules[] = {
    {1001, "1006", "printer"},
    {1001, "1007", "printer&notanim"},
    {1001, "1008", "printer2"},
    {1009, "1010", "win"},
    {1009, "1009", "win&notanim&clip"},
    {1018, "1020", "recording"},
    {1018, "1031", "always"},
    {1101, "1101", "undo"},
    {1101, "1102", "redo"},
    {1101, "1110", "always"},
    {1131, "1131 1132 1133 1134 1135 1136 1137 1138 1139", "solid"},
    {1151, "1292", "property"},
    {1153, "1156 1157 1161 1162 1158", "curve"},
    {1153, "1159 1163", "2curve"},
    {1153, "1166", "2point"},
    {1177, "1181 1183", "curve"},
    {1177, "1182", "2curve"},
    {1186, "1193 1298 1291", "2curve"},
    {1186, "1194", "curve"},
    {1198, "1200", "3curve"},
    {1198, "1201 1202 1207", "2curve"},
    {1198, "1205 1206", "curve"},
    {1212, "1213", "3surface"},
    {1212, "1214 1215 1216", "surface"},
    {1224, "1225 1252", "node"},
    {1224, "1254 1226", "element"},
    {1224, "1259", "point"},
    {1224, "1260", "curve"},
    {1224, "1261", "surface"},
    {1224, "1262", "loadset&(point|curve|surface)"},
    {1224, "1228 1257", "loadset"},
    {1224, "1229", "outset&(node|element)"},
    {1224, "1294", "freebody"},
    {1224, "1289 1250 1251 1227", "always"},
    {1230, "1230", "always"},
    {1230, "1231 1232", "node"},
    {1230, "1253", "element"},
    {1230, "1277", "point"},
    {1230, "1278", "curve"},
    {1230, "1279", "surface"},
    {1230, "1280", "conset&(point|curve|surface)"},
    {1230, "1233 1258", "conset"},
    {1235, "1236", "actout"},
    {1235, "1237 1238", "actout&actvec&(node|element)"},
    {1235, "1239 1255 1256", "actout&actvec&node&element"},
    {1235, "1240 1241 1242 1243 1246 1247", "outset&(node|element)"},
    {1235, "1244", "outset&node&element"},
    {1235, "1245", "actout&actload"},
    {1263, "1263", "parasolid"},
    {1263, "1264", "engine&2surface"},
    {1263, "1265", "parasolid&surface"},
    {1263, "1266 1267 1268", "engine&surface"},
    {1269, "1281 1284", "engine"},
    {1269, "1270 1271 1274", "engine&surface"},
    {1269, "1269 1143 1272 1282 1290 1273 1140 1141 1144 1288", "engine&solid"},
    {1269, "1285 1286 1287 1142", "engine&2solid"},
    {1295, "1295 1296 1297", "node|element|curve|surface|property"},
    {1301, "1301", "point"},
    {1301, "1302", "curve"},
    {1301, "1303", "surface"},
    {1301, "1304", "volume"},
    {1301, "1355", "solid"},
    {1307, "1307", "point"},
    {1307, "1308", "curve"},
    {1307, "1309", "surface"},
    {1307, "1310", "volume"},
    {1307, "1358", "solid"},
    {1313, "1313", "point"},
    {1313, "1314", "curve"},
    {1313, "1315", "surface"},
    {1313, "1316", "volume"},
    {1313, "1359", "solid"},
    {1342, "1342", "point"},
    {1342, "1343", "curve"},
    {1342, "1344", "surface"},
    {1342, "1345", "volume"},
    {1342, "1357", "solid"},
    {1348, "1348", "point"},
    {1348, "1349", "curve"},
    {1348, "1350", "surface"},
    {1348, "1351", "volume"},
    {1305, "1305", "node"},
    {1305, "1306", "element"},
    {1311, "1311", "node"},
    {1311, "1312", "element"},
    {1317, "1317", "node"},
    {1317, "1318", "element"},
    {1346, "1346", "node"},
    {1346, "1347", "element"},
    {1352, "1352", "node"},
    {1352, "1353", "element"},
    {1319, "1319", "curve"},
    {1319, "1320", "element"},
    {1321, "1321", "curve"},
    {1321, "1322", "element"},
    {1323, "1328", "node"},
    {1323, "1337 1338", "element"},
    {1324, "1324", "point"},
    {1324, "1325", "curve"},
    {1324, "1326", "surface"},
    {1324, "1327", "volume"},
    {1324, "1384 1340", "solid"},
    {1324, "1385 1361", "element"},
    {1324, "1360", "surface"},
    {1329, "1330 1378", "point"},
    {1329, "1331 1377 1362 1379", "curve"},
    {1329, "1332 1373 1363 1365 1380 1383", "surface"},
    {1329, "1381", "volume"},
    {1329, "1364 1382", "solid"},
    {1334, "1334", "curve"},
    {1334, "1386 1387 1388", "surface"},
    {1336, "1336 1366 1367 1368 1369 1370", "element"},
    {1336, "1371 1372", "element&remesh"},
    {1354, "1354 1376 1374 1375", "node"},
    {1401, "1401 1402 1403 1404 1405 1406", "curve"},
    {1407, "1407", "point&curve"},
    {1407, "1409", "node&curve"},
    {1407, "1408", "point&surface"},
    {1407, "1410", "node&surface"},
    {1407, "1538", "node&solid"},
    {1412, "1411", "csys"},
    {1412, "1412", "point"},
    {1412, "1413", "node"},
    {1415, "1414", "csys"},
    {1415, "1415", "point"},
    {1415, "1416", "curve"},
    {1415, "1417", "surface"},
    {1415, "1418", "volume"},
    {1415, "1515", "solid"},
    {1415, "1419 1536", "node"},
    {1415, "1420 1537 1539", "element"},
    {1422, "1421", "csys"},
    {1422, "1422", "point"},
    {1422, "1423", "curve"},
    {1422, "1424", "surface"},
    {1422, "1425", "volume"},
    {1422, "1516", "solid"},
    {1422, "1426", "node"},
    {1422, "1427", "element"},
    {1429, "1428", "csys"},
    {1429, "1429", "point"},
    {1429, "1430", "curve"},
    {1429, "1431", "surface"},
    {1429, "1432", "volume"},
    {1429, "1517", "solid"},
    {1429, "1433", "node"},
    {1429, "1434", "element"},
    {1436, "1435", "csys"},
    {1436, "1436", "point"},
    {1436, "1437", "curve"},
    {1436, "1438", "surface"},
    {1436, "1439", "volume"},
    {1436, "1518", "solid"},
    {1436, "1440", "node"},
    {1436, "1441", "element"},
    {1442, "1442", "point"},
    {1442, "1443", "curve"},
    {1442, "1444", "surface"},
    {1442, "1445", "volume"},
    {1442, "1446", "node"},
    {1442, "1447", "element"},
    {1442, "1519", "solid"},
    {1449, "1448", "csys"},
    {1449, "1449", "point"},
    {1449, "1453", "text"},
    {1449, "1454", "boundary"},
    {1449, "1455", "node"},
    {1449, "1456", "element"},
    {1449, "1457", "material"},
    {1449, "1458", "property"},
    {1449, "1510", "function"},
    {1449, "1530", "contact"},
    {1449, "1459", "loadset&actload"},
    {1449, "1460", "conset&actcon"},
    {1462, "1461", "csys"},
    {1462, "1462", "point"},
    {1462, "1463", "curve"},
    {1462, "1464", "surface"},
    {1462, "1465", "volume"},
    {1462, "1466", "text"},
    {1462, "1468", "node"},
    {1462, "1469", "element"},
    {1462, "1470", "material"},
    {1462, "1471", "property"},
    {1462, "1472", "loadset"},
    {1462, "1473", "conset"},
    {1462, "1531", "contact"},
    {1475, "1474", "csys"},
    {1475, "1475", "point"},
    {1475, "1476", "curve"},
    {1475, "1477", "surface"},
    {1475, "1478", "volume"},
    {1475, "1479", "text"},
    {1475, "1481", "node"},
    {1475, "1482", "element"},
    {1475, "1483", "material"},
    {1475, "1484", "property"},
    {1475, "1485", "loadset"},
    {1475, "1486", "conset"},
    {1475, "1532", "contact"},
    {1475, "1520", "solid"},
    {1487, "1487", "csys"},
    {1487, "1488", "node"},
    {1487, "1489", "element"},
    {1487, "1490", "material"},
    {1487, "1491", "property"},
    {1487, "1524", "loadset"},
    {1487, "1525", "conset"},
    {1487, "1523", "group"},
    {1487, "1522", "outset"},
    {1493, "1492", "csys"},
    {1493, "1493", "point"},
    {1493, "1512 1513 1534", "curve"},
    {1493, "1521", "boundary"},
    {1493, "1494", "surface"},
    {1493, "1495 1496 1497", "node"},
    {1493, "1508 1509 1533", "actload"},
    {1498, "1498 1535 1499 1501 1502 1503 1504 1505 1506 1507 1511 1514", "element"},
    {1498, "1500", "property"},
    {1526, "1526", "node&point"},
    {1526, "1527", "element&point"},
    {1551, "1551", "csys"},
    {1551, "1558", "node"},
    {1551, "1559", "element"},
    {1551, "1560", "material"},
    {1551, "1561", "property"},
    {1551, "1562", "loadset"},
    {1551, "1563", "conset"},
    {1551, "1575", "function"},
    {1551, "1579", "contact"},
    {1552, "1552", "point"},
    {1552, "1553", "curve"},
    {1552, "1554", "surface"},
    {1552, "1555", "volume"},
    {1552, "1576", "solid"},
    {1564, "1564", "variable"},
    {1564, "1574", "layer"},
    {1564, "1556", "text"},
    {1565, "1565 1566 1567 1568 1718 1578", "outset"},
    {1565, "1569", "outformat"},
    {1565, "1577", "xyview"},
    {1570, "1570", "group"},
    {1570, "1571", "view"},
    {1619, "1619", "variable"},
    {1619, "1606", "text"},
    {1619, "1630", "layer"},
    {1620, "1620 1621", "outset"},
    {1620, "1622", "actout&actvec"},
    {1620, "1623", "outformat"},
    {1634, "1634 1602", "point"},
    {1634, "1603", "curve"},
    {1634, "1604", "surface"},
    {1634, "1605", "volume"},
    {1634, "1633", "solid"},
    {1636, "1637 1609", "element"},
    {1636, "1601", "csys"},
    {1636, "1608", "node"},
    {1636, "1610", "material"},
    {1636, "1611", "property"},
    {1636, "1631", "function"},
    {1636, "1612", "loadset"},
    {1636, "1613 1615", "actload"},
    {1636, "1616", "conset"},
    {1636, "1617", "actcon"},
    {1636, "1639", "contact"},
    {1638, "1624", "group"},
    {1638, "1625", "view"},
    {1703, "1703", "curve"},
    {1703, "1719", "surface"},
    {1703, "1720", "solid"},
    {1703, "1706", "element"},
    {1707, "1707", "2point"},
    {1707, "1708", "2curve"},
    {1707, "1709", "2node"},
    {1707, "1710", "node"},
    {1707, "1712", "2element"},
    {1707, "1713 1714", "element"},
    {1707, "1716", "node&element"},
    {1707, "1721 1717", "actload&(node|element)"},
    {1722, "1722", "surface"},
    {1722, "1723", "element"},
    {1851, "1867", "actgroup"},
    {1852, "1852 1853 1854 1855 1856", "actgroup"},
    {1857, "1857 1858 1953 1859 1860 1864 1865 1866", "actgroup"},
    {1857, "1861 1862 1863", "actgroup&2group"},
    {1857, "1907", "autoplot"},
    {1857, "1906 1950 1908", "element"},
    {1857, "1966", "solidvol"},
    {1857, "1909", "property"},
    {1857, "1910", "material"},
    {1857, "1959", "actgroup&contact"},
    {1882, "1882 1928 1929", "actgroup&text"},
    {1871, "1871 1930 1931", "actgroup&point"},
    {1871, "1954", "actgroup&property"},
    {1871, "1872", "actgroup"},
    {1871, "1873", "actgroup&curve"},
    {1874, "1874 1932 1933", "actgroup&curve"},
    {1874, "1955", "actgroup&property"},
    {1874, "1875", "actgroup&point"},
    {1874, "1876", "actgroup&surface"},
    {1874, "1951", "actgroup&solid"},
    {1877, "1877 1934 1935", "actgroup&surface"},
    {1877, "1956", "actgroup&property"},
    {1877, "1878", "actgroup&curve"},
    {1877, "1879", "actgroup&volume"},
    {1877, "1952", "actgroup&solid"},
    {1880, "1880 1936 1937", "actgroup&volume"},
    {1880, "1957", "actgroup&property"},
    {1880, "1881", "actgroup&surface"},
    {1919, "1919 1938 1939", "actgroup&solid"},
    {1919, "1958", "actgroup&property"},
    {1919, "1920", "actgroup&curve"},
    {1919, "1921", "actgroup&surface"},
    {1868, "1868 1940 1941 1870", "actgroup&csys"},
    {1868, "1869", "actgroup"},
    {1868, "1963", "actgroup&csys&point"},
    {1868, "1964", "actgroup&csys&node"},
    {1885, "1885 1942 1943", "actgroup&node"},
    {1885, "1886 1887", "actgroup"},
    {1885, "1888", "actgroup&element"},
    {1885, "1911", "actgroup&point"},
    {1885, "1912", "actgroup&curve"},
    {1885, "1913", "actgroup&surface"},
    {1885, "1914", "actgroup&solidvol"},
    {1889, "1889 1944 1945 1892 1965", "actgroup&element"},
    {1889, "1890", "actgroup&material"},
    {1889, "1891", "actgroup&property"},
    {1889, "1893", "actgroup&node"},
    {1889, "1915", "actgroup&point"},
    {1889, "1916", "actgroup&curve"},
    {1889, "1917", "actgroup&surface"},
    {1889, "1918", "actgroup&solidvol"},
    {1894, "1894 1948 1949 1897", "actgroup&material"},
    {1894, "1895", "actgroup&property"},
    {1894, "1896", "actgroup&element"},
    {1898, "1898 1946 1947 1901", "actgroup&property"},
    {1898, "1899", "actgroup&element"},
    {1898, "1900", "actgroup&material"},
    {1960, "1960 1961 1962", "actgroup&contact"},
    {1902, "1902", "actgroup&loadset&node"},
    {1902, "1903", "actgroup&loadset&element"},
    {1902, "1922", "actgroup&loadset&point"},
    {1902, "1923", "actgroup&loadset&curve"},
    {1902, "1924", "actgroup&loadset&surface"},
    {1904, "1904 1905", "actgroup&conset&node"},
    {1904, "1925", "actgroup&conset&point"},
    {1904, "1926", "actgroup&conset&curve"},
    {1904, "1927", "actgroup&conset&surface"},
    {2001, "2001 2002 2027 2025 2004 2006 2017 2018 2031 2019 2020", "win"},
    {2001, "2030 2028", "2win"},
    {2001, "2021", "view"},
    {2001, "2032", "win&layer"},
    {2001, "2003", "(csys|point|curve|surface|volume|boundary|node|element)&win&noxy&extents"},
    {2007, "2007", "animating"},
    {2007, "2061 2062", "win&cutview"},
    {2009, "2009 2036 2037 2038", "win&noxy"},
    {2009, "2033", "win"},
    {2012, "2012 2011 2013", "win&noxy"},
    {2016, "2016 2034 2035", "win"},
    {2240, "2240 2241 2249 2242 2243 2244 2245 2246 2250 2251 2247", "postview"},
};

// The record of the view shown in the active view window; false when there is none.
bool ActiveView(ViewRecord* view)
{
    // Tested before the window and record are asked for, so the database is not read without an
    // open model.
    if (!Model_IsOpen() || View_WindowCount() <= 0) return false;
    int32_t id = View_IdOfSlot(0);
    // A slot without a positive view ID has no record to read and counts as no active view.
    if (id <= 0) return false;
    // The record is to be used only when this returns true. Callers therefore put ActiveView first
    // in an && or test its negation first in an ||, so that a failed read stops the evaluation
    // before any field is taken.
    return Db_Read(id, view, 1);
}

// Reads a field by its byte offset from the start of the record. The copy through memcpy avoids
// alignment and aliasing trouble that a cast pointer would bring. T must have the width of the
// stored field, and offset plus its size must stay inside ViewRecord.
template <typename T> T ViewField(const ViewRecord& view, size_t offset)
{
    T value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&view) + offset, sizeof value);
    return value;
}

// The record count that the header keeps for a type, so no records are walked when a menu opens.
int32_t Count(int32_t type)
{
    // A closed model, a missing header or a type outside the header's table counts as zero, which
    // makes every "at least one" test on it fail and also guards the array index.
    if (!Model_IsOpen() || Db_Header() == nullptr || type < 0 || type >= MODEL_HEADER_TYPES) return 0;
    return Db_Header()->recordCount[type];
}

// Tells whether the header names an active record of the type. Only the ID is tested; the record
// itself is not read, so a condition that needs contents as well adds a count, as
// "loadset&actload" does.
bool Active(int32_t type)
{
    if (!Model_IsOpen() || Db_Header() == nullptr) return false;
    return Db_Header()->activeId[type] != 0;
}

// Pairs a word of the condition language with the record type whose count answers it.
struct KindName {
    const char* name;
    int32_t type;
};
// Words answered by a record count. Term searches this table first, so a word added here hides a
// special word of the same spelling further down. Words may use lower-case letters and digits,
// must not start with 1 to 9, and must fit the 15 characters Factor keeps.
const KindName kKinds[] = {
    {"point", DBT_POINT},
    {"curve", DBT_CURVE},
    {"surface", DBT_SURFACE},
    {"volume", DBT_VOLUME},
    {"solidvol", DBT_SOLID_VOLUME},
    {"solid", DBT_SOLID},
    {"csys", DBT_CSYS},
    {"node", DBT_NODE},
    {"element", DBT_ELEMENT},
    {"material", DBT_MATERIAL},
    {"property", DBT_PROPERTY},
    {"loadset", DBT_LOAD_SET},
    {"conset", DBT_CONSTRAINT_SET},
    {"text", DBT_TEXT},
    {"view", DBT_VIEW},
    {"group", DBT_GROUP},
    {"variable", DBT_VARIABLE},
    {"outset", DBT_OUTPUT_SET},
    {"outformat", DBT_OUTPUT_FORMAT},
    {"boundary", DBT_BOUNDARY},
    {"layer", DBT_LAYER},
    {"function", DBT_FUNCTION},
    {"contact", DBT_CONTACT_SEGMENT},
};

// Answers one word of a condition. The minimum in least applies to the counted kinds and to "win";
// the other words are plain yes or no tests and ignore it. So "2curve" needs two curves and "2win"
// two view windows, while a digit before "undo" would change nothing.
bool Term(const char* name, int32_t least)
{
    for (const KindName& k : kKinds)
        if (std::strcmp(name, k.name) == 0) return Count(k.type) >= least;
    // Filled by ActiveView in the tests below that need it; it holds nothing usable before that.
    ViewRecord view;
    if (std::strcmp(name, "win") == 0) return View_WindowCount() >= least;
    if (std::strcmp(name, "always") == 0) return true;
    if (std::strcmp(name, "actload") == 0) return Active(DBT_LOAD_SET);
    if (std::strcmp(name, "actcon") == 0) return Active(DBT_CONSTRAINT_SET);
    if (std::strcmp(name, "actgroup") == 0) return Active(DBT_GROUP);
    if (std::strcmp(name, "actout") == 0) return Active(DBT_OUTPUT_SET);
    if (std::strcmp(name, "actvec") == 0) return Active(DBT_OUTPUT_VECTOR);
    if (std::strcmp(name, "recording") == 0) return Prg_Recording();
    // An open journal is enough. Otherwise there must be more entries available than wait for
    // redo: 5 available with 2 to redo passes, 2 with 2 does not.
    if (std::strcmp(name, "undo") == 0) return Journal_IsOpen() || Journal_Available() > Journal_RedoCount();
    if (std::strcmp(name, "redo") == 0) return Journal_RedoCount() > 0;
    // Cmd_SolidEngineMissing reports a lack, so its answer is turned round here and in the next
    // test.
    if (std::strcmp(name, "engine") == 0) return !Cmd_SolidEngineMissing(3);
    if (std::strcmp(name, "parasolid") == 0) return !Cmd_SolidEngineMissing(1);
    if (std::strcmp(name, "autoplot") == 0) return Pref_Record().AutoPlotOn;
    // One of the three clipboard formats switched on is enough.
    if (std::strcmp(name, "clip") == 0)
        return Pref_Record().ClipBoardBitmap || Pref_Record().ClipBoardDIB || Pref_Record().ClipBoardMeta;
    // Holds only while the stored model extents are current.
    if (std::strcmp(name, "extents") == 0)
        return Model_IsOpen() && Db_Header() != nullptr && Db_Header()->extentsStale == 0;
    // Looks for the first record of this type from ID_MIN upwards instead of using a header count.
    // A result outside ID_MIN to ID_MAX means that none was found.
    if (std::strcmp(name, "remesh") == 0) {
        if (!Model_IsOpen()) return false;
        const int32_t id = Db_NextId(0, DBT_REMESH_REGION, DB_SEEK_AT_OR_AFTER, 1, ID_MIN, 1);
        return id >= ID_MIN && id <= ID_MAX;
    }
    // The exact opposite of "xyview": styles up to 5 pass, 6 and above do not. It also passes when
    // there is no active view, which is why the rules that use it ask for "win" as well.
    if (std::strcmp(name, "noxy") == 0) return !ActiveView(&view) || ViewField<int32_t>(view, 28) <= 5;
    if (std::strcmp(name, "xyview") == 0) return ActiveView(&view) && ViewField<int32_t>(view, 28) > 5;
    if (std::strcmp(name, "freebody") == 0) return ActiveView(&view) && ViewField<uint8_t>(view, 1380) != 0;
    if (std::strcmp(name, "postview") == 0) return ActiveView(&view);
    // Passes without an active view, so that "win" alone decides then. ApplyRule relies on this:
    // with no view to test, help mode may lift the greying. With a view, all three fields must be
    // non-zero and the style must lie in 2 to 5, so style 1 or 6 fails whatever the fields hold.
    if (std::strcmp(name, "cutview") == 0) {
        if (!ActiveView(&view)) return true;
        const int32_t style = ViewField<int32_t>(view, 28);
        return ViewField<int32_t>(view, 140) != 0 && ViewField<uint32_t>(view, 152) != 0 &&
               ViewField<uint8_t>(view, 1304) != 0 && style >= 2 && style <= 5;
    }
    // A state of 1 enables 1006 but leaves 1008 grey, since "printer2" asks for exactly 2.
    if (std::strcmp(name, "printer") == 0) return List_Settings().printerState != 0;
    if (std::strcmp(name, "printer2") == 0) return List_Settings().printerState == 2;
    if (std::strcmp(name, "notanim") == 0) return !Anim_IsAnimating(false);
    if (std::strcmp(name, "animating") == 0) return Anim_IsAnimating(false);
    // An unknown or empty word is false, so a misspelt condition greys its items outside help
    // mode.
    return false;
}

// Condition expressions: or-terms of and-terms of factors.
bool Expr(const char** p);
// Reads a parenthesised expression or one word with an optional minimum, and leaves the pointer on
// the first character after it.
bool Factor(const char** p)
{
    if (**p == '(') {
        (*p)++;
        const bool v = Expr(p);
        // A missing closing parenthesis at the end of the text is tolerated; the value read so far
        // stands.
        if (**p == ')') (*p)++;
        return v;
    }
    int32_t least = 1;
    // Takes a single leading digit as the minimum. "2curve" gives 2 and "curve", but "12curve"
    // would give 1 and the unknown word "2curve". Digits later in a word belong to it, which keeps
    // "printer2" whole.
    if (**p >= '1' && **p <= '9') least = *(*p)++ - '0';
    char name[16];
    int32_t n = 0;
    while ((**p >= 'a' && **p <= 'z') || (**p >= '0' && **p <= '9')) {
        // An overlong word is cut at 15 characters, yet the pointer still moves past all of it, so
        // parsing goes on at the next operator.
        if (n + 1 < static_cast<int32_t>(sizeof name)) name[n++] = **p;
        (*p)++;
    }
    name[n] = '\0';
    return Term(name, least);
}
// Combines factors joined by "&". It binds tighter than "|", because Expr calls it for each of its
// terms.
bool AndTerm(const char** p)
{
    bool v = Factor(p);
    while (**p == '&') {
        (*p)++;
        // Factor stands on the left so that it runs even when v is already false. With the
        // operands swapped, "actgroup&curve" without an active group would skip the call and leave
        // the pointer on "curve", and the rest of the text would be misread.
        v = Factor(p) && v;
    }
    return v;
}
// Combines and-terms joined by "|". Without its parentheses, "outset&(node|element)" would hold
// for a model with elements and no output set.
bool Expr(const char** p)
{
    bool v = AndTerm(p);
    while (**p == '|') {
        (*p)++;
        // AndTerm comes first for the same reason as Factor above: the text must be consumed even
        // when the result is already true.
        v = AndTerm(p) || v;
    }
    return v;
}

// Evaluates a whole condition. Parsing ends at the first character it does not know, and blanks
// are not skipped: "win & noxy" would be judged by "win" alone, so conditions are written without
// blanks.
bool Holds(const char* cond)
{
    const char* p = cond;
    return Expr(&p);
}

// Addresses the item by command ID rather than position, so moving items inside a popup needs no
// change here. The flag is written for both outcomes, which undoes the state left by an earlier
// opening.
void Enable(HMENU m, int32_t id, bool on) { Win_EnableMenuItem(m, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); }
void Check(HMENU m, int32_t id, bool on) { Win_CheckMenuItem(m, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

// Evaluates the condition once and gives the result to every item of the rule.
void ApplyRule(HMENU popup, const Rule& r)
{
    bool on = Holds(r.cond);
    // The view-record tests of the cutting plane and isosurface grey them in help mode too.
    const bool helpLifts = std::strstr(r.cond, "cutview") == nullptr || Holds("cutview");
    // Help mode enables what the condition would grey, since Windows does not let a greyed item be
    // chosen. With no curves, a "curve" rule is lifted; "win&cutview" on a view of style 1 stays
    // grey.
    if (!on && s_state.helpMode && helpLifts) on = true;
    const char* p = r.ids;
    // Splits the ID list: "1181 1183" builds 1181 digit by digit, sets that item, skips the blank
    // and goes on with 1183. The list may hold only digits and blanks, because nothing else moves
    // the pointer on.
    while (*p != '\0') {
        int32_t id = 0;
        while (*p >= '0' && *p <= '9') id = id * 10 + (*p++ - '0');
        if (id > 0) Enable(popup, id, on);
        while (*p == ' ') p++;
    }
}

// Sets check marks from the live state, separately from greying, so an item can be both checked
// and grey. Some popups handled here, such as 1152 and 2221, have no rule in the table and get
// marks only.
void ApplyMarks(HMENU popup, int32_t first)
{
    ViewRecord view;
    switch (first) {
    case 1101:
        // Checked while a solid engine is in use, hence the negation.
        Check(popup, 1110, !Cmd_SolidEngineMissing(3));
        Check(popup, 1107, App_ModelessWindow(APP_MODELESS_CURSOR) != 0);
        Check(popup, 1108, App_ModelessWindow(APP_MODELESS_TOOLBOX) != 0);
        break;
    case 1018:
        Check(popup, 1018, Prg_Playing());
        Check(popup, 1019, Prg_Recording());
        break;
    case 1152: Check(popup, 1283, App_ModelessWindow(APP_MODELESS_SKETCH) != 0); break;
    case 1269: Check(popup, 1281, Kernel_AddMaterial()); break;
    case 1263: Check(popup, 1263, Kernel_UpdateSurfacesChecked()); break;
    case 2001: Check(popup, 2030, Cmd_AllViews()); break;
    case 2009: Check(popup, 2036, ActiveView(&view) && ViewField<uint8_t>(view, 1480) != 0); break;
    case 2221:
    // Two popups, known by different first commands, carry the same item 2220.
    case 2225: Check(popup, 2220, Pref_Record().PickAllInside); break;
    case 2240:
        // Without an active view the marks stay as they were last set.
        if (ActiveView(&view)) {
            const uint8_t anim = ViewField<uint8_t>(view, 1055);
            Check(popup, 2240, ViewField<uint8_t>(view, 967) != 0);
            // For values 0 to 7 this mark follows the lowest bit and the next one the second bit
            // being clear: 5 checks both, 3 only 2243, 0 only 2244 and 2 neither.
            Check(popup, 2243, anim == 1 || anim == 3 || anim == 5 || anim == 7);
            Check(popup, 2244, anim == 0 || anim == 1 || anim == 4 || anim == 5);
            Check(popup, 2245, ViewField<uint8_t>(view, 969) != 0);
            Check(popup, 2246, ViewField<uint8_t>(view, 968) != 0);
            // Inverted against its neighbours: the mark shows when the field is zero.
            Check(popup, 2249, ViewField<uint8_t>(view, 963) == 0);
        }
        break;
    default: break;
    }
}

}  // namespace

// Gives the number by which rules and marks recognise a popup. The result depends on the current
// order of the items, so it changes if a command is inserted at the top.
int32_t Cmd_FirstCommandOf(HMENU popup)
{
    const int32_t n = Win_GetMenuItemCount(popup);
    for (int32_t pos = 0; pos < n && pos < MAX_POSITIONS; pos++) {
        const int32_t id = Win_GetMenuItemID(popup, pos);
        // Windows reports 0 for a separator and -1 for an item that opens a submenu; both fail
        // this test and the scan moves on.
        if (id >= 1) return id;
    }
    return 0;
}

// Returns true when the need is not met, so callers negate it to ask whether an engine is there.
// With geometry switched on and engine 1 selected, need 1 gives true while needs 2 and 3 give
// false. A negative selection counts as no engine.
bool Cmd_SolidEngineMissing(int32_t need)
{
    // Need 1 and 2: that engine is the current one; need 3: an engine is in use at all.
    const bool inUse = Kernel_GeometrySwitch() && Kernel_Selected() >= 0;
    if (need == 1) return !(inUse && Kernel_Selected() == 0);
    if (need == 2) return !(inUse && Kernel_Selected() == 1);
    if (need == 3) return !inUse;
    // Other need values demand nothing and are never reported as missing.
    return false;
}

// Only greys and never enables, so it has to follow the rules: 1289, 1250 and 1251 have the
// condition "always" and would be switched on again if the order were reversed. It does not look
// at help mode, so these items are grey there too.
void Cmd_ApplyThermOnly(HMENU popup, int32_t firstId)
{
    static const int32_t kModel[] = {1292};
    static const int32_t kLoad[] = {1289, 1250, 1251, 1252};
    static const int32_t kConstraint[] = {1230, 1231, 1253, 1232, 1277, 1278, 1279, 1280, 1233, 1258};
    static const int32_t kCheck[] = {1716, 1717};
    // The count passed with each list below must match the length of its array.
    auto grey = [popup](const int32_t* ids, size_t n) {
        for (size_t i = 0; i < n; i++) Enable(popup, ids[i], false);
    };
    switch (firstId) {
    case 1151: grey(kModel, 1); break;
    case 1224: grey(kLoad, 4); break;
    case 1230: grey(kConstraint, 10); break;
    case 1707: grey(kCheck, 2); break;
    default: break;
    }
}

// Handles the window menu by itself and returns; other popups go through first command, read-only
// greying, rules, marks, recent files and ThermOnly in this order.
void Cmd_UpdateMenuState(HWND window, UINT message, HMENU popup, LPARAM l)
{
    (void)window;
    (void)message;
    if (popup == 0) return;
    if (HIWORD(static_cast<uint32_t>(l)) != 0) {  // the window menu
        bool minimised = false;
        // One minimised view window is enough to enable the item that brings them up; with no view
        // windows it is greyed.
        for (int32_t slot = 0; slot < View_WindowCount(); slot++)
            if (Win_IsIconic(View_WindowOfSlot(slot))) minimised = true;
        Enable(popup, CMD_SHOW_ICONS, minimised);
        return;
    }
    const int32_t first = Cmd_FirstCommandOf(popup);
    // A popup without a command of its own, such as one with only submenus, has nothing to match.
    if (first == 0) return;
    // A read-only model cannot be saved, so the three save commands are greyed. Help mode skips
    // this, in line with the lifting of greying in ApplyRule.
    if (first == CMD_FILE_NEW && Model_IsReadOnly() && !s_state.helpMode) {
        Enable(popup, CMD_FILE_SAVE, false);
        Enable(popup, CMD_FILE_SAVE_AS, false);
        Enable(popup, CMD_FILE_TIMED_SAVE, false);
    }
    // Runs through the whole table without stopping at the first match, because a popup usually
    // has several rules.
    for (const Rule& r : kRules)
        if (r.first == first) ApplyRule(popup, r);
    ApplyMarks(popup, first);
    if (first == CMD_FILE_NEW) Cmd_UpdateRecentFiles(popup);
    // Last on purpose, so that its greying overrides what the rules enabled. Only the value 2
    // triggers it.
    if (Pref_Record().ThermOnly == 2) Cmd_ApplyThermOnly(popup, first);
}

// Takes effect when a popup is next prepared; a menu already open is not touched.
void Cmd_SetHelpMode(bool on) { s_state.helpMode = on; }
bool Cmd_HelpMode() { return s_state.helpMode; }
