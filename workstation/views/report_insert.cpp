/*
 * Climbs the parentWidget chain, starting at the widget itself, to the nearest IReportInsert.
 */
#include "workstation/views/report_insert.h"

#include <QWidget>

IReportInsert* FindReportInsert(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (auto* insert = dynamic_cast<IReportInsert*>(w)) return insert;
  }
  return nullptr;
}
