#pragma once
// Creating the analysis views that the frame and its panes host, by class
// name through the view registry; a class that is not registered gives an
// empty pane that shows its name. Also the auxiliary placeholder pane
// `CViewDel` and the helper that hands a notice to a hosted view.

#include <QWidget>

#include <cstdint>
#include <string>

class CQuorvelDoc;
class ViewRegistry;

// A pane whose view is not there: a light face with the class name.
class EmptyPane : public QWidget {
  Q_OBJECT

 public:
  EmptyPane(const QString& className, QWidget* parent);
  const QString& ClassName() const { return m_className; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_className;
};

// The placeholder pane of the tab tree.
class CViewDel : public QWidget {
  Q_OBJECT

 public:
  explicit CViewDel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The view of `className` (registered with the document as a view when it
// is one), or an EmptyPane of that name. Never null.
QWidget* CreateHostedView(const ViewRegistry& registry, const std::string& className, CQuorvelDoc& doc,
                          QWidget* parent);

// The class name a hosted view was created for ("CViewLenta", ...).
std::string HostedViewClass(const QWidget* view);

// Hands a notice to a hosted view when it is a document view; 0 otherwise.
std::int64_t SendToView(QWidget* view, std::uint32_t code, std::int64_t wParam, std::int64_t lParam);
