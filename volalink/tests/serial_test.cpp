// The serial settings string and the RS-232 transport over a pseudo-terminal
// to the simulated monitor.

#include <gtest/gtest.h>

#include "tools/simmonitor/monitor_server.h"
#include "volalink/device_commands.h"
#include "volalink/interface_rs232.h"
#include "volalink/serial_port.h"

namespace volalink {
namespace {

TEST(SerialSettings, ParsesThePortStrings) {
  const auto com = SerialSettings::Parse(
      "baud=19200 parity=n data=8 stop=1 to=on xon=off odsr=off octs=off  dtr=off rts=on idsr=off");
  ASSERT_TRUE(com);
  EXPECT_EQ(com->baud, 19200);
  EXPECT_FALSE(com->dtr);
  EXPECT_TRUE(com->rts);
  const auto spi = SerialSettings::Parse(
      "baud=19200 parity=n data=8 stop=1 to=on xon=off odsr=off octs=off  dtr=on rts=off idsr=on");
  ASSERT_TRUE(spi);
  EXPECT_TRUE(spi->dtr);
  EXPECT_TRUE(spi->dsrSensitivity);
  for (const char* bad : {"baud=12345", "parity=x", "speed=9600", "dtr=maybe", "baud"})
    EXPECT_FALSE(SerialSettings::Parse(bad)) << bad;
}

TEST(SerialSettings, IntervalTimeoutIsFourCharacterTimes) {
  EXPECT_EQ(IntervalTimeoutMs(19200), 3);
  EXPECT_EQ(IntervalTimeoutMs(9600), 5);
  EXPECT_EQ(IntervalTimeoutMs(115200), 1);
}

TEST(Rs232, TalksToTheMonitorAndSurvivesFaults) {
  simmonitor::MonitorModel model;
  simmonitor::PtyMonitor monitor(model);
  ASSERT_TRUE(monitor.Ok());
  interface_rs232 port(monitor.SlavePath(), "baud=19200 parity=n data=8 stop=1 dtr=off rts=on");
  port.Init(0, {}, 0, 300, 300, nullptr, false, {});
  ASSERT_EQ(port.Connect(true), 0);
  EXPECT_EQ(port.QueryMaxPacketLen(), 1006);
  model.With([](auto&, auto& f) {
    f.drop = 1;
    f.corrupt = 1;
    f.split = 3;
    return 0;
  });
  std::uint8_t reply[64];
  ASSERT_EQ(port.Transact(nullptr, 0, cmd::kGetBattery, reply, sizeof reply), 0);
  EXPECT_EQ(reply[2] | (reply[3] << 8), 2950);
  EXPECT_EQ(port.Stats().retries, 2);

  interface_rs232 missing("/nonexistent/tty", "baud=19200");
  missing.Init(0, {}, 0, 100, 100, nullptr, false, {});
  EXPECT_EQ(missing.Connect(true), tx::kOpenPort);
  EXPECT_NE(missing.LastErrorText().find("ERROR in RS232 when opening COM port. ErrCode = "), std::string::npos);
}

}  // namespace
}  // namespace volalink
