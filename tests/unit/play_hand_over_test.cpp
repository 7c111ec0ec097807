// A /play request handed to a running copy: it comes through its encoding unchanged, damaged data
// is refused, the running copy accepts only while nothing records or replays, and its reply is
// told apart from a window that does not know the request.
#include "shell/play_hand_over.h"

#include <gtest/gtest.h>

#include <string>

namespace vorsk {
namespace {

TEST(PlayHandOver, EveryRequestComesThroughUnchanged) {
    const PlayRequest requests[] = {
        {"名称", 1, false, std::nullopt},
        {"我的 录制", 2147483647, false, RandomPause{"0.01", "0.1"}},
        {"a", 1, true, RandomPause{".5", "3."}},
        // The name runs to the end: line ends and the separator's look-alikes stay in it.
        {"two\nlines\n", 7, false, std::nullopt},
        {"1\n0\n0\n\n\nx", 3, true, std::nullopt},
        {"快", 1, false, std::nullopt, 2.5},
        {"slow", 4, false, RandomPause{"1", "2"}, 0.1},
        {"speed 2\nname", 1, true, std::nullopt, 10},
        {"thirds", 1, false, std::nullopt, 1.0 / 3},
        {"speed 2\n1\n0\n0\n\n\nx", 2, false, std::nullopt},
    };
    for (const auto& request : requests) {
        const auto decoded = decodePlayRequest(encodePlayRequest(request));
        ASSERT_TRUE(decoded) << request.name;
        EXPECT_EQ(*decoded, request);
    }
}

TEST(PlayHandOver, DataThatIsNoRequestIsRefused) {
    const std::string good = encodePlayRequest(PlayRequest{"a", 2, false, RandomPause{"1", "2"}});
    ASSERT_EQ(good, "2\n0\n1\n1\n2\na");
    ASSERT_EQ(encodePlayRequest(PlayRequest{"a", 2, false, std::nullopt, 0.5}), "speed 0.5\n2\n0\n0\n\n\na");
    const std::string cases[] = {
        "",
        "2\n0\n1\n1\n2\n",        // no name
        "2\n0\n1\n1\n2",          // a field short
        "0\n0\n0\n\n\na",         // count out of range
        "x\n0\n0\n\n\na",
        "2\n2\n0\n\n\na",         // flags are 0 or 1
        "2\n0\nyes\n\n\na",
        "2\n0\n1\nx\n2\na",       // bounds that are no seconds
        "2\n0\n1\n1\n\na",
        "2\n0\n1\n\xEF\xBC\x91\n2\na",  // only ASCII as the reader writes them
        "2\n0\n0\n1\n2\na",       // bounds without the random pause
        std::string("2\n0\n0\n\n\n") + '\0',
        // A speed line as the encoder writes it, or none at all.
        "speed 0.5\n",
        "speed 0.5",
        "speed 0.5\n2\n0\n0\n\n",
        "speed 20\n2\n0\n0\n\n\na",
        "speed 0\n2\n0\n0\n\n\na",
        "speed x\n2\n0\n0\n\n\na",
        "speed \n2\n0\n0\n\n\na",
        "speed 0.50\n2\n0\n0\n\n\na",
        "speed +2\n2\n0\n0\n\n\na",
        "speed  2\n2\n0\n0\n\n\na",
        "speed 2\nspeed 2\n2\n0\n0\n\n\na",
        "Speed 2\n2\n0\n0\n\n\na",
    };
    for (const auto& data : cases) EXPECT_FALSE(decodePlayRequest(data)) << data;
}

// Data without a speed line, as every copy wrote it before the speed and as one at the recorded
// pace still is, decodes at speed 1; a speed line can only come first.
TEST(PlayHandOver, WithoutASpeedLineTheRecordedPace) {
    struct Case { std::string data; PlayRequest request; };
    const Case cases[] = {
        {"2\n0\n1\n1\n2\na", {"a", 2, false, RandomPause{"1", "2"}, 1.0}},
        {"1\n1\n0\n\n\nspeed 2", {"speed 2", 1, true, std::nullopt, 1.0}},
        {"speed 2\n1\n1\n0\n\n\nspeed 2", {"speed 2", 1, true, std::nullopt, 2.0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodePlayRequest(c.data), c.request) << c.data;
        EXPECT_EQ(encodePlayRequest(c.request), c.data) << c.data;
    }
}

TEST(PlayHandOver, TheReplayPlaysWithTheRequestsSettings) {
    struct Case { PlayRequest request; PlaybackSettings settings; };
    const Case cases[] = {
        {{"a", 1, false, std::nullopt}, {1, false, false, 10, 100, 1.0}},
        {{"a", 7, false, RandomPause{"0.5", "1.25"}, 0.1}, {7, false, true, 500, 1250, 0.1}},
        {{"a", 1, true, std::nullopt, 10}, {1, true, false, 10, 100, 10.0}},
        {{"a", 1, false, RandomPause{"2", ".0015"}, 2.5}, {1, false, true, 2000, 1, 2.5}},
    };
    for (const auto& c : cases) {
        const PlaybackSettings s = playbackSettingsOf(c.request);
        EXPECT_EQ(s.count, c.settings.count) << c.request.name;
        EXPECT_EQ(s.endless, c.settings.endless);
        EXPECT_EQ(s.randomExtra, c.settings.randomExtra);
        EXPECT_EQ(s.randomExtra ? s.lowerMs : 0, c.settings.randomExtra ? c.settings.lowerMs : 0);
        EXPECT_EQ(s.randomExtra ? s.upperMs : 0, c.settings.randomExtra ? c.settings.upperMs : 0);
        EXPECT_EQ(s.speed, c.settings.speed);
    }
}

TEST(PlayHandOver, OnlyAnIdleRecorderAndPlayerAccept) {
    for (const RecorderPhase recorder :
         {RecorderPhase::idle, RecorderPhase::starting, RecorderPhase::recording, RecorderPhase::naming}) {
        for (const PlayerPhase player :
             {PlayerPhase::idle, PlayerPhase::starting, PlayerPhase::playing, PlayerPhase::stopping}) {
            const bool idle = recorder == RecorderPhase::idle && player == PlayerPhase::idle;
            EXPECT_EQ(handOverAnswer(recorder, player), idle ? ExitCode::done : ExitCode::busy)
                << static_cast<int>(recorder) << " " << static_cast<int>(player);
        }
    }
}

TEST(PlayHandOver, RepliesAreToldApartFromAWindowThatDoesNotKnowTheRequest) {
    for (const ExitCode answer : {ExitCode::done, ExitCode::badUsage, ExitCode::noSuchRecording, ExitCode::busy}) {
        EXPECT_NE(replyOf(answer), 0);
        EXPECT_EQ(answerOfReply(replyOf(answer)), answer);
    }
    for (const std::intptr_t reply : {std::intptr_t{0}, std::intptr_t{1}, std::intptr_t{3}, std::intptr_t{-1},
                                      replyOf(ExitCode::stopped), replyOf(ExitCode::undelivered)})
        EXPECT_FALSE(answerOfReply(reply)) << reply;
}

}  // namespace
}  // namespace vorsk
