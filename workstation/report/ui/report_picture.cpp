/*
 * Carries pictures through a text document as object characters whose format owns a shared
 * ReportPicture. A picture starts from a recorded drawing or from its stored form, is put in at a
 * cursor, and is later found again through its format by the layout and drawing callbacks. Saving
 * goes the other way: the stored form is built once, cached in the picture and reused.
 * PrepareStoredPictures fills those caches in parallel beforehand, so that later StoredPicture
 * calls only return them.
 */
#include "workstation/report/ui/report_picture.h"

#include <QBuffer>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

#include <QTextBlock>

// Lets a QVariant hold the shared pointer, which is how a format property carries the picture.
Q_DECLARE_METATYPE(std::shared_ptr<const ReportPicture>)

namespace {
constexpr double kUnitsPerMm = 96.0 / 25.4;
constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kPngDotsPerMm = 100.0 / 25.4;
}  // namespace

QSizeF ReportPictureHandler::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
  const auto pic = ReportPictureOf(format);
  // An object without a picture still gets a small box, so the layout has a valid size to work
  // with.
  if (!pic) return QSizeF(16, 16);
  return pic->sizeMm * kUnitsPerMm;
}

void ReportPictureHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                      const QTextFormat& format) {
  const auto pic = ReportPictureOf(format);
  if (!pic) return;
  painter->save();
  painter->fillRect(rect, Qt::white);
  // The drawing wins over the image; it is scaled to whatever rectangle the layout gives.
  if (!pic->vector.IsEmpty())
    pic->vector.Play(*painter, rect);
  else if (!pic->image.isNull())
    painter->drawImage(rect, pic->image);
  painter->restore();
}

void RegisterReportPictures(QTextDocument* doc) {
  // One handler per layout is enough, so repeated calls do nothing. The document is the handler's
  // parent and deletes it.
  if (doc->documentLayout()->handlerForObject(kReportPictureObject)) return;
  doc->documentLayout()->registerHandler(kReportPictureObject, new ReportPictureHandler(doc));
}

void InsertReportPicture(QTextCursor& cursor, std::shared_ptr<const ReportPicture> picture,
                         const QTextCharFormat& base) {
  QTextCharFormat f = base;
  f.setObjectType(kReportPictureObject);
  f.setProperty(kReportPictureProperty, QVariant::fromValue(std::move(picture)));
  cursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
}

std::shared_ptr<const ReportPicture> ReportPictureOf(const QTextFormat& format) {
  if (format.objectType() != kReportPictureObject) return nullptr;
  // A missing property yields a null pointer, which callers must check.
  return format.property(kReportPictureProperty).value<std::shared_ptr<const ReportPicture>>();
}

std::shared_ptr<const ReportPicture> MakeReportPicture(const platform::gui::Picture& picture, std::int64_t recordPos) {
  auto p = std::make_shared<ReportPicture>();
  p->vector = picture;
  const auto logical = picture.LogicalSize();
  // Logical units are 0.1 mm: a frame 1801 wide becomes 180.1 mm.
  p->sizeMm = QSizeF(logical.cx / 10.0, logical.cy / 10.0);
  p->recordPos = recordPos;
  return p;
}

std::shared_ptr<const report::PictureData> StoredPicture(const ReportPicture& picture) {
  if (picture.stored) return picture.stored;
  auto d = std::make_shared<report::PictureData>();
  // 180.1 mm gives 709 pixels; the lower bound of 1 keeps a tiny or zero size from asking for an
  // empty image.
  const QSize pixels(std::max(1, static_cast<int>(std::lround(picture.sizeMm.width() * kPngDotsPerMm))),
                     std::max(1, static_cast<int>(std::lround(picture.sizeMm.height() * kPngDotsPerMm))));
  QImage image = !picture.vector.IsEmpty() ? picture.vector.ToImage(pixels)
                 : picture.image.isNull()  ? QImage()
                                           : picture.image;
  if (!image.isNull()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // For PNG the quality number sets compression effort, not fidelity: 80 means light, fast
    // compression.
    image.save(&buffer, "PNG", 80);
    d->png.assign(png.begin(), png.end());
    d->pixelWidth = image.width();
    d->pixelHeight = image.height();
  }
  // The drawing is kept compressed (zlib, Qt's length-prefixed form).
  const QByteArray vec = qCompress(picture.vector.Data(), 1);
  d->vector.assign(vec.begin(), vec.end());
  d->logicalWidth = picture.vector.LogicalSize().cx;
  d->logicalHeight = picture.vector.LogicalSize().cy;
  // 180.1 mm is stored as 10210 twips.
  d->widthTwips = static_cast<int>(std::lround(picture.sizeMm.width() * kTwipsPerMm));
  d->heightTwips = static_cast<int>(std::lround(picture.sizeMm.height() * kTwipsPerMm));
  d->recordPos = picture.recordPos;
  picture.stored = d;
  return d;
}

std::shared_ptr<const ReportPicture> PictureFromStored(std::shared_ptr<const report::PictureData> data) {
  auto p = std::make_shared<ReportPicture>();
  p->recordPos = data->recordPos;
  if (!data->vector.empty() && data->logicalWidth > 0 && data->logicalHeight > 0) {
    const QByteArray bytes = qUncompress(reinterpret_cast<const uchar*>(data->vector.data()),
                                         static_cast<qsizetype>(data->vector.size()));
    p->vector = platform::gui::Picture::FromData(bytes, {data->logicalWidth, data->logicalHeight},
                                                 {data->logicalWidth * 10, data->logicalHeight * 10});
  }
  // The PNG is decoded only when no drawing came out of the stored data.
  if (p->vector.IsEmpty() && !data->png.empty())
    p->image.loadFromData(data->png.data(), static_cast<int>(data->png.size()));
  // The paper size comes from the twips if both are positive, then from the drawing's frame, and
  // last from the pixels at 96 an inch, where 96 pixels make 25.4 mm.
  if (data->widthTwips > 0 && data->heightTwips > 0)
    p->sizeMm = QSizeF(data->widthTwips / kTwipsPerMm, data->heightTwips / kTwipsPerMm);
  else if (!p->vector.IsEmpty())
    p->sizeMm = QSizeF(data->logicalWidth / 10.0, data->logicalHeight / 10.0);
  else
    p->sizeMm = QSizeF(p->image.width() * 25.4 / 96.0, p->image.height() * 25.4 / 96.0);
  // Keeping the data just read means the next save writes it back without drawing or compressing
  // again. The move comes last because the lines above still read the data.
  p->stored = std::move(data);
  return p;
}

void PrepareStoredPictures(const QTextDocument& doc) {
  std::vector<std::shared_ptr<const ReportPicture>> pending;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (auto pic = ReportPictureOf(it.fragment().charFormat()); pic && !pic->stored) pending.push_back(std::move(pic));
  // A lone picture is not worth starting threads for; StoredPicture makes its form when asked.
  if (pending.size() < 2) return;
  // hardware_concurrency may return 0 when unknown, hence the lower bound.
  const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::future<void>> jobs;
  // Worker w takes every workers-th entry: with 4 workers and 10 pictures, worker 1 makes 1, 5 and
  // 9.
  for (std::size_t w = 0; w < workers; ++w)
    jobs.push_back(std::async(std::launch::async, [&pending, w, workers] {
      // Each picture is made by one worker only.
      for (std::size_t i = w; i < pending.size(); i += workers) StoredPicture(*pending[i]);
    }));
  // Waits for the workers, which use the local list by reference, and rethrows an exception from a
  // job.
  for (auto& j : jobs) j.get();
}
