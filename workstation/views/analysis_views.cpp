#include "workstation/views/view_lenta.h"
#include "workstation/views/view_list.h"
#include "workstation/views/view_qrs_info.h"
#include "workstation/views/view_registry.h"
#include "workstation/views/view_shab.h"
#include "workstation/views/view_time.h"
#include "workstation/views/view_zebra.h"
#include "workstation/views/view_zebra_hrv.h"

void RegisterAnalysisViews(ViewRegistry& registry) {
  registry.Register("CViewLenta", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewLenta(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewList", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewList(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewTime", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewTime(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewQRSIno", [](CQuorvelDoc&, QWidget* parent) -> QWidget* {
    auto* view = new CViewQRSIno(parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewZebra2", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewZebra2(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewZebraH", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewZebraH(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewShabList", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewShabList(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewShabShow", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewShabShow(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
}
