/*
 * Converts the patient block between the struct and its packed 156-byte image, and its texts
 * between UTF-8 and fixed-size Windows-1251 fields. Encode and Decode mirror each other offset by
 * offset, so a change to one needs the same change to the other. Equality also rests on Encode:
 * two records are equal when their images are.
 */
#include "workstation/core/patient_record.h"

#include <cstring>

#include "platform/archive.h"
#include "platform/oletime.h"
#include "platform/text.h"

using namespace platform;

void PatientRecord::Encode(std::uint8_t* out) const {
  std::memcpy(out + 0, szName, kNameSize);
  std::memcpy(out + 32, szDepartment, kTextSize);
  std::memcpy(out + 64, szAnamnesis, kTextSize);
  StoreI32(out + 96, nSex);
  StoreI32(out + 100, nStartTime);
  StoreF64(out + 104, dtBirth);
  StoreI32(out + 112, nBirthStatus);
  out[116] = nHeight;
  out[117] = nWeight;
  std::memcpy(out + 118, szDiseaseCode, kDiseaseCodeSize);
  std::memcpy(out + 134, szStudyNumber, kStudyNumberSize);
  // From here the byte fields follow on without padding: 139 + 4 = 143, then 143 + 5 = 148, where
  // the sleep times begin.
  std::memcpy(out + 139, recorderBytes, 4);
  // Carried through unread, so decoding and then encoding a block gives these bytes back
  // unchanged.
  std::memcpy(out + 143, spare, 5);
  StoreI32(out + 148, nSleepStart);
  StoreI32(out + 152, nSleepEnd);
}

PatientRecord PatientRecord::Decode(const std::uint8_t* in) {
  PatientRecord p;
  std::memcpy(p.szName, in + 0, kNameSize);
  std::memcpy(p.szDepartment, in + 32, kTextSize);
  std::memcpy(p.szAnamnesis, in + 64, kTextSize);
  p.nSex = LoadI32(in + 96);
  p.nStartTime = LoadI32(in + 100);
  p.dtBirth = LoadF64(in + 104);
  p.nBirthStatus = LoadI32(in + 112);
  p.nHeight = in[116];
  p.nWeight = in[117];
  std::memcpy(p.szDiseaseCode, in + 118, kDiseaseCodeSize);
  std::memcpy(p.szStudyNumber, in + 134, kStudyNumberSize);
  std::memcpy(p.recorderBytes, in + 139, 4);
  std::memcpy(p.spare, in + 143, 5);
  p.nSleepStart = LoadI32(in + 148);
  p.nSleepEnd = LoadI32(in + 152);
  return p;
}

std::string PatientRecord::Name() const { return FieldToUtf8(szName, kNameSize); }
std::string PatientRecord::Department() const { return FieldToUtf8(szDepartment, kTextSize); }
std::string PatientRecord::Anamnesis() const { return FieldToUtf8(szAnamnesis, kTextSize); }
std::string PatientRecord::DiseaseCode() const { return FieldToUtf8(szDiseaseCode, kDiseaseCodeSize); }
std::string PatientRecord::StudyNumber() const { return FieldToUtf8(szStudyNumber, kStudyNumberSize); }
void PatientRecord::SetName(std::string_view utf8) { Utf8ToField(utf8, szName, kNameSize); }
void PatientRecord::SetDepartment(std::string_view utf8) { Utf8ToField(utf8, szDepartment, kTextSize); }
void PatientRecord::SetAnamnesis(std::string_view utf8) { Utf8ToField(utf8, szAnamnesis, kTextSize); }
void PatientRecord::SetDiseaseCode(std::string_view utf8) {
  Utf8ToField(utf8, szDiseaseCode, kDiseaseCodeSize);
}
void PatientRecord::SetStudyNumber(std::string_view utf8) {
  Utf8ToField(utf8, szStudyNumber, kStudyNumberSize);
}

// Overwrites the last byte of each field, so a name that fills all 32 bytes loses its last one.
void PatientRecord::TerminateTexts() {
  szName[kNameSize - 1] = 0;
  szDepartment[kTextSize - 1] = 0;
  szAnamnesis[kTextSize - 1] = 0;
  szDiseaseCode[kDiseaseCodeSize - 1] = 0;
  szStudyNumber[kStudyNumberSize - 1] = 0;
}

// Bytes after a text's NUL count too, so records whose texts read the same can still differ.
// Encode fills all 156 bytes, so no uninitialised buffer byte is compared.
bool PatientRecord::operator==(const PatientRecord& other) const {
  std::uint8_t a[kSize], b[kSize];
  Encode(a);
  other.Encode(b);
  return std::memcmp(a, b, kSize) == 0;
}

PatientRecord DocumentDefaultPatient() {
  PatientRecord p;
  p.SetName(kUnknownPatientName);
  p.SetDepartment(kDefaultDepartment);
  p.SetAnamnesis(kNotReviewed);
  p.nSex = 1;
  p.nHeight = 178;
  p.nWeight = 75;
  // Stored as days since 1899-12-30; this date at midnight is 22751.0.
  p.dtBirth = ToOleDate(DateTime{1962, 4, 15, 0, 0, 0});
  p.nBirthStatus = 0;
  return p;
}
