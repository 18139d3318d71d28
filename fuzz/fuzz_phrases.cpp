// The two phrase files of the report: whatever the readers make of any
// bytes is written out again and reads back the same; labels and entries
// made fit for the files by the normalisers read back unchanged.

#include "fuzz/fuzz_support.h"
#include "platform/text.h"
#include "workstation/report/phrase_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const report::PhraseTree tree = report::ParsePhraseTree(bytes);
  const std::string written = report::SerializePhraseTree(tree);
  FUZZ_CHECK(report::SerializePhraseTree(report::ParsePhraseTree(written)) == written);

  const report::KeyPhrases phrases = report::ParseKeyPhrases(bytes);
  const std::string keyed = report::SerializeKeyPhrases(phrases);
  const report::KeyPhrases again = report::ParseKeyPhrases(keyed);
  FUZZ_CHECK(report::SerializeKeyPhrases(again) == keyed);

  // The bytes as a typed label, and halved as a typed key and text.
  const std::string utf8 = platform::Cp1251ToUtf8(bytes);
  const report::PhraseTree typed{{report::NormalisePhraseLabel(utf8), {}}};
  const report::PhraseTree reread = report::ParsePhraseTree(report::SerializePhraseTree(typed));
  FUZZ_CHECK(reread.size() == 1 && reread[0].text == platform::Cp1251ToUtf8(platform::Utf8ToCp1251(typed[0].text)));
  const std::size_t half = size / 2;
  if (auto entry = report::NormaliseKeyPhrase(platform::Cp1251ToUtf8(bytes.substr(0, half)),
                                              platform::Cp1251ToUtf8(bytes.substr(half)))) {
    const report::KeyPhrases one{*entry};
    const report::KeyPhrases back = report::ParseKeyPhrases(report::SerializeKeyPhrases(one));
    FUZZ_CHECK(back.size() == 1 && back[0] == report::ParseKeyPhrases(report::SerializeKeyPhrases(back))[0]);
    FUZZ_CHECK(back[0].first == platform::Cp1251ToUtf8(platform::Utf8ToCp1251(entry->first)));
  }
  return 0;
}
