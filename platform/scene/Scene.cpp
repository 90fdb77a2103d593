/*
 * Takes its size from the director when init runs; nothing here updates it later.
 */
#include "scene/Scene.h"

#include "scene/Director.h"

namespace stage {

Scene* Scene::create() {
    return make<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace stage
