# Installs, on Debian, the packages the build and the tests need that are missing.
# Sourced by the scripts in this folder.

torvex_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev libqcustomplot-dev
  qt6-l10n-tools qt6-translations-l10n
  libkissfft-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-scipy
  xvfb xauth fonts-wqy-microhei
  xdotool x11-xkb-utils xkb-data
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix
  libmosquitto-dev mosquitto mosquitto-clients openssl
)

torvex_install_deps() {
  command -v dpkg-query >/dev/null || return 0
  local missing=()
  for p in "${torvex_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
