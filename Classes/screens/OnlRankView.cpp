/*
 * Builds the rank panel in two steps, the shared screen base first and then its own content.
 */
#include "screens/OnlRankView.h"

#include "app/ConfigLoader.h"
#include "app/ResourcePaths.h"
#include "scene/Ref.h"

OnlRankView* OnlRankView::createView() {
    auto* view = stage::make<OnlRankView>();
    if (!view) return nullptr;
    view->initScreenBase(res::POPUP_SIZE, ConfigLoader::CFS("txt_online_rank"));
    view->initView();
    return view;
}
