/*
 * Checks that drawing recorded through PictureRecorder's context can be replayed at other sizes
 * and positions. A test sets up a mapping, draws, calls Finish to take the Picture, and plays it
 * into an image whose pixels it reads. The expected pixels follow from scaling the recorded frame
 * to the target size.
 */
#include "platform/gui/picture.h"

#include "platform/gui/tests/qt_main_support.h"

#include <gtest/gtest.h>

namespace platform::gui {
namespace {

COLORREF PixelAt(const QImage& image, int x, int y) { return ToColorRef(QColor(image.pixel(x, y))); }

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::App(); }
};

// A report-style picture, 180.1 mm x 60 mm in 0.1 mm units: the left half red.
Picture LeftHalfRed() {
  // The frame is 1801 by 600 units of 0.1 mm; PhysicalSize reports it in hundredths of a
  // millimetre, hence 18010 by 6000.
  PictureRecorder recorder(Size{1801, 600});
  DrawContext& dc = recorder.Dc();
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(1801, 600);
  dc.FillSolidRect(0, 0, 900, 600, RGB(255, 0, 0));
  return recorder.Finish();
}

TEST_F(PictureTest, ReplayScalesTheFrameOntoTheTarget) {
  const Picture picture = LeftHalfRed();
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_EQ(picture.LogicalSize(), (Size{1801, 600}));
  EXPECT_EQ(picture.PhysicalSize(), (Size{18010, 6000}));

  for (const QSize size : {QSize(180, 60), QSize(720, 240)}) {
    SCOPED_TRACE(size.width());
    const QImage image = picture.ToImage(size);
    const int w = size.width(), h = size.height();
    EXPECT_EQ(PixelAt(image, w / 4, h / 2), RGB(255, 0, 0));
    // The red edge falls at 900 / 1801 of the width, which is 89.95 at 180 pixels and 359.8 at
    // 720. Probing two pixels to either side avoids the edge itself, and row h - 1 shows that the
    // fill reaches the bottom.
    EXPECT_EQ(PixelAt(image, w / 2 - 2, h - 1), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(image, w / 2 + 2, h / 2), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(image, 3 * w / 4, h / 2), RGB(255, 255, 255));
  }
}

TEST_F(PictureTest, ReplayIntoAnOffsetRectangleStaysInside) {
  const Picture picture = LeftHalfRed();
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    picture.Play(painter, QRectF(100, 50, 180, 60));
  }
  EXPECT_EQ(PixelAt(image, 110, 80), RGB(255, 0, 0));
  // The target covers columns 100 to 279 and rows 50 to 109, so this and the next two probes lie
  // directly outside its left, top and bottom edges.
  EXPECT_EQ(PixelAt(image, 99, 80), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(image, 110, 49), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(image, 110, 110), RGB(255, 255, 255));
}

TEST_F(PictureTest, WindowTurnedUpwardsPutsYZeroAtTheBottom) {
  PictureRecorder recorder(Size{1801, 600});
  DrawContext& dc = recorder.Dc();
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(1801, 600);
  // The later extent replaces the earlier one; its negative height turns the y axis upwards.
  dc.SetWindowExt(1801, -600);
  dc.SetWindowOrg(0, 600);
  // With the origin at 600, y 0 to 100 becomes rows 600 to 500 of the picture, and at a tenth of
  // the size image rows 50 to 59.
  dc.FillSolidRect(0, 0, 1801, 100, RGB(0, 0, 255));  // y 0..100 upwards
  const QImage image = recorder.Finish().ToImage(QSize(180, 60));
  EXPECT_EQ(PixelAt(image, 90, 58), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(image, 90, 50), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(image, 90, 5), RGB(255, 255, 255));
}

TEST_F(PictureTest, WindowOriginMovesARowWithinThePicture) {
  PictureRecorder recorder(Size{1800, 600});
  DrawContext& dc = recorder.Dc();
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(1800, 600);
  dc.SetWindowOrg(0, -300);  // logical y 0 is row 300 of the picture
  // Logical 0 to 60 lands on picture rows 300 to 360, so on image rows 30 to 35; the probes at 28
  // and 37 lie clear of both edges.
  dc.FillSolidRect(0, 0, 1800, 60, RGB(0, 128, 0));
  const QImage image = recorder.Finish().ToImage(QSize(180, 60));
  EXPECT_EQ(PixelAt(image, 90, 33), RGB(0, 128, 0));
  EXPECT_EQ(PixelAt(image, 90, 28), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(image, 90, 37), RGB(255, 255, 255));
}

TEST_F(PictureTest, TextAndPensScaleWithThePicture) {
  PictureRecorder recorder(Size{1000, 200});
  DrawContext& dc = recorder.Dc();
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SelectFont(Font{-100, FW_NORMAL, false, false, 0, "Arial"});
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(10, 10, "HHHH");
  dc.SelectPen(Pen{PS_SOLID, 20, RGB(0, 0, 0)});
  dc.MoveTo(0, 180);
  dc.LineTo(1000, 180);
  const Picture picture = recorder.Finish();
  auto inkRows = [](const QImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
      bool ink = false;
      // Scans the left half of a row and stops at the first pixel that is not white.
      for (int x = 0; x < image.width() / 2 && !ink; ++x) ink = image.pixel(x, y) != 0xFFFFFFFF;
      rows += ink;
    }
    return rows;
  };
  const int small = inkRows(picture.ToImage(QSize(200, 40)));
  const int large = inkRows(picture.ToImage(QSize(800, 160)));
  EXPECT_GT(small, 5);
  // The second image is four times as large, so text and line should cover about four times as
  // many rows. A pen that kept its recorded width would fall short; the tolerance accepts three to
  // five times.
  EXPECT_NEAR(large, 4 * small, small);
}

TEST_F(PictureTest, EmptyAndSpentPicturesDrawNothing) {
  EXPECT_TRUE(Picture().IsEmpty());
  // An empty picture still yields an image of the requested size, filled with white.
  const QImage blank = Picture().ToImage(QSize(10, 10));
  EXPECT_EQ(PixelAt(blank, 5, 5), RGB(255, 255, 255));
  PictureRecorder recorder(Size{100, 100});
  EXPECT_FALSE(recorder.Finish().IsEmpty());
  // Finish hands over the recording, so a second call has nothing left to return.
  EXPECT_TRUE(recorder.Finish().IsEmpty());
}

}  // namespace
}  // namespace platform::gui
