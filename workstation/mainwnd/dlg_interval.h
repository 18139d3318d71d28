#pragma once
// CDlgInterval: the three analysis intervals of the record (start and end
// times) and the one chosen; an interval shorter than 5 minutes is refused.

#include <QDialog>

#include <array>
#include <cstdint>

class CQuorvelDoc;
class QDateTimeEdit;
class QRadioButton;

inline constexpr std::int64_t kMinIntervalSeconds = 300;
// Whether [begin, end] (time_t) is long enough to be analysed.
bool IntervalLongEnough(std::int64_t begin, std::int64_t end);

class CDlgInterval : public QDialog {
  Q_OBJECT
 public:
  CDlgInterval(CQuorvelDoc& doc, QWidget* parent = nullptr);
  void accept() override;
  QDateTimeEdit* Begin(int i) const { return m_begin[static_cast<std::size_t>(i)]; }
  QDateTimeEdit* End(int i) const { return m_end[static_cast<std::size_t>(i)]; }
  void Select(int i);

 private:
  CQuorvelDoc& m_doc;
  int m_nSel = 0;
  std::array<QDateTimeEdit*, 3> m_begin{}, m_end{};
  std::array<QRadioButton*, 3> m_radio{};
};
