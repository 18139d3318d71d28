#pragma once
// Who the running program is: the executable's name and the edition flag
// that the frame, the About box and the views read.

#include <string>
#include <string_view>

// The running executable's file name without its folder ("Velmora").
std::string GetExeName();

// --- Edition flag -----------------------------------------------------------
// Set once by the document's constructor from the executable's name and read
// by the frame, the About box and the views. Atomic, so any thread may read.
bool Qen7Edition();
void SetQen7Edition(bool edition);

// Whether `exeName` names the edition's executable "Velmora.exe". On Linux
// the executable has no ".exe" suffix, so the suffix is optional, and the
// comparison ignores case as file names on the original system do.
bool IsQen7ExeName(std::string_view exeName);
