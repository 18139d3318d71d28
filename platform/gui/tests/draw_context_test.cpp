/*
 * Checks DrawContext by drawing through a QPainter into small white images and reading single
 * pixels or the box of inked pixels back. Coordinates, text placement, shapes, raster operations,
 * saved state and device figures are covered. Many tests draw inside an inner block, so that the
 * painter is finished before the image is examined. Text checks allow a few pixels of tolerance,
 * because glyph edges depend on the installed font.
 */
#include "platform/gui/draw_context.h"

#include "platform/gui/font_faces.h"
#include "platform/gui/tests/qt_main_support.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace platform::gui {
namespace {

// An RGB32 image reports its pixels with alpha 0xFF, so white has all four bytes set.
constexpr QRgb kWhite = 0xFFFFFFFF;

// A white RGB32 image at `dpi` logical pixels per inch.
QImage WhiteImage(int w, int h, int dpi = 96) {
  QImage image(w, h, QImage::Format_RGB32);
  // QImage stores its resolution as whole dots per metre. 96 dpi gives 96 / 0.0254 = 3779.5,
  // rounded to 3780, which reads back as 96.
  image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
  image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
  image.fill(Qt::white);
  return image;
}

// QRgb holds red in the highest colour byte and COLORREF in the lowest, so the pixel is converted
// before it can be compared with an RGB() value.
COLORREF PixelAt(const QImage& image, int x, int y) { return ToColorRef(QColor(image.pixel(x, y))); }

// Bounding box of the pixels that are not white; empty when there are none.
QRect InkBox(const QImage& image) {
  // The starting values lie outside the image, so the first inked pixel replaces all four; right
  // stays at -1 when there is no ink.
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != kWhite) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  // Both corners are inclusive, so right() and bottom() are the last inked column and row. A null
  // QRect lets callers assert that something was drawn at all.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

class DrawContextTest : public ::testing::Test {
 protected:
  // Qt needs an application object before fonts can be used.
  void SetUp() override { testing::App(); }
};

TEST_F(DrawContextTest, LometricLineLandsOnTheComputedPixel) {
  // 100 dpi: 254 units of 0.1 mm (one inch) are 100 pixels; y points up.
  QImage image = WhiteImage(300, 300, 100);
  {
    // The painter and its context live only in this block and are gone when the pixels are read.
    QPainter painter(&image);
    DrawContext dc(painter);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetViewportOrg(0, 300);
    dc.MoveTo(0, 254);
    dc.LineTo(508, 254);
  }
  // y = 300 - 100, x from 0 up to 200, the end point excluded.
  EXPECT_EQ(PixelAt(image, 100, 200), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(image, 0, 200), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(image, 199, 200), RGB(0, 0, 0));
  // 508 units are 200 pixels, so the line covers columns 0 to 199 and column 200 stays white.
  EXPECT_EQ(PixelAt(image, 200, 200), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(image, 100, 199), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(image, 100, 201), RGB(255, 255, 255));
}

TEST_F(DrawContextTest, MappingModesConvertPointsBothWays) {
  // An extent whose cx is 0 means that the case leaves the mode's own extent alone.
  struct Case {
    const char* name;
    int mode;
    Point windowOrg;
    Size windowExt;
    Point viewportOrg;
    Size viewportExt;
    Point logical;
    Point device;
  };
  // 100 dpi device.
  const std::vector<Case> cases = {
      {"text with origins", MM_TEXT, {10, 20}, {}, {5, 7}, {}, {30, 40}, {25, 27}},
      {"lometric", MM_LOMETRIC, {}, {}, {0, 0}, {}, {254, -508}, {100, 200}},
      {"himetric", MM_HIMETRIC, {}, {}, {0, 0}, {}, {2540, 2540}, {100, -100}},
      {"anisotropic", MM_ANISOTROPIC, {0, 0}, {1801, 600}, {0, 0}, {180, -300}, {1801, 600}, {180, -300}},
      {"anisotropic flipped", MM_ANISOTROPIC, {0, 600}, {1801, -600}, {0, 0}, {1801, 600}, {100, 0}, {100, 600}},
      // Isotropic: the y scale (2) is shrunk to the x scale (1).
      {"isotropic", MM_ISOTROPIC, {0, 0}, {100, 100}, {0, 0}, {100, 200}, {50, 50}, {50, 50}},
  };
  QImage image = WhiteImage(10, 10, 100);
  QPainter painter(&image);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh context for each case keeps the mapping of one case from leaking into the next.
    DrawContext dc(painter);
    dc.SetMapMode(c.mode);
    dc.SetWindowOrg(c.windowOrg.x, c.windowOrg.y);
    if (c.windowExt.cx) dc.SetWindowExt(c.windowExt.cx, c.windowExt.cy);
    if (c.viewportExt.cx) dc.SetViewportExt(c.viewportExt.cx, c.viewportExt.cy);
    dc.SetViewportOrg(c.viewportOrg.x, c.viewportOrg.y);
    // In the first case (30 - 10 + 5, 40 - 20 + 7) gives (25, 27). In the flipped one y is (0 -
    // 600) * 600 / -600 = 600, so logical zero lands at the bottom.
    EXPECT_EQ(dc.LPtoDP(c.logical), c.device);
    // The sample points map to whole pixels, so the way back can be compared exactly.
    EXPECT_EQ(dc.DPtoLP(c.device), c.logical);
  }
}

