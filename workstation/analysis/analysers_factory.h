#pragma once
// The per-beat analysers of a calculation: the interval meter and the
// atrial-fibrillation detector, in the thread's order (after the rhythm
// detector and the classifier).

#include "workstation/analysis/beat_analysers.h"

// A factory for CThreadRaschet::SetAnalysers; each calculation gets a
// fresh meter and detector bound to the document's samples.
BeatAnalysersFactory MakeBeatAnalysersFactory();
