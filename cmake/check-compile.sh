#!/bin/sh
# The launcher of the header and source checks' compile commands (before
# ccache): the compiler only parses and checks the file (-fsyntax-only), all
# a check needs, without generating code, and an empty object file stands
# for the result so that the build tool sees the step done. The build of the
# checks' precompiled header runs as it is. ccache takes the units that use
# a precompiled header only with these sloppiness settings; in its depend
# mode it reads the compiler's dependency file instead of running the
# preprocessor first, which on a miss would read the whole unit twice.
export CCACHE_DEPEND=1
export CCACHE_INODECACHE=true
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime"
out=
prev=
for arg; do
  if [ "$arg" = "-emit-pch" ]; then
    exec "$@"
  fi
  if [ "$prev" = "-o" ]; then
    out="$arg"
  fi
  prev="$arg"
done
"$@" -fsyntax-only || exit
: >"$out"
