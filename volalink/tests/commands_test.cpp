// The payload layouts of the command set, against their byte tables.

#include <gtest/gtest.h>

#include <ctime>

#include "platform/oletime.h"
#include "platform/text.h"
#include "volalink/device_commands.h"

namespace volalink {
namespace {

// Each test fills a command structure, encodes it and compares the bytes with literals, or decodes
// literal bytes and checks the fields; no transport or device takes part. Where both directions
// exist, decoding the encoded bytes shows which values survive the trip. Decode gives a result
// that tests false when the payload is too short, so the checks either dereference it or expect it
// to be empty.
TEST(DeviceCommands, DateTimeLayoutAndOleRoundTrip) {
  const double date = platform::ToOleDate({2026, 12, 31, 23, 59, 58});
  const auto t = DeviceDateTime::FromOleDate(date);
  const Bytes b = t.Encode();
  // Thursday; second, minute, hour, day, month; year low byte first.
  EXPECT_EQ(b, (Bytes{4, 58, 59, 23, 31, 12, 0xEA, 0x07}));
  Bytes read = b;
  read[0] = 6;  // the day of week is ignored when read
  // Time is a fraction of a day in an OLE date, so 23:59:58 has no exact binary value; the
  // comparison allows for the last few bits.
  EXPECT_DOUBLE_EQ(DeviceDateTime::Decode(read)->ToOleDate(), date);
}

TEST(DeviceCommands, StoredMeasurementTakesTheYearGivenAndSecondZero) {
  // Error code, flags, three 16-bit values low byte first (0x78, 0 is 120), then minute, hour, day
  // and month. Year and second are not in the record.
  const Bytes raw = {3, 0x40, 0x78, 0, 0x50, 0, 0x48, 0, 59, 23, 31, 12};
  const auto m = StoredMeasurement::Decode(raw);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->errorCode, 3);
  EXPECT_EQ(m->flags, 0x40);
  EXPECT_EQ(m->systolic, 120);
  EXPECT_EQ(m->diastolic, 80);
  EXPECT_EQ(m->pulse, 72);
  EXPECT_DOUBLE_EQ(m->OleDate(2026), platform::ToOleDate({2026, 12, 31, 23, 59, 0}));
  EXPECT_EQ(m->Encode(), raw);

