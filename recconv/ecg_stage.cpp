/*
 * Turns the ECG and blood-pressure areas of a monitor file into sample frames and result lists.
 * The ECG stage walks fixed-size blocks, checks each one, fills counter gaps, decodes, adds a
 * third lead where needed, filters, and passes the frames to the sink in file order. The
 * blood-pressure stage reads its own area and also rewrites the activity list it is given, so it
 * has to run after the ECG stage that collects that list.
 */
#include "recconv/ecg_stage.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/archive.h"
#include "recconv/lowpass_filter.h"

namespace {

std::string Format(const char* fmt, unsigned a, unsigned b = 0, unsigned c = 0, unsigned d = 0) {
  char text[256];
  std::snprintf(text, sizeof text, fmt, a, b, c, d);
  return text;
}

enum class BadBlock { None, Size, Id, Type };

}  // namespace

ThirdLead AskThirdLead(Console& console) {
  console.Line("Регистратором были записаны только два канала - отведение II и III.");
  console.Line("Какое отведение вы хотите получить в канале 3?");
  console.Line();
  console.Line("Отведение I - нажмите клавишу 1");
  console.Line("Отведение aVF - нажмите клавишу 2");
  console.Line("Отведение aVR - нажмите клавишу 3");
  console.Line("Отведение aVL - нажмите клавишу 4");
  console.Line();
  int key;
  do {
    key = console.ReadKey();
  } while (key != -1 && (key < '1' || key > '4'));
  // Keys '1' to '4' give lead values 1 to 4, one above the index in kChoice: '3' selects
  // kChoice[2], aVR.
  const ThirdLead lead = key == -1 ? ThirdLead::I : ThirdLead(key - '0');
  static constexpr const char* kChoice[] = {
      "Третий канал - отведение I.", "Третий канал - отведение aVF.",
      "Третий канал - отведение aVR.", "Третий канал - отведение aVL."};
  console.Line(kChoice[int(lead) - 1]);
  console.Line();
  return lead;
}

EcgStageResult RunEcgStage(ByteSource& input, const MonitorHeader& header, const PatientCard& card,
                           const EcgStageOptions& options, EcgSampleSink& sink, Console& console) {
  EcgStageResult r;
  const std::uint32_t rate = card.SampleRate();
  const std::uint16_t id = header.MonitoringId();
  const int cardChannels = card.Channels();
  if (rate == 0) return r;  // refused by the caller; never divide by it

  std::optional<LowPassCoefficients> coeffs;
  if (options.filter) coeffs = LowPassCoefficientsFor(rate);
  std::vector<LowPassFilter75> filters;
  // One filter per channel, kept for the whole stage, since each output depends on earlier ones.
  // Inserted gap samples go straight to the sink and do not pass through them.
  if (coeffs) filters.assign(3, LowPassFilter75(*coeffs));

  std::array<std::uint8_t, kMonitorEcgBlockSize> block{};
  std::vector<std::int16_t> frames(std::size_t(kMaxSamplesPerBlock) * 3);
  std::uint64_t offset = kMonitorEcgOffset;
  // Bad blocks tolerated in a row: three before the first good block, ten after a good one. The
  // fourth or the eleventh ends the stage.
  int allowance = 3;
  std::uint32_t previous = 0;
  std::uint32_t lastGoodCounter = 0;
  // Exact counters kept in step with r.events, whose 5-second units are too coarse to tell whether
  // an event belongs to the last good block.
  std::vector<std::uint32_t> eventCounters;

  BadBlock lastBad = BadBlock::None;
  std::size_t lastSize = 0;
  std::uint16_t lastId = 0;
  std::uint8_t lastType = 0;

  for (;;) {
    const std::size_t got = input.ReadAt(offset, block);
    offset += kMonitorEcgBlockSize;
    std::optional<EcgBlockLayout> layout;
    BadBlock bad = BadBlock::None;
    if (got < kMonitorEcgBlockSize) {
      bad = BadBlock::Size;
    } else if (platform::LoadU16(block.data()) != id) {
      bad = BadBlock::Id;
    } else {
      layout = EcgLayoutFor(block[2], header.Samples16(), cardChannels);
      if (!layout) bad = BadBlock::Type;
    }
    if (bad != BadBlock::None) {
      lastBad = bad;
      lastSize = got;
      lastId = platform::LoadU16(block.data());
      lastType = block[2];
      if (allowance-- == 0) {
        const std::uint64_t size = input.Size();
        // offset is already past the block that ended the run, so that one is not counted; a
        // partial block at the tail counts as a whole one.
        if (size > offset) r.unreadBlocks = (size - offset + kMonitorEcgBlockSize - 1) / kMonitorEcgBlockSize;
        break;
      }
      continue;
    }
    allowance = 10;
    const int n = layout->n;

    // Asked at most once, at the first good block that needs it, so a file without usable blocks
    // never prompts.
    if (!r.thirdLead && (cardChannels == 2 || block[2] == kEcgBlockType32))
      r.thirdLead = AskThirdLead(console);

    const std::uint32_t c = platform::LoadU32(block.data() + 3);
    // A counter more than n above the last good one means missing frames: with previous 1000, n
    // 100 and c 1300, g is 200. The 64-bit sum cannot wrap. Gaps of 60 seconds or more, at 400 Hz
    // from g = 24000 up, get only n zeros. A repeated or lower counter inserts nothing.
    if (std::uint64_t(c) > std::uint64_t(previous) + std::uint64_t(n)) {
      const std::uint32_t g = c - previous - std::uint32_t(n);
      const std::uint32_t inserted = g / rate < 60 ? g : std::uint32_t(n);
      if (!sink.Gap(inserted)) {
        r.sinkFailed = true;
        return r;
      }
      r.lostSamples += inserted;
      r.samplesPerChannel += inserted;
    }
    previous = c;
    lastGoodCounter = c;

    ++r.blocks;
    if (r.blocks % 100 == 0) console.Write(Format("Считано блоков ЭКГ: %u\r", r.blocks));

    if ((block[7] & 1) && r.events.size() < kMaxEventEntries) {
      // At 400 Hz, counter 10000 is second 25 and so unit 5.
      r.events.push_back((c / rate) / 5);
      eventCounters.push_back(c);
    }

    if (options.collectActivity)
      if (auto a = EcgBlockActivity(block.data(), *layout)) r.activity.push_back(*a);

    DecodeEcgSamples(block.data(), *layout, frames.data());
    for (int i = 0; i < n; ++i) {
      std::int16_t* f = &frames[std::size_t(i) * 3];
      // The third lead is computed from unfiltered samples and then filtered like the others;
      // filtering the first two earlier would feed it changed input.
      if (layout->synthesizeThird) f[2] = SynthesizeThirdLead(*r.thirdLead, f[0], f[1]);
      if (coeffs)
        for (int ch = 0; ch < 3; ++ch) f[ch] = filters[std::size_t(ch)].Step(f[ch]);
    }
    if (!sink.Samples(frames.data(), n)) {
      r.sinkFailed = true;
      return r;
    }
    r.samplesPerChannel += std::uint64_t(n);
    r.lastSamplesPerBlock = n;
  }

  if (r.blocks == 0) {
    switch (lastBad) {
      case BadBlock::Size:
        console.Write(Format("Неправильный размер блока ЭКГ: %u\n", unsigned(lastSize)));
        break;
      case BadBlock::Id:
        console.Write(Format("Неправильный идентификатор мониторирования блока: %X вместо %X\n",
                             lastId, id));
        break;
      case BadBlock::Type:
        console.Write(Format("Неправильный идентификатор типа блока: %X вместо %X, %X или %X\n",
                             lastType, kEcgBlockType45, kEcgBlockType58, kEcgBlockType32));
        break;
      case BadBlock::None:
        break;
    }
    console.Line();
  }

  // An event in the last block is the press that stopped the monitor.
  if (!r.events.empty() && eventCounters.back() == lastGoodCounter) r.events.pop_back();
  return r;
}

