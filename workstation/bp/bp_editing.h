#pragma once
// Editing of the blood-pressure measurement list by the physician:
// excluding a measurement from the analysis and restoring it, changing one
// measurement's values, shifting all measurements by the mean difference
// between the monitor's and the physician's readings, and finding the
// measurement to select for a record position.
//
// Whoever applies an edit marks the statistics as not computed and the
// document as modified.

#include <optional>
#include <string_view>
#include <vector>

#include "workstation/core/records.h"
#include "workstation/core/s_ad.h"

inline constexpr std::string_view kExcludedPrefix = "Исключен. ";
inline constexpr std::string_view kSysNotAboveDia = "САД должно быть больше чем ДАД.";

// Range checks of the edit dialog.
inline constexpr int kEditSysMin = 40, kEditSysMax = 300;
inline constexpr int kEditDiaMin = 20, kEditDiaMax = 280;
inline constexpr int kEditPulseMin = 20, kEditPulseMax = 280;

// Toggles the exclusion flag. Excluding puts "Исключен. " before the
// comment; restoring removes the first "Исключен." and the blanks before
// the rest. The comment stays within 95 bytes.
void ToggleMeasurementExclusion(S_AD& m);

// The values the edit dialog starts from: SBP 0 becomes 120, DBP 0 becomes
// 80, and a DBP not below the SBP is lowered by 40.
S_AD EditDefaults(S_AD m);

// Correction by the physician's readings of two measurements.
struct BpCorrection {
  int nDeviceSys[2] = {}, nDeviceDia[2] = {};
  int nDoctorSys[2] = {}, nDoctorDia[2] = {};
  int nNewSys[2] = {}, nNewDia[2] = {};  // kept where a shifted value leaves the range
  int DeltaSys() const { return (nDeviceSys[0] + nDeviceSys[1] - nDoctorSys[1] - nDoctorSys[0]) / 2; }
  int DeltaDia() const { return (nDeviceDia[0] + nDeviceDia[1] - nDoctorDia[1] - nDoctorDia[0]) / 2; }
  // Recomputes the new values from the device and doctor readings.
  void Recompute();
};

// Recomputes pulse pressure, rate-pressure index and (where it was filled
// in) mean pressure after SBP, DBP or pulse changed.
void UpdateDerivedValues(S_AD& m);

enum class BpEditError { None, SysRange, DiaRange, PulseRange, SysNotAboveDia };
// Checks the values of the edit dialog and, when they pass, writes them
// into `m` with its derived values.
BpEditError ApplyMeasurementEdit(S_AD& m, int sys, int dia, int pulse);

// Shifts every measurement (excluded ones too) by the correction's deltas,
// each value only when it is above 0 and the result stays in range.
// Returns whether any value changed.
bool ApplyCorrectionToAll(std::vector<S_AD>& list, int deltaSys, int deltaDia);

// The first valid measurement after `pos` (walking from the start), and the
// last valid one before it (walking from the end).
std::optional<std::size_t> NextValidMeasurement(const std::vector<S_AD>& list, SampleIndex pos);
std::optional<std::size_t> PreviousValidMeasurement(const std::vector<S_AD>& list, SampleIndex pos);

// The row the list panel shows for `pos`: the first measurement whose time
// is not before it, or the last one; -1 for an empty list.
int MeasurementRowForPosition(const std::vector<S_AD>& list, SampleIndex pos);
