// The document's settings in profile section "Options": each block is one
// binary value taken only at its exact size.

#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"

namespace {

constexpr std::string_view kOptions = "Options";

// Reads into a temporary, so a missing value or one of another size leaves the default in place.
// The bytes are taken as they are: a changed layout of equal size would be accepted with its old
// contents.
template <class Block>
void ReadBlock(const platform::Profile& p, std::string_view key, Block& block) {
  Block stored;
  if (p.GetBinaryExact(kOptions, key, &stored, sizeof stored)) block = stored;
}

template <class Block>
bool WriteBlock(platform::Profile& p, std::string_view key, const Block& block) {
  return p.WriteBinary(kOptions, key, &block, sizeof block);
}

}  // namespace

// Sets every default first and then lays the stored values over them, so the document is usable
// without a profile or with a partly filled one.
void CQuorvelDoc::LoadOptions() {
  theRROpt = RROpt{};
  thePauseOpt = PauseOpt{};
  theExOpt = ExOpt{};
  theShabOpt = ShabOpt{};
  theSTOpt = STOpt{};
  theHRVProp = HRVProp{};
  m_nReportCheck = DefaultReportChecks();
  theAdNorm = DefaultAdNormTable();
  m_nOtvBlock = {0, 0, 0};
  m_nOtvShow = {1, 1, 1};
  m_nAgeGroup = kAdultAgeGroup;
  m_nLanguage = 0;
  m_bChildMode = 0;
  if (const platform::Profile* p = m_services.profile) {
    m_nLanguage = p->GetInt(kOptions, "Language", 0);
    ReadBlock(*p, "theAdNorm", theAdNorm);
    ReadBlock(*p, "theRROpt", theRROpt);
    ReadBlock(*p, "thePauseOpt", thePauseOpt);
    ReadBlock(*p, "theExOpt", theExOpt);
    ReadBlock(*p, "theShabOpt", theShabOpt);
    ReadBlock(*p, "theSTOpt", theSTOpt);
    ReadBlock(*p, "ReportCheck", m_nReportCheck);
    ReadBlock(*p, "theHRVProp", theHRVProp);
    ReadBlock(*p, "OtvBlock", m_nOtvBlock);
    ReadBlock(*p, "OtvShow", m_nOtvShow);
    m_bChildMode = p->GetInt(kOptions, "ChildMode", 0);
  }
  // Copied after the table was read, otherwise the adult row would be the default one.
  m_adNorm = theAdNorm[kAdultAgeGroup];
  // Cleared after its block was read, so a stored value does not carry over into the next start.
  theRROpt.arrhythmia.nOption = 0;
  // At least one lead stays in the classification and on screen.
  if (m_nOtvBlock[0] && m_nOtvBlock[1] && m_nOtvBlock[2]) m_nOtvBlock[0] = 0;
  // Hidden leads {0, 0, 0} become {1, 0, 0}, just as blocked leads {1, 1, 1} become {0, 1, 1}
  // above.
  if (!m_nOtvShow[0] && !m_nOtvShow[1] && !m_nOtvShow[2]) m_nOtvShow[0] = 1;
}

bool CQuorvelDoc::SaveOptions() const {
  platform::Profile* p = m_services.profile;
  if (!p) return true;
  // Every block is tried, whatever failed before.
  bool ok = SaveLanguage();
  // The write stands left of && on purpose: the other way round, one failure would skip the writes
  // after it.
  ok = p->WriteInt(kOptions, "ChildMode", m_bChildMode) && ok;
  ok = WriteBlock(*p, "theAdNorm", theAdNorm) && ok;
  ok = WriteBlock(*p, "theRROpt", theRROpt) && ok;
  ok = WriteBlock(*p, "thePauseOpt", thePauseOpt) && ok;
  ok = WriteBlock(*p, "theExOpt", theExOpt) && ok;
  ok = WriteBlock(*p, "theShabOpt", theShabOpt) && ok;
  ok = WriteBlock(*p, "theSTOpt", theSTOpt) && ok;
  ok = WriteBlock(*p, "ReportCheck", m_nReportCheck) && ok;
  ok = WriteBlock(*p, "theHRVProp", theHRVProp) && ok;
  ok = WriteBlock(*p, "OtvBlock", m_nOtvBlock) && ok;
  ok = WriteBlock(*p, "OtvShow", m_nOtvShow) && ok;
  return ok;
}

bool CQuorvelDoc::SaveLanguage() const {
  // The interface language chosen in this run is the one of the next start.
  return !m_services.profile || m_services.profile->WriteInt(kOptions, "Language", TheTextCatalogue().Language());
}

// False means that storing failed; the switch itself has taken effect. A lead outside 0..2 changes
// nothing and counts as success.
bool CQuorvelDoc::ToggleLeadShown(int lead) {
  if (lead < 0 || lead >= 3) return true;
  std::int32_t& shown = m_nOtvShow[static_cast<std::size_t>(lead)];
  shown = shown ? 0 : 1;
  return !m_services.profile || WriteBlock(*m_services.profile, "OtvShow", m_nOtvShow);
}
