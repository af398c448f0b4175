/*
 * Turns a tab index into a newly allocated page that has no parent yet, so the caller must take
 * ownership of it.
 */
#include "setup/SetupPages.h"

#include "setup/CtlDtmfSeq.h"
#include "setup/SetLinkingPg.h"
#include "setup/SetPortsPg.h"
#include "setup/SystemSetup.h"

CPropertyPage* CreateSetupPage(int index) {
    switch (index) {
    case 0: return new CSetPortsPg;
    case 1: return new CCtlDtmfSeq;
    case 2: return new CSystemSetup;
    case 3: return new CSetLinkingPg;
    default: return nullptr;
    }
}
