/*
 * Lists a folder's .ecg files, proposes a record name for a chosen one and has an external
 * converter turn it into a .kx7 record. Refusals and failures come back as message text in the
 * result.
 */
#include "workstation/recorder/monitor_import.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/process.h"

namespace fs = std::filesystem;

std::vector<std::string> ListMonitorFiles(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    std::string ext = e.path().extension().string();
    // Taking unsigned char matters: tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".ecg" && e.is_regular_file(ec)) names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ProposedRecordName(std::string_view selected, const std::tm& day) {
  if (selected.empty()) return {};
  std::string name(selected);
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  const auto b = name.find_first_not_of(' ');
  // Trimming comes before the cut, or a leading space would leave an empty name. " Test-2.old.ecg"
  // becomes "Test-2.old", then "Test".
  name = b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of(' ') - b + 1);
  if (const auto cut = name.find_first_of(" -."); cut != std::string::npos) name.resize(cut);
  char date[32];
  std::strftime(date, sizeof date, "%Y_%m_%d", &day);
  return std::string(date) + "_" + name;
}

ImportResult ImportMonitorFile(const fs::path& recconv, const fs::path& monitorFile, const fs::path& folder,
                               const std::string& recordName) {
  ImportResult r;
  if (recordName.empty()) {
    r.error = "Выберите запись для чтения";
    return r;
  }
  // The name is joined to the folder, so separators and ".." could lead out of it.
  if (recordName.find_first_of("/\\") != std::string::npos || recordName.find("..") != std::string::npos) {
    r.error = "Файл " + recordName + ".kx7 содержит недопустимые \nсимволы в имени. Измените ФИО.";
    return r;
  }
  r.record = folder / (recordName + ".kx7");
  std::error_code ec;
  if (fs::exists(r.record, ec)) {
    r.error = "Файл " + r.record.filename().string() + " уже существует.\nИзмените ФИО, или удалите эту запись.";
    return r;
  }
  const std::vector<std::string> args{monitorFile.string(), r.record.string()};
  const std::optional<int> code = platform::RunProcess(recconv, args);
  if (!code) {
    r.error = " Ошибка чтения сигнала.\n \"" + recconv.string() + "\" \"" + args[0] + "\" \"" + args[1] + "\"";
    return r;
  }
  // Exit code 0 alone is not enough; the record must also exist as a regular file.
  if (*code != 0 || !fs::is_regular_file(r.record, ec)) {
    r.error = " Ошибка чтения сигнала.\n recconv: код завершения " + std::to_string(*code) +
              (fs::exists(r.record, ec) ? "" : ", запись не создана.");
    return r;
  }
  r.ok = true;
  return r;
}
