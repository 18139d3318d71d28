/*
 * Builds the application, records, beats and marks that the view tests start from. App has to run
 * before a test creates its first widget. Synthetic samples go from Frames into an AnalysedRecord,
 * whose document the views then show; sine and calculated records share one start time so that
 * clock texts are repeatable. The template record is shared by its tests, so a test that changes
 * it saves a TemplateState first and restores it afterwards.
 */
#include "view_test_support.h"

#include <cmath>
#include <cstdlib>

#include "platform/oletime.h"
#include "workstation/views/view_base.h"

namespace viewtest {

QApplication& App() {
  // Kept for the life of the process: widgets of static fixtures may
  // outlive main's return.
  static QApplication* app = [] {
    // The last argument 0 keeps a platform already set in the environment, so the tests can also
    // be run on a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "views_test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

std::int64_t StartTime() { return platform::MakeLocalTime(platform::DateTime{2024, 3, 12, 7, 0, 0}).value(); }

// Channel c of frame f lands at f * 3 + c: channel 1 of frame 2 is element 7. Values are narrowed
// to 16 bits without clamping, so `value` must stay in that range.
std::vector<std::int16_t> Frames(std::int64_t frames, const std::function<int(std::int64_t, int)>& value) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 3);
  for (std::int64_t f = 0; f < frames; ++f)
    for (int c = 0; c < 3; ++c) out[static_cast<std::size_t>(f * 3 + c)] = static_cast<std::int16_t>(value(f, c));
  return out;
}

std::unique_ptr<AnalysedRecord> SineRecord(std::int64_t frames, bool flatLead2) {
  const auto samples = Frames(frames, [&](std::int64_t f, int c) {
    if (flatLead2 && c == 1) return 50;
    return static_cast<int>(300 * std::sin(0.01 * static_cast<double>(f) + c));
  });
  return std::make_unique<AnalysedRecord>(samples, StartTime());
}

std::function<int(std::string_view, int)> TextWidthIn(const char* face) {
  return [face](std::string_view text, int height) {
    platform::gui::Font f;
    f.height = height;
    f.face = face;
    return MeasureText(f, text).cx;
  };
}

// The frame is the strip's parent and deletes it, so callers must not.
CViewLenta* StripInFrame(CQuorvelDoc& doc, QWidget& frame) {
  frame.resize(1100, 400);
  auto* strip = new CViewLenta(&doc, &frame);
  strip->setGeometry(0, 0, 1078, 300);
  strip->OnInitialUpdate();
  frame.show();
  strip->OnSize(strip->width(), strip->height());
  return strip;
}

QrsBeatRecord Beat(std::int32_t pos, int beatClass) {
  QrsBeatRecord b;
  b.nPos = pos;
  b.nClass = beatClass;
  b.nWidth = 36;
  return b;
}

MarkRecord Mark(int type, std::int32_t start, std::int32_t dur) {
  MarkRecord m;
  m.nType = static_cast<std::int16_t>(type);
  m.nStart = start;
  m.nDur = dur;
  return m;
}

std::unique_ptr<AnalysedRecord> CalculatedRecord(double minutes, std::uint32_t seed, double eventsPerMinute) {
  AnalysedRecordOptions o;
  o.synth.minutes = minutes;
  o.synth.seed = seed;
  o.synth.eventsPerMinute = eventsPerMinute;
  o.startTime = StartTime();
  return std::make_unique<AnalysedRecord>(o);
}

// Released on purpose: the record is built at the first call and is not destroyed at exit.
AnalysedRecord& TemplateRecord() {
  static AnalysedRecord* record = CalculatedRecord(6, 11, 5).release();
  return *record;
}

TemplateState::TemplateState(const CQuorvelDoc& doc)
    : beats(doc.m_listQRS), templates(doc.m_shab), order(doc.m_nShabOrder), shown(doc.m_nShabShown),
      marks(doc.m_listMarks) {}

void TemplateState::Restore(CQuorvelDoc& doc) const {
  doc.m_listQRS = beats;
  doc.m_shab = templates;
  doc.m_nShabOrder = order;
  doc.m_nShabShown = shown;
  doc.m_listMarks = marks;
  // The lists were replaced as a whole, so an index built over the old ones must not be used
  // again.
  doc.InvalidatePositionIndex();
}

}  // namespace viewtest

// Leaks inside fontconfig (its pattern cache lives until the process ends)
// are not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:QFontconfigDatabase\n";
}
