/*
 * Checks INI handling at two levels. IniFile parses bytes into sections and keys, is edited in
 * memory and serialises back, keeping untouched lines as they were apart from line ends. The
 * GetPrivateProfile and WritePrivateProfile functions work on a path instead: a getter falls back
 * to a default, and a writer reads the file, edits it and replaces it atomically. Callers pass and
 * receive UTF-8, while the bytes on disk are code page 1251 unless the file starts with a UTF-8
 * byte order mark.
 */
#include "platform/inifile.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fileio.h"
#include "platform/text.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("inifile_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_file = m_dir / "test.ini";
  }
  void TearDown() override {
    // One test takes write permission away from the folder; without giving it back, remove_all
    // could not delete the entries.
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(m_dir);
  }
  // ASSERT_TRUE needs a function returning void, and a failure leaves this helper but not the test
  // that called it.
  void WriteRaw(std::string_view bytes) { ASSERT_TRUE(WriteFileAtomic(m_file, bytes)); }
  std::string ReadRaw() {
    auto bytes = ReadFileBytes(m_file);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
  }
  fs::path m_dir;
  fs::path m_file;
};

// A patient list as the monitor programmer writes it: 1251 bytes, CR LF,
// Cyrillic letters inside key names.
std::string PatientList() {
  // The source text is UTF-8 and is converted to give the bytes found on disk. The padding around
  // the phone number is deliberate: look-ups must trim it and rewriting must keep it.
  return Utf8ToCp1251(
      "[PARAMETERS]\r\n"
      "PatientCount=2\r\n"
      "\r\n"
      "[1]\r\n"
      "PatientName=Иванов Иван\r\n"
      "PatientТelephone=  +380 44 123  \r\n"
      "MonitorNumber=7\r\n"
      "\r\n"
      "[2]\r\n"
      "PatientName=Петренко Олеся\r\n"
      "PatientAddress=\r\n");
}

TEST(IniParse, LooksUpWithoutCaseAndTrimsValues) {
  const IniFile ini = IniFile::Parse(PatientList());
  EXPECT_EQ(ini.Get("parameters", "PATIENTCOUNT"), "2");
  EXPECT_EQ(ini.Get("1", "patientname"), "Иванов Иван");
  // The Cyrillic Т of the key matches in either case, the Latin T does not.
  EXPECT_EQ(ini.Get("1", "PatientТelephone"), "+380 44 123");
  EXPECT_EQ(ini.Get("1", "PATIENTтELEPHONE"), "+380 44 123");
  // Latin T and Cyrillic Т look alike but are different letters, so folding case must not make
  // them equal.
  EXPECT_EQ(ini.Get("1", "PatientTelephone"), std::nullopt);
  // An empty value is present; a key or section that is not there is not.
  EXPECT_EQ(ini.Get("2", "PatientAddress"), "");
  EXPECT_EQ(ini.Get("2", "MonitorNumber"), std::nullopt);
  EXPECT_EQ(ini.Get("3", "PatientName"), std::nullopt);
  // Names come back in file order and in their original spelling, though look-ups ignore case.
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"PARAMETERS", "1", "2"}));
  EXPECT_EQ(ini.KeyNames("1"),
            (std::vector<std::string>{"PatientName", "PatientТelephone", "MonitorNumber"}));
}

TEST(IniParse, AcceptsLfLinesCommentsAndStrayLines) {
  // Lines that are neither header nor key are skipped without ending the section. "[broken header"
  // has no closing bracket, so the Language line after it still belongs to Options. The name in "[
  // Options ]" is trimmed, and the last line counts without a line end.
  const IniFile ini = IniFile::Parse(
      "orphan=before any header\n"
      "[ Options ]\n"
      "; Language=9\n"
      "no equals sign here\n"
      "[broken header\n"
      "  Language = 1 \n"
      "=no key\n"
      "Path=a=b\n"
      "Last=x");
  EXPECT_EQ(ini.Get("options", "language"), "1");
  // Just the first equals sign separates key from value; later ones belong to the value.
  EXPECT_EQ(ini.Get("Options", "Path"), "a=b");
  EXPECT_EQ(ini.Get("Options", "Last"), "x");
  EXPECT_EQ(ini.Get("Options", "; Language"), std::nullopt);
  // A key before the first header is dropped and cannot be reached through an empty section name
  // either.
  EXPECT_EQ(ini.Get("", "orphan"), std::nullopt);
  EXPECT_EQ(ini.KeyNames("Options"), (std::vector<std::string>{"Language", "Path", "Last"}));
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Options"}));
}

