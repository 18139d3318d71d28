/*
 * Keeps view factories in a map by class name; a second registration under a name replaces the
 * first, and an unknown name creates nothing.
 */
#include "workstation/views/view_registry.h"

#include <utility>

void ViewRegistry::Register(const std::string& className, ViewFactory factory) {
  m_factories[className] = std::move(factory);
}

bool ViewRegistry::Has(const std::string& className) const { return m_factories.count(className) != 0; }

QWidget* ViewRegistry::Create(const std::string& className, CQuorvelDoc& doc, QWidget* parent) const {
  auto it = m_factories.find(className);
  return it == m_factories.end() ? nullptr : it->second(doc, parent);
}
