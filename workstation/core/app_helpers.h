#pragma once
// Process-wide helpers of the workstation: the executable's name and
// edition, the side-file naming rule, the in-memory stream source that
// feeds RTF templates into the report, and the integer range check of the
// settings dialogs.

#include <cstddef>
#include <string>
#include <string_view>

class IUserPrompt;

// The running executable's file name without its folder ("Velmora").
std::string GetExeName();

// `path` with the text after its last "." replaced by `ext` ("rec.kx7",
// "z2" -> "rec.z2"). When the name has no extension, that is when there is
// no "." after the last folder separator, or the only "." opens the file
// name (".hidden"), "." and `ext` are appended instead. Both "/" and "\"
// count as folder separators, so paths written on either system work.
std::string ReplaceExtension(std::string_view path, std::string_view ext);

// --- Edition flag -----------------------------------------------------------
// Set once by the document's constructor from the executable's name and read
// by the frame, the About box and the views. Atomic, so any thread may read.
bool Qen7Edition();
void SetQen7Edition(bool edition);

// Whether `exeName` names the edition's executable "Velmora.exe". On Linux
// the executable has no ".exe" suffix, so the suffix is optional, and the
// comparison ignores case as file names on the original system do.
bool IsQen7ExeName(std::string_view exeName);

// --- Stream-in from memory ----------------------------------------------------
// The state of one stream of text held in memory: the text's start, the
// read position and the end (the text length). The caller owns the text and
// keeps it alive while the stream is read.
struct MemoryStream {
  const char* cookie = nullptr;
  std::size_t position = 0;
  std::size_t end = 0;
};

// A stream at position 0 over the whole of `text`.
MemoryStream MemoryStreamOver(std::string_view text);

// Copies min(count, end - position) bytes from cookie + position into
// `buffer`, stores that number in `written`, advances the position by it and
// returns 0 (no error). A call at the end copies nothing, which ends the
// stream.
int StreamInFromMemory(MemoryStream& stream, char* buffer, std::size_t count,
                       std::size_t& written);

// --- Integer range check of dialog data ----------------------------------------
// Text of the range-check message; "%1" is the minimum, "%2" the maximum.
inline constexpr std::string_view kIntRangePrompt = "Пожалуйста, введите число между %1 и %2.";

struct IntRangeCheck {
  bool ok = true;
  std::string message;  // the filled-in prompt when !ok, else empty
};

// The check only runs while a dialog saves and validates its data
// (`saveAndValidate`); loading a dialog always passes.
IntRangeCheck DDV_IntRange(bool saveAndValidate, long value, long min, long max);

// The same check that also shows the message (warning icon) when it fails;
// returns false when the exchange must fail.
bool DDV_IntRange(IUserPrompt& prompt, bool saveAndValidate, long value, long min, long max);
