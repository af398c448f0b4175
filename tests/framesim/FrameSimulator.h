#pragma once
// A simulated frame (system configuration card) on the far end of a
// pseudo-terminal, for tests that talk to it through the real serial link.
//
//   framesim::FrameSimulator frame;                 // opens the pty, starts its thread
//   link.OpenPort(frame.PortPath(), 115200, 0);     // the PC side opens the slave
//   ... exchange ...
//   frame.Messages();                               // what arrived, in order
//
// It speaks the frame's side of the protocol, knowing the message codes by its
// own table (written from the byte map, independent of the program's):
//
// * identify (0xFC): answers a 14-byte control packet with status, firmware
//   version and configuration count (setters below); a packet with a wrong
//   sum gets no answer.
// * command frames (0xFE): a frame with a wrong check gets no answer. Messages:
//   - short commands (code 2): SetOperatingConfig, BeginSession (answered
//     with a command-0 record carrying the operating configuration),
//     SelectConfig, CopyConfig, FactoryDefaults, HardwareStatus (records 17
//     and 18), RequestBlock (the record of that code and index: image blocks
//     from the selected configuration, 18 station status, 50 frame status
//     plus whatever was appended for the next status answer and a code-52
//     notice, 46-49 and 51 from SetLinkAnswer), SetClock, FirmwareVersions,
//     EventLog (First/Next/Count answered as a code-1 record echoing command
//     9 with one event; Clear; ToggleFlag), ResetSystem. Other commands are
//     echoed as [2][0][5][command][p1..p4].
//   - long commands (code 1): SetClock keeps its 6 data bytes; answered
//     [1][0][6][command][p1..p4][0].
//   - block writes (an image code with its payload): stored into the selected
//     configuration; answered with an empty message. An index outside the
//     block's table stores nothing.
// * firmware blocks (0xFD): both checks verified (a bad block gets no
//   acknowledgement); acknowledged with 8 bytes, block number in bytes 6-7.
//
// Every packet that arrived is recorded (Received(), also those with a bad
// check). Faults are queued with InjectFault and each is used up by one
// answer, in order; they apply to whatever packet is answered next. A fault
// window (InjectFaultOnCommands) hits command frames by their number instead,
// counted from 1 over every command frame that arrived (retries included),
// and takes precedence over the queue for those frames.
//
// A frame with two configurations (SetConfigCount(2)) echoes SelectConfig,
// SetOperatingConfig, CopyConfig and FactoryDefaults for #3 and #4 like any
// other but ignores them. SetOperatingConfig also selects the configuration
// that block reads and writes go to.
//
// SetLinePace(baud, turnaroundMs) makes the pseudo-terminal behave as a line
// at that rate in both directions: a packet is complete for the frame only
// when its last byte's line time has passed (bytes written back to back queue
// behind each other), the frame answers after the turnaround, and the answer
// reaches the program a few bytes at a time (SetHandOver), each group as the
// line time of its last byte ends, as a serial port's receive buffer passes
// them on.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace framesim {

inline constexpr std::size_t kImageSize = 194340;

enum class FaultKind {
    Silence,        // no answer at all
    BadCheck,       // wrong check byte / sum; a firmware block acknowledged with another number
    Late,           // the answer comes delayMs later
    Short,          // only the first half of the answer
    GarbageBefore,  // `bytes` sent first, then the answer
    WrongHeader,    // command frame answered with header bytes 0-2 other than FE 01 01
    Oversize,       // a header announcing 65,535 bytes, then a few bytes
    Replace,        // the message `bytes` answered instead of the computed one
    Lost,           // the packet never reached the frame: not acted on, not answered
};

struct Fault {
    FaultKind kind = FaultKind::Silence;
    int delayMs = 0;
    std::vector<std::uint8_t> bytes;
};

enum class PacketKind { Command, Control, FirmwareBlock };

struct ReceivedPacket {
    PacketKind kind = PacketKind::Command;
    bool valid = false;                  // check / sum right
    std::vector<std::uint8_t> bytes;     // the whole packet as it came
    std::vector<std::uint8_t> message;   // command frames: the message alone
    std::chrono::steady_clock::time_point at;  // when it was taken in
};

struct FirmwareBlock {
    std::uint8_t location = 0, type = 0, destination = 0;
    std::uint16_t block = 0;
    std::array<std::uint8_t, 512> data {};
};

class FrameSimulator {
public:
    static constexpr int kConfigs = 4;

    // Opens the pseudo-terminal; every stored configuration holds the
    // defaults of a new configuration image.
    FrameSimulator();
    ~FrameSimulator();
    FrameSimulator(const FrameSimulator&) = delete;
    FrameSimulator& operator=(const FrameSimulator&) = delete;

    // The device path the program opens.
    const std::string& PortPath() const { return m_slavePath; }

    // ---- identity ------------------------------------------------------------
    void SetFirmwareVersion(std::uint16_t version);  // default 0x0142
    void SetConfigCount(std::uint8_t count);         // default 4; 2 also ignores #3 and #4
    // Ignores SelectConfig, SetOperatingConfig, CopyConfig and FactoryDefaults
    // for #3 and #4 whatever the identify answer says (echoing them as usual).
    void SetIgnoresUpperConfigs(bool ignore);
    void SetIdentifyStatus(std::uint8_t status);     // default 0 (accepts)

    // ---- stored configurations (0-3) -----------------------------------------
    std::vector<std::uint8_t> Image(int config) const;
    void SetImage(int config, const std::uint8_t* bytes);  // kImageSize bytes
    void SetImageBytes(int config, std::size_t offset, const std::vector<std::uint8_t>& bytes);
    int OperatingConfig() const;
    void SetOperatingConfig(int config);
    int SelectedConfig() const;  // the one block reads and writes use; starts at 0

