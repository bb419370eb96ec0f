#!/usr/bin/env bash
# Checks that includes run one way through the layers:
#
#   platform <- framework <- (settings, scores, music, online) <- game <- app
#
# A file may include its own layer and those below it; the four middle layers
# may include one another. Only platform/ includes SDL, OpenGL, OpenAL or a
# POSIX header. Lists every include against the order and fails on any.
# Usage: tools/layers.sh [source tree]   (default: the tree holding this script)
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2
layers=()
for layer in platform framework settings scores music online game app; do
  [ -d "$layer" ] && layers+=("$layer")
done

grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include' "${layers[@]}" | sort |
awk '
  BEGIN {
    split("platform framework settings scores music online game app", names, " ")
    split("1 2 3 3 3 3 4 5", ranks, " ")
    for (i in names) rank[names[i]] = ranks[i]
    system_header = "^#include *<(SDL|GL/|AL/|unistd\\.h|sys/|fcntl\\.h|netdb\\.h|arpa/|netinet/|dirent\\.h|pthread\\.h|poll\\.h|dlfcn\\.h|signal\\.h)"
  }
  {
    where = $0
    sub(/:[[:space:]]*#[[:space:]]*include.*/, "", where)  # file:line
    text = substr($0, length(where) + 2)
    sub(/^[[:space:]]*#[[:space:]]*include/, "#include", text)
    from = where
    sub(/\/.*/, "", from)
    if (match(text, /^#include *"[a-z]+\//)) {
      to = substr(text, RSTART, RLENGTH)
      sub(/^#include *"/, "", to)
      sub(/\/$/, "", to)
      if ((to in rank) && rank[to] > rank[from]) {
        print where ": " from "/ includes " to "/, a layer above it: " text
        bad++
      }
    } else if (from != "platform" && text ~ system_header) {
      print where ": only platform/ includes system headers: " text
      bad++
    }
  }
  END {
    if (bad > 0) { print bad " include(s) against the layer order"; exit 1 }
    print "layers: every include runs one way"
  }'
