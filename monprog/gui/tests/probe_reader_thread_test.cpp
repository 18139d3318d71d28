// The live ECG probe window against the simulated monitor: its reader
// thread fills the rings while the timer plots them.

#include <QRadioButton>

#include "monprog/gui/probe_dialog.h"
#include "monprog/gui/tests/windows_fixture.h"

namespace monprog {
namespace {

TEST_F(MonprogWindows, ProbeDrawsTheLiveSignalAndPauses) {
  auto responder = Responder();
  RecordingChart chart;
  FunctionalProbeDialog probe("QEN7 n123", "", nullptr, VOLALINK_LIBRARY, &chart);
  probe.Open();
  EXPECT_TRUE(asked.empty()) << asked[0];
  EXPECT_TRUE(probe.Streaming());
  EXPECT_EQ(probe.SamplingRate(), 128);
  EXPECT_EQ(chart.channels, 3);
  EXPECT_TRUE(probe.GainButton(0, 2)->isChecked());
  EXPECT_EQ(model.With([](auto& s, auto&) { return s.probeRate; }), 128);
  ASSERT_TRUE(QTest::qWaitFor([&] { return chart.points.size() >= 300; }, 8000));
  EXPECT_NE(probe.StatusText().toStdString().find("получен правильно"), std::string::npos);
  // Three channels at their bands, x growing by one sample.
  const auto& p = chart.points;
  EXPECT_EQ(p[0].channel, 0);
  EXPECT_EQ(p[1].channel, 1);
  EXPECT_EQ(p[2].channel, 2);
  EXPECT_NEAR(p[3].x - p[0].x, 1.0 / 86400.0 / 128, 1e-12);
  for (const auto& q : p) EXPECT_TRUE(q.y >= -5 && q.y <= 15);

  // A gain reaches the monitor with the next read.
  QTest::mouseClick(probe.GainButton(1, 3), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto r = model.With([](auto& s, auto&) { return s.lastProbeRequest; });
        return r.size() >= 2 && r[1] == 3;
      },
      3000));

  QTest::mouseClick(probe.PauseButton(), Qt::LeftButton);
  EXPECT_EQ(probe.PauseButton()->text().toStdString(), "Пуск");
  QTest::mouseClick(probe.PauseButton(), Qt::LeftButton);
  EXPECT_EQ(probe.PauseButton()->text().toStdString(), "Пауза");
  EXPECT_EQ(chart.clears, 1);
  probe.accept();
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace monprog
