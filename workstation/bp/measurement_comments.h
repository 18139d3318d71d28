#pragma once
// Comments of blood-pressure measurements made from their flags and error
// codes, for every measurement whose comment is empty.

#include <functional>
#include <string>
#include <vector>

#include "workstation/core/records.h"
#include "workstation/core/s_ad.h"

// Message n of the interface text catalogue.
using MessageLookup = std::function<std::string(int)>;
// The process-wide catalogue (g_arrMessages).
MessageLookup CatalogueMessages();

// Text of a measurement error code (UTF-8). With the edition switch set the
// text comes from the catalogue (entries 154..169), else from the built-in
// texts.
std::string MeasurementErrorText(int code, bool edition, const MessageLookup& messages);

// Drops measurements outside the record (time below 0 or above `frames`),
// then gives every measurement with an empty comment the texts of its
// flags (outside the schedule: catalogue 170; motion artefact: 171) and of
// its error code, cut to 95 bytes of Windows-1251 text. A comment already
// present is never replaced.
void MakeMeasurementComments(std::vector<S_AD>& list, SampleIndex frames, bool edition,
                             const MessageLookup& messages);
