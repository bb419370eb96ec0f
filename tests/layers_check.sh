#!/usr/bin/env bash
# The layer check on a copy of the source tree: the tree as it is passes; an
# include up the layers, and a system header outside platform/, each make it
# fail and are named.
set -u
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for layer in platform framework settings scores music online game app; do
  [ -d "$src/$layer" ] && cp -r "$src/$layer" "$tmp/"
done
check() { bash "$src/tools/layers.sh" "$tmp"; }
fail() { echo "FAIL: $*"; exit 1; }

check >/dev/null || fail "the tree as it is does not pass"

# Each case: the file to change, the line to add, what the report must name.
cases=(
  'platform/log.cpp|#include "framework/debuglog.h"|platform/log.cpp:'
  'framework/frame.cpp|#include "game/game.h"|framework/frame.cpp:'
  'scores/popups.cpp|  #  include "game/game.h"|scores/popups.cpp:'
  'game/game.cpp|#include "app/startup.h"|game/game.cpp:'
  'game/level.cpp|#include <SDL.h>|only platform/ includes system headers'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line expect <<<"$c"
  cp "$tmp/$file" "$tmp/$file.keep"
  printf '%s\n' "$line" >>"$tmp/$file"
  out=$(check) && fail "$line in $file passed the check"
  grep -qF "$expect" <<<"$out" || fail "the report for $line in $file does not name it: $out"
  mv "$tmp/$file.keep" "$tmp/$file"
done
check >/dev/null || fail "the tree does not pass again once restored"
echo "layer check: ${#cases[@]} injected includes caught"
