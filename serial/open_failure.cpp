/*
 * Turns a failure kind into the short Chinese text for the operator, with one fallback text after
 * the switch.
 */
#include "serial/open_failure.h"

namespace torvex {

std::string openFailureText(OpenFailure failure) {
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
    case OpenFailure::BadName:
        return "链接名无效";
    case OpenFailure::Refused:
        return "连接被拒绝";
    case OpenFailure::Unreachable:
        return "主机不可达";
    case OpenFailure::NameNotFound:
        return "找不到主机";
    case OpenFailure::TimedOut:
        return "连接超时";
    case OpenFailure::AddressInUse:
        return "端口已被占用";
    case OpenFailure::InvalidName:
        return "端口名无效";
    case OpenFailure::None:
        // An empty string, so no failure never reads as the fallback.
        return {};
    case OpenFailure::Other:
        // Goes on to the fallback, as does a value outside the enumerators; with no default label,
        // compilers can warn about a missing kind.
        break;
    }
    return "打开失败";
}

} // namespace torvex
