#pragma once
// CQuorvelDoc: the one record document of the workstation. It maps one
// record file (*.kx7) and holds the patient, every list and result of the
// analysis and the calculation settings; views, dialogs and workers read
// and write its members directly.
//
// It talks to the rest of the program only through the small interfaces it
// is given: the frame (IDocumentFrame, plus a MessageSink for the posted
// UWM_CALC), the views (IDocumentView), the report view (IReportStore), the
// user (IUserPrompt) and the analysis (IDocumentAnalysis). None of them is
// owned; each must outlive the document or be detached first. Data flows
// one way: a command that works on what a view shows (a strip's selection)
// takes it as an argument, and the document tells its views what changed
// through SendToViews, never by calling a view.
//
// Locks: the beat list and the templates are written under
// m_locks.g_csResults, the mark list under m_locks.g_csMarkList. Never keep
// an index, pointer or iterator into a list across a change of it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/mapped_file.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "workstation/core/activity.h"
#include "workstation/core/analysis_hooks.h"
#include "workstation/core/doc_settings.h"
#include "workstation/core/document_frame.h"
#include "workstation/core/hourly_table.h"
#include "workstation/core/document_view.h"
#include "workstation/core/lead_names.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/patient_record.h"
#include "workstation/core/record_header.h"
#include "workstation/core/records.h"
#include "workstation/core/report_store.h"
#include "workstation/core/s_ad.h"
#include "workstation/core/shared_locks.h"
#include "workstation/core/user_prompt.h"

// Blocks owned by the analysis libraries; they create them and keep them
// in the document (the document only holds and releases them).
class CShabMatcher;
class CTrendHRV;
class CRateStat;
struct BpStatistics;
struct HrvResults;
struct PqQtResults;

using CQrsList = std::vector<QrsBeatRecord>;  // sorted by nPos
using CMarkList = std::vector<MarkRecord>;    // ordered by AddMark
using CBPList = std::vector<S_AD>;            // time order
using CStringPairList = std::vector<std::pair<std::string, std::string>>;

// The last-found cache of FindQrsAtPos.
struct PositionIndex {
  SampleIndex cachedPos = -1;
  std::optional<std::size_t> cachedBeat;
  void Clear() { *this = PositionIndex{}; }
};

// One extreme of the heart-rate summary: where it is and the width of its
// window (frames).
struct RateExtreme {
  std::int32_t nPos = 0;
  std::int32_t nWidth = 0;
};

// Extremes in command order: minimum N-N, maximum N-N, minimum rate,
// maximum rate, minimum R-R, maximum R-R (commands 32805..32810).
using RateExtremes = std::array<RateExtreme, 6>;

// The day/night part of the heart-rate summary (CalcRateSummary).
struct RateSummary {
  SampleIndex nNightBeg = 0, nNightEnd = 0;  // copied night period, frames
  std::int32_t nWindowBeats = 12;             // beats in an extreme window
  SampleIndex nFirstHourEnd = 0;              // first hour boundary, frames from the start
  std::int64_t nDaySumRR = 0, nNightSumRR = 0;  // ms
  std::int32_t nDayCount = 0, nNightCount = 0;
  std::int64_t nDayMeanRR = 0, nNightMeanRR = 0;  // ms (the sum when the count is 0)
  std::int32_t nDayRate = 0, nNightRate = 0;      // beats a minute
  double dNightDayRatio = 0.0;                    // night mean R-R / day mean R-R
  // Rates (beats a minute) of the fastest and the slowest window of
  // nWindowBeats beats: over the record, by day, at night (the order of
  // RateWindowGroup); 1111111 when no such window was found.
  std::array<std::int32_t, 3> nFastestRate{1111111, 1111111, 1111111};
  std::array<std::int32_t, 3> nSlowestRate{1111111, 1111111, 1111111};
  // Per hour of the record (hours counted from nFirstHourEnd back one
  // hour): mean rate and the slowest and fastest window rate, beats a
  // minute (0 = none). Filled by the analysis side of the summary.
  std::array<std::int32_t, kHourRowsMax> nHourRate{}, nHourMinRate{}, nHourMaxRate{};
};
enum RateWindowGroup { kRateAll = 0, kRateDay = 1, kRateNight = 2 };

