# Where the Windows libraries live: one folder per set of versions, outside the
# tree, so a clean clone reuses what an earlier run built. Sourced by the
# Windows scripts in this folder.
#
#   TORVEX_WINDOWS_CACHE   parent folder (default /var/cache/torvex-windows when
#                          writable, else ~/.cache/torvex-windows)
#   TORVEX_WINDOWS_DEPS    the versioned folder itself (derived when unset)

torvex_upstream_version() {  # 6.4.2+dfsg-10 -> 6.4.2
  local v
  v=$(dpkg-query -W -f='${Version}' "$1" 2>/dev/null) || return 1
  v=${v#*:}
  v=${v%%-*}
  echo "${v%%+*}"
}

# Raised whenever scripts/windows-deps builds a different set of libraries or
# features, so a folder built for the old set is not taken for the new one.
torvex_windows_generation=2

torvex_windows_key() {
  local qt mingw
  qt=$(torvex_upstream_version qt6-base-dev) || qt=unknown
  mingw=$(torvex_upstream_version g++-mingw-w64-x86-64-posix) || mingw=unknown
  echo "qt${qt}-mingw${mingw}-g${torvex_windows_generation}"
}

if [ -z "${TORVEX_WINDOWS_CACHE:-}" ]; then
  if [ -w /var/cache/torvex-windows ] || { [ ! -e /var/cache/torvex-windows ] && [ -w /var/cache ]; }; then
    TORVEX_WINDOWS_CACHE=/var/cache/torvex-windows
  else
    TORVEX_WINDOWS_CACHE=$HOME/.cache/torvex-windows
  fi
fi
: "${TORVEX_WINDOWS_DEPS:=$TORVEX_WINDOWS_CACHE/$(torvex_windows_key)}"
export TORVEX_WINDOWS_CACHE TORVEX_WINDOWS_DEPS
