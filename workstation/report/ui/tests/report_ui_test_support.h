#pragma once
// The one QApplication of the report view's tests (offscreen), kept for the
// life of the process.

#include <QApplication>

namespace reporttest {
QApplication& App();
}  // namespace reporttest
