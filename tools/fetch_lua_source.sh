#!/usr/bin/env bash
# Fetches Lua 5.1's sources, with Debian's patches applied, from Debian's
# source package lua5.1 into third_party/lua5.1, for builds whose target has
# no system Lua library (the Windows cross builds).
#
# Needs source entries in APT's lists: with --enable-sources (as root) it adds
# them, derived from the machine's own binary entries, in a file of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
target=third_party/lua5.1

if [ -f "$target/src/lua.h" ]; then
  echo "Lua 5.1 sources already in $target"
  exit 0
fi

if [ "${1:-}" = "--enable-sources" ] && ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
  # The machine's binary entries (deb822 files) turned into source entries.
  mkdir -p /etc/apt/sources.list.d
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    case "$f" in *-deb-src.sources) continue ;; esac
    sed 's/^Types: deb$/Types: deb-src/' "$f" > "${f%.sources}-deb-src.sources"
  done
  # One-line entries, if the machine has them.
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/sources-list-deb-src.list
  fi
  apt-get update
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source lua5.1)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'lua5.1-*' | head -n 1)
if [ -z "$src" ] || [ ! -f "$src/src/lua.h" ]; then
  echo "fetch_lua_source: no Lua 5.1 source tree came from 'apt-get source lua5.1'" >&2
  exit 1
fi
mkdir -p "$(dirname "$target")"
rm -rf "$target.partial"
cp -a "$src" "$target.partial"
mv "$target.partial" "$target"
echo "Lua 5.1 sources in $target ($(basename "$src"))"
