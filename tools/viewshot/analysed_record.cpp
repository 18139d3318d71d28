/*
 * Writes a record file into a temporary folder of its own, opens it in a document and can run the
 * calculation on it. Both constructors set the folder and path, write the file and then call Open,
 * which wires the document to services held by the same object. Calculate works on the opened
 * document. Failures to write or open are thrown as runtime_error.
 */
#include "tools/viewshot/analysed_record.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "workstation/analysis/calc_merge.h"
#include "workstation/analysis/thread_raschet.h"
#include "tools/ecgsynth/synth_record.h"
#include "workstation/core/record_writer.h"

namespace fs = std::filesystem;

namespace {

// The process id separates processes and the counter separates objects within one; remove_all
// clears what an earlier process with the same id may have left.
fs::path FreshFolder() {
  static std::atomic<int> counter{0};
  const fs::path dir = fs::temp_directory_path() /
                       ("velmora_views_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

AnalysedRecord::AnalysedRecord(const AnalysedRecordOptions& options) : m_analysis(&m_sink) {
  m_dir = FreshFolder();
  m_path = m_dir / "record.kx7";
  m_schedule = ecgsynth::MakeSchedule(options.synth);
  std::error_code ec;
  if (!ecgsynth::WriteSynthRecord(m_path, m_schedule, options.synth, options.startTime, &ec))
    throw std::runtime_error("cannot write " + m_path.string() + ": " + ec.message());
  Open();
  if (options.calculate) Calculate();
}

AnalysedRecord::AnalysedRecord(std::span<const std::int16_t> interleaved, std::int64_t startTime)
    : m_analysis(&m_sink) {
  m_dir = FreshFolder();
  m_path = m_dir / "record.kx7";
  RecordFileSpec spec;
  spec.startTime = startTime;
  if (!WriteRecordFile(m_path, spec, interleaved)) throw std::runtime_error("cannot write " + m_path.string());
  Open();
}

void AnalysedRecord::Open() {
  // The document gets pointers to members of this object, so it must not outlive them; m_doc is
  // declared after them all.
  DocumentServices services;
  services.locks = &m_locks;
  services.prompt = &m_prompt;
  services.frameSink = &m_sink;
  services.analysis = &m_analysis;
  m_doc = std::make_unique<CQuorvelDoc>(services);
  if (!m_doc->OnOpenDocument(m_path) || !m_doc->HasRecord())
    throw std::runtime_error("cannot open " + m_path.string());
}

void AnalysedRecord::Calculate() {
  CQuorvelDoc& doc = *m_doc;
  doc.ResetAnalysis();
  doc.AddHeaderMarks();
  platform::QueuedMessageSink frame;
  CThreadRaschet thread(&doc, &frame, 1);
  thread.Resume();
  // Results are merged about every 20 ms while the thread works. What it adds between the last of
  // these merges and its end is picked up by the merge after Join.
  while (thread.IsRunning()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MergeRaschetResults(thread, doc);
  }
  thread.Join();
  MergeRaschetResults(thread, doc);
  doc.InvalidatePositionIndex();
  doc.CalcHourlyEvents();
}

AnalysedRecord::~AnalysedRecord() {
  // The document goes first, so the record file is still there while it is destroyed. The
  // error_code overload reports a failed removal without throwing from the destructor.
  m_doc.reset();
  std::error_code ec;
  fs::remove_all(m_dir, ec);
}
