#pragma once
// The window, menu and dialog texts in the interface language: each text is
// written in Russian in the code and looked up in the translation that the
// language file names (none: the Russian text).

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

QString Tr(std::string_view russian);
std::string TrU8(std::string_view russian);

// Installs the translations of the interface language (0 Russian, 1
// Ukrainian): the toolkit's own (its file and message-box buttons) and,
// for Ukrainian, the program's translation `translationFile` (the language
// file's "lang_dll", a ".qm" file of the program folder). Replaces the ones
// installed before. Returns whether the program's translation was loaded.
bool InstallInterfaceTranslations(int language, const std::filesystem::path& programFolder,
                                  const std::string& translationFile);
