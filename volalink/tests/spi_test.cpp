// The SPI transport against a monitor simulated on the modem lines.

#include <gtest/gtest.h>

#include "tools/simmonitor/monitor_model.h"
#include "tools/simmonitor/spi_device.h"
#include "volalink/device_commands.h"
#include "volalink/device_packet.h"
#include "volalink/interface_spi.h"

namespace volalink {
namespace {

struct SpiLink {
  simmonitor::MonitorModel model;
  simmonitor::SpiMonitorDevice device{model};
  interface_spi spi{&device};
  SpiLink() {
    spi.Init(0, {}, 0, 60, 60, nullptr, false, {});
    EXPECT_EQ(spi.Connect(true), 0);
  }
};

TEST(Spi, TransactsShortPacketsBitByBit) {
  SpiLink link;
  std::uint8_t reply[64];
  ASSERT_EQ(link.spi.Transact(nullptr, 0, cmd::kGetBattery, reply, sizeof reply), 0);
  EXPECT_EQ(reply[1], reply::kBattery);
  EXPECT_EQ(reply[2] | (reply[3] << 8), 2950);
  // The negotiation and a payload both ways.
  EXPECT_EQ(link.spi.QueryMaxPacketLen(), 1006);
  const Bytes names = EncodeText("Test", 100);
  ASSERT_EQ(link.spi.Transact(names.data(), int(names.size()), cmd::kSetPatientNames, reply, sizeof reply), 0);
  ASSERT_EQ(link.spi.Transact(nullptr, 0, cmd::kGetPatientNames, reply, sizeof reply), 0);
  EXPECT_EQ(DecodeText(std::span<const std::uint8_t>(reply + 2, reply[0] - 1u)), "Test");
}

TEST(Spi, LongFormPacketsAreNotSent) {
  SpiLink link;
  link.spi.QueryMaxPacketLen();
  const Bytes big(300, 1);
  const std::size_t before = link.device.Received().size();
  std::uint8_t reply[64];
  EXPECT_NE(link.spi.Transact(big.data(), int(big.size()), cmd::kWritePatientCard, reply, sizeof reply), 0);
  // Only the ready handshakes and the reads were clocked, no packet byte.
  for (std::size_t i = before; i < link.device.Received().size(); ++i)
    EXPECT_NE(link.device.Received()[i], PACKET_START_BYTE_LONG);
  EXPECT_FALSE(link.model.With([](auto& s, auto&) { return s.cardWritten; }));
}

TEST(Spi, NotReadyAndBadEchoFail) {
  {
    SpiLink link;
    link.device.SetReady(false);
    const std::uint8_t packet[20] = {};
    EXPECT_EQ(link.spi.Send(packet, 20), tx::kSendTimeout);
    int got = 0;
    std::uint8_t buffer[64];
    EXPECT_EQ(link.spi.Receive(buffer, sizeof buffer, &got), tx::kReceiveTimeout);
  }
  {
    SpiLink link;
    link.device.SetBadEcho(true);
    std::uint8_t packet[32];
    const std::size_t n = BuildDevicePacket(cmd::kGetBattery, {}, packet);
    EXPECT_EQ(link.spi.Send(packet, int(n)), tx::kSpiWriteFault);
  }
}

TEST(Spi, ReplyLargerThanTheBufferIsRefused) {
  SpiLink link;
  std::uint8_t packet[32];
  const std::size_t n = BuildDevicePacket(cmd::kGetDeviceParameters, {}, packet);
  ASSERT_EQ(link.spi.Send(packet, int(n)), 0);
  int got = 0;
  std::uint8_t small[20];  // preamble, sync, start, length leave room for 4
  EXPECT_EQ(link.spi.Receive(small, sizeof small, &got), tx::kSpiBufferTooSmall);
}

}  // namespace
}  // namespace volalink
