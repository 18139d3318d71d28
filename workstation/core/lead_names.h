#pragma once
// The three lead names (profile "Settings"/"Ch0".."Ch2"), read by the
// document's constructor and shown by the views. Interface thread only.

#include <array>
#include <string>

extern std::array<std::string, 3> g_strLeadName;

// The name lead `lead` (0..2) gets when its profile value is empty.
std::string DefaultLeadName(int lead);
