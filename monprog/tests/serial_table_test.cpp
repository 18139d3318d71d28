#include "monprog/serial_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "platform/text.h"

namespace monprog {
namespace {

TEST(SerialTable, LinesKeepDatesAndNotes) {
  const std::string text = platform::Utf8ToCp1251("1 | 05.03.2026\n2\n3 | брак корпуса\n4 | 29.02.2024 | повторно\n");
  const auto table = SerialTable::Parse(text);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->Entries().size(), 4u);
  EXPECT_TRUE(table->Written(1));
  EXPECT_FALSE(table->Written(2));
  EXPECT_FALSE(table->Written(3));
  EXPECT_EQ(table->Entries()[2].note, "брак корпуса");
  EXPECT_TRUE(table->Written(4));
  EXPECT_EQ(table->Entries()[3].note, "повторно");
  EXPECT_FALSE(table->Written(5));
  EXPECT_FALSE(table->Written(0));
  EXPECT_EQ(table->Format(), text);

  // Written again beyond the end: the table grows with empty lines.
  SerialTable grown = *table;
  grown.MarkWritten(7, 1, 1, 2027);
  EXPECT_EQ(grown.Format(), text + "5\n6\n7 | 01.01.2027\n");
  // Line ends of another editor are read too.
  EXPECT_TRUE(SerialTable::Parse("1 | 05.03.2026\r\n2\r\n"));
  const auto doubled = SerialTable::Parse("1 | x\r\r\n");
  ASSERT_TRUE(doubled);
  EXPECT_EQ(doubled->Entries()[0].note, "x");
}

TEST(SerialTable, DamagedLinesAreFound) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"1\n3\n", 2},               // a number left out
      {"2\n", 1},                  // not from 1
      {"1\nx | 01.01.2020\n", 2},  // no number
      {"1\n\n2\n", 2},             // an empty line inside
  };
  for (const Case& c : cases) {
    int bad = 0;
    EXPECT_FALSE(SerialTable::Parse(c.text, &bad)) << c.text;
    EXPECT_EQ(bad, c.line) << c.text;
  }
  // A date that is no date is kept as the note, not taken as written.
  const auto t = SerialTable::Parse("1 | 30.02.2026\n");
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->Written(1));
  EXPECT_EQ(t->Entries()[0].note, "30.02.2026");
  EXPECT_TRUE(SerialTable::Parse(""));
}

TEST(SerialTable, MissingFileIsEmptyAndSaveReplacesIt) {
  const auto path = std::filesystem::temp_directory_path() / ("serials-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(path);
  SerialTableLoad load = LoadSerialTable(path);
  ASSERT_TRUE(load.table);
  EXPECT_TRUE(load.table->Entries().empty());
  load.table->MarkWritten(2, 31, 12, 2026);
  ASSERT_TRUE(SaveSerialTable(*load.table, path));
  const SerialTableLoad again = LoadSerialTable(path);
  ASSERT_TRUE(again.table);
  EXPECT_TRUE(again.table->Written(2));
  { std::ofstream(path, std::ios::app) << "9\n"; }
  const SerialTableLoad damaged = LoadSerialTable(path);
  EXPECT_FALSE(damaged.table);
  EXPECT_NE(damaged.error.find("(строка 3)"), std::string::npos) << damaged.error;
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace monprog
