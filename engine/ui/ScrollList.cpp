#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

void ScrollList::Awake() {
    SceneObject* o = gameObject();
    RectTransform::Of(o);
    if (!o->GetComponent<RectMask>()) o->AddComponent<RectMask>();
    if (!o->GetComponent<Graphic>()) {
        // Blank parts of the list still catch drags.
        Image* catcher = o->AddComponent<Image>();
        catcher->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    }
    _content = o->FindChild("Content");
    if (!_content) {
        RectTransform* content = RectTransform::Create("Content", o);
        content->Stretch();
        _content = content->gameObject();
    }
}

float ScrollList::MaxPosition() const { return std::max(0.0f, float(_count - 1) * itemSize); }

float ScrollList::Clamped(float p) const { return std::clamp(p, 0.0f, MaxPosition()); }

float ScrollList::ViewLength() const {
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt || !rt->IsLaidOut()) return 0.0f;
    return direction == Direction::Horizontal ? rt->Size().x : rt->Size().y;
}

bool ScrollList::IsMoving() const {
    if (_dragging || _count == 0) return false;
    float target = _snapTarget >= 0 ? float(_snapTarget) * itemSize : Clamped(std::round(_position / itemSize) * itemSize);
    return _velocity != 0.0f || _position != target;
}

void ScrollList::SetScrollPosition(float position) {
    _position = _rawPosition = _previousPosition = position;
    RefreshItems();
}

void ScrollList::SetListItemCount(int count, bool resetPosition) {
    _count = std::max(0, count);
    _snapTarget = -1;
    if (resetPosition) {
        _velocity = 0.0f;
        _position = 0.0f;
    } else {
        _position = Clamped(_position);
    }
    _rawPosition = _previousPosition = _position;
    RefreshItems();
}

SceneObject* ScrollList::NewListItem() {
    while (!_pool.empty()) {
        SceneObject* item = _pool.back().Get();
        _pool.pop_back();
        if (!item || item->IsDestroyed()) continue;
        item->SetActive(true);
        return item;
    }
    if (!itemTemplate) return nullptr;
    SceneObject* item = itemTemplate(_content);
    if (item && item->GetParent() != _content) item->SetParent(_content, false);
    return item;
}

void ScrollList::Recycle(SceneObject* item) {
    if (!item || item->IsDestroyed()) return;
    item->SetActive(false);
    for (auto& h : _pool)
        if (h.Get() == item) return;
    _pool.push_back(item->GetHandle());
}

void ScrollList::RefreshAllShownItems() {
    for (auto& h : _shownHandles) Recycle(h.Get());
    _shown.clear();
    _shownHandles.clear();
    RefreshItems();
}

void ScrollList::RefreshItems() {
    // The shown window: the view plus one item on either side.
    float half = ViewLength() * 0.5f + itemSize;
    int first = 0, last = -1;
    if (_count > 0 && itemSize > 0) {
        first = std::max(0, int(std::ceil((_position - half) / itemSize)));
        last = std::min(_count - 1, int(std::floor((_position + half) / itemSize)));
    }
    // Recycle what left the window (or was destroyed by someone else).
    size_t keep = 0;
    for (size_t i = 0; i < _shown.size(); ++i) {
        SceneObject* obj = _shownHandles[i].Get();
        if (!obj || obj->IsDestroyed()) continue;
        if (_shown[i].index < first || _shown[i].index > last) {
            Recycle(obj);
            continue;
        }
        _shown[keep] = _shown[i];
        _shownHandles[keep] = _shownHandles[i];
        ++keep;
    }
    _shown.resize(keep);
    _shownHandles.resize(keep);
    // Fill the gaps, in index order.
    for (int index = first; index <= last; ++index) {
        bool present = false;
        for (auto& s : _shown)
            if (s.index == index) present = true;
        if (present || !onGetItemByIndex) continue;
        SceneObject* item = onGetItemByIndex(*this, index);
        if (!item) continue;
        if (item->GetParent() != _content) item->SetParent(_content, false);
        if (!item->ActiveSelf()) item->SetActive(true);
        _shown.push_back({index, item, 0.0f});
        _shownHandles.push_back(item->GetHandle());
    }
    // Index order, then place each item.
    for (size_t i = 1; i < _shown.size(); ++i)
        for (size_t j = i; j > 0 && _shown[j - 1].index > _shown[j].index; --j) {
            std::swap(_shown[j - 1], _shown[j]);
            std::swap(_shownHandles[j - 1], _shownHandles[j]);
        }
    for (auto& s : _shown) {
        s.distance = GetItemDistance(s.index);
        RectTransform* rt = RectTransform::Of(s.object);
        rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
        if (direction == Direction::Horizontal) rt->anchoredPosition = {s.distance, 0.0f};
        else rt->anchoredPosition = {0.0f, -s.distance};
    }
}

