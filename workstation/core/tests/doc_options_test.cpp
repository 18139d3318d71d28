// The document's settings in the profile: exact-size blocks, their repairs
// and the write-back when the document goes.

#include <gtest/gtest.h>

#include "record_fixtures.h"
#include "workstation/core/lead_names.h"
#include "workstation/core/text_catalogue.h"

using namespace fixtures;

namespace {

// Builds a document on a given profile, with no other service set. The services hold pointers, so
// the locks and the profile must outlive the document; the tests declare both before it. Two
// documents made on one profile show what was really stored.
std::unique_ptr<CQuorvelDoc> MakeDoc(SharedLocks& locks, platform::Profile& profile) {
  DocumentServices s;
  s.locks = &locks;
  s.profile = &profile;
  return std::make_unique<CQuorvelDoc>(s);
}

}  // namespace

TEST(DocOptions, BlocksAreTakenOnlyAtTheirExactSize) {
  TempDir dir;
  platform::Profile profile(dir / "profile.ini");
  // 111 bytes are not the size of RROpt, so the block is ignored as a whole and the defaults stay.
  // Taking part of it would leave the options filled with ones.
  std::vector<std::uint8_t> rr111(111, 1);
  ASSERT_TRUE(profile.WriteBinary("Options", "theRROpt", rr111.data(), rr111.size()));
  // This block has the right size and is taken. Its first value also goes into the short name of
  // mark type 15, so the names have to be built after the options are read.
  PauseOpt pause{1500, 2500};
  ASSERT_TRUE(profile.WriteBinary("Options", "thePauseOpt", &pause, sizeof pause));
  // All leads blocked and none shown would leave nothing to work with, so loading repairs both:
  // lead 0 is unblocked and shown, and the other two keep their stored values.
  const std::int32_t allBlocked[3] = {1, 1, 1}, noneShown[3] = {0, 0, 0};
  ASSERT_TRUE(profile.WriteBinary("Options", "OtvBlock", allBlocked, 12));
  ASSERT_TRUE(profile.WriteBinary("Options", "OtvShow", noneShown, 12));
  ASSERT_TRUE(profile.WriteInt("Options", "ChildMode", 1));
  // Ch1 names the lead at index 1; lead 0 has no entry and keeps its default name. The new name
  // also has to reach mark type 37.
  ASSERT_TRUE(profile.WriteString("Settings", "Ch1", "V5"));

  SharedLocks locks;
  auto doc = MakeDoc(locks, profile);
  EXPECT_EQ(doc->theRROpt, RROpt{});
  EXPECT_EQ(doc->thePauseOpt, pause);
  EXPECT_EQ(doc->m_markTypes[15].strShort, "Пауза1500");
  EXPECT_EQ(doc->m_nOtvBlock, (std::array<std::int32_t, 3>{0, 1, 1}));
  EXPECT_EQ(doc->m_nOtvShow, (std::array<std::int32_t, 3>{1, 0, 0}));
  EXPECT_EQ(doc->m_bChildMode, 1);
  EXPECT_EQ(doc->m_nReportCheck[27], 0);
  EXPECT_EQ(doc->m_nReportCheck[26], 1);
  EXPECT_EQ(doc->m_adNorm.nMaxPressure, 300);
  EXPECT_EQ(doc->m_strLeadName[1], "V5");
  EXPECT_EQ(doc->m_strLeadName[0], "Ch.1");
  EXPECT_EQ(doc->m_markTypes[37].strShort, "S-T V5");
}

TEST(DocOptions, ArrhythmiaOptionIsAlwaysCleared) {
  TempDir dir;
  platform::Profile profile(dir / "profile.ini");
  RROpt rr;
  // The block has the right size and its tachy value is kept, so the zero below comes from
  // clearing this one field, not from refusing the block.
  rr.arrhythmia.nOption = 5;
  rr.tachy.nOn = 120;
  ASSERT_TRUE(profile.WriteBinary("Options", "theRROpt", &rr, sizeof rr));
  SharedLocks locks;
  auto doc = MakeDoc(locks, profile);
  EXPECT_EQ(doc->theRROpt.tachy.nOn, 120);
  EXPECT_EQ(doc->theRROpt.arrhythmia.nOption, 0);
}

TEST(DocOptions, SettingsAreWrittenWhenChangedAndNotOnDestruction) {
  TempDir dir;
  platform::Profile profile(dir / "profile.ini");
  SharedLocks locks;
  {
    auto doc = MakeDoc(locks, profile);
    // Changed in memory only: no save call follows for this field or for the clinic, so neither
    // may reach the profile.
    doc->theSTOpt.nElevation[1] = 150;
    doc->m_strClinic = "Городская больница №1";
    // A lead hidden by the user is written at once.
    EXPECT_TRUE(doc->ToggleLeadShown(0));
    // A second document on the same profile reads the change while the first is still alive, so it
    // cannot have been written by a destructor.
    EXPECT_EQ(MakeDoc(locks, profile)->m_nOtvShow, (std::array<std::int32_t, 3>{0, 1, 1}));
  }
  // Closing the document writes nothing more.
  STOpt st;
  // False because no such block was ever stored.
  EXPECT_FALSE(profile.GetBinaryExact("Options", "theSTOpt", &st, sizeof st));
  EXPECT_EQ(profile.GetString("Settings", "Clinika"), "");

  auto doc = MakeDoc(locks, profile);
  doc->theSTOpt.nElevation[1] = 150;
  doc->m_strClinic = "Городская больница №1";
  doc->m_strLeadName[2] = "V1";
  // The two calls share the work: SaveOptions() stores the option blocks, SaveSettingTexts() the
  // clinic and the lead names. Both are needed before a new document sees all three changes.
  EXPECT_TRUE(doc->SaveOptions());
  EXPECT_TRUE(doc->SaveSettingTexts());
  auto again = MakeDoc(locks, profile);
  EXPECT_EQ(again->theSTOpt.nElevation[1], 150);
  EXPECT_EQ(again->m_strClinic, "Городская больница №1");
  EXPECT_EQ(again->m_strLeadName[2], "V1");
  // Hiding lead 0 was stored earlier; this document loaded it, and saving the other options must
  // not undo it.
  EXPECT_EQ(again->m_nOtvShow, (std::array<std::int32_t, 3>{0, 1, 1}));
}

TEST(DocOptions, TheChosenLanguageIsSavedForTheNextStart) {
  TempDir dir;
  platform::Profile profile(dir / "profile.ini");
  SharedLocks locks;
  TextCatalogue& catalogue = TheTextCatalogue();
  // The catalogue is shared by the whole process, so its language is remembered here and put back
  // at the end for the tests that follow.
  const int before = catalogue.Language();
  {
    auto doc = MakeDoc(locks, profile);
    catalogue.SetLanguage(1);
    EXPECT_TRUE(doc->SaveLanguage());
    EXPECT_EQ(profile.GetInt("Options", "Language", -1), 1);
    // Sets the catalogue apart from the stored value just before the document goes: a destructor
    // that saved the language would turn the 1 into 0.
    catalogue.SetLanguage(0);
  }
  // Closing the document stores nothing; what the user chose was stored.
  EXPECT_EQ(profile.GetInt("Options", "Language", -1), 1);
  {
    auto doc = MakeDoc(locks, profile);
    // Saving the options stores the catalogue's current language too, which is 0 by now.
    EXPECT_TRUE(doc->SaveOptions());
  }
  EXPECT_EQ(profile.GetInt("Options", "Language", -1), 0);
  catalogue.SetLanguage(before);
}
