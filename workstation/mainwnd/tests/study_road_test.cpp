// The whole road of a study on the simulated recorder, in one test: the
// new-study wizard programs and starts the recorder, the recorder records
// a generated ECG, the read-study wizard stops it and reads its memory into
// a new record, the record opens and is calculated, and its beats are the
// generator's.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "tools/ecgsynth/synth_model.h"
#include "tools/simrecorder/sim_demo.h"
#include "tools/truthfile/analysis_lists.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/analysis/detect_qrs.h"
#include "workstation/mainwnd/frame_dialogs.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/new_study_wizard.h"
#include "workstation/mainwnd/read_study_wizard.h"
#include "workstation/mainwnd/recorder_link.h"
#include "workstation/mainwnd/tests/frame_fixture.h"

namespace fs = std::filesystem;
using namespace mainwnd_test;

namespace {

TEST(StudyRoad, NewStudyMonitoringReadAndTheGeneratorsBeats) {
  Sandbox box;
  SimRecorderApp sim(box);
  CMainFrame& f = sim.Frame();
  simrecorder::SimRecorder& recorder = sim.Recorder();
  recorder.state.bits = 1;  // read and cleared after the last study
  recorder.state.ecgImage.clear();
  f.m_strFolderWrite = box.Path() / "new";
  fs::create_directories(f.m_strFolderWrite);

  // 1. The new study.
  bool started = false;
  f.Dialogs().wizardHook = [&](QDialog* dlg) {
    auto* w = qobject_cast<NewStudyWizard*>(dlg);
    ASSERT_NE(w, nullptr);
    QTimer::singleShot(0, w, [&, w] {
      w->next();
      QWizardPage* page = w->currentPage();
      QTest::mouseClick(page->findChild<QPushButton*>("1003"), Qt::LeftButton);
      ASSERT_TRUE(page->isComplete());
      page->findChild<QLineEdit*>("1135")->setText("Орлова Е.");
      page->findChild<QSpinBox*>("1091")->setValue(168);
      page->findChild<QSpinBox*>("1092")->setValue(61);
      w->next();
      ASSERT_EQ(w->currentId(), NewStudyWizard::kBpParams);
      w->next();
      ASSERT_EQ(w->currentId(), NewStudyWizard::kStart);
      page = w->currentPage();
      page->findChild<QRadioButton*>("1052")->setChecked(true);
      QTest::mouseClick(page->findChild<QPushButton*>("1001"), Qt::LeftButton);
      started = w->Started();
      w->accept();
    });
  };
  f.Router().FindAction(33942)->trigger();
  ASSERT_TRUE(started);
  ASSERT_EQ(recorder.state.bits, 4);

  // 2. The monitoring: six minutes of generated ECG, from the clock the
  // wizard set.
  ecgsynth::Options options;
  options.minutes = 6;
  options.seed = 11;
  const ecgsynth::Schedule schedule = ecgsynth::MakeSchedule(options);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(schedule.frames) * 3);
  ecgsynth::Renderer(schedule, options).Render(samples);
  simrecorder::SimulateMonitoring(recorder, std::move(samples));

  // 3. The read.
  bool opened = false;
  QString stateText;
  f.Dialogs().wizardHook = [&](QDialog* dlg) {
    auto* w = qobject_cast<ReadStudyWizard*>(dlg);
    ASSERT_NE(w, nullptr);
    w->Controller().minFreeMb = 0;
    QTimer::singleShot(0, w, [&, w] {
      w->next();
      w->OnDeviceInfo();
      w->next();
      ASSERT_EQ(w->currentId(), ReadStudyWizard::kPatient);
      w->OnStopMonitoring();
      ASSERT_TRUE(w->currentPage()->isComplete());
      w->next();
      w->findChild<QLineEdit*>()->setText("Орлова Е.");
      w->OnReadEcg();
      WaitUntil([&] { return !w->Controller().Running() && w->StateText().contains(QString::fromUtf8("Запись")); },
                60000);
      opened = w->RecordOpened();
      stateText = w->StateText();
      w->reject();
    });
  };
  f.Router().FindAction(33943)->trigger();
  ASSERT_TRUE(opened) << stateText.toStdString();
  EXPECT_TRUE(sim.Asked().empty()) << sim.Asked().front();

  // 4. The record is calculated; its beats are the generator's.
  CQuorvelDoc& doc = f.Document();
  ASSERT_TRUE(WaitUntil([&] { return Calculated(f); }, 120000));
  EXPECT_NE(doc.PathName().filename().string().find("_Орлова.kx7"), std::string::npos);
  EXPECT_GE(doc.m_nSamples, schedule.frames - 28);

  const std::optional<truthfile::Truth> truth = truthfile::ParseTruth(ecgsynth::FormatTruth(schedule));
  ASSERT_TRUE(truth);
  std::vector<truthfile::Beat> beats = truth->beats;
  std::stable_sort(beats.begin(), beats.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
  std::vector<truthfile::DetectedBeat> found;
  // Stored positions run the detector's fixed delay behind the complex;
  // the first record is the record's start, no beat.
  for (std::size_t k = 1; k < doc.m_listQRS.size(); ++k)
    found.push_back({doc.m_listQRS[k].nPos - CDetectQRS::kFiducialDelay, doc.m_listQRS[k].nClass});
  const truthfile::ScoredStretch stretch(*truth);
  const std::vector<long> match = truthfile::MatchBeats(beats, found);
  std::vector<char> used(found.size(), 0);
  long tp = 0, fn = 0, fp = 0, ventricular = 0, ventricularFound = 0;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    if (match[i] >= 0) used[static_cast<std::size_t>(match[i])] = 1;
    if (!stretch.Scored(beats[i].pos)) continue;
    if (match[i] < 0) {
      ++fn;
      continue;
    }
    ++tp;
    if (beats[i].cls == ecgsynth::kClassVentricular) {
      ++ventricular;
      const int cls = found[static_cast<std::size_t>(match[i])].cls;
      ventricularFound += cls == BeatClass::Ventricular || cls == BeatClass::VentricularUnconfirmed;
    }
  }
  for (std::size_t j = 0; j < found.size(); ++j)
    if (!used[j] && stretch.Scored(found[j].pos)) ++fp;
  ASSERT_GT(tp, 300);
  EXPECT_GE(tp * 100, (tp + fn) * 99) << "missed " << fn << " of " << tp + fn;
  EXPECT_GE(tp * 100, (tp + fp) * 99) << "extra " << fp;
  EXPECT_GE(ventricularFound * 10, ventricular * 8) << ventricularFound << " of " << ventricular;
}

}  // namespace
