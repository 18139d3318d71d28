// The antenna link over the simulated antenna: opening and its failures,
// idle-time waits, the search with its kind rules, the device list file and
// the link log.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/fileio.h"
#include "recorder_fixtures.h"
#include "workstation/recorder/recorder_commands.h"

using recfix::SimLink;

namespace {

// Each case must end with exactly one prompt message and a closed link. The first has no antenna
// at all; the second has one plugged in, but the link looks for a serial that is not among those
// present.
TEST(Antenna, OpenReportsAMissingOrForeignAntenna) {
  struct Case {
    bool present;
    std::vector<std::string> others;
    std::string antennaSerial;
    const char* message;
  } cases[] = {
      {false, {}, "PLRBT001", "Проблема, брелок - антенна не подкдючен."},
      {true, {"FT000001"}, "OTHER001", "Проблема, наш брелок не найден."},
  };
  for (const Case& c : cases) {
    simrecorder::SimAntenna antenna;
    antenna.SetPresent(c.present);
    antenna.SetOtherSerials(c.others);
    RecordingPrompt prompt;
    CBtAntenna link(antenna, c.antennaSerial, LinkLog(), &prompt);
    EXPECT_FALSE(link.Open(nullptr));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, c.message);
    EXPECT_FALSE(link.IsOpen());
  }
}

TEST(Antenna, OpenConnectsTransparentlyAndCloseDisconnects) {
  SimLink s;
  // A null device opens the antenna alone, without a connection, so it is not transparent yet. The
  // second Open, on the link that is already open, adds the connection.
  ASSERT_TRUE(s.link.Open(nullptr));
  EXPECT_FALSE(s.antenna.Transparent());
  const BtDevice d = s.Device();
  ASSERT_TRUE(s.link.Open(&d));
  EXPECT_TRUE(s.antenna.Transparent());
  EXPECT_TRUE(s.link.Connected());
  s.link.Close();
  EXPECT_FALSE(s.link.IsOpen());
  EXPECT_TRUE(s.prompt.messages.empty());

  // The recorder now stays silent to the connection attempt. The antenna itself is found, yet the
  // failed Open must leave the link closed rather than half open.
  s.recorder.state.inReach = false;
  EXPECT_FALSE(s.link.Open(&d));
  ASSERT_EQ(s.prompt.messages.size(), 1u);
  EXPECT_EQ(s.prompt.messages[0].text, "Проблема, не включен BT на приборе (или прибор далеко)");
  EXPECT_FALSE(s.link.IsOpen());
}

TEST(Antenna, WaitPacketCountsOnlyIdleTime) {
  SimLink s;
  ASSERT_TRUE(s.link.Open(nullptr));
  s.antenna.SetTimeouts(200, 500);
  const std::int64_t t0 = s.antenna.NowMs();
  // With 200-ms reads, 15 empty ones make exactly 3000 ms, which does not yet exceed the budget;
  // the 16th brings 3200 ms and ends the wait.
  EXPECT_EQ(s.link.WaitPacket(3), 0);
  // 3000 ms of idle time exceeded at the 16th empty read.
  EXPECT_EQ(s.antenna.NowMs() - t0, 16 * 200);
  // A budget of 0 still performs one read and gives up when it comes back empty, so the total
  // rises from 16 to 17 reads. Exchanges with budget 0 rely on this.
  EXPECT_EQ(s.link.WaitPacket(0), 0);
  EXPECT_EQ(s.antenna.NowMs() - t0, 17 * 200);
}

