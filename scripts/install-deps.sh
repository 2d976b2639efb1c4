#!/usr/bin/env bash
# Installs from Debian's packages what building, running and testing dunmere needs.
#   install-deps.sh          the Linux build and its tests
#   install-deps.sh --win32  also the 32-bit Windows cross build and Wine to test it
#   install-deps.sh --fuzz   also clang and its libFuzzer runtime, for the fuzz preset
set -euo pipefail

packages=(build-essential cmake pkgconf unixodbc unixodbc-dev odbc-mdbtools mdbtools unicode-data
          libacl1-dev googletest libgtest-dev libgmock-dev libcli11-dev nlohmann-json3-dev
          dpkg-dev file man-db strace lintian
          autoconf automake libtool libltdl-dev)  # to build a second unixODBC to test against
# The collection's tests (contrib/ansible) need ansible-core alone: it recommends the whole set
# of community collections (package ansible), which none of them uses.
lean_packages=(ansible-core)
win32_packages=(mingw-w64 g++-mingw-w64-i686 wine wine32:i386 wine64 xvfb xauth fonts-liberation locales)

fuzz_packages=(clang libclang-rt-14-dev)

want_win32=0
[[ "${1:-}" == "--win32" ]] && want_win32=1
[[ "${1:-}" == "--fuzz" ]] && packages+=("${fuzz_packages[@]}")

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if (( want_win32 )); then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
    missing+=("${win32_packages[@]}")
  else
    for p in "${win32_packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  fi
fi

lean_missing=()
for p in "${lean_packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || lean_missing+=("$p"); done

if (( ${#missing[@]} + ${#lean_missing[@]} )); then
  echo "Installing: ${missing[*]} ${lean_missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
fi
if (( ${#missing[@]} )); then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
if (( ${#lean_missing[@]} )); then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${lean_missing[@]}"
fi

# Wine takes its ANSI code page from the locale and sees UTF-8 file names only under a UTF-8
# locale: the code page suites run under en_US.UTF-8 (1252) and ja_JP.UTF-8 (932).
if (( want_win32 )); then
  for locale in en_US ja_JP; do
    locale -a 2>/dev/null | grep -qix "${locale}.utf-\?8" ||
      "${sudo_cmd[@]}" localedef -i "$locale" -c -f UTF-8 "${locale}.UTF-8"
  done
fi
