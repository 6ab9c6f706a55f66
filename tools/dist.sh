#!/usr/bin/env bash
# make dist: the release files of the commit that is checked out, in build/dist/ (the
# work trees they are built in under build/dist-work/). The same commit gives the
# same bytes in any folder: times from the commit (SOURCE_DATE_EPOCH), no paths or
# link times in the programs, fixed order, owners and times in the archives.
#   zentrix-VERSION-windows.zip   Zentrix.scr, README.txt (CRLF), LICENSE.txt
#   zentrix-VERSION-setup.exe     the Windows setup program (NSIS) with the same files
#   zentrix_VERSION_amd64.deb     the XScreenSaver hack as a Debian package
#   zentrix-wayland_VERSION_amd64.deb  the saver on Wayland, as a second package
#   index.html                    the page, with its install links to the files beside it
#   manifest.webmanifest, sw.js,  its app manifest, service worker and icons (the
#   icon-192.png, icon-512.png    page served is an app that installs and starts offline)
#   README.html, docs/            the README (the page's "how" link), the pages for
#                                 developers and their pictures
#   SHA256SUMS                    the SHA-256 of every file above
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=$root/build/dist
work=$root/build/dist-work
jobs=${JOBS:-$(nproc)}
# Debian's Python, with Debian's python3-markdown, whatever python3 is first on PATH.
python=/usr/bin/python3