TEST(IniParse, ReadsUtf8FileWithByteOrderMark) {
  IniFile ini = IniFile::Parse("\xEF\xBB\xBF[strings]\r\nmsg_0001=Привіт, Zoë\r\n");
  EXPECT_TRUE(ini.IsUtf8());
  EXPECT_EQ(ini.Get("STRINGS", "MSG_0001"), "Привіт, Zoë");
  // These characters have no place in code page 1251, so they survive only because the file stays
  // UTF-8.
  ini.Set("strings", "msg_0002", "日本");
  EXPECT_EQ(ini.Serialize(),
            "\xEF\xBB\xBF[strings]\r\nmsg_0001=Привіт, Zoë\r\nmsg_0002=日本\r\n");
  // Switching the encoding also drops the byte order mark. The expected bytes go through the same
  // conversion, so the test does not fix what replaces letters that 1251 lacks.
  ini.SetUtf8(false);
  EXPECT_EQ(ini.Serialize(), Utf8ToCp1251("[strings]\r\nmsg_0001=Привіт, Zoë\r\nmsg_0002=日本\r\n"));
}

TEST(IniEdit, RewriteChangesOnlyWhatWasEdited) {
  const std::string original = PatientList();
  IniFile ini = IniFile::Parse(original);
  EXPECT_EQ(ini.Serialize(), original);
  // Line ends are normalised to CR LF, but the spaces around the equals sign stay.
  EXPECT_EQ(IniFile::Parse("[a]\nk = v\n").Serialize(), "[a]\r\nk = v\r\n");

  // The key is found without regard to case and keeps its spelling in the file: the line becomes
  // MonitorNumber=0.
  ini.Set("1", "monitornumber", "0");                       // existing key, kept in place
  ini.Set("1", "PatientSex", "1");                          // new key after the last key
  ini.Set("Новый", "Ключ", "Значение");                     // missing section is appended
  // PatientSex goes after MonitorNumber and before the blank line that closes section 1. The phone
  // line keeps its padding because it was not edited.
  EXPECT_EQ(ini.Serialize(), Utf8ToCp1251(
      "[PARAMETERS]\r\n"
      "PatientCount=2\r\n"
      "\r\n"
      "[1]\r\n"
      "PatientName=Иванов Иван\r\n"
      "PatientТelephone=  +380 44 123  \r\n"
      "MonitorNumber=0\r\n"
      "PatientSex=1\r\n"
      "\r\n"
      "[2]\r\n"
      "PatientName=Петренко Олеся\r\n"
      "PatientAddress=\r\n"
      "[Новый]\r\n"
      "Ключ=Значение\r\n"));
}

TEST(IniEdit, ValueWithLineBreakCannotAddKeys) {
  IniFile ini;
  // Written out raw, this value would turn into a new [Options] header and a Language key on the
  // next load.
  ini.Set("Patient", "Name", "Smith\r\n[Options]\r\nLanguage=1");
  const IniFile reread = IniFile::Parse(ini.Serialize());
  EXPECT_FALSE(reread.HasSection("Options"));
  EXPECT_EQ(reread.KeyNames("Patient"), std::vector<std::string>{"Name"});
}

TEST(IniEdit, RemovesAndRenamesSectionsInPlace) {
  IniFile ini = IniFile::Parse("[PARAMETERS]\r\nPatientCount=4\r\n[1]\r\nN=a\r\n[2]\r\nN=b\r\n"
                               "[3]\r\nN=c\r\n[4]\r\nN=d\r\n");
  // Deleting patient 2 of 4 and renumbering the ones after it.
  ASSERT_TRUE(ini.RemoveSection("2"));
  // Renaming goes upwards, so each new number is already free: 2 was removed, 3 becomes 2, then 4
  // becomes 3.
  ASSERT_TRUE(ini.RenameSection("3", "2"));
  ASSERT_TRUE(ini.RenameSection("4", "3"));
  ini.Set("PARAMETERS", "PatientCount", "3");
  EXPECT_EQ(ini.Serialize(),
            "[PARAMETERS]\r\nPatientCount=3\r\n[1]\r\nN=a\r\n[2]\r\nN=c\r\n[3]\r\nN=d\r\n");
  // Section 4 is now called 3, so both calls find nothing and report false.
  EXPECT_FALSE(ini.RemoveSection("4"));
  EXPECT_FALSE(ini.RenameSection("4", "5"));

  EXPECT_TRUE(ini.RemoveKey("2", "n"));
  EXPECT_FALSE(ini.RemoveKey("2", "N"));
  EXPECT_FALSE(ini.RemoveKey("9", "N"));
  // Removing the last key leaves the section header in place.
  EXPECT_TRUE(ini.HasSection("2"));
  EXPECT_EQ(ini.Get("2", "N"), std::nullopt);
}