TEST_F(DrawContextTest, ExtentsAreFixedOutsideTheExtentModes) {
  QImage image = WhiteImage(10, 10);
  QPainter painter(&image);
  DrawContext dc(painter);
  dc.SetWindowExt(10, 10);  // ignored in MM_TEXT
  EXPECT_EQ(dc.LPtoDP(Point{7, 3}), (Point{7, 3}));
  // Switching to MM_ANISOTROPIC keeps the extents of the previous mode.
  dc.SetMapMode(MM_ANISOTROPIC);
  EXPECT_EQ(dc.LPtoDP(Point{7, 3}), (Point{7, 3}));
  // The call returns the extent in force, still 1 by 1, and the getter below confirms that the
  // valid 5 was not taken over either.
  EXPECT_EQ(dc.SetViewportExt(0, 5), (Size{1, 1}));  // a zero extent is refused
  EXPECT_EQ(dc.GetViewportExt(), (Size{1, 1}));
}

TEST_F(DrawContextTest, RightAlignedTextEndsAtTheReferencePoint) {
  QImage image = WhiteImage(200, 60);
  {
    QPainter painter(&image);
    DrawContext dc(painter);
    dc.SelectFont(Font{-20, FW_NORMAL, false, false, 0, "Arial"});
    dc.SetBkMode(TRANSPARENT);
    // The 150 passed to TextOut is now the right end of the text instead of its left.
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.TextOut(150, 10, "Hello");
  }
  const QRect ink = InkBox(image);
  ASSERT_FALSE(ink.isNull());
  EXPECT_LT(ink.right(), 150);
  // The last letter may leave a little space after its ink, so up to four blank columns before
  // column 149 are accepted.
  EXPECT_GE(ink.right(), 145);
  EXPECT_GE(ink.top(), 10);
}

TEST_F(DrawContextTest, BaselineAndCentreAlignment) {
  QImage image = WhiteImage(200, 80);
  {
    QPainter painter(&image);
    DrawContext dc(painter);
    dc.SelectFont(Font{-24, FW_NORMAL, false, false, 0, "Arial"});
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.TextOut(100, 50, "HHHH");  // no descenders
  }
  const QRect ink = InkBox(image);
  ASSERT_FALSE(ink.isNull());
  // The baseline is at y 50 and the glyphs rest on top of it, so their last inked row is 49.
  EXPECT_EQ(ink.bottom(), 49);  // the glyphs stand on the baseline
  EXPECT_NEAR(ink.center().x(), 100, 2);
}

TEST_F(DrawContextTest, OpaqueTextFillsItsCellWithTheBackgroundColour) {
  QImage image = WhiteImage(120, 40);
  Size extent;
  {
    QPainter painter(&image);
    DrawContext dc(painter);
    dc.SelectFont(Font{-16, FW_NORMAL, false, false, 0, "Arial"});
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 0));
    // The leading spaces leave no ink of their own, so colour at (6, 6) can only come from the
    // background fill.
    dc.TextOut(5, 5, "   .");
    extent = dc.GetTextExtent("   .");
  }
  EXPECT_EQ(PixelAt(image, 6, 6), RGB(255, 255, 0));
  // The mode is MM_TEXT, so the extent is in pixels and the last cell pixel is at start plus
  // extent minus one. The white probes below sit one pixel further out than the edge, leaving room
  // for rounding.
  EXPECT_EQ(PixelAt(image, 5 + extent.cx - 1, 5 + extent.cy - 1), RGB(255, 255, 0));
  EXPECT_EQ(PixelAt(image, 5 + extent.cx + 1, 6), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(image, 6, 5 + extent.cy + 1), RGB(255, 255, 255));
}

