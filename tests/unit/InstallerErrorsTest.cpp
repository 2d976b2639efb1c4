// Reading the installer's error queue through SQLInstallerError as the ODBC standard
// documents it, on a queue of the test's own: several errors, one longer than a message
// may be. (Wine's own queue holds one error at most.)

#include <platform/odbcinst/OdbcInstallerApi.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

namespace {

using platform::InstallerError;
using platform::odbcinst::ReadInstallerErrors;

// The standard's return codes and message limit.
constexpr int16_t kSuccess = 0, kSuccessWithInfo = 1, kNoData = 100, kError = -1;
constexpr uint16_t kMaxMessageLength = 512;

// An installer's queue that keeps to the documented contract: a buffer length above
// SQL_MAX_MESSAGE_LENGTH - 1 is an error; a message that does not fit is cut to the
// buffer less its NUL, with its whole length given and SQL_SUCCESS_WITH_INFO.
class ErrorQueue {
public:
    explicit ErrorQueue(std::vector<InstallerError> errors) : errors_(std::move(errors)) {}

    int16_t operator()(uint16_t index, uint32_t& code, char* message, uint16_t capacity,
                       uint16_t& length) {
        capacities.push_back(capacity);
        if (index < 1 || index > 8 || capacity > kMaxMessageLength - 1) return kError;
        if (index > errors_.size()) return kNoData;
        const InstallerError& error = errors_[index - 1];
        code = error.code;
        length = static_cast<uint16_t>(error.message.size());
        const std::size_t copied = std::min<std::size_t>(error.message.size(), capacity - 1u);
        std::memcpy(message, error.message.data(), copied);
        message[copied] = '\0';
        return copied < error.message.size() ? kSuccessWithInfo : kSuccess;
    }

    std::vector<uint16_t> capacities;

private:
    std::vector<InstallerError> errors_;
};

std::vector<InstallerError> Read(ErrorQueue& queue) {
    return ReadInstallerErrors(
        [&](uint16_t index, uint32_t& code, char* message, uint16_t capacity, uint16_t& length) {
            return queue(index, code, message, capacity, length);
        });
}

MATCHER_P2(IsError, code, message, "") { return arg.code == code && arg.message == message; }

TEST(InstallerErrors, EveryQueuedErrorIsReadInOrderAndACutMessageIsMarked) {
    const std::string longMessage(700, 'm');
    ErrorQueue queue({{11, "Request failed"}, {6, longMessage}, {1, "General installer error"}});

    const std::vector<InstallerError> errors = Read(queue);

    EXPECT_THAT(errors,
                ::testing::ElementsAre(IsError(11u, "Request failed"),
                                       IsError(6u, std::string(kMaxMessageLength - 2, 'm') + "..."),
                                       IsError(1u, "General installer error")));
    // Within the documented limit on every call, and no call after SQL_NO_DATA.
    EXPECT_THAT(queue.capacities, ::testing::Each(::testing::Le(kMaxMessageLength - 1)));
    EXPECT_EQ(queue.capacities.size(), 4u);
}

TEST(InstallerErrors, AFullQueueOfEightIsReadWhole) {
    std::vector<InstallerError> eight;
    for (uint32_t code = 1; code <= 8; ++code)
        eight.push_back({code, "error " + std::to_string(code)});
    ErrorQueue queue(eight);

    const std::vector<InstallerError> errors = Read(queue);

    ASSERT_EQ(errors.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_THAT(errors[i], IsError(eight[i].code, eight[i].message));
}

TEST(InstallerErrors, AnEmptyQueueGivesNoError) {
    ErrorQueue queue({});
    EXPECT_TRUE(Read(queue).empty());
}

// A message of exactly the buffer's room less its NUL comes whole, without the mark.
TEST(InstallerErrors, AMessageThatJustFitsIsNotMarked) {
    const std::string fits(kMaxMessageLength - 2, 'f');
    ErrorQueue queue({{11, fits}});
    EXPECT_THAT(Read(queue), ::testing::ElementsAre(IsError(11u, fits)));
}

}  // namespace
