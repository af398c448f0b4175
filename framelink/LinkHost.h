#pragma once
// What the frame link needs from the application shell, and nothing more.
// The shell installs its implementation with SetLinkHost; until then (and in
// tests that install none) a null host answers: default PC settings, no poll
// running, no dispatch flag, linking off, no windows.
#include <string>

// The PC settings the link opens the port with.
struct LinkPortSettings {
    std::string portName = "COM1";
    int baudRate = 57600;
    int networkDelay = 0;  // milliseconds added to every read time-out
};

// The Communication Progress window of a longer exchange. Begin shows it with
// the range 0 .. steps and a step of 1, Step advances the bar by one, End
// removes it. A host with no window returns no progress object.
class ICommProgress {
public:
    virtual ~ICommProgress() = default;
    virtual void Begin(int steps) = 0;
    virtual void Step() = 0;
    virtual void End() = 0;
};

class ILinkHost {
public:
    virtual ~ILinkHost() = default;

    // ---- read by the transactions --------------------------------------------
    virtual LinkPortSettings PortSettings() const { return {}; }
    // The main frame's status poll has an exchange running.
    virtual bool IsPolling() const { return false; }
    // A diagnostics dialog polls the frame: dispatch its replies as the poll's.
    virtual bool DispatchAlways() const { return false; }
    // The linking features (/K) are on.
    virtual bool IsLinking() const { return false; }

    // ---- application state the sequences read and write ------------------------
    virtual bool IsOnLine() const { return false; }
    virtual void SetOnLine(bool onLine) {}
    virtual void UpdateTitle() {}
    // The transfer flag: an exchange started by a command or dialog is running.
    virtual bool IsExchangeBusy() const { return false; }
    virtual void SetExchangeBusy(bool busy) {}
    virtual int OperatingConfig() const { return 0; }
    // Written from a code-2 answer echoing command 0; always 0-3.
    virtual void SetOperatingConfig(int config) {}

    // ---- state of the frame sequences -------------------------------------------
    // The frame keeps only two stored configurations (from its identify answer).
    virtual bool IsTwoConfigFrame() const { return false; }
    virtual void SetTwoConfigFrame(bool two) {}
    // The configuration file of the working image; empty when it has none.
    virtual std::string FilePath() const { return {}; }
    virtual void SetFilePath(const std::string& path) {}
    virtual void AddToRecentFileList(const std::string& path) {}
    // Brings the image's frame model in line with the frame; may save the file
    // and, on-line, send the changes at once.
    virtual void SyncFrameModel() {}

    // ---- marking pages stale (Setup 0-3, Configure 0-7) --------------------------
    virtual void RefreshSetupPage(int page) {}
    virtual void RefreshConfigurePage(int page) {}

    // ---- windows -----------------------------------------------------------------
    // The progress window for a transaction of three or more messages, or null.
    virtual ICommProgress* Progress() { return nullptr; }
};

// The installed host, or the null host.
ILinkHost& LinkHost();
// Installs a host (not owned; null restores the null host); returns the previous one.
ILinkHost* SetLinkHost(ILinkHost* host);

// Begin .. End around one exchange, also when it stops early.
class ProgressScope {
public:
    ProgressScope(ICommProgress* progress, int steps) : m_progress(progress) {
        if (m_progress) m_progress->Begin(steps);
    }
    ~ProgressScope() {
        if (m_progress) m_progress->End();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void Step() {
        if (m_progress) m_progress->Step();
    }

private:
    ICommProgress* m_progress;
};
