/*
 * Puts the program's questions to the user through Qt: message boxes, the wait cursor, the file
 * dialog and two dialogs built in code. Each of those two lives on the stack, runs in exec() and
 * has its values read before it is destroyed. The record's span, the report text and the jump to a
 * moment come through callbacks kept in members, and one that is not set is skipped. The sequence
 * dialog also uses this class's own MessageBox and wait cursor pair.
 */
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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/gui/message_box.h"

namespace gui = platform::gui;

// The enums are converted by number in both directions, so the buttons, icons and results must
// keep the same values as their platform::gui counterparts.
MsgResult QtUserPrompt::MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons,
                                   MsgIcon icon) {
  // Texts are looked up in the interface language's translation.
  const gui::MessageResult r =
      gui::ShowMessageBox(TrU8(text), TrU8(caption), static_cast<gui::MessageButtons>(buttons), static_cast<gui::MessageIcon>(icon),
                          m_parent);
  return static_cast<MsgResult>(r);
}

void QtUserPrompt::BeginWaitCursor() {
  // Calls may be nested. Qt keeps override cursors on a stack, so only the outermost call sets
  // one: after Begin, Begin, End the wait cursor is still shown, and the second End removes it.
  if (m_waitDepth++ == 0) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtUserPrompt::EndWaitCursor() {
  // A surplus call does nothing, so it cannot take away an override cursor set elsewhere.
  if (m_waitDepth > 0 && --m_waitDepth == 0) QApplication::restoreOverrideCursor();
}

std::optional<std::filesystem::path> QtUserPrompt::ChooseSaveFile() {
  // The dialog asks before an existing file is replaced.
  const QString name = QFileDialog::getSaveFileName(m_parent);
  // An empty name means that the dialog was cancelled.
  if (name.isEmpty()) return std::nullopt;
  return std::filesystem::path(name.toStdString());
}

std::string GoToTimeText(std::int64_t moment, const DateSpan& span) {
  // A moment outside the span moves to its nearer end: with 1000 to 5000, 7000 becomes 5000. The
  // inner max gives std::clamp a valid upper bound even if the span's end lies before its start.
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
    // Without the blockers setDate would emit dateChanged and run this lambda again while the time
    // picker still holds the old time.
    const QSignalBlocker b1(date), b2(time);
    date->setDate(dt.date());
    time->setTime(dt.time());
  };
  show(span.current);
  // A change of either picker: the moment is clamped to the record and shown again.
  const auto changed = [&] { show(QDateTime(date->date(), time->time()).toSecsSinceEpoch()); };
  // The lambdas refer to local variables of this function. That holds because exec() returns only
  // after the dialog has closed.
  QObject::connect(date, &QDateEdit::dateChanged, &dlg, changed);
  QObject::connect(time, &QTimeEdit::timeChanged, &dlg, changed);
  form->addRow(Tr("Дата"), date);
  form->addRow(Tr("Время"), time);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  form->addRow(buttons);
  // The zero timer fires once exec() runs its event loop, so the hook gets the dialog while it is
  // open.
  if (m_dialogHook) QTimer::singleShot(0, &dlg, [this, &dlg] { m_dialogHook(&dlg); });
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return GoToTimeText(QDateTime(date->date(), time->time()).toSecsSinceEpoch(), span);
}

