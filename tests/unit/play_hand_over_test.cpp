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
    };
    for (const auto& data : cases) EXPECT_FALSE(decodePlayRequest(data)) << data;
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
