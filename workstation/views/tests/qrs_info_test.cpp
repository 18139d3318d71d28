// The texts of the QRS information panel.

#include <gtest/gtest.h>

#include <algorithm>

#include "workstation/views/qrs_info.h"

namespace {

std::string TextAt(const std::vector<QrsInfoText>& texts, int x, int y) {
  auto it = std::find_if(texts.begin(), texts.end(), [&](const QrsInfoText& t) { return t.x == x && t.y == y; });
  return it == texts.end() ? "<none>" : it->text;
}

}  // namespace

TEST(QrsInfo, BazettWithTheMeanOfBothIntervals) {
  QrsBeatRecord b;
  b.nRR = 800;
  b.nRRNext = 800;
  b.nQT = 160;  // 400 ms
  EXPECT_EQ(QrsInfoQTc(b), "    447");
  const auto texts = QrsInfoTexts(b);
  EXPECT_EQ(TextAt(texts, 44, 67), "    400");
  EXPECT_EQ(TextAt(texts, 96, 67), "    447");
}

TEST(QrsInfo, UnmeasuredValuesShowDashes) {
  QrsBeatRecord b;
  b.nRR = 800;
  b.nRRNext = 700;
  EXPECT_EQ(QrsInfoQTc(b), "    ---");
  EXPECT_EQ(QrsInfoInterval(0), "    ---");
  // Two beats at one position (from a loaded file): no interval to divide by.
  b.nQT = 160;
  b.nRR = 0;
  b.nRRNext = 0;
  EXPECT_EQ(QrsInfoQTc(b), "    ---");
  b.nRR = -300;
  EXPECT_EQ(QrsInfoQTc(b), "    ---");
}

TEST(QrsInfo, RowsOfOneBeat) {
  QrsBeatRecord b;
  b.nClass = BeatClass::Ventricular;
  b.nRR = 512;
  b.nRRNext = 1020;
  b.nWidth = 54;
  b.nP = 40;
  b.nPQ = 64;
  b.nIso[0] = 10;
  b.nJ[0] = 30;
  b.nST[2] = -8;
  const auto texts = QrsInfoTexts(b);
  EXPECT_EQ(TextAt(texts, 2, 2), "VEC      ");
  EXPECT_EQ(TextAt(texts, 2, 19), "512    ");
  EXPECT_EQ(TextAt(texts, 96, 19), "    1020");
  EXPECT_EQ(TextAt(texts, 96, 35), "     135");
  EXPECT_EQ(TextAt(texts, 44, 51), "    100");
  EXPECT_EQ(TextAt(texts, 96, 51), "    160");
  EXPECT_EQ(TextAt(texts, 44, 83), "      100");
  EXPECT_EQ(TextAt(texts, 96, 99), "      -40");
}

TEST(QrsInfo, ClassNames) {
  EXPECT_EQ(QrsInfoClassName(BeatClass::Normal), "Norm     ");
  EXPECT_EQ(QrsInfoClassName(BeatClass::SupraventricularUnconfirmed), "?SVEC    ");
  EXPECT_EQ(QrsInfoClassName(BeatClass::ArtefactUnconfirmed), "?Arti    ");
  EXPECT_EQ(QrsInfoClassName(0), "?          ");
  EXPECT_EQ(QrsInfoClassName(99), "?          ");
}
