// Writes the seed corpus of every fuzz target into <folder>/<target>/,
// made by the system's own writers and the test generators: record headers
// of each layout, side files, memory images, archives, INI files, language
// files, patient lists, profiles, monitor files and patient cards.
//
//   fuzz_seeds <folder>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "monprog/patients/our_fio.h"
#include "monprog/patients/patient_card.h"
#include "monprog/serial_table.h"
#include "platform/archive.h"
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "recconv/side_files.h"
#include "tools/cuffsynth/adf_builder.h"
#include "tools/cuffsynth/cuff_trace.h"
#include "tools/ecgfile/ecg_file_writer.h"
#include "tools/simmonitor/monitor_model.h"
#include "volalink/device_commands.h"
#include "volalink/device_packet.h"
#include "volalink/file_archive.h"
#include "tools/simrecorder/sim_memory.h"
#include "tools/simrecorder/sim_recorder.h"
#include "workstation/core/analysis_state.h"
#include "workstation/core/bp_list_file.h"
#include "workstation/core/builtin_messages.h"
#include "workstation/core/record_writer.h"
#include "workstation/report/phrase_files.h"
#include "workstation/report/report_templates.h"
#include "workstation/report/rtf_writer.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// main sets this before the first writer runs; each Put builds its path from it.
fs::path g_root;

// A seed that could not be written leaves the corpus short: stop with a message.
void Must(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", what);
  // std::exit skips the clean-up at the end of main, so the scratch folder stays behind.
  // PatientLists, Profiles and LayoutProfiles therefore remove their file before they write, or a
  // later run could build on the remains.
  std::exit(1);
}

// Binary mode keeps line ends as they are, and trunc replaces a seed of the same name, so a second
// run leaves no stale tail.
void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path dir = g_root / target;
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Passes on the string's bytes with no terminator and no change of encoding, so the caller has to
// choose the code page.
void Put(const std::string& target, const std::string& name, const std::string& text) {
  Put(target, name, Bytes(text.begin(), text.end()));
}

// Low byte first on any host: kFrames, 240000 or 0x0003A980, becomes 80 A9 03 00. The casts are
// needed because braces refuse a narrowing conversion.
Bytes U32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }
Bytes U16(std::uint16_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }

// A braced number among the parts is a list of one byte, not a length: {10} adds the single byte
// 10. An empty part adds nothing, so a file left out still needs its zero size written.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

constexpr std::uint32_t kFrames = 400 * 600;  // a ten-minute record

// Positions rise by 320 from 200, in the order fuzz_z2 checks for. nShab mixes kShabNone with
// small numbers: i = 0 to 5 give none, 1, 2, none, 4, 0. Forty beats end at 12680, well inside
// kFrames.
std::vector<QrsBeatRecord> Beats(int n) {
  std::vector<QrsBeatRecord> beats;
  for (int i = 0; i < n; ++i) {
    QrsBeatRecord b;
    b.nPos = 200 + i * 320;
    b.nShab = i % 3 == 0 ? QrsBeatRecord::kShabNone : i % 5;
    beats.push_back(b);
  }
  return beats;
}

// The marks start in rising order and differ in type and length, down to a duration of 1. The last
// starts at 100000, so all three fit in a record of kFrames.
std::vector<MarkRecord> Marks() {
  std::vector<MarkRecord> marks(3);
  marks[0].nType = 2, marks[0].nStart = 4000, marks[0].nDur = 400;
  marks[1].nType = 7, marks[1].nStart = 12000, marks[1].nDur = 8000;
  marks[2].nType = 44, marks[2].nStart = 100000, marks[2].nDur = 1;
  return marks;
}

// Neighbouring entries differ in every field set here: 120/80 at 1000, then 121/79 at 73000 marked
// unscheduled. snprintf cuts the note to kCommentSize, terminator included.
std::vector<S_AD> Measurements(int n) {
  std::vector<S_AD> list(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    list[std::size_t(i)].nTime = 1000 + i * 72000;
    list[std::size_t(i)].nSys = 120 + i;
    list[std::size_t(i)].nDia = 80 - i;
    list[std::size_t(i)].nFlags = i % 2 ? S_AD::kFlagUnscheduled : 0;
    std::snprintf(list[std::size_t(i)].szComment, S_AD::kCommentSize, "note %d", i);
  }
  return list;
}

