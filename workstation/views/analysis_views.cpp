#include "workstation/views/view_registry.h"

void RegisterAnalysisViews(ViewRegistry& /*registry*/) {}
