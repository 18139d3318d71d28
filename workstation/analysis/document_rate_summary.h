#pragma once
// The analysis part of the document's heart-rate summary and the commands
// that go to the extremes of the trends.

class CQuorvelDoc;

// Feeds the beat list to the rate statistics (m_rateStat, created when
// missing) with the night, the first hour boundary and the window length of
// m_rateSummary; then stores the extreme window rates in m_rateSummary and
// the extremes that commands 32805..32810 go to in m_rateExtremes.
void CalcRateStatistics(CQuorvelDoc& doc);

// Commands 33934..33939: the bin of the S-T minimum or maximum of lead 1,
// 2 or 3; 33940 and 33941: the middle of the bin with the most ventricular
// or supraventricular beats. Moves m_nCurPos there and tells the views.
// Does nothing without a trend generator or a record.
void OnGoToStExtreme(CQuorvelDoc& doc, int commandId);

// Update of 33940 and 33941: enabled when the largest per-bin count of
// ventricular (33940) or supraventricular (33941) beats is above 0.
bool OnUpdateGoToEctopyMax(const CQuorvelDoc& doc, int commandId);

inline constexpr int ID_ST1_MIN = 33934;  // "Ch1   min"
inline constexpr int ID_ST1_MAX = 33935;  // "Ch1   MAX"
inline constexpr int ID_ST2_MIN = 33936;  // "Ch2   min"
inline constexpr int ID_ST2_MAX = 33937;  // "Ch2   MAX"
inline constexpr int ID_ST3_MIN = 33938;  // "Ch3   min"
inline constexpr int ID_ST3_MAX = 33939;  // "Ch3   MAX"
inline constexpr int ID_VENTR_MAX = 33940;  // "MAX желудочковая"
inline constexpr int ID_SUPRA_MAX = 33941;  // "MAX наджелудочковая"