// One spec per layout, in the order of the loop's list. SideFiles picks entries 0 and 1 by index
// for layouts A and P, and RecordHeaders names its seeds by position, so a new layout belongs at
// the end.
std::vector<RecordFileSpec> HeaderSpecs() {
  std::vector<RecordFileSpec> specs;
  for (HeaderLayout layout : {HeaderLayout::A, HeaderLayout::P, HeaderLayout::R, HeaderLayout::Other}) {
    RecordFileSpec spec;
    spec.layout = layout;
    spec.startTime = 1700000000;
    spec.startOffset5s = 3;
    spec.patient.SetName("Seed Patient");
    spec.events = {{2, 10}, {2, 40}, {1, 70}, {2, 110}};
    specs.push_back(spec);
  }
  return specs;
}

void RecordHeaders() {
  int i = 0;
  for (const RecordFileSpec& spec : HeaderSpecs())
    Put("fuzz_record_header", "layout" + std::to_string(i++), Cat({U32(kFrames), BuildRecordHeader(spec)}));
}

Bytes ActivityFile() {
  std::vector<std::uint8_t> values;
  // 7 and 64 share no factor, so the values pass through all of 0 to 63 before they repeat: k = 9
  // gives 63, k = 10 wraps to 6.
  for (int k = 0; k < 700; ++k) values.push_back(std::uint8_t((k * 7) % 64));
  MonitorHeader header;
  return BuildActivityFile(header, ecgfile::DefaultCard(), 339, values);
}

// fuzz_z2 takes the first four bytes as the record length and the rest as the file, so
// U32(kFrames) has to lead.
void SideFiles() {
  Put("fuzz_z2", "empty", Cat({U32(kFrames), SerializeAnalysisState({}, {})}));
  Put("fuzz_z2", "beats", Cat({U32(kFrames), SerializeAnalysisState(Beats(40), Marks())}));
  Put("fuzz_ad", "three", Cat({U32(kFrames), SerializeBPList(Measurements(3))}));
  Put("fuzz_ad", "empty", Cat({U32(kFrames), SerializeBPList({})}));
  Put("fuzz_acc", "recconv", Cat({U32(kFrames), ActivityFile()}));

  // The whole open: seconds, header, z2, ad, acc, which files are present.
  const Bytes header = BuildRecordHeader(HeaderSpecs()[1]);
  // At 400 frames a second the 10 seconds used below are 4000 frames. The twelve beats end at
  // 3720, while the marks start at 4000 or later, so this seed also brings marks that do not fit
  // the record.
  const Bytes z2 = SerializeAnalysisState(Beats(12), Marks());
  const Bytes ad = SerializeBPList(Measurements(2));
  const Bytes acc = ActivityFile();
  // A size stands before each file so that the parts can be split again: two bytes wide for the
  // header, four for the side files. The closing 7 has three bits set, for three side files.
  Put("fuzz_doc_open", "all",
      Cat({{10}, U16(std::uint16_t(header.size())), header, U32(std::uint32_t(z2.size())), z2,
           U32(std::uint32_t(ad.size())), ad, U32(std::uint32_t(acc.size())), acc, {7}}));
  // All three side files have size zero and the closing byte is 0: a record opened with its header
  // alone.
  const Bytes headerA = BuildRecordHeader(HeaderSpecs()[0]);
  Put("fuzz_doc_open", "layoutA", Cat({{6}, U16(std::uint16_t(headerA.size())), headerA, U32(0), U32(0), U32(0), {0}}));
  // Eleven seconds of a generated ECG, calculated after the open.
  Put("fuzz_doc_open", "ecg",
      Cat({{11}, U16(std::uint16_t(header.size())), header, U32(0), U32(std::uint32_t(ad.size())), ad, U32(0), {2, 7, 1}}));
}

