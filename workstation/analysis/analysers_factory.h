#pragma once
// The per-beat analysers of a calculation: the interval meter and the
// atrial-fibrillation detector, in the thread's order (after the rhythm
// detector and the classifier).

#include "workstation/analysis/afib_features.h"
#include "workstation/analysis/beat_analysers.h"

// A factory for CThreadRaschet::SetAnalysers; each calculation gets a
// fresh meter and detector bound to the document's samples.
BeatAnalysersFactory MakeBeatAnalysersFactory();
// The same with another network in the detector (training and evaluation
// of weights that are not the committed ones).
BeatAnalysersFactory MakeBeatAnalysersFactory(const AFibWeights& weights);
