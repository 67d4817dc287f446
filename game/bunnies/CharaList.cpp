/*
 * Keeps a filmed model of each bunny kind, coloured by the player's status for it. Awake builds
 * all kinds through the PreviewStudio and notes the status each was built in; OnEnable compares
 * those notes with the record and rebuilds the kinds that differ. Switching the object off stops
 * the turning, and destroying it releases the studio.
 */
#include "game/bunnies/CharaList.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"

namespace {
bool Valid(int k) { return k >= 0 && k < CharaList::CHARA_NUM; }

int StatusOf(int k) { return PlayerData::Instance()->GetCharaStatus(k); }

// One plain colour over every part, markings and eyes too: a shape, not a bunny yet.
void Tint(SceneObject* model, glm::vec4 color) {
    std::vector<MeshRenderer*> parts;
    model->GetComponentsInChildren<MeshRenderer>(parts, true);
    for (MeshRenderer* r : parts) {
        r->useVertexColors = false;
        r->color = color;
        r->emission = glm::vec3(0.0f);
    }
}
}   // namespace

// Kinds stand 100 units apart along x. Kind 3 has its holder at x -276 and its camera at -276.4, 3
// units higher and 27 away along z.
glm::vec3 CharaList::HolderPosition(int k) { return {100.0f * float(k) - 576.0f, -4997.0f, 922.0f}; }
glm::vec3 CharaList::CameraPosition(int k) { return {100.0f * float(k) - 576.4f, -4994.0f, 895.0f}; }

// Alpha 0 is a signal, not a colour to draw: Build skips Tint for it. A status other than 1 or 2
// gets the near-black.
glm::vec4 CharaList::StatusTint(int status) {
    if (status == 2) return glm::vec4(0.0f);
    if (status == 1) return {0.62f, 0.62f, 0.64f, 1.0f};
    return {0.03f, 0.03f, 0.04f, 1.0f};
}

void CharaList::Show(bool shown) {
    if (CharaList* studio = InstanceOrNull()) studio->GetSceneObject()->SetActive(shown);
}

// Does not check k, which also indexes _builtStatus: callers pass 0 to CHARA_NUM - 1.
void CharaList::Build(int k) {
    PreviewStudio::Setup setup;
    setup.model = GameManager::GetPlayerModelName(k);
    setup.table = HolderPosition(k);
    setup.eye = CameraPosition(k);
    setup.fitHeight = SHOWN_HEIGHT;
    setup.animated = true;   // the bunny page plays its motions on the copy
    const int status = StatusOf(k);
    if (SceneObject* model = _studio.Build(k, GetSceneObject(), "Empty", setup)) {
        const glm::vec4 tint = StatusTint(status);
        if (tint.a > 0.0f) Tint(model, tint);
    }
    _builtStatus[size_t(k)] = status;
}

void CharaList::Awake() {
    _builtStatus.fill(-1);
    for (int k = 0; k < CHARA_NUM; ++k) Build(k);
    _built = true;
}

// Statuses change while the studio is off (a visitor met, a bunny joined): those kinds are
// built again in their new colours before anything films them.
void CharaList::OnEnable() {
    if (!_built) return;
    for (int k = 0; k < CHARA_NUM; ++k)
        if (_builtStatus[size_t(k)] != StatusOf(k)) ReCreate(k);
}

void CharaList::OnDisable() { KillAll(); }
void CharaList::OnDestroy() { _studio.Release(); }

Camera* CharaList::GetCamera(int k) { return _studio.GetCamera(k); }
SceneObject* CharaList::GetPlayer(int k) { return _studio.GetTurntable(k); }
SceneObject* CharaList::GetModel(int k) { return _studio.GetModel(k); }
int CharaList::GetTexture(int k) { return _studio.GetTexture(k); }
int CharaList::BuiltStatus(int k) const { return Valid(k) ? _builtStatus[size_t(k)] : -1; }

void CharaList::RotateAll() { _studio.RotateAll(); }
void CharaList::KillAll() { _studio.KillAll(); }
void CharaList::ResetAll() { _studio.ResetAll(); }
void CharaList::Reset(int k) { _studio.Reset(k); }
void CharaList::ShowDetail(int k) { Reset(k); }

void CharaList::SetEnable(int k, bool flg) {
    if (SceneObject* holder = GetPlayer(k)) holder->SetActive(flg);
}

// A rebuilt kind does not turn by itself, so its rotation is started here if the studio is on.
// With the studio off, that is left to a later RotateAll.
void CharaList::ReCreate(int k) {
    if (!Valid(k)) return;
    const bool turning = GetSceneObject()->ActiveInHierarchy();
    Build(k);
    if (turning) _studio.Rotate(k);
}
