// The whole road as a host takes it: the shared library registered into a
// registration file, the control created by class identifier, called by
// dispatch identifier with variants, its worker talking over the
// pseudo-terminal to the simulated monitor, and the event back on the
// host's thread.

#include <gtest/gtest.h>

#include <thread>

#include "platform/dispatch/host.h"
#include "platform/dispatch/registration.h"
#include "volalink/tests/host_fixture.h"
#include "volalink/volalink_methods.h"

namespace volalink {
namespace {

using platform::dispatch::InvokeStatus;
using platform::dispatch::Variant;

class HostRoad : public testing::MonitorOnCom3 {};

TEST_F(HostRoad, RegisterCreateByClassIdentifierInvokeAndReceiveTheEvent) {
  const auto classes = Dir() / "classes.ini";
  std::string error;
  ASSERT_EQ(platform::dispatch::RegisterLibrary(VOLALINK_LIBRARY, false, classes, &error), 0) << error;
  const auto reg = platform::dispatch::FindClass(classes, "volalink");
  ASSERT_TRUE(reg);
  EXPECT_EQ(reg->info.clsid, kVolaLinkClsid);
  EXPECT_EQ(reg->library, std::filesystem::canonical(VOLALINK_LIBRARY));

  platform::dispatch::HostServices services{host.Poster()};
  auto created = platform::dispatch::CreateObject(kVolaLinkClsid, services, classes);
  ASSERT_TRUE(created.object) << created.error;
  auto& vl = *created.object;
  EXPECT_EQ(vl.Methods().size(), 48u);
  EXPECT_EQ(vl.IdOfName("getsignalrecord"), dispid::GetSignalRecord);

  const auto hostThread = std::this_thread::get_id();
  int events = 0;
  vl.Advise([&](int id) {
    EXPECT_EQ(id, kResultOrError);
    EXPECT_EQ(std::this_thread::get_id(), hostThread);
    ++events;
  });

  EXPECT_EQ(Invoke(vl, dispid::GetLastErrorCode).result.AsInt(), 257);
  EXPECT_EQ(Invoke(vl, dispid::SetTimeouts, {Variant::I4(300)}).result.AsInt(), 0);
  EXPECT_EQ(Invoke(vl, dispid::InitInterface, {Variant::Bstr("COM3")}).result.AsInt(), 0);

  // Wrong kinds are refused before the control sees them.
  EXPECT_EQ(Invoke(vl, dispid::InitInterface, {Variant::I4(3)}).status, InvokeStatus::TypeMismatch);
  std::int16_t count = 0;
  EXPECT_EQ(Invoke(vl, dispid::GetSignalRecordsNum, {Variant::I2(0)}).status, InvokeStatus::TypeMismatch);
  EXPECT_EQ(Invoke(vl, dispid::GetSignalRecordsNum).status, InvokeStatus::BadParamCount);
  EXPECT_EQ(Invoke(vl, 49).status, InvokeStatus::UnknownMember);

  model.With([](auto& s, auto&) {
    s.signalRecords = {simmonitor::MakeSignalRecord(100, 1500, 3)};
    return 0;
  });
  EXPECT_EQ(Invoke(vl, dispid::GetSignalRecordsNum, {Variant::I2Ref(&count)}).result.AsInt(), 0);
  EXPECT_EQ(count, 1);
  std::vector<std::uint8_t> buffer(2000);
  std::int32_t written = 0;
  EXPECT_EQ(Invoke(vl, dispid::GetSignalRecord,
                   {Variant::I2(1), Variant::I2Ref(reinterpret_cast<std::int16_t*>(buffer.data())),
                    Variant::I4(2000), Variant::I4Ref(&written)})
                .result.AsInt(),
            0);
  EXPECT_EQ(written, 1518);

  EXPECT_EQ(Invoke(vl, dispid::SingleMeasurementStart, {Variant::I4(240)}).result.AsInt(), 0);
  ASSERT_TRUE(host.PumpUntil([&] { return events == 1; }));
  EXPECT_TRUE(Invoke(vl, dispid::IsReady).result.AsBool());
  EXPECT_EQ(Invoke(vl, dispid::GetLastErrorCode).result.AsInt(), 0);
  EXPECT_EQ(Invoke(vl, dispid::GetSystolicPressure).result.AsInt(), 121);
  EXPECT_EQ(Invoke(vl, dispid::GetLastErrorMessage).result.AsBstr(),
            "Ошибок нет. Результаты можно получить вызывая Get*() методы");
  EXPECT_EQ(Invoke(vl, dispid::CloseInterface).result.AsInt(), 0);

  // Destroyed with an event still queued: the task finds no control and
  // does nothing.
  EXPECT_EQ(Invoke(vl, dispid::InitInterface, {Variant::Bstr("COM3")}).result.AsInt(), 0);
  EXPECT_EQ(Invoke(vl, dispid::TestSequenceStart).result.AsInt(), 0);
  created.object.reset();
  host.PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(events, 1);

  ASSERT_EQ(platform::dispatch::RegisterLibrary(VOLALINK_LIBRARY, true, classes, &error), 0);
  EXPECT_FALSE(platform::dispatch::FindClass(classes, kVolaLinkClsid));
  EXPECT_FALSE(platform::dispatch::CreateObject(kVolaLinkClsid, services, classes).object);
}

}  // namespace
}  // namespace volalink
