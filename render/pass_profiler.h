#pragma once
// A pass timer that adds up, frame by frame, how long each render pass took: either as the GL
// sees it (timestamp queries, no waiting inside the frame) or as wall time between two
// glFinish calls (every pass waits for the one before; software rasterisers report GL time
// only loosely). With glFinish it also adds up the processor time the whole process spent on
// each pass, every thread counted: on a software rasteriser that is the pass's work, which
// other programs on a busy machine stretch far less than the wall time.

#include "render/gl_handle.h"
#include "render/pass_timer.h"

#include <array>
#include <chrono>
#include <vector>

namespace velkor {

enum class PassClock { GlQueries, WallWithFinish };

class PassProfiler : public PassTimer {
public:
    explicit PassProfiler(PassClock clock);

    void begin(RenderPass pass) override;
    void end(RenderPass pass) override;

    // Milliseconds per pass, summed over every time the pass ran in the frame.
    struct FrameTimes {
        std::array<double, renderPassCount> milliseconds{};
        // Processor time of all threads (glFinish clock only; zero otherwise).
        std::array<double, renderPassCount> cpuMilliseconds{};
    };

    // Collects the frame's times (waits for the GL queries) and starts the next frame.
    FrameTimes finishFrame();

private:
    // A pass's two timestamps, by their places in `queries_` (passes may nest).
    struct Span {
        RenderPass pass;
        std::size_t startQuery;
        std::size_t endQuery;
        bool open;
    };

    PassClock clock_;
    std::vector<gl::Query> queries_;
    std::size_t usedQueries_ = 0;
    std::vector<Span> spans_;
    FrameTimes finished_;
    std::array<std::chrono::steady_clock::time_point, renderPassCount> wallStarts_{};
    std::array<double, renderPassCount> cpuStarts_{};

    std::size_t timestampQuery();
};

}  // namespace velkor
