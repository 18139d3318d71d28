/*
 * Fills the table of mark types from constant rows, then puts in the names that depend on lead
 * names, pause thresholds and the S-T prefix. InitMarkTypes does both in that order. The two
 * naming functions can also be called alone on a filled table, and then change nothing but names.
 */
#include "workstation/core/mark_types.h"

#include <cstdio>

namespace {

// parent is the id of the group row a type belongs to: 10 to 13 have 9, the rhythm row. Top rows
// have 0. A null shortName leaves "..." until the type is named from the settings.
struct TypeRow {
  int id;
  const char* shortName;
  const char* longName;  // nullptr: the same as the short name
  int parent, group, byCount, rowShown, rowState;
};

// Types whose names do not depend on settings; 6..8, 15, 16 and 36..38 are
// named from the lead names and pause thresholds.
constexpr TypeRow kRows[] = {
    {0, "TIME", "...", 0, 0, 1, 0, 0},
    {1, "ЧСС", "...", 0, 0, 1, 1, 1},
    {2, "Пациент", nullptr, 0, 0, 1, 1, 0},
    {3, "Закладка", nullptr, 0, 0, 1, 1, 0},
    {4, "Качество", nullptr, 0, 1, 0, 1, 0},
    {5, "Артефакт", nullptr, 4, 0, 0, 0, 0},
    {6, nullptr, nullptr, 4, 0, 0, 0, 0},
    {7, nullptr, nullptr, 4, 0, 0, 0, 0},
    {8, nullptr, nullptr, 4, 0, 0, 0, 0},
    {9, "РИТМ", "Ритм", 0, 1, 1, 1, 0},
    {10, "тахикардия", "Тахикардия", 9, 0, 0, 0, 0},
    {11, "брадикардия", "Брадикардия", 9, 0, 0, 0, 0},
    {12, "аритмия", "Аритмия", 9, 0, 0, 0, 0},
    {13, "ригидный", "Ригидный", 9, 0, 0, 0, 0},
    {14, "ПАУЗЫ", "...", 0, 1, 1, 1, 0},
    {15, nullptr, nullptr, 14, 0, 1, 0, 0},
    {16, nullptr, nullptr, 14, 0, 1, 0, 0},
    {17, "Пауза 2RR", nullptr, 14, 0, 1, 0, 0},
    {18, "...", "...", 0, 0, 1, 0, 0},
    {19, "НЖЭС", nullptr, 0, 1, 1, 1, 1},
    {20, "одиночн N:1", "НЖ одинч N:1", 19, 0, 1, 0, 0},
    {21, "бигеминия", "НЖ Бигеминия", 19, 0, 0, 0, 0},
    {22, "тригеминия", "НЖ Тригеминия", 19, 0, 0, 0, 0},
    {23, "куплет N:2", "НЖ Куплет N:2", 19, 0, 1, 0, 0},
    {24, "триплет N:3", "НЖ Триплет N:3", 19, 0, 1, 0, 0},
    {25, "тахи N:>3", "НЖ Тахи N:>3", 19, 0, 1, 0, 0},
    {26, "R на Т", "НЖ R на Т", 19, 0, 1, 0, 0},  // Cyrillic Т
    {27, "ЖЭС", nullptr, 0, 1, 1, 1, 1},
    {28, "одиночн N:1", "Ж одиноч N:1", 27, 0, 1, 0, 0},
    {29, "бигеминия", "Ж бигеминия", 27, 0, 0, 0, 0},
    {30, "тригеминия", "Ж тригеминия", 27, 0, 0, 0, 0},
    {31, "куплет N:2", "Ж куплет N:2", 27, 0, 1, 0, 0},
    {32, "триплет N:3", "Ж триплет N:3", 27, 0, 1, 0, 0},
    {33, "тахи N:>3", "Ж тахи N>3", 27, 0, 1, 0, 0},
    {34, "R на T", "Ж R на T", 27, 0, 1, 0, 0},  // Latin T
    {35, "S-T", nullptr, 0, 1, 1, 1, 0},
    {36, nullptr, nullptr, 35, 0, 0, 0, 1},
    {37, nullptr, nullptr, 35, 0, 0, 0, 1},
    {38, nullptr, nullptr, 35, 0, 0, 0, 1},
    {39, "Прочие", nullptr, 0, 0, 1, 1, 0},
    {40, "Аберрант.", "B", 0, 0, 1, 1, 0},
    {41, "Сливные", "F", 0, 0, 1, 1, 0},
    {42, "Индуциров.", "P", 0, 0, 1, 1, 0},
    {43, "Активность", nullptr, 0, 0, 1, 1, 1},
    {44, "Z_LAST", nullptr, 0, 0, 1, 0, 0},
};
// Catches a missing or extra row, but not a wrong order. InitMarkTypes uses the position as the id
// and never reads the id field, so the rows must stay sorted by id.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == kMarkTypeCount);

// 2000 gives "Пауза2000". In UTF-8 the word takes 10 bytes and an int at most 11, so the buffer
// has room.
std::string PauseName(int ms) {
  char text[32];
  std::snprintf(text, sizeof text, "Пауза%d", ms);
  return text;
}

}  // namespace

// Replaces every entry completely, so names set earlier are lost and must come in again through
// `naming`.
void InitMarkTypes(MarkTypeTable& table, const MarkTypeNaming& naming) {
  for (int i = 0; i < kMarkTypeCount; ++i) {
    const TypeRow& row = kRows[i];
    CMarkType t;
    t.strShort = "...";
    t.strLong = "...";
    t.nId = i;
    if (row.shortName) {
      t.strShort = row.shortName;
      t.strLong = row.longName ? row.longName : row.shortName;
    }
    t.nParent = row.parent;
    t.bGroup = row.group;
    t.bByCount = row.byCount;
    t.bRowShown = row.rowShown;
    t.nRowState = row.rowState;
    table[i] = std::move(t);
  }
  for (int lead = 0; lead < 3; ++lead) {
    // Relies on the three noise types having consecutive ids in lead order; the S-T types below
    // are addressed the same way.
    CMarkType& noise = table[MarkType::NoiseLead1 + lead];
    noise.strShort = "Шум " + naming.leadNames[lead];
    noise.strLong = noise.strShort;
  }
  // Both calls must follow the loop over the rows, which would put "..." back over their names.
  NamePauseTypes(table, naming.pause1Ms, naming.pause2Ms);
  NameStLeadTypes(table, naming.leadNames, naming.stEpisodePrefix);
}

// Both names are replaced with the same text, and flags and parents stay as they are.
void NamePauseTypes(MarkTypeTable& table, int pause1Ms, int pause2Ms) {
  table[MarkType::Pause1].strShort = table[MarkType::Pause1].strLong = PauseName(pause1Ms);
  table[MarkType::Pause2].strShort = table[MarkType::Pause2].strLong = PauseName(pause2Ms);
}

// Renames only the S-T types. The noise names also contain the lead names, but they are set in
// InitMarkTypes.
void NameStLeadTypes(MarkTypeTable& table, const std::array<std::string, 3>& leadNames,
                     std::string_view stEpisodePrefix) {
  for (int lead = 0; lead < 3; ++lead) {
    CMarkType& st = table[MarkType::StLead1 + lead];
    st.strShort = "S-T " + leadNames[lead];
    // Only the long name takes the caller's prefix; the short one always begins with "S-T ".
    st.strLong = std::string(stEpisodePrefix) + leadNames[lead];
  }
}
