/*
 * Drives a TextCatalogue with language files written on the spot and compares what it then returns
 * with the built-in texts. The fixture gives each of its tests a folder and a catalogue of its
 * own, so nothing carries over between them. The usual path is to write an INI file, select a
 * language or load the file, and read messages back. A file has to be written before the call that
 * should see it, but may be added between calls, because SelectLanguage scans the folder each
 * time. Tests outside the fixture cover the built-in table, the process-wide object and the
 * shipped translation.
 */
#include "workstation/core/text_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/inifile.h"
#include "platform/text.h"
#include "workstation/core/builtin_messages.h"
#include "workstation/core/printf_formats.h"
#include "workstation/core/language.h"
#include "workstation/core/tests/recording_prompt.h"

namespace fs = std::filesystem;

namespace {

// A fresh program folder per test, removed afterwards.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix makes it unlikely that test processes running at once share a folder and
    // see each other's language files.
    std::random_device rd;
    m_folder = fs::temp_directory_path() / ("catalogue_test_" + std::to_string(rd()));
    fs::create_directories(m_folder);
    // With an empty folder the catalogue would fall back on platform::ProgramFolder(), and the
    // results would depend on the files lying there.
    m_catalogue.SetProgramFolder(m_folder);
  }
  // remove_all deletes a symbolic link itself and not its target, so the link to /dev/zero made by
  // one test is simply unlinked.
  void TearDown() override { fs::remove_all(m_folder); }

  // Writes a language file (Windows-1251, CR LF) with the given native name
  // and "strings" values.
  fs::path WriteLanguageFile(const std::string& fileName, const std::string& nativeName,
                             const std::map<int, std::string>& strings,
                             const std::string& dll = "lang.dll") {
    platform::IniFile ini;
    // The section is spelt "indentify" in the catalogue's reader as well; with another spelling
    // here the native name would read as empty and no language would match.
    ini.Set("indentify", "lang_native", nativeName);
    ini.Set("indentify", "lang_dll", dll);
    for (const auto& [n, text] : strings) {
      char key[16];
      // The number is padded to four digits as the catalogue looks it up: 7 gives "msg_0007".
      std::snprintf(key, sizeof key, "msg_%04d", n);
      ini.Set("strings", key, text);
    }
    const fs::path path = m_folder / fileName;
    // ASSERT_TRUE cannot be used here, because it returns without a value and this function
    // returns a path.
    EXPECT_TRUE(ini.Save(path));
    return path;
  }

  fs::path m_folder;
  TextCatalogue m_catalogue;
};

std::string Repeat(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// The constructor alone fills the table and reads no file, so the path need not exist.
std::vector<std::string> BuiltinCatalogue() { return TextCatalogue(fs::path("/nonexistent")).Messages(); }

TEST(BuiltinMessages, CountAndExactTexts) {
  // This has to stop the test on failure, since the lines below index the array up to 288.
  ASSERT_EQ(kBuiltinMessageCount, 289u);
  EXPECT_EQ(g_strBuiltinMessage[0], "пусто ");
  EXPECT_EQ(g_strBuiltinMessage[36], "ФИО: %s      Пол: %s      Возраст: %s       Дата:  %s");
  EXPECT_EQ(g_strBuiltinMessage[45], "ТАХИКАРДИЧЕСКИЕ РИТМЫ (>%d/мин).\n");
  EXPECT_EQ(g_strBuiltinMessage[106], "\n\t\t\tСАД\tСрАД\tДАД");
  EXPECT_EQ(g_strBuiltinMessage[214], "Сон:  %H:%M - ");
  EXPECT_EQ(g_strBuiltinMessage[285], "Строница");
  EXPECT_EQ(g_strBuiltinMessage[288], "pusto");
  // The first letter of these is the Latin "A", as the program shows it.
  EXPECT_EQ(g_strBuiltinMessage[38], "Aкрофаза  ");
  EXPECT_EQ(g_strBuiltinMessage[150], "Aмпл.24");
  EXPECT_EQ(g_strBuiltinMessage[151], "Aк.фаза");
}

TEST_F(CatalogueTest, WithoutLanguageFilesTheBuiltinTextsAreUsed) {
  EXPECT_EQ(m_catalogue.SelectLanguage("Український"), -1);
  EXPECT_EQ(m_catalogue.LanguageName(), "Русский");
  // Numbers 0 to 500 make 501 entries, so 501 is the first number that reads as empty.
  ASSERT_EQ(m_catalogue.MessageCount(), 501u);
  EXPECT_EQ(m_catalogue.Message(0), "пусто ");
  EXPECT_EQ(m_catalogue.Message(55), g_strBuiltinMessage[55]);
  EXPECT_EQ(m_catalogue.Message(288), "pusto");
  // "%4d" pads 289 to four characters, which gives the second blank before the number.
  EXPECT_EQ(m_catalogue.Message(289), "error msg  289");
  EXPECT_EQ(m_catalogue.Message(500), "error msg  500");
  EXPECT_EQ(m_catalogue.Message(501), "");
}

TEST_F(CatalogueTest, FileChangesOnlyTheTextsItGivesAndAcceptsSafely) {
  WriteLanguageFile("ukraine_lang.lng", "Український",
                    {{7, "Індекс часу гіпертензії %s %d%%"},
                     {8, ""},                          // empty counts as missing
                     {9, "Тиск %s"},                   // built-in 9 takes no argument
                     {12, "Середнє %s mmHg."},          // %d expected
                     {13, "%d %n"},                    // writes through an argument
                     {214, "Сон: %H.%M -"},
                     {300, "Без аргументів"},
                     {301, "Аргумент %s"}});            // no built-in: none allowed
  EXPECT_EQ(m_catalogue.SelectLanguage("Український"), 1);
  EXPECT_EQ(m_catalogue.LanguageDll(), "lang.dll");

  // Starting from the whole built-in table and changing three entries shows that texts 8, 9, 12,
  // 13 and 301 were refused and that no other number moved.
  std::vector<std::string> expected = BuiltinCatalogue();
  expected[7] = "Індекс часу гіпертензії %s %d%%";
  expected[214] = "Сон: %H.%M -";
  expected[300] = "Без аргументів";
  const std::vector<std::string> actual = m_catalogue.Messages();
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t n = 0; n < actual.size(); ++n) EXPECT_EQ(actual[n], expected[n]) << n;
}

