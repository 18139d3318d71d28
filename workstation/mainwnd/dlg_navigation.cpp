/*
 * Lets the user jump through the record by its extremes and correct doubtful R-R intervals. The
 * min/max window turns MinMaxLines into list rows; choosing a row either runs the command callback
 * or sets the document position and syncs the views. The correction window drives a CorrectRRModel
 * over the document's beat list: its buttons step the model or change the beats, and Step brings
 * labels, histogram and document position into line. Changing beats or direction restarts the walk
 * through ShowCurrent, because indices and visit marks would no longer fit.
 */
#include "workstation/mainwnd/dlg_navigation.h"
#include "workstation/mainwnd/ui_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "platform/arith.h"
#include "platform/sync.h"
#include "workstation/core/doc_messages.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/bp/calc_bp_statistics.h"
#include "workstation/core/quorvel_doc.h"

namespace {

QString QU(const std::string& s) { return QString::fromStdString(s); }

// Needs m_listQRS sorted by nPos. Returns the first beat at or after pos, or null past the last
// beat; the pointer is good only until the list changes.
const QrsBeatRecord* BeatAt(const CQuorvelDoc& doc, std::int32_t pos) {
  auto it = std::lower_bound(doc.m_listQRS.begin(), doc.m_listQRS.end(), pos,
                             [](const QrsBeatRecord& b, std::int32_t p) { return b.nPos < p; });
  return it == doc.m_listQRS.end() ? nullptr : &*it;
}

}  // namespace

