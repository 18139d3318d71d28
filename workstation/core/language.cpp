/*
 * Switches the catalogue between Russian and Ukrainian, at start-up and on command. Ukrainian is
 * set only after its language file could be opened; otherwise a message is shown and Russian is
 * used. The catalogue holds all the state: number and name are set first, then SelectLanguage is
 * called with the name.
 */
#include "workstation/core/language.h"

#include <fstream>

#include "platform/paths.h"
#include "workstation/core/user_prompt.h"

bool UkrainianLanguageFilePresent(const TextCatalogue& catalogue) {
  const auto file = platform::FindFileNoCase(catalogue.ProgramFolder(), kUkrainianLanguageFile);
  if (!file) return false;
  std::ifstream in(*file, std::ios::binary);
  return in.is_open();
}

namespace {

// Sets number and name together but loads no texts; that is left to SelectLanguage.
void UseRussian(TextCatalogue& catalogue) {
  catalogue.SetLanguage(0);
  catalogue.SetLanguageName(kLanguageRussian);
}

void UseUkrainian(TextCatalogue& catalogue) {
  catalogue.SetLanguage(1);
  catalogue.SetLanguageName(kLanguageUkrainian);
}

}  // namespace

int StartUpLanguage(int storedLanguage, IUserPrompt& prompt, TextCatalogue& catalogue) {
  if (storedLanguage == 1 && UkrainianLanguageFilePresent(catalogue)) {
    UseUkrainian(catalogue);
  } else {
    // Any other stored value leads to Russian without a message.
    if (storedLanguage == 1) {
      prompt.MessageBox(kNoUkrainianFileAtStart, kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
    }
    UseRussian(catalogue);
  }
  const std::string name = catalogue.LanguageName();
  if (catalogue.SelectLanguage(name) == 1) catalogue.GetLanguageCode(name);
  // Read back from the catalogue, so the caller sees a fallback to Russian instead of the stored
  // wish.
  return catalogue.Language();
}

void OnLanguageRussian(TextCatalogue& catalogue) { catalogue.SetLanguage(0); }

void OnLanguageUkrainian(IUserPrompt& prompt, TextCatalogue& catalogue) {
  if (!UkrainianLanguageFilePresent(catalogue)) {
    prompt.MessageBox(kNoUkrainianFile, kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
    catalogue.SetLanguage(0);
    return;
  }
  UseUkrainian(catalogue);
  // SelectLanguage loads the matching file's texts itself, so they change
  // at once; loading them a second time would give the same table.
  catalogue.SelectLanguage(kLanguageUkrainian);
}

bool OnUpdateLanguageRussian(const TextCatalogue& catalogue) { return catalogue.Language() == 0; }

bool OnUpdateLanguageUkrainian(const TextCatalogue& catalogue) {
  return catalogue.Language() == 1;
}
