/*
 * Lays out the lead-file set and the text of the blood-pressure table. The writer receives
 * interleaved frames, splits them by channel into per-lead buffers and writes a buffer out once it
 * reaches 32768 bytes. Lead files have to be created before the first samples arrive, as a lead
 * receives just what comes after its creation. The headers carry final sample counts, so Commit
 * fills them in at the end and then renames the files. A failed buffer write is remembered and
 * makes later writes fail too.
 */
#include "recconv/lead_files_writer.h"

#include <cstdio>
#include <ctime>

#include "platform/archive.h"
#include "platform/oletime.h"

namespace {

constexpr std::size_t kBufferBytes = 1 << 15;

void AppendUtf16(std::string& out, std::u16string_view text) {
  for (char16_t c : text) {
    out.push_back(char(c & 0xFF));
    out.push_back(char(c >> 8));
  }
}

}  // namespace

std::string LeadFileName(int channel) { return "LeadData" + std::to_string(channel) + ".epo"; }

std::vector<std::uint8_t> BuildPatientData(const LeadSetInfo& info) {
  std::vector<std::uint8_t> d(kPatientDataSize, 0);
  platform::StoreU32(&d[0], 0xF01);
  platform::StoreU32(&d[4], 1);
  // At most 199 units, so the zero-filled 200-unit field always keeps a terminating zero and the
  // name ends before the birth date at 408.
  const std::size_t units = std::min<std::size_t>(info.name.size(), 199);
  for (std::size_t i = 0; i < units; ++i) platform::StoreU16(&d[8 + 2 * i], info.name[i]);
  platform::StoreF64(&d[408], info.birth);
  d[416] = info.male ? 1 : 0;
  d[417] = std::uint8_t(int(info.channelOn[0]) + int(info.channelOn[1]) + int(info.channelOn[2]));
  platform::StoreU16(&d[418], info.sampleRate);
  platform::StoreU16(&d[420], 16);
  platform::StoreU32(&d[424], info.gain);
  platform::StoreU32(&d[428], info.samplesPerChannel);
  platform::StoreU32(&d[432], info.startTime);
  return d;
}

std::array<std::uint8_t, kLeadHeaderSize> BuildLeadHeader(const LeadSetInfo& info, int channel) {
  std::array<std::uint8_t, kLeadHeaderSize> h{};
  platform::StoreU32(&h[0], 0xF02);
  platform::StoreU32(&h[4], 1);
  platform::StoreU16(&h[8], info.sampleRate);
  platform::StoreU16(&h[10], 16);
  platform::StoreU32(&h[12], info.gain);
  platform::StoreU32(&h[16], info.samplesPerChannel);
  platform::StoreU16(&h[20], std::uint16_t(channel));
  return h;
}

std::string BuildAbpmCsv(const std::vector<S_AD>& results, std::int64_t startTime,
                         unsigned sampleRate) {
  // Byte-order mark as the raw bytes FF FE, matching the low-byte-first order of AppendUtf16.
  std::string out = "\xFF\xFE";
  AppendUtf16(out, u"Дата\tВремя\tСист\tДиаст\tЧСС\tПримечание\r\n");
  for (const S_AD& m : results) {
    // Sample time to seconds: at 400 Hz, nTime 4000 adds 10 seconds. A zero rate gives the start
    // time itself instead of a division by zero.
    const std::int64_t t = startTime + (sampleRate ? std::int64_t(m.nTime) / std::int64_t(sampleRate) : 0);
    const platform::DateTime dt = platform::LocalTime(t);
    char date[32], time[16], line[256];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", dt.day, dt.month, dt.year);
    std::snprintf(time, sizeof time, "%02d:%02d", dt.hour, dt.minute);
    if (m.nError == 0) {
      std::snprintf(line, sizeof line, "%s\t%s\t%u\t%u\t%u\t%s %s\r\n", date, time, unsigned(m.nSys),
                    unsigned(m.nDia), unsigned(m.nPulse),
                    (m.nFlags & S_AD::kFlagUnscheduled) ? "Внеочередной запуск." : "",
                    (m.nFlags & S_AD::kFlagMotion) ? "Двигательные помехи." : "");
    } else {
      std::snprintf(line, sizeof line, "%s\t%s\t0\t0\t0\tОшибка №%u\r\n", date, time,
                    unsigned(m.nError));
    }
    AppendUtf16(out, Utf8ToUtf16(line));
  }
  return out;
}

LeadFilesWriter::LeadFilesWriter(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path LeadFilesWriter::PatientDataPath() const { return m_folder / kPatientDataName; }
std::filesystem::path LeadFilesWriter::LeadPath(int channel) const {
  return m_folder / LeadFileName(channel);
}

bool LeadFilesWriter::CreatePatientData() {
  m_patientData = std::make_unique<platform::AtomicFileWriter>(PatientDataPath());
  return m_patientData->Open();
}

bool LeadFilesWriter::CreateLead(int channel) {
  Lead lead;
  lead.channel = channel;
  lead.file = std::make_unique<platform::AtomicFileWriter>(LeadPath(channel));
  if (!lead.file->Open()) return false;
  lead.buffer.assign(kLeadHeaderSize, 0);  // the header is written over it at the end
  m_leads.push_back(std::move(lead));
  return true;
}

bool LeadFilesWriter::Samples(const std::int16_t* frames, int n) {
  // Channel numbers start at 1, hence the -1 in the index: for channel 2, frame 1 is read from
  // frames[4]. Channels without a created file are dropped.
  for (Lead& lead : m_leads) {
    const std::size_t at = lead.buffer.size();
    lead.buffer.resize(at + std::size_t(n) * 2);
    for (int i = 0; i < n; ++i)
      platform::StoreI16(&lead.buffer[at + std::size_t(i) * 2], frames[3 * i + lead.channel - 1]);
    if (lead.buffer.size() >= kBufferBytes && !Flush(lead)) return false;
  }
  return !m_failed;
}

bool LeadFilesWriter::Gap(std::uint32_t n) {
  for (Lead& lead : m_leads) {
    // Zeros are added in pieces of at most kBufferBytes, so a long gap does not grow the buffer to
    // its full length: 20000 frames are 40000 bytes, added as 32768 and then 7232.
    std::uint64_t left = std::uint64_t(n) * 2;
    while (left > 0) {
      const std::size_t now = std::size_t(std::min<std::uint64_t>(left, kBufferBytes));
      lead.buffer.resize(lead.buffer.size() + now, 0);
      left -= now;
      if (lead.buffer.size() >= kBufferBytes && !Flush(lead)) return false;
    }
  }
  return !m_failed;
}

bool LeadFilesWriter::Flush(Lead& lead) {
  if (m_failed) return false;
  if (!lead.buffer.empty() && !lead.file->Write(std::span<const std::uint8_t>(lead.buffer)))
    m_failed = true;
  lead.buffer.clear();
  return !m_failed;
}

bool LeadFilesWriter::Commit(LeadSetInfo info) {
  // Flush comes first because in a short recording the zero placeholder is still in the buffer and
  // has to reach the file before the header replaces it. Renames wait until all contents are
  // written, so a failed write leaves the target names untouched. PatientData.epo takes its name
  // last.
  for (Lead& lead : m_leads) {
    if (!Flush(lead)) return false;
    const auto header = BuildLeadHeader(info, lead.channel);
    if (!platform::WriteAll(lead.file->Fd(), header, 0)) return false;
  }
  if (!m_patientData || !m_patientData->Write(BuildPatientData(info))) return false;
  for (Lead& lead : m_leads)
    if (!lead.file->Commit()) return false;
  return m_patientData->Commit();
}
