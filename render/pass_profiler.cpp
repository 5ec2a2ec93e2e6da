/*
 * Times render passes by one of two clocks, chosen at construction. With GL queries, begin opens a
 * span around a start timestamp, end closes it with a second one, and finishFrame reads the pairs
 * back. With glFinish, end adds straight into finished_, which finishFrame hands out and clears.
 */
#include "render/pass_profiler.h"

#include <ctime>

namespace velkor {

namespace {

std::size_t slot(RenderPass pass) { return static_cast<std::size_t>(pass); }

double processCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

}  // namespace

PassProfiler::PassProfiler(PassClock clock) : clock_(clock) {}

std::size_t PassProfiler::timestampQuery() {
    // Queries are made as the first frames need them and reused in every later frame.
    if (usedQueries_ == queries_.size()) {
        queries_.push_back(gl::genQuery());
    }
    glQueryCounter(queries_[usedQueries_].get(), GL_TIMESTAMP);
    // An index, unlike a pointer, stays valid when queries_ grows and moves its elements.
    return usedQueries_++;
}

void PassProfiler::begin(RenderPass pass) {
    if (clock_ == PassClock::WallWithFinish) {
        glFinish();
        wallStarts_[slot(pass)] = std::chrono::steady_clock::now();
        cpuStarts_[slot(pass)] = processCpuMilliseconds();
        return;
    }
    spans_.push_back(Span{pass, timestampQuery(), 0, true});
}

void PassProfiler::end(RenderPass pass) {
    if (clock_ == PassClock::WallWithFinish) {
        // Waits for the pass's own GL work, so that its cost falls before the clock reading.
        glFinish();
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - wallStarts_[slot(pass)];
        finished_.milliseconds[slot(pass)] += spent.count();
        finished_.cpuMilliseconds[slot(pass)] += processCpuMilliseconds() - cpuStarts_[slot(pass)];
        return;
    }
    // Newest first, so nested spans of the same pass close from the inside out.
    for (auto span = spans_.rbegin(); span != spans_.rend(); ++span) {
        if (span->open && span->pass == pass) {
            span->endQuery = timestampQuery();
            span->open = false;
            return;
        }
    }
}

PassProfiler::FrameTimes PassProfiler::finishFrame() {
    FrameTimes times = finished_;
    for (const Span& span : spans_) {
        // Without an end timestamp, endQuery is still the placeholder 0.
        if (span.open) {
            continue;
        }
        GLuint64 start = 0;
        GLuint64 stop = 0;
        glGetQueryObjectui64v(queries_[span.startQuery].get(), GL_QUERY_RESULT, &start);
        glGetQueryObjectui64v(queries_[span.endQuery].get(), GL_QUERY_RESULT, &stop);
        // Nanoseconds to milliseconds: 2500000 gives 2.5. The test keeps the unsigned difference
        // from wrapping.
        times.milliseconds[slot(span.pass)] += stop > start ? static_cast<double>(stop - start) * 1e-6 : 0.0;
    }
    spans_.clear();
    usedQueries_ = 0;
    finished_ = FrameTimes{};
    return times;
}

}  // namespace velkor