TEST_F(DrawContextTest, TextExtentIsInLogicalUnits) {
  QImage image = WhiteImage(10, 10, 254);  // one pixel per 0.1 mm
  QPainter painter(&image);
  DrawContext dc(painter);
  dc.SelectFont(Font{-40, FW_NORMAL, false, false, 0, "Arial"});
  const Size pixels = dc.GetTextExtent(".Ch.1.");
  dc.SetMapMode(MM_ANISOTROPIC);
  // At two units per pixel the height of 40 comes to 20 pixels. The measured pixels are half as
  // many, but each counts for two units, so the extent stays about the same.
  dc.SetWindowExt(2, 2);  // two logical units per pixel: the font doubles too
  dc.SetViewportExt(1, 1);
  const Size halves = dc.GetTextExtent(".Ch.1.");
  // A font rendered at half the size rounds its widths differently, hence the tolerance of 2.
  EXPECT_NEAR(halves.cx, pixels.cx, 2);
  EXPECT_NEAR(halves.cy, pixels.cy, 2);
  EXPECT_GT(pixels.cx, 0);
}

TEST_F(DrawContextTest, PositiveHeightIsTheCellAndNegativeTheCharacter) {
  QImage image = WhiteImage(10, 10);
  QPainter painter(&image);
  DrawContext dc(painter);
  dc.SelectFont(Font{30, FW_NORMAL, false, false, 0, "Arial"});
  EXPECT_NEAR(dc.GetTextMetrics().height, 30, 1);
  dc.SelectFont(Font{-30, FW_NORMAL, false, false, 0, "Arial"});
  // A negative height measures the characters without the internal leading, so the full cell comes
  // out taller than 30.
  EXPECT_GT(dc.GetTextMetrics().height, 31);
  // 8 points at 96 dpi: 8 * 96 / 72 = 10.67 -> 11 pixels.
  EXPECT_EQ(dc.PointSizeToHeight(80), -11);
}

TEST_F(DrawContextTest, NamedFacesMapToTheInstalledFreeFonts) {
  EXPECT_EQ(MapFaceName("Arial"), "Liberation Sans");
  // The lower-case name shows that the lookup ignores case; the last name below shows that an
  // unknown face passes through unchanged.
  EXPECT_EQ(MapFaceName("times new roman"), "Liberation Serif");
  EXPECT_EQ(MapFaceName("Book Antiqua"), "TeX Gyre Pagella");
  EXPECT_EQ(MapFaceName("Some Face"), "Some Face");
  testing::App();
  // The name mapping has been checked by now; only the lookup of the real font depends on what is
  // installed.
  if (!QFontDatabase::families().contains("TeX Gyre Pagella")) GTEST_SKIP() << "fonts-texgyre missing";
  EXPECT_EQ(QFontInfo(MakeFont("Book Antiqua", 20)).family(), "TeX Gyre Pagella");
}

TEST_F(DrawContextTest, EscapementTurnsTheText) {
  QImage image = WhiteImage(100, 200);
  {
    QPainter painter(&image);
    DrawContext dc(painter);
    // Escapement is counted in tenths of a degree, so 900 is a quarter turn.
    dc.SelectFont(Font{-20, FW_NORMAL, false, false, 900, "Arial"});  // 90 degrees: upwards
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.TextOut(50, 150, "HHHHHH");
  }
  const QRect ink = InkBox(image);
  ASSERT_FALSE(ink.isNull());
  // Six letters in a row are much wider than high, so a tall, narrow box means that the whole line
  // was turned.
  EXPECT_GT(ink.height(), 2 * ink.width());
  EXPECT_LE(ink.bottom(), 150);  // it runs up from the reference point
  EXPECT_LT(ink.right(), 50);    // the glyphs stand left of the turned baseline
}

