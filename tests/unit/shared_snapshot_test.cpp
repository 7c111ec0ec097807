#include "common/shared_snapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace vorsk {
namespace {

// Options whose fields a torn read would mix: every field is derived from one number.
struct Options {
    std::int64_t count = 0;
    std::int32_t lower = 0;
    std::int32_t upper = 0;
    bool odd = false;
    bool consistent() const { return lower == static_cast<std::int32_t>(count) && upper == -lower && odd == (count % 2 != 0); }
};
Options optionsOf(std::int64_t n) { return {n, static_cast<std::int32_t>(n), -static_cast<std::int32_t>(n), n % 2 != 0}; }

TEST(SharedSnapshot, AReaderSeesOneWholeObjectWhileTheWriterChangesIt) {
    SharedSnapshot<Options> shared(optionsOf(0));
    const auto held = shared.load();
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            const auto now = shared.load();
            if (!now->consistent()) ++torn;
        }
    });
    for (std::int64_t n = 1; n <= 20000; ++n) shared.store(optionsOf(n));
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(shared.load()->count, 20000);
    // A snapshot taken earlier stays as it was.
    EXPECT_EQ(held->count, 0);
    EXPECT_TRUE(held->consistent());
}

}  // namespace
}  // namespace vorsk
