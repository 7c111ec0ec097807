#include "storage/status.h"
#include "shared/status_assertions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

namespace vorsk {
namespace {

TEST(Status, OkCarriesNothing) {
    const Status ok;
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.code(), StatusCode::ok);
    EXPECT_TRUE(ok.subject().empty());
    EXPECT_TRUE(ok.detail().empty());
    EXPECT_EQ(ok.line(), 0u);
    EXPECT_EQ(ok.toString(), "ok");
    // The ok code makes an ok status whatever else is given.
    EXPECT_EQ(Status(StatusCode::ok, "x", "y", 3), ok);
}

TEST(Status, AFailureKeepsWhatFailedAndWhyThroughCopiesAndMoves) {
    const Status failed(StatusCode::badText, "a.csv", "只有 3 列", 7);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.code(), StatusCode::badText);
    EXPECT_EQ(failed.subject(), "a.csv");
    EXPECT_EQ(failed.detail(), "只有 3 列");
    EXPECT_EQ(failed.line(), 7u);
    EXPECT_EQ(failed.toString(), "bad text: a.csv, line 7: 只有 3 列");

    Status copy = failed;
    EXPECT_EQ(copy, failed);
    Status assigned;
    assigned = copy;
    EXPECT_EQ(assigned, failed);
    copy = Status();  // a copy is its own: the original keeps its failure
    EXPECT_TRUE(copy.ok());
    EXPECT_EQ(assigned, failed);
    const Status moved = std::move(assigned);
    EXPECT_EQ(moved, failed);

    // Each part takes part in equality.
    EXPECT_NE(failed, Status(StatusCode::badName, "a.csv", "只有 3 列", 7));
    EXPECT_NE(failed, Status(StatusCode::badText, "b.csv", "只有 3 列", 7));
    EXPECT_NE(failed, Status(StatusCode::badText, "a.csv", "只有 4 列", 7));
    EXPECT_NE(failed, Status(StatusCode::badText, "a.csv", "只有 3 列", 8));

    std::ostringstream printed;
    printed << Status(StatusCode::locked, "luzhi.edb");
    EXPECT_EQ(printed.str(), "locked: luzhi.edb");
}

// Every code has a name of its own for the diagnostics.
TEST(Status, EveryCodeIsNamed) {
    for (int c = 0; c <= static_cast<int>(StatusCode::notListed); ++c) {
        const auto code = static_cast<StatusCode>(c);
        EXPECT_NE(statusCodeName(code), "?") << c;
        for (int d = 0; d < c; ++d) EXPECT_NE(statusCodeName(code), statusCodeName(static_cast<StatusCode>(d))) << c;
    }
}

}  // namespace
}  // namespace vorsk
