#include "monprog/probe_rings.h"

#include <gtest/gtest.h>

#include <vector>

namespace monprog {
namespace {

std::vector<std::int8_t> Frames(int n, std::int8_t value) {
  std::vector<std::int8_t> f;
  for (int i = 0; i < n; ++i) f.insert(f.end(), {value, std::int8_t(value + 1), std::int8_t(value + 2)});
  return f;
}

TEST(ProbeRings, FirstPacketAtZeroNoStatusUntilStarted) {
  auto rings = std::make_unique<ProbeRings>();
  EXPECT_FALSE(rings->Accept(7, Frames(16, 3)));
  EXPECT_EQ(rings->WritePosition(), 16);
  EXPECT_EQ(rings->At(0, 0), 3);
  EXPECT_EQ(rings->At(2, 15), 5);
  EXPECT_FALSE(rings->Started());
  std::optional<std::string> status;
  for (std::uint32_t p = 8; !status; ++p) status = rings->Accept(p, Frames(16, 1));
  EXPECT_TRUE(rings->Started());
  EXPECT_GT(rings->WritePosition(), 150);
  EXPECT_EQ(*status, "Пакет Nнач = 16 получен правильно, dN = 1");
  // A repeated packet is not written again.
  const auto write = rings->WritePosition();
  EXPECT_FALSE(rings->Accept(16, Frames(16, 9)));
  EXPECT_EQ(rings->WritePosition(), write);
}

TEST(ProbeRings, LostPacketsLeaveZeros) {
  auto rings = std::make_unique<ProbeRings>();
  rings->Accept(100, Frames(16, 4));
  rings->Accept(140, Frames(16, 6));
  EXPECT_EQ(rings->WritePosition(), 16 + 24 + 16);
  for (int i = 16; i < 40; ++i) EXPECT_EQ(rings->At(1, std::uint16_t(i)), 0) << i;
  EXPECT_EQ(rings->At(0, 40), 6);
  // The zeros ahead of the writer.
  EXPECT_EQ(rings->At(0, 56 + 383), 0);
}

TEST(ProbeRings, ReaderStopsAtTheWriterAndTicksSpeedUp) {
  auto rings = std::make_unique<ProbeRings>();
  rings->Accept(0, Frames(16, 2));
  EXPECT_EQ(rings->PointsThisTick(), 16);
  EXPECT_EQ(rings->Take(100).size(), 16u);  // only what was written
  EXPECT_TRUE(rings->Take(5).empty());
  for (std::uint32_t p = 1; p <= 13; ++p) rings->Accept(p, Frames(16, 1));
  EXPECT_EQ(rings->Waiting(), 208);
  EXPECT_EQ(rings->PointsThisTick(), 18);
  const auto taken = rings->Take(rings->PointsThisTick());
  ASSERT_EQ(taken.size(), 18u);
  EXPECT_EQ(taken[0][2], 3);
}

TEST(ProbeRings, PositionsWrap) {
  auto rings = std::make_unique<ProbeRings>();
  std::uint32_t p = 0;
  for (int i = 0; i < 4200; ++i) {
    rings->Accept(p++, Frames(16, 1));
    rings->Take(16);
  }
  EXPECT_EQ(rings->WritePosition(), std::uint16_t(4200 * 16));
  EXPECT_EQ(rings->Waiting(), 0);
}

TEST(ProbeY, ThreeBands) {
  EXPECT_DOUBLE_EQ(ProbeY(0, 127), 15.0);
  EXPECT_DOUBLE_EQ(ProbeY(1, 0), 5.0);
  EXPECT_DOUBLE_EQ(ProbeY(2, -127), -5.0);
}

}  // namespace
}  // namespace monprog
