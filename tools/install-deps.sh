#!/bin/sh
# Installs the Debian packages the build needs that are missing; a ready machine installs nothing.
# Usage: tools/install-deps.sh [extra package ...]    the desktop build's packages and these
#        tools/install-deps.sh --only package ...      just these
set -eu
if [ "${1:-}" = "--only" ]; then
    shift
    packages="$*"
else
    packages="cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libx11-dev libxext-dev fonts-dejavu-core libgtest-dev libeigen3-dev $*"
fi
missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends $missing