    // ---- status poll -------------------------------------------------------------
    void SetFrameStatus(std::uint8_t status);  // default 0x32
    // Records added to the next status answer only.
    void AppendToNextStatus(const std::vector<std::uint8_t>& records);
    // The next status answer carries a link-change notice (code 52).
    void NoticeLinkChange();

    // ---- diagnostics ---------------------------------------------------------------
    void SetStationStatus(int port, std::uint8_t status);  // port 1-200
    void AddEvent(std::uint8_t type, std::array<std::uint8_t, 4> data, std::uint32_t time);
    std::size_t EventCount() const;
    std::vector<std::uint8_t> ClockSet() const;  // the 6 bytes of the last SetClock
    // Payload answered to RequestBlock for codes 46-49 and 51 (index = p2).
    void SetLinkAnswer(std::uint8_t code, std::uint8_t index, const std::vector<std::uint8_t>& payload);

    // ---- faults ----------------------------------------------------------------------
    void InjectFault(const Fault& fault, int times = 1);
    std::size_t PendingFaults() const;
    // The fault for command frames first to last (1-based, inclusive).
    void InjectFaultOnCommands(int first, int last, const Fault& fault);
    // Forgets every fault still queued and every fault window.
    void ClearFaults();
    // Command frames that arrived so far.
    int CommandFrameCount() const;

    // ---- line speed --------------------------------------------------------------------
    // 0 (the default): answers go out at once and whole, with no turnaround.
    void SetLinePace(int baud, int turnaroundMs = 0);
    // Answer bytes handed over together on a paced line (default 8; 1 and up).
    void SetHandOver(std::size_t bytes);

    // ---- what arrived ------------------------------------------------------------------
    std::vector<ReceivedPacket> Received() const;
    // The messages of valid command frames, in order.
    std::vector<std::vector<std::uint8_t>> Messages() const;
    std::vector<FirmwareBlock> Blocks() const;
    std::size_t ReceivedCount() const;
    void ClearReceived();
    // Waits until at least n packets arrived; false on time-out.
    bool WaitForPackets(std::size_t n, int timeoutMs) const;
    // Bytes that went both ways on the line: every packet received and every
    // answer written.
    std::size_t LineBytes() const;
    // Waits until at least n answers were written whole to the line (a
    // silenced answer is not written); false on time-out.
    bool WaitForAnswers(std::size_t n, int timeoutMs) const;
    // Waits until at least n bytes lie unread at the program's end of the
    // line (a written answer takes a moment to get there); false on time-out.
    bool WaitForUnreadAtPort(std::size_t n, int timeoutMs) const;

private:
    struct Answer {
        std::vector<std::uint8_t> bytes;  // the packet as it would go out
        bool none = false;
    };

    void Run();
    // Takes complete packets off the front of `in`; returns false when more
    // bytes are needed. inLineEnd: when the last byte of `in` is through a
    // paced line.
    bool ProcessOne(std::vector<std::uint8_t>& in, std::chrono::steady_clock::time_point inLineEnd);
    // The fault for the answer to the packet that just arrived (command
    // frames counted already); false when it goes out clean.
    bool TakeFault(PacketKind kind, Fault* fault);
    // lineEnd: when the request's last byte was through a paced line.
    void Send(std::vector<std::uint8_t> bytes, PacketKind kind, const Fault* fault,
              std::chrono::steady_clock::time_point lineEnd);
    std::chrono::microseconds LineTime(std::size_t bytes, int baud) const;
    void WriteAll(const std::vector<std::uint8_t>& bytes);
    bool Upper(int config) const { return m_ignoreUpper && config >= 2; }
    std::vector<std::uint8_t> RespondTo(const std::vector<std::uint8_t>& message);
    std::vector<std::uint8_t> RespondShort(const std::uint8_t* cmd);
    std::vector<std::uint8_t> EventAnswer(std::uint8_t op, std::uint8_t p2, std::uint8_t p3, std::uint8_t p4,
                                          const std::array<std::uint8_t, 9>& event);
    static std::vector<std::uint8_t> Frame(const std::vector<std::uint8_t>& message);

    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = {-1, -1};
    std::string m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    std::array<std::vector<std::uint8_t>, kConfigs> m_images;
    int m_operating = 0;
    int m_selected = 0;
    std::uint16_t m_firmware = 0x0142;
    std::uint8_t m_configCount = 4;
    bool m_ignoreUpper = false;
    std::uint8_t m_identifyStatus = 0;
    std::uint8_t m_frameStatus = 0x32;
    std::vector<std::uint8_t> m_appendToStatus;
    bool m_linkChange = false;
    std::array<std::uint8_t, 200> m_stationStatus {};
    std::vector<std::array<std::uint8_t, 9>> m_events;
    std::size_t m_eventCursor = 0;
    std::uint8_t m_eventFlag = 0;
    std::vector<std::uint8_t> m_clock;
    std::map<std::pair<int, int>, std::vector<std::uint8_t>> m_linkAnswers;
    std::deque<Fault> m_faults;
    struct FaultWindow {
        int first = 0, last = 0;
        Fault fault;
    };
    std::vector<FaultWindow> m_windows;
    int m_commandFrames = 0;
    int m_paceBaud = 0;
    int m_turnaroundMs = 0;
    std::size_t m_handOver = 8;
    std::vector<ReceivedPacket> m_received;
    std::vector<FirmwareBlock> m_blocks;
    std::size_t m_answersSent = 0;
    std::size_t m_lineBytes = 0;
};

}  // namespace framesim
