// The answer of a daily download: "success" or "error", a message, and the bundle when one was loaded.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qv {

class BundleArchive;

struct DailyLevelsResult {
    static constexpr const char* kSuccess = "success";
    static constexpr const char* kError = "error";
    // The bundle arrived but cannot be played: the connection is not to blame.
    static constexpr const char* kBroken = "broken";

    DailyLevelsResult(std::string answerText, std::shared_ptr<const BundleArchive> bundle)
        : answer(std::move(answerText)), assetBundle(std::move(bundle)) {}
    DailyLevelsResult(std::string answerText, std::string messageText)
        : answer(std::move(answerText)), message(std::move(messageText)) {}

    bool isSuccess() const { return answer == kSuccess; }
    bool isBroken() const { return answer == kBroken; }

    std::string answer;
    std::string message;  // the index text on success of an index fetch, the error text on failure
    std::shared_ptr<const BundleArchive> assetBundle;
};

using DailyLevelsCallback = std::function<void(const DailyLevelsResult&)>;

}  // namespace qv