TEST_F(CatalogueTest, RefusesTextsWhoseConversionsDiffer) {
  // Built-in 7 is "Индекс времени гипертензии %s %d%%".
  for (const char* text : {"%s %n", "%d %d", "%d %s", "%s", "%s %d %d", "%s %ld", "%1$s %2$d"}) {
    // Each round overwrites the same file, so a text from an earlier round cannot satisfy the
    // check.
    WriteLanguageFile("u.lng", "Український", {{7, text}});
    m_catalogue.SelectLanguage("Український");
    // A changed length ("%ld") or positional arguments ("%1$s") are refused too, although the
    // order of string and number is the same.
    EXPECT_EQ(m_catalogue.Message(7), g_strBuiltinMessage[7]) << text;
  }
}

TEST_F(CatalogueTest, EscapesAreReplacedCrLfFirst) {
  // The doubled backslashes are C++ spelling: the file holds a backslash and a letter. In text 301
  // two backslashes stand before the "n"; the first stays and the second forms the line feed, as
  // there is no escape for a backslash itself.
  WriteLanguageFile("u.lng", "Український",
                    {{300, "a\\r\\nb\\tc\\nd"}, {301, "x\\ry\\\\n"}, {302, "\\t\\t%%\\n"}});
  m_catalogue.SelectLanguage("Український");
  EXPECT_EQ(m_catalogue.Message(300), "a\r\nb\tc\nd");
  // A lone "\r" is no escape.
  EXPECT_EQ(m_catalogue.Message(301), "x\\ry\\\n");
  // "%%" takes no argument, so the text is accepted without a built-in one, and it stays doubled
  // because only printf reduces it.
  EXPECT_EQ(m_catalogue.Message(302), "\t\t%%\n");
}

TEST_F(CatalogueTest, NativeNameMatchesWithoutRegardToCase) {
  // The file is found whatever the case of its extension, and the name
  // compares with Ukrainian letters upper-cased.
  WriteLanguageFile("Ukr.LNG", "УКРАЇНСЬКИЙ", {{1, "Систолічний тиск"}}, "ukr.dll");
  EXPECT_EQ(m_catalogue.SelectLanguage("Український"), 1);
  EXPECT_EQ(m_catalogue.Message(1), "Систолічний тиск");
  EXPECT_EQ(m_catalogue.LanguageDll(), "ukr.dll");
  EXPECT_EQ(m_catalogue.LngFiles().size(), 1u);

  // No file carries the Russian name, so -1 is the ordinary way back to the built-in texts and not
  // a sign of trouble.
  EXPECT_EQ(m_catalogue.SelectLanguage("Русский"), -1);
  EXPECT_EQ(m_catalogue.Message(1), g_strBuiltinMessage[1]);
}

