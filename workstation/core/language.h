#pragma once
// Choosing the interface language: at start-up and by the two language
// commands of the document. The menu binding comes with the main window;
// these functions hold the logic and the checked state of the menu items.

#include <string_view>

#include "workstation/core/text_catalogue.h"

class IUserPrompt;

inline constexpr int kCmdLanguageRussian = 34003;    // "Русский"
inline constexpr int kCmdLanguageUkrainian = 34004;  // "Украинский"

inline constexpr std::string_view kNoUkrainianFileAtStart =
    " Файл ukraine_lang.lng отсутствует.\n  Необходимо поместить в каталог запуска программы";
inline constexpr std::string_view kNoUkrainianFile =
    " Файл ukraine_lang.lng отсутствует.\n Необходимо поместить в каталог запуска программы.\n"
    " Будет установлен русский язык интерфейса";

// Whether "ukraine_lang.lng" (name in any case) in the catalogue's program
// folder can be opened for reading.
bool UkrainianLanguageFilePresent(const TextCatalogue& catalogue);

// Start-up: `storedLanguage` is the profile's "Options"/"Language". Ukrainian
// needs its language file; when it is missing the user is told once and the
// start goes on in Russian. Any other stored value means Russian. Sets the
// language and its name, loads the texts and returns the language (0 or 1).
int StartUpLanguage(int storedLanguage, IUserPrompt& prompt,
                    TextCatalogue& catalogue = TheTextCatalogue());

// Command 34003: the language becomes Russian. The texts shown now stay
// until the next start, which loads the language saved in the profile.
void OnLanguageRussian(TextCatalogue& catalogue = TheTextCatalogue());
// Command 34004: Ukrainian, with its texts loaded at once, when its language
// file is there; otherwise a message box and Russian.
void OnLanguageUkrainian(IUserPrompt& prompt, TextCatalogue& catalogue = TheTextCatalogue());

// Checked state of the two menu items.
bool OnUpdateLanguageRussian(const TextCatalogue& catalogue = TheTextCatalogue());
bool OnUpdateLanguageUkrainian(const TextCatalogue& catalogue = TheTextCatalogue());
