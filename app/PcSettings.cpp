#include "app/PcSettings.h"

#include <sys/stat.h>

#include "app/PasswordRecord.h"
#include "framelink/SerialLink.h"
#include "platform/IniFile.h"
#include "platform/SerialPort.h"
#include "res/StringTable.h"

namespace {

enum : unsigned {
    kIniName = 40000, kSection = 40001,
    kKeyBaud = 40062, kKeyPort = 40063, kKeyPassword = 40064,
    kKeyOffColor = 40065, kKeyOnColor = 40066, kKeyOffStatus = 40067, kKeyOnStatus = 40068,
    kKeySetupShow = 40070, kKeySetupLeft = 40071, kKeySetupTop = 40072, kKeySetupWidth = 40073,
    kKeySetupHeight = 40074, kKeyConfigShow = 40075, kKeyConfigLeft = 40076, kKeyConfigTop = 40077,
    kKeyConfigWidth = 40078, kKeyConfigHeight = 40079,
    kKeyAssignOld = 40083, kKeyWhiteOnBlack = 40089, kKeyKatakana = 40095, kKeyDelay = 40302,
    kPortWhenKeyMissing = 58206, kPortNewInstallation = 58207,
    kChoicesLost = 62004,
};

constexpr int kMaxShowCode = 11;  // the show-window commands run from 0 to 11

std::string S(unsigned id) { return res::LoadString(id); }

// The file's text fields have fixed sizes (port name 79 characters, password
// 255): a longer entry is cut to its field, then trimmed, so that what is
// written back reads the same as what was kept.
std::string Limited(std::string text, std::size_t max) {
    if (text.size() > max) text.resize(max);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// A stored placement that no longer fits the desktop is dropped: the sheet
// then opens maximised.
void CheckPlacement(int& show, int& left, int& top, int& width, int& height, DesktopSize desktop) {
    if (left < -1 || static_cast<long>(left) + width > desktop.width || top < -1 ||
        static_cast<long>(top) + height > desktop.height) {
        show = 3;
        left = top = width = height = -1;
    }
}

}  // namespace

CPcSettings::CPcSettings() { TakeNewInstallationDefaults(); m_strSerialPort.clear(); }

CPcSettings::~CPcSettings() {
    if (m_bRead) SaveToIni(nullptr);
}

void CPcSettings::TakeNewInstallationDefaults() {
    m_strSerialPort = S(kPortNewInstallation);
    m_strPassword.clear();
    m_bPlainPassword = false;
    m_nBaudRate = 57600;
    m_nNetworkDelay = 0;
    m_bAssignOldStations = m_bLabelStripsWhiteOnBlack = m_bEnableKatakana = 0;
    m_nSetupShowCode = 1;
    // A new installation has no place of its own for the sheets: they open
    // inside the main window's view, not over its menus at the screen's corner.
    m_nSetupLeft = m_nSetupTop = -1;
    m_nSetupWidth = 604;
    m_nSetupHeight = 369;
    m_nConfigShowCode = 1;
    m_nConfigLeft = m_nConfigTop = -1;
    m_nConfigWidth = 634;
    m_nConfigHeight = 429;
    m_crOffLine = 0x2020FF;
    m_crOnLine = 0x38DF00;
    m_crOffLineStatus = 0x0000FF;
    m_crOnLineStatus = 0x00FF00;
}

bool CPcSettings::LoadFromIni(const std::string& programDir, DesktopSize desktop, std::string* reason) {
    m_strIniPath = programDir + S(kIniName);
    m_bRead = true;
    m_strRefusal.clear();
    if (reason) reason->clear();
    platform::IniFile ini;
    struct stat st;
    if (stat(m_strIniPath.c_str(), &st) != 0) {
        TakeNewInstallationDefaults();
        return Loaded(false);
    }
    if (!ini.Load(m_strIniPath, &m_strRefusal)) {
        // Not written back at the end either: the file stays as the user left it.
        if (m_strRefusal.empty()) m_strRefusal = m_strIniPath + ": cannot be read";
        if (reason) *reason = m_strRefusal;
        TakeNewInstallationDefaults();
        m_bRead = false;
        return Loaded(false);
    }
    const std::string sec = S(kSection);
    auto num = [&](unsigned key, int def) { return ini.GetInt(sec, S(key), def); };
    // A value PC Setup could not have stored is taken as missing.
    auto ranged = [&](unsigned key, int def, int low, int high) {
        const int v = num(key, def);
        return v < low || v > high ? def : v;
    };
    auto flag = [&](unsigned key) { return ranged(key, 0, 0, 1); };
    auto color = [&](unsigned key, ColorRef def) {
        return static_cast<ColorRef>(ranged(key, static_cast<int>(def), 0, 0xFFFFFF));
    };
    m_strSerialPort = Limited(ini.GetString(sec, S(kKeyPort), S(kPortWhenKeyMissing)), 79);
    m_strPassword = Limited(ini.GetString(sec, S(kKeyPassword), ""), 255);
    m_bPlainPassword = false;
    m_nBaudRate = num(kKeyBaud, 57600);
    if (!platform::SerialPort::IsSupportedBaud(m_nBaudRate)) m_nBaudRate = 57600;
    m_nNetworkDelay = ranged(kKeyDelay, 0, 0, kMaxNetworkDelayMs);
    m_bAssignOldStations = flag(kKeyAssignOld);
    m_bLabelStripsWhiteOnBlack = flag(kKeyWhiteOnBlack);
    m_bEnableKatakana = flag(kKeyKatakana);
    m_nSetupShowCode = ranged(kKeySetupShow, 3, 0, kMaxShowCode);
    m_nSetupLeft = num(kKeySetupLeft, -1);
    m_nSetupTop = num(kKeySetupTop, -1);
    m_nSetupWidth = num(kKeySetupWidth, -1);
    m_nSetupHeight = num(kKeySetupHeight, -1);
    m_nConfigShowCode = ranged(kKeyConfigShow, 3, 0, kMaxShowCode);
    m_nConfigLeft = num(kKeyConfigLeft, -1);
    m_nConfigTop = num(kKeyConfigTop, -1);
    m_nConfigWidth = num(kKeyConfigWidth, -1);
    m_nConfigHeight = num(kKeyConfigHeight, -1);
    m_crOffLine = color(kKeyOffColor, 0x2020FF);
    m_crOnLine = color(kKeyOnColor, 0x38DF00);
    m_crOffLineStatus = color(kKeyOffStatus, 0x0000FF);
    m_crOnLineStatus = color(kKeyOnStatus, 0x00FF00);

    // An older version stored the password in clear: keep only its record.
    if (!m_strPassword.empty() && !app::IsPasswordRecord(m_strPassword)) {
        if (auto record = app::MakePasswordRecord(m_strPassword)) m_strPassword = *record;
        else m_bPlainPassword = true;
    }
    CheckPlacement(m_nSetupShowCode, m_nSetupLeft, m_nSetupTop, m_nSetupWidth, m_nSetupHeight, desktop);
    CheckPlacement(m_nConfigShowCode, m_nConfigLeft, m_nConfigTop, m_nConfigWidth, m_nConfigHeight, desktop);
    return Loaded(true);
}

bool CPcSettings::Loaded(bool result) {
    m_choicesWhenRead = Choices();
    return result;
}

CPcSettings::UserChoices CPcSettings::Choices() const {
    return {m_strSerialPort, m_strPassword, m_nBaudRate, m_nNetworkDelay, m_bAssignOldStations,
            m_bLabelStripsWhiteOnBlack, m_bEnableKatakana, m_crOffLine, m_crOnLine, m_crOffLineStatus,
            m_crOnLineStatus};
}

bool CPcSettings::SaveToIni(std::string* reason) {
    if (m_strIniPath.empty()) {
        if (reason) *reason = "the settings were never read";
        return false;
    }
    platform::IniFile ini;
    struct stat st;
    if (stat(m_strIniPath.c_str(), &st) == 0 && !ini.Load(m_strIniPath, reason)) return false;
    const std::string sec = S(kSection);
    auto put = [&](unsigned key, int value) { ini.PutInt(sec, S(key), value); };
    if (!m_bPlainPassword) ini.PutString(sec, S(kKeyPassword), m_strPassword);
    put(kKeyBaud, m_nBaudRate);
    ini.PutString(sec, S(kKeyPort), m_strSerialPort);
    put(kKeyDelay, m_nNetworkDelay);
    put(kKeyAssignOld, m_bAssignOldStations);
    put(kKeyWhiteOnBlack, m_bLabelStripsWhiteOnBlack);
    put(kKeyKatakana, m_bEnableKatakana);
    put(kKeyOffColor, static_cast<int>(m_crOffLine));
    put(kKeyOnColor, static_cast<int>(m_crOnLine));
    put(kKeyOffStatus, static_cast<int>(m_crOffLineStatus));
    put(kKeyOnStatus, static_cast<int>(m_crOnLineStatus));
    put(kKeySetupShow, m_nSetupShowCode);
    put(kKeySetupLeft, m_nSetupLeft);
    put(kKeySetupTop, m_nSetupTop);
    put(kKeySetupWidth, m_nSetupWidth);
    put(kKeySetupHeight, m_nSetupHeight);
    put(kKeyConfigShow, m_nConfigShowCode);
    put(kKeyConfigLeft, m_nConfigLeft);
    put(kKeyConfigTop, m_nConfigTop);
    put(kKeyConfigWidth, m_nConfigWidth);
    put(kKeyConfigHeight, m_nConfigHeight);
    return ini.Save(m_strIniPath, reason);
}

bool CPcSettings::SaveIfRead(std::string* reason) {
    if (!m_bRead) return true;
    m_bRead = false;  // one attempt: the destructor does not try again
    return SaveToIni(reason);
}

std::string CPcSettings::SaveAtEnd() {
    // A file refused at start-up stays as the user left it, so what was set
    // since cannot go into it: said here rather than lost without a word.
    if (!m_strRefusal.empty()) return UserChoicesChanged() ? S(kChoicesLost) + m_strRefusal : std::string();
    std::string reason;
    if (SaveIfRead(&reason) || !UserChoicesChanged()) return {};
    return S(kChoicesLost) + reason;
}

bool CPcSettings::CheckPassword(const std::string& entered) const {
    if (m_strPassword.empty()) return true;
    if (m_bPlainPassword) return entered == m_strPassword;
    return app::PasswordMatchesRecord(m_strPassword, entered);
}

bool CPcSettings::SetPassword(const std::string& plain) {
    if (plain.empty()) {
        m_strPassword.clear();
        m_bPlainPassword = false;
        return true;
    }
    auto record = app::MakePasswordRecord(plain);
    if (!record) return false;
    m_strPassword = *record;
    m_bPlainPassword = false;
    return true;
}
