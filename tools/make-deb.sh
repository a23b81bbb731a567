#!/bin/sh
# Builds eetoolbox_VERSION_ARCH.deb with debhelper from a copy of the sources in OUT (default build-deb), and runs
# lintian on it where lintian is installed (any error or warning fails); prints the package's path.
# Settings: DEB_MAINTAINER ("Name <address>"; by default the author of the last commit), EE_HOMEPAGE (the project's
# page: the package's Homepage and the metadata's links; none when empty), JOBS.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build-deb}" && cd "${1:-$top/build-deb}" && pwd)
version=$(sed -n 's/^project(eetoolbox VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
maintainer=${DEB_MAINTAINER:-$(git -C "$top" log -1 --format='%an <%ae>' 2>/dev/null || true)}
case "$maintainer" in
    *"<"*"@"*">") ;;
    *) echo "make-deb: set DEB_MAINTAINER to 'Name <address>' (no commit author to take it from)" >&2; exit 1 ;;
esac
homepage=${EE_HOMEPAGE:-}
# The changelog's date is the release's, so that the same sources give the same package.
date=$(LC_ALL=C date -u -R -d "$(sed -n 's/.*<release version="[^"]*" date="\([0-9-]*\)".*/\1/p' \
    "$top/data/org.eetoolbox.eetoolbox.metainfo.xml.in") 12:00")

src="$out/eetoolbox-$version"
rm -rf "$src" "$out"/eetoolbox_* "$out"/eetoolbox-dbgsym_*
mkdir -p "$src"
# The tracked sources only (every file when there is no git checkout), without any build tree.
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$top" ls-files -z --cached --others --exclude-standard | (cd "$top" && xargs -0 cp --parents -t "$src")
else
    (cd "$top" && tar cf - --exclude='./build*' --exclude='./eetoolbox_*.deb' .) | (cd "$src" && tar xf -)
fi
rm -rf "$src/debian"
cp -r "$top/data/debian" "$src/debian"
esc() { printf '%s' "$1" | sed 's/[&|\\]/\\&/g'; }
sed -i -e "s|@MAINTAINER@|$(esc "$maintainer")|" -e "s|@VERSION@|$version|" -e "s|@DATE@|$date|" \
    "$src/debian/control" "$src/debian/changelog"
if [ -n "$homepage" ]; then
    sed -i "s|^Standards-Version:|Homepage: $(esc "$homepage")\n&|" "$src/debian/control"
fi

(cd "$src" && EE_CMAKE_ARGS="-DEE_HOMEPAGE=$homepage" DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=${JOBS:-4}" \
    dpkg-buildpackage -b -us -uc --no-sign) >&2
deb=$(ls "$out"/eetoolbox_"$version"_"$(dpkg --print-architecture)".deb)
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error,warning "$deb" >&2
fi
echo "$deb"
