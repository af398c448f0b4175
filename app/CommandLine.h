#pragma once
// The program's command line: '/' or '-' and one upper-case letter.
//   /X more detail, /K linking features, /D demonstration link map,
//   /L splash window stays, /F <firmware type> download and end,
//   /S <function> run a script function and end.
// Any other letter shows "Invalid command line parameter!" and start-up goes on.
#include <string>
#include <vector>

class CAppCommandLineInfo {
public:
    // One argument; flag is true when it began with '/' or '-' (already removed).
    void ParseParam(const std::string& param, bool flag, bool last);
    // Every argument after the program name, in order.
    void ParseCommandLine(const std::vector<std::string>& arguments);

    char m_cPending = 0;              // 'F' or 'S' after that switch, 0 after an invalid one
    std::string m_strFirmwareType;    // argument after /F
    std::string m_strScriptFunction;  // argument after /S
    bool m_bExpert = false;           // /X
    bool m_bLinking = false;          // /K
    bool m_bDemoLinkMap = false;      // /D
    bool m_bKeepSplash = false;       // /L
    bool m_bShowSplash = true;
};
