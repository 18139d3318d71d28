// Dispatch tables read off member signatures, and the registration file.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/dispatch/dispatch_table.h"
#include "platform/dispatch/registration.h"

namespace platform::dispatch {
namespace {

// Its signatures cover value parameters of each supported kind, four of the by-reference kinds and
// all three result kinds. The methods keep no state, so calls cannot affect each other.
struct Sample {
  std::int32_t Sum(std::int16_t a, std::int32_t b, std::int8_t c) { return a + b + c; }
  std::int32_t Fill(std::int16_t* out, std::uint8_t* bytes, std::string* text, double* date) {
    *out = -5;
    // Only the first byte is written, so a one-byte buffer is enough for a caller.
    bytes[0] = 0xAB;
    *text = "Привет";
    *date = 45000.25;
    return 0;
  }
  std::string Echo(const std::string& s, bool upper) { return upper ? s + "!" : s; }
  bool Flag(double d) { return d > 1.0; }
};

// Built on first use and shared by the tests. Identifiers run from 1 in list order, so the method
// with identifier n is at index n - 1 of Methods().
const DispatchTable<Sample>& Table() {
  static const DispatchTable<Sample> t{
      DispatchTable<Sample>::Method<&Sample::Sum>(1, "Sum"),
      DispatchTable<Sample>::Method<&Sample::Fill>(2, "Fill"),
      DispatchTable<Sample>::Method<&Sample::Echo>(3, "Echo"),
      DispatchTable<Sample>::Method<&Sample::Flag>(4, "Flag"),
  };
  return t;
}

// Takes the arguments by value because Invoke wants a span of modifiable variants, which a braced
// list cannot give. References inside the copies still reach the test's own variables.
InvokeStatus Call(int id, std::vector<Variant> args, Variant* result) {
  Sample s;
  return Table().Invoke(s, id, args, result);
}

TEST(DispatchTable, KindsComeFromTheSignature) {
  const auto& m = Table().Methods();
  // Fatal on failure, because the lines below index up to m[3].
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].params.size(), 3u);
  EXPECT_EQ(m[0].params[0].type, VarType::I2);
  EXPECT_EQ(m[0].params[2].type, VarType::I1);
  EXPECT_EQ(m[0].result, VarType::I4);
  // An unsigned byte pointer becomes a UI1 reference; the kind alone does not say so, hence the
  // separate check of the by-reference flag.
  EXPECT_TRUE(m[1].params[1].byRef);
  EXPECT_EQ(m[1].params[1].type, VarType::UI1);
  EXPECT_EQ(m[1].params[3].type, VarType::Date);
  EXPECT_EQ(m[2].params[0].type, VarType::Bstr);
  EXPECT_EQ(m[2].result, VarType::Bstr);
  EXPECT_EQ(m[3].result, VarType::Bool);
}

TEST(DispatchTable, InvokePassesValuesAndWritesThroughReferences) {
  Variant r;
  // Three integer widths with negative values show that the sign survives the conversions: -3 +
  // 100000 - 1 = 99996.
  ASSERT_EQ(Call(1, {Variant::I2(-3), Variant::I4(100000), Variant::I1(-1)}, &r), InvokeStatus::Ok);
  EXPECT_EQ(r.AsInt(), 99996);
  std::int16_t out = 0;
  std::uint8_t bytes[4] = {};
  std::string text;
  double date = 0;
  // One reference of each kind that Fill takes; the variables start at zero or empty, so the
  // values checked below can only come from the call.
  ASSERT_EQ(Call(2, {Variant::I2Ref(&out), Variant::UI1Ref(bytes), Variant::BstrRef(&text), Variant::DateRef(&date)},
                 &r),
            InvokeStatus::Ok);
  EXPECT_EQ(out, -5);
  EXPECT_EQ(bytes[0], 0xAB);
  EXPECT_EQ(text, "Привет");
  EXPECT_DOUBLE_EQ(date, 45000.25);
  // The true flag selects the branch that appends the exclamation mark, so both arguments must
  // arrive.
  ASSERT_EQ(Call(3, {Variant::Bstr("ok"), Variant::Bool(true)}, &r), InvokeStatus::Ok);
  EXPECT_EQ(r.AsBstr(), "ok!");
  ASSERT_EQ(Call(4, {Variant::Date(2.5)}, &r), InvokeStatus::Ok);
  EXPECT_TRUE(r.AsBool());
}

