#pragma once
// Waiting in the tests: for a condition, never for the clock. The event loop runs until the condition
// holds, so a loaded machine only takes longer; the limit is there only to end a broken test instead of
// hanging it, and is generous for that reason.
#include <QTest>
#include <chrono>

namespace tarvel::test {

inline constexpr std::chrono::milliseconds kWaitLimit{60000};

// True once done() holds; false when the limit passed first.
template <class Condition>
bool WaitFor(Condition done, std::chrono::milliseconds limit = kWaitLimit) {
  return QTest::qWaitFor(done, static_cast<int>(limit.count()));
}

}  // namespace tarvel::test
