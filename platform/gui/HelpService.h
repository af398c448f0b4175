#pragma once
// Shows the program's help. The help is a folder of HTML pages beside the
// program, ORVEDIT-help/, one page per context (<context>.html), with
// index.html as the finder (contents, index, search) and using-help.html as
// the help on help; the system's browser shows them. Where a page is missing
// the finder is shown instead, and where there is no finder either the user
// is told that the help is not installed.
#include <functional>
#include <string>

namespace platform {

class HelpService {
public:
    // helpDir: the folder of the pages, ending in '/' or not.
    explicit HelpService(std::string helpDir);
    virtual ~HelpService() = default;

    bool ShowContext(int context);
    bool ShowFinder();
    bool ShowHelpOnHelp();

    // Path of the page that would be opened (empty when none exists).
    std::string PageFor(const std::string& page) const;

protected:
    // Opens an existing page in the browser; false when that failed.
    virtual bool OpenPage(const std::string& path);

private:
    bool Show(const std::string& page);
    std::string m_strHelpDir;
};

// The folder that the program's help lives in: programDir + "ORVEDIT-help/".
std::string DefaultHelpDir(const std::string& programDir);

// The service the program uses; until one is installed a service over the
// default help folder of the running program is made on first use.
HelpService& CurrentHelpService();
// Installs a service (not owned; null goes back to the default); returns the
// previous one.
HelpService* SetHelpService(HelpService* service);

}  // namespace platform