TEST_F(CatalogueTest, SpecialFilesNamedLikeLanguageFilesAreSkipped) {
  // A FIFO would hang the start-up, a link to /dev/zero exhaust the memory.
  ASSERT_EQ(::mkfifo((m_folder / "a.lng").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", m_folder / "b.lng");
  // This native name is not the kLanguageUkrainian constant; SelectLanguage matches whatever name
  // the file and the caller share.
  WriteLanguageFile("c.lng", "Українська", {{1, "Систолічний тиск"}});
  EXPECT_EQ(m_catalogue.SelectLanguage("Українська"), 1);
  EXPECT_EQ(m_catalogue.Message(1), "Систолічний тиск");
}

TEST_F(CatalogueTest, LaterMatchingFileWinsAndOtherLanguagesAreIgnored) {
  WriteLanguageFile("a.lng", "Український", {{1, "перший"}}, "a.dll");
  WriteLanguageFile("b.lng", "English", {{1, "English"}}, "en.dll");
  WriteLanguageFile("c.lng", "український", {{1, "другий"}}, "c.dll");
  WriteLanguageFile("d.lng", "", {{1, "без імені"}}, "d.dll");
  EXPECT_EQ(m_catalogue.SelectLanguage("Український"), 1);
  // The list goes by extension alone, so it also holds the English file and the one without a
  // name.
  EXPECT_EQ(m_catalogue.LngFiles().size(), 4u);
  EXPECT_EQ(m_catalogue.Message(1), "другий");
  EXPECT_EQ(m_catalogue.LanguageDll(), "c.dll");
  // An empty name matches no file, not the one without a native name.
  EXPECT_EQ(m_catalogue.SelectLanguage(""), -1);
}

TEST_F(CatalogueTest, FileTextIsReadInWindows1251AndCutAt1023Bytes) {
  // The value is 1200 bytes in Windows-1251 but 1800 in UTF-8. The limit counts the former: 600 +
  // 423 = 1023, so 423 of the two-byte letters remain.
  const fs::path path = WriteLanguageFile("u.lng", "Український",
                                          {{400, std::string(600, 'x') + Repeat("ї", 600)}});
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  EXPECT_NE(bytes.find(std::string(3, '\xBF')), std::string::npos);  // ї in 1251

  m_catalogue.LoadAllMessages(path);
  const std::string text = m_catalogue.Message(400);
  EXPECT_EQ(platform::Utf8ToCp1251(text).size(), 1023u);
  EXPECT_EQ(text, std::string(600, 'x') + Repeat("ї", 423));
}

TEST_F(CatalogueTest, LoadMessageGrowsAndMissingPathGivesBuiltin) {
  const fs::path path = WriteLanguageFile("u.lng", "Український", {{5, "САТ"}, {600, "далі"}});
  m_catalogue.LoadMessage(5, path);
  EXPECT_EQ(m_catalogue.Message(5), "САТ");
  // Number 600 lies beyond the initial 501 entries, so the table grows to 601 and leaves 501 to
  // 599 empty.
  m_catalogue.LoadMessage(600, path);
  EXPECT_EQ(m_catalogue.MessageCount(), 601u);
  EXPECT_EQ(m_catalogue.Message(600), "далі");
  m_catalogue.LoadMessage(5, {});
  EXPECT_EQ(m_catalogue.Message(5), "САД");
  m_catalogue.LoadMessage(5, m_folder / "absent.lng");
  EXPECT_EQ(m_catalogue.Message(5), "САД");
}

TEST_F(CatalogueTest, LanguageCodes) {
  // Codes follow from the name alone; the folder holds no language file in this test.
  EXPECT_EQ(m_catalogue.GetLanguageCode("Русский"), 0);
  EXPECT_EQ(m_catalogue.GetLanguageCode(""), 0);
  EXPECT_EQ(m_catalogue.GetLanguageCode("Український"), 1);
  EXPECT_EQ(m_catalogue.GetLanguageCode("УКРАЇНСЬКИЙ"), 1);
  EXPECT_EQ(m_catalogue.GetLanguageCode("English"), -1);
}

TEST_F(CatalogueTest, UkrainianCommandWithoutItsFileStaysRussian) {
  // The native name would match in SelectLanguage, but the command wants the file by its own name,
  // kUkrainianLanguageFile.
  WriteLanguageFile("other.lng", "Український", {{1, "тиск"}});
  RecordingPrompt prompt;
  // Starting from 1 makes the return to 0 visible, since 0 is also the initial value.
  m_catalogue.SetLanguage(1);
  OnLanguageUkrainian(prompt, m_catalogue);
  EXPECT_EQ(m_catalogue.Language(), 0);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, kNoUkrainianFile);
  EXPECT_EQ(prompt.messages[0].caption, "Проблема");
  EXPECT_EQ(prompt.messages[0].icon, MsgIcon::Error);
  EXPECT_EQ(m_catalogue.Message(1), g_strBuiltinMessage[1]);
  EXPECT_TRUE(OnUpdateLanguageRussian(m_catalogue));
  EXPECT_FALSE(OnUpdateLanguageUkrainian(m_catalogue));
}

TEST_F(CatalogueTest, LanguageCommands) {
  WriteLanguageFile("Ukraine_Lang.lng", "Український", {{1, "Систолічний тиск"}});
  RecordingPrompt prompt;
  OnLanguageUkrainian(prompt, m_catalogue);
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_EQ(m_catalogue.Language(), 1);
  // SelectLanguage leaves the language name alone when it finds a file, so this name was set by
  // the command.
  EXPECT_EQ(m_catalogue.LanguageName(), "Український");
  EXPECT_EQ(m_catalogue.Message(1), "Систолічний тиск");
  EXPECT_TRUE(OnUpdateLanguageUkrainian(m_catalogue));
  EXPECT_FALSE(OnUpdateLanguageRussian(m_catalogue));

  // Russian changes the language only; the texts stay until the next start.
  OnLanguageRussian(m_catalogue);
  EXPECT_EQ(m_catalogue.Language(), 0);
  EXPECT_EQ(m_catalogue.Message(1), "Систолічний тиск");
  EXPECT_TRUE(OnUpdateLanguageRussian(m_catalogue));
  EXPECT_FALSE(OnUpdateLanguageUkrainian(m_catalogue));
}

TEST_F(CatalogueTest, StartUpLanguage) {
  RecordingPrompt prompt;
  EXPECT_EQ(StartUpLanguage(1, prompt, m_catalogue), 0);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, kNoUkrainianFileAtStart);
  EXPECT_EQ(m_catalogue.LanguageName(), "Русский");

  EXPECT_EQ(StartUpLanguage(0, prompt, m_catalogue), 0);
  // An unknown code such as 7 starts in Russian without a message, so the count below stays at 1.
  EXPECT_EQ(StartUpLanguage(7, prompt, m_catalogue), 0);
  EXPECT_EQ(prompt.messages.size(), 1u);

  WriteLanguageFile("ukraine_lang.lng", "Український", {{2, "Діастолічний тиск"}});
  EXPECT_EQ(StartUpLanguage(1, prompt, m_catalogue), 1);
  EXPECT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(m_catalogue.LanguageName(), "Український");
  EXPECT_EQ(m_catalogue.Message(2), "Діастолічний тиск");
}

