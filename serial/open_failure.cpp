/*
 * Maps each kind of open failure to its short status text, with an empty text for None.
 */
#include "serial/open_failure.h"

namespace torvex {

std::string openFailureText(OpenFailure failure) {
    // There is no default case, so a compiler can warn about a new kind without a text.
    switch (failure) {
    case OpenFailure::NoPermission:
        return "权限不足";
    case OpenFailure::Missing:
        return "设备不存在";
    case OpenFailure::Busy:
        return "设备被占用";
    case OpenFailure::StaleLock:
        return "锁文件残留";
    case OpenFailure::Unsupported:
        return "设置不被支持";
    case OpenFailure::None:
        return {};
    case OpenFailure::Other:
        break;
    }
    return "打开失败";
}

} // namespace torvex