  Bytes reply = {0, 0};
  reply.insert(reply.end(), raw.begin(), raw.end());
  // A reply with a zero first byte still decodes; only its valid flag is false. The record starts
  // after two bytes.
  EXPECT_FALSE(StoredMeasurementReply::Decode(reply)->valid);
  reply[0] = 1;
  EXPECT_EQ(StoredMeasurementReply::Decode(reply)->record.pulse, 72);
}

TEST(DeviceCommands, MonitoringParametersSendLowBytesAndTheHours) {
  MonitoringParameters p;
  for (int i = 0; i < 11; ++i) p.values[i] = std::int16_t(i + 1);
  // 300 is 0x012C and one byte is sent per value, so 0x2C, 44, goes out and comes back.
  p.values[1] = 300;
  p.monitoringHours = 24;
  const Bytes b = p.Encode();
  ASSERT_EQ(b.size(), 16u);
  EXPECT_EQ(b[1], 44);
  EXPECT_EQ(b[10], 11);
  EXPECT_EQ(b[11], 0);
  EXPECT_EQ(b[12], 0);
  EXPECT_EQ(b[13], 24);
  const auto back = MonitoringParameters::Decode(b);
  EXPECT_EQ(back->values[1], 44);
  EXPECT_EQ(back->values[10], 11);
}

TEST(DeviceCommands, PatientParametersAndMeasurementStartLayouts) {
  PatientParameters p;
  p.id = 0x01020304, p.cardNumber = -2, p.sex = 1, p.dateOfBirth = 25000.5, p.dateOfFirstMonitoring = 46000;
  const Bytes b = p.Encode();
  ASSERT_EQ(b.size(), 32u);
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(b[4], 0xFE);
  EXPECT_EQ(b[8], 1);
  // These zeros fill the gap after the sex, leaving the last 16 of the 32 bytes for the two dates.
  for (int i = 10; i < 16; ++i) EXPECT_EQ(b[std::size_t(i)], 0);
  const auto back = PatientParameters::Decode(b);
  EXPECT_EQ(back->cardNumber, -2);
  EXPECT_DOUBLE_EQ(back->dateOfBirth, 25000.5);
  EXPECT_DOUBLE_EQ(back->dateOfFirstMonitoring, 46000);

  MeasurementStart s;
  // 260 is 0x0104, sent as 4, 1.
  s.maximumPressure = 260, s.flags = 1, s.inflateSpeed = 4, s.cuffType = 2, s.minimumPressure = 40;
  EXPECT_EQ(s.Encode(), (Bytes{0x04, 0x01, 1, 4, 2, 40, 0, 0, 0, 0, 0}));
}

TEST(DeviceCommands, DeviceTextsAreWindows1251AndBounded) {
  const Bytes names = EncodeText("Иванов И.И.", 1000);
  EXPECT_EQ(names.back(), 0);
  EXPECT_EQ(names[0], 0xC8);  // И
  EXPECT_EQ(DecodeText(names), "Иванов И.И.");
  // The limit bounds the whole payload: 2000 characters give 1000 bytes, not 1001.
  EXPECT_EQ(EncodeText(std::string(2000, 'x'), 1000).size(), 1000u);
  // A device text without its zero ends with the payload.
  EXPECT_EQ(DecodeText(Bytes{'Q', 'E', 'N'}), "QEN");

  DeviceParameters d{"VOLA9 0001", 3, 17};
  const Bytes b = d.Encode();
  // The name has the first 24 bytes; two 16-bit numbers follow, which makes 28 bytes the shortest
  // reply accepted.
  EXPECT_EQ(b[24], 3);
  EXPECT_EQ(b[26], 17);
  EXPECT_EQ(DeviceParameters::Decode(b)->name, "VOLA9 0001");
}

TEST(DeviceCommands, ShortRepliesAreRefused) {
  const Bytes tiny(3, 0);
  EXPECT_FALSE(DeviceDateTime::Decode(tiny));
  EXPECT_FALSE(PatientParameters::Decode(Bytes(31, 0)));
  EXPECT_FALSE(MonitoringParameters::Decode(Bytes(10, 0)));
  EXPECT_FALSE(MeasurementOutcome::Decode(Bytes(7, 0)));
  EXPECT_FALSE(StoredMeasurementReply::Decode(Bytes{1, 0, 5}));
  EXPECT_FALSE(DeviceParameters::Decode(Bytes(27, 0)));
  // Four bytes of packet number, one of frame count, then three signed samples per frame: two
  // frames need 11 bytes and 8 are given.
  EXPECT_FALSE(ProbeSignalPart::Decode(Bytes{0, 0, 0, 0, 2, 1, 1, 1}));  // two frames promised, one there
  EXPECT_EQ(ProbeSignalPart::Decode(Bytes{7, 0, 0, 0, 1, 0xFF, 2, 3})->samples,
            (std::vector<std::int8_t>{-1, 2, 3}));
}

TEST(DeviceCommands, SignalRecordSplitsRateSignalResults) {
  Bytes record(30);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = std::uint8_t(i);
  const auto r = SignalRecord::Split(record);
  ASSERT_TRUE(r);
  // Bytes 0 and 1, low byte first. The signal takes 2 to 13 and the results 14 to 25; the last
  // four bytes go to neither, so 18 bytes is a record with an empty signal.
  EXPECT_EQ(r->samplingRate, 0x0100);
  ASSERT_EQ(r->signal.size(), 12u);
  EXPECT_EQ(r->signal[0], 2);
  ASSERT_EQ(r->results.size(), 12u);
  EXPECT_EQ(r->results[0], 14);
  EXPECT_TRUE(SignalRecord::Split(Bytes(18, 0)));
  EXPECT_FALSE(SignalRecord::Split(Bytes(17, 0)));
}

}  // namespace
}  // namespace volalink
