// Which crash reports of the physics steps are heard.
#include "game/crash_sounds.h"

#include <gtest/gtest.h>

#include <vector>

using velkor::scene::CrashSounds;

namespace {

// Three bodies; only their addresses matter.
const int bodies[3] = {};
const void* const a = &bodies[0];
const void* const b = &bodies[1];
const void* const c = &bodies[2];

// The arguments of one note() call. The order of the two bodies carries no meaning: {b, a, 35}
// counts towards the same pair as {a, b, 60}.
struct Report {
    const void* first;
    const void* second;
    float impulse;
};

// All reports are noted first, then endStep(dt) closes the step and must return exactly the
// impulses in heard, one for each pair that sounds.
struct Step {
    std::vector<Report> reports;
    float dt;
    std::vector<float> heard;  // in pair order
};

struct CrashCase {
    const char* name;
    std::vector<Step> steps;
};

class CrashSequences : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashSequences, HearOnePerPairAndStepThenQuiet) {
    // One object lives through all steps of a case, because a pair's quiet time carries over from
    // step to step.
    CrashSounds crashes;
    int index = 0;
    for (const Step& step : GetParam().steps) {
        for (const Report& report : step.reports) {
            crashes.note(report.first, report.second, report.impulse);
        }
        EXPECT_EQ(crashes.endStep(step.dt), step.heard) << "step " << index;
        ++index;
    }
}

constexpr float frame = 1.0f / 60.0f;

// A step's own dt counts before its reports are judged, which is why the 0.5 s step is heard
// straight after a crash. In the scrape case the time since the crash runs 0.1, 0.25, 0.35 s:
// still quiet at 0.25, heard at 0.35. The louder 90s in between neither break the quiet nor start
// it anew.
INSTANTIATE_TEST_SUITE_P(
    Steps, CrashSequences,
    ::testing::Values(
        CrashCase{"ManyPointsOfOnePairAreOneCrashAtTheLoudest",
                  {{{{a, b, 20}, {a, b, 60}, {b, a, 35}, {a, b, 8}}, frame, {60}}}},
        CrashCase{"TwoPairsAreHeardApart", {{{{a, b, 20}, {b, c, 30}, {c, b, 10}}, frame, {20, 30}}}},
        CrashCase{"NothingReportedIsSilence", {{{}, frame, {}}, {{}, 1.0f, {}}}},
        CrashCase{"AScrapeStaysQuietForItsPair",
                  {{{{a, b, 50}}, 0.1f, {50}},
                   {{{a, b, 90}}, 0.1f, {}},
                   {{{b, a, 90}}, 0.15f, {}},
                   {{{a, b, 40}}, 0.1f, {40}}}},
        CrashCase{"AnotherPairIsNotHeldBack",
                  {{{{a, b, 50}}, 0.1f, {50}}, {{{a, b, 50}, {a, c, 70}}, 0.1f, {70}}}},
        CrashCase{"AQuietStepInBetweenChangesNothing",
                  {{{{a, b, 50}}, 0.1f, {50}}, {{}, 0.1f, {}}, {{{a, b, 50}}, 0.05f, {}}, {{{a, b, 30}}, 0.2f, {30}}}},
        CrashCase{"ALongFrameEndsTheQuietTime", {{{{a, b, 50}}, frame, {50}}, {{{a, b, 20}}, 0.5f, {20}}}}),
    [](const auto& testCase) { return testCase.param.name; });

// A second of steady pressing at sixty steps a second is heard a few times, not every step.
TEST(CrashSounds, ASecondOfPressingIsHeardAtMostOncePerQuietTime) {
    CrashSounds crashes;
    std::size_t heard = 0;
    for (int step = 0; step < 60; ++step) {
        for (int point = 0; point < 4; ++point) {
            crashes.note(a, b, 10.0f + static_cast<float>(point));
        }
        // The four points belong to one pair, so a step adds at most 1 here.
        heard += crashes.endStep(frame).size();
    }
    // The last step comes 59/60 s after the first, so three or four sounds mean a quiet time of
    // roughly a quarter to half a second.
    EXPECT_GE(heard, 3u);
    EXPECT_LE(heard, 4u);
}

}  // namespace
