/*
 * Builds the panel at the popup size with its title from the text table; a failed creation gives
 * null.
 */
#include "screens/LessonView.h"

#include "app/ConfigLoader.h"
#include "app/ResourcePaths.h"
#include "scene/Ref.h"

LessonView* LessonView::createView() {
    auto* view = stage::make<LessonView>();
    if (!view) return nullptr;
    view->initScreenBase(res::POPUP_SIZE, ConfigLoader::CFS("txt_lesson"));
    view->initView();
    return view;
}