std::vector<MinMaxLine> MinMaxLines(const CQuorvelDoc& doc, int mode) {
  std::vector<MinMaxLine> lines;
  char text[160];
  if (mode == 0) {
    // Lines in the window's order, each with the document's extreme command.
    const struct {
      const char* format;
      int command;
      bool rate;
    } rows[] = {{"R-R min    \t%d мс.\t%s", ID_MIN_RR, false},  {"R-R(NN) min\t%d мс.\t%s", ID_MIN_NN, false},
                {"ЧСС MAX    \t%d /мин.\t%s", ID_MAX_HR, true}, {"R-R MAX    \t%d мс.\t%s", ID_MAX_RR, false},
                {"R-R(NN) MAX\t%d мс.\t%s", ID_MAX_NN, false},  {"ЧСС min    \t%d /мин.\t%s", ID_MIN_HR, true}};
    for (const auto& row : rows) {
      // The command doubles as an array index, so the six ids must be consecutive from ID_MIN_NN,
      // in the order of m_rateExtremes.
      const RateExtreme& e = doc.m_rateExtremes[static_cast<std::size_t>(row.command - ID_MIN_NN)];
      const QrsBeatRecord* beat = doc.HasRecord() ? BeatAt(doc, e.nPos) : nullptr;
      const int value = beat ? (row.rate ? beat->nHR : beat->nRR) : 0;
      std::snprintf(text, sizeof text, row.format, value, doc.FormatPosTime(e.nPos, true).c_str());
      lines.push_back({text, row.command});
    }
  } else if (mode == 1) {
    // S-T extremes of the trend per lead in microvolts, then the hours with
    // the most ventricular and supraventricular beats.
    const CTrendHRV* trend = doc.m_trendHRV.get();
    const char* labels[] = {"ST Ch1 min", "ST Ch2 min", "ST Ch3 min", "ST Ch1 MAX",
                            "ST Ch2 MAX", "ST Ch3 MAX", "ЖЭС MAX",    "НЖЭС MAX"};
    const int commands[] = {33934, 33936, 33938, 33935, 33937, 33939, 33940, 33941};
    const std::int64_t minutes = doc.m_nDuration / 60;
    for (int i = 0; i < 8; ++i) {
      if (!trend || !doc.HasRecord()) {
        // Without a trend the S-T rows show the label alone and the two beat-count rows show 0;
        // the commands stay attached.
        lines.push_back({i < 6 ? labels[i] : std::string(labels[i]) + "\t0", commands[i]});
        continue;
      }
      if (i < 6) {
        const std::size_t lead = static_cast<std::size_t>(i % 3);
        const bool max = i >= 3;
        const std::int64_t bin = max ? trend->m_nSTMaxBin[lead] : trend->m_nSTMinBin[lead];
        const std::int64_t bins = minutes / std::max(1, trend->STMinutes());
        // The bin is scaled to a sample position: with 1440 minutes and 5-minute bins there are
        // 288 bins, and bin 144 lands at half of m_nSamples. A record shorter than one bin gives 0
        // bins and position 0.
        const SampleIndex pos = bins > 0 ? bin * doc.m_nSamples / bins : 0;
        std::snprintf(text, sizeof text, "%s\t%d мкВ.\t%s", labels[i],
                      max ? trend->m_nSTMax[lead] : trend->m_nSTMin[lead], doc.FormatPosDateTime(pos).c_str());
      } else {
        const bool ventr = i == 6;
        const int count = ventr ? trend->m_nMaxVentr : trend->m_nMaxSupra;
        const std::int64_t bin = ventr ? trend->m_nMaxVentrBin : trend->m_nMaxSupraBin;
        const std::int64_t bins = minutes / std::max(1, trend->EXMinutes());
        const SampleIndex pos = bins > 0 ? bin * doc.m_nSamples / bins : 0;
        if (count > 0)
          std::snprintf(text, sizeof text, "%s\t%d /ч.   \t%s", labels[i], count, doc.FormatPosDateTime(pos).c_str());
        else
          std::snprintf(text, sizeof text, "%s\t0", labels[i]);
      }
      lines.push_back({text, commands[i]});
    }
  } else {
    // The day and night extremes of the blood-pressure statistics, each with
    // its measurement.
    const BpStatistics* st = doc.m_adStat.get();
    const char* kinds[] = {"САД", "ДАД", "ПАД", "ИДП"};
    const char* parts[] = {" MAX день", " MAX ночь", " min день", " min ночь"};
    for (int k = 0; k < 4; ++k)
      for (int p = 0; p < 4; ++p) {
        const std::string label = std::string(kinds[k]) + parts[p];
        const S_AD* m = nullptr;
        if (st) {
          const BpKindStatistics& ks = st->kind[static_cast<std::size_t>(k)];
          const std::size_t period = static_cast<std::size_t>(p % 2);  // day, night
          // p runs through MAX day, MAX night, min day, min night: p = 3 gives period 1 and
          // minRecord, the night minimum.
          m = p < 2 ? &ks.maxRecord[period] : &ks.minRecord[period];
          if (m->nSys <= 0 && m->nDia <= 0) m = nullptr;  // no measurement in that period
        }
        if (!m) {
          lines.push_back({label, 0, 0});
          continue;
        }
        std::snprintf(text, sizeof text, "%s\t%d (%d/%d ЧСС %d)\t%s", label.c_str(), BpKindValue(*m, k), m->nSys,
                      m->nDia, m->nPulse, doc.FormatPosDateTime(m->nTime).c_str());
        // Command 0 tells GoToSelected to use the position instead.
        lines.push_back({text, 0, m->nTime});
      }
  }
  return lines;
}