TEST(Antenna, SearchKeepsOwnRecordersAndMonitorsOnce) {
  simrecorder::SimAntenna antenna;
  RecordingPrompt prompt;
  std::vector<std::unique_ptr<simrecorder::SimRecorder>> recorders;
  // Two of the six are to be kept. The lower-case vola, the Quorvel without AD and the phone fail
  // the kind rules, and the last entry repeats the first device.
  const char* names[] = {"Quorvel-7 AD", "VOLA-2", "vola-3", "QUORVEL-R1", "Phone", "Quorvel-7 AD"};
  for (int i = 0; i < 6; ++i) {
    auto r = std::make_unique<simrecorder::SimRecorder>();
    r->state.name = names[i];
    // The last one answers the inquiry with the first one's address.
    r->state.address = {1, 2, 3, 4, 5, static_cast<std::uint8_t>(i == 5 ? 0 : i)};
    // The antenna gets a plain pointer while the vector owns the recorder; holding it by
    // unique_ptr keeps the address fixed when the vector grows.
    antenna.AddRecorder(r.get());
    recorders.push_back(std::move(r));
  }
  // A name answer whose length byte says 100 keeps 64 bytes.
  recorders[1]->state.name = "VOLA" + std::string(96, 'x');
  CBtAntenna link(antenna, "PLRBT001", LinkLog(), &prompt);
  CBtDeviceList list;
  std::vector<std::string> status;
  ASSERT_TRUE(link.SearchDevices(list, {.status = [&](const std::string& t) { status.push_back(t); }, .deviceAdded = {}}));
  ASSERT_EQ(list.m_devices.size(), 2u);
  EXPECT_EQ(list.m_devices[0].Name(), "Quorvel-7 AD");
  EXPECT_EQ(list.m_devices[1].RawName(), "VOLA" + std::string(60, 'x'));
  EXPECT_TRUE(list.Changed());
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(status.front(), "Поиск займет около 20 секунд");
  EXPECT_EQ(status.back(), "Найден : VOLA" + std::string(60, 'x'));
  // A second search adds nothing.
  ASSERT_TRUE(link.SearchDevices(list));
  EXPECT_EQ(list.m_devices.size(), 2u);
}

// The rows fix how names are matched: the recorder prefix and AD are found in either case, VOLA
// only in capitals, and a prefix that is not at the start (ADQUO) does not count. An own recorder
// without AD is recognised but not kept by the search.
TEST(DeviceList, KindsByName) {
  struct Case {
    const char* name;
    bool own, vola, module, kept;
  } cases[] = {
      {"quoRvel-7 AD", true, false, true, true},  {"QUORVEL-R2", true, false, false, false},
      {"VOLA-1", false, true, false, true},       {"vola-1", false, false, false, false},
      {"ADQUO", false, false, false, false},      {"Quorvel-9 ad", true, false, true, true},
  };
  for (const Case& c : cases) {
    BtDevice d;
    d.SetRawName(c.name);
    EXPECT_EQ(IsOwnRecorder(d), c.own) << c.name;
    EXPECT_EQ(IsVolaMonitor(d), c.vola) << c.name;
    EXPECT_EQ(HasBpModule(d), c.module) << c.name;
    EXPECT_EQ(KeepFoundDevice(c.name), c.kept) << c.name;
  }
}

TEST(DeviceList, ChoiceAfterRemovals) {
  CBtDeviceList list;
  for (const char* n : {"QUO-1", "VOLA-2", "QUO-3"}) {
    BtDevice d;
    d.SetRawName(n);
    list.Add(d);
  }
  // The returned index is the next choice: removing the last of three moves it back to 1, removing
  // the first of two leaves it at 0, and emptying the list gives -1.
  EXPECT_EQ(RemoveDevice(list, 2), 1);
  EXPECT_EQ(DeviceChoiceText(list, 1), "Выбор :   VOLA-2");
  EXPECT_TRUE(HintsFor(list.m_devices[1]).showChannelHint);
  EXPECT_FALSE(HintsFor(list.m_devices[0]).showChannelHint);
  EXPECT_EQ(RemoveDevice(list, 0), 0);
  EXPECT_EQ(RemoveDevice(list, 0), -1);
  EXPECT_TRUE(list.m_devices.empty());
  EXPECT_EQ(DeviceChoiceText(list, -1), "Нет приборов.");
}

