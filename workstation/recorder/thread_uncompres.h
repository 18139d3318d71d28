#pragma once
// CTreadUnCompres: decodes the recorder memory image "RegZip.tmp" into a
// record file while the image still grows.
//
// The reading side appends whole 512-byte blocks to the image and sets the
// data event after each write; SetEnd() (then the event) says that nothing
// more will come. The thread reads the image through its own read-only
// descriptor: it reads the end flag first and then the image length (under
// the decompression lock), and takes only whole blocks up to that length,
// so neither a final append nor a block still being written is lost or
// half read. The record goes through RecordFileWriter: it appears under
// its name, complete, only when the image was consumed after the end flag;
// a stop request (or a failure) leaves no record behind.
//
// The owner joins the thread (it never waits on the owner) and reads
// Result() afterwards.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/sync.h"

class CTreadUnCompres : public platform::WorkerThread {
 public:
  struct Result {
    bool ok = false;                // the record was written and renamed into place
    std::int64_t frames = 0;        // frames written
    std::int64_t blocks = 0;        // image blocks read
    std::string error;              // why no record was made
  };

  // `lock` guards the image length against the appending side; `dataEvent`
  // is set by that side after every append. Both outlive the thread.
  CTreadUnCompres(std::filesystem::path image, std::filesystem::path record, bool newStreamVariant,
                  platform::CriticalSection& lock, platform::ManualResetEvent& dataEvent);
  ~CTreadUnCompres() override;

  void SetEnd() { m_bEnd.store(true, std::memory_order_release); }
  // Valid after the thread has been joined.
  const Result& GetResult() const { return m_result; }

 protected:
  void Run() override;

 private:
  std::filesystem::path m_image, m_record;
  bool m_bNewVariant;
  platform::CriticalSection& m_lock;
  platform::ManualResetEvent& m_event;
  std::atomic<bool> m_bEnd{false};
  Result m_result;
};
