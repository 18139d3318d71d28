#pragma once
// Folder mode output: the lead-file set for other software.
//
// PatientData.epo (440 B, zero first):
//   0 u32 0xF01; 4 u32 1; 8 patient name, 200 UTF-16 units ("Ручной старт"
//   without patient data); 408 f64 birth date (OLE); 416 u8 sex (1 male);
//   417 u8 channels written; 418 u16 sampling rate; 420 u16 16;
//   424 u32 gain; 428 u32 samples per channel; 432 u32 start, seconds since
//   1970 in local time; 436 4 B 0
// LeadData1.epo .. LeadData3.epo, one per channel switched on: a 24-byte
//   header (u32 0xF02, u32 1, u16 rate, u16 16, u32 gain, u32 samples per
//   channel, u16 channel number 1..3, 2 B 0), then the channel's filtered
//   samples as int16 (no gain applied); gaps are zero samples.
// ABPM.csv: UTF-16LE with a byte-order mark, a header line and one line per
//   BP result (see BuildAbpmCsv).
//
// Every file is built in a temporary file beside its target and takes its
// name only on Commit().

#include "platform/text.h"
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "monprog/patients/patient_card.h"
#include "platform/fileio.h"
#include "recconv/ecg_stage.h"
#include "workstation/core/s_ad.h"

inline constexpr std::string_view kPatientDataName = "PatientData.epo";
inline constexpr std::string_view kAbpmName = "ABPM.csv";
inline constexpr std::string_view kNameManualStart = "Ручной старт";
inline constexpr std::size_t kPatientDataSize = 440;
inline constexpr std::size_t kLeadHeaderSize = 24;

std::string LeadFileName(int channel);  // "LeadData1.epo" ..

// What the lead files' headers say.
struct LeadSetInfo {
  std::u16string name;
  double birth = 0;
  bool male = false;
  std::uint16_t sampleRate = 400;
  std::uint32_t gain = 0;
  std::uint32_t samplesPerChannel = 0;
  std::uint32_t startTime = 0;
  std::array<bool, 3> channelOn{true, true, true};
};

std::vector<std::uint8_t> BuildPatientData(const LeadSetInfo& info);
std::array<std::uint8_t, kLeadHeaderSize> BuildLeadHeader(const LeadSetInfo& info, int channel);

// ABPM.csv for the results; times are `startTime` plus each result's sample
// time divided by the sampling rate, in local time.
std::string BuildAbpmCsv(const std::vector<S_AD>& results, std::int64_t startTime,
                         unsigned sampleRate);

using platform::Utf8ToUtf16;

class LeadFilesWriter : public EcgSampleSink {
 public:
  explicit LeadFilesWriter(std::filesystem::path folder);

  const std::filesystem::path& Folder() const { return m_folder; }
  std::filesystem::path PatientDataPath() const;
  std::filesystem::path LeadPath(int channel) const;

  // Creates PatientData.epo's temporary file.
  bool CreatePatientData();
  // Creates the lead file of a channel (1..3) that is switched on.
  bool CreateLead(int channel);

  bool Samples(const std::int16_t* frames, int n) override;
  bool Gap(std::uint32_t n) override;

  // Writes the headers with the final counts and renames every file.
  bool Commit(LeadSetInfo info);

 private:
  struct Lead {
    int channel = 0;
    std::unique_ptr<platform::AtomicFileWriter> file;
    std::vector<std::uint8_t> buffer;
  };
  [[nodiscard]] bool Flush(Lead& lead);

  std::filesystem::path m_folder;
  std::unique_ptr<platform::AtomicFileWriter> m_patientData;
  std::vector<Lead> m_leads;
  bool m_failed = false;
};
