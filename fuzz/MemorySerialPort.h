#pragma once
// The serial port of a fuzz target that links MemorySerialPort.cpp: no device,
// only the line in memory. Its definitions of platform::SerialPort take the
// place of the real ones (the linker never needs platform's object), so the
// frame link runs unchanged on top of it.
//
// The frame's side of the conversation is played from the fuzz input: every
// write the program makes lets the next answer of the script come in. A read
// takes what has come in and, when that is not enough, is over at once: the
// time-out costs no real time. Each answer starts with one control byte:
//
//   bits 0-2  what comes
//     0  nothing
//     1  a command frame around the message that follows: two length bytes
//        (big-endian, cut to what the input holds), the message, the check
//     2  a control packet: 14 bytes from the input, its sum made right
//     3  a block acknowledgement: 6 bytes from the input, then the number of
//        the block written last
//     4  raw bytes: one count byte, then that many bytes as they stand
//     5  the answer a frame gives: a requested block (its bytes from the
//        input) or the echo of a command, framed and checked
//     6  the write fails, and nothing comes
//     7  as 5, but only the first bytes come (one count byte)
//   bit 3  late: it comes only after the program stopped waiting for it
//   bit 4  the last byte (the check) is wrong
//   bit 5  noise before it: one count byte (0-15 used), then that many bytes
//   bit 6  it comes twice
// An input that has run out answers nothing more.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzline {

// The only port name that opens.
inline constexpr const char* kPortName = "fuzz-line";

// A new conversation: the answers come from data (which must outlive it);
// nothing is pending and nothing has been written.
void Begin(const std::uint8_t* data, std::size_t size);

// Every write the program made, in order, as it was written.
const std::vector<std::vector<std::uint8_t>>& Writes();

// Answers the script still holds.
bool ScriptLeft();

}  // namespace fuzzline
