/*
 * Runs one read of the recorder's memory at a time, driven by messages. A Start method opens the
 * output and the link, then resumes a worker thread, whose messages the owner passes to OnMessage.
 * ECG chunks go into an image file that the decompressor turns into the record meanwhile;
 * blood-pressure blocks go straight to an atomic writer. The End message leads to FinishEcg or
 * FinishBp, which join the thread, close the link, store the outcome and return the state to Idle.
 * RunHeadlessRead does the owner's part in a loop.
 */
#include "workstation/recorder/memory_read.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "workstation/recorder/ecg_stream.h"
#include "workstation/recorder/recorder_commands.h"
#include "workstation/recorder/recorder_messages.h"
#include "workstation/recorder/thread_ad.h"
#include "workstation/recorder/thread_read_ecg.h"
#include "workstation/recorder/thread_uncompres.h"

namespace fs = std::filesystem;

namespace {
constexpr int kBlocksPerSecond = 122;  // the link's reading rate, for the time left

// Text beyond 199 bytes is cut off. The formats use %d, so callers must cast their 64-bit counts
// to int.
std::string Format(const char* fmt, auto... args) {
  char buf[200];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}
}  // namespace

// The link, the sink and the lock are held by reference and must outlive the session.
MemoryReadSession::MemoryReadSession(CBtAntenna& link, platform::MessageSink& owner, fs::path programFolder,
                                     platform::CriticalSection& uncompressLock)
    : m_link(link), m_owner(owner), m_programFolder(std::move(programFolder)), m_lock(uncompressLock) {}

MemoryReadSession::~MemoryReadSession() {
  // Threads first (they never wait for us), then the decompressor.
  m_ecgThread.reset();
  m_bpThread.reset();
  m_uncompress.reset();
  if (m_regZip >= 0) ::close(m_regZip);
  // The worker threads were given this link, so it is closed only after they are gone.
  if (m_link.IsOpen()) m_link.Close();
}

void MemoryReadSession::Changed() {
  if (onChanged) onChanged();
}

std::optional<ReadOutcome> MemoryReadSession::TakeOutcome() {
  std::optional<ReadOutcome> o;
  // The swap leaves m_outcome empty, so a second call returns nothing.
  o.swap(m_outcome);
  return o;
}

bool MemoryReadSession::StartBpRead(const BtDevice& device, const fs::path& adfPath) {
  if (Running()) return false;
  m_error.clear();
  std::error_code ec;
  // Noted before the read begins; FinishBp uses it to decide whether an incomplete read may be
  // committed.
  m_adfExisted = fs::exists(adfPath, ec);
  m_adf = std::make_unique<platform::AtomicFileWriter>(adfPath);
  if (!m_adf->Open(&ec)) {
    m_error = "the blood-pressure file cannot be created: " + ec.message();
    m_adf.reset();
    return false;
  }
  if (!m_link.Open(&device)) {
    m_adf.reset();
    m_error = "no link to the recorder";
    return false;
  }
  m_target = adfPath;
  m_progress = {0, kBpDefaultTotal, 0, {}};
  // The state is set before the thread runs, because OnMessage drops messages that do not fit it.
  m_state = State::ReadingBp;
  // The new generation makes OnMessage ignore messages still queued from an earlier run.
  m_bpThread = std::make_unique<CThread_AD>(m_link, &m_owner, ++m_nGeneration);
  m_bpThread->Resume();
  Changed();
  return true;
}

bool MemoryReadSession::StartEcgRead(const BtDevice& device, const fs::path& recordPath, const std::string& serial,
                                     std::int64_t firmwareTime) {
  if (Running()) return false;
  m_error.clear();
  std::error_code ec;
  if (fs::exists(recordPath, ec)) {
    m_error = "the record file exists";
    return false;
  }
  const fs::path image = platform::ResolveNoCase(m_programFolder, kRegZipFile);
  // The image starts empty on each read. From here on, every failure must close it and reset
  // m_regZip, or the destructor would close the descriptor again.
  m_regZip = ::open(image.c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0600);
  if (m_regZip < 0) {
    m_error = "the memory image cannot be created";
    return false;
  }
  if (!m_link.Open(&device)) {
    ::close(m_regZip);
    m_regZip = -1;
    m_error = "no link to the recorder";
    return false;
  }
  // Chunk 0 asked here: the thread starts with the data after this frame.
  const std::uint8_t chunk0[2] = {0, 0};
  // At least two reply bytes are demanded because both are read as the announced value below.
  if (!Exchange(m_link, RecCmd::ReadEcgChunk, chunk0, {.budget = 3, .tries = 5, .minReply = 2})) {
    ::close(m_regZip);
    m_regZip = -1;
    m_link.Close();
    m_error = "the recorder does not answer";
    return false;
  }
  // Low byte first: 10 02 (hex) gives 528.
  const int announced = m_link.Rx().payload[0] | (m_link.Rx().payload[1] << 8);
  std::array<char, 8> field{};
  // At most 7 of the 8 bytes are filled, so the field always ends in a zero.
  std::copy_n(serial.begin(), std::min<std::size_t>(serial.size(), 7), field.begin());
  m_target = recordPath;
  m_firmwareTime = firmwareTime;
  m_progress = {0, kEcgInitialTotal, 0, {}};
  m_state = State::ReadingEcg;
  m_ecgThread = std::make_unique<CThread_ReadECG>(m_link, &m_owner, ++m_nGeneration, field, announced);
  m_ecgThread->Resume();
  Changed();
  return true;
}