TEST_F(DrawContextTest, RectangleExcludesItsRightAndBottomEdges) {
  QImage image = WhiteImage(40, 40);
  {
    QPainter painter(&image);
    DrawContext dc(painter);
    dc.SelectBrush(Brush::Solid(RGB(255, 0, 0)));
    // The shape covers 10 to 19 both ways: the default black pen draws the border at 10 and 19,
    // and the brush fills between them.
    dc.Rectangle(10, 10, 20, 20);
    dc.SelectPen(Pen{PS_NULL, 1, 0});
    dc.Rectangle(25, 25, 30, 30);
  }
  EXPECT_EQ(PixelAt(image, 10, 10), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(image, 19, 19), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(image, 15, 15), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(image, 20, 20), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(image, 20, 15), RGB(255, 255, 255));
  // Without a pen the fill is one pixel smaller each way.
  EXPECT_EQ(PixelAt(image, 25, 25), RGB(255, 0, 0));
  // With the null pen, 25 to 30 fills only 25 to 28, so 28 is the last red pixel and 29 is still
  // white.
  EXPECT_EQ(PixelAt(image, 28, 28), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(image, 29, 29), RGB(255, 255, 255));
}

TEST_F(DrawContextTest, FillsAndPixelsIgnoreThePen) {
  QImage image = WhiteImage(20, 20);
  {
    QPainter painter(&image);
    DrawContext dc(painter);
    // If the mode applied, blue on white would come out as yellow: 255 ^ 0, 255 ^ 0, 255 ^ 255.
    // Plain blue below shows that it was ignored.
    dc.SetROP2(R2_XORPEN);
    // The last two numbers are a width and a height, not a corner as in Rectangle: 2 plus 5 covers
    // pixels 2 to 6.
    dc.FillSolidRect(2, 2, 5, 5, RGB(0, 0, 255));
    dc.SetPixel(10, 10, RGB(0, 255, 0));
  }
  EXPECT_EQ(PixelAt(image, 2, 2), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(image, 6, 6), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(image, 7, 7), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(image, 10, 10), RGB(0, 255, 0));
}

TEST_F(DrawContextTest, XorDrawnTwiceRestoresTheImage) {
  QImage image = WhiteImage(64, 64);
  for (int y = 0; y < 64; ++y) {
    // A varied background tests many bit patterns; the largest value is 63 * 4 = 252, which still
    // fits a colour byte.
    for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
  }
  const QImage original = image.copy();
  // Both modes undo themselves: (p ^ c) ^ c is p, and inverting the result each time cancels out
  // over two rounds. The second mode starts from the image that the first one restored.
  for (int rop : {R2_XORPEN, R2_NOTXORPEN}) {
    SCOPED_TRACE(rop);
    QPainter painter(&image);
    DrawContext dc(painter);
    ASSERT_TRUE(dc.SupportsRasterOps());
    dc.SetROP2(rop);
    dc.SelectPen(Pen{PS_SOLID, 1, RGB(0, 255, 255)});
    dc.SelectBrush(Brush::Solid(RGB(255, 0, 0)));
    // The path returns to its start and then runs diagonally, and it also crosses the rectangle,
    // so some pixels are hit more than once in a round. They still cancel, because both rounds hit
    // them equally often.
    const std::vector<Point> caliper = {{4, 4}, {40, 4}, {40, 30}, {4, 30}, {4, 4}, {60, 60}};
    auto draw = [&] {
      dc.Polyline(caliper);
      dc.Rectangle(20, 20, 50, 44);
      dc.MoveTo(30, 0);
      dc.LineTo(30, 64);
    };
    draw();
    // Without this check the test would also pass if nothing were drawn.
    EXPECT_NE(image, original);
    draw();
    EXPECT_EQ(image, original);
  }
}

TEST_F(DrawContextTest, DottedPenLeavesGapsAndOpaqueModeFillsThem) {
  QImage image = WhiteImage(40, 4);
  {
    QPainter painter(&image);
    DrawContext dc(painter);
    dc.SelectPen(Pen{PS_DOT, 1, RGB(0, 0, 0)});
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 1);
    dc.LineTo(40, 1);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 0, 0));
    dc.MoveTo(0, 2);
    dc.LineTo(40, 2);
  }
  int black = 0, white = 0, red = 0;
  // Each comparison adds 0 or 1. Row 1 was drawn transparent and row 2 opaque, so the gaps are
  // white in the first and red in the second. Only loose minimums are required, so the exact dot
  // pattern may vary.
  for (int x = 0; x < 30; ++x) {
    black += PixelAt(image, x, 1) == RGB(0, 0, 0);
    white += PixelAt(image, x, 1) == RGB(255, 255, 255);
    red += PixelAt(image, x, 2) == RGB(255, 0, 0);
  }
  EXPECT_GT(black, 5);
  EXPECT_GT(white, 5);
  EXPECT_GT(red, 5);
}

