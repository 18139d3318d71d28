/*
 * Moves settings between the document and the plain fields that a dialog edits. The expected order
 * is FillFromDoc, the user's edits, Validate, then StoreToDoc. Validate stops at the first field
 * that fails and returns that failure, while an empty result means that the values may be stored.
 * StoreToDoc repeats none of these checks, so the caller has to run Validate first.
 */
#include "workstation/mainwnd/settings_dialogs_model.h"

#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/lead_names.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"

void ClinicModel::FillFromDoc(const CQuorvelDoc& doc) {
  clinic = doc.m_strClinic;
  doctor = doc.m_strDoctor;
  assistant = doc.m_strAssistant;
  place = doc.m_strPlace;
}

FieldCheck ClinicModel::Validate() const {
  if (auto c = CheckLength(1042, clinic, 110)) return c;
  if (auto c = CheckLength(1131, place, 64)) return c;
  if (auto c = CheckLength(1043, doctor, 32)) return c;
  return CheckLength(1044, assistant, 32);
}

void ClinicModel::StoreToDoc(CQuorvelDoc& doc) const {
  doc.m_strClinic = clinic;
  doc.m_strDoctor = doctor;
  doc.m_strAssistant = assistant;
  doc.m_strPlace = place;
}

void LeadsModel::FillFromDoc(const CQuorvelDoc& doc) {
  for (int i = 0; i < 3; ++i) {
    names[static_cast<std::size_t>(i)] = doc.m_strLeadName[static_cast<std::size_t>(i)];
    block[static_cast<std::size_t>(i)] = doc.m_nOtvBlock[static_cast<std::size_t>(i)];
    show[static_cast<std::size_t>(i)] = doc.m_nOtvShow[static_cast<std::size_t>(i)];
  }
}

FieldCheck LeadsModel::Validate() const {
  for (int i = 0; i < 3; ++i)
    if (auto c = CheckLength(1013 + i, names[static_cast<std::size_t>(i)], 4)) return c;
  // The two switches have opposite senses: block excludes a lead, show includes it. Block values
  // 1, 1, 0 pass because the third lead is still calculated.
  if (block[0] && block[1] && block[2]) return FieldFailure{2386, "Для расчета необходимо минимум одно отведение."};
  if (!show[0] && !show[1] && !show[2]) return FieldFailure{2389, "Необходимо отображать минимум одно отведение."};
  return std::nullopt;
}

void LeadsModel::StoreToDoc(CQuorvelDoc& doc) const {
  for (std::size_t i = 0; i < 3; ++i) {
    doc.m_nOtvBlock[i] = block[i] ? 1 : 0;
    doc.m_nOtvShow[i] = show[i] ? 1 : 0;
    doc.m_strLeadName[i] = names[i];
  }
  // The mark types carry the lead names, so they are named again whenever the leads are stored.
  NameStLeadTypes(doc.m_markTypes, names, TheTextCatalogue().Message(78));
}

void TrendParamsModel::FillFromDoc(const CQuorvelDoc& doc) {
  // These defaults fill the dialog when the document has no trend object yet.
  TrendProps rr = kTrendRRDefault, st = kTrendSTDefault, ex = kTrendEXDefault;
  if (doc.m_trendHRV) {
    rr = doc.m_trendHRV->m_props[0];
    st = doc.m_trendHRV->m_props[1];
    ex = doc.m_trendHRV->m_props[2];
  }
  rrNoArtefacts = rr.bNoArtefacts;
  rrMinutes = rr.nMinutes;
  // This count comes from the heart-rate averaging setting, not from rr.nCycles.
  rrCycles = doc.theRROpt.tachy.nAvgBeats;
  stNoArtefacts = st.bNoArtefacts;
  stCycles = st.nCycles;
  stMinutes = st.nMinutes;
  exMinutes = ex.nMinutes;
}

FieldCheck TrendParamsModel::Validate() const {
  if (auto c = CheckRangeA(1083, rrCycles, 2, 32)) return c;
  if (auto c = CheckRangeA(1085, rrMinutes, 1, 10)) return c;
  if (auto c = CheckRangeA(1086, stCycles, 4, 32)) return c;
  if (auto c = CheckRangeA(1088, stMinutes, 1, 10)) return c;
  return CheckRangeA(1089, exMinutes, 10, 60);
}

void TrendParamsModel::StoreToDoc(CQuorvelDoc& doc) const {
  // Without a trend object there is nowhere to write, and the document stays unchanged.
  if (!doc.m_trendHRV) return;
  auto& p = doc.m_trendHRV->m_props;
  // The values go in by position, minutes before cycles, although the model declares cycles first.
  p[0] = TrendProps{rrNoArtefacts ? 1 : 0, rrMinutes, rrCycles};
  p[1] = TrendProps{stNoArtefacts ? 1 : 0, stMinutes, stCycles};
  // Only the minutes are assigned, so the other members of the third entry keep their values.
  p[2].nMinutes = exMinutes;
}
