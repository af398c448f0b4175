#pragma once
// The settings of this PC installation (not of the configuration): serial
// port, password, options, colours and the placements of the two sheets.
// Read once from ORVEDIT.INI at start-up, written back at the end of the run,
// and only when they were read, so an early end leaves the file untouched.
#include <cstdint>
#include <string>

struct DesktopSize {
    int width = 0;
    int height = 0;
};

class CPcSettings {
public:
    using ColorRef = std::uint32_t;  // 0x00BBGGRR

    CPcSettings();
    // Writes the file when it was read and not written yet (last resort; the
    // application writes it itself so it can report a failure).
    ~CPcSettings();
    CPcSettings(const CPcSettings&) = delete;
    CPcSettings& operator=(const CPcSettings&) = delete;

    // Reads programDir + "ORVEDIT.INI" (programDir ends with '/'); true when
    // the file existed, false when the defaults of a new installation were
    // taken. A plain password found in the file is replaced by its record.
    // A value outside what PC Setup and the colour dialogs can store takes
    // its default. A file that is there but cannot be read (no regular file,
    // too large, unreadable) sets *reason, and is then not written at the end.
    bool LoadFromIni(const std::string& programDir, DesktopSize desktop, std::string* reason = nullptr);
    // Writes every key into the file, keeping whatever else it holds; false
    // with a reason when the file could not be written (old file kept).
    bool SaveToIni(std::string* reason = nullptr);
    // SaveToIni when the settings were read; clears the read flag on success.
    bool SaveIfRead(std::string* reason = nullptr);
    // The write at the end of the run (SaveIfRead). A read-only installation,
    // or a file refused at start-up (left as it is), cannot be written and
    // needs no word, unless the user chose settings in this run (PC Setup,
    // colours) that are now lost: the message saying so, or empty.
    std::string SaveAtEnd();
    // PC Setup or a colour dialog changed a setting since it was read.
    bool UserChoicesChanged() const { return Choices() != m_choicesWhenRead; }
    std::string IniPath() const { return m_strIniPath; }

    bool HasPassword() const { return !m_strPassword.empty(); }
    // With no password every entry is right.
    bool CheckPassword(const std::string& entered) const;
    // A new record with a fresh salt; empty text removes the password. false
    // (nothing changed) when no salt could be drawn.
    bool SetPassword(const std::string& plain);

    std::string m_strSerialPort;
    std::string m_strPassword;  // empty or a password record
    int m_nBaudRate = 57600;
    int m_nNetworkDelay = 0;
    int m_bAssignOldStations = 0;
    int m_bLabelStripsWhiteOnBlack = 0;
    int m_bEnableKatakana = 0;
    int m_nSetupShowCode = 1;
    int m_nSetupLeft = -1, m_nSetupTop = -1, m_nSetupWidth = 604, m_nSetupHeight = 369;
    int m_nConfigShowCode = 1;
    int m_nConfigLeft = -1, m_nConfigTop = -1, m_nConfigWidth = 634, m_nConfigHeight = 429;
    ColorRef m_crOffLine = 0x2020FF;
    ColorRef m_crOnLine = 0x38DF00;
    ColorRef m_crOffLineStatus = 0x0000FF;
    ColorRef m_crOnLineStatus = 0x00FF00;
    bool m_bRead = false;

private:
    struct UserChoices {
        std::string port, password;
        int baud, delay, assignOld, whiteOnBlack, katakana;
        ColorRef offLine, onLine, offLineStatus, onLineStatus;
        bool operator==(const UserChoices&) const = default;
    };
    UserChoices Choices() const;
    bool Loaded(bool result);
    void TakeNewInstallationDefaults();
    UserChoices m_choicesWhenRead{};
    std::string m_strIniPath;
    // Why the file was refused at start-up; empty when it was read or missing.
    std::string m_strRefusal;
    // A plain password that could not be turned into a record (no random
    // source): checked as it is, and the file keeps its stored value.
    bool m_bPlainPassword = false;
};
