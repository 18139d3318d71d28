/*
 * Builds a default lead name from a zero-based index: 0 gives "Ch.1".
 */
#include "workstation/core/lead_names.h"

std::string DefaultLeadName(int lead) { return "Ch." + std::to_string(lead + 1); }
