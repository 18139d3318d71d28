// Starting the workstation with "/p" and a record prints the record's
// report and ends: on a machine without a printer into a PDF beside the
// record.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "report_ui_test_support.h"
#include "tools/viewshot/analysed_record.h"
#include "workstation/mainwnd/quorvel_app.h"
#include "workstation/report/ui/view_report.h"
#include "workstation/views/view_registry.h"

namespace {

using reporttest::PdfText;

TEST(PrintStart, SlashPPrintsTheRecordsReportAndEnds) {
  reporttest::App();
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed: /p would print on paper";
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  setenv("VELMORA_PROFILE", dir.filePath("profile.ini").toUtf8().constData(), 1);
  setenv("VELMORA_HOME", dir.path().toUtf8().constData(), 1);

  AnalysedRecordOptions o;
  o.synth.minutes = 10;
  o.synth.seed = 3;
  AnalysedRecord record(o);
  ASSERT_TRUE(record.Doc().OnSaveDocument(record.Path()));  // the analysis beside the record
  const std::filesystem::path pdf = std::filesystem::path(record.Path()).replace_extension("pdf");
  ASSERT_FALSE(std::filesystem::exists(pdf));

  ViewRegistry registry;
  RegisterAnalysisViews(registry);
  RegisterReportViews(registry);
  CQuorvelApp::Options options;
  options.show = false;
  options.slotFolder = dir.filePath("slots").toStdString();
  CQuorvelApp app(registry, options);
  EXPECT_FALSE(app.InitInstance({"/p", record.Path().string()}));
  EXPECT_EQ(app.StartExitCode(), 0);  // a print start that printed ends the program with success

  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = PdfText(pdf.string());
  EXPECT_NE(text.find("СУТОЧНОГО МОНИТОРИРОВАНИЯ"), std::string::npos);
  EXPECT_NE(text.find("Строница 2"), std::string::npos);
  unsetenv("VELMORA_PROFILE");
  unsetenv("VELMORA_HOME");
}

}  // namespace