TEST(IniParse, SectionLookUpFindsTheFirstOfANameInAnyCase) {
  // Both headers are the same name once case is folded, Cyrillic letters included. The first one
  // hides the second until it is removed.
  IniFile ini = IniFile::Parse(platform::Utf8ToCp1251("[Пациент]\r\nN=first\r\n[ПАЦИЕНТ]\r\nN=second\r\n"));
  EXPECT_EQ(ini.Get("пациент", "n"), "first");
  ini.Set("Новый", "K", "v");
  // A section added after parsing must be found in any case too, not just those read from the
  // file.
  EXPECT_EQ(ini.Get("НОВЫЙ", "k"), "v");
  ASSERT_TRUE(ini.RemoveSection("пациент"));
  EXPECT_EQ(ini.Get("Пациент", "N"), "second");
}

TEST(IniStruct, HexDigitsWithChecksum) {
  IniFile ini;
  const std::uint8_t bytes[3] = {0x01, 0xAB, 0xFF};
  ini.SetStruct("S", "Value", bytes, sizeof bytes);
  // The checksum is the low byte of the sum, written as two more hex digits: 0x1AB gives AB.
  EXPECT_EQ(ini.Get("S", "Value"), "01ABFFAB");  // 0x01 + 0xAB + 0xFF = 0x1AB
  EXPECT_EQ(ini.GetStruct("S", "Value", 3), (std::vector<std::uint8_t>{0x01, 0xAB, 0xFF}));
  // Without a size the length follows from the text: eight digits are four bytes, three of data
  // and one of checksum.
  EXPECT_EQ(ini.GetStruct("S", "Value"), (std::vector<std::uint8_t>{0x01, 0xAB, 0xFF}));

  struct Case {
    const char* text;
    std::size_t size;
    bool valid;
  };
  // The size counts data bytes without the checksum. The last row sums 0xC0 + 0xDD + 0x40 = 0x1DD,
  // so its checksum is DD. Empty text fails even for size 0, because the checksum digits
  // themselves are missing.
  const Case cases[] = {
      {"01abffab", 3, true},    // lower-case digits are read too
      {"01ABFFAC", 3, false},   // bad checksum
      {"01ABFFAB", 2, false},   // another length than asked for
      {"01ABFFAB", 4, false},
      {"01ABFGAB", 3, false},   // not a hex digit
      {"", 0, false},
      {"00", 0, true},          // no data, checksum 0
      {"0000000000C0DD40DD", 8, true},
  };
  for (const Case& c : cases) {
    ini.Set("S", "V", c.text);
    EXPECT_EQ(ini.GetStruct("S", "V", c.size).has_value(), c.valid) << c.text << " " << c.size;
  }
  ini.Set("S", "V", "01ABFFAC");
  // Leaving out the size does not switch off the checksum test.
  EXPECT_EQ(ini.GetStruct("S", "V"), std::nullopt);
}

TEST_F(IniFileTest, GetStringGivesDefaultAndTruncatesToTheBuffer) {
  WriteRaw(PatientList());
  EXPECT_EQ(GetPrivateProfileString("1", "PatientName", "", 1024, m_file), "Иванов Иван");
  // The size includes room for a terminating zero and counts characters, not UTF-8 bytes: 5 leaves
  // four letters, which take eight bytes in UTF-8. Sizes 1 and 0 leave room for none.
  EXPECT_EQ(GetPrivateProfileString("1", "PatientName", "", 5, m_file), "Иван");
  EXPECT_EQ(GetPrivateProfileString("1", "PatientName", "", 1, m_file), "");
  EXPECT_EQ(GetPrivateProfileString("1", "PatientName", "", 0, m_file), "");
  // A key that is present but empty wins over the default.
  EXPECT_EQ(GetPrivateProfileString("2", "PatientAddress", "default", 100, m_file), "");
  // The default loses its trailing spaces, and on the next line it is cut to the buffer just like
  // a stored value.
  EXPECT_EQ(GetPrivateProfileString("2", "Missing", "нет данных  ", 100, m_file), "нет данных");
  EXPECT_EQ(GetPrivateProfileString("2", "Missing", "нет данных", 4, m_file), "нет");
  EXPECT_EQ(GetPrivateProfileString("1", "PatientName", "dflt", 100, m_dir / "absent.ini"),
            "dflt");
}

TEST(ProfileValueTest, EnclosingQuotesAreDropped) {
  // Quotes go only as a matching pair, and the spaces inside them stay. A lone quote character
  // cannot be both ends of a pair, so it is kept.
  EXPECT_EQ(UnquoteProfileValue("\" случай\""), " случай");
  EXPECT_EQ(UnquoteProfileValue("'a b '"), "a b ");
  EXPECT_EQ(UnquoteProfileValue("\"unbalanced'"), "\"unbalanced'");
  EXPECT_EQ(UnquoteProfileValue("\""), "\"");
  EXPECT_EQ(UnquoteProfileValue("plain"), "plain");
}

