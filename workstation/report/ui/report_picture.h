#pragma once
// Pictures inside the report's text: one object character whose format
// holds a ReportPicture (the program's vector drawing, or only an image
// when the report came from another word processor) and the record
// position it shows. ReportPictureHandler lays them out and draws them; it
// must be registered on every document that holds them
// (RegisterReportPictures).
//
// Sizes: a picture is as large on paper as its physical size says (0.1 mm
// units, from the drawing's logical frame); the document is laid out at 96
// units per inch, so a report picture 1801 units wide is 180.1 mm there.

#include <QImage>
#include <QObject>
#include <QTextObjectInterface>

#include <cstdint>
#include <memory>

#include "platform/gui/picture.h"
#include "workstation/report/rtf_document.h"

class QTextCursor;
class QTextDocument;

struct ReportPicture {
  platform::gui::Picture vector;  // may be empty
  QImage image;                   // used when there is no vector drawing
  QSizeF sizeMm;                  // on paper
  std::int64_t recordPos = -1;
  // The stored form; filled on first save, or as read from the file.
  mutable std::shared_ptr<const report::PictureData> stored;
};

inline constexpr int kReportPictureObject = QTextFormat::UserObject + 7;
inline constexpr int kReportPictureProperty = QTextFormat::UserProperty + 7;

class ReportPictureHandler : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
 public:
  using QObject::QObject;
  QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                  const QTextFormat& format) override;
};

void RegisterReportPictures(QTextDocument* doc);

// Inserts a picture at the cursor.
void InsertReportPicture(QTextCursor& cursor, std::shared_ptr<const ReportPicture> picture,
                         const QTextCharFormat& base);
// The picture of a format, or nullptr.
std::shared_ptr<const ReportPicture> ReportPictureOf(const QTextFormat& format);

// A picture of the report from a recorded drawing.
std::shared_ptr<const ReportPicture> MakeReportPicture(const platform::gui::Picture& picture, std::int64_t recordPos);
// Stored form <-> picture. The PNG (for other word processors; the program
// itself plays the vector drawing) is drawn at 100 dots an inch.
std::shared_ptr<const report::PictureData> StoredPicture(const ReportPicture& picture);
std::shared_ptr<const ReportPicture> PictureFromStored(std::shared_ptr<const report::PictureData> data);
// Makes the stored form of every picture of `doc` that has none yet, on
// several threads (drawing the PNGs is most of the time a save takes).
void PrepareStoredPictures(const QTextDocument& doc);
