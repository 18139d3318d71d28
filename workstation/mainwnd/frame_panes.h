#pragma once
// The objects of the main frame's tab tree by their identifiers: splitters,
// the tab window, its pages (one per tab, in tab order) and the panes.
// Panes named "StripSlot" hold the placeholder of the row that the shared
// strip pane takes while their tab is shown.

#include <array>

#include "workstation/views/frame_tabs.h"

enum FramePane : int {
  kSplitterRoot = 7,  // time ruler above the tab window
  kPaneTimeRuler = 8,
  kTabWindow = 9,

  kPagePatient = 10,
  kPageClassifier = 11,  // three rows: zebra, strip, beat list
  kPaneClassifierZebra = 12,
  kPaneStrip = 13,  // the shared strip pane, moved from tab to tab
  kPaneBeatList = 14,

  kPageQrsTypes = 15,  // templates above the strip
  kPaneQrsTypesStripSlot = 16,
  kSplitterTemplates = 17,
  kPaneTemplateList = 18,
  kPaneTemplateShow = 19,

  kPageST = 20,
  kPaneSTGraph = 21,
  kPaneSTStripSlot = 22,

  kPagePQ = 23,
  kPanePQZebra = 24,
  kPanePQGraph = 25,
  kPanePQStripSlot = 26,

  kPageQT = 27,
  kPaneQTZebra = 28,
  kPaneQTGraph = 29,
  kPaneQTStripSlot = 30,

  kPageHRV = 31,
  kPaneHRVZebra = 32,
  kPaneHRVGraphs = 33,
  kPaneHRVStripSlot = 34,

  kPageTables = 35,
  kPaneTable = 36,
  kPaneTablesStripSlot = 37,

  kPageBP = 38,  // blood-pressure graphs above the strip
  kPaneBPStripSlot = 39,
  kSplitterBP = 40,
  kPaneBPGraphLeft = 41,
  kSplitterBPRight = 42,
  kPaneBPRightUpper = 43,
  kPaneBPRightLower = 44,

  kPageReport = 45,
  kPaneReportTree = 46,
  kPaneReport = 47,
};

// The page of each tab (indexed by FrameTab).
inline constexpr std::array<int, kTabCount> kTabPage = {
    kPagePatient, kPageClassifier, kPageQrsTypes, kPageST,     kPagePQ,
    kPageQT,      kPageHRV,        kPageTables,   kPageBP,     kPageReport};
