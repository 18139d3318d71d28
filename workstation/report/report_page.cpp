/*
 * Composes the strings printed around report pages from the document, the message catalogue and
 * the edition flag.
 */
#include "workstation/report/report_page.h"

#include <cstdio>

#include "platform/oletime.h"
#include "workstation/core/program_identity.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"

namespace report {

PageFrameTexts MakePageFrameTexts(const CQuorvelDoc& doc) {
  PageFrameTexts t;
  const platform::DateTime start = platform::LocalTime(doc.m_timeStart);
  // The age of the header is the difference of the calendar years.
  const auto birth = platform::FromOleDate(doc.m_patient.dtBirth);
  // A birth date that cannot be converted falls back to the recording year, which prints as age 0.
  const int birthYear = birth ? birth->year : start.year;
  char date[64];
  std::snprintf(date, sizeof date, "%02d.%02d.%04d   %02d:%02d", start.day, start.month, start.year, start.hour,
                start.minute);
  const std::string sex = g_arrMessages[doc.m_patient.nSex == 1 ? 34 : 35];
  // Month and day are ignored: born in December 1950 and recorded in January 2010 gives 60.
  const std::string age = std::to_string(start.year - birthYear);
  char line[512];
  // Message 36 must take four strings in this order; a longer line is cut at 511 characters.
  std::snprintf(line, sizeof line, g_arrMessages[36].c_str(), doc.m_patient.Name().c_str(), sex.c_str(), age.c_str(),
                date);
  t.patient = line;
  t.clinic = g_arrMessages[286] + " - " + doc.m_strClinic;
  t.doctor = g_arrMessages[287] + " - " + doc.m_strDoctor;
  // Kept separately because t.doctor holds its label even when the name is empty.
  t.doctorNamed = !doc.m_strDoctor.empty();
  return t;
}

std::string PageNumberText(int page) {
  return g_arrMessages[285] + " " + std::to_string(page);
}

std::string VersionLineText() {
  return std::string(Qen7Edition() ? "QEN7 ver. " : "QuorVel ver. ") + "7.7.07" + " (2010 весна).";
}

}  // namespace report