// The same two measurements go into all three images. The second starts at 660 seconds, is
// unscheduled and runs to the end of the image, which suits only the last one in the list.
void MemoryImages() {
  cuffsynth::AdfImageSpec spec;
  for (int i = 0; i < 2; ++i) {
    cuffsynth::CuffTraceSpec trace;
    trace.sys = 125 + 10 * i;
    trace.dia = 78 + 5 * i;
    trace.deflationRate = 6.0;
    trace.seed = std::uint32_t(i + 1);
    cuffsynth::AdfMeasurement m;
    m.startSeconds = std::uint32_t(60 + 600 * i);
    m.samples = cuffsynth::GenerateCuffTrace(trace);
    m.unscheduled = i == 1;
    m.endAtEof = i == 1;
    spec.measurements.push_back(m);
  }
  Put("fuzz_adf", "table", Cat({U32(3600), cuffsynth::BuildAdfImage(spec)}));
  Put("fuzz_adf", "old", Cat({U32(3600), cuffsynth::BuildOldAdfImage(spec.measurements)}));
  // Changed only after "table" is built, so that "erased" differs from it in the format value
  // alone.
  spec.format = 0xFF;
  Put("fuzz_adf", "erased", Cat({U32(3600), cuffsynth::BuildAdfImage(spec)}));
}

// The values sit on both sides of the usual width limits: string lengths 4 and 300 around what one
// byte holds, counts 2 and 70000 around what 16 bits hold.
void Archives() {
  platform::ArchiveWriter w;
  w.WriteU8(1);
  w.WriteU16(2);
  w.WriteI32(-3);
  w.WriteI64(4);
  w.WriteF64(5.5);
  w.WriteCount(2);
  w.WriteString("text");
  w.WriteString(std::string(300, 'x'));
  w.WriteCount(70000);
  // Programs: u8 length, then one read per byte (see fuzz_archive.cpp).
  const Bytes program = {12, 0, 1, 4, 5, 7, 8, 12, 12, 8, 9, 10, 11};
  // The program's leading 12 counts the read bytes after it. It has to change with them, or
  // archive data would be taken for reads.
  Put("fuzz_archive", "mixed", Cat({program, w.Data()}));
  Put("fuzz_archive", "z2", Cat({{2, 9, 9}, SerializeAnalysisState(Beats(3), Marks())}));
}

void IniFiles() {
  platform::IniFile ini;
  ini.Set("Section", "Key", "value");
  ini.Set("Section", "Number", "-42");
  // Cyrillic names make the two encodings below differ in their bytes; the outer blanks and the
  // quotes are what a careless reader would trim from the value.
  ini.Set("Другой", "Имя", "  \"в кавычках\"  ");
  const double date = 20000.5;
  ini.SetStruct("Section", "Date", &date, sizeof date);
  Put("fuzz_inifile", "cp1251", ini.Serialize());
  ini.SetUtf8(true);
  Put("fuzz_inifile", "utf8", ini.Serialize());
  // Written by hand, since Set makes only whole section, key and value entries. It has a line
  // outside any section, section and key names that differ only in case, blanks around the equals
  // sign and mixed line ends.
  Put("fuzz_inifile", "lines", std::string("; comment\r\nloose line\r\n[A]\r\nk=v\r\n[a]\nK = w\n"));
}

void LanguageFiles() {
  platform::IniFile ini;
  ini.Set("indentify", "lang_native", "Український");
  ini.Set("indentify", "lang_dll", "ukr.dll");
  // Only messages 1, 4, 7 and so on are stored, so the seed is a translation with gaps.
  for (std::size_t n = 1; n < kBuiltinMessageCount; n += 3) {
    std::string text(g_strBuiltinMessage[n]);
    std::string escaped;
    for (char c : text) {
      // An INI value has to stay on one line. A line feed or tab becomes a backslash and a letter,
      // and a carriage return is dropped, so CR LF turns into \n alone.
      if (c == '\n') escaped += "\\n";
      else if (c == '\t') escaped += "\\t";
      else if (c != '\r') escaped += c;
    }
    char key[16];
    std::snprintf(key, sizeof key, "msg_%04zu", n);
    ini.Set("strings", key, escaped);
  }
  // The loop can reach number 400 too (1 + 3 * 133), so this line has to follow it for its text to
  // be the last one set.
  ini.Set("strings", "msg_0400", "текст без преобразований");
  Put("fuzz_language", "ukrainian", ini.Serialize());
}

