#include "app/OrveditDoc.h"

#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "app/OrveditView.h"
#include "app/WaitCursor.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"

using platform::BoxButtons;
using platform::BoxIcon;

bool CORVEDITDoc::CanCloseFrame(CMainFrame* frame) {
    if (!m_pApp->IsModified()) return true;
    int answer = platform::AppMessageBox(res::LoadString(57613), BoxButtons::YesNoCancel, BoxIcon::Question);
    if (answer == platform::IDNO) return true;
    if (answer != platform::IDYES) return false;
    WaitCursor wait;
    CORVEDITView* view = frame ? frame->View() : nullptr;
    if (!view || !view->SaveWithRetry()) return false;
    // A failed send has said so.
    if (m_pApp->IsOnLine()) m_pApp->SendChangesToFrame();
    // The program is ending: the modified flag and the snapshot stay as they are.
    return true;
}
