#pragma once
// The patient block of a record: 156 bytes inside the record header, the
// same bytes in the document's CQuorvelDoc::m_patient.
//
// Byte layout (little-endian; texts Windows-1251, NUL-terminated):
//   0   char[32] name ("Неизвестный" when unknown)
//   32  char[32] department
//   64  char[32] anamnesis / review text
//   96  i32      sex: 1 male, 0 female
//   100 i32      monitoring start, time_t (local)
//   104 f64      birth date, OLE days since 1899-12-30
//   112 i32      birth date status (0 = valid)
//   116 u8       height, cm
//   117 u8       weight, kg
//   118 char[16] disease code
//   134 char[5]  study number (at most 4 characters)
//   139 u8[4]    copy of header bytes 0x240..0x243 (recorder number)
//   143 u8[5]    not interpreted
//   148 i32      sleep start, time_t
//   152 i32      sleep end, time_t
// With its double a C++ struct would be padded, so the record is encoded
// byte by byte; the struct's own size does not matter.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct PatientRecord {
  static constexpr std::size_t kSize = 156;
  static constexpr std::size_t kNameSize = 32;
  static constexpr std::size_t kTextSize = 32;
  static constexpr std::size_t kDiseaseCodeSize = 16;
  static constexpr std::size_t kStudyNumberSize = 5;

  // Raw Windows-1251 bytes of the text fields.
  char szName[kNameSize] = {};
  char szDepartment[kTextSize] = {};
  char szAnamnesis[kTextSize] = {};
  std::int32_t nSex = 1;
  std::int32_t nStartTime = 0;
  double dtBirth = 0.0;
  std::int32_t nBirthStatus = 0;
  std::uint8_t nHeight = 0;
  std::uint8_t nWeight = 0;
  char szDiseaseCode[kDiseaseCodeSize] = {};
  char szStudyNumber[kStudyNumberSize] = {};
  std::uint8_t recorderBytes[4] = {};
  std::uint8_t spare[5] = {};
  std::int32_t nSleepStart = 0;
  std::int32_t nSleepEnd = 0;

  // `out` / `in` hold kSize bytes. Decode keeps the text bytes as they are;
  // the accessors below read them with a bounded length.
  void Encode(std::uint8_t* out) const;
  static PatientRecord Decode(const std::uint8_t* in);

  // Texts as UTF-8; a field need not hold a NUL, the reader stops at its end.
  std::string Name() const;
  std::string Department() const;
  std::string Anamnesis() const;
  std::string DiseaseCode() const;
  std::string StudyNumber() const;
  // Setters cut the text to the field (one byte kept for the NUL).
  void SetName(std::string_view utf8);
  void SetDepartment(std::string_view utf8);
  void SetAnamnesis(std::string_view utf8);
  void SetDiseaseCode(std::string_view utf8);
  void SetStudyNumber(std::string_view utf8);

  // Puts a NUL at the end of every text field, so a block copied from a
  // header that held none is safe to read as C strings.
  void TerminateTexts();

  bool operator==(const PatientRecord& other) const;
};

inline constexpr std::string_view kUnknownPatientName = "Неизвестный";
inline constexpr std::string_view kDefaultDepartment = "...";
inline constexpr std::string_view kNotReviewed = "Не просмотрен";

// The patient the document starts every record with: unknown name,
// department "...", "Не просмотрен", male, 178 cm, 75 kg, born 1962-04-15.
PatientRecord DocumentDefaultPatient();
