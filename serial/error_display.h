#pragma once

#include <string>

namespace torvex {

// Where a failure is shown to the operator: the window's message box.
class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    virtual void showError(const std::string& utf8Text) = 0;
    // A new run of failed writes: a display may count runs in a box still open.
    virtual void showWriteFailure(const std::string& utf8Text) { showError(utf8Text); }
};

} // namespace torvex
