#pragma once
// The tabs of the main frame's tab window, by their index there. The frame
// switches tabs by these; a hosted view asks its host which one is shown
// (the strip draws the P-Q and Q-T interval ticks on those tabs only).

enum FrameTab : int {
  kTabPatient = 0,      // "Пациент"
  kTabClassifier = 1,   // "Классификатор"
  kTabQrsTypes = 2,     // "Типы QRS"
  kTabST = 3,           // "S-T"
  kTabPQ = 4,           // "P-Q,P"
  kTabQT = 5,           // "Q-T"
  kTabHRV = 6,          // "R-R вар"
  kTabTables = 7,       // "Таблицы"
  kTabBP = 8,           // "АД"
  kTabReport = 9,       // "Отчет"
  kTabCount = 10,
};
