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
  // The interval fields count 2.5 ms steps while R-R is already in ms: 160 * 2.5 = 400, and 400 /
  // sqrt(0.8 s) = 447.2, shown as 447.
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
  // The mean of -300 and 0 is negative, which has no real square root, so it must give dashes just
  // as the zero mean does.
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
  // R-R passes through unchanged, widths scale by 2.5 (54 gives 135), and levels are taken from
  // nIso at 5 per unit: (30 - 10) * 5 = 100.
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

TEST(QrsInfo, LayoutKeepsCaptionsAndValuesApartAtEveryHeight) {
  QrsBeatRecord b;
  b.nClass = BeatClass::Ventricular;
  b.nRR = 1057;
  b.nRRNext = 1020;
  b.nWidth = 54;
  b.nQT = 110;
  const int j[3] = {31, -20, 7}, st[3] = {-20, 33, -1};
  for (int i = 0; i < 3; ++i) {
    b.nJ[i] = j[i];
    b.nST[i] = st[i];
  }
  // A font whose characters are 0.6 of its pixel size wide.
  auto measure = [](std::string_view text, int px) { return static_cast<int>(text.size()) * px * 6 / 10; };
  const int width = 97;
  for (int height : {40, 80, 115, 300}) {
    SCOPED_TRACE(height);
    int px = 0;
    const auto texts = QrsInfoLayout(b, width, height, measure, px);
    // The count holds at every height, so a low panel may shrink its texts but not drop one.
    ASSERT_EQ(texts.size(), 22u);
    for (const QrsInfoText& t : texts) {
      const int w = measure(t.text, px);
      // For a right-aligned text x is the right edge, so its left end depends on the measured
      // width.
      const int left = t.right ? t.x - w : t.x;
      EXPECT_GE(left, 0) << t.text;
      EXPECT_LE(left + w, width) << t.text;
      for (const QrsInfoText& u : texts) {
        if (&u == &t || u.y != t.y) continue;
        const int uw = measure(u.text, px);
        const int ul = u.right ? u.x - uw : u.x;
        // The strict comparisons demand at least one free pixel between neighbours in a row;
        // touching texts fail.
        EXPECT_TRUE(left + w < ul || ul + uw < left) << t.text << " / " << u.text;
      }
    }
    // The J rows of three values set the size in a panel this narrow.
    if (height >= 115) {
      // The size is the same at 115 and 300 because width is the limit there, not height.
      EXPECT_EQ(px, 8);
    }
  }
}
