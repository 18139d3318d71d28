#pragma once
// A generated record opened in a document and calculated, as the
// workstation would show it: the fixture of the views' tests, their
// benchmark and the viewshot tool. The record file lives in a temporary
// folder that goes with the object.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/messages.h"
#include "tools/ecgsynth/synth_model.h"
#include "workstation/analysis/document_analysis.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/user_prompt.h"

struct AnalysedRecordOptions {
  ecgsynth::Options synth;
  std::int64_t startTime = 1710226800;  // local time_t of the record start
  bool calculate = true;
};

class AnalysedRecord {
 public:
  // Generates the record with ecgsynth, opens it and (by default) runs the
  // whole calculation through the document's calculation thread and merge.
  explicit AnalysedRecord(const AnalysedRecordOptions& options);
  // A record of the given interleaved frames, opened and not calculated.
  AnalysedRecord(std::span<const std::int16_t> interleaved, std::int64_t startTime);
  ~AnalysedRecord();
  AnalysedRecord(const AnalysedRecord&) = delete;
  AnalysedRecord& operator=(const AnalysedRecord&) = delete;

  CQuorvelDoc& Doc() { return *m_doc; }
  SharedLocks& Locks() { return m_locks; }
  const ecgsynth::Schedule& Schedule() const { return m_schedule; }
  const std::filesystem::path& Path() const { return m_path; }
  // Runs the calculation of the whole record.
  void Calculate();

 private:
  void Open();

  std::filesystem::path m_dir;
  std::filesystem::path m_path;
  ecgsynth::Schedule m_schedule;
  SharedLocks m_locks;
  SilentUserPrompt m_prompt;
  platform::QueuedMessageSink m_sink;
  CDocumentAnalysis m_analysis;
  std::unique_ptr<CQuorvelDoc> m_doc;
};
