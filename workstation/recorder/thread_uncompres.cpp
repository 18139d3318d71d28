/*
 * Moves data in two stages on a worker thread: Run() reads whole image blocks into the decoder,
 * and its flush step passes decoded frames on to the record writer. The end flag and the data
 * event steer the loop. m_result is filled without a lock, which is why it may be read only after
 * the join.
 */
#include "workstation/recorder/thread_uncompres.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "workstation/core/record_writer.h"
#include "workstation/recorder/ecg_stream.h"

CTreadUnCompres::CTreadUnCompres(std::filesystem::path image, std::filesystem::path record, bool newStreamVariant,
                                 platform::CriticalSection& lock, platform::ManualResetEvent& dataEvent)
    : m_image(std::move(image)), m_record(std::move(record)), m_bNewVariant(newStreamVariant), m_lock(lock),
      m_event(dataEvent) {}

CTreadUnCompres::~CTreadUnCompres() {
  RequestStop();
  // Wakes a waiting Run(), which then finds the stop request already made; the join need not sit
  // out the wait.
  m_event.Set();
  Join();
}

void CTreadUnCompres::Run() {
  const int fd = ::open(m_image.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    m_result.error = "the memory image cannot be opened";
    return;
  }
  EcgImageDecoder decoder(m_bNewVariant);
  RecordFileWriter writer(m_record);
  bool writerOpen = false;
  std::vector<std::uint8_t> block(kMemBlock);
  std::vector<std::int16_t> samples;
  std::int64_t consumed = 0;  // whole blocks taken from the image
  std::error_code ec;
  bool failed = false;

  const auto flush = [&](bool final) {
    if (!decoder.HeaderDone() || failed) return;
    // The record is opened late because its header exists only after the decoder has seen enough
    // blocks.
    if (!writerOpen) {
      if (!writer.OpenWithHeader(decoder.Header(), &ec)) {
        failed = true;
        m_result.error = "the record cannot be created: " + ec.message();
        return;
      }
      writerOpen = true;
    }
    samples.clear();
    m_result.frames += static_cast<std::int64_t>(decoder.Decode(final, samples));
    if (!samples.empty() && !writer.AppendFrames(samples, &ec)) {
      failed = true;
      m_result.error = "the record cannot be written: " + ec.message();
    }
  };

  while (!StopRequested() && !failed) {
    // Reset before the flag and the length are read: an append after this point sets the event
    // again and ends the wait below at once. A reset further down could wipe out that signal.
    m_event.Reset();
    // The end flag before the length: a block appended after the flag was
    // set is then counted in the length.
    const bool end = m_bEnd.load(std::memory_order_acquire);
    struct stat st{};
    {
      platform::CriticalSectionLock lock(m_lock);
      if (::fstat(fd, &st) != 0) st.st_size = 0;
    }
    const std::int64_t whole = static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(kMemBlock);
    const bool progress = consumed < whole;
    while (consumed < whole && !StopRequested()) {
      const ssize_t r = ::pread(fd, block.data(), kMemBlock, static_cast<off_t>(consumed * kMemBlock));
      if (r != static_cast<ssize_t>(kMemBlock)) {
        failed = true;
        m_result.error = "the memory image cannot be read";
        break;
      }
      ++consumed;
      decoder.PushBlock(block);
      // Every 64 blocks, 32 KB of image, the frames are written out, so they do not pile up until
      // the end.
      if (consumed % 64 == 0) flush(false);
    }
    if (end && consumed >= whole) {
      flush(true);
      break;
    }
    // The time limit also gets an end flag or a stop noticed when no event came with it.
    if (!progress) m_event.WaitFor(std::chrono::milliseconds(1000));
  }
  ::close(fd);
  m_result.blocks = decoder.BlocksRead();
  // An earlier failure keeps its own text.
  if (StopRequested() && m_result.error.empty()) m_result.error = "stopped";
  if (failed || StopRequested()) return;
  if (!decoder.HeaderDone()) {
    m_result.error = "the memory image ends inside the record header";
    return;
  }
  if (!writerOpen) flush(true);
  if (failed) return;
  if (!writer.Commit(&ec)) {
    m_result.error = "the record cannot be written: " + ec.message();
    return;
  }
  m_result.ok = true;
}