// Summary of the last rhythm search (m_tsResult), see SearchParasystole and
// SearchRRJumps.
inline constexpr int kTsResultSize = 139;
using TsResult = std::array<std::int32_t, kTsResultSize>;

// Result of a record cut.
enum class TruncateResult { Done, NoRecord, TooShort, Declined, Failed };

// What the document is given by its owner.
struct DocumentServices {
  SharedLocks* locks = nullptr;           // required
  IUserPrompt* prompt = nullptr;          // nullptr: messages are dropped
  platform::MessageSink* frameSink = nullptr;
  IDocumentFrame* frame = nullptr;
  IReportStore* report = nullptr;
  IDocumentAnalysis* analysis = nullptr;
  platform::Profile* profile = nullptr;   // nullptr: defaults, nothing written back
};

class CQuorvelDoc {
 public:
  // Reads the settings and the texts of profile section "Settings".
  explicit CQuorvelDoc(DocumentServices services);
  // Writes nothing: settings are written when the user changes them.
  ~CQuorvelDoc();
  CQuorvelDoc(const CQuorvelDoc&) = delete;
  CQuorvelDoc& operator=(const CQuorvelDoc&) = delete;

  // --- Attachments (the frame and the report view come after the document).
  void SetFrame(IDocumentFrame* frame, platform::MessageSink* frameSink);
  void SetReportStore(IReportStore* report) { m_services.report = report; }
  void SetAnalysis(IDocumentAnalysis* analysis) { m_services.analysis = analysis; }
  void SetPrompt(IUserPrompt* prompt) { m_services.prompt = prompt; }
  void AddView(IDocumentView* view);
  void RemoveView(IDocumentView* view);
  const std::vector<IDocumentView*>& Views() const { return m_views; }
  // Expires when the document is destroyed: a callback that may run after
  // that keeps this and checks it before it touches the document.
  std::weak_ptr<const void> Lifetime() const { return m_lifetime; }
  SharedLocks& Locks() { return *m_services.locks; }
  // Readers of a const document lock too: the locks are not its state.
  SharedLocks& Locks() const { return *m_services.locks; }
  IUserPrompt* Prompt() const { return m_services.prompt; }
  // The profile the document was given (nullptr: none).
  platform::Profile* ProfileStore() const { return m_services.profile; }
  IDocumentFrame* Frame() const { return m_services.frame; }

  // --- Open, save, close.
  bool OnOpenDocument(const std::filesystem::path& path);
  bool OnSaveDocument(const std::filesystem::path& path);
  void OnCloseDocument();
  // Loads (bStoring false) or stores the side files of the document's path.
  void Serialize(bool bStoring);
  void SetTitle(std::string title) { m_strTitle = std::move(title); }
  const std::string& Title() const { return m_strTitle; }
  const std::filesystem::path& PathName() const { return m_strPathName; }
  bool CanCloseFrame();
  // false when the user cancelled.
  bool SaveModified();
  void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
  bool IsModified() const { return m_bModified; }
  // Command 34001: reload the beat and mark lists from "z2".
  void OnRestoreAnalysis();
  // Document commands; false when `commandId` is not one of them.
  bool OnCommand(int commandId);

  // --- Record.
  bool HasRecord() const { return m_hRecordMap != -1; }
  // true once part of the mapped record was found gone (the file shrank or
  // its disk failed); that part reads as zeros. Safe from any thread.
  bool RecordChangedOnDisk() const { return m_record.Faulted(); }
  // The mapped samples: 3 x m_nSamples int16 values, channel 1..3 per frame.
  std::span<const std::int16_t> Samples() const;
  // Points at frame `pos` of a window of `width` frames that lies inside the
  // record (both adjusted); nullptr when the record has no frames.
  const std::int16_t* GetSampleWindow(SampleIndex& pos, SampleIndex& width) const;

