#include "workstation/core/lead_names.h"

std::array<std::string, 3> g_strLeadName{"Ch.1", "Ch.2", "Ch.3"};

std::string DefaultLeadName(int lead) { return "Ch." + std::to_string(lead + 1); }