TEST(ProcessCatalogue, AccessorsReachOneObject) {
  EXPECT_EQ(&TheTextCatalogue(), &TheTextCatalogue());
  // These values hold only while no test in the same process loads a language into the shared
  // object.
  EXPECT_EQ(g_arrMessages[55], std::string(g_strBuiltinMessage[55]));
  EXPECT_EQ(g_arrMessages[289], "error msg  289");
  EXPECT_EQ(g_arrMessages.GetSize(), 501u);
  EXPECT_EQ(GetLanguageCode("Український"), 1);
}

}  // namespace

// The Ukrainian language file shipped with the workstation: every built-in
// text has its translation, taking the same arguments.
TEST(TextCatalogue, ShippedUkrainianFileTranslatesEveryText) {
  const std::filesystem::path folder = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "../../../app/lang";
  TextCatalogue catalogue(folder);
  ASSERT_EQ(catalogue.SelectLanguage(kLanguageUkrainian), 1);
  EXPECT_EQ(catalogue.LanguageDll(), "velmora_uk.qm");
  TextCatalogue russian(folder / "none");
  int same = 0;
  // Text 0 is left out because no language file can change it.
  for (std::size_t n = 1; n < kBuiltinMessageCount; ++n) {
    const std::string uk = catalogue.Message(n);
    const std::string ru = russian.Message(n);
    // front() and back() below are undefined on an empty string, so an empty text must end the
    // test here.
    ASSERT_FALSE(uk.empty()) << n;
    EXPECT_TRUE(SameFormatConversions(ru, uk)) << n << ": " << uk;
    // Leading and trailing blanks and line breaks are kept.
    EXPECT_EQ(uk.front(), ru.front() == ' ' || ru.front() == '\n' || ru.front() == '\t' ? ru.front() : uk.front()) << n;
    // Where the Russian text does not end in a blank or line break, the character is compared with
    // itself and the check passes.
    EXPECT_EQ(uk.back(), ru.back() == ' ' || ru.back() == '\n' ? ru.back() : uk.back()) << n;
    // A missing or refused translation reads as the Russian text, so this count is what reveals
    // it.
    if (uk == ru) ++same;
  }
  EXPECT_LT(same, 25);  // only texts that read the same in both languages
}
