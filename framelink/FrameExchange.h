#pragma once
// Transactions: everything queued goes to the frame, one message per
// exchange, and every answer is stored through the message table. Answers of
// a status poll may carry blocks the frame changed by itself; DispatchReply
// marks the pages that show them stale.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "framelink/SerialLink.h"

// Message boxes of a failed transaction.
inline constexpr unsigned IDS_FRAME_NOT_RESPONDING = 40157;
inline constexpr unsigned IDS_PORT_NOT_INITIALIZED = 40220;

class CFrameExchange {
public:
    static constexpr std::size_t kBufferSize = 550;
    static constexpr int kProgressThreshold = 3;  // messages from which a progress window shows

    // Uses the given link, or g_pSerialLink when none is given.
    explicit CFrameExchange(CSerialLink* link = nullptr);

    // Opens the port with the host's PC settings and exchanges the messages
    // queued now. 1 when all were exchanged (or none was queued), else 0.
    // A failed transaction leaves nothing queued: what stood behind the
    // failure was meant to follow it, and must not go out later on its own.
    int RunTransaction();
    // Messages the last transaction exchanged before it ended.
    int Exchanged() const { return m_exchanged; }
    // Transactions that had something to send, since construction.
    unsigned long TransactionsRun() const { return m_transactions; }
    // One queued message: 1 on a good answer, 0 otherwise. The message leaves
    // the queue either way.
    int ExchangeMessage();

    void DisableErrorMessage() { m_reportErrors = false; }
    void EnableErrorMessage() { m_reportErrors = true; }
    bool ReportsErrors() const { return m_reportErrors; }

    // Why the last transaction or exchange failed.
    const std::string& LastError() const { return m_lastError; }
    // The message box the last failed exchange showed, or would have shown
    // with the report flag off; 0 when the last exchange succeeded.
    unsigned LastFailureMessage() const { return m_failureMessage; }
    // That message was shown: a port that cannot be opened is told whatever
    // the report flag says.
    bool FailureShown() const { return m_failureShown; }
    // The last failed transaction ended on a message none of whose attempts
    // brought back a byte: the frame is gone, and nothing more is worth trying.
    bool FrameWentSilent() const { return m_silent; }
    // A failure outside a transaction (the identify exchange, a sequence's
    // own message) becomes the last failure, so that whoever asks next tells
    // it once; message 0 notes a success.
    void NoteFailure(unsigned message, bool shown, bool silent) {
        m_failureMessage = message;
        m_failureShown = shown;
        m_silent = silent;
    }
    const std::uint8_t* TransmitBuffer() const { return m_transmit.data(); }
    // The message of the last answer, without frame header and check.
    const std::uint8_t* ReceiveBuffer() const { return m_receive.data(); }

private:
    CSerialLink* Link() const { return m_link ? m_link : g_pSerialLink; }
    int Fail(const std::string& reason);

    CSerialLink* m_link;
    std::array<std::uint8_t, kBufferSize> m_transmit {};
    std::array<std::uint8_t, kBufferSize> m_receive {};
    bool m_reportErrors = true;
    int m_exchanged = 0;
    unsigned long m_transactions = 0;
    unsigned m_failureMessage = 0;
    bool m_silent = false;
    bool m_failureShown = false;
    std::string m_lastError;
};

// Marks the pages stale that show the blocks of a stored reply, and notes a
// link-change notice in g_LinkChanged.
void DispatchReply(const std::uint8_t* reply, std::size_t length);