// Save depends on two things, a successful earlier Load or a changed list. The steps try neither,
// then a failed load, then a change after that failed load.
TEST(DeviceList, FileIsWrittenOnlyWhenLoadedOrChanged) {
  recfix::TempFolder dir;
  const auto file = dir.Path() / kDevNamesFile;
  CBtDeviceList list;
  DeviceListFile names(dir.Path());
  // Missing file, nothing changed: nothing written.
  EXPECT_FALSE(names.Load(list));
  EXPECT_FALSE(names.Save(list));
  EXPECT_FALSE(std::filesystem::exists(file));
  // A damaged file is kept as it is until the list changes.
  ASSERT_TRUE(platform::WriteFileAtomic(file, std::vector<std::uint8_t>{3, 0, 1}));
  EXPECT_FALSE(names.Load(list));
  EXPECT_FALSE(names.Save(list));
  EXPECT_EQ(platform::ReadFileBytes(file)->size(), 3u);
  BtDevice d;
  d.SetRawName("QUO1");
  EXPECT_TRUE(list.Add(d));
  // Adding an equal device again is refused and returns false, so the file written next holds one
  // entry.
  EXPECT_FALSE(list.Add(d));
  EXPECT_TRUE(names.Save(list));
  CBtDeviceList back;
  EXPECT_TRUE(DeviceListFile(dir.Path()).Load(back));
  ASSERT_EQ(back.m_devices.size(), 1u);
  EXPECT_TRUE(DeviceEntryEqual(back.m_devices[0], d));

  // 65535 devices and more take the 0xFFFF escape of the count.
  CBtDeviceList big;
  // Resizing goes round the duplicate check of Add, which would refuse these identical default
  // entries.
  big.m_devices.resize(65536);
  const std::vector<std::uint8_t> bytes = big.Store();
  // The count takes 6 bytes here, the two FF bytes and four more, followed by 70 bytes for each
  // device.
  ASSERT_EQ(bytes.size(), 6u + 65536u * 70u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFF);
  // The list still held one device from the earlier load; ending at 65536 and not 65537 shows that
  // Load replaces the contents.
  ASSERT_TRUE(back.Load(bytes));
  EXPECT_EQ(back.m_devices.size(), 65536u);
}

TEST(LinkLog, DrainedBytesAreHexAndNothingOfAPatient) {
  recfix::TempFolder dir;
  SimLink s;
  CBtAntenna link(s.antenna, "PLRBT001", LinkLog(dir.Path() / kLinkLogFile), &s.prompt);
  const BtDevice d = s.Device();
  s.recorder.state.patientArea.fill(0);
  std::memcpy(s.recorder.state.patientArea.data(), "PETROV", 6);
  // The reply is held back 3000 ms while the exchange below gives up after one empty read, so the
  // patient data arrives with nobody waiting for it.
  s.recorder.faults.lateReplyMs[RecCmd::GetPatient] = 3000;
  ASSERT_TRUE(link.Open(&d));
  // The late reply to command 8 is still pending when the link drains it.
  EXPECT_FALSE(Exchange(link, RecCmd::GetPatient, {}, {.budget = 0, .tries = 1}));
  // Waiting 4 s, longer than the delay, makes sure the reply has come in before the drain;
  // otherwise there would be nothing to discard and log.
  s.antenna.SleepMs(4000);
  link.DrainInput();
  link.Close();
  std::ifstream in(dir.Path() / kLinkLogFile);
  std::stringstream text;
  text << in.rdbuf();
  const std::string log = text.str();
  EXPECT_NE(log.find(" -> connected"), std::string::npos);
  // The name is looked for both as text and in the spaced hex form that HexBytes produces, so
  // neither way of logging the drained reply would pass. The drain itself must still be noted.
  EXPECT_EQ(log.find("PETROV"), std::string::npos);
  EXPECT_EQ(log.find("50 45 54"), std::string::npos);  // "PET" as hex
  EXPECT_NE(log.find("bytes drained"), std::string::npos);
  EXPECT_EQ(HexBytes(std::vector<std::uint8_t>{0x02, 0x00, 0xAB}), "02 00 AB");
}

}  // namespace
