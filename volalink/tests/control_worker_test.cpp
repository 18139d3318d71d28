// The control object against the simulated monitor: every method's main
// path and error codes, the worker's measurement and link test with the
// event on the host's thread, the archive, and Bluetooth with a simulated
// radio.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/oletime.h"
#include "volalink/all_ax_errors.h"
#include "volalink/device_commands.h"
#include "volalink/file_archive.h"
#include "volalink/interface_bluetooth.h"
#include "volalink/tests/host_fixture.h"
#include "volalink/volalink_methods.h"
#include "volalink/volalink_object.h"

namespace volalink {
namespace {

using testing::CallWithDefaults;

// Drives the control against a simulated monitor whose state and faults the tests set and read
// through Sim. Ordinary commands block and return their code. Measurements and link tests return
// at once, run on the worker and finish with an event, which is only queued until the test's
// thread pumps it in WaitEvent; a test that starts such work must therefore wait before it reads
// results. The Bluetooth tests keep the same monitor model but reach it through a socket pair
// handed out by a simulated radio.
class VolaLinkControl : public testing::MonitorOnCom3 {
 protected:
  void SetUp() override {
    // The base goes first: it names the private profile in the environment and starts the monitor
    // that COM3 leads to, so both are in place before the control exists.
    MonitorOnCom3::SetUp();
    object = std::make_unique<VolaLinkObject>(platform::dispatch::HostServices{host.Poster()});
    // The handler runs inside PumpUntil on the test's thread, which is why the counter needs no
    // lock. The thread check fails if an event is ever raised straight from the worker.
    object->Advise([this](int id) {
      EXPECT_EQ(id, kResultOrError);
      EXPECT_EQ(std::this_thread::get_id(), hostThread);
      ++events;
    });
  }
  void TearDown() override {
    // The control goes while the monitor still runs and the host queue still exists, since its
    // poster holds a pointer to that queue.
    object.reset();
    MonitorOnCom3::TearDown();
  }
  CVolaLink& vl() { return object->Control(); }
  void Open() {
    // 300 ms keeps the tests that meet a silent device short.
    vl().SetTimeouts(300);
    ASSERT_EQ(vl().InitInterface("com3"), 0);
  }
  // The count is the total since SetUp, not the number of new events: a second operation in the
  // same test waits for 2, a third for 3. Waiting for 1 again would return at once with the old
  // event.
  bool WaitEvent(int count = 1) { return host.PumpUntil([&] { return events >= count; }); }
  template <class F>
  auto Sim(F&& f) {
    // The function gets the device's state first and its faults second; what it returns is passed
    // back to the test.
    return model.With(std::forward<F>(f));
  }

