#include "workstation/mainwnd/qt_user_prompt.h"
#include "platform/oletime.h"
#include "workstation/mainwnd/ui_text.h"

#include <QApplication>
#include <QCursor>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/gui/message_box.h"

namespace gui = platform::gui;

MsgResult QtUserPrompt::MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons,
                                   MsgIcon icon) {
  // Texts are looked up in the interface language's translation.
  const gui::MessageResult r =
      gui::ShowMessageBox(TrU8(text), TrU8(caption), static_cast<gui::MessageButtons>(buttons), static_cast<gui::MessageIcon>(icon),
                          m_parent);
  return static_cast<MsgResult>(r);
}

void QtUserPrompt::BeginWaitCursor() {
  if (m_waitDepth++ == 0) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtUserPrompt::EndWaitCursor() {
  if (m_waitDepth > 0 && --m_waitDepth == 0) QApplication::restoreOverrideCursor();
}

std::optional<std::filesystem::path> QtUserPrompt::ChooseSaveFile() {
  // The dialog asks before an existing file is replaced.
  const QString name = QFileDialog::getSaveFileName(m_parent);
  if (name.isEmpty()) return std::nullopt;
  return std::filesystem::path(name.toStdString());
}

std::string GoToTimeText(std::int64_t moment, const DateSpan& span) {
  return platform::FormatLocalTime(std::clamp(moment, span.start, std::max(span.start, span.end)),
                                   "%d.%m.%y %H:%M:%S");
}

std::optional<std::string> QtUserPrompt::AskDateTime() {
  const DateSpan span = m_span ? m_span() : DateSpan{};
  QDialog dlg(m_parent);
  dlg.setObjectName("CDlgGoToTime");
  dlg.setWindowTitle(Tr("Переход к заданному времени"));
  auto* form = new QFormLayout(&dlg);
  auto* date = new QDateEdit(&dlg);
  date->setObjectName("c2301");
  date->setDisplayFormat("dd.MM.yyyy");
  date->setCalendarPopup(true);
  auto* time = new QTimeEdit(&dlg);
  time->setObjectName("c2302");
  time->setDisplayFormat("HH:mm:ss");
  const auto show = [&](std::int64_t moment) {
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(std::clamp(moment, span.start, std::max(span.start, span.end)));
    const QSignalBlocker b1(date), b2(time);
    date->setDate(dt.date());
    time->setTime(dt.time());
  };
  show(span.current);
  // A change of either picker: the moment is clamped to the record and shown again.
  const auto changed = [&] { show(QDateTime(date->date(), time->time()).toSecsSinceEpoch()); };
  QObject::connect(date, &QDateEdit::dateChanged, &dlg, changed);
  QObject::connect(time, &QTimeEdit::timeChanged, &dlg, changed);
  form->addRow(Tr("Дата"), date);
  form->addRow(Tr("Время"), time);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  form->addRow(buttons);
  if (m_dialogHook) QTimer::singleShot(0, &dlg, [this, &dlg] { m_dialogHook(&dlg); });
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return GoToTimeText(QDateTime(date->date(), time->time()).toSecsSinceEpoch(), span);
}

std::optional<TimeSeqParams> QtUserPrompt::RunTimeSeqDialog(
    const TimeSeqParams& params, const std::function<void(TimeSeqSearch, const TimeSeqParams&)>& start) {
  QDialog dlg(m_parent);
  dlg.setObjectName("CDlgTimeSeq");
  dlg.setWindowTitle(Tr("Анализ временных последовательностей"));
  auto* layout = new QVBoxLayout(&dlg);
  auto* form = new QFormLayout;
  const auto field = [&](const char* id, const QString& label, int value) {
    auto* e = new QLineEdit(QString::number(value), &dlg);
    e->setObjectName(id);
    form->addRow(label, e);
    return e;
  };
  QLineEdit* minIei = field("minIEI", "Парасистолия: эктопических комплексов в серии, не менее", params.nMinIEI);
  QLineEdit* ciVar = field("ciVar", "Дисперсия интервала сцепления, мс², не менее", params.nCIVarThreshold);
  QLineEdit* tol = field("ieiTol", "Допуск кратности межэктопических интервалов, мс", params.nIEIPairTol);
  auto* startPara = new QPushButton(Tr("Старт поиск"), &dlg);
  startPara->setObjectName("startParasystole");
  form->addRow(startPara);
  QLineEdit* jump = field("rrJump", "Удлинение R-R: чувствительность, мс", params.nRRJumpSens);
  auto* startJump = new QPushButton(Tr("Старт поиск"), &dlg);
  startJump->setObjectName("startJumps");
  form->addRow(startJump);
  layout->addLayout(form);
  auto* status = new QLabel(&dlg);
  status->setObjectName("status");
  layout->addWidget(status);
  const auto values = [&] {
    TimeSeqParams p = params;
    p.nMinIEI = minIei->text().toInt();
    p.nCIVarThreshold = ciVar->text().toInt();
    p.nIEIPairTol = tol->text().toInt();
    p.nRRJumpSens = jump->text().toInt();
    return p;
  };
  const auto run = [&](TimeSeqSearch search) {
    BeginWaitCursor();
    if (start) start(search, values());
    EndWaitCursor();
    status->setText(search == TimeSeqSearch::Parasystole ? "Поиск парасистолии выполнен."
                                                        : "Поиск удлинений R-R выполнен.");
  };
  QObject::connect(startPara, &QPushButton::clicked, &dlg, [&] { run(TimeSeqSearch::Parasystole); });
  QObject::connect(startJump, &QPushButton::clicked, &dlg, [&] { run(TimeSeqSearch::RRJumps); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  layout->addWidget(buttons);
  if (m_dialogHook) QTimer::singleShot(0, &dlg, [this, &dlg] { m_dialogHook(&dlg); });
  dlg.exec();
  return values();
}