  // --- Header and night.
  void CalcNightPeriod();
  void AddHeaderMarks();

  // --- Lists.
  std::size_t AddMark(MarkRecord mark);
  // Fills the beat statistics of `mark` and marks the beats inside it;
  // returns the position of the beat with the smallest nHR (0 when none).
  std::int32_t MarkRangeStats(MarkRecord& mark);
  void ResetAnalysis();
  // Call after any change of the beat list's structure.
  void InvalidatePositionIndex() { m_posIndex.Clear(); }

  // --- Statistics (doc_statistics.cpp).
  // The day/night heart-rate summary from the whole beat list, then the
  // analysis side of it (rate statistics, blood-pressure statistics).
  void CalcRateSummary();
  // The statistics table per mark type m_markStat; holds the results lock.
  void CalcMarkStatistics();
  // Fills the hourly event table m_hourTable and m_nHourRows from the
  // beats, the marks and the rate summary, then tells the views
  // (UWM_HOURLY_TABLE_CHANGED).
  void CalcHourlyEvents();
  // Renames the pause types after a change of the pause thresholds (the
  // tables view takes its pause titles from their names), recomputes the
  // rate summary and the hourly table.
  void ApplyPauseThresholds();

  // --- Artefacts and deletion (doc_artefacts.cpp). Ranges are (start,
  // length) in frames; beats strictly inside are changed.
  void MarkRangeArtefact(SampleIndex start, SampleIndex length);
  void UnmarkRangeArtefact(SampleIndex start, SampleIndex length);
  // Replaces the artefact marks (types 5, 40..42) with marks made from the
  // runs of beats flagged as artefact by the user.
  void RebuildArtefactMarks();
  // Beats given by their indices in m_listQRS (any order, duplicates
  // ignored); deleted in list order.
  void DeleteQrsList(std::vector<std::size_t> beats);
  void MarkQrsListArtefact(std::vector<std::size_t> beats);

  // --- Beats edited by hand (doc_qrs_edit.cpp). Each takes the results
  // lock, keeps the neighbours' R-R and the templates consistent, clears
  // the position cache and tells the views (UWM_TEMPLATES_EDITED, then
  // UWM_BEATS_EDITED with kBeatsRemoved: the list changed).
  // The template slot a beat of `beatClass` set by hand goes to: 37, 36, 35
  // for classes 1, 3, 4, else the first learned slot of that class or an
  // empty one; nullopt when none is free.
  std::optional<int> ManualShabSlot(std::int32_t beatClass) const;
  // Command 32835 of a strip: deletes the mark the strip has picked
  // (`selection`, same type, start and length) and, for an artefact mark,
  // gives its beats back; false when no such mark is listed.
  bool DeleteMark(const MarkRecord& selection);
  // Deletes every mark of `type` in one pass under the mark lock, taking
  // each out of its type's and its parent's counts; returns how many went.
  // (Not for artefact marks, whose beats DeleteMark gives back.)
  int DeleteMarksOfType(int type);
  // Adds a mark set by hand and counts it in its type and the type's parent.
  void AddHandMark(const MarkRecord& mark);
  // Inserts `beat` in position order and sets the R-R of the beats around
  // it. false (nothing changed) when no template is free or a beat already
  // stands at beat.nPos.
  bool InsertQrs(QrsBeatRecord beat);
  // Gives beat `index` the class `beatClass` and moves it to that class's
  // template; false (nothing changed) when no template is free.
  bool ReclassQrs(std::size_t index, std::int32_t beatClass);

  // --- Record truncation (doc_truncate.cpp): commands 33984 and 33912.
  TruncateResult OnDeleteFileStart();
  TruncateResult OnDeleteFileEnd();