CDlgMinMax::CDlgMinMax(CQuorvelDoc& doc, std::function<void(int)> command, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_command(std::move(command)), m_list(new QListWidget(this)) {
  setObjectName("CDlgMinMax");
  setWindowTitle(Tr("Поиск мин.макс-ных эпизодов"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* modes = new QHBoxLayout;
  const char* captions[] = {"ЧСС, RR", "S-T,  ЭКС", "АД"};
  for (int m = 0; m < 3; ++m) {
    auto* r = new QRadioButton(Tr(captions[m]), this);
    r->setChecked(m == 0);
    connect(r, &QRadioButton::clicked, this, [this, m] {
      m_nMode = m;
      // FillList blocks the list's signals, so the jump has to be asked for here.
      FillList();
      GoToSelected();
    });
    modes->addWidget(r);
  }
  layout->addLayout(modes);
  m_list->setObjectName("c2223");
  m_list->setMinimumSize(360, 160);
  layout->addWidget(m_list);
  connect(m_list, &QListWidget::currentRowChanged, this, [this] { GoToSelected(); });
  auto* hide = new QPushButton(Tr("Спрятать"), this);
  connect(hide, &QPushButton::clicked, this, &QDialog::hide);
  layout->addWidget(hide, 0, Qt::AlignRight);
}

void CDlgMinMax::FillList() {
  m_lines = MinMaxLines(m_doc, m_nMode);
  // Without the blocker, clear and setCurrentRow would report row changes; in a visible window
  // GoToSelected would then overwrite the remembered row and move the document.
  const QSignalBlocker block(m_list);
  m_list->clear();
  for (const MinMaxLine& line : m_lines) m_list->addItem(QU(line.text).replace('\t', "    "));
  // Each mode has its own remembered row. The upper limit is never negative, as MinMaxLines gives
  // 6, 8 or 16 lines.
  m_list->setCurrentRow(std::clamp(m_nSel[m_nMode], 0, static_cast<int>(m_lines.size()) - 1));
}

void CDlgMinMax::GoToSelected() {
  // A hidden window neither moves the document nor changes its remembered row.
  if (!isVisible()) return;
  const int row = std::max(0, m_list->currentRow());
  m_nSel[m_nMode] = row;
  if (row >= static_cast<int>(m_lines.size())) return;
  if (m_lines[static_cast<std::size_t>(row)].command != 0) {
    if (m_command) m_command(m_lines[static_cast<std::size_t>(row)].command);
  } else {
    // A blood-pressure line goes to its measurement, one without to the start.
    m_doc.m_nCurPos = m_lines[static_cast<std::size_t>(row)].pos;
    m_doc.SyncViews();
  }
}

// ---- R-R correction -------------------------------------------------------------------------

CViewDlgHistogramm::CViewDlgHistogramm(QWidget* parent) : QWidget(parent) {
  setObjectName("Preview Pane");
  // 300 one-pixel bins with a margin of 8 on each side give the width 316.
  setFixedSize(316, 184);
}

void CViewDlgHistogramm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xFF, 0xFF, 0xF6));
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(QColor(0, 0xFF, 0xFF));
  p.drawLine(m_nMarker + 8, 1, m_nMarker + 8, 166);
  QFont f = p.font();
  f.setPixelSize(12);
  p.setFont(f);
  p.setPen(QColor(0xC8, 0xC8, 0xC8));
  for (int i = 0; i <= 5; ++i) {
    const int x = 8 + 50 * i;
    p.drawText(QRect(x - 20, 168, 40, 14), Qt::AlignHCenter | Qt::AlignTop, QString::number(500 * i));
  }
  p.drawText(QRect(272, 168, 40, 14), Qt::AlignRight | Qt::AlignTop, "ms.");
  p.drawLine(8, 165, 308, 165);
  for (int x = 8; x <= 308; x += 50) p.drawLine(x, 165, x, 169);
  // Until both pointers are set only the axes and the marker are drawn.
  if (!m_nHist || !m_pMax) return;
  p.setPen(QColor(0, 0, 0xFF));
  for (int i = 0; i < CorrectRRModel::kBins; ++i) {
    // The highest bin reaches 160 pixels: with a maximum of 120, a count of 30 gives 40 and is
    // drawn at y = 124. max guards the division against 0.
    const int c = platform::MulDiv(m_nHist[i], 160, std::max(1, *m_pMax));
    p.drawLine(i + 8, 164 - c, i + 9, 164 - c);
  }
}