version=$(sed -n 's/^#define ZX_VERSION_\(MAJOR\|MINOR\|PATCH\|BUILD\) \([0-9][0-9]*\)$/\2/p' types/version.h | paste -sd.)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "dist: no version in types/version.h" >&2; exit 1; }
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
    { echo "dist: not a git checkout; set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  echo "dist: note: the tree has changes that are not committed; the files are not the commit's"
fi
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
# Debian's emscripten finds its node modules here, whichever node is first on PATH.
export NODE_PATH=/usr/share/nodejs
umask 022

# ---- The three builds, each only the target the release takes -------------------
quiet() { "$@" >"$work/last.log" 2>&1 || { cat "$work/last.log" >&2; exit 1; }; }
mkdir -p "$work"
toolchain=
[ -f "$work/win32/CMakeCache.txt" ] || toolchain=-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
quiet cmake -S . -B "$work/native" -DCMAKE_BUILD_TYPE=Release
quiet cmake --build "$work/native" -j "$jobs" --target zentrix zentrix_man zentrix-wayland zentrix_wayland_man
# The number of figures as the build counted it from their table, for the texts below.
figures=$(sed -n 's/^ZX_FIGURES:INTERNAL=//p' "$work/native/CMakeCache.txt")
[ -n "$figures" ] || { echo "dist: the native build has no count of the figures" >&2; exit 1; }
quiet cmake -S . -B "$work/win32" -DCMAKE_BUILD_TYPE=MinSizeRel $toolchain
quiet cmake --build "$work/win32" -j "$jobs" --target zentrix_scr
quiet emcmake cmake -S . -B "$work/web" -DCMAKE_BUILD_TYPE=Release
quiet cmake --build "$work/web" -j "$jobs" --target page

rm -rf "$out"
mkdir -p "$out"
files=()

# ---- Windows: the saver, its read-me and the licence -----------------------------
zip_name=zentrix-$version-windows.zip
sed -e "s/@VERSION@/$version/g" -e "s/@FIGURES@/$figures/g" packaging/windows/README.txt >"$work/README.txt"
"$python" tools/dist/release_files.py zip "$out/$zip_name" \
  "Zentrix.scr=$work/win32/Zentrix.scr" "README.txt=crlf:$work/README.txt" "LICENSE.txt=crlf:LICENSE"
files+=("$zip_name")

# The setup program, with the same three files (makensis stores no file times: the
# script says SetDateSave off).
setup_name=zentrix-$version-setup.exe
mkdir -p "$work/setup"
sed 's/\r*$/\r/' "$work/README.txt" >"$work/setup/README.txt"
sed 's/\r*$/\r/' LICENSE >"$work/setup/LICENSE.txt"
quiet makensis -V2 -NOCD "-DVERSION=$version" "-DSCR=$work/win32/Zentrix.scr" \
  "-DREADME=$work/setup/README.txt" "-DLICENSE=$work/setup/LICENSE.txt" \
  "-DICON=$root/host/win32/resources/zentrix.ico" "-DOUTFILE=$out/$setup_name" packaging/windows/setup.nsi
files+=("$setup_name")

# ---- Linux: the hack, and the Wayland saver, as Debian packages a program ---------
# deb NAME COMPONENT PROGRAM DEPENDS CONTROL README [SCRIPT...]: the package NAME of
# the native build's install component COMPONENT, whose program (its path under
# /usr) is stripped and named to dpkg-shlibdeps; DEPENDS follows the libraries in its
# Depends; CONTROL and README are its control template and README.Debian; each
# SCRIPT (under /usr) is executable too.
deb() {
  local name=$1 component=$2 program=$3 depends=$4 control=$5 readme=$6 script
  shift 6
  local deb_name=${name}_${version}_amd64.deb pkg=$work/deb-$name
  rm -rf "$pkg"
  quiet env DESTDIR="$pkg" cmake --install "$work/native" --prefix /usr --component "$component"
  # Stripped as dh_strip strips a program.
  strip --remove-section=.comment --remove-section=.note --strip-unneeded "$pkg/usr/$program"
  local doc=$pkg/usr/share/doc/$name
  mkdir -p "$doc" "$pkg/DEBIAN"
  # The licence in the machine-readable copyright format: its text indented, blank
  # lines as " .".
  sed 's/^$/./; s/^/ /' LICENSE >"$work/license.txt"
  awk -v text="$work/license.txt" '/^@LICENSE_TEXT@$/ { while ((getline l < text) > 0) print l; next } { print }' \
    packaging/debian/copyright.in >"$doc/copyright"
  cp "$readme" "$doc/README.Debian"
  "$python" tools/dist/release_files.py changelog "$work/changelog" "$version"
  gzip -9 -n -c "$work/changelog" >"$doc/changelog.gz"
  # The libraries the program links, as dpkg-shlibdeps names their packages.
  rm -rf "$work/shlibs"
  mkdir -p "$work/shlibs/debian"
  printf 'Source: zentrix\n\nPackage: %s\nArchitecture: amd64\n' "$name" >"$work/shlibs/debian/control"
  local shlibs
  shlibs=$(cd "$work/shlibs" && dpkg-shlibdeps -O -e"$pkg/usr/$program" 2>/dev/null)
  shlibs=${shlibs#shlibs:Depends=}
  [ -n "$shlibs" ] || { echo "dist: dpkg-shlibdeps found no libraries for $name" >&2; exit 1; }
  find "$pkg" -type d -exec chmod 755 {} +
  find "$pkg/usr" -type f -exec chmod 644 {} +
  chmod 755 "$pkg/usr/$program"
  for script in "$@"; do chmod 755 "$pkg/usr/$script"; done
  # Installed-Size as dpkg-gencontrol counts it: KiB of each file rounded up, one for
  # each folder.
  local size
  size=$(find "$pkg/usr" \( -type f -printf '%s\n' \) -o \( -type d -printf '1024\n' \) |
         awk '{ k += int(($1 + 1023) / 1024) } END { print k }')
  sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$size/" -e "s/@DEPENDS@/$shlibs$depends/" \
    -e "s/@FIGURES@/$figures/" "$control" >"$pkg/DEBIAN/control"
  (cd "$pkg" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$pkg/DEBIAN/md5sums"
  chmod 644 "$pkg/DEBIAN/control" "$pkg/DEBIAN/md5sums"
  # dpkg-deb orders the entries and, given SOURCE_DATE_EPOCH, stamps them with it; the
  # files' own times are set too, so that nothing of the build's clock is left.
  find "$pkg" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  quiet dpkg-deb --root-owner-group -Zxz --build "$pkg" "$out/$deb_name"
  files+=("$deb_name")
}
# The hack needs the daemon it plugs into; the Wayland saver needs only its
# libraries (its package suggests an idle daemon).
deb zentrix Unspecified libexec/xscreensaver/zentrix ", xscreensaver" packaging/debian/control.in \
  packaging/debian/README.Debian bin/zentrix-xscreensaver
deb_name=zentrix_${version}_amd64.deb
deb zentrix-wayland wayland bin/zentrix-wayland "" packaging/debian/wayland/control.in \
  packaging/debian/wayland/README.Debian
wayland_deb_name=zentrix-wayland_${version}_amd64.deb

# ---- The page, and the README that its "how" link opens -------------------------
cp "$work/web/index.html" "$out/index.html"
# What makes the served page an installable app that starts offline.
app_files=(manifest.webmanifest sw.js icon-192.png icon-512.png)
for name in "${app_files[@]}"; do cp "$work/web/$name" "$out/$name"; done
"$python" tools/dist/release_files.py readme-html "$out" README.md $(LC_ALL=C ls docs/*.md)
files+=(index.html "${app_files[@]}" README.html)
while read -r picture; do files+=("$picture"); done < <(cd "$out" && find docs -type f | LC_ALL=C sort)

find "$out" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$out" && sha256sum "${files[@]}") >"$out/SHA256SUMS"
touch -d "@$SOURCE_DATE_EPOCH" "$out/SHA256SUMS"
echo "dist: version $version in $out:"
(cd "$out" && ls -l --time-style=+ "$zip_name" "$setup_name" "$deb_name" "$wayland_deb_name" index.html README.html SHA256SUMS | awk '{ print "  " $5 "  " $NF }')