// Only asks the thread to stop. The session keeps running until the End message arrives, so the
// owner must go on delivering messages.
void MemoryReadSession::Stop() {
  if (m_ecgThread) m_ecgThread->RequestStop();
  if (m_bpThread) m_bpThread->RequestStop();
}

std::int64_t MemoryReadSession::OnMessage(const platform::WindowMessage& m) {
  if (m.generation != m_nGeneration) return 0;
  if (m.code == UWM_ECG_READ && m_state == State::ReadingEcg) OnEcg(m);
  if (m.code == UWM_BP_READ && m_state == State::ReadingBp) OnBp(m);
  return 0;
}

void MemoryReadSession::ShowProgress() {
  ReadProgress& p = m_progress;
  // A total of at least 1 keeps the percentage from dividing by zero.
  const std::int64_t total = std::max<std::int64_t>(p.total, 1);
  p.percent = static_cast<int>(std::clamp<std::int64_t>(p.done * 100 / total, 0, 100));
  if (m_state == State::ReadingEcg) {
    // The text counts 2048 blocks to the M and two to the k. With 5000 of 131008 done it shows 2
    // M, 452 k, and 126008 / 122 = 1032 s left, that is 17 min 12 s.
    const std::int64_t left = std::max<std::int64_t>(p.total - p.done, 0) / kBlocksPerSecond;
    p.text = Format("Прочитано %d M, %d k из %d M, %d k, Осталось: %d мин. %d сек.", int(p.done / 2048),
                    int(p.done / 2 % 1024), int(p.total / 2048), int(p.total / 2 % 1024), int(left / 60),
                    int(left % 60));
  } else {
    p.text = Format("           %d блоков из %d", int(p.done), int(p.total));
  }
}

void MemoryReadSession::OnEcg(const platform::WindowMessage& m) {
  switch (m.wParam) {
    case ReadCode::Start: {
      m_progress.done = 0;
      m_progress.total = kEcgInitialTotal;
      const fs::path image = platform::ResolveNoCase(m_programFolder, kRegZipFile);
      // The decompressor starts with the Start message, before any chunk is handled, and works on
      // the image while it grows.
      m_uncompress = std::make_unique<CTreadUnCompres>(image, m_target, NewStreamVariant(m_firmwareTime), m_lock,
                                                       m_dataEvent);
      m_uncompress->Resume();
      ShowProgress();
      break;
    }
    case ReadCode::Data: {
      const auto* chunk = std::any_cast<std::vector<std::uint8_t>>(&m.payload);
      // A payload of another type gives a null pointer; that and a short chunk are skipped without
      // counting as progress.
      if (!chunk || chunk->size() < kEcgChunkData) break;
      // The last chunk is cut at the total, and chunks arriving after it give n = 0 and write
      // nothing.
      const std::int64_t n = std::clamp<std::int64_t>(m_progress.total - m_progress.done, 0, kBlocksPerChunk);
      if (n > 0) {
        // The decompressor was given the same lock, which is held here for the whole write.
        platform::CriticalSectionLock lock(m_lock);
        const std::size_t bytes = static_cast<std::size_t>(n) * kMemBlock;
        if (::write(m_regZip, chunk->data(), bytes) != static_cast<ssize_t>(bytes)) m_error = "the memory image cannot be written";
      }
      m_dataEvent.Set();
      // The first chunk holds the real number of used blocks. It replaces the provisional total
      // before the end test below, which would otherwise read on to 131008.
      if (m_progress.done == 0) m_progress.total = UsedBlocksOfChunk0(chunk->data());
      m_progress.done += n;
      if (m_progress.done >= m_progress.total && m_ecgThread) m_ecgThread->RequestStop();
      ShowProgress();
      break;
    }
    case ReadCode::End:
      FinishEcg();
      // FinishEcg has already called Changed().
      return;
    default:
      return;
  }
  Changed();
}