  // --- Date and time entry (doc_date_entry.cpp).
  // Moves the position to the typed date and time; 0 when understood, 1
  // when refused (the user has been told). `text` is normalised in place.
  int ParseDateTime(std::string& text);
  // Command 33964: the go-to-time dialog.
  void OnGoToTime();

  // --- Age norms (age_norms.cpp).
  void SelectAgeNorms();

  // --- Text exports (doc_exports.cpp). The texts are Windows-1251 with CR
  // LF line ends, as written to the files.
  std::string ExportRRText() const;
  std::string ExportEcgText() const;
  std::string ExportBPText() const;
  // Commands 32790, 32791, 33932. The blood-pressure export also dumps
  // `curve` (the pressure trace of measurement `measurement`, 0-based) when
  // `measurement` is not negative.
  void OnExportRR();
  void OnExportEcg();
  void OnExportBP(std::span<const std::int16_t> curve = {}, int measurement = -1);
  // Commands 32790, 32791 and 33926 are enabled while a record is open.
  bool OnUpdateExport(int commandId) const;
  // Writes `bytes` to a file the user chooses (through a temporary file);
  // tells the user when it cannot be written. false on cancel or failure.
  bool SaveExportFile(std::string_view bytes);

  // --- Rhythm searches (doc_rhythm_search.cpp).
  void SearchParasystole();
  void SearchRRJumps();
  // Command 33961: the time-sequence dialog with the four search
  // parameters; its buttons store their fields and run a search.
  void OnTimeSeqAnalysis();

  // --- Positions and texts.
  int SyncViews();
  // A blood-pressure side file found damaged after opening: it is copied
  // aside (".damaged") before anything writes to it, and the user is told.
  void ReportBpFileProblem(const std::filesystem::path& file, std::string what);
  std::string FormatPosTime(SampleIndex pos, bool withDate) const;
  std::string FormatPosDateTime(SampleIndex pos) const;
  // Index of the beat to begin a walk around m_nCurPos; nullopt for an
  // empty list.
  std::optional<std::size_t> FindQrsAtPos();
  // Command 32840 of a strip: the pending mark that sets the strip's
  // `selection` as an artefact (the selection widened by 2 frames before and
  // 4 after, pending state 1), or nullopt when the selection is neither a
  // dragged range nor a picked mark of a type whose zebra row counts events.
  std::optional<MarkRecord> ArtefactMarkFor(const MarkRecord& selection) const;
  // Commands 32805..32810: moves to the stored extreme and has the strips
  // select it.
  void OnJumpToExtreme(int commandId);

  // --- Settings. Whoever changes them for the user (a settings dialog, a
  // click on a lead's calibration pulse) writes them at once.
  void InitMarkTypes();
  void LoadOptions();
  // Writes every block of profile section "Options" and the interface
  // language; false when any could not be written.
  [[nodiscard]] bool SaveOptions() const;
  // Writes the interface language now chosen ("Options"/"Language"), the
  // one of the next start.
  [[nodiscard]] bool SaveLanguage() const;
  // Writes the clinic, doctor, assistant, place and lead names to profile
  // section "Settings"; false when any could not be written.
  [[nodiscard]] bool SaveSettingTexts() const;
  // Shows or hides lead `lead` (0..2) on the strips and writes "OtvShow";
  // false when the profile could not be written (the lead is toggled all
  // the same).
  [[nodiscard]] bool ToggleLeadShown(int lead);

  // Sends a notice to every view, in order (synchronously).
  void SendToViews(std::uint32_t code, std::int64_t wParam, std::int64_t lParam);

  // ===== Members (read and written directly by views, dialogs, workers) =====

