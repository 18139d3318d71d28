#pragma once
// The ECG and blood-pressure stages of a conversion: the blocks of a
// monitor file are validated, gaps filled, samples decoded (with a third
// lead synthesized where only two were recorded), filtered and handed to a
// sink; patient events, activity values and BP results are collected.

#include <cstdint>
#include <optional>
#include <vector>

#include "monprog/patients/patient_card.h"
#include "recconv/byte_source.h"
#include "recconv/console.h"
#include "recconv/monitor_file.h"
#include "recconv/third_lead.h"
#include "workstation/core/s_ad.h"

// Receives the decoded samples in file order.
class EcgSampleSink {
 public:
  virtual ~EcgSampleSink() = default;
  // n frames of three channels, interleaved.
  virtual bool Samples(const std::int16_t* frames, int n) = 0;
  // n missing frames (written as zeros).
  virtual bool Gap(std::uint32_t n) = 0;
};

// At most this many 5-byte event entries fit the record's event table.
inline constexpr std::size_t kMaxEventEntries = 2866;

struct EcgStageOptions {
  bool filter = true;            // the 75 Hz low-pass (when the rate has one)
  bool collectActivity = false;  // one value per good block
};

struct EcgStageResult {
  unsigned blocks = 0;               // good blocks converted
  std::uint64_t lostSamples = 0;     // zero samples inserted for gaps
  std::uint64_t samplesPerChannel = 0;  // converted plus inserted
  int lastSamplesPerBlock = 0;       // n of the last good block
  // Blocks of the file after the place where the run of bad blocks ended
  // the stage (0 when it ended at the end of the file).
  std::uint64_t unreadBlocks = 0;
  std::vector<std::uint32_t> events;     // patient events, 5-second units
  std::vector<std::uint8_t> activity;
  std::optional<ThirdLead> thirdLead;
  bool sinkFailed = false;
};

// Runs the ECG stage from offset 0x8400. The card's sampling rate must be
// one the converter supports (checked by the caller). Progress, the lead
// question and the diagnostic of a file without usable blocks go to the
// console.
EcgStageResult RunEcgStage(ByteSource& input, const MonitorHeader& header, const PatientCard& card,
                           const EcgStageOptions& options, EcgSampleSink& sink, Console& console);

// Asks which lead channel 3 gets when only leads II and III were recorded;
// keys other than 1..4 are ignored. At the end of input lead I is taken.
ThirdLead AskThirdLead(Console& console);

struct BpStageResult {
  std::vector<S_AD> measurements;
  unsigned errors = 0;       // error code not 0
  unsigned unscheduled = 0;  // flag 0x80
  unsigned motion = 0;       // flag 0x40
};

// Reads the BP blocks from offset 1024 while they carry 'A' and the
// monitoring identifier. With activity values and a known samples-per-block
// count, the values around each measurement are flattened: k = counter / n
// - 5; for k above 0 inside the list, values k+1..k+19 take the value at k;
// for k of 0 or below, values 1..19 become 0.
BpStageResult RunBpStage(ByteSource& input, const MonitorHeader& header, const PatientCard& card,
                         int samplesPerBlock, std::vector<std::uint8_t>& activity);
