#pragma once
// CViewZebraH: the HRV zebra. One colour band per variability parameter
// over the whole record (CHrvZebraModel), the periodogram row opening into
// the spectrogram of all segments, the other rows into curves, the value
// of every row at the position in the value column and the position as a
// red line. The view owns the live colour-scale table: it reads it from
// the profile when made and writes it back when destroyed; the palette
// dialog hands it a new one through IPaletteHolder.

#include <QImage>

#include <array>

#include "workstation/views/colour_scale.h"
#include "workstation/views/hrv_zebra_model.h"
#include "workstation/views/view_zebra_base.h"

class CViewZebraH : public CViewZebraBase, public IPaletteHolder {
  Q_OBJECT

 public:
  explicit CViewZebraH(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewZebraH() override;

  void OnInitialUpdate() override;
  void RebuildBitmaps();
  void UpdateLayout();

  PaletteTable Palettes() const override { return m_model.m_palettes; }
  void SetPalettes(const PaletteTable& table) override;

  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  const CHrvZebraModel& Model() const { return m_model; }
  CHrvZebraModel& Model() { return m_model; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void OnSize(int cx, int cy) override;
  void showEvent(QShowEvent* event) override;
  void Draw(platform::gui::DrawContext& dc) override;

 private:
  // Runs the five-minute pass when its results are missing or stale and
  // no calculation is filling the beat list.
  void EnsureResults();
  void SendHrvData(std::int64_t wParam, std::int64_t lParam);
  void RefreshImages();
  void DrawRow(platform::gui::DrawContext& dc, int row, int y);

  CHrvZebraModel m_model;
  std::array<QImage, CHrvZebraModel::kRows> m_rowImages;
  QImage m_spectrumImage;
};
