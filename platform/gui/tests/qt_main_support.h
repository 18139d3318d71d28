#pragma once
// The one QApplication of a test executable, created on first use (each
// test file is its own executable linked with gtest_main). Tests run with
// QT_QPA_PLATFORM=offscreen; the support file sets it when it is not set.

#include <QApplication>

namespace platform::gui::testing {

QApplication& App();

}  // namespace platform::gui::testing
