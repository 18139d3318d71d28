#pragma once
// Factories of the analysis views, by the view's class name ("CViewLenta",
// "CViewTime", "CViewQRSIno", ...). The main frame creates the hidden views
// and fills its panes through this registry; a pane whose view is not
// registered shows an empty pane with its name. The views register
// themselves in RegisterAnalysisViews, which the program calls at start.

#include <functional>
#include <map>
#include <string>

class QWidget;
class CQuorvelDoc;

using ViewFactory = std::function<QWidget*(CQuorvelDoc& doc, QWidget* parent)>;

class ViewRegistry {
 public:
  void Register(const std::string& className, ViewFactory factory);
  bool Has(const std::string& className) const;
  // The new view, or nullptr when the class is not registered.
  QWidget* Create(const std::string& className, CQuorvelDoc& doc, QWidget* parent) const;

 private:
  std::map<std::string, ViewFactory> m_factories;
};

// Registers every view of this library.
void RegisterAnalysisViews(ViewRegistry& registry);
