#pragma once

#include <string>

namespace torvex {

// Where a failure is shown to the operator: the window's message box.
class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    virtual void showError(const std::string& utf8Text) = 0;
};

} // namespace torvex
