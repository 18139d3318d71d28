/*
 * Fills the view registry with one factory for each analysis view, so that a view can be created
 * from its class name alone. Registering creates no widget; a factory does so when it is called,
 * builds the view under the given parent, runs its OnInitialUpdate and returns it as a plain
 * QWidget. The factories capture nothing and share no state, so they can be called repeatedly and
 * in any order, giving a new view each time.
 */
#include "workstation/views/view_graph_hrv.h"
#include "workstation/views/view_graph_pq.h"
#include "workstation/views/view_graph_st.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_list.h"
#include "workstation/views/view_pq_base.h"
#include "workstation/views/view_qrs_info.h"
#include "workstation/views/view_registry.h"
#include "workstation/views/view_rr_i.h"
#include "workstation/views/view_shab.h"
#include "workstation/views/view_table.h"
#include "workstation/views/view_time.h"
#include "workstation/views/view_zebra.h"
#include "workstation/views/view_zebra_hrv.h"
#include "workstation/views/view_zebra_pq.h"

void RegisterAnalysisViews(ViewRegistry& registry) {
  // The string is the key under which the view is registered, so it has to match the name used to
  // ask for it, letter for letter. The explicit return type gives all these factories the same
  // result type, whatever class they build.
  registry.Register("CViewLenta", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewLenta(&doc, parent);
    // Has to be called here, on the concrete type: the caller receives a QWidget pointer, through
    // which OnInitialUpdate cannot be reached. It comes after the constructor has finished, so the
    // view is complete by then.
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewList", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewList(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewGraph2", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewGraph2(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewGraphPQ", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewGraphPQ(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewGraphQT", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewGraphQT(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewGraphH", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewGraphH(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewRR_i", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewRR_i(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewTable", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewTable(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewTime", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewTime(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewPQ_Base", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewPQ_Base(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  // The one factory here that leaves its document argument unused: this view is built from the
  // parent alone, so it gets no document from its constructor.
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
  registry.Register("CViewZebraPQ", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewZebraPQ(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CViewZebraQT", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewZebraQT(&doc, parent);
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
  // As with the others, the parent given here owns the view and deletes it.
  registry.Register("CViewShabShow", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewShabShow(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
}
