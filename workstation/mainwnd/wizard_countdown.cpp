/*
 * Drives the borrowed LinkCountdown from a one-second timer that starts in the constructor.
 * AddTo() gives a page its hidden pair of labels, and Tick() then shows, refreshes or hides the
 * pairs of the registered pages together.
 */
#include "workstation/mainwnd/wizard_countdown.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>

#include "workstation/mainwnd/ui_text.h"

WizardCountdown::WizardCountdown(LinkCountdown& countdown, QObject* parent) : QObject(parent), m_countdown(countdown) {
  m_timer.setInterval(1000);
  connect(&m_timer, &QTimer::timeout, this, &WizardCountdown::Tick);
  m_timer.start();
}

void WizardCountdown::AddTo(QWidget* page, QLayout* layout) {
  auto* label = new QLabel(Tr("Канал связи выключится через "), page);
  label->setObjectName("1014");
  auto* seconds = new QLabel(page);
  seconds->setObjectName("1011");
  auto* h = new QHBoxLayout;
  h->addStretch();
  h->addWidget(label);
  h->addWidget(seconds);
  if (auto* box = qobject_cast<QBoxLayout*>(layout))
    box->addLayout(h);
  else if (auto* form = qobject_cast<QFormLayout*>(layout))
    form->addRow(h);
  label->hide();
  seconds->hide();
  m_texts.emplace_back(label, seconds);
}

void WizardCountdown::Tick() {
  // Read before Tick() changes the countdown: the tick that ends it has show false but was true,
  // so Show(false) still runs once and hides the labels. Later idle ticks touch nothing.
  const bool was = m_countdown.Seconds() > 0;
  const bool show = m_countdown.Tick();
  if (show || was) Show(show);
}

void WizardCountdown::Show(bool show) {
  const QString text = QString::fromStdString(m_countdown.Text());
  for (auto& [label, seconds] : m_texts) {
    label->setVisible(show);
    seconds->setVisible(show);
    if (show) seconds->setText(text);
  }
}