void MemoryReadSession::FinishEcg() {
  // The thread must be gone before the closing exchange below, which uses the same link.
  if (m_ecgThread) m_ecgThread->Join();
  m_ecgThread.reset();
  ReadOutcome out;
  out.path = m_target;
  out.done = m_progress.done;
  out.total = m_progress.total;
  out.complete = m_progress.done >= m_progress.total;
  // The decompressor gets the end flag and is waited for, however long it
  // takes: the record is opened only once it is complete.
  if (m_uncompress) {
    // The flag is set before the event, so the decompressor finds it when it wakes.
    m_uncompress->SetEnd();
    m_dataEvent.Set();
    m_uncompress->Join();
    // The reference points into the decompressor, so its fields are copied out before the reset.
    const CTreadUnCompres::Result& r = m_uncompress->GetResult();
    out.written = r.ok;
    out.frames = r.frames;
    out.error = r.error;
    m_uncompress.reset();
  } else {
    out.error = "the decompressor did not start";
  }
  if (!m_error.empty() && out.error.empty()) out.error = m_error;
  if (m_regZip >= 0) ::close(m_regZip);
  m_regZip = -1;

  LinkPort& port = m_link.Port();
  // With these timeouts set, the loop below discards bytes still arriving and ends at the first
  // read that brings none.
  port.SetTimeouts(100, 500);
  Exchange(m_link, RecCmd::EndReading, {}, {.budget = 1});
  std::uint8_t byte;
  while (port.Read(&byte, 1) == 1) {
  }
  m_link.Close();
  // State and outcome are set before Changed(), so a callback already finds Running() false and
  // can take the outcome.
  m_state = State::Idle;
  m_progress.text = "Чтение завершено.";
  m_outcome = std::move(out);
  Changed();
}

void MemoryReadSession::OnBp(const platform::WindowMessage& m) {
  switch (m.wParam) {
    case ReadCode::Start:
      m_progress.done = 0;
      m_progress.total = kBpDefaultTotal;
      ShowProgress();
      // Replaces the text just made by ShowProgress, which is called here for the percentage.
      m_progress.text = Format(" Прочитано %d блоков из %d", 0, int(m_progress.total));
      break;
    case ReadCode::Data: {
      const auto* block = std::any_cast<std::vector<std::uint8_t>>(&m.payload);
      if (!block || block->size() < kBpBlockData || m_progress.done >= m_progress.total) break;
      std::error_code ec;
      // An error noted here keeps FinishBp from committing the file, though the remaining blocks
      // are still read and counted.
      if (!m_adf->Write(*block, &ec)) m_error = "the blood-pressure file cannot be written: " + ec.message();
      ++m_progress.done;
      if (m_progress.done >= m_progress.total && m_bpThread) m_bpThread->RequestStop();
      ShowProgress();
      break;
    }
    case ReadCode::Total:
      m_progress.total = std::max<std::int64_t>(m.lParam, 1);
      // The total can arrive after some blocks, so a smaller one may already have been reached.
      if (m_progress.done >= m_progress.total && m_bpThread) m_bpThread->RequestStop();
      ShowProgress();
      break;
    case ReadCode::End:
      FinishBp();
      return;
    default:
      return;
  }
  Changed();
}

void MemoryReadSession::FinishBp() {
  if (m_bpThread) m_bpThread->Join();
  m_bpThread.reset();
  ReadOutcome out;
  out.bp = true;
  out.path = m_target;
  out.done = m_progress.done;
  out.total = m_progress.total;
  out.complete = m_progress.done >= m_progress.total;
  std::error_code ec;
  // An interrupted read keeps its blocks, but never in place of an older
  // complete file.
  if (m_error.empty() && out.done > 0 && (out.complete || !m_adfExisted)) {
    out.written = m_adf->Commit(&ec);
    if (!out.written) out.error = "the blood-pressure file cannot be written: " + ec.message();
  } else {
    out.error = !m_error.empty() ? m_error : "the read ended before its end";
  }
  m_adf.reset();
  m_link.Close();
  m_state = State::Idle;
  m_progress.text = "Чтение AD завершено.";
  m_outcome = std::move(out);
  Changed();
}

std::vector<ReadOutcome> RunHeadlessRead(CBtAntenna& link, const BtDevice& device, const fs::path& programFolder,
                                         const fs::path& adfPath, const fs::path& recordPath, const std::string& serial,
                                         std::int64_t firmwareTime) {
  platform::CriticalSection lock;
  platform::QueuedMessageSink sink;
  // Declared after the lock and the sink, so it is destroyed before them, as its references need.
  MemoryReadSession session(link, sink, programFolder, lock);
  sink.SetHandler([&session](const platform::WindowMessage& m) { return session.OnMessage(m); });
  std::vector<ReadOutcome> outcomes;
  const auto pump = [&] {
    while (session.Running()) {
      // The short sleep keeps the loop from spinning while no message waits.
      if (sink.DispatchPosted() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (auto o = session.TakeOutcome()) outcomes.push_back(std::move(*o));
  };
  if (!adfPath.empty() && session.StartBpRead(device, adfPath)) pump();
  // The ECG read is tried even when the blood-pressure read failed or did not start.
  if (!recordPath.empty() && session.StartEcgRead(device, recordPath, serial, firmwareTime)) pump();
  return outcomes;
}
