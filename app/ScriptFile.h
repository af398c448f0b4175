#pragma once
// The batch interpreter behind /S: one user function of SCRIPT.TXT is run
// against the working image, going on-line first where a command needs the
// frame's configuration, and the differences are sent at the end.
//
// No Qt here: what the interpreter asks of the program and the frame goes
// through IScriptFrame, so it runs the same under the shell and in tests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CConfigImage;

// What the interpreter needs of the program and of the frame.
class IScriptFrame {
public:
    virtual ~IScriptFrame() = default;
    virtual bool IsOnLine() const = 0;
    // The connected frame keeps only two configurations (known once it has
    // answered an identify exchange).
    virtual bool IsTwoConfigFrame() const = 0;
    // The On-Line command: goes on-line, reads the operating configuration
    // into the working image and the snapshot; shows its own messages.
    virtual void GoOnLine() = 0;
    // The frame sequences; each returns 1 on success and shows its own
    // messages on failure. SendConfiguration sends the image g_pConfig points at.
    // On-line, SetOperatingConfiguration leaves the working image and the
    // snapshot read again from the configuration the frame then operates, or
    // the program off-line, whether or not the change worked.
    virtual int SetOperatingConfiguration(int config) = 0;
    virtual int SendConfiguration(int config) = 0;
    virtual int SendChanges() = 0;
    // The identify exchange: afterwards IsTwoConfigFrame tells the truth. 1
    // when the frame answered and is accepted.
    virtual int IdentifyFrame() = 0;
    // The frame's operating configuration (0-3), as last reported.
    virtual int OperatingConfig() const = 0;
    // On-line only: the frame's operating configuration changed or was
    // written: read it into the working image and the snapshot again.
    virtual void ReadOperatingConfigurationAgain() = 0;
    // Right after a failure: nothing can reach the frame now (it went silent,
    // or the port could not be opened), and the failure has been told.
    virtual bool FrameGone() const = 0;
};

// A script's label arguments. A run names labels on many lines: the texts
// are read once into a table, and again only when the image's label bytes
// changed (a command that reads a configuration from the frame replaces them).
class CScriptLabels {
public:
    // The label id (1-400) whose talk label, or else listen label, equals the
    // first five characters of text; 0 when there is none or text is empty.
    int Find(const CConfigImage& image, std::string_view text);

private:
    bool Current(const CConfigImage& image) const;
    void Build(const CConfigImage& image);

    bool m_built = false;
    std::vector<std::uint8_t> m_bytes;         // the label bytes the table was read from
    std::map<std::string, int, std::less<>> m_ids;  // each text's lowest id
};

// A box titled "Error!" with the stop icon: text followed by suffix.
void ScriptError(std::string_view text, std::string_view suffix = {});

class CScriptFile {
public:
    // Sizes of the script and its statements.
    static constexpr std::size_t kTextSize = 131072;        // at most kTextSize - 1 bytes are read
    static constexpr int kMaxFunctions = 50;
    static constexpr int kMaxArguments = 5;
    static constexpr std::size_t kMaxArgumentLength = 259;
    static constexpr const char* kFileName = "SCRIPT.TXT";
    // User function calls in one run. A function never runs inside itself,
    // so calls nest at most kMaxFunctions deep; but functions that each call
    // the next one twice double the count at every level. Past this bound the
    // run stops with a message (real scripts make a few dozen calls).
    static constexpr int kMaxCalls = 10000;

    // directory: where SCRIPT.TXT lives (the program directory), with or
    // without a trailing '/'.
    CScriptFile(IScriptFrame& frame, std::string directory);

    // The whole job: read, index, run the function, send the changes when
    // on-line. 0 when everything succeeded, 1 otherwise (a message was shown,
    // going on-line or an exchange failed, or the file was not read).
    int RunScriptFile(const std::string& functionName);

    // The script text instead of the file (RunScriptFile reads it this way).
    // false, with a message, when it is larger than the text buffer.
    bool SetText(std::string text);
    // 1, or 0 after a nesting error or too many functions (the headers found
    // up to there are kept).
    int IndexFunctions();
    // 1 when the function was found and run, 0 after a message or once the
    // run has stopped at the call bound.
    int RunFunction(std::string_view name);
    // One statement; always 1.
    int ExecuteLine(std::string_view line);

    int FunctionCount() const { return static_cast<int>(m_headers.size()); }
    std::string_view HeaderLine(int i) const { return LineText(m_headers.at(static_cast<std::size_t>(i))); }
    bool Failed() const { return m_bFailed; }
    // The run stopped at the call bound or because the frame is gone: no
    // further statement runs.
    bool Stopped() const { return m_bStopped; }

private:
    struct Line {
        std::size_t start = 0, length = 0;
    };
    std::string_view LineText(std::size_t line) const {
        return std::string_view(m_text).substr(m_lines[line].start, m_lines[line].length);
    }
    void SplitLines();
    // Shows a string-table message (ShowError) and marks the run as failed.
    void Error(unsigned stringId, std::string_view text = {});
    bool EnsureOnLine();
    // After a frame command failed: the run is marked failed, and it stops
    // when the frame is gone, since every later try would fail the same way
    // with the same message.
    void FrameFailed();
    // On-line, before the operating configuration is changed or written: the
    // edits made so far go to the configuration they were made for. false
    // (the run marked failed) when they could not be sent.
    bool SendEditsBeforeSwitch();
    // Afterwards: the working image and the snapshot read again; the run is
    // marked failed when that leaves the program off-line.
    void ReadOperatingConfigurationAgain();
    // false, after a message, when the argument list breaks the size rules.
    bool SplitArguments(std::string_view line, std::vector<std::string>& args);

    void RunGroupCommand(int command, const std::vector<std::string>& args);
    void RunSetOperatingConfiguration(const std::vector<std::string>& args);
    void RunSendCfgFile(const std::vector<std::string>& args);
    void RunKeyCommand(bool set, const std::vector<std::string>& args);

    IScriptFrame& m_frame;
    std::string m_strDirectory;
    std::string m_text;
    std::vector<Line> m_lines;
    std::vector<std::size_t> m_headers;      // line of each function header
    std::vector<std::size_t> m_activeCalls;  // header index of every function being run
    int m_nCalls = 0;                        // calls so far in this run
    bool m_bFailed = false;
    bool m_bStopped = false;
    bool m_bFrameGone = false;
    CScriptLabels m_labels;
};