  // Record.
  int m_hRecordMap = -1;  // -1: no record mapped; 1 while m_record is mapped
  platform::MappedFile m_record;
  std::uint8_t* m_pHeader = nullptr;
  const std::int16_t* m_pSamples = nullptr;
  SampleIndex m_nSamples = 0;
  std::int64_t m_nDuration = 0;  // seconds
  int m_nSampleRate = kSampleRate;
  int m_nAdcPerMv = kAdcPerMv;
  std::int64_t m_timeStart = 0;
  int m_bNoStore = 0;
  std::string m_strAdfPath;
  platform::MappedFile m_adfMap;  // the blood-pressure memory image (filled by the BP view)
  int m_hAdfMap = -1;
  // The pressure curve shown on the BP signal page and its measurement's
  // list index (-1 none): what the BP export dumps beside the values.
  std::vector<std::int16_t> m_bpCurve;
  int m_nBpCurveMeasurement = -1;

  // Patient and clinic.
  PatientRecord m_patient = DocumentDefaultPatient();
  int m_nNightBegH = 22, m_nNightBegM = 30, m_nNightEndH = 6, m_nNightEndM = 30;
  int m_bNightFromRecorder = 0;  // night hours came from the recorder
  SampleIndex m_nNightBegPos = 0, m_nNightEndPos = 0;
  // A night lies in the record (sleep times outside it give none).
  bool NightInRecord() const { return m_nNightEndPos > m_nNightBegPos; }
  std::string m_strClinic, m_strDoctor, m_strAssistant, m_strPlace;

  // Lists and templates.
  CQrsList m_listQRS;
  CMarkList m_listMarks;
  CBPList m_listAD;
  CStringPairList m_listPhrases;
  MarkTypeTable m_markTypes;
  std::array<ShabTemplate, kShabSlots> m_shab{};
  int m_nShabShown = 0;
  int m_nShabSel = 0;
  std::array<int, kShabSlots> m_nShabOrder{};
  std::shared_ptr<CShabMatcher> m_shabMatcher;
  PositionIndex m_posIndex;

  // Accumulators and results kept here; the analysis libraries keep theirs
  // in the blocks below.
  std::shared_ptr<CTrendHRV> m_trendHRV;
  std::shared_ptr<CRateStat> m_rateStat;
  std::shared_ptr<PqQtResults> m_pqqt;  // P-Q and Q-T analysis
  RateExtremes m_rateExtremes{};
  std::array<std::array<std::int32_t, 15>, kMarkTypeCount> m_markStat{};
  ActivityTrend m_actTrend;
  std::array<std::string, 300> m_strReportField;
  int m_bADDone = 0;
  int m_bADListBuilt = 0;
  RateSummary m_rateSummary;
  HourTable m_hourTable{};  // hourly event table (CalcHourlyEvents)
  int m_nHourRows = 0;      // hour rows of m_hourTable in use, 0..48
  std::shared_ptr<BpStatistics> m_adStat;  // filled by the blood-pressure statistics
  std::shared_ptr<HrvResults> m_hrv;       // the 5-minute HRV pass (created by the analysis)
  int m_nPatientAge = 0;  // completed years at the record start

  // Rhythm searches: parameters and the summary of the last search.
  int m_nMinIEI = 4;             // ectopic beats in a parasystole run, at least
  int m_nCIVarThreshold = 6000;  // coupling-interval variance, ms squared, at least
  int m_nIEIPairTol = 100;       // interval matching tolerance, ms
  int m_nRRJumpSens = 500;       // R-R lengthening sensitivity, ms
  int m_nTsResultKind = 0;       // 0 none, 1 parasystole, 2 lengthening
  TsResult m_tsResult{};

  // View state.
  SampleIndex m_nCurPos = 0;
  SampleIndex m_nWindow = 0;
  int m_nNavMarkType = MarkType::Patient;
  int m_bIsoFilter = 0, m_bMioFilter = 0;
  std::array<std::int64_t, 3> m_timeIntervalBeg{}, m_timeIntervalEnd{};
  int m_nIntervalSel = 0;

