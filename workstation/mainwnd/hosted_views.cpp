/*
 * Creates the frame's hosted views by class name and passes messages to them. A created view that
 * implements IDocumentView is added to the document and removed again when it is destroyed; a name
 * for which the registry returns nothing gets a placeholder pane. Either widget is tagged with the
 * requested name, which can be read back later.
 */
#include "workstation/mainwnd/hosted_views.h"

#include <QPainter>

#include "workstation/core/document_view.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/view_registry.h"

namespace {
constexpr char kClassProperty[] = "velmoraViewClass";
}

EmptyPane::EmptyPane(const QString& className, QWidget* parent) : QWidget(parent), m_className(className) {
  setAutoFillBackground(false);
  // Qt then skips erasing the background, so paintEvent has to cover the whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void EmptyPane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(250, 250, 250));
  p.setPen(QColor(200, 200, 200));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(QColor(120, 120, 120));
  p.drawText(rect(), Qt::AlignCenter, m_className);
}

CViewDel::CViewDel(QWidget* parent) : QWidget(parent) {}

void CViewDel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::black);
  p.drawText(QPoint(0, p.fontMetrics().ascent()), QString::fromUtf8("   Привет, я CViewDel"));
}

QWidget* CreateHostedView(const ViewRegistry& registry, const std::string& className, CQuorvelDoc& doc,
                          QWidget* parent) {
  QWidget* view = registry.Create(className, doc, parent);
  if (view) {
    if (view->parentWidget() != parent) view->setParent(parent);
    // The cast is made while the view is whole: `destroyed` is emitted from the QObject
    // destructor, when the derived part is gone and a cast would fail.
    if (auto* docView = dynamic_cast<IDocumentView*>(view)) {
      doc.AddView(docView);
      // The document must not notify a view that is gone; a view that
      // outlives the document has nothing to leave.
      QObject::connect(view, &QObject::destroyed, view, [d = &doc, alive = doc.Lifetime(), docView] {
        if (!alive.expired()) d->RemoveView(docView);
      });
    }
  } else {
    view = new EmptyPane(QString::fromStdString(className), parent);
  }
  view->setProperty(kClassProperty, QString::fromStdString(className));
  return view;
}

std::string HostedViewClass(const QWidget* view) {
  return view ? view->property(kClassProperty).toString().toStdString() : std::string();
}

std::int64_t SendToView(QWidget* view, std::uint32_t code, std::int64_t wParam, std::int64_t lParam) {
  // A null view also casts to null, so a result of 0 can mean no receiver as well as the view's
  // own answer.
  auto* docView = dynamic_cast<IDocumentView*>(view);
  return docView ? docView->OnDocumentMessage(code, wParam, lParam) : 0;
}
