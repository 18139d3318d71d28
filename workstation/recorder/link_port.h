#pragma once
// LinkPort: the byte channel to the radio antenna, in place of the FTDI
// driver. Two implementations: FtdiPort (the real antenna through libftdi1)
// and the simulated antenna of tools/simrecorder, which answers in process
// on a virtual clock.
//
// The calls are those the antenna link needs: enumeration by serial number,
// open by serial number, baud rate and line set-up, reads and writes with
// time-outs, purge, close. Reads behave as the driver's do: Read() returns
// as soon as `n` bytes came or when the read time-out has passed, with what
// it got. Time goes through the port too (NowMs, SleepMs), so that the
// simulated one can run the link's pauses and time-outs without waiting.
//
// One user at a time: whoever opened the port, or the reading thread it
// handed the port to. Nothing here locks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LinkPort {
 public:
  virtual ~LinkPort() = default;

  // Serial numbers of the FTDI devices present, in enumeration order (at
  // most 8 are asked). Empty when there is none or the driver failed.
  virtual std::vector<std::string> ListSerials() = 0;
  virtual bool Open(const std::string& serial) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  virtual bool SetBaudRate(int baud) = 0;
  // 8 data bits, 1 stop bit, no parity; with RTS/CTS flow control when
  // `rtsCts`.
  virtual bool SetLine8N1(bool rtsCts) = 0;
  virtual void SetTimeouts(int readMs, int writeMs) = 0;
  virtual int ReadTimeout() const = 0;

  virtual std::size_t Read(std::uint8_t* buffer, std::size_t n) = 0;
  virtual std::size_t Write(const std::uint8_t* bytes, std::size_t n) = 0;
  // Drops what is pending in both directions.
  virtual void Purge() = 0;

  virtual std::int64_t NowMs() = 0;
  virtual void SleepMs(int ms) = 0;
};
