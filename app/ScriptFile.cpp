#include "app/ScriptFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <new>

#include "model/ConfigImage.h"
#include "model/ImageLayout.h"
#include "model/LabelIds.h"
#include "model/MessageBoxes.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"

namespace {

enum : unsigned {
    kErrorTitle = 58163,
    kFileMissing = 41001,
    kFunctionNotFound = 58417,
    kNotFixedGroup = 58418,
    kNotPort = 58419,
    kNotPartyLine = 58420,
    kBadConfigNumber = 58421,
    kNoMemory = 58422,
    kBadConfigFile = 58423,
    kBadStation = 58425,
    kBadStationKey = 58426,
    kBadKeyPosition = 58427,
    kBadAssignmentLabel = 58428,
    kNestedComment = 58450,
    kTooManyFunctions = 58451,
    kTooManyArguments = 58452,
    kArgumentTooLong = 58453,
    kMissingParenthesis = 58454,
    kFunctionCallsItself = 58455,
    kScriptTooLarge = 58456,
    kTooManyCalls = 58457,
};

// Searched in this order; the first one found in a line selects the command.
enum Command {
    kAddFixedGroupMember,
    kRemoveFixedGroupMember,
    kClearFixedGroup,
    kAddPartyLineMember,
    kRemovePartyLineMember,
    kClearPartyLine,
    kSetLocalForcedListen,
    kClearLocalForcedListen,
    kSetOperatingConfiguration,
    kSendCfgFileToFrame,
    kSetKeyAssignment,
    kClearKeyAssignment,
    kCommandCount,
};

constexpr std::array<const char*, kCommandCount> kKeywords = {
    "AddFixedGroupMember", "RemoveFixedGroupMember", "ClearFixedGroup",
    "AddPartyLineMember", "RemovePartyLineMember", "ClearPartyLine",
    "SetLocalForcedListen", "ClearLocalForcedListen", "SetOperatingConfiguration",
    "SendCfgFileToFrame", "SetKeyAssignment", "ClearKeyAssignment",
};

bool Contains(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

const std::string& Arg(const std::vector<std::string>& args, std::size_t i) {
    static const std::string kEmpty;
    return i < args.size() ? args[i] : kEmpty;
}

// Configuration number 0-3 from the first character of the text, -1 when it
// is not 1 to 4.
int ConfigNumber(std::string_view text) {
    if (text.empty() || text[0] < '1' || text[0] > '4') return -1;
    return text[0] - '1';
}

enum class KeyKind { Main, Swap, Expansion, Assignment };

// A key argument: prefix (any case) and decimal key number, checked against
// the station's panels. false when it names no key of the station.
bool ParseKey(const CConfigImage& image, int station, std::string_view text, KeyNumber* key, KeyKind* kind) {
    struct Prefix {
        const char* text;
        KeyKind kind;
    };
    static constexpr Prefix kPrefixes[] = {
        {"MAIN", KeyKind::Main}, {"SWAP", KeyKind::Swap}, {"XP", KeyKind::Expansion}, {"AP", KeyKind::Assignment}};
    const Prefix* found = nullptr;
    for (const Prefix& p : kPrefixes)
        if (StartsWithNoCase(text, p.text)) {
            found = &p;
            break;
        }
    if (!found) return false;
    std::string_view digits = text.substr(std::char_traits<char>::length(found->text));
    // Three digits cover every key number; more cannot be one.
    if (digits.empty() || digits.size() > 3) return false;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    const int k = image.GetStationKeyCount(station);
    const int x = image.GetExpansionPanelCount(station);
    const int a = image.GetAssignmentPanelCount(station);
    int first = 0, last = -1;
    switch (found->kind) {
        case KeyKind::Main: first = 1, last = k <= 12 ? k : k / 2; break;
        case KeyKind::Swap: if (k > 12) first = 17, last = 16 + k / 2; break;
        case KeyKind::Expansion: first = 33, last = 32 + 10 * x; break;
        case KeyKind::Assignment: first = 33 + 10 * x, last = 32 + 10 * x + 10 * a; break;
    }
    if (n < first || n > last) return false;
    *key = n;
    *kind = found->kind;
    return true;
}

// Talk level 1-4, 0 for LISTEN, -1 for anything else; compared by the
// argument's beginning, in any case.
int ParsePosition(std::string_view text) {
    static constexpr std::array<const char*, 4> kTalk = {"TALK1", "TALK2", "TALK3", "TALK4"};
    for (std::size_t i = 0; i < kTalk.size(); ++i)
        if (StartsWithNoCase(text, kTalk[i])) return static_cast<int>(i) + 1;
    if (StartsWithNoCase(text, "LISTEN")) return 0;
    return -1;
}

// The frame model byte as the frame will keep it, so that sending an image
// never has to correct it (and save the file) on the way out.
void AlignFrameModel(CConfigImage& image, bool twoConfigFrame) {
    constexpr int kTwoConfigModel = 2;
    if (twoConfigFrame) image.SetFrameModel(kTwoConfigModel);
    else if (image.GetFrameModel() == kTwoConfigModel) image.SetFrameModel(0);
}

// Restores the working image pointer however a command ends.
class WorkingImageSwap {
public:
    explicit WorkingImageSwap(CConfigImage* standIn) : m_kept(g_pConfig) { g_pConfig = standIn; }
    ~WorkingImageSwap() { g_pConfig = m_kept; }
    WorkingImageSwap(const WorkingImageSwap&) = delete;
    WorkingImageSwap& operator=(const WorkingImageSwap&) = delete;
    CConfigImage* Kept() const { return m_kept; }

private:
    CConfigImage* m_kept;
};

// Every byte the label texts are read from: the talk labels and, behind
// them, the ports' listen labels.
constexpr model::Region kTalk = model::layout::TalkLabels, kListen = model::layout::ListenLabels;
static_assert(kTalk.end() == kListen.first && kListen.end() <= model::kImageSize);

}  // namespace

int CScriptLabels::Find(const CConfigImage& image, std::string_view text) {
    // Blank labels read as "": an empty argument must not pick one of them.
    if (text.empty()) return 0;
    if (!Current(image)) Build(image);
    const auto found = m_ids.find(text.substr(0, 5));
    return found == m_ids.end() ? 0 : found->second;
}

bool CScriptLabels::Current(const CConfigImage& image) const {
    return m_built && std::equal(m_bytes.begin(), m_bytes.end(), image.Data() + kTalk.first);
}

void CScriptLabels::Build(const CConfigImage& image) {
    m_bytes.assign(image.Data() + kTalk.first, image.Data() + kListen.end());
    m_ids.clear();
    // The lowest id wins, its talk label before its listen label.
    for (int id = 1; id <= labelid::kLast; ++id) {
        m_ids.emplace(image.GetLabelText(id, 1), id);
        m_ids.emplace(image.GetLabelText(id, 2), id);
    }
    m_built = true;
}

void ScriptError(std::string_view text, std::string_view suffix) {
    platform::BoxRequest box;
    box.title = res::LoadString(kErrorTitle);
    box.text = std::string(text) + std::string(suffix);
    box.buttons = platform::BoxButtons::Ok;
    box.icon = platform::BoxIcon::Error;
    platform::ShowMessageBox(box);
}

CScriptFile::CScriptFile(IScriptFrame& frame, std::string directory)
    : m_frame(frame), m_strDirectory(std::move(directory)) {
    if (!m_strDirectory.empty() && m_strDirectory.back() != '/') m_strDirectory += '/';
}

void CScriptFile::Error(unsigned stringId, std::string_view text) {
    m_bFailed = true;
    ShowError(stringId, text);
}

// ---- the whole job ------------------------------------------------------------------

int CScriptFile::RunScriptFile(const std::string& functionName) {
    namespace fs = std::filesystem;
    const fs::path path = m_strDirectory + kFileName;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        Error(kFileMissing, kFileName);
        return 1;
    }
    // One byte more than the buffer holds tells a file that does not fit.
    std::string text;
    if (!platform::ReadRegularFile(path.string(), kTextSize, &text).Ok()) {
        m_bFailed = true;  // there, but not readable: no message
        return 1;
    }
    if (!SetText(std::move(text))) return 1;

