#!/usr/bin/env bash
# Installs the Debian packages that Tumble builds with, only if one of them is missing. With PRESET=clang or
# PRESET=fuzz (as scripts/test reads it), or the argument clang or fuzz, clang 14 and its libFuzzer too.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  nlohmann-json3-dev libglm-dev libfmt-dev libspdlog-dev libcli11-dev libsqlite3-dev libbox2d-dev
  libsndfile1-dev libbullet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
# The second compiler, for the clang and fuzz presets only, so that the default build installs no more.
case "${PRESET:-}${1:-}" in
  *clang* | *fuzz*) packages+=(clang-14 libclang-rt-14-dev) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