TEST_F(IniFileTest, GetIntReadsTheLeadingNumber) {
  WriteRaw("[N]\r\na=42\r\nb=-7 days\r\nc=+5\r\nd=abc\r\ne=\r\nf=99999999999\r\n"
           "g=-99999999999\r\n");
  struct Case {
    const char* key;
    int expected;
  };
  // Text without a leading number gives 0, while an empty value or a missing key gives the default
  // 123. Numbers too large for int stop at its limits instead of wrapping round.
  const Case cases[] = {{"a", 42},      {"b", -7},      {"c", 5},       {"d", 0},
                        {"e", 123},     {"f", INT_MAX}, {"g", INT_MIN}, {"missing", 123}};
  for (const Case& c : cases)
    EXPECT_EQ(GetPrivateProfileInt("N", c.key, 123, m_file), c.expected) << c.key;
  EXPECT_EQ(GetPrivateProfileInt("N", "a", 123, m_dir / "absent.ini"), 123);
}

TEST_F(IniFileTest, WritesCreateRemoveAndKeepCrLf) {
  ASSERT_TRUE(WritePrivateProfileString("Section", "Key", "Значение", m_file));
  // The section is matched without case, so the key joins [Section] and no second header appears.
  ASSERT_TRUE(WritePrivateProfileString("section", "Other", "2", m_file));
  EXPECT_EQ(ReadRaw(), Utf8ToCp1251("[Section]\r\nKey=Значение\r\nOther=2\r\n"));

  // nullopt in place of a value deletes the key.
  ASSERT_TRUE(WritePrivateProfileString("Section", "key", std::nullopt, m_file));
  EXPECT_EQ(ReadRaw(), "[Section]\r\nOther=2\r\n");
  // Deleting a key that is not there succeeds, since the file already is as asked.
  EXPECT_TRUE(WritePrivateProfileString("Section", "Gone", std::nullopt, m_file));

  const std::uint8_t date[8] = {0, 0, 0, 0, 0, 0xC0, 0xDD, 0x40};
  ASSERT_TRUE(WritePrivateProfileStruct("1", "PatientВirth", date, sizeof date, m_file));
  std::uint8_t back[8] = {};
  ASSERT_TRUE(GetPrivateProfileStruct("1", "PatientВirth", back, sizeof back, m_file));
  EXPECT_EQ(0, std::memcmp(back, date, sizeof date));
  // The stored data has eight bytes, so asking for four is refused rather than cut short.
  EXPECT_FALSE(GetPrivateProfileStruct("1", "PatientВirth", back, 4, m_file));

  ASSERT_TRUE(RemovePrivateProfileSection("SECTION", m_file));
  EXPECT_EQ(ReadRaw(), Utf8ToCp1251("[1]\r\nPatientВirth=0000000000C0DD40DD\r\n"));
  EXPECT_TRUE(RemovePrivateProfileSection("Section", m_file));
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFile) {
  WriteRaw("[A]\r\nk=old\r\n");
  // A write that cannot complete (file size limit reached): the old file
  // stays whole and no temporary file is left.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // The new contents would take 209 bytes: 5 for the header line, 2 for "k=", 200 for the value
  // and 2 for the line end. That is well above 64.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WritePrivateProfileString("A", "k", std::string(200, 'x'), m_file);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadRaw(), "[A]\r\nk=old\r\n");
  // The single entry is test.ini; a leftover temporary would make two.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 1);
}

TEST_F(IniFileTest, WriteToReadOnlyFolderFailsAndKeepsTheFile) {
  WriteRaw("[A]\r\nk=old\r\n");
  // Replacing a file means creating and renaming entries in its folder, so the folder's write
  // permission decides, not that of the file.
  fs::permissions(m_dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Root may write in spite of the mode bits, and then the failure cannot be provoked.
  if (::access(m_dir.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions are not enforced";
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "new", m_file));
  EXPECT_EQ(ReadRaw(), "[A]\r\nk=old\r\n");
}

TEST_F(IniFileTest, UnreadableFileIsNotReplacedByAnEdit) {
  // A folder in place of the file cannot be read: the edit must not go ahead.
  fs::create_directories(m_file);
  // An edit starts from the existing contents. If a read error were taken for an empty file, the
  // edit would throw away the keys it could not read.
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", m_file));
  EXPECT_FALSE(WritePrivateProfileStruct("A", "k", "v", 1, m_file));
  EXPECT_FALSE(RemovePrivateProfileSection("A", m_file));
  EXPECT_TRUE(fs::is_directory(m_file));
  std::error_code ec;
  // Load reports the failure through ec and still returns a usable object without sections.
  const IniFile ini = IniFile::Load(m_file, &ec);
  EXPECT_TRUE(ec);
  EXPECT_TRUE(ini.SectionNames().empty());
}

}  // namespace
