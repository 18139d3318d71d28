// The patient card (512 bytes at offset 512 of a monitor file): every field
// the converter reads, the record's patient block and times derived from
// it. The patient block must come out with terminated texts and its
// heights and weights in range.

#include <cstring>

#include "fuzz/fuzz_support.h"
#include "recconv/record_patient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PatientCard card;
  std::memcpy(card.bytes.data(), data, std::min(size, PatientCard::kSize));
  const std::int64_t now = 1700000000;

  (void)card.Name();
  (void)card.NameBytes();
  (void)card.Text1Bytes();
  (void)card.Text2Bytes();
  (void)card.IsMale();
  (void)card.BirthDate();
  (void)card.WriteTime();
  (void)CardStartTime(card, now);
  const double birth = CardBirthDate(card, now);
  FUZZ_CHECK(birth == birth);  // never NaN

  const PatientRecord patient = RecordPatientFromCard(card, now);
  FUZZ_CHECK(std::memchr(patient.szName, 0, sizeof patient.szName) != nullptr);
  FUZZ_CHECK(std::memchr(patient.szDepartment, 0, sizeof patient.szDepartment) != nullptr);
  FUZZ_CHECK(std::memchr(patient.szAnamnesis, 0, sizeof patient.szAnamnesis) != nullptr);
  FUZZ_CHECK(patient.nHeight >= 50 && patient.nHeight <= 240);
  FUZZ_CHECK(patient.nWeight >= 5 && patient.nWeight <= 240);
  (void)patient.Name();

  // A name stored again through the card's setter reads back the same.
  PatientCard copy = card;
  const std::string name = card.Name();
  if (copy.SetName(name)) FUZZ_CHECK(copy.Name() == name);
  return 0;
}
