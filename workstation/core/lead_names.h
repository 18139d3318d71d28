#pragma once
// The names of the three leads; the document keeps them
// (CQuorvelDoc::m_strLeadName, profile "Settings"/"Ch0".."Ch2").

#include <string>

// The name lead `lead` (0..2) gets when its profile value is empty.
std::string DefaultLeadName(int lead);
