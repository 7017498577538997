#pragma once
// Why a port would not open, in the few kinds an operator can act on, and
// the short text status panel 5 shows for each.

#include <string>

namespace torvex {

enum class OpenFailure {
    None,
    NoPermission, // the user may not use the device (on Linux: not in the dialout group)
    Missing,      // nothing behind the name: not plugged in, or a name that does not exist
    Busy,         // another program (or another handle) holds the device
    StaleLock,    // a lock file names a program that has ended, and it cannot be removed
    Unsupported,  // the device refuses a setting, or the name is no serial device
    InvalidName,  // the system cannot take the name (too long for a path or its lock file)
    // A network link (also NoPermission: a listen port below 1024).
    BadName,      // a link name that cannot be read (unknown scheme, no port, a bad address)
    Refused,      // nothing listens at the peer's port
    Unreachable,  // no route to the peer's host
    NameNotFound, // the host name does not resolve
    TimedOut,     // no answer within the connect limit
    AddressInUse, // another program listens on the port
    Other,
};

// "权限不足", "设备不存在", "设备被占用", "锁文件残留", "设置不被支持", "端口名无效",
// "链接名无效", "连接被拒绝", "主机不可达", "找不到主机", "连接超时", "端口已被占用";
// "打开失败" for anything else.
[[nodiscard]] std::string openFailureText(OpenFailure failure);

} // namespace torvex