TEST(DispatchTable, RefusesWrongCountKindReferenceAndMember) {
  Variant r;
  std::int16_t out = 0;
  EXPECT_EQ(Call(1, {Variant::I2(1), Variant::I4(2)}, &r), InvokeStatus::BadParamCount);
  // Kinds must match exactly: an I4 holding 1 is refused for an I2 parameter although the value
  // would fit.
  EXPECT_EQ(Call(1, {Variant::I4(1), Variant::I4(2), Variant::I1(3)}, &r), InvokeStatus::TypeMismatch);
  // A value where a reference is wanted, and the other way round.
  EXPECT_EQ(Call(2, {Variant::I2(0), Variant::UI1Ref(nullptr), Variant::Bstr(""), Variant::Date(0)}, &r),
            InvokeStatus::TypeMismatch);
  // The kind I2 is right here and only the by-reference flag differs.
  EXPECT_EQ(Call(1, {Variant::I2Ref(&out), Variant::I4(2), Variant::I1(3)}, &r), InvokeStatus::TypeMismatch);
  // A null reference never reaches the method.
  std::uint8_t b[1];
  std::string t;
  double d;
  // A variant made from a null pointer reports IsRef() as false, so it already fails the
  // by-reference comparison. The other three arguments are valid, which leaves the null as the
  // sole cause.
  EXPECT_EQ(Call(2, {Variant::I2Ref(nullptr), Variant::UI1Ref(b), Variant::BstrRef(&t), Variant::DateRef(&d)}, &r),
            InvokeStatus::TypeMismatch);
  // No entry has identifier 9, so the argument list is not looked at.
  EXPECT_EQ(Call(9, {}, &r), InvokeStatus::UnknownMember);
}

TEST(DispatchRegistration, RegisterFindUnregister) {
  // The process identifier keeps test runs at the same time apart, and the folder does not exist
  // yet, so RegisterClass has to create it.
  const auto file = std::filesystem::temp_directory_path() / ("classes-" + std::to_string(::getpid())) / "c.ini";
  const ClassInfo a{"{11111111-2222-3333-4444-555555555555}", "ALPHA", "Alpha", "1.0"};
  const ClassInfo b{"{AAAAAAAA-2222-3333-4444-555555555555}", "BETA", "Beta", "2.0"};
  ASSERT_TRUE(RegisterClass(file, a, "/opt/lib/libalpha.so"));
  ASSERT_TRUE(RegisterClass(file, b, "/opt/lib/libbeta.so"));
  ASSERT_TRUE(RegisterClass(file, a, "/opt/lib/libalpha2.so"));  // registering again replaces
  auto found = FindClass(file, "{11111111-2222-3333-4444-555555555555}");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->library, "/opt/lib/libalpha2.so");
  EXPECT_EQ(found->info.progId, "ALPHA");
  // Lower case on purpose: the program identifier was stored as BETA, and the result must carry
  // the class identifier of its section.
  found = FindClass(file, "beta");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->info.clsid, b.clsid);
  EXPECT_TRUE(FindClass(file, "{aaaaaaaa-2222-3333-4444-555555555555}"));
  ASSERT_TRUE(UnregisterClass(file, a.clsid));
  // Removing the section takes its ProgID along, so the class is no longer found by that name
  // either, while the other class stays.
  EXPECT_FALSE(FindClass(file, "ALPHA"));
  EXPECT_TRUE(FindClass(file, "BETA"));
  EXPECT_TRUE(UnregisterClass(file, a.clsid));  // already gone
  // A lookup in a file that does not exist finds nothing.
  EXPECT_FALSE(FindClass(file.parent_path() / "none.ini", "BETA"));
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace platform::dispatch