  // Settings (profile section "Options").
  RROpt theRROpt;
  PauseOpt thePauseOpt;
  ExOpt theExOpt;
  ShabOpt theShabOpt;
  STOpt theSTOpt;
  HRVProp theHRVProp;
  ReportChecks m_nReportCheck = DefaultReportChecks();
  std::array<std::int32_t, 3> m_nOtvBlock{0, 0, 0};
  std::array<std::int32_t, 3> m_nOtvShow{1, 1, 1};
  // The lead names (profile "Settings"/"Ch0".."Ch2"), shown by the views and
  // in the S-T mark type names.
  std::array<std::string, 3> m_strLeadName{DefaultLeadName(0), DefaultLeadName(1), DefaultLeadName(2)};
  AdNormTable theAdNorm = DefaultAdNormTable();
  AdNormRow m_adNorm = DefaultAdNormTable()[kAdultAgeGroup];
  int m_nLanguage = 0;
  int m_bChildMode = 0;
  int m_nAgeGroup = kAdultAgeGroup;
  HrNormTable m_hrNormAge = DefaultHrNormTable();  // children's rate rows; 17 = adults

 private:
  // What both rhythm searches do around their walk: under both list locks
  // the type-39 marks and m_tsResult are cleared, `walk` fills the result
  // and adds its marks, m_nTsResultKind becomes `kind`, and the views are
  // told of the marks.
  void RunRhythmSearch(int kind, const std::function<void(TsResult&)>& walk);
  MsgResult ShowMessage(std::string_view text, std::string_view caption, MsgIcon icon,
                        MsgButtons buttons = MsgButtons::Ok);
  void MoveToTemplate(QrsBeatRecord& beat, std::int32_t slot);
  bool RemoveStateFile();
  void AfterCut(SampleIndex newPos);
  // The checks and the question before a cut that keeps `kept` frames, then
  // the workers are stopped. Empty when the cut does not go ahead (`refusal`
  // says why); else whether a calculation was running.
  std::optional<bool> BeginCut(SampleIndex kept, std::string_view question, TruncateResult& refusal);
  // Posts UWM_CALC (0, 0): the frame calculates the whole record.
  void PostCalculation();
  void UnmapRecord();
  void ClearOpenResults();
  void LoadSideFiles();
  void StoreSideFiles();
  // Drops or repairs what the loaded lists cannot hold; true when "z2" needed it.
  bool CheckLoadedLists();
  void ReportSideFileProblems();
  void NoteSideFileProblem(const std::filesystem::path& file, std::string what);
  void BackUpDamaged();
  // Reads a side file; one that exists but cannot be read is told and
  // listed so that nothing writes over it.
  std::optional<std::vector<std::uint8_t>> ReadSideFile(const std::filesystem::path& file,
                                                        std::uint64_t maxBytes);
  // Why a side file is not written (read-protected at open), or empty.
  std::string WriteRefusal(const std::filesystem::path& file) const;
  std::filesystem::path SidePath(std::string_view ext) const;

  DocumentServices m_services;
  std::vector<IDocumentView*> m_views;
  std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
  std::filesystem::path m_strPathName;
  std::string m_strTitle;
  bool m_bModified = false;
  // Side files found damaged while loading: kept aside (once) before the
  // document writes over them, and told to the user once per open.
  std::vector<std::filesystem::path> m_damagedFiles;
  std::vector<std::string> m_sideFileProblems;
  bool m_bZ2Loaded = false;       // "z2" existed and gave beats or marks
  bool m_bZ2Damaged = false;      // ... but was incomplete or damaged
  bool m_bADFromFile = false;     // "ad" existed and was read
  // Side files that exist but could not be read at open, with the reason:
  // the document never writes over them.
  std::vector<std::pair<std::filesystem::path, std::string>> m_unreadableFiles;
  std::vector<std::string> m_unreadableNotes;  // not yet told
  std::uint64_t m_nRecordFileSize = 0;  // at open, for the side-file size limits
};

// Duration text "%.2d:%.2d:%.2d" of `frames` (hours not wrapped at 24).
std::string FormatSamplesHms(SampleIndex frames);
