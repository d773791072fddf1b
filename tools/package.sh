#!/usr/bin/env bash
# Builds the Debian package from this tree the Debian way (dpkg-buildpackage on debian/) and
# leaves it in dist/wufu_VERSION_ARCH.deb. With --lintian it then checks the package with
# lintian, which must print no error and no warning.
#
# The build runs in a copy of the tree under build-package/: dpkg-buildpackage builds inside the
# source folder and writes its results beside it, and both stay inside the project that way.
# bash tools/bootstrap.sh package installs what this needs first.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
stage=${WUFU_PACKAGE_BUILD_DIR:-$here/build-package}
lintian=false
[[ ${1:-} == --lintian ]] && lintian=true

version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
source=$stage/wufu-$version

rm -rf "$stage"
mkdir -p "$source"
# The tree as it is now, without git's own data and the build and output folders.
tar -C "$here" --exclude-vcs --exclude='./build*' --exclude=./dist --exclude='./obj-*' -cf - . |
  tar -C "$source" -xf -

echo "Building the package wufu $version ($arch); log: $stage/build.log"
if ! (cd "$source" &&
  DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b) \
  >"$stage/build.log" 2>&1; then
  tail -n 40 "$stage/build.log" >&2
  echo "wufu: the package build failed; the whole log is $stage/build.log" >&2
  exit 1
fi

deb=wufu_${version}_${arch}.deb
mkdir -p "$here/dist"
rm -f "$here/dist"/wufu_*.deb
cp "$stage/$deb" "$here/dist/$deb"
echo "dist/$deb"

if $lintian; then
  # The .changes file names the package and its debug symbols package.
  lintian --fail-on error,warning --tag-display-limit 0 "$stage/wufu_${version}_${arch}.changes"
  echo "lintian: no error, no warning"
fi
