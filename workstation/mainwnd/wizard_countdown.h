#pragma once
// The recorder's idle countdown on the pages of a recorder wizard: on each
// page the texts "Канал связи выключится через " (1014) and "  %d сек."
// (1011), shown while the countdown runs and hidden on every page when it
// reaches 0. The owner's one-second timer calls Tick().

#include <QObject>
#include <QTimer>

#include <utility>
#include <vector>

#include "workstation/recorder/recorder_session.h"

class QLayout;
class QLabel;
class QWidget;

class WizardCountdown : public QObject {
  Q_OBJECT
 public:
  explicit WizardCountdown(LinkCountdown& countdown, QObject* parent = nullptr);
  // Adds the two texts of `page` at the end of its box or form `layout`,
  // hidden.
  void AddTo(QWidget* page, QLayout* layout);
  void Tick();
  void Hide() { Show(false); }
  // The timer (7759, 1 s) that drives the countdown while the wizard runs.
  QTimer& Timer() { return m_timer; }

 private:
  void Show(bool show);
  LinkCountdown& m_countdown;
  std::vector<std::pair<QLabel*, QLabel*>> m_texts;
  QTimer m_timer;
};
