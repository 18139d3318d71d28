#pragma once
// Support of the views' tests: the one QApplication (offscreen), records
// made of given frames, a recording strip host and a recording view.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "tools/viewshot/analysed_record.h"
#include "workstation/views/report_insert.h"
#include "workstation/views/strip_host.h"
#include "workstation/views/view_lenta.h"

namespace viewtest {

QApplication& App();

// Local time_t of 12.03.2024 07:00:00 in the test's time zone.
std::int64_t StartTime();

// Interleaved frames: each channel a function of (frame, channel).
std::vector<std::int16_t> Frames(std::int64_t frames, const std::function<int(std::int64_t, int)>& value);
// A record of sine waves (channel 2 flat when `flatLead2`), not calculated.
std::unique_ptr<AnalysedRecord> SineRecord(std::int64_t frames, bool flatLead2 = false);

// The width in pixels of a text in font `face` of cell height `height`, as
// the views measure it (for the layout rules of their texts).
std::function<int(std::string_view text, int height)> TextWidthIn(const char* face);

// Runs `answer` on the modal dialog of type T once it shows; a dialog left
// open by `answer` is cancelled. Call before the code that opens it.
template <class T>
void AnswerModal(std::function<void(T&)> answer) {
  QTimer::singleShot(0, [answer] {
    if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
      answer(*dlg);
      if (dlg->isVisible()) dlg->reject();
    } else {
      ADD_FAILURE() << "the dialog was not shown";
    }
  });
}

// A strip of 1078 x 300 in `frame` (1100 x 400, shown), laid out.
CViewLenta* StripInFrame(CQuorvelDoc& doc, QWidget& frame);

QrsBeatRecord Beat(std::int32_t pos, int beatClass = BeatClass::Normal);
MarkRecord Mark(int type, std::int32_t start, std::int32_t dur);

class RecordingHost : public IStripHost {
 public:
  void OnCaliper(int uv, int ms) override { caliper = {uv, ms}; }
  void UpdateBar(const StripBarState& state) override {
    bar = state;
    ++barUpdates;
  }
  bool QrsInfoShown() const override { return infoShown; }
  void ToggleQrsInfo() override {
    infoShown = !infoShown;
    ++infoToggles;
  }
  void ShowQrsInfo(const QrsBeatRecord& beat) override { shownBeat = beat; }
  int ActiveTab() const override { return tab; }
  bool ZoomMode() const override { return zoom; }
  void SendFrameCommand(int id) override { frameCommands.push_back(id); }
  void StartFonRefresh(int mode) override { refreshes.push_back(mode); }
  void AllowRecount(int parentType) override { recounts.push_back(parentType); }
  void SetSheetChannelSpacing(int spacing) override { sheetSpacing = spacing; }

  std::pair<int, int> caliper{0, 0};
  StripBarState bar;
  int barUpdates = 0;
  bool infoShown = false;
  int infoToggles = 0;
  QrsBeatRecord shownBeat;
  int tab = 0;
  std::vector<int> recounts;
  bool zoom = false;
  std::vector<int> frameCommands;
  std::vector<int> refreshes;
  int sheetSpacing = 0;
};

// A report that keeps the last picture put into it.
class RecordingReport : public QWidget, public IReportInsert {
 public:
  void InsertPicture(const platform::gui::Picture& p, std::int64_t pos) override {
    picture = p;
    recordPos = pos;
    ++pictures;
  }
  void InsertText(const std::string&) override {}
  void InsertRtf(const std::string&) override {}
  void InsertPageBreak() override {}
  platform::gui::Picture picture;
  std::int64_t recordPos = -1;
  int pictures = 0;
};

// A generated record of `minutes` with `eventsPerMinute` events, calculated.
std::unique_ptr<AnalysedRecord> CalculatedRecord(double minutes, std::uint32_t seed, double eventsPerMinute);
// A calculated generated record of six minutes with ectopy, shared by the
// template tests, and the lists they change, to be put back after each.
AnalysedRecord& TemplateRecord();
struct TemplateState {
  explicit TemplateState(const CQuorvelDoc& doc);
  void Restore(CQuorvelDoc& doc) const;
  CQrsList beats;
  std::array<ShabTemplate, kShabSlots> templates;
  std::array<int, kShabSlots> order;
  int shown = 0;
  CMarkList marks;
};

class RecordingView : public IDocumentView {
 public:
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t w, std::int64_t l) override {
    messages.push_back({code, w, l});
    return 0;
  }
  struct Message {
    std::uint32_t code;
    std::int64_t wParam, lParam;
  };
  std::vector<Message> messages;
};

}  // namespace viewtest