CDlgCorrectRR::CDlgCorrectRR(CQuorvelDoc& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_hist(new CViewDlgHistogramm(this)) {
  setObjectName("CDlgCorrectRR");
  setWindowTitle(Tr("Коррекция экстремальных значений R-R"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_hist);
  // The pane reads the model's own counters through these pointers, so a Rebuild needs only a
  // repaint. m_model must therefore stay in place as long as the pane can paint.
  m_hist->m_nHist = m_model.hist.data();
  m_hist->m_pMax = &m_model.highest;
  auto* modes = new QHBoxLayout;
  auto* max = new QRadioButton(Tr("Поиск MAX R-R"), this);
  auto* min = new QRadioButton(Tr("Поиск min R-R"), this);
  max->setChecked(true);
  modes->addWidget(max);
  modes->addWidget(min);
  layout->addLayout(modes);
  connect(max, &QRadioButton::clicked, this, [this] {
    m_model.mode = CorrectRRModel::kMax;
    ShowCurrent();
  });
  connect(min, &QRadioButton::clicked, this, [this] {
    m_model.mode = CorrectRRModel::kMin;
    ShowCurrent();
  });
  m_value = new QLabel(this);
  m_total = new QLabel(this);
  layout->addWidget(m_value);
  layout->addWidget(m_total);
  auto* buttons = new QHBoxLayout;
  m_prev = new QPushButton(this);
  m_next = new QPushButton(this);
  m_pass = new QPushButton(Tr("Пропустить RR"), this);
  m_toArtefact = new QPushButton(this);
  m_delete = new QPushButton(this);
  for (QPushButton* b : {m_prev, m_next, m_pass, m_toArtefact, m_delete}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(m_next, &QPushButton::clicked, this, [this] {
    // Next writes visit marks into the document's beats, so the results lock is taken; it stays
    // held through Step.
    platform::CriticalSectionLock lock(m_doc.Locks().g_csResults);
    Step(m_model.Next(m_doc.m_listQRS));
  });
  connect(m_prev, &QPushButton::clicked, this, [this] { Step(m_model.Previous(m_doc.m_listQRS)); });
  connect(m_pass, &QPushButton::clicked, this, [this] {
    platform::CriticalSectionLock lock(m_doc.Locks().g_csResults);
    Step(m_model.PassAsGood(m_doc.m_listQRS));
  });
  connect(m_toArtefact, &QPushButton::clicked, this, [this] {
    // Takes every visited beat not passed as good, the current one included. ShowCurrent then
    // clears all marks, so passes given as good are forgotten too.
    m_doc.MarkQrsListArtefact(m_model.VisitedNotGood(m_doc.m_listQRS));
    ShowCurrent();
  });
  connect(m_delete, &QPushButton::clicked, this, [this] {
    if (m_model.mode != CorrectRRModel::kMin) return;
    m_doc.DeleteQrsList(m_model.VisitedNotGood(m_doc.m_listQRS));
    ShowCurrent();
  });
}

void CDlgCorrectRR::ShowCurrent() {
  {
    // The inner block releases the lock before Step, which syncs the views.
    platform::CriticalSectionLock lock(m_doc.Locks().g_csResults);
    m_model.Rebuild(m_doc.m_listQRS);
    m_model.Next(m_doc.m_listQRS);
  }
  // Rebuild cleared current, so it holds a value only if Next found a beat.
  Step(m_model.current.has_value());
}

void CDlgCorrectRR::Relabel() {
  const bool max = m_model.mode == CorrectRRModel::kMax;
  m_next->setText(Tr(max ? "Следующий Max" : "Следующий min"));
  m_prev->setText(Tr(max ? "Предыдущий Max" : "Предыдущий min"));
  // With 5 visits and 2 good this is 3, the number of beats the artefact and delete buttons would
  // act on.
  const int pending = m_model.visits - m_model.good;
  m_toArtefact->setText(Tr("%1 R-R в Артефакты").arg(pending));
  m_delete->setText(max ? Tr("Удалить") : Tr("Удалить %1 R-R").arg(pending));
  m_delete->setEnabled(!max);
  m_prev->setEnabled(m_model.visits > 1);
}

void CDlgCorrectRR::Step(bool found) {
  Relabel();
  if (!found || !m_model.current) {
    // The texts and the position stay as they were; the histogram is still repainted because
    // Rebuild may have changed its counts.
    m_hist->update();
    return;
  }
  const bool max = m_model.mode == CorrectRRModel::kMax;
  m_value->setText((max ? Tr("Max R-R = %1") : Tr("min R-R = %1")).arg(m_model.currentValue));
  m_total->setText(m_model.good == 0 ? Tr("Всего RR интервалов %1").arg(m_model.visits)
                                     : Tr("Всего %1, хороших %2").arg(m_model.visits).arg(m_model.good));
  m_hist->m_nMarker = CorrectRRModel::BinOf(m_model.currentValue);
  m_hist->update();
  // The index is checked against the list as it is now, which may be shorter than when the beat
  // was chosen. The position has to be set before SyncViews.
  if (*m_model.current < m_doc.m_listQRS.size()) {
    m_doc.m_nCurPos = m_doc.m_listQRS[*m_model.current].nPos;
    m_doc.SyncViews();
  }
}
