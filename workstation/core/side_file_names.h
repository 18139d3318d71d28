#pragma once
// The naming rule of the side files kept beside a record ("rec.kx7" ->
// "rec.z2", "rec.ad", "rec.rep").

#include <string>
#include <string_view>

// `path` with the text after its last "." replaced by `ext` ("rec.kx7",
// "z2" -> "rec.z2"). When the name has no extension, that is when there is
// no "." after the last folder separator, or the only "." opens the file
// name (".hidden"), "." and `ext` are appended instead. Both "/" and "\"
// count as folder separators, so paths written on either system work.
std::string ReplaceExtension(std::string_view path, std::string_view ext);
