#pragma once
// CViewInput: the live ECG check's view. The stream thread posts each
// piece of the recorder's stream to the view's own sink; every 40 ms the
// view takes the pieces into its ring and works off a quarter of the
// backlog (LiveSweep: decoding, "KontrolECG.tmp", heart rate, columns),
// then repaints the sweep: per channel a min/max trace on the ECG paper
// with its lead name and calibration pulse, the sweep cursor, and once a
// second the heart rate at the top right ("ЧСС: %d/мин", red at 0 or above
// the upper limit, blue below the lower one, grey otherwise).

#include <QTimer>

#include <filesystem>

#include "platform/messages.h"
#include "workstation/core/document_view.h"
#include "workstation/recorder/live_input.h"
#include "workstation/views/view_base.h"

class CViewInput : public CViewBaseMM, public IDocumentView {
  Q_OBJECT
 public:
  static constexpr int kRingPollTimer = 7759;  // 40 ms
  static constexpr int kHrTextTimer = 777;     // 1 s

  CViewInput(CQuorvelDoc* doc, std::filesystem::path record, QWidget* parent = nullptr);
  ~CViewInput() override;

  // Where the stream thread posts (UWM_LIVE_ECG).
  platform::MessageSink& Sink() { return m_sink; }
  // Only messages of this run of the stream thread are taken.
  void SetGeneration(std::uint64_t generation) { m_nGeneration = generation; }

  // Start (UWM_LIVE_ECG 0): the record file, the sweep, the timers.
  void StartCheck();
  // The end: the rest of the stream into the record, the file closed.
  void StopCheck();
  // The 40-ms tick and the 1-s heart-rate tick (also driven by tests).
  void PollTick();
  void RateTick();

  const LiveSweep& Sweep() const { return m_sweep; }
  int ShownRate() const { return m_nRate; }
  // Geometry of the traces: the x of column 0 and the centre line of a
  // channel; a value's y is centre - value * PxPerMv() / kAdcPerMv.
  int TraceLeft() const { return m_nLabelW + 32; }
  int ChannelCentre(int channel) const { return height() * (1 + 2 * channel) / 6; }
  int PxPerMv() const { return m_nPxPerMv; }
  int ColumnPeriod() const;

  // The document's notices: a change of the display filters.
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::int64_t OnMessage(const platform::WindowMessage& m);
  int SweepWidth() const;

  std::filesystem::path m_record;
  platform::QueuedMessageSink m_sink;
  std::uint64_t m_nGeneration = 0;
  LiveSweep m_sweep;
  QTimer m_poll, m_rate;
  int m_nRate = 0;
  bool m_bStarted = false;
  bool m_bRegistered = false;
};
