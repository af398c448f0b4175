/*
 * Maps a tab index to a new page; the cases must keep the order of CConfigSheet::Page. Each call
 * creates a fresh page without naming a parent, and for null the sheet puts an empty page in the
 * tab.
 */
#include "configure/ConfigPages.h"

#include "configure/CfgApplicationPg.h"
#include "configure/CfgControlsPg.h"
#include "configure/CfgGroupsPg.h"
#include "configure/CfgInwardPg.h"
#include "configure/CfgKeyAsgnPg720.h"
#include "configure/CfgLocalPrefPg.h"
#include "configure/GlobalAdvPg.h"
#include "configure/LocalAdvPg.h"

CPropertyPage* CreateConfigurePage(int index) {
    switch (index) {
    case 0: return new CCfgApplicationPg;
    case 1: return new CCfgGroupsPg;
    case 2: return new CCfgControlsPg;
    case 3: return new CCfgKeyAsgnPg720;
    case 4: return new CCfgInwardPg;
    case 5: return new CCfgLocalPrefPg;
    case 6: return new CGlobalAdvPg;
    case 7: return new CLocalAdvPg;
    default: return nullptr;
    }
}