TEST_F(DrawContextTest, SaveAndRestoreBringBackTheState) {
  QImage image = WhiteImage(10, 10);
  QPainter painter(&image);
  DrawContext dc(painter);
  const Pen red{PS_SOLID, 2, RGB(255, 0, 0)};
  // SaveDC returns the new depth, which is the number a later RestoreDC takes to return to that
  // state.
  EXPECT_EQ(dc.SaveDC(), 1);
  dc.SelectPen(red);
  dc.SetMapMode(MM_LOMETRIC);
  dc.SetWindowOrg(5, 5);
  EXPECT_EQ(dc.SaveDC(), 2);
  dc.SetTextColor(RGB(1, 2, 3));
  EXPECT_EQ(dc.SaveDC(), 3);
  EXPECT_TRUE(dc.RestoreDC(-1));  // back to depth 2's state
  // The colour was set before the third save, so undoing only that save keeps it.
  EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
  // A positive number names the save to return to. Depth 2 was saved after the red pen was chosen
  // but before the text colour, so the pen stays and the colour goes back to black.
  EXPECT_TRUE(dc.RestoreDC(2));
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
  EXPECT_EQ(dc.CurrentPen(), red);
  EXPECT_TRUE(dc.RestoreDC(1));
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  EXPECT_EQ(dc.GetWindowOrg(), (Point{0, 0}));
  EXPECT_EQ(dc.CurrentPen(), Pen{});
  // Restoring to depth 1 used up that entry as well, so both the absolute and the relative form
  // now fail.
  EXPECT_FALSE(dc.RestoreDC(1));  // nothing saved any more
  EXPECT_FALSE(dc.RestoreDC(-1));
}

TEST_F(DrawContextTest, ClipRectLimitsDrawingAndRestoreDropsIt) {
  QImage image = WhiteImage(30, 10);
  {
    QPainter painter(&image);
    DrawContext dc(painter);
    dc.SaveDC();
    dc.IntersectClipRect(0, 0, 10, 10);
    // The fill asks for 30 columns, but the clip lets only 0 to 9 through.
    dc.FillSolidRect(0, 0, 30, 5, RGB(0, 0, 255));
    // The clip belongs to the saved state, so the next fill reaches column 25 again.
    dc.RestoreDC(-1);
    dc.FillSolidRect(0, 5, 30, 5, RGB(0, 255, 0));
  }
  EXPECT_EQ(PixelAt(image, 9, 2), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(image, 10, 2), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(image, 25, 7), RGB(0, 255, 0));
}

TEST_F(DrawContextTest, DrawTextAlignsInItsRectangle) {
  QImage image = WhiteImage(200, 60);
  Rect measured{0, 0, 0, 0};
  int height = 0;
  {
    QPainter painter(&image);
    DrawContext dc(painter);
    dc.SelectFont(Font{-16, FW_NORMAL, false, false, 0, "Arial"});
    dc.SetBkMode(TRANSPARENT);
    Rect box{20, 10, 180, 50};
    height = dc.DrawText("HHH", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // DT_CALCRECT only writes the needed size into the rectangle. Text drawn at its origin would
    // stretch the ink box and break the centre checks below.
    dc.DrawText("HHH", measured, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_NEAR(measured.Width(), dc.GetTextExtent("HHH").cx, 1);
  }
  EXPECT_GT(height, 10);
  EXPECT_NEAR(measured.Height(), height, 1);
  const QRect ink = InkBox(image);
  ASSERT_FALSE(ink.isNull());
  // The box runs from 20 to 180 and from 10 to 50, so its centre is (100, 30).
  EXPECT_NEAR(ink.center().x(), 100, 2);
  EXPECT_NEAR(ink.center().y(), 30, 3);
}

TEST_F(DrawContextTest, DeviceCapsComeFromThePaintDevice) {
  QImage image = WhiteImage(1024, 768, 96);
  QPainter painter(&image);
  DrawContext dc(painter);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1024);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 768);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
  // The size in millimetres follows from the resolution: 1024 / 96 * 25.4 = 270.9.
  EXPECT_NEAR(dc.GetDeviceCaps(HORZSIZE), 271, 1);  // 1024 px at 96 dpi
  DeviceMetrics screen{1024, 768, 270, 203, 96, 96};
  // Metrics passed in are reported as given, in place of those of the image being painted.
  DrawContext injected(painter, screen);
  EXPECT_EQ(injected.GetDeviceCaps(HORZSIZE), 270);
  EXPECT_EQ(injected.GetDeviceCaps(VERTSIZE), 203);
}

}  // namespace
}  // namespace platform::gui
