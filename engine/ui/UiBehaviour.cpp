/*
 * Counts constructions and destructions in one shared version, which layout compares before
 * reusing cached pointers.
 */
#include "engine/ui/UiBehaviour.h"

#include "engine/ui/RectTransform.h"

UiBehaviour::UiBehaviour() { ++_structureVersion; }

UiBehaviour::~UiBehaviour() { ++_structureVersion; }

RectTransform* UiBehaviour::GetRectTransform() const { return RectTransform::Of(gameObject()); }
