#pragma once
// The document of the main window. It holds no data (the configuration lives
// in the global images); its one decision is whether the main window may
// close while changes are unsaved.
class CORVEDITApp;
class CMainFrame;

class CORVEDITDoc {
public:
    explicit CORVEDITDoc(CORVEDITApp* app) : m_pApp(app) {}
    // true to let the frame close. With unsaved changes asks whether to save;
    // Yes saves (Retry/Cancel on failure) and sends to an on-line frame.
    bool CanCloseFrame(CMainFrame* frame);

private:
    CORVEDITApp* m_pApp;
};
