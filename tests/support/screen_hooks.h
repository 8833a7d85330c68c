#pragma once
// A screen test's message boxes and clock, installed for the fixture's
// lifetime (declared after both, so that it is made after and gone before
// them).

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

}  // namespace mrx::test