// Searches can be started any number of times while the dialog is open. The result is the
// parameters of the last accepted start, or the ones passed in when there was none; values typed
// without a start are lost. However the dialog is closed, a value is returned, never nullopt.
std::optional<TimeSeqParams> QtUserPrompt::RunTimeSeqDialog(
    const TimeSeqParams& params, const std::function<void(TimeSeqSearch, const TimeSeqParams&)>& start) {
  QDialog dlg(m_parent);
  dlg.setObjectName("CDlgTimeSeq");
  dlg.setWindowTitle(Tr("Анализ временных последовательностей"));
  auto* layout = new QHBoxLayout(&dlg);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  // The stored R-R lengthening threshold is shown as the sensitivity
  // 1000 - threshold.
  struct Field {
    QLineEdit* edit;
    int lo, hi, def;
  };
  // Adds a labelled input line and returns it with its limits and default, which `read` and the
  // default buttons use later. The line itself belongs to the dialog.
  const auto field = [&](QFormLayout* form, const char* id, const QString& label, int value, int lo, int hi, int def) {
    auto* e = new QLineEdit(QString::number(value), &dlg);
    e->setObjectName(id);
    form->addRow(label, e);
    return Field{e, lo, hi, def};
  };
  auto* para = new QGroupBox(Tr("Парасистолия"), &dlg);
  auto* paraForm = new QFormLayout(para);
  const Field ciVar = field(paraForm, "ciVar", Tr("Порог дисперсии СI (мс*мс)"), params.nCIVarThreshold, 1000, 20000, 6000);
  const Field tol = field(paraForm, "ieiTol", Tr("Порог равенства пары IEI (мс)"), params.nIEIPairTol, 40, 200, 100);
  const Field minIei = field(paraForm, "minIEI", Tr("Минимальное количество IEI"), params.nMinIEI, 3, 16, 4);
  auto* startPara = new QPushButton(Tr("Старт поиск"), &dlg);
  startPara->setObjectName("startParasystole");
  startPara->setDefault(true);
  auto* defPara = new QPushButton(Tr("По умолчанию"), &dlg);
  defPara->setObjectName("defaultParasystole");
  paraForm->addRow(startPara, defPara);
  left->addWidget(para);
  auto* jumps = new QGroupBox(Tr("coup de main R-R (СА, АВ блок и др.)"), &dlg);
  auto* jumpForm = new QFormLayout(jumps);
  // A stored threshold of 450 is shown as 550, and `run` turns it back with the same subtraction.
  // The limits and the default are on the shown scale, so a higher sensitivity means a lower
  // threshold.
  const Field jump = field(jumpForm, "rrJump", Tr("Чувствительность алгоритма (300 - 700)"), 1000 - params.nRRJumpSens,
                           300, 700, 500);
  jumpForm->addRow(new QLabel(Tr("(i)   Больше чувствительность - меньше достоверность."), &dlg));
  auto* startJump = new QPushButton(Tr("Старт поиск"), &dlg);
  startJump->setObjectName("startJumps");
  auto* defJump = new QPushButton(Tr("По умолчанию"), &dlg);
  defJump->setObjectName("defaultJumps");
  jumpForm->addRow(startJump, defJump);
  left->addWidget(jumps);
  auto* status = new QLabel(&dlg);
  status->setObjectName("status");
  left->addWidget(status);
  auto* right = new QVBoxLayout;
  layout->addLayout(right);
  auto* report = new QTextEdit(&dlg);
  report->setObjectName("report");
  report->setMinimumWidth(520);
  right->addWidget(report);
  auto* go = new QPushButton(Tr("Переход к выделеному"), &dlg);
  go->setObjectName("goToSelected");
  auto* exit = new QPushButton(Tr("Выход"), &dlg);
  auto* row = new QHBoxLayout;
  row->addWidget(go);
  row->addWidget(exit);
  right->addLayout(row);

  TimeSeqParams current = params;
  // Reads the fields of a group; false (with the range message, the focus
  // on the field) when one is not a number in its range.
  const auto read = [&](std::initializer_list<const Field*> fields) {
    for (const Field* f : fields) {
      bool ok = false;
      const int v = f->edit->text().trimmed().toInt(&ok);
      // Both limits are allowed: the pair tolerance takes 40 and 200 but not 39. Empty text is
      // refused too, as toInt then leaves `ok` false. The check stops at the first bad field.
      if (!ok || v < f->lo || v > f->hi) {
        MessageBox(QString("Введите целое число от %1 до %2.").arg(f->lo).arg(f->hi).toStdString(), kCaptionProblem,
                   MsgButtons::Ok, MsgIcon::Warning);
        f->edit->setFocus();
        f->edit->selectAll();
        return false;
      }
    }
    return true;
  };
  const auto showReport = [&] {
    report->clear();
    if (m_timeSeqReport) report->setPlainText(QString::fromStdString(m_timeSeqReport()));
    report->moveCursor(QTextCursor::Start);
  };
  const auto run = [&](TimeSeqSearch search) {
    if (search == TimeSeqSearch::Parasystole) {
      // Only the group of the chosen search is read, so a bad value in the other group does not
      // block it. `current` changes after the whole group has passed, which keeps a refused start
      // from leaving half of its values behind.
      if (!read({&ciVar, &tol, &minIei})) return;
      current.nCIVarThreshold = ciVar.edit->text().trimmed().toInt();
      current.nIEIPairTol = tol.edit->text().trimmed().toInt();
      current.nMinIEI = minIei.edit->text().trimmed().toInt();
    } else {
      if (!read({&jump})) return;
      current.nRRJumpSens = 1000 - jump.edit->text().trimmed().toInt();
    }
    report->clear();
    BeginWaitCursor();
    // The search has to be finished when this call returns, because the status and the report are
    // brought up to date right after it.
    if (start) start(search, current);
    EndWaitCursor();
    status->setText(search == TimeSeqSearch::Parasystole ? "Поиск парасистолии выполнен."
                                                        : "Поиск удлинений R-R выполнен.");
    showReport();
  };
  QObject::connect(startPara, &QPushButton::clicked, &dlg, [&] { run(TimeSeqSearch::Parasystole); });
  QObject::connect(startJump, &QPushButton::clicked, &dlg, [&] { run(TimeSeqSearch::RRJumps); });
  QObject::connect(defPara, &QPushButton::clicked, &dlg, [&] {
    // Only the shown texts are reset; `current` takes them at the next start.
    for (const Field* f : {&ciVar, &tol, &minIei}) f->edit->setText(QString::number(f->def));
  });
  QObject::connect(defJump, &QPushButton::clicked, &dlg, [&] { jump.edit->setText(QString::number(jump.def)); });
  QObject::connect(go, &QPushButton::clicked, &dlg, [&] {
    const QString sel = report->textCursor().selectedText();
    // The callback gets a selection of 8 to 63 characters only. If it returns true the dialog
    // closes; otherwise it stays open with the focus on the report for another selection.
    if (sel.size() >= 8 && sel.size() <= 63 && m_timeSeqGoTo && m_timeSeqGoTo(sel.toStdString())) {
      dlg.accept();
      return;
    }
    report->setFocus();
  });
  QObject::connect(exit, &QPushButton::clicked, &dlg, &QDialog::accept);
  // Whatever report the callback already has is shown before any search is started here.
  showReport();
  startPara->setFocus();
  if (m_dialogHook) QTimer::singleShot(0, &dlg, [this, &dlg] { m_dialogHook(&dlg); });
  dlg.exec();
  return current;
}
