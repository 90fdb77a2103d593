/*
 * Finds the toast on the running scene and turns its first label back into one of three text keys
 * by comparing it with the configured text of each. Other text is returned as it stands; no scene,
 * toast or label gives "no note".
 */
#include "SaveNote.h"

#include "app/ConfigLoader.h"
#include "app/GameUIManager.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Scene.h"

namespace save_note {

std::string shown() {
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    stage::Node* note = scene ? scene->getChildByTag(TAG_TOAST) : nullptr;
    if (!note) return "no note";
    for (stage::Node* child : note->getChildren()) {
        const auto* label = dynamic_cast<stage::Label*>(child);
        if (!label) continue;
        for (const char* key : {"txt_game_save", "txt_game_save_run", "txt_game_not_saved"}) {
            if (label->getString() == ConfigLoader::CFS(key)) return key;
        }
        return label->getString();
    }
    return "no note";
}

}  // namespace save_note
