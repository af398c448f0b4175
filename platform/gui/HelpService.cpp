/*
 * Finds help pages in one folder and hands them to the system's browser. The public Show calls
 * only choose a page name; the private Show checks that it exists, falls back to the finder and
 * reports failures in a message box. One service is current at a time: the installed one, or else
 * a default made on demand.
 */
#include "platform/gui/HelpService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include <filesystem>
#include <memory>

#include "platform/MessageBox.h"
#include "res/StringTable.h"

namespace platform {

namespace {

enum : unsigned { kHelpNotInstalled = 63300, kHelpNotOpened = 63304 };

HelpService* g_pInstalled = nullptr;

// The path gets a line of its own: a message box wraps its text at a '/' as
// readily as at a blank, which would cut the path in two.
std::string WithPath(unsigned message, const std::string& path) { return res::LoadString(message) + "\n" + path; }

}  // namespace

HelpService::HelpService(std::string helpDir) : m_strHelpDir(std::move(helpDir)) {
    if (!m_strHelpDir.empty() && m_strHelpDir.back() != '/') m_strHelpDir += '/';
}

// The error code overload keeps an unreadable path from throwing; it counts as a missing page, as
// a directory does.
std::string HelpService::PageFor(const std::string& page) const {
    std::error_code ec;
    const std::string path = m_strHelpDir + page;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

bool HelpService::ShowContext(int context) { return Show(std::to_string(context) + ".html"); }

bool HelpService::ShowFinder() { return Show("index.html"); }

bool HelpService::ShowHelpOnHelp() { return Show("using-help.html"); }

bool HelpService::Show(const std::string& page) {
    std::string path = PageFor(page);
    // Without 12.html, ShowContext(12) opens index.html and still returns true if the browser
    // takes it.
    if (path.empty()) path = PageFor("index.html");
    if (path.empty()) {
        AppMessageBox(WithPath(kHelpNotInstalled, m_strHelpDir), BoxButtons::Ok, BoxIcon::Information);
        return false;
    }
    if (!OpenPage(path)) {
        AppMessageBox(WithPath(kHelpNotOpened, path), BoxButtons::Ok, BoxIcon::Error);
        return false;
    }
    return true;
}

bool HelpService::OpenPage(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

std::string DefaultHelpDir(const std::string& programDir) {
    std::string dir = programDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + "ORVEDIT-help/";
}

// The default service needs the application object to exist, since its folder comes from
// applicationDirPath. Once made it is kept, even while another is installed.
HelpService& CurrentHelpService() {
    if (g_pInstalled) return *g_pInstalled;
    static std::unique_ptr<HelpService> fallback;
    if (!fallback)
        fallback = std::make_unique<HelpService>(DefaultHelpDir(QCoreApplication::applicationDirPath().toStdString()));
    return *fallback;
}

// The pointer is used as it stands, so the caller must keep the service alive until it is
// replaced; passing the returned pointer back restores the earlier state.
HelpService* SetHelpService(HelpService* service) {
    HelpService* previous = g_pInstalled;
    g_pInstalled = service;
    return previous;
}

}  // namespace platform
