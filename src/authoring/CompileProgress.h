#pragma once
// How a long compile reports on itself: told how far it has come (a fraction of the whole work, 0
// to 1, never decreasing) and answering false to stop it. The compiler calls it on its own thread
// between steps, and between regions, so that a stop takes effect within a few milliseconds and
// a progress bar moves smoothly. An empty function asks for nothing and never stops.
#include <functional>

namespace Authoring {

using CompileProgress = std::function<bool(float fraction)>;

// One stage's share of a wider report: fractions 0..1 of the stage become from..to of the whole.
class ProgressSpan {
public:
    ProgressSpan(const CompileProgress* sink, float from, float to) : sink(sink), from(from), to(to) {}
    // Reports the stage's fraction; false once the work is to stop (and from then on).
    bool operator()(float fraction) {
        if (stopped)
            return false;
        if (sink && *sink)
            stopped = !(*sink)(from + (to - from) * (fraction < 0 ? 0 : fraction > 1 ? 1 : fraction));
        return !stopped;
    }
    bool Stopped() const { return stopped; }
    ProgressSpan Part(float partFrom, float partTo) const {
        return ProgressSpan(sink, from + (to - from) * partFrom, from + (to - from) * partTo);
    }

private:
    const CompileProgress* sink;
    float from, to;
    bool stopped = false;
};

} // namespace Authoring
