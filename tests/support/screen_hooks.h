#pragma once
// A screen test's message boxes and clock, installed for the fixture's
// lifetime (declared after both, so that it is made after and gone before
// them).

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "ui/messages.h"

namespace mrx::test {

class ScreenHooks {
public:
    ScreenHooks(ui::Messages& messages, Clock& clock) {
        ui::setMessages(&messages);
        setProgramClock(&clock);
    }
    ~ScreenHooks() {
        ui::setMessages(nullptr);
        setProgramClock(nullptr);
    }
    ScreenHooks(const ScreenHooks&) = delete;
    ScreenHooks& operator=(const ScreenHooks&) = delete;
};

// Handlers of a screen by name, as a test drives them.
using NamedHandlers = std::vector<std::pair<const char*, std::function<void()>>>;

// Runs every handler in turn: each shows something, and all it shows is `text`.
inline void expectEachShows(ui::RecordingMessages& messages, const NamedHandlers& handlers, const QString& text) {
    for (const auto& [name, handler] : handlers) {
        SCOPED_TRACE(name);
        messages.clear();
        handler();
        EXPECT_FALSE(messages.shown().isEmpty());
        for (const QString& shown : messages.shown()) EXPECT_EQ(shown, text);
    }
}

}  // namespace mrx::test
