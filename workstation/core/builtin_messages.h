#pragma once
// The built-in Russian interface texts 0..288: what the text catalogue holds
// for every number that no language file gives.

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr std::size_t kBuiltinMessageCount = 289;

extern const std::array<std::string_view, kBuiltinMessageCount> g_strBuiltinMessage;
