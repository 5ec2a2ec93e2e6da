#pragma once
// A pass timer that adds up, frame by frame, how long each render pass took: either as the GL
// sees it (timestamp queries, no waiting inside the frame) or as wall time between two
// glFinish calls (every pass waits for the one before; software rasterisers report GL time
// only loosely).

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

    // Collects the frame's times (waits for the GL queries) and starts the next frame.
    // Milliseconds per pass, summed over every time the pass ran in the frame.
    std::array<double, renderPassCount> finishFrame();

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
    std::array<double, renderPassCount> wallMilliseconds_{};
    std::array<std::chrono::steady_clock::time_point, renderPassCount> wallStarts_{};

    std::size_t timestampQuery();
};

}  // namespace velkor
