/*
 * Converts one monitor file into either a single record file or a set of lead files, and reports
 * progress on the console. Execute opens the input, creates temporary outputs, reads header and
 * card, runs the ECG stage into the chosen writer, then the BP stage, which needs the ECG results.
 * Only after that are the outputs committed, the main one first, and the patient list updated
 * last. Either the record or the leads writer exists, never both, and recordMode tells which one
 * may be dereferenced.
 */
#include "recconv/recconv_run.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

#include "monprog/patients/our_fio.h"
#include "monprog/patients/patient_card.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "recconv/byte_source.h"
#include "recconv/ecg_stage.h"
#include "recconv/lead_files_writer.h"
#include "recconv/monitor_file.h"
#include "recconv/record_file_writer.h"
#include "recconv/record_patient.h"
#include "recconv/side_files.h"

namespace {

const std::string kRule(40, '=');

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// fmt must hold exactly one %llu: the parameter type widens smaller counts to match it. Text
// beyond 255 bytes is cut.
std::string Printf(const char* fmt, unsigned long long v) {
  char text[256];
  std::snprintf(text, sizeof text, fmt, v);
  return text;
}

// Rates without a filter of their own are converted unfiltered; only a rate
// of 0 (every time in the file divides by it) cannot be converted.
bool IsSupportedRate(unsigned rate) { return rate != 0; }

// State for one call: it keeps references only, so the console and the environment must outlive
// it.
class Run {
 public:
  Run(Console& console, const RecconvEnvironment& env) : m_con(console), m_env(env) {}

  int Execute(const std::vector<std::string>& args);

 private:
  // Execute leaves through here on success and failure alike, so the console window waits for a
  // key before the exit code is returned.
  int End(int code) {
    m_con.Line(kRule);
    m_con.Line("Нажмите любую кнопку...");
    m_con.ReadKey();
    return code;
  }
  void Usage();

