// The mark of a running copy: only the copy that made it is first, a copy started during the first
// one's start-up waits until it is over, and once no copy holds it the next one is first again.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "common/handles_win.h"
#include "shell/running_copy_win.h"

namespace vorsk {
namespace {

TEST(RunningCopyMark, FirstCopyAndTheWaitForItsStartUp) {
    const std::wstring name = L"Local\\VorskRunningCopyTest" + std::to_wstring(GetCurrentProcessId());
    std::optional<RunningCopyMark> first(std::in_place, name.c_str());
    EXPECT_TRUE(first->firstCopy());

    // A mutex belongs to a thread: the second copy is made on another.
    const UniqueHandle entering(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(entering);
    std::atomic<bool> startUpOver{false};
    bool sawStartUpOver = false;
    bool secondFirst = true;
    std::thread second([&] {
        SetEvent(entering.get());
        const RunningCopyMark mark(name.c_str());
        sawStartUpOver = startUpOver.load();
        secondFirst = mark.firstCopy();
    });
    ASSERT_EQ(WaitForSingleObject(entering.get(), 30000), WAIT_OBJECT_0);
    startUpOver = true;
    first->startUpDone();
    second.join();
    EXPECT_TRUE(sawStartUpOver) << "the second copy went on during the first one's start-up";
    EXPECT_FALSE(secondFirst);

    {
        const RunningCopyMark later(name.c_str());  // the start-up is over: no wait
        EXPECT_FALSE(later.firstCopy());
    }
    first.reset();
    const RunningCopyMark again(name.c_str());
    EXPECT_TRUE(again.firstCopy());
}

TEST(RunningCopyMark, ItsNameLivesInTheNamespaceOfEverySession) {
    // A name the system refused would make every copy "another copy" and the repair never run.
    const UniqueHandle mutex(CreateMutexW(nullptr, FALSE, kRunningCopyMarkName));
    EXPECT_TRUE(mutex) << GetLastError();
}

}  // namespace
}  // namespace vorsk
