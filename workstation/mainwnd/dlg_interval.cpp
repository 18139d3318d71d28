/*
 * Edits three time intervals over one record and writes them into the document only on OK. Sample
 * positions are turned into seconds from the record's start, and a stored time of 0 stands for a
 * time not set yet. The radio buttons keep m_nSel up to date, which tells accept which interval
 * has to be long enough.
 */
#include "workstation/mainwnd/dlg_interval.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "platform/gui/message_box.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/ui_text.h"

// 300 seconds pass and 299 do not; an end before its begin gives a negative length and is refused
// too.
bool IntervalLongEnough(std::int64_t begin, std::int64_t end) { return end - begin >= kMinIntervalSeconds; }

CDlgInterval::CDlgInterval(CQuorvelDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc) {
  setObjectName("CDlgInterval");
  setWindowTitle(Tr("Задание интервала"));
  auto* grid = new QGridLayout(this);
  const std::int64_t start = doc.m_timeStart, end = doc.m_timeStart + doc.m_nSamples / kSampleRate;
  const std::int64_t cursor = doc.m_timeStart + doc.m_nCurPos / kSampleRate;
  m_nSel = std::clamp(doc.m_nIntervalSel, 0, 2);
  for (int i = 0; i < 3; ++i) {
    const auto s = static_cast<std::size_t>(i);
    m_radio[s] = new QRadioButton(QString::number(i + 1), this);
    m_radio[s]->setChecked(i == m_nSel);
    connect(m_radio[s], &QRadioButton::clicked, this, [this, i] { m_nSel = i; });
    const auto edit = [&](std::int64_t t) {
      auto* e = new QDateTimeEdit(QDateTime::fromSecsSinceEpoch(t), this);
      e->setDisplayFormat("dd.MM.yyyy HH:mm:ss");
      // max keeps the upper limit from falling below the lower one. The editors hold times inside
      // this range, so the +5 minute button stops at the record's end.
      e->setDateTimeRange(QDateTime::fromSecsSinceEpoch(start), QDateTime::fromSecsSinceEpoch(std::max(start, end)));
      return e;
    };
    const std::int64_t b = doc.m_timeIntervalBeg[s] ? doc.m_timeIntervalBeg[s] : start;
    // An unset end falls 5 minutes after the begin but not past the record: in a 600 s record with
    // the begin at 480 s it becomes 600, and OK would refuse that 120 s interval as it stands.
    const std::int64_t e = doc.m_timeIntervalEnd[s] ? doc.m_timeIntervalEnd[s] : std::min(end, b + kMinIntervalSeconds);
    m_begin[s] = edit(b);
    m_end[s] = edit(e);
    auto* atCursor = new QPushButton(Tr("По курсору"), this);
    auto* step = new QPushButton(Tr("+5 мин"), this);
    // The cursor time is copied when the dialog is built and does not follow later moves.
    connect(atCursor, &QPushButton::clicked, this, [this, s, cursor] {
      m_begin[s]->setDateTime(QDateTime::fromSecsSinceEpoch(cursor));
    });
    connect(step, &QPushButton::clicked, this, [this, s] { m_end[s]->setDateTime(m_end[s]->dateTime().addSecs(300)); });
    grid->addWidget(m_radio[s], i, 0);
    grid->addWidget(m_begin[s], i, 1);
    grid->addWidget(atCursor, i, 2);
    grid->addWidget(m_end[s], i, 3);
    grid->addWidget(step, i, 4);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgInterval::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  grid->addWidget(buttons, 3, 0, 1, 5);
}

void CDlgInterval::Select(int i) {
  m_nSel = std::clamp(i, 0, 2);
  // setChecked does not emit clicked, so m_nSel has to be set by hand above.
  m_radio[static_cast<std::size_t>(m_nSel)]->setChecked(true);
}

void CDlgInterval::accept() {
  const auto s = static_cast<std::size_t>(m_nSel);
  const std::int64_t b = m_begin[s]->dateTime().toSecsSinceEpoch(), e = m_end[s]->dateTime().toSecsSinceEpoch();
  if (!IntervalLongEnough(b, e)) {
    platform::gui::ShowMessageBox(TrU8("Заданный интервал меньше 5 минут."), "", platform::gui::MessageButtons::Ok,
                                  platform::gui::MessageIcon::Warning, this);
    return;
  }
  // Only the chosen interval was checked, but all three are stored, so the other two may be
  // shorter than 5 minutes.
  for (std::size_t i = 0; i < 3; ++i) {
    m_doc.m_timeIntervalBeg[i] = m_begin[i]->dateTime().toSecsSinceEpoch();
    m_doc.m_timeIntervalEnd[i] = m_end[i]->dateTime().toSecsSinceEpoch();
  }
  m_doc.m_nIntervalSel = m_nSel;
  QDialog::accept();
}
