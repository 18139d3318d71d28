#include "workstation/mainwnd/dlg_patients_list.h"
#include "workstation/mainwnd/ui_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

#include "monprog/patients/our_fio.h"
#include "monprog/patients/patient_list_view.h"
#include "platform/oletime.h"
#include "platform/paths.h"

namespace {

std::string DateText(const std::optional<double>& ole, bool withTime) {
  if (!ole) return {};
  const std::optional<platform::DateTime> dt = platform::FromOleDate(*ole);
  if (!dt) return {};
  char text[48];
  if (withTime)
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d", dt->day, dt->month, dt->year, dt->hour, dt->minute);
  else
    std::snprintf(text, sizeof text, "%02d-%02d-%04d ", dt->day, dt->month, dt->year);
  return text;
}

}  // namespace

std::vector<PatientRow> PatientRows(const std::filesystem::path& patientsIni) {
  std::vector<PatientRow> rows;
  for (const PatientListEntry& e : ReadPatientList(patientsIni)) {
    if (e.nMonitorNumber == 0) continue;
    rows.push_back({e.strName.empty() ? "ФИО" : e.strName, e.nSex == 1 ? "Муж" : "Жен",
                    DateText(e.dtTimeToVisit, true), e.strTelephone.empty() ? "нет телефона" : e.strTelephone,
                    e.strAddress.empty() ? "нет адреса" : e.strAddress, DateText(e.dtBirth, false),
                    std::to_string(e.nMonitorNumber)});
  }
  return rows;
}

CDlgPatientsList::CDlgPatientsList(const std::filesystem::path& programFolder, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(this)) {
  setObjectName("CDlgPatientsList");
  setWindowTitle(Tr("Список пациентов"));
  auto* layout = new QVBoxLayout(this);
  const char* headers[] = {"       ФИО ", "Пол", "Время визита", "Телефон", "Адрес", "Дата рождения", "Номер рег."};
  const int widths[] = {160, 40, 120, 100, 300, 100, 80};
  m_table->setObjectName("c2388");
  m_table->setColumnCount(7);
  for (int c = 0; c < 7; ++c) {
    m_table->setHorizontalHeaderItem(c, new QTableWidgetItem(Tr(headers[c])));
    m_table->setColumnWidth(c, widths[c]);
  }
  m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
  m_table->verticalHeader()->hide();
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  const std::vector<PatientRow> rows =
      PatientRows(platform::ResolveNoCase(programFolder, std::string(kPatientsIniName)));
  m_table->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 7; ++c)
      m_table->setItem(static_cast<int>(r), c, new QTableWidgetItem(QString::fromStdString(rows[r][static_cast<std::size_t>(c)])));
  m_table->setMinimumSize(640, 300);
  layout->addWidget(m_table);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}
