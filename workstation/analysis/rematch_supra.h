#pragma once
// Follow-up of an atrial-fibrillation mark in the document: beats inside
// the episode that were classed supraventricular (premature in an
// irregular rhythm) are matched again as normal complexes, and the
// supraventricular ectopy marks inside it are removed.

#include "workstation/core/records.h"

class CQuorvelDoc;

// Takes the results lock, then the mark-list lock for the mark removal.
// A re-matched beat is first taken out of its old template, so that it is
// not counted in two.
void RematchSupraventricular(CQuorvelDoc& doc, const MarkRecord& mark);

// The same follow-up for every type-12 mark of the document. Run after the
// beats were classified again (the QRS-type recalculation, a re-class of
// templates): the classifier gives a premature beat its supraventricular
// class back, and the background pass would then mark it again.
void RematchSupraventricularAll(CQuorvelDoc& doc);
