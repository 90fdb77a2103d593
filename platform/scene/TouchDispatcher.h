#pragma once

// Finds the widget that a touch belongs to and follows the touch to its end,
// handing it over to an enclosing scroll container once it moves far enough.
// Private to the layer. Main thread only.

#include <map>

#include "scene/Ref.h"
#include "scene/Touch.h"

namespace stage {

class Node;
class Widget;

class TouchDispatcher {
  public:
    void began(Node* root, int id, const Vec2& location);
    void moved(int id, const Vec2& location);
    void ended(int id, const Vec2& location);
    void cancelled(int id, const Vec2& location);
    void wheel(Node* root, const Vec2& location, float dy);
    // Forgets every touch (on a scene change).
    void clear() { touches_.clear(); }

    // The topmost widget under a world point that takes touches, or null.
    static Widget* findTarget(Node* root, const Vec2& location);

  private:
    struct Tracked {
        Touch touch;
        WeakPtr<Widget> target;
        WeakPtr<Widget> scroller;
        bool handedOver = false;
    };

    std::map<int, Tracked> touches_;
};

}  // namespace stage
