/*
 * Builds a page's layout table as a plain list, one Add call for controls that share codes,
 * reference and options. The order of the calls is the order of the entries, and an entry that
 * serves as a reference stands ahead of those that name it. The caller gets a vector of its own,
 * which SetRoutesGridReference can then alter in place.
 */
#include "controls/LayoutTables.h"

#include <initializer_list>

namespace {

using Codes = std::initializer_list<int>;

// Appends one entry per id in list order. The meaning of reference depends on the codes: in the
// tables below, sets with 7, 8 or 9 name another control there, while sets with 3 take a small
// number from 0 to 2.
void Add(std::vector<LayoutEntry>& t, std::initializer_list<int> ids, Codes codes, int reference = 0,
         int options = 0) {
    for (int id : ids) t.push_back(LayoutEntry{id, LayoutCodes(codes), reference, options, {}});
}

// On the pages that have this control it gets an entry of its own and is the reference of the
// controls listed after it.
constexpr int kDivider = 1477;

}  // namespace

std::vector<LayoutEntry> PageLayoutTable(LayoutPage page) {
    std::vector<LayoutEntry> t;
    // There is no default case, so a page added to the enum without a case here gets an empty
    // table.
    switch (page) {
    case LayoutPage::HardwareLabels:
        Add(t, {1388}, {1, 2});
        Add(t, {1387}, {1, 2});
        // Below the ports grid: they keep below it as it grows.
        Add(t, {1291, 1390, 1292, 1391}, {6, 5});
        Add(t, {1389, 1267, 1284}, {4});
        break;
    case LayoutPage::SetupAttachments:
        Add(t, {1471}, {6});
        Add(t, {1470}, {4});
        Add(t, {1047, 1048}, {1, 2});
        // The routes grid starts with the values SetRoutesGridReference writes while no routes are
        // being edited.
        Add(t, {1049}, {2, 8}, 1470, 2);
        Add(t, {1018}, {1, 2, 7}, 1471, 2);
        Add(t, {1420, 1421}, {6});
        Add(t, {1467, 1472, 1422, 1423, 1424, 1425, 1426, 1428}, {4});
        break;
    case LayoutPage::SystemPreferences:
        Add(t,
            {1473, 1222, 1223, 1224, 1225, 1226, 1227, 1460, 1459, 1474, 1293, 1301, 1294, 1302, 1295, 1303, 1296,
             1304, 1297, 1305, 1298, 1306, 1299, 1307, 1300, 1308, 1309, 1313, 1310, 1314, 1311, 1315, 1312, 1316},
            {3}, 0);
        break;
    case LayoutPage::Linking:
        Add(t, {1453, 1463}, {3}, 1);
        Add(t, {1284}, {4});
        Add(t, {1475}, {1});
        Add(t, {1450}, {4, 11});
        Add(t, {1452, 1451, 1285}, {4});
        Add(t, {1449}, {1, 2});
        break;
    case LayoutPage::Applications:
        Add(t, {1196}, {4, 11});
        Add(t,
            {1197, 1198, 1284, 1358, 1348, 1344, 1359, 1349, 1345, 1346, 1350, 1199, 1200, 1201, 1347, 1354, 1351},
            {4});
        Add(t, {1044}, {1, 2});
        break;
    case LayoutPage::Groups:
        Add(t, {1162}, {3}, 1);
        Add(t, {1193}, {4, 11});
        Add(t, {1194, 1195}, {4});
        Add(t, {1041}, {3}, 1);
        Add(t, {kDivider}, {3, 11}, 1);
        Add(t, {1037, 1039}, {8, 2}, kDivider, 1);
        Add(t, {1033}, {1, 2, 7}, kDivider, 2);
        break;
    case LayoutPage::ConfigureAttachments:
        Add(t, {1216}, {3}, 1);
        Add(t, {1217}, {4, 11});
        Add(t, {1218, 1219}, {4});
        Add(t, {1005}, {6});
        Add(t, {kDivider}, {6, 11});
        Add(t, {1007, 1006}, {8, 2}, kDivider, 1);
        Add(t, {1004}, {1, 2, 7}, kDivider, 2);
        Add(t, {1284}, {6, 5});
        break;
    case LayoutPage::GlobalAdvanced:
        Add(t, {1193}, {4, 11});
        Add(t, {1194, 1195}, {4});
        Add(t, {1018}, {1, 2});
        break;
    case LayoutPage::DtmfAccess:
        Add(t, {1148}, {3}, 1);
        Add(t, {1336}, {4, 11});
        Add(t, {1337, 1338, 1328}, {4});
        Add(t, {kDivider}, {6, 11});
        Add(t, {1145, 1147}, {8, 2}, kDivider, 1);
        // Ids count within one page: 1313 has codes 1, 2 and 7 here, but code 3 in the system
        // preferences.
        Add(t, {1313}, {1, 2, 7}, kDivider, 2);
        Add(t,
            {1339, 1362, 1363, 1360, 1361, 1334, 1318, 1319, 1320, 1321, 1322, 1323, 1324, 1325, 1333, 1284, 1314,
             1315, 1316, 1317},
            {4, 3}, 2);
        break;
    case LayoutPage::LocalPreferences:
        Add(t, {1191}, {3}, 1);
        Add(t, {kDivider}, {6, 11, 3}, 2);
        Add(t, {1192}, {8, 10}, kDivider, 5);
        Add(t, {1282}, {1, 10, 7}, kDivider, 6);
        Add(t, {1283}, {1, 2, 9}, kDivider, 8);
        break;
    case LayoutPage::LocalAdvanced:
        Add(t, {1129, 1132, 1133, 1137, 1135, 1136}, {3}, 1);
        Add(t, {1193}, {4, 11});
        Add(t, {1194, 1195}, {4});
        Add(t, {kDivider}, {3, 11}, 1);
        Add(t, {1130}, {8}, kDivider, 1);
        Add(t, {1127}, {8, 2}, kDivider, 1);
        Add(t, {1128}, {1, 2, 7}, kDivider, 2);
        break;
    }
    return t;
}

void SetRoutesGridReference(std::vector<LayoutEntry>& table, bool editingRoutes) {
    for (LayoutEntry& e : table) {
        // The entry is found by id, so its position does not matter, and a table without it stays
        // unchanged. Reference and options are written as a pair on both paths, which lets the
        // call be repeated in either direction.
        if (e.controlId != 1049) continue;
        e.reference = editingRoutes ? 1471 : 1470;
        e.options = editingRoutes ? 1 : 2;
    }
}
