/*
 * Turns the argument list into fields that start-up reads. ParseCommandLine strips the switch
 * character and passes arguments on in order, which matters because a value is matched to its
 * switch only through m_cPending. A plain argument with nothing pending is ignored.
 */
#include "app/CommandLine.h"

#include "platform/MessageBox.h"

void CAppCommandLineInfo::ParseParam(const std::string& param, bool flag, bool last) {
    if (!flag) {
        if (m_cPending == 'F') m_strFirmwareType = param;
        else if (m_cPending == 'S') m_strScriptFunction = param;
        return;
    }
    // A lone "/" arrives as an empty string and becomes '\0', which falls to the invalid case.
    char letter = param.empty() ? '\0' : param[0];
    switch (letter) {
    case 'X': m_bExpert = true; break;
    case 'K': m_bLinking = true; break;
    case 'D': m_bDemoLinkMap = true; break;
    case 'L': m_bKeepSplash = true; break;
    case 'F':
    case 'S': m_cPending = letter; break;
    default: {
        // Keeps the argument after an invalid switch from being taken as a value of an earlier /F
        // or /S.
        m_cPending = 0;
        std::string text = "/";
        if (letter) text += letter;
        platform::AppMessageBox(text + "\n\nInvalid command line parameter!\n", platform::BoxButtons::Ok);
        break;
    }
    }
}

void CAppCommandLineInfo::ParseCommandLine(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        bool flag = !a.empty() && (a[0] == '/' || a[0] == '-');
        ParseParam(flag ? a.substr(1) : a, flag, i + 1 == arguments.size());
    }
}
