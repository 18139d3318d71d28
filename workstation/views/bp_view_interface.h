#pragma once
// What the frame asks of the BP tab's analysis view when the tab is
// entered: the measurement list and statistics built (from the stored list
// when `loadStoredList`), then the list panel refreshed.

class IBpAnalysisView {
 public:
  virtual ~IBpAnalysisView() = default;
  virtual void RaschetAD(bool loadStoredList) = 0;
  virtual void RefreshMeasurementList() = 0;
};