// The records go into one file through the program's own writer, one call each, and the finished
// file is then read back as the seed.
void PatientLists(const fs::path& scratch) {
  const fs::path file = scratch / "Patients.ini";
  fs::remove(file);
  for (int i = 0; i < 3; ++i) {
    OurFIO r;
    r.strName = "Пациент " + std::to_string(i);
    r.dtBirth = 25000.0 + i;
    r.nMonitorNumber = i + 1;
    r.strTelephone = "123-45-6" + std::to_string(i);
    Must(WriteToIni(r, file), "Patients.ini");
  }
  Put("fuzz_patients_ini", "three", *platform::ReadFileBytes(file));
}

void SerialTables() {
  // The arguments are serial number, day, month and year, as the dates in the hand-written seed
  // below suggest; 29 February is valid because 2024 is a leap year.
  monprog::SerialTable table;
  table.MarkWritten(2, 5, 3, 2026);
  table.MarkWritten(4, 29, 2, 2024);
  Put("fuzz_serial_table", "written", table.Format());
  // One line has a note after the date, the other a note in the date's place. The literal is UTF-8
  // and has to be converted to the one-byte code page first.
  Put("fuzz_serial_table", "noted", platform::Utf8ToCp1251("1 | 05.03.2026 | повторно\r\n2 | брак\r\n"));
}