void ScrollList::MovePanelToItemIndex(int index) {
    if (_count == 0) return;
    _snapTarget = -1;
    _velocity = 0.0f;
    _position = _rawPosition = _previousPosition = float(std::clamp(index, 0, _count - 1)) * itemSize;
    RefreshItems();
}

void ScrollList::SnapToItemIndex(int index) {
    if (_count == 0) return;
    _snapTarget = std::clamp(index, 0, _count - 1);
    _velocity = 0.0f;
}

int ScrollList::GetNearestItemIndex() const {
    if (_count == 0 || itemSize <= 0) return -1;
    return std::clamp(int(std::lround(_position / itemSize)), 0, _count - 1);
}

float ScrollList::GetItemDistance(int index) const { return float(index) * itemSize - _position; }

int ScrollList::IndexOfItem(const SceneObject* item) const {
    for (auto& s : _shown)
        if (s.object == item) return s.index;
    return -1;
}

float ScrollList::DistanceFromCenter(const SceneObject* item) const {
    int index = IndexOfItem(item);
    return index < 0 ? 0.0f : GetItemDistance(index);
}

SceneObject* ScrollList::GetShownItemByIndex(int index) const {
    for (size_t i = 0; i < _shown.size(); ++i)
        if (_shown[i].index == index) return _shownHandles[i].Get();
    return nullptr;
}

bool ScrollList::WantsPointerEvent(PointerEventType type) const {
    return type == PointerEventType::InitializeDrag || type == PointerEventType::BeginDrag ||
           type == PointerEventType::Drag || type == PointerEventType::EndDrag;
}

void ScrollList::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    switch (type) {
        case PointerEventType::InitializeDrag:
            // A touch stops the list where it is.
            _velocity = 0.0f;
            _snapTarget = -1;
            break;
        case PointerEventType::BeginDrag:
            if (_dragging) break;
            _dragging = true;
            _dragPointer = data.pointerId;
            _snapTarget = -1;
            _velocity = 0.0f;
            _rawPosition = _position;
            _previousPosition = _position;
            break;
        case PointerEventType::Drag: {
            if (!_dragging || data.pointerId != _dragPointer) break;
            RectTransform* rt = gameObject()->GetComponent<RectTransform>();
            float scale = rt && rt->CanvasScale() > 0 ? rt->CanvasScale() : 1.0f;
            float delta = (direction == Direction::Horizontal ? data.delta.x : data.delta.y) / scale;
            _rawPosition -= delta;
            float clamped = Clamped(_rawPosition);
            float over = _rawPosition - clamped;
            float view = std::max(ViewLength(), itemSize);
            // Past an end the list follows less and less (a rubber band).
            float stretch = elasticity > 0 && over != 0.0f ? (1.0f - 1.0f / (std::abs(over) * elasticity / view + 1.0f)) *
                                                                 view * (over > 0 ? 1.0f : -1.0f)
                                                           : 0.0f;
            _position = clamped + stretch;
            RefreshItems();
            break;
        }
        case PointerEventType::EndDrag:
            if (!_dragging || data.pointerId != _dragPointer) break;
            _dragging = false;
            if (!inertia) _velocity = 0.0f;
            break;
        default: break;
    }
}

void ScrollList::Update() {
    float dt = Time::unscaledDeltaTime;
    if (dt <= 0 || _count == 0) {
        RefreshItems();
        return;
    }
    if (_dragging) {
        float instant = (_position - _previousPosition) / dt;
        _velocity = _velocity + (instant - _velocity) * std::min(1.0f, dt * 10.0f);
    } else {
        float clamped = Clamped(_position);
        bool outside = clamped != _position;
        if (outside) _velocity = 0.0f;
        if (_snapTarget < 0 && inertia && std::abs(_velocity) > snapVelocity) {
            _position += _velocity * dt;
            _velocity *= std::pow(decelerationRate, dt);
            if (Clamped(_position) != _position) {
                _position = Clamped(_position);
                _velocity = 0.0f;
            }
        } else {
            _velocity = 0.0f;
            float target = _snapTarget >= 0 ? float(_snapTarget) * itemSize
                                            : Clamped(std::round(_position / itemSize) * itemSize);
            float step = 1.0f - std::exp(-snapSpeed * dt);
            _position += (target - _position) * step;
            if (std::abs(target - _position) < 0.5f) {
                _position = target;
                _snapTarget = -1;
            }
        }
        _rawPosition = _position;
    }
    _previousPosition = _position;
    RefreshItems();
}

void ScrollList::OnDisable() {
    _dragging = false;
    _velocity = 0.0f;
}
