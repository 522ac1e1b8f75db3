#pragma once
// MODBUS-RTU requests to the panel and the request half of the exchange log.
#include <QByteArray>
#include <QColor>

#include <cstdint>

class LogPane;

namespace LogColors {
inline const QColor Request{255, 0, 0}; // a request is out
inline const QColor Reply{0, 0, 255};   // its reply or time-out has been handled
} // namespace LogColors

// Arms the reply time-out (ArmedTimeoutMs), counted from the end of the write just made (or, for
// a frame that waits for the line to fall quiet, from when it goes out: RestartReplyTimer).
void StartReplyTimer(int intervalMs);
void RestartReplyTimer();

// Reply time-out of a function 03 read at the current speed (or of a search poll).
int ReadTimeoutMs();

void SendWriteRegister(std::uint16_t reg, std::uint16_t value, LogPane* log);
void SendReadRegisters(std::uint16_t first, std::uint16_t count, LogPane* log);
// A read of archive registers: each holds a whole 12-byte record.
void SendReadRecords(std::uint16_t first, std::uint16_t count, LogPane* log);
// Sends the first n bytes of frame (a copy is kept), awaiting a reply of `expected` bytes;
// interval 0 keeps the reply timer's interval.
void SendRawFrame(QByteArray frame, std::uint8_t n, std::uint8_t expected, std::uint16_t interval, LogPane* log);

// "TX : " rows of a request (33 bytes a row), then the "RX :" line.
void LogRequest(LogPane* log, const std::uint8_t* frame, int n);
// Writes frame to the panel awaiting a reply of `expected` bytes; false (and the port error
// handled) when the port fails. A MODBUS request's reply must come from the request's address
// with its function; a boot-loader frame names neither.
bool WriteFrame(const std::uint8_t* frame, int n, std::uint8_t expected, bool modbus);
