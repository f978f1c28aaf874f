#!/usr/bin/env bash
# Builds the players' archives in one go: quorvane-<version>-Windows-x86.zip
# (Orbiter 2016; 32-bit Orbiter 2024) and quorvane-<version>-Windows-x64.zip
# (64-bit Orbiter 2024), the modules with Microsoft's C++ ABI. Each comes from
# its workflow preset (player-x86, player-x64): configure, build, the checks
# against the simulator's interface and the archive's own test, then CPack.
# Both archives land in build-player-archives/.
#
# Needs clang, lld, llvm, libwine-dev, g++-mingw-w64-i686-posix,
# g++-mingw-w64-x86-64-posix, cmark-gfm, cmake and ninja-build (Debian).
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in player-x86 player-x64; do
  cmake --workflow --preset "$preset"
done
echo "Players' archives:"
ls -l build-player-archives/quorvane-*-Windows-x86.zip build-player-archives/quorvane-*-Windows-x64.zip