    IndexFunctions();
    m_nCalls = 0;
    m_bStopped = false;
    m_bFrameGone = false;
    RunFunction(functionName);

    // Only a configuration read from the frame may go back to it: after a
    // failed going on-line the image holds defaults, not the frame's blocks.
    // A frame that is gone is not tried again.
    if (m_frame.IsOnLine() && !m_bFrameGone) {
        if (m_frame.SendChanges() == 1) {
            if (g_pConfig && g_pConfigSnapshot) g_pConfigSnapshot->CopyFrom(*g_pConfig);
        } else {
            m_bFailed = true;
        }
    }
    return m_bFailed ? 1 : 0;
}

bool CScriptFile::SetText(std::string text) {
    m_headers.clear();
    if (text.size() > kTextSize - 1) {
        m_text.clear();
        m_lines.clear();
        Error(kScriptTooLarge, kFileName);
        return false;
    }
    m_text = std::move(text);
    SplitLines();
    return true;
}

// Lines end with CR LF, LF or CR alike, so a script written on any system runs.
void CScriptFile::SplitLines() {
    m_lines.clear();
    std::size_t start = 0;
    const std::size_t n = m_text.size();
    while (start < n) {
        std::size_t end = start;
        while (end < n && m_text[end] != '\r' && m_text[end] != '\n') ++end;
        m_lines.push_back({start, end - start});
        if (end < n && m_text[end] == '\r' && end + 1 < n && m_text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

// ---- indexing ----------------------------------------------------------------------------

int CScriptFile::IndexFunctions() {
    enum class State { Outside, Comment, WaitingForBody, Body };
    State state = State::Outside;
    m_headers.clear();
    for (std::size_t line = 0; line < m_lines.size(); ++line) {
        std::string_view rest = LineText(line);
        bool nextLine = false;
        while (!nextLine) {
            switch (state) {
                case State::Outside: {
                    const std::size_t open = rest.find("/*");
                    if (open != std::string_view::npos) {
                        state = State::Comment;
                        rest.remove_prefix(open + 2);
                    } else {
                        if (Contains(rest, "(")) {
                            if (static_cast<int>(m_headers.size()) == kMaxFunctions) {
                                m_bFailed = true;
                                ShowError(kTooManyFunctions, Trim(LineText(line)));
                                return 0;
                            }
                            m_headers.push_back(line);
                            state = State::WaitingForBody;
                        }
                        nextLine = true;
                    }
                    break;
                }
                case State::Comment: {
                    // Only an opening before this comment's end is a nested one.
                    const std::size_t close = rest.find("*/");
                    const std::size_t open = rest.find("/*");
                    if (open != std::string_view::npos && (close == std::string_view::npos || open < close)) {
                        m_bFailed = true;
                        ScriptError(res::LoadString(kNestedComment));
                        return 0;
                    }
                    if (close != std::string_view::npos) {
                        state = State::Outside;
                        rest.remove_prefix(close + 2);
                    } else {
                        nextLine = true;
                    }
                    break;
                }
                case State::WaitingForBody: {
                    const std::size_t brace = rest.find('{');
                    if (brace != std::string_view::npos) {
                        state = State::Body;
                        rest.remove_prefix(brace + 1);
                    } else {
                        nextLine = true;
                    }
                    break;
                }
                case State::Body:
                    if (Contains(rest, "}")) state = State::Outside;
                    nextLine = true;
                    break;
            }
        }
    }
    return 1;
}

// ---- running -------------------------------------------------------------------------------

int CScriptFile::RunFunction(std::string_view name) {
    if (m_bStopped) return 0;
    if (m_nCalls == kMaxCalls) {
        Error(kTooManyCalls, name);
        m_bStopped = true;
        return 0;
    }
    ++m_nCalls;
    // Every header contains the empty text: an empty name names nothing.
    std::size_t found = m_headers.size();
    if (!name.empty())
        for (std::size_t i = 0; i < m_headers.size(); ++i)
            if (Contains(LineText(m_headers[i]), name)) {
                found = i;
                break;
            }
    if (found == m_headers.size()) {
        Error(kFunctionNotFound, name);
        return 0;
    }
    // Without conditions a function that is already running would call
    // itself for ever.
    for (std::size_t active : m_activeCalls)
        if (active == found) {
            Error(kFunctionCallsItself, name);
            return 0;
        }
    m_activeCalls.push_back(found);

    std::size_t line = m_headers[found];
    std::size_t brace = std::string_view::npos;
    for (; line < m_lines.size(); ++line)
        if ((brace = LineText(line).find('{')) != std::string_view::npos) break;
    if (line < m_lines.size()) {
        std::string_view text = LineText(line).substr(brace + 1);
        while (!m_bStopped) {
            if (Contains(text, "(")) ExecuteLine(text);
            else if (Contains(text, "}")) break;
            if (++line >= m_lines.size()) break;
            text = LineText(line);
        }
    }
    m_activeCalls.pop_back();
    return 1;
}

bool CScriptFile::SplitArguments(std::string_view line, std::vector<std::string>& args) {
    args.assign(1, std::string());
    const std::size_t open = line.find('(');
    const std::size_t close = line.find(')', open);
    if (close == std::string_view::npos) {
        Error(kMissingParenthesis, Trim(line));
        return false;
    }
    bool quoted = false;
    for (char c : line.substr(open + 1, close - open - 1)) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',') {
            if (static_cast<int>(args.size()) == kMaxArguments) {
                Error(kTooManyArguments, Trim(line));
                return false;
            }
            args.emplace_back();
        } else if (!quoted && (c == ' ' || c == '\t')) {
            // blanks outside quotes are dropped
        } else {
            if (args.back().size() == kMaxArgumentLength) {
                Error(kArgumentTooLong, Trim(line));
                return false;
            }
            args.back() += c;
        }
    }
    return true;
}

int CScriptFile::ExecuteLine(std::string_view line) {
    int command = kCommandCount;
    for (int i = 0; i < kCommandCount; ++i)
        if (Contains(line, kKeywords[static_cast<std::size_t>(i)])) {
            command = i;
            break;
        }
    if (command == kCommandCount) {
        RunFunction(Trim(line.substr(0, line.find('('))));
        return 1;
    }
    std::vector<std::string> args;
    if (!SplitArguments(line, args)) return 1;
    if (!g_pConfig) return 1;
    switch (command) {
        case kSetOperatingConfiguration: RunSetOperatingConfiguration(args); break;
        case kSendCfgFileToFrame: RunSendCfgFile(args); break;
        case kSetKeyAssignment: RunKeyCommand(true, args); break;
        case kClearKeyAssignment: RunKeyCommand(false, args); break;
        default: RunGroupCommand(command, args); break;
    }
    return 1;
}

bool CScriptFile::EnsureOnLine() {
    if (!m_frame.IsOnLine()) m_frame.GoOnLine();
    if (m_frame.IsOnLine()) return true;
    FrameFailed();
    return false;
}

void CScriptFile::FrameFailed() {
    m_bFailed = true;
    if (!m_frame.FrameGone()) return;
    m_bFrameGone = true;
    m_bStopped = true;
}

// ---- the commands --------------------------------------------------------------------------

void CScriptFile::RunGroupCommand(int command, const std::vector<std::string>& args) {
    if (!EnsureOnLine() && m_bStopped) return;
    if (!g_pConfig) return;
    CConfigImage& image = *g_pConfig;
    const std::string& first = Arg(args, 0);
    const std::string& second = Arg(args, 1);
    const int a = m_labels.Find(image, first);
    switch (command) {
        case kAddFixedGroupMember:
        case kRemoveFixedGroupMember:
        case kClearFixedGroup: {
            if (!labelid::IsFixedGroup(a)) return Error(kNotFixedGroup, first);
            if (command == kClearFixedGroup) {
                for (int port = labelid::kFirstPort; port <= labelid::kLastPort; ++port)
                    image.RemoveFixedGroupMember(a, port);
                return;
            }
            const int port = m_labels.Find(image, second);
            if (!labelid::IsPort(port)) return Error(kNotPort, second);
            if (command == kAddFixedGroupMember) image.AddFixedGroupMember(a, port);
            else image.RemoveFixedGroupMember(a, port);
            return;
        }
        case kAddPartyLineMember:
        case kRemovePartyLineMember:
        case kClearPartyLine: {
            if (!labelid::IsPartyLine(a)) return Error(kNotPartyLine, first);
            if (command == kClearPartyLine) {
                for (int port = labelid::kFirstPort; port <= labelid::kLastPort; ++port)
                    image.RemovePartyLineMember(a, port);
                return;
            }
            const int port = m_labels.Find(image, second);
            if (!labelid::IsPort(port)) return Error(kNotPort, second);
            if (command == kAddPartyLineMember) image.AddPartyLineMember(a, port);
            else image.RemovePartyLineMember(a, port);
            return;
        }
        case kSetLocalForcedListen:
        case kClearLocalForcedListen: {
            if (!labelid::IsPort(a)) return Error(kNotPort, first);
            const int b = m_labels.Find(image, second);
            if (!labelid::IsPort(b)) return Error(kNotPort, second);
            if (command == kSetLocalForcedListen) image.SetForceListen(a, b);
            else image.ClearForceListen(a, b);
            return;
        }
        default: return;
    }
}

bool CScriptFile::SendEditsBeforeSwitch() {
    if (!m_frame.IsOnLine()) return true;
    if (m_frame.SendChanges() != 1) {
        FrameFailed();
        // Off-line now, part of the edits may be in the frame, and the image
        // keeps them: a later line would go on-line again and read over them,
        // and its edits could land in the configuration left behind.
        if (!m_frame.IsOnLine()) m_bStopped = true;
        return false;
    }
    if (g_pConfig && g_pConfigSnapshot) g_pConfigSnapshot->CopyFrom(*g_pConfig);
    return true;
}

void CScriptFile::RunSetOperatingConfiguration(const std::vector<std::string>& args) {
    const int config = ConfigNumber(Arg(args, 0));
    if (config < 0) return Error(kBadConfigNumber, Arg(args, 0));
    // The working image stands for the operating configuration: after the
    // switch it must stand for the new one, and the final send go there.
    const bool onLine = m_frame.IsOnLine();
    if (!SendEditsBeforeSwitch()) return;
    // The sequence tells why it failed: no answer, no such configuration, the
    // operating configuration kept, or the read after the change. Off-line
    // afterwards, the script's later edits would never reach the frame.
    if (m_frame.SetOperatingConfiguration(config) != 1 || (onLine && !m_frame.IsOnLine())) {
        FrameFailed();
        // The box said the program is off-line: a later line going on-line
        // again behind it would make that untrue.
        if (onLine && !m_frame.IsOnLine()) m_bStopped = true;
    }
}

void CScriptFile::RunSendCfgFile(const std::vector<std::string>& args) {
    std::unique_ptr<CConfigImage> image;
    try {
        image = std::make_unique<CConfigImage>(0);
    } catch (const std::bad_alloc&) {
        return Error(kNoMemory);
    }
    const std::string& file = Arg(args, 1);
    {
        // The file is loaded while its image stands in for the working image,
        // as the loader expects.
        WorkingImageSwap swap(image.get());
        if (image->LoadConfigFile(file) != 1) return Error(kBadConfigFile, file);
    }
    const int config = ConfigNumber(Arg(args, 0));
    if (config < 0) return Error(kBadConfigNumber, Arg(args, 0));
    // The configuration count decides the frame model the file goes out with.
    // The identify exchange has said why it failed.
    if (m_frame.IdentifyFrame() != 1) return FrameFailed();
    const bool intoOperating = m_frame.IsOnLine() && config == m_frame.OperatingConfig();
    if (intoOperating && !SendEditsBeforeSwitch()) return;
    AlignFrameModel(*image, m_frame.IsTwoConfigFrame());
    int sent;
    {
        // The file's image stands in for the working image while it is sent;
        // the working image itself is left as it was.
        WorkingImageSwap swap(image.get());
        sent = m_frame.SendConfiguration(config);
    }
    // The send has said why it failed, and where part of the file went.
    if (sent != 1) FrameFailed();
    // Even a send that failed part-way may have written into it. A frame that
    // is gone is not asked again: the program only goes off-line.
    if (intoOperating) ReadOperatingConfigurationAgain();
}

void CScriptFile::ReadOperatingConfigurationAgain() {
    m_frame.ReadOperatingConfigurationAgain();
    // Off-line now: the script's later edits would never reach the frame.
    if (!m_frame.IsOnLine()) FrameFailed();
}

void CScriptFile::RunKeyCommand(bool set, const std::vector<std::string>& args) {
    if (!EnsureOnLine() && m_bStopped) return;
    if (!g_pConfig) return;
    CConfigImage& image = *g_pConfig;
    const int station = m_labels.Find(image, Arg(args, 0));
    if (!station || !image.IsLabelDefined(station) || image.GetLabelClassMask(station) != LabelClassStation)
        return Error(kBadStation, Arg(args, 0));
    KeyNumber key = 0;
    KeyKind kind = KeyKind::Main;
    if (!ParseKey(image, station, Arg(args, 1), &key, &kind)) return Error(kBadStationKey, Arg(args, 1));
    const int position = ParsePosition(Arg(args, 2));
    if (position < 0) return Error(kBadKeyPosition, Arg(args, 2));

    int label = 0;
    if (set) {
        label = m_labels.Find(image, Arg(args, 3));
        if (!label || !image.IsLabelDefined(label)) return Error(kBadAssignmentLabel, Arg(args, 3));
    }
    const bool panelKey = kind == KeyKind::Expansion || kind == KeyKind::Assignment;
    if (panelKey && position >= 2) return;  // panel keys have one talk level

    if (position == 0) {
        // An assignment key is either a talk or a listen key: clearing the
        // listen label of a talk key must not take its talk label with it.
        if (!set && kind == KeyKind::Assignment && image.GetKeyListenLabel(station, key) == 0) return;
        image.SetKeyListenLabel(station, key, label);
    } else if (position == 1) {
        if (set && kind == KeyKind::Assignment) {
            image.SetKeyTalkLabel(station, key, 1, label);
        } else {
            image.SetKeyListenLabel(station, key, label);
            image.SetKeyTalkLabel(station, key, 1, label);
        }
    } else if (!set || image.GetKeyTalkLabel(station, key, position - 1) != 0) {
        image.SetKeyTalkLabel(station, key, position, label);
    }
}