void Profiles(const fs::path& scratch) {
  const fs::path file = scratch / "profile.ini";
  fs::remove(file);
  platform::Profile profile(file);
  Must(profile.WriteInt("Options", "Language", 1), "profile");
  Must(profile.WriteString("Options", "FolderWrite", "/home/user/Записи"), "profile");
  const std::uint8_t block[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  Must(profile.WriteBinary("Options", "Block", block, sizeof block), "profile");
  platform::RecentFileList recent(profile);
  recent.Add("/data/a.kx7");
  recent.Add("/data/b.kx7");
  recent.Save();
  // The profile object is still alive here, so the seed holds what its writes have put on disk by
  // now; the recent list has to be saved before this read.
  Put("fuzz_profile", "written", *platform::ReadFileBytes(file));
}

// The frame's layout settings as the frame stores them.
void LayoutProfiles(const fs::path& scratch) {
  const fs::path file = scratch / "layout.ini";
  fs::remove(file);
  platform::Profile profile(file);
  float ratios[24];
  // Twelve pairs that each add up to 1; the next line then sets pairs 0 and 4 to 0.33 and 0.33,
  // which leave about a third over.
  for (int i = 0; i < 12; ++i) ratios[2 * i] = 0.7f, ratios[2 * i + 1] = 0.3f;
  ratios[0] = ratios[1] = ratios[8] = ratios[9] = 0.33f;
  Must(profile.WriteBinary("Sizes", "Ratio", ratios, sizeof ratios), "profile");
  std::int32_t scales[30];
  for (int i = 0; i < 10; ++i) scales[3 * i] = 6, scales[3 * i + 1] = 2, scales[3 * i + 2] = 1;
  Must(profile.WriteBinary("Sizes", "Mashtabes", scales, sizeof scales), "profile");
  const std::int32_t rect[4] = {10, 20, 810, 620};
  Must(profile.WriteBinary("Sizes", "FrameRect", rect, sizeof rect), "profile");
  Put("fuzz_layout", "stored", *platform::ReadFileBytes(file));
}

void MonitorFiles() {
  // Three channels make 2000 frames of these 6000 samples, two channels 3000. The event frames,
  // 500 and 1500, lie inside both.
  std::vector<std::int16_t> frames(std::size_t{3 * 2000});
  // The subtraction is unsigned and wraps below zero; the cast to 16 bits brings the negative
  // value back. i = 0 gives -200, i = 11 gives 7 - 200 = -193, and the range is -200 to 199.
  for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = std::int16_t((i * 37) % 400 - 200);
  platform::DateTime start;
  start.year = 2024, start.month = 5, start.day = 14, start.hour = 9, start.minute = 30;

  struct Variant {
    const char* name;
    std::uint8_t type;
    bool packed;
    int channels;
  };
  const Variant variants[] = {{"t58", ecgfile::kType58, false, 3}, {"t45packed", ecgfile::kType45, true, 3},
                              {"t01", ecgfile::kType1, false, 2}, {"t32", ecgfile::kType32, false, 2}};
  for (const Variant& v : variants) {
    // A new card for each variant, so no setting carries over. The same card goes into the monitor
    // file and out as a seed of its own.
    PatientCard card = ecgfile::DefaultCard();
    card.bytes[PatientCard::kOffChannels] = std::uint8_t(v.channels);
    card.bytes[PatientCard::kOffBpOn] = 1;
    ecgfile::EcgFileOptions options;
    options.blockType = v.type;
    options.packed12 = v.packed;
    options.gaps = {{2, 900}};
    options.eventFrames = {500, 1500};
    options.bp = {{800, 72, 128, 84, 0, 1}, {1800, 75, 131, 86, 3, 4}};
    Put("fuzz_monitor_file", v.name, ecgfile::BuildEcgFile(frames, start, card, options));
    Put("fuzz_patient_card", v.name, Bytes(card.bytes.begin(), card.bytes.end()));
  }
  PatientCardInput input;
  input.name = "Иванов Иван";
  input.sleepStart = std::pair(22, 30);
  input.writeTime = start;
  // When no card can be built from the input, this seed is left out and the run goes on.
  if (auto card = BuildPatientCard(input)) Put("fuzz_patient_card", "monprog", Bytes(card->bytes.begin(), card->bytes.end()));
}

// Recorder link: reply frames of every kind, and memory images.
void RecorderLink() {
  simrecorder::SimRecorder r;
  // The recorder's state has to be filled before Handle is called, since the replies are made from
  // it.
  r.state.patientArea.fill(0);
  std::memcpy(r.state.patientArea.data(), "\xC8\xE2\xE0\xED\xEE\xE2", 6);
  r.state.patientArea[31] = 0xAA;
  r.state.bpImage.assign(1024, 0xFF);
  r.state.bpImage[4] = '8';
  r.state.bpImage[5] = 'B';
  Bytes replies;
  // One command can give several frames. They are joined in order with nothing between them, so
  // the reader has to find the frame limits itself.
  for (int cmd : {6, 8, 12, 39, 44}) {
    const std::uint8_t block[2] = {0, 0};
    for (auto& e : r.Handle(static_cast<std::uint8_t>(cmd), block)) replies.insert(replies.end(), e.bytes.begin(), e.bytes.end());
  }
  Put("fuzz_link_replies", "replies", replies);
  const std::uint8_t status[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put("fuzz_link_replies", "status", simrecorder::ReplyFrame('B', 6, status));

  simrecorder::EcgMemorySpec spec;
  // Two seconds: the header and a few stream blocks keep the runs quick.
  spec.samples.resize(400 * 2 * 3);
  for (std::size_t i = 0; i < spec.samples.size(); ++i) spec.samples[i] = static_cast<std::int16_t>((i * 37) % 400 - 200);
  spec.buttonEvents = {3};
  for (std::uint8_t flags : {0, 1, 3}) {
    // Bit 0 of the flags picks the variant, so 1 and 3 are built from the same spec and differ in
    // the seed's first byte.
    spec.newVariant = flags & 1;
    const simrecorder::EcgMemory mem = simrecorder::BuildEcgMemory(spec);
    Bytes seed = {flags};
    seed.insert(seed.end(), mem.image.begin(), mem.image.end());
    Put("fuzz_ecg_stream", "image" + std::to_string(flags), seed);
  }
  // Two seconds of the simulated recorder's live stream.
  simrecorder::SimRecorder live;
  Bytes stream = {200, 40, 0};
  // 800 frames are two seconds at 400 a second. They come from a new recorder, untouched by the
  // commands handled above.
  const Bytes bytes = live.LiveBytes(0, 800);
  stream.insert(stream.end(), bytes.begin(), bytes.end());
  Put("fuzz_live_stream", "stream", stream);
}

}  // namespace

// A reply packet as the device sends it.
Bytes ReplyPacket(const simmonitor::Reply& r) {
  // The buffer starts at the size PacketSize gives. BuildDevicePacket fills it before resize runs,
  // and its result then cuts the packet to the length really used.
  Bytes p(volalink::PacketSize(r.payload.size()));
  p.resize(volalink::BuildDevicePacket(r.type, r.payload, p));
  return p;
}

// One raw read of fuzz_device_reply: a size byte (8 n + 1 bytes), the
// packet, padding up to that size.
void AppendRead(Bytes& out, const Bytes& packet) {
  // The smallest n with 8 n + 1 bytes or more: a packet of 9 gives 1 and no padding, one of 10
  // gives 2 and 7 zero bytes. n has to fit in a byte, so a packet may have at most 2041 bytes.
  const std::size_t n = (packet.size() + 6) / 8;
  out.push_back(std::uint8_t(n));
  out.insert(out.end(), packet.begin(), packet.end());
  out.insert(out.end(), n * 8 + 1 - packet.size(), 0);
}

// Inputs of fuzz_device_reply: a packet for the parser, a program of method
// calls, and the simulated monitor's answers to the requests those calls
// make, in order.
void DeviceReplies() {
  using namespace volalink;
  simmonitor::MonitorModel model;
  model.With([](simmonitor::MonitorState& s, simmonitor::Faults&) {
    simmonitor::FillDay(s, 40);
    s.signalRecords[0] = simmonitor::MakeSignalRecord(100, 2100, 1);
    s.patientNames = EncodeText("Иванов", 100);
    s.patientParameters = PatientParameters{7, 8, 1, 20000, 46000};
    return 0;
  });
  // The result of Handle is dereferenced unchecked, so each request listed below has to be one the
  // model answers.
  auto answer = [&](std::uint8_t type, Bytes payload = {}) { return ReplyPacket(*model.Handle(type, payload)); };
  struct Seed {
    const char* name;
    Bytes program;  // (method, length / 300) pairs
    std::vector<std::pair<std::uint8_t, Bytes>> requests;
  };
  const Bytes record1 = {1, 0};
  // A chunk request carries only a length and an offset, no record number, so the selection has to
  // come first. The model keeps it between calls.
  std::vector<std::pair<std::uint8_t, Bytes>> chunks = {{cmd::kSelectSignalRecord, record1}};
  for (std::uint16_t off : {0, 1024, 2048, 2118}) chunks.push_back({cmd::kReadSignalChunk, Cat({U16(1024), U16(off)})});
  const Seed seeds[] = {
      {"readers", {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 13, 0, 14, 0},
       {{cmd::kGetDateTime, {}}, {cmd::kGetPatientNames, {}}, {cmd::kGetMonitoringParameters, {}},
        {cmd::kGetMeasurementCount, {}}, {cmd::kGetMeasurement, {0, 0}}, {cmd::kGetPatientParameters, {}},
        {cmd::kGetDeviceParameters, {}}, {cmd::kGetSignalRecordsNum, {}}, {cmd::kGetBattery, {}}}},
      {"record", {9 + 18, 10, 8 + 18, 0}, chunks},
      {"card", {10, 2, 11, 1, 12, 1}, {{cmd::kReadPatientCard, {}}, {cmd::kReadMonitorInfo, {}}, {cmd::kReadProbePart, {}}}},
  };
  for (const Seed& seed : seeds) {
    Bytes out = Cat({U16(1030), U16(0)});  // parser buffer size; no parser part
    out.push_back(std::uint8_t(seed.program.size() / 2));
    out.insert(out.end(), seed.program.begin(), seed.program.end());
    // This answer leads each seed, ahead of the listed ones. Reads are used up in order, so a
    // moved or missing one would reach the wrong request.
    AppendRead(out, answer(cmd::kMaxPayloadWord));
    for (const auto& [type, payload] : seed.requests) AppendRead(out, answer(type, payload));
    Put("fuzz_device_reply", seed.name, out);
  }
  // The parser alone: a long-form reply, whole.
  const Bytes longReply = answer(cmd::kReadPatientCard);
  // The packet's size takes the place of the zero above, and no method program follows.
  Put("fuzz_device_reply", "parser", Cat({U16(1030), U16(std::uint16_t(longReply.size())), longReply}));
}

// Inputs of fuzz_monitoring_archive: archives as the control writes them.
void MonitoringArchives(const fs::path& scratch) {
  // The seeds are taken from Contents(), not read from the file; the path lies in the scratch
  // folder, so whatever is stored there goes with it.
  volalink::CFileArchive a((scratch / "archive.ini").string());
  a.AppendRecord(simmonitor::MakeSignalRecord(100, 12, 1));
  a.AppendRecord(simmonitor::MakeSignalRecord(200, 300, 2));
  const std::int32_t id = 5;
  a.WriteParameter("ID", &id, 4);
  const auto name = volalink::PatientNameField("Петров П.");
  a.WriteParameter("PatientName", name.data(), name.size());
  Put("fuzz_monitoring_archive", "two_records", a.Contents().Serialize());
  // A second file name keeps the two records of the first archive out of this one.
  volalink::CFileArchive empty((scratch / "empty.ini").string());
  empty.WriteParameter("ID", &id, 4);
  Put("fuzz_monitoring_archive", "patient_only", empty.Contents().Serialize());
}


namespace {

// Report files: every template as the program holds it and as its writer
// writes it back.
void ReportFiles() {
  for (int id : {210, 217, 254, 256, 265, 271, 274, 275, 278}) {
    const std::string rtf = report::TemplateRtf(id);
    Put("fuzz_rep", "template" + std::to_string(id), Bytes(rtf.begin(), rtf.end()));
    // A template that does not load gives only its raw seed, without a written one.
    if (auto doc = report::LoadTemplate(id)) {
      const std::string out = report::WriteRtf(*doc);
      Put("fuzz_rep", "written" + std::to_string(id), Bytes(out.begin(), out.end()));
    }
  }
  // The phrase files as the program writes them.
  Put("fuzz_phrases", "tree", report::DefaultPhraseFile());
  Put("fuzz_phrases", "keys", report::SerializeKeyPhrases({{"нр", "Ритм синусовый, правильный."}, {"ж", "ЖЭС"}}));
  // Made by hand for odd nesting: a jump of three tabs at once, blanks instead of tabs, a key tag
  // with text, and a last tag that is neither closed nor ended by a line break.
  Put("fuzz_phrases", "mixed", std::string("a\n\t\t\tb\n  c\n<k>text\n<x"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
    return 2;
  }
  g_root = argv[1];
  fs::create_directories(g_root);
  // It lies inside the corpus folder and would look like one more target if it stayed, so it is
  // removed last. The writers that take it as an argument need it to exist first; otherwise their
  // order does not matter.
  const fs::path scratch = g_root / ".scratch";
  fs::create_directories(scratch);
  RecordHeaders();
  SideFiles();
  MemoryImages();
  Archives();
  IniFiles();
  LanguageFiles();
  PatientLists(scratch);
  SerialTables();
  Profiles(scratch);
  LayoutProfiles(scratch);
  MonitorFiles();
  DeviceReplies();
  MonitoringArchives(scratch);
  RecorderLink();
  ReportFiles();
  fs::remove_all(scratch);
  return 0;
}