BpStageResult RunBpStage(ByteSource& input, const MonitorHeader& header, const PatientCard& card,
                         int samplesPerBlock, std::vector<std::uint8_t>& activity) {
  BpStageResult r;
  const std::uint32_t start = card.StartCounter();
  std::array<std::uint8_t, kMonitorBpBlockSize> block{};
  for (std::uint64_t offset = kMonitorBpOffset; offset + kMonitorBpBlockSize <= kMonitorEcgOffset;
       offset += kMonitorBpBlockSize) {
    if (input.ReadAt(offset, block) < kMonitorBpBlockSize) break;
    if (block[2] != 'A' || platform::LoadU16(block.data()) != header.MonitoringId()) break;
    for (std::size_t i = 0; i < kMonitorBpEntries; ++i) {
      const std::uint8_t* e = block.data() + 3 + i * 16;
      const std::uint32_t counter = platform::LoadU32(e);
      // Ends the entries of this block only; the next block is still read.
      if (counter == 0 || counter == 0xFFFFFFFFu) break;
      const S_AD m = BpEntryToMeasurement(e, start);
      if (m.nError != 0) ++r.errors;
      if (m.nFlags & S_AD::kFlagUnscheduled) ++r.unscheduled;
      if (m.nFlags & S_AD::kFlagMotion) ++r.motion;
      r.measurements.push_back(m);

      if (activity.empty() || samplesPerBlock <= 0) continue;
      // Signed, because an early measurement gives a negative k. With 100 samples per block,
      // counter 3000 gives k = 25, and values 26 to 44 take the value at 25.
      const std::int64_t k = std::int64_t(counter / std::uint32_t(samplesPerBlock)) - 5;
      const std::int64_t size = std::int64_t(activity.size());
      if (k > 0 && k < size) {
        for (std::int64_t j = k + 1; j <= k + 19 && j < size; ++j)
          activity[std::size_t(j)] = activity[std::size_t(k)];
      } else if (k <= 0) {
        for (std::int64_t j = 1; j <= 19 && j < size; ++j) activity[std::size_t(j)] = 0;
      }
    }
  }
  return r;
}
