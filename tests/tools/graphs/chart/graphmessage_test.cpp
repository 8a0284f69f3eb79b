// The rule both graph programs' message windows follow: with nobody to
// answer, the text goes to standard error and no box opens.
#include "tools/graphs/chart/graphmessage.h"

#include <QCoreApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace kelvor::graphs;

namespace {

// Sets (or, with nullopt, removes) an environment variable for one scope.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentValue() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(GraphMessage, UnattendedTheTextGoesToStandardErrorLineByLine) {
    const EnvironmentValue unattended("KELVOR_UNATTENDED", "1");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(unansweredtostderr("No data\rin the file"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No data\nin the file\n");
    // The box itself does not wait for an answer then.
    testing::internal::CaptureStderr();
    showgraphmessage("Not enough data", "Graphing ...");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Not enough data\n");
}

TEST(GraphMessage, BeforeTheApplicationExistsNobodyCanAnswer) {
    if (QCoreApplication::instance() != nullptr) GTEST_SKIP() << "an application already runs in this process";
    const EnvironmentValue unattended("KELVOR_UNATTENDED", std::nullopt);
    const EnvironmentValue display("DISPLAY", ":0");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(unansweredtostderr("Mismatch"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Mismatch\n");
}
