#!/bin/sh
# Builds the Debian package ko_<version>_<arch>.deb of a build folder into
# a folder: what `cmake --install` puts under /usr (the programs stripped,
# the manual pages compressed), the copyright file and changelog.Debian.gz
# in /usr/share/doc/ko, dependencies from dpkg-shlibdeps, and the
# maintainer scripts that make ko a choice for "editor". The version is the
# project's (CMake's project version) with the Debian revision 1.
#   sh scripts/deb.sh BUILD OUTDIR     prints the package's path
set -eu
build=${1:?usage: deb.sh BUILD OUTDIR}
out=${2:?usage: deb.sh BUILD OUTDIR}
here=$(cd "$(dirname "$0")/.." && pwd)
templates=$here/packaging/deb
for tool in dpkg-deb dpkg-shlibdeps dpkg strip gzip; do
    command -v "$tool" >/dev/null 2>&1 || { echo "deb: $tool is missing (apt-get install dpkg-dev binutils)" >&2; exit 1; }
done
upstream=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$upstream" ] || { echo "deb: no project version in $build/CMakeCache.txt" >&2; exit 1; }
version=$upstream-1
arch=$(dpkg --print-architecture)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# The layout dpkg-shlibdeps expects: debian/<package>/ beside debian/control.
root=$stage/debian/ko
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
for program in ko MOSK tavel; do
    strip --remove-section=.comment --remove-section=.note --strip-unneeded "$root/usr/bin/$program"
done
gzip -9n "$root"/usr/share/man/man1/*.1

doc=$root/usr/share/doc/ko
mkdir -p "$doc"
cp "$templates/copyright" "$doc/copyright"
# Lintian's one warning, kept: the package is not uploaded to Debian, so
# its first changelog entry closes no request-for-packaging bug.
mkdir -p "$root/usr/share/lintian/overrides"
echo "ko: initial-upload-closes-no-bugs" >"$root/usr/share/lintian/overrides/ko"
# The changelog's date is the source's own (the last commit's, or
# SOURCE_DATE_EPOCH), so that one tree always makes the same package.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || date +%s)}
date=$(LC_ALL=C date -u -R -d "@$epoch")
sed -e "s|@VERSION@|$version|g" -e "s|@UPSTREAM@|$upstream|g" -e "s|@DATE@|$date|g" \
    "$templates/changelog.in" | gzip -9n >"$doc/changelog.Debian.gz"
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root"/usr/bin/*

# dpkg-shlibdeps reads a source package's control file (a minimal one) and
# finds the package's root by its DEBIAN folder.
mkdir -p "$root/DEBIAN"
printf 'Source: ko\n\nPackage: ko\nArchitecture: any\n' >"$stage/debian/control"
depends=$(cd "$stage" && dpkg-shlibdeps -O debian/ko/usr/bin/ko debian/ko/usr/bin/MOSK debian/ko/usr/bin/tavel |
    sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s|@VERSION@|$version|" -e "s|@ARCH@|$arch|" -e "s|@SIZE@|$size|" -e "s|@DEPENDS@|$depends|" \
    "$templates/control.in" >"$root/DEBIAN/control"
install -m 0755 "$templates/postinst" "$templates/prerm" "$root/DEBIAN/"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

mkdir -p "$out"
package=$out/ko_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >/dev/null
echo "$package"
