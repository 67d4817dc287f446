#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"

void RectMask::Awake() { RectTransform::Of(gameObject()); }
