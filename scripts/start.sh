#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
source "$(dirname "$0")/build-env.sh"
bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$ROOT/build/app" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTELO_TESTS=OFF -DVANTELO_UNITY=ON
cmake --build "$ROOT/build/app" -j "$JOBS" --target vantelo
exec "$ROOT/build/app/vantelo" "$@"