  Console& m_con;
  const RecconvEnvironment& m_env;
};

// Temporary files that an interrupted or killed earlier run for the same
// outputs left behind.
void RemoveStaleOutputs(const std::string& out, bool recordMode) {
  if (recordMode) {
    for (const char* ext : {"acc", "ad"}) platform::RemoveStaleTemporaries(SidePath(out, ext));
    platform::RemoveStaleTemporaries(out);
    return;
  }
  // Built only to learn the output names, so that cleanup and the real writer agree on them.
  LeadFilesWriter names(out);
  platform::RemoveStaleTemporaries(names.PatientDataPath());
  for (int ch = 1; ch <= 3; ++ch) platform::RemoveStaleTemporaries(names.LeadPath(ch));
  platform::RemoveStaleTemporaries(names.Folder() / kAbpmName);
}

void Run::Usage() {
  m_con.Line("Недостаточно аргументов для работы!");
  m_con.Line("Правильный вызов:");
  m_con.Line("1. recconv.exe \"входной файл.ecg\" \"выходной файл.kx7\" [/d1] [/d2] [/d3] [/dF] [/dACC]");
  m_con.Line("2. recconv.exe \"входной файл.ecg\" \"выходной путь\" [/d1] [/d2] [/d3] [/dF] [/dACC]");
  m_con.Line();
  m_con.Line("  /d1 - /d3 - отключение каналов 1 - 3");
  m_con.Line("  /dF - отключение НЧ фильтра на 75 Гц");
  m_con.Line("  /dACC - отключение вывода данных в файл *.acc ( файл с данными акселерометра )");
}

int Run::Execute(const std::vector<std::string>& args) {
  m_con.Line("Считыватель формата *.ecg");
  m_con.Line("Версия 1.8.4");
  m_con.Line(kRule);

  if (args.size() < 2) {
    Usage();
    return End(1);
  }
  FileByteSource input;
  // The input is opened before any output is touched, so a mistyped input name leaves existing
  // files as they were.
  if (!input.Open(args[0])) {
    m_con.Line("Ошибка при открытии файла " + Quoted(args[0]));
    return End(1);
  }
  const std::string& out = args[1];
  // The match is exact and needs a name before the extension: "a.kx7" selects record mode, while
  // "a.KX7" or a bare ".kx7" is taken as an output path for lead files.
  const bool recordMode = out.size() > 4 && out.compare(out.size() - 4, 4, ".kx7") == 0;

  std::unique_ptr<RecordFileWriter> record;
  std::unique_ptr<LeadFilesWriter> leads;
  RemoveStaleOutputs(out, recordMode);
  if (recordMode) {
    record = std::make_unique<RecordFileWriter>(out);
    if (!record->Create()) {
      m_con.Line("Ошибка при открытии файла " + Quoted(out));
      return End(1);
    }
  } else {
    leads = std::make_unique<LeadFilesWriter>(out);
    if (!leads->CreatePatientData()) {
      m_con.Line("Ошибка при открытии/создании файла " + Quoted(leads->PatientDataPath().string()));
      return End(1);
    }
  }

  std::array<bool, 3> channelOn{true, true, true};
  bool filterOn = true, activityOn = true;
  // Switches start after the two paths and are matched exactly; unknown ones are ignored. They
  // must be parsed before the lead files are created, because channelOn decides which of those
  // exist.
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "/d1") channelOn[0] = false;
    else if (args[i] == "/d2") channelOn[1] = false;
    else if (args[i] == "/d3") channelOn[2] = false;
    else if (args[i] == "/dF") filterOn = false;
    else if (args[i] == "/dACC") activityOn = false;
  }

  std::unique_ptr<platform::AtomicFileWriter> activityFile;
  std::filesystem::path activityPath;
  if (!recordMode) {
    for (int ch = 1; ch <= 3; ++ch) {
      if (channelOn[std::size_t(ch - 1)] && !leads->CreateLead(ch)) {
        m_con.Line("Ошибка при открытии/создании файла " + Quoted(leads->LeadPath(ch).string()));
        return End(1);
      }
    }
  } else if (activityOn) {
    activityPath = SidePath(out, "acc");
    activityFile = std::make_unique<platform::AtomicFileWriter>(activityPath);
    // Losing the activity file does not stop the conversion. The reset pointer turns off
    // collectActivity below and skips the later write.
    if (!activityFile->Open()) {
      m_con.Line("Ошибка при создании файла " + Quoted(activityPath.string()));
      activityFile.reset();
    }
  }

  m_con.Line(recordMode ? "Заполнение шапки файла kx7" : "Заполнение шапки файлов epo");

  MonitorHeader header;
  PatientCard card;
  // Both areas must be read in full. On a short read the return destroys the writers before any
  // commit, so no output takes its final name.
  if (input.ReadAt(0, header.bytes) < kMonitorHeaderSize ||
      input.ReadAt(kMonitorCardOffset, card.bytes) < PatientCard::kSize) {
    m_con.Line("Файл " + Quoted(args[0]) + " не является файлом монитора: нет заголовка и карты пациента");
    return End(1);
  }
  const unsigned rate = card.SampleRate();
  if (!IsSupportedRate(rate)) {
    m_con.Line(Printf("Частота дискретизации %llu Гц в карте пациента не поддерживается", rate));
    return End(1);
  }

  // One clock reading serves every fallback date, so the times in the outputs of one run agree
  // even when the card holds no valid date.
  const std::int64_t now = std::int64_t(std::time(nullptr));
  std::optional<OurFIO> listed;
  if (recordMode) {
    const PatientRecord patient = RecordPatientFromCard(card, now);
    FillRecordHeader(record->Header(), header, patient);
    // Must come before the ECG stage: the writer scales samples as they arrive and would otherwise
    // use its default gain with all channels on.
    record->Configure(header.Gain(), channelOn);
    // The list entry is looked up now but written back only at the very end, so a failed
    // conversion does not change the list.
    if (card.HasPatient() && !m_env.patientList.empty()) {
      OurFIO found;
      if (FindPatientInIni(m_env.patientList, card.Name(), CardBirthDate(card, now), &found))
        listed = found;
    }
  }

  // A mismatch is only a warning: after a key press the conversion goes on with the card as read.
  if (card.MonitoringId() != header.MonitoringId()) {
    m_con.Line("Идентификатор пациента не совпадает с данными ЭКГ!\nВозможно карта пациента была записана повторно, или");
    m_con.Line("мониторирование не было запущено?");
    m_con.Line("Нажмите любую кнопку для продолжения");
    m_con.Line(kRule);
    m_con.Line("Нажмите любую кнопку...");
    m_con.ReadKey();
  }

  m_con.Line("Начало разбора ЭКГ");
  EcgStageOptions options;
  options.filter = filterOn;
  options.collectActivity = activityFile != nullptr;
  // The cast gives both branches the common base type; the two writer classes are otherwise
  // unrelated. Only the branch that is taken dereferences its pointer.
  EcgSampleSink& sink = recordMode ? static_cast<EcgSampleSink&>(*record) : *leads;
  EcgStageResult ecg = RunEcgStage(input, header, card, options, sink, m_con);
  const std::string outputName = recordMode ? out : leads->Folder().string();
  if (ecg.sinkFailed) {
    m_con.Line("Ошибка записи в файл " + Quoted(outputName));
    return End(1);
  }
  if (ecg.blocks == 0) {
    // The writers remove their temporary files: nothing is left behind.
    m_con.Line(std::string("В файле нет пригодных блоков ЭКГ: ") +
               (recordMode ? "файл записи не создан" : "файлы отведений не созданы"));
    return End(1);
  }

  // Events are known only after the ECG stage. The header is still in memory at this point, and
  // Commit writes it to the file.
  if (recordMode) FillRecordEvents(record->Header(), ecg.events);

  std::optional<BpStageResult> bp;
  std::filesystem::path bpPath;
  std::vector<std::uint8_t> bpBytes;
  if (card.BpOn()) {
    m_con.Line("Начало разбора АД");
    // Runs after the ECG stage because it takes the block length and the activity values found
    // there. bp stays empty when BP is off on the card, which differs from a run with zero
    // measurements and hides the BP summary.
    bp = RunBpStage(input, header, card, ecg.lastSamplesPerBlock, ecg.activity);
    bpPath = recordMode ? SidePath(out, "ad") : leads->Folder() / kAbpmName;
    if (recordMode) {
      bpBytes = BuildBpFile(bp->measurements);
    } else {
      const std::string csv = BuildAbpmCsv(bp->measurements, CardStartTime(card, now), rate);
      bpBytes.assign(csv.begin(), csv.end());
    }
  }

  // The outputs take their names only now, the record or lead files first,
  // so a failed run leaves nothing half-written behind; the summary below
  // tells only what was really written.
  bool committed;
  if (recordMode) {
    committed = record->Commit();
  } else {
    LeadSetInfo info;
    info.name = Utf8ToUtf16(card.HasPatient() ? card.Name() : std::string(kNameManualStart));
    info.birth = CardBirthDate(card, now);
    info.male = card.IsMale();
    info.sampleRate = std::uint16_t(rate);
    info.gain = header.Gain();
    info.samplesPerChannel = std::uint32_t(ecg.samplesPerChannel);
    info.startTime = std::uint32_t(CardStartTime(card, now));
    info.channelOn = channelOn;
    committed = leads->Commit(info);
  }
  if (!committed) {
    m_con.Line("Ошибка записи в файл " + Quoted(outputName));
    return End(1);
  }
  // The order of the conditions matters: the file is written in both modes, and recordMode only
  // decides whether a failure is reported. Testing recordMode first would stop the CSV from being
  // written for lead files. A failure here does not change the exit code.
  if (bp && !platform::WriteFileAtomic(bpPath, bpBytes) && recordMode)
    m_con.Line("Создание файла .ad произошло неудачно!");

  bool activityWritten = false;
  // With no activity values nothing is written, and the reset below drops the temporary file.
  // Commit runs only after a complete write, so a partial file never takes the final name.
  if (activityFile && !ecg.activity.empty()) {
    activityWritten =
        activityFile->Write(BuildActivityFile(header, card, ecg.lastSamplesPerBlock, ecg.activity)) &&
        activityFile->Commit();
    if (!activityWritten) m_con.Line("Ошибка при создании файла " + Quoted(activityPath.string()));
  }
  activityFile.reset();  // removes an uncommitted temporary file

  m_con.Line("Готово");
  m_con.Line("------------------ Результаты -----------------------");
  m_con.Write(Printf("Считано блоков ЭКГ: %llu\n", ecg.blocks));
  if (ecg.unreadBlocks != 0)
    m_con.Write(Printf("Не прочитано блоков ЭКГ после сбойных: %llu\n", ecg.unreadBlocks));
  if (recordMode) m_con.Write(Printf("Считано отметок пациента: %llu\n", ecg.events.size()));
  m_con.Write(Printf("Потерянных отсчетов: %llu\n", ecg.lostSamples));
  if (activityWritten)
    m_con.Write("Активность пациента сохранена в файле: " + activityPath.string() + "\n");

  if (bp) {
    m_con.Write(Printf("Считано измерений АД: %llu\n", bp->measurements.size()));
    m_con.Line("Из них:");
    m_con.Write(Printf("Измерений с ошибками: %llu\n", bp->errors));
    m_con.Write(Printf("Вне плана: %llu\n", bp->unscheduled));
    m_con.Write(Printf("C наличием движения пациента: %llu\n", bp->motion));
  }

  // Reached only after the main output was committed, and only for a patient found in the list. A
  // write error is reported, but the run still ends with code 0.
  if (listed) {
    listed->nMonitorNumber = 0;
    if (!WriteToIni(*listed, m_env.patientList)) m_con.Line("Ошибка при записи файла " + Quoted(m_env.patientList.string()));
  }
  return End(0);
}

}  // namespace

int RunRecconv(const std::vector<std::string>& args, Console& console,
               const RecconvEnvironment& env) {
  return Run(console, env).Execute(args);
}
