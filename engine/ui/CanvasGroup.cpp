/*
 * Makes sure on waking that the group's object has a RectTransform.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/RectTransform.h"

void CanvasGroup::Awake() { RectTransform::Of(gameObject()); }
