// A language file "*.lng" as the workstation selects and loads it. Its
// texts are used as printf formats, so every text the catalogue holds after
// the load must take the same arguments as the built-in one.

#include "fuzz/fuzz_support.h"
#include "workstation/core/builtin_messages.h"
#include "workstation/core/printf_formats.h"
#include "workstation/core/text_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearScratch();
  const std::filesystem::path dir = fuzz::ScratchFolder();
  fuzz::WriteFile(dir / "ukraine_lang.lng", {data, size});

  TextCatalogue catalogue(dir);
  catalogue.FindLanguageFiles();
  if (catalogue.SelectLanguage(kLanguageUkrainian) != 1) catalogue.LoadAllMessages(dir / "ukraine_lang.lng");
  catalogue.LoadMessage(kMessageCount + 3, dir / "ukraine_lang.lng");

  // Numbers without a built-in text take only texts without conversions
  // (or keep their fallback text).
  auto check = [&](int n) {
    const std::string reference = TextCatalogue::ResolveMessage(n, {});
    const std::string text = catalogue.Message(std::size_t(n));
    if (std::size_t(n) < kBuiltinMessageCount) {
      FUZZ_CHECK(SameFormatConversions(reference, text));
    } else {
      const auto conversions = ParseFormatConversions(text);
      FUZZ_CHECK(text == reference || (conversions && conversions->empty()));
    }
  };
  for (int n = 1; n <= kMessageCount; ++n) check(n);
  check(kMessageCount + 3);
  return 0;
}
