#pragma once
// CFontToolBar: the formatting bar of the report editor ("Управление
// редактором"): font name and size boxes, bold, italic, underline, colour
// and the three alignments. It fills a toolbar the frame owns and acts on
// the report view it is given. A selection that mixes faces shows an empty
// name box, one that mixes sizes an empty size box; a box the user is
// typing in is not overwritten.

#include <QObject>
#include <QPointer>

class QComboBox;
class QFontComboBox;
class QToolBar;
class CQuorvelView;

class CFontToolBar : public QObject {
  Q_OBJECT
 public:
  // Sizes offered in the size box.
  static constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

  CFontToolBar(QToolBar* bar, CQuorvelView* view);
  QFontComboBox* NameBox() const { return m_name; }
  QComboBox* SizeBox() const { return m_size; }
  // Shows the format of the view's selection.
  void UpdateFromSelection();
  // Applies the size typed or chosen; "0" or a text that is no number
  // changes nothing.
  void ApplySize(const QString& text);

 private:
  QPointer<CQuorvelView> m_view;
  QFontComboBox* m_name = nullptr;
  QComboBox* m_size = nullptr;
};