  std::unique_ptr<VolaLinkObject> object;
  // Taken while the fixture is constructed, on the same thread that later runs the test body and
  // pumps the queue.
  std::thread::id hostThread = std::this_thread::get_id();
  int events = 0;
};

// Methods that need a connected, idle transport.
const int kGuarded[] = {8, 10, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                        27, 28, 29, 30, 34, 36, 37, 38, 39, 40, 41, 44, 46, 47, 48};

TEST_F(VolaLinkControl, BeforeInitEveryGuardedMethodAnswers257) {
  // The code is 257 from the start, before any call has failed.
  EXPECT_EQ(vl().GetLastErrorCode(), 257);
  EXPECT_EQ(vl().GetLastErrorMessage(), ErrorText(257));
  for (int id : kGuarded) EXPECT_EQ(CallWithDefaults(*object, id), 257) << id;
  // These four also need a connection but stay out of kGuarded, because that list is used again
  // for the busy control, where only 31 and 32 of them are expected to refuse.
  for (int id : {9, 11, 31, 32}) EXPECT_EQ(CallWithDefaults(*object, id), 257) << id;
  EXPECT_EQ(ErrorText(261), "Нельзя прервать операцию, которая не начиналась!");
  // A code without a text of its own gets the general one, whether it lies below the 256 range or
  // above it.
  EXPECT_EQ(ErrorText(18), "Неизвестная ошибка");
  EXPECT_EQ(ErrorText(512), "Неизвестная ошибка");
}

TEST_F(VolaLinkControl, InitInterfaceByNameWithoutRegardToCase) {
  vl().SetTimeouts(300);
  // Near misses of valid names: a port number too high, zero, a leading zero, other kinds of port,
  // and nothing at all. Each gives 256 and leaves no transport behind.
  for (const char* bad : {"COM11", "COM0", "LPT1", "SPI5", "com03", ""}) {
    EXPECT_EQ(vl().InitInterface(bad), 256) << bad;
    EXPECT_EQ(vl().Transport(), nullptr);
  }
  // The name is accepted but opening fails, so the code is 259 rather than 256 and the transport
  // stays, with its error text to read. This expects a host that cannot create IrDA sockets.
  EXPECT_EQ(vl().InitInterface("irda"), 259);
  EXPECT_NE(vl().Transport()->LastErrorText().find("ERROR in IRDA when creating socket. ErrCode = "),
            std::string::npos);
  EXPECT_EQ(vl().InitInterface("com3"), 0);
  EXPECT_EQ(vl().Transport()->MaxPayload(), 1006);
  EXPECT_EQ(vl().CloseInterface(), 0);
  // After a close the control answers as it did before the first InitInterface.
  EXPECT_EQ(vl().CloseInterface(), 257);
}

TEST_F(VolaLinkControl, CommandsRoundTripThroughTheMonitor) {
  Open();
  const double when = platform::ToOleDate({2026, 3, 8, 9, 30, 15});
  EXPECT_EQ(vl().SetCurrentDateTime(when), 0);
  double back = 0;
  EXPECT_EQ(vl().GetCurrentDateTime(&back), 0);
  EXPECT_DOUBLE_EQ(back, when);

  EXPECT_EQ(vl().SetCurrentPatientNames("Сидорова Анна"), 0);
  std::string names;
  EXPECT_EQ(vl().GetCurrentPatientNames(&names), 0);
  EXPECT_EQ(names, "Сидорова Анна");

  EXPECT_EQ(vl().SetCurrentPatientParameters(12, 345, 2, 20000.0, 46000.0), 0);
  std::int32_t id = 0, card = 0;
  std::int16_t sex = 0;
  double birth = 0, first = 0;
  EXPECT_EQ(vl().GetCurrentPatientParameters(&id, &card, &sex, &birth, &first), 0);
  EXPECT_EQ(id, 12);
  EXPECT_EQ(card, 345);
  EXPECT_EQ(sex, 2);
  EXPECT_DOUBLE_EQ(first, 46000.0);

  // SetCurrentMonitoringParameters has no argument for the hours. The length is set beforehand,
  // and the device is checked after both calls.
  EXPECT_EQ(vl().SetMonitoringLength(24), 0);
  EXPECT_EQ(vl().SetCurrentMonitoringParameters(1, 300, 30, 0, 7, 0, 1, 7, 0, 22, 0), 0);
  EXPECT_EQ(Sim([](auto& s, auto&) { return s.monitoringParameters.monitoringHours; }), 24);
  std::int16_t v[11] = {};
  EXPECT_EQ(vl().GetCurrentMonitoringParameters(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                                                &v[9], &v[10]),
            0);
  // 300 was sent as its low byte, 300 - 256 = 44.
  EXPECT_EQ(v[1], 44);
  EXPECT_EQ(v[9], 22);

  std::vector<std::uint8_t> card512(512);
  // The values wrap at 256, which gives a pattern where shifted or swapped bytes show up.
  for (std::size_t i = 0; i < card512.size(); ++i) card512[i] = std::uint8_t(i * 3);
  // The length counts bytes although the pointer is to 16-bit values: 512 bytes, not 512 elements.
  EXPECT_EQ(vl().WritePatientCard(reinterpret_cast<std::int16_t*>(card512.data()), 512), 0);
  // The 0xEE filling shows where writing stopped: byte 100 must still hold it after a read limited
  // to 100 bytes.
  std::vector<std::uint8_t> read(600, 0xEE);
  std::int32_t written = 0;
  EXPECT_EQ(vl().ReadPatientCard(reinterpret_cast<std::int16_t*>(read.data()), 100, &written), 0);
  EXPECT_EQ(written, 100);  // cut to the caller's length
  EXPECT_TRUE(std::equal(read.begin(), read.begin() + 100, card512.begin()));
  EXPECT_EQ(read[100], 0xEE);
  EXPECT_EQ(vl().ClearPatientCard(), 0);
  EXPECT_FALSE(Sim([](auto& s, auto&) { return s.cardWritten; }));

  // Changes one byte in the device so that the read below is seen to bring the device's data and
  // not what the buffer held.
  Sim([](auto& s, auto&) { return s.monitorInfo[27] = 0x08; });
  EXPECT_EQ(vl().ReadMonitorInfo(reinterpret_cast<std::int16_t*>(read.data()), 600, &written), 0);
  // The buffer has room for 600, but the count is what the device sent.
  EXPECT_EQ(written, 64);
  EXPECT_EQ(read[27], 0x08);

  std::int16_t mv = 0, version = 0, software = 0;
  EXPECT_EQ(vl().GetBatteryVoltageMillivolts(&mv), 0);
  EXPECT_EQ(mv, 2950);
  std::string device;
  EXPECT_EQ(vl().GetDeviceParameters(&device, &version, &software), 0);
  EXPECT_EQ(device, "VOLA9 0001");
  EXPECT_EQ(software, 17);
  EXPECT_EQ(vl().SetSerialNumber(4321), 0);
  EXPECT_EQ(Sim([](auto& s, auto&) { return s.serialNumber; }), 4321);

  // The hex text of the last reply, from its type byte on.
  EXPECT_EQ(vl().GetBatteryVoltageMillivolts(&mv), 0);
  // 0x16 is the type byte; 86 0B is the voltage low byte first, 0x0B86 = 2950.
  EXPECT_EQ(vl().GetDeviceAnswerStr(), "16860B");

  // The functional probe: no data before it starts, then numbered parts
  // with the gains asked for passed through.
  EXPECT_EQ(vl().ReadRealtimeECGSignalPart(reinterpret_cast<std::int16_t*>(read.data()), 600, &written, 1, 2, 3, 1), 0);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(vl().StartECGFunctionalProbe(200), 0);
  EXPECT_EQ(Sim([](auto& s, auto&) { return s.probeRate; }), 200);
  for (std::uint32_t packet = 0; packet < 2; ++packet) {
    EXPECT_EQ(vl().ReadRealtimeECGSignalPart(reinterpret_cast<std::int16_t*>(read.data()), 600, &written, 1, 2, 3, 1), 0);
    // Five bytes of header and 16 frames of three samples: 53 bytes.
    ASSERT_EQ(written, 5 + 16 * 3);
    const auto part = ProbeSignalPart::Decode(std::span<const std::uint8_t>(read.data(), std::size_t(written)));
    ASSERT_TRUE(part);
    // Numbers start at 0 and go up by one with each part read; the read made before the probe
    // started used none.
    EXPECT_EQ(part->packetNumber, packet);
  }
  EXPECT_EQ(Sim([](auto& s, auto&) { return s.lastProbeRequest; }), (Bytes{1, 2, 3, 1}));

  // No measurement yet: the pressure curve is empty.
  written = -1;
  // Record 0 is the pressure curve of the last measurement; the device's own records count from 1.
  // The -1 set before shows that the count is really written.
  EXPECT_EQ(vl().GetSignalRecord(0, reinterpret_cast<std::int16_t*>(read.data()), 600, &written), 0);
  EXPECT_EQ(written, 0);

  std::int32_t ms = 0, ls = 0;
  EXPECT_EQ(vl().GetVersion(&ms, &ls), 0);
  EXPECT_EQ(ms, kVersionMS);
}

TEST_F(VolaLinkControl, StoredMeasurementsAndSignalRecordsLongerThanAChunk) {
  Sim([](auto& s, auto&) {
    simmonitor::FillDay(s, 100);
    // Element 1 here is record 2 for the control, because record numbers start at 1.
    s.signalRecords[1] = simmonitor::MakeSignalRecord(100, 3000, 9);  // three chunks
    return 0;
  });
  Open();
  std::int16_t count = 0;
  EXPECT_EQ(vl().GetMeasurementCount(&count), 0);
  EXPECT_EQ(count, 78);
  double date = 0;
  std::int16_t flags = -1, error = -1, sys = 0, dia = 0, pulse = 0;
  EXPECT_EQ(vl().GetMeasurementResults(2, &date, &flags, &error, &sys, &dia, &pulse), 0);
  const auto dt = platform::FromOleDate(date);
  // Stored measurements carry no year, so the control supplies the current one.
  EXPECT_EQ(dt->year, platform::LocalTime(std::time(nullptr)).year);
  EXPECT_EQ(dt->month, 6);
  EXPECT_EQ(dt->minute, 30);
  EXPECT_EQ(dt->second, 0);
  // Cleared first, so that a value written by the failing call would show.
  sys = 0;
  EXPECT_EQ(vl().GetMeasurementResults(999, &date, &flags, &error, &sys, &dia, &pulse), 263);
  EXPECT_EQ(sys, 0);  // left unchanged

  EXPECT_EQ(vl().GetSignalRecordsNum(&count), 0);
  EXPECT_EQ(count, 78);
  std::int32_t length = 0;
  EXPECT_EQ(vl().GetSignalRecordLen(2, &length), 0);
  // 3000 signal bytes plus 18 for the rate, the results and the tail. That is more than the 1006
  // bytes of one payload, so the control has to join several replies.
  ASSERT_EQ(length, 3018);
  std::vector<std::uint8_t> buffer(4000, 0);
  std::int32_t written = 0;
  EXPECT_EQ(vl().GetSignalRecord(2, reinterpret_cast<std::int16_t*>(buffer.data()), 4000, &written), 0);
  ASSERT_EQ(written, 3018);
  const auto expected = simmonitor::MakeSignalRecord(100, 3000, 9);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
  // A shorter buffer takes the start of the record.
  EXPECT_EQ(vl().GetSignalRecord(2, reinterpret_cast<std::int16_t*>(buffer.data()), 1500, &written), 0);
  EXPECT_EQ(written, 1500);
  // An unknown signal record gives 268, while an unknown measurement gives 263.
  EXPECT_EQ(vl().GetSignalRecordLen(99, &length), 268);

  EXPECT_EQ(vl().ClearMonitoringArchive(), 0);
  EXPECT_EQ(vl().GetSignalRecordsNum(&count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(VolaLinkControl, DeviceRefusalsAndSilenceGiveTheirCodes) {
  Open();
  std::string names;
  std::int32_t id, card;
  std::int16_t sex, mv = 0;
  double birth, first;
  // A device that holds no patient yet answers 265, for the names and for the parameters.
  EXPECT_EQ(vl().GetCurrentPatientNames(&names), 265);
  EXPECT_EQ(vl().GetCurrentPatientParameters(&id, &card, &sex, &birth, &first), 265);
  Sim([](auto&, auto& f) {
    // Two kinds of refusal with different codes: a command the device does not know gives 264, one
    // it knows but fails to carry out gives 268.
    f.notSupported.insert(cmd::kGetBattery);
    f.failed.insert(cmd::kWritePatientCard);
    return 0;
  });
  EXPECT_EQ(vl().GetBatteryVoltageMillivolts(&mv), 264);
  EXPECT_EQ(vl().GetLastErrorMessage(), ErrorText(264));
  std::int16_t card512[256] = {};
  EXPECT_EQ(vl().WritePatientCard(card512, 512), 268);
  // The device swallows the next five requests, enough for this command to end without any answer.
  Sim([](auto&, auto& f) { return f.drop = 5; });
  EXPECT_EQ(vl().SetSerialNumber(1), 259);
  // The failed exchange has cleared the text of the earlier replies.
  EXPECT_EQ(vl().GetDeviceAnswerStr(), "");
  std::uint8_t raw[16];
  // Capacity on the way in, bytes received on the way out.
  std::int16_t n = 16;
  EXPECT_EQ(vl().GetRawData(raw, &n), 259);  // nothing comes
  EXPECT_EQ(n, 0);
}

TEST_F(VolaLinkControl, MeasurementRunsOnTheWorkerAndReportsOnTheHostThread) {
  Open();
  EXPECT_EQ(vl().SingleMeasurementStart(250), 0);
  ASSERT_TRUE(WaitEvent());
  // When the event runs, the control is already idle and the results are in place, so a host may
  // read them or start the next operation.
  EXPECT_TRUE(vl().IsReady());
  EXPECT_EQ(vl().GetLastErrorCode(), 0);
  EXPECT_EQ(vl().GetSystolicPressure(), 121);
  EXPECT_EQ(vl().GetDiastolicPressure(), 79);
  EXPECT_EQ(vl().GetPulseRate(), 64);
  const auto start = Sim([](auto& s, auto&) { return s.lastStart; });
  EXPECT_EQ(start.maximumPressure, 250);
  // The short form takes only the maximum pressure and fills in the speed itself; the Ex form
  // below takes the other values from its caller.
  EXPECT_EQ(start.inflateSpeed, 4);
  // The pressure curve is kept without asking the device.
  std::int32_t length = 0;
  // Counted before the curve is read and compared afterwards: an equal count proves that no
  // request went out.
  const std::size_t requests = model.Requests().size();
  EXPECT_EQ(vl().GetSignalRecordLen(0, &length), 0);
  EXPECT_EQ(length, 200);
  std::vector<std::uint8_t> curve(300);
  std::int32_t written = 0;
  EXPECT_EQ(vl().GetSignalRecord(0, reinterpret_cast<std::int16_t*>(curve.data()), 300, &written), 0);
  EXPECT_EQ(written, 200);
  EXPECT_EQ(curve[150], 0x41);
  EXPECT_EQ(model.Requests().size(), requests);

  EXPECT_EQ(vl().SingleMeasurementStartEx(280, 1, 3, 2, 60, 0, 0), 0);
  ASSERT_TRUE(WaitEvent(2));
  const auto ex = Sim([](auto& s, auto&) { return s.lastStart; });
  // The fourth argument is the cuff type and the fifth the minimum pressure.
  EXPECT_EQ(ex.minimumPressure, 60);
  EXPECT_EQ(ex.cuffType, 2);
}

TEST_F(VolaLinkControl, MeasurementEndsWithDeviceStatusOrRefusal) {
  Open();
  // A status reported by the device becomes the last error code unchanged. The start itself still
  // returns 0, because the outcome is known only when the event comes.
  Sim([](auto& s, auto&) { return s.outcome.status = 5; });
  EXPECT_EQ(vl().SingleMeasurementStart(250), 0);
  ASSERT_TRUE(WaitEvent());
  EXPECT_EQ(vl().GetLastErrorCode(), 5);
  EXPECT_EQ(vl().GetSystolicPressure(), 0);

  // Even a refused start command returns 0 here, since the worker sends it; the 264 arrives with
  // the event.
  Sim([](auto&, auto& f) { return f.notSupported.insert(cmd::kMeasurementStart).second; });
  EXPECT_EQ(vl().SingleMeasurementStart(250), 0);
  ASSERT_TRUE(WaitEvent(2));
  EXPECT_EQ(vl().GetLastErrorCode(), 264);
}

TEST_F(VolaLinkControl, BusyControlRefusesAndBreakEndsTheMeasurement) {
  Open();
  Sim([](auto& s, auto& f) {
    // A hundred curve pieces and a 20 ms delay keep the measurement running while every refusal
    // below is checked. With a short curve the control could fall idle halfway.
    s.curvePieces.assign(100, volalink::Bytes(10, 1));
    f.delayMs = 20;
    return 0;
  });
  EXPECT_EQ(vl().SingleMeasurementStart(250), 0);
  EXPECT_FALSE(vl().IsReady());
  for (int id : kGuarded) EXPECT_EQ(CallWithDefaults(*object, id), 260) << id;
  // Method 1 joins the list here: it is refused while busy, though the test before InitInterface
  // does not count it among the methods that need a connection.
  for (int id : {1, 31, 32}) EXPECT_EQ(CallWithDefaults(*object, id), 260) << id;
  EXPECT_EQ(vl().GetDeviceAnswerStr(), "");
  // 0 means only that the break was taken. The measurement ends later, with code 3 and its event.
  EXPECT_EQ(vl().BreakCurrentOperation(), 0);
  ASSERT_TRUE(WaitEvent());
  EXPECT_EQ(vl().GetLastErrorCode(), 3);
  EXPECT_TRUE(Sim([](auto& s, auto&) { return s.breakSeen; }));
  // Idle, the break is the command itself.
  EXPECT_EQ(vl().BreakCurrentOperation(), 0);
}

TEST_F(VolaLinkControl, CloseWhileMeasuringBreaksWaitsAndCloses) {
  Open();
  Sim([](auto& s, auto& f) {
    // Long enough that CloseInterface must break the measurement rather than wait for its natural
    // end.
    s.curvePieces.assign(1000, volalink::Bytes(10, 1));
    f.delayMs = 10;
    return 0;
  });
  EXPECT_EQ(vl().SingleMeasurementStart(250), 0);
  // Gives the worker time to get into the measurement, so that the break meets a device that is
  // already measuring.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(vl().CloseInterface(), 0);
  // CloseInterface returns only after the worker has finished, so these hold without pumping the
  // queue.
  EXPECT_TRUE(vl().IsReady());
  EXPECT_EQ(vl().Transport(), nullptr);
  // The event was queued during the close and still reaches the host afterwards, when there is no
  // transport any more.
  ASSERT_TRUE(WaitEvent());
  EXPECT_TRUE(Sim([](auto& s, auto&) { return s.breakSeen; }));
}

TEST_F(VolaLinkControl, LinkTestCountsLostPackets) {
  Open();
  EXPECT_EQ(vl().TestSequenceStart(), 0);
  ASSERT_TRUE(WaitEvent());
  EXPECT_EQ(vl().GetLastErrorCode(), 0);
  EXPECT_EQ(vl().GetTestSequenceResults(), 0);

  Sim([](auto&, auto& f) { return f.drop = 2; });
  EXPECT_EQ(vl().TestSequenceStart(), 0);
  ASSERT_TRUE(WaitEvent(2));
  // Whole percent, rounded down: 2 lost of 52 packets is 200 / 52 = 3.
  EXPECT_EQ(vl().GetTestSequenceResults(), 200 / 52);
  std::int32_t r[6] = {};
  EXPECT_EQ(vl().GetTestSequenceResultsEx(&r[0], &r[1], &r[2], &r[3], &r[4], &r[5]), 0);
  EXPECT_EQ(r[2], 0);  // wrong packets
  EXPECT_GE(r[3], 52 + 50);

  // Nothing is answered during the whole test: the loss is 100 percent and the code is that of a
  // silent device.
  Sim([](auto&, auto& f) { return f.drop = 1000; });
  EXPECT_EQ(vl().TestSequenceStart(), 0);
  ASSERT_TRUE(WaitEvent(3));
  EXPECT_EQ(vl().GetLastErrorCode(), 259);
  EXPECT_EQ(vl().GetTestSequenceResults(), 100);
}

TEST_F(VolaLinkControl, ArchiveHoldsEveryReadableRecordAndThePatient) {
  Sim([](auto& s, auto&) {
    // The middle record has 10 bytes, fewer than the 18 a record needs. Saving skips it, still
    // returns 0, and the third record becomes the second in the file.
    s.signalRecords = {simmonitor::MakeSignalRecord(100, 12, 1), volalink::Bytes(10, 0),
                       simmonitor::MakeSignalRecord(200, 2500, 2)};
    s.patientNames = EncodeText("Орлов О.", 100);
    PatientParameters p;
    p.id = 9;
    p.dateOfBirth = 12345;
    s.patientParameters = p;
    return 0;
  });
  Open();
  const auto path = Dir() / "archive.ini";
  EXPECT_EQ(vl().SaveMonitoringArchiveToFile(path.string()), 0);
  const auto a = ReadMonitoringArchive(platform::IniFile::Load(path));
  ASSERT_EQ(a.records.size(), 2u);  // the 10-byte record is refused
  EXPECT_EQ(a.records[0].signal.size(), 12u);
  EXPECT_EQ(a.records[1].samplingRate, 200);
  EXPECT_EQ(a.records[1].signal.size(), 2500u);
  EXPECT_EQ(a.id, 9);
  EXPECT_EQ(a.dateOfBirth, 12345);
  EXPECT_EQ(a.patientName, "Орлов О.");

  // A name the archive does not take leaves no file and the code as it was.
  EXPECT_EQ(vl().SaveMonitoringArchiveToFile(" x.ini"), 0);
  EXPECT_FALSE(std::filesystem::exists(Dir() / " x.ini"));
}

TEST_F(VolaLinkControl, StartMonitoringConfirmsThenStarts) {
  Open();
  EXPECT_EQ(vl().StartMonitoring(), 0);
  EXPECT_TRUE(Sim([](auto& s, auto&) { return s.monitoringStarted; }));
}

// --- Bluetooth over a simulated radio ---------------------------------------

struct RadioLog {
  // The log is kept outside the radio because the control owns its radios and may ask for a new
  // one; the entries outlast them.
  std::vector<std::uint64_t> connects;
  std::vector<std::uint64_t> paired;
  std::string pinAnswered;
  // Connections are refused until a pairing has been recorded.
  bool refuseFirst = false;
};

class SimRadio : public BluetoothRadio {
 public:
  SimRadio(simmonitor::MonitorModel& model, RadioLog& log) : m_model(model), m_log(log) {}
  ~SimRadio() override {
    // The server is stopped before its descriptor is closed; the other way round it could read
    // from a closed or reused number.
    m_server.reset();
    if (m_peer >= 0) ::close(m_peer);
  }
  int Discover(std::vector<DiscoveredDevice>& found) override {
    // The second address fits in 32 bits, so its high half is 0; the first needs both halves.
    found = {{"QEN7 n123", 0x001122334455}, {"VOLA9 0001", 0x0000AABBCCDD}};
    return 0;
  }
  RfcommResult ConnectRfcomm(std::uint64_t address, int, int receiveTimeoutMs) override {
    m_log.connects.push_back(address);
    RfcommResult r;
    if (m_log.refuseFirst && m_log.paired.empty()) {
      r.code = tx::kConnect;
      // This flag, and not the code alone, tells the caller that pairing may help.
      r.needsAuthentication = true;
      return r;
    }
    int fds[2];
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
    // Milliseconds split into seconds and microseconds: 300 becomes 0 and 300000.
    const timeval tv{receiveTimeoutMs / 1000, (receiveTimeoutMs % 1000) * 1000};
    ::setsockopt(fds[0], SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // On a reconnect the old server goes first, then its socket, and only then does the new pair
    // take their place.
    m_server.reset();
    if (m_peer >= 0) ::close(m_peer);
    m_peer = fds[1];
    m_server = std::make_unique<simmonitor::MonitorServer>(m_model, m_peer);
    // The caller gets this end; the radio keeps and closes only the other one.
    r.fd = fds[0];
    return r;
  }
  void StartPinResponder(std::uint64_t, const std::string& pin) override { m_pin = pin; }
  void StopPinResponder() override {}
  bool Pair(std::uint64_t address) override {
    m_log.paired.push_back(address);
    // Copies the PIN known at this moment, so the log stays empty if the responder was not started
    // before pairing.
    m_log.pinAnswered = m_pin;
    return true;
  }
  void Unpair(std::uint64_t) override {}

 private:
  simmonitor::MonitorModel& m_model;
  RadioLog& m_log;
  std::unique_ptr<simmonitor::MonitorServer> m_server;
  int m_peer = -1;
  std::string m_pin;
};

class VolaLinkBluetooth : public VolaLinkControl {
 protected:
  void SetUp() override {
    // Skips the SetUp of VolaLinkControl, because the object must be made with the radio option.
    // No event handler is attached, so WaitEvent does not work in these tests.
    testing::MonitorOnCom3::SetUp();
    CVolaLink::Options options;
    options.radio = [this] { return std::make_unique<SimRadio>(model, log); };
    object = std::make_unique<VolaLinkObject>(platform::dispatch::HostServices{host.Poster()}, options);
    vl().SetTimeouts(300);
  }
  // The radios refer to this log, and it is destroyed before the members of the base. The
  // inherited TearDown resets the object while the log still exists.
  RadioLog log;
};

TEST_F(VolaLinkBluetooth, DiscoveryThenConnectByTheAddressFound) {
  // No name and no address: the devices are found, the user must choose.
  EXPECT_EQ(vl().InitInterface("bluetooth"), 266);
  std::int16_t count = 0;
  EXPECT_EQ(vl().GetBluetoothRadiosCount(&count), 0);
  EXPECT_EQ(count, 2);
  std::string name;
  std::int32_t high = 0, low = 0;
  // Indexes count from 0, so 1 is the second device.
  EXPECT_EQ(vl().GetBluetoothRadioInfo(1, &name, &high, &low), 0);
  EXPECT_EQ(name, "VOLA9 0001");
  EXPECT_EQ(high, 0);
  // The address comes as two signed 32-bit halves. 0xAABBCCDD is negative as a signed number,
  // hence the cast before comparing.
  EXPECT_EQ(std::uint32_t(low), 0xAABBCCDDu);
  // An index past the end is no error: the call returns 0 with an empty name.
  EXPECT_EQ(vl().GetBluetoothRadioInfo(5, &name, &high, &low), 0);
  EXPECT_EQ(name, "");

  EXPECT_EQ(vl().SetBluetoothRadioToConnect("VOLA9 0001", high, std::int32_t(0xAABBCCDD)), 0);  // the last error
  EXPECT_EQ(vl().InitInterface("bluetooth"), 0);
  ASSERT_FALSE(log.connects.empty());
  EXPECT_EQ(log.connects.back(), 0x0000AABBCCDDu);
  EXPECT_EQ(vl().Transport()->MaxPayload(), 1006);
  // The receive time-out is the stored one, the transmit time-out a third.
  EXPECT_EQ(vl().Transport()->TransmitTimeoutMs(), 100);
  std::int16_t mv = 0;
  EXPECT_EQ(vl().GetBatteryVoltageMillivolts(&mv), 0);
  EXPECT_EQ(mv, 2950);

  // A name alone is looked up among the devices found and connected by its
  // address.
  vl().SetBluetoothRadioToConnect("QEN7 n123", 0, 0);
  EXPECT_EQ(vl().InitInterface("bluetooth"), 0);
  EXPECT_EQ(log.connects.back(), 0x001122334455u);
  vl().SetBluetoothRadioToConnect("QEN5 nobody", 0, 0);
  // 267 says the wanted name is not among the devices found; 266 above says that no choice was
  // made.
  EXPECT_EQ(vl().InitInterface("bluetooth"), 267);
}

TEST_F(VolaLinkBluetooth, PairsWithThePinOfTheProfileWhenTheDeviceAsks) {
  log.refuseFirst = true;
  // The PIN is in the profile before the new control replaces the one from SetUp.
  ASSERT_TRUE(Profile().WriteString("VolaLink", "BluetoothPin", "0042"));
  object = std::make_unique<VolaLinkObject>(platform::dispatch::HostServices{host.Poster()}, [this] {
    CVolaLink::Options o;
    o.radio = [this] { return std::make_unique<SimRadio>(model, log); };
    return o;
  }());
  vl().SetTimeouts(300);
  vl().SetBluetoothRadioToConnect("VOLA9 0001", 0, std::int32_t(0xAABBCCDD));
  EXPECT_EQ(vl().InitInterface("bluetooth"), 0);
  ASSERT_EQ(log.paired.size(), 1u);
  EXPECT_EQ(log.pinAnswered, "0042");
  EXPECT_EQ(log.connects.size(), 2u);  // refused, paired, connected once more
}

TEST(BluetoothPin, DefaultsToTheOldValueAndReadsTheSetting) {
  // The process number keeps parallel runs apart. The file does not exist yet, so the first read
  // has to fall back on the default.
  const auto path = std::filesystem::temp_directory_path() / ("pin-" + std::to_string(::getpid()) + ".ini");
  platform::Profile profile(path);
  EXPECT_EQ(BluetoothPinSetting(profile), "5917");
  ASSERT_TRUE(profile.WriteString("VolaLink", "BluetoothPin", "1234"));
  EXPECT_EQ(BluetoothPinSetting(profile), "1234");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace volalink
