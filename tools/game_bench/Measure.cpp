/*
 * Times calls into the scene on a steady clock and reads the process's memory from /proc. Samples
 * pass through add, which keeps the smaller value for a name, so worst and the member median work
 * on best takes and not on raw samples. A tap or a frame is timed in two parts that are summed,
 * which leaves out the work between them. Timing a frame takes the view away from the shared
 * director for a moment and puts it back before the scene is visited.
 */
#include "Measure.h"

#include <algorithm>
#include <fstream>

#include "scene/Director.h"
#include "scene/DrawContext.h"
#include "scene/GLView.h"
#include "scene/Headless.h"

namespace bench {
namespace {

// Takes every draw call and counts it; nothing reaches a pixel.
class CountingContext final : public stage::DrawContext {
  public:
    long calls = 0;

    void drawImage(const std::string&, const stage::Rect&, const stage::Size&, const stage::Affine&,
                   stage::Color4B) override {
        ++calls;
    }
    void drawNineSlice(const std::string&, const stage::Rect&, const stage::Size&,
                       const stage::Affine&, stage::Color4B) override {
        ++calls;
    }
    void drawText(const stage::TextStyle&, const std::string&, const stage::Size&,
                  const stage::Affine&, stage::Color4B, bool) override {
        ++calls;
    }
    void fillRect(const stage::Size&, const stage::Affine&, stage::Color4B) override { ++calls; }
    // Clips are left out of the count, so a frame that only set clips would still total 0.
    void pushClip(const stage::Rect&) override {}
    void popClip() override {}
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or 0.
double statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        // The name in the file carries its colon, as in "VmRSS:", so the colon is added before
        // comparing.
        if (name == field + ":") {
            double kb = 0;
            status >> kb;
            return kb;
        }
        // Drops the rest of the line, so that the next read starts at a field name and not at a
        // value.
        status.ignore(4096, '\n');
    }
    return 0;
}

}  // namespace

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // Sorted 1 3 4 has middle 1 and gives 3; sorted 1 2 3 4 has middle 2 and gives (2 + 3) / 2 =
    // 2.5. The vector is a copy, so the caller's order stays.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BestTakes::add(const std::string& moment, double ms) {
    const auto [it, added] = best_.emplace(moment, ms);
    // emplace leaves an existing entry alone: after 5.0, a take of 3.2 replaces it and a later 4.1
    // changes nothing.
    if (!added) it->second = std::min(it->second, ms);
}

void BestTakes::addAll(const BestTakes& other) {
    for (const auto& [moment, ms] : other.best_) add(moment, ms);
}

double BestTakes::worst() const {
    double worst = 0;
    for (const auto& [moment, ms] : best_) worst = std::max(worst, ms);
    return worst;
}

double BestTakes::median() const {
    std::vector<double> values;
    values.reserve(best_.size());
    for (const auto& [moment, ms] : best_) values.push_back(ms);
    // The qualifier is needed: a plain median here would find this member and not the free
    // function.
    return bench::median(std::move(values));
}

double timedTap(stage::Headless& screen, const stage::Vec2& at, float frameSeconds) {
    auto start = Clock::now();
    screen.touchDown(at);
    double ms = millisSince(start);
    screen.frame(frameSeconds);
    start = Clock::now();
    screen.touchUp(at);
    return ms + millisSince(start);
}

double timedFrame(float frameSeconds, long* drawCalls) {
    stage::Director* director = stage::Director::getInstance();
    // Without a view the frame loop draws nothing; the scene is then visited
    // into the counting context instead.
    const stage::RefPtr<stage::GLView> view(director->getOpenGLView());
    // The RefPtr above keeps hold of the view while the director has none, so the same one can be
    // put back.
    director->setOpenGLView(nullptr);
    auto start = Clock::now();
    director->mainLoop(frameSeconds);
    double ms = millisSince(start);
    director->setOpenGLView(view.get());
    CountingContext context;
    start = Clock::now();
    director->drawScene(context);
    ms += millisSince(start);
    // Added and not assigned, so a caller can total several frames in one variable, as timeMove
    // does for a slide.
    if (drawCalls) *drawCalls += context.calls;
    return ms;
}

double residentMb() {
    return statusKb("VmRSS") / 1024;
}

double peakResidentMb() {
    return statusKb("VmHWM") / 1024;
}

}  // namespace bench
