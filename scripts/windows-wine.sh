# Wine for the Windows checks: one prefix of our own under build-windows/, its
# fonts, and the paths the cross-built programs find their DLLs on. Sourced by
# scripts/test-windows and the scripts it runs.

: "${TORVEX_WINE_PREFIX:=$PWD/build-windows/wine}"
export WINEPREFIX=$TORVEX_WINE_PREFIX
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko download prompts: nothing here uses .NET or a web view.
# No winemenubuilder: it would copy the installer's Start-menu entries into
# the Linux desktop's menus in the real home folder (and leave their empty
# folders behind after the uninstall); the checks read the prefix's own.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=$(command -v wine64 || command -v wine || true)
# Debian's wine64 package installs the loader under /usr/lib/wine.
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64

torvex_wine_ready() {
  [ -n "$wine" ] || { echo "wine64 is not installed" >&2; return 1; }
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "creating the Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
    wineserver_wait
  fi
  torvex_wine_documents
  torvex_wine_fonts
}

wineserver_path() {
  command -v wineserver64 || command -v wineserver || echo /usr/lib/wine/wineserver64
}

wineserver_wait() {
  "$(wineserver_path)" -w 2>/dev/null || true
}

# Ends whatever an earlier, interrupted check left running in our prefix
# (waiting for the prefix's programs would otherwise wait for those too).
wineserver_end_leftovers() {
  "$(wineserver_path)" -k 2>/dev/null || true
}

# Wine links the Windows user's documents to the Linux home folder; the
# checks' recordings stay in the prefix instead, where no other run and no
# file of the user's is.
torvex_wine_documents() {
  local documents=$WINEPREFIX/drive_c/users/$(id -un)/Documents
  if [ -L "$documents" ] || [ ! -d "$documents" ]; then
    rm -f "$documents"
    mkdir -p "$documents"
  fi
}

# A Chinese font for Wine's own text and for the offscreen tests: Debian's
# WenQuanYi Micro Hei, put where Windows keeps fonts, and named where a
# Chinese Windows would name SimSun or Microsoft YaHei.
torvex_wine_fonts() {
  local font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  [ -f "$font" ] || { echo "fonts-wqy-microhei is not installed" >&2; return 1; }
  [ -f "$fonts/wqy-microhei.ttc" ] && return 0
  mkdir -p "$fonts"
  cp "$font" "$fonts/"
  local reg
  reg=$(mktemp --suffix=.reg)
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"WenQuanYi Micro Hei (TrueType)"="wqy-microhei.ttc"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"SimSun"="WenQuanYi Micro Hei"
"NSimSun"="WenQuanYi Micro Hei"
"Microsoft YaHei"="WenQuanYi Micro Hei"
"Microsoft YaHei UI"="WenQuanYi Micro Hei"
"MS Song"="WenQuanYi Micro Hei"
REG
  "$wine" regedit "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
  wineserver_wait
  rm -f "$reg"
}

# The folder of fonts the offscreen platform reads on Windows (it takes the
# font files of one folder, not the system's): the same DejaVu and
# WenQuanYi the Linux tests see through fontconfig.
torvex_offscreen_fonts() {
  local dir=$PWD/build-windows/fonts
  mkdir -p "$dir"
  local f
  for f in /usr/share/fonts/truetype/dejavu/*.ttf /usr/share/fonts/truetype/wqy/*.ttc; do
    [ -f "$f" ] && ln -sf "$f" "$dir/"
  done
  echo "$dir"
}

# Wine takes its ANSI code page from the locale: zh_CN.UTF-8 makes a Chinese
# Windows (code page 936). Debian ships the locale's source; it is compiled
# here when missing.
torvex_chinese_locale() {
  locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$' && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 ||
    { echo "could not make the locale zh_CN.UTF-8" >&2; return 1; }
}

# A Unix path as Wine sees it (drive Z: is /).
winpath() {
  printf 'Z:%s' "${1//\//\\}"
}

# An X server of our own for Wine's windows, on a display number that Xvfb
# itself finds free (two checks side by side never share one); stopped by
# torvex_xvfb_stop.
torvex_xvfb_start() {
  local number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  torvex_xvfb_pid=$!
  local i
  for i in $(seq 100); do
    if [ -s "$number" ]; then
      export DISPLAY=":$(tr -dc '0-9' <"$number")"
      rm -f "$number"
      xdpyinfo >/dev/null 2>&1 && return 0
      break
    fi
    sleep 0.1
  done
  rm -f "$number"
  kill "$torvex_xvfb_pid" 2>/dev/null
  echo "could not start Xvfb" >&2
  return 1
}

torvex_xvfb_stop() {
  [ -n "${torvex_xvfb_pid:-}" ] && kill "$torvex_xvfb_pid" 2>/dev/null
  torvex_xvfb_pid=
}

# One check's outcome, for the counts of scripts/test-windows.
check() {  # <description> <command...>
  local what=$1
  shift
  if "$@"; then
    echo "pass $what" | tee -a "${TORVEX_CHECK_LOG:-/dev/null}"
  else
    echo "fail $what" | tee -a "${TORVEX_CHECK_LOG:-/dev/null}"
    return 1
  fi
}
