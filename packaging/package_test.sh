#!/usr/bin/env bash
# The checks of the Debian package, its man pages and its desktop data, run by CTest
# (label package), one check per call:
#   package_test.sh desktop-file FILE.desktop
#   package_test.sh metainfo FILE.metainfo.xml
#   package_test.sh man-page PROGRAM PAGE.1.gz
#   package_test.sh build BUILD_DIR DEB           makes the package (the others' fixture)
#   package_test.sh lintian DEB
#   package_test.sh contents DEB VERSION
#   package_test.sh install DEB VERSION BUILT_QUORVEX_RENDER
#   package_test.sh python-contents PYTHON_DEB VERSION
#   package_test.sh python-install PYTHON_DEB BUILT_MODULE_DIR
# A check that cannot run here says why and exits with 77, which CTest counts as skipped.
set -euo pipefail
# A command that fails unexpectedly says where, instead of ending the check in silence.
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND" >&2' ERR

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || skip "$1 is missing (apt-get install $2)"; }
need_deb() { [ -f "$1" ] || skip "no package at $1 (quorvex_package_build made none)"; }

# The options a --help text lists: the first word of every line that starts with
# blanks and a dash.
help_options() { sed -n 's/^ \{1,\}\(--\{0,1\}[A-Za-z][A-Za-z0-9-]*\).*/\1/p' | sort -u; }

check=$1
shift
case "$check" in
desktop-file)
  need desktop-file-validate desktop-file-utils
  # Hints count too: whatever the validator has to say is a fault here.
  out=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate is not silent: $out"
  echo "desktop-file-validate: $1 is clean"
  ;;

metainfo)
  need appstreamcli appstream
  status=0
  out=$(appstreamcli validate --no-net "$1" 2>&1) || status=$?
  echo "$out"
  [ "$status" -eq 0 ] || fail "appstreamcli validate exited with $status"
  ! grep -qE '^[EW]:' <<<"$out" || fail "appstreamcli reports errors or warnings"
  ;;

man-page)
  program=$1 page=$2
  [ -n "$page" ] && [ -f "$page" ] || skip "no man page was built for $program (help2man is missing)"
  need man man-db
  # The page's source, with groff's escapes for the minus sign and the fonts undone.
  text=$(gzip -dc "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g')
  options=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help | help_options)
  [ -n "$options" ] || fail "$program --help lists no option"
  for option in $options; do
    grep -qE -- "(^|[^A-Za-z0-9-])$option([^A-Za-z0-9-]|$)" <<<"$text" ||
      fail "$(basename "$page") lacks $option of $program --help"
  done
  for section in NAME SYNOPSIS DESCRIPTION FILES EXAMPLES "SEE ALSO"; do
    grep -qE "^\.SH \"?$section\"?$" <<<"$text" || fail "$(basename "$page") has no $section section"
  done
  # The way lintian renders a page: any complaint of groff is a fault of the page.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "groff warns about $(basename "$page"): $warnings"
  echo "$(basename "$page"): every option of $program --help ($(echo $options)), no groff warning"
  ;;

build)
  build=$1 deb=$2
  need cpack cmake
  need dpkg-shlibdeps dpkg-dev
  need file file
  # Every package of the build is made anew, so that none of them is an old one.
  rm -f "$(dirname "$deb")"/*.deb
  (cd "$build" && cpack --config CPackConfig.cmake)
  [ -f "$deb" ] || fail "cpack made no $deb"
  ;;

lintian)
  deb=$1
  need_deb "$deb"
  need lintian lintian
  # Every tag is shown, informational ones included; an error or a warning that is not
  # overridden (with its reason) in packaging/lintian-overrides fails.
  status=0
  # (--show-overrides would count the overridden warnings as failures.)
  out=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || status=$?
  grep -v '^running with root privileges is not recommended!$' <<<"$out" || true
  [ "$status" -eq 0 ] || fail "lintian exited with $status: errors or warnings"
  echo "lintian: no error, no warning that is not overridden"
  ;;

contents)
  deb=$1 version=$2
  need_deb "$deb"
  expected='drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/quorvex
-rwxr-xr-x root/root ./usr/bin/quorvex-render
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/applications/
-rw-r--r-- root/root ./usr/share/applications/quorvex.desktop
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/quorvex/
-rw-r--r-- root/root ./usr/share/doc/quorvex/changelog.Debian.gz
-rw-r--r-- root/root ./usr/share/doc/quorvex/copyright
drwxr-xr-x root/root ./usr/share/icons/
drwxr-xr-x root/root ./usr/share/icons/hicolor/
drwxr-xr-x root/root ./usr/share/icons/hicolor/128x128/
drwxr-xr-x root/root ./usr/share/icons/hicolor/128x128/apps/
-rw-r--r-- root/root ./usr/share/icons/hicolor/128x128/apps/quorvex.png
drwxr-xr-x root/root ./usr/share/icons/hicolor/16x16/
drwxr-xr-x root/root ./usr/share/icons/hicolor/16x16/apps/
-rw-r--r-- root/root ./usr/share/icons/hicolor/16x16/apps/quorvex.png
drwxr-xr-x root/root ./usr/share/icons/hicolor/24x24/
drwxr-xr-x root/root ./usr/share/icons/hicolor/24x24/apps/
-rw-r--r-- root/root ./usr/share/icons/hicolor/24x24/apps/quorvex.png
drwxr-xr-x root/root ./usr/share/icons/hicolor/256x256/
drwxr-xr-x root/root ./usr/share/icons/hicolor/256x256/apps/
-rw-r--r-- root/root ./usr/share/icons/hicolor/256x256/apps/quorvex.png
drwxr-xr-x root/root ./usr/share/icons/hicolor/32x32/
drwxr-xr-x root/root ./usr/share/icons/hicolor/32x32/apps/
-rw-r--r-- root/root ./usr/share/icons/hicolor/32x32/apps/quorvex.png
drwxr-xr-x root/root ./usr/share/icons/hicolor/48x48/
drwxr-xr-x root/root ./usr/share/icons/hicolor/48x48/apps/
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/apps/quorvex.png
drwxr-xr-x root/root ./usr/share/icons/hicolor/64x64/
drwxr-xr-x root/root ./usr/share/icons/hicolor/64x64/apps/
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/quorvex.png
drwxr-xr-x root/root ./usr/share/icons/hicolor/72x72/
drwxr-xr-x root/root ./usr/share/icons/hicolor/72x72/apps/
-rw-r--r-- root/root ./usr/share/icons/hicolor/72x72/apps/quorvex.png
drwxr-xr-x root/root ./usr/share/lintian/
drwxr-xr-x root/root ./usr/share/lintian/overrides/
-rw-r--r-- root/root ./usr/share/lintian/overrides/quorvex
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/quorvex-render.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/quorvex.1.gz
drwxr-xr-x root/root ./usr/share/metainfo/
-rw-r--r-- root/root ./usr/share/metainfo/io.github.quorvex.Quorvex.metainfo.xml'
  actual=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | LC_ALL=C sort -k3)
  expected=$(LC_ALL=C sort -k3 <<<"$expected")
  diff <(echo "$expected") <(echo "$actual") || fail "the file list differs (- expected, + package)"

  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = quorvex ] || fail "Package: $(field Package)"
  [[ "$(field Version)" =~ ^$version-[0-9]+$ ]] || fail "Version: $(field Version), not $version-REVISION"
  [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
  [ "$(field Section)" = science ] || fail "Section: $(field Section)"
  [ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
  [ "$(field Maintainer)" = "Quorvex developers <team@quorvex.invalid>" ] ||
    fail "Maintainer: $(field Maintainer)"
  # dpkg-shlibdeps found the libraries; the font is named by hand.
  depends=$(field Depends)
  for package in fonts-dejavu-core fonts-dejavu-extra libfreetype6 libqt6widgets6 libqt6gui6 libqt6core6 zlib1g libc6 libstdc++6; do
    [[ ", $depends," =~ ,\ "$package"[\ ,] ]] || fail "Depends lacks $package: $depends"
  done
  summary=$(field Description | sed -n 1p)
  [ "$summary" = "rays meeting a cube, drawn in perspective" ] || fail "Description: $summary"
  [ "$(field Description | wc -l)" -gt 3 ] || fail "the description has no paragraph"
  echo "$(basename "$deb"): the expected files and fields"
  ;;

install)
  deb=$1 version=$2 built_render=$3
  need_deb "$deb"
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  # A throwaway root with an empty dpkg database: the package installs and is removed
  # there as it would be on a machine, its dependencies (the host's) aside. dpkg needs
  # root for that; elsewhere the package is only unpacked.
  installed=0
  if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
    touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
    dpkg --root="$root" --log=/dev/null --force-depends -i "$deb" >"$root/dpkg.log" 2>&1 ||
      { cat "$root/dpkg.log"; fail "dpkg could not install the package"; }
    status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' quorvex)
    [ "$status" = "install ok installed" ] || fail "after dpkg -i the package is \"$status\""
    installed=1
  else
    echo "not root: the package is unpacked with dpkg-deb -x, install and removal are not tried"
    dpkg-deb -x "$deb" "$root"
  fi

  # The programs of the package, without a display.
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
  render=$root/usr/bin/quorvex-render window=$root/usr/bin/quorvex
  [ "$("$render" --version)" = "quorvex-render $version" ] || fail "quorvex-render --version: $("$render" --version)"
  [ "$("$window" --version)" = "quorvex $version" ] || fail "quorvex --version: $("$window" --version)"
  usage=$("$window" --help | sed -n 1p)
  [ "$usage" = "Usage: quorvex [OPTION]..." ] || fail "quorvex --help begins: $usage"
  # The stripped program draws what the built one draws.
  "$render" --focal-z -30 --grid-res 9 --output "$root/packaged.png"
  "$built_render" --focal-z -30 --grid-res 9 --output "$root/built.png"
  cmp "$root/packaged.png" "$root/built.png" || fail "the packaged quorvex-render draws another picture"
  # The launcher starts a program of the package and shows an icon of it.
  desktop=$root/usr/share/applications/quorvex.desktop
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  icon_name=$(sed -n 's/^Icon=//p' "$desktop")
  [ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not a program of the package"
  compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon_name.png" >/dev/null ||
    fail "Icon=$icon_name is not an icon of the package"
  echo "the unpacked programs answer and draw; the launcher finds its program and icon"

  if [ "$installed" -eq 1 ]; then
    dpkg --root="$root" --log=/dev/null --purge quorvex >"$root/dpkg.log" 2>&1 ||
      { cat "$root/dpkg.log"; fail "dpkg could not remove the package"; }
    left=$(find "$root/usr" -mindepth 1 2>/dev/null || true)
    [ -z "$left" ] || fail "left behind after removal: $left"
    echo "installed into a throwaway root with dpkg and removed without a trace"
  fi

  # What apt install ./quorvex_....deb would fetch: every dependency must be a package
  # that apt knows (from Debian's archive or installed already).
  if command -v apt-get >/dev/null && compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
    out=$(apt-get install --simulate --no-install-recommends "$(realpath "$deb")" 2>&1) ||
      { echo "$out"; fail "apt cannot satisfy the package's dependencies"; }
    echo "apt can satisfy every dependency"
  else
    echo "apt's check of the dependencies skipped: no package lists (apt-get update)"
  fi
  ;;

python-contents)
  deb=$1 version=$2
  need_deb "$deb"
  module=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed -n 's|^\./usr/lib/python3/dist-packages/quorvex/\(_quorvex\.cpython-[0-9]*-.*\.so\)$|\1|p')
  [ -n "$module" ] || fail "no extension module quorvex/_quorvex.cpython-*.so in /usr/lib/python3/dist-packages"
  expected="drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/lib/
drwxr-xr-x root/root ./usr/lib/python3/
drwxr-xr-x root/root ./usr/lib/python3/dist-packages/
drwxr-xr-x root/root ./usr/lib/python3/dist-packages/quorvex/
-rw-r--r-- root/root ./usr/lib/python3/dist-packages/quorvex/$module
-rw-r--r-- root/root ./usr/lib/python3/dist-packages/quorvex/__init__.py
-rw-r--r-- root/root ./usr/lib/python3/dist-packages/quorvex/__init__.pyi
-rw-r--r-- root/root ./usr/lib/python3/dist-packages/quorvex/dask.py
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/python3-quorvex/
-rw-r--r-- root/root ./usr/share/doc/python3-quorvex/changelog.Debian.gz
-rw-r--r-- root/root ./usr/share/doc/python3-quorvex/copyright
drwxr-xr-x root/root ./usr/share/lintian/
drwxr-xr-x root/root ./usr/share/lintian/overrides/
-rw-r--r-- root/root ./usr/share/lintian/overrides/python3-quorvex"
  actual=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | LC_ALL=C sort -k3)
  expected=$(LC_ALL=C sort -k3 <<<"$expected")
  diff <(echo "$expected") <(echo "$actual") || fail "the file list differs (- expected, + package)"

  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = python3-quorvex ] || fail "Package: $(field Package)"
  [ "$(field Source)" = quorvex ] || fail "Source: $(field Source)"
  [[ "$(field Version)" =~ ^$version-[0-9]+$ ]] || fail "Version: $(field Version), not $version-REVISION"
  [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
  [ "$(field Section)" = python ] || fail "Section: $(field Section)"
  depends=$(field Depends)
  for package in python3 python3-numpy libc6 libstdc++6; do
    [[ ", $depends," =~ ,\ "$package"[\ ,] ]] || fail "Depends lacks $package: $depends"
  done
  [ "$(field Recommends)" = python3-scipy ] || fail "Recommends: $(field Recommends)"
  [ "$(field Description | wc -l)" -gt 3 ] || fail "the description has no paragraph"
  echo "$(basename "$deb"): the expected files and fields"
  ;;

python-install)
  deb=$1 built=$2
  need_deb "$deb"
  /usr/bin/python3 -c 'import numpy' 2>/dev/null || skip "no numpy for /usr/bin/python3 (apt-get install python3-numpy)"
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
    touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
    dpkg --root="$root" --log=/dev/null --force-depends -i "$deb" >"$root/dpkg.log" 2>&1 ||
      { cat "$root/dpkg.log"; fail "dpkg could not install the package"; }
  else
    echo "not root: the package is unpacked with dpkg-deb -x, install and removal are not tried"
    dpkg-deb -x "$deb" "$root"
  fi
  # The packaged module is the one imported, and it gives the built module's numbers.
  site=$root/usr/lib/python3/dist-packages
  import='import quorvex, sys; print(quorvex.__file__); print(quorvex.rays(focal_z=-30, grid_res=9)["chord"].tobytes().hex())'
  packaged=$(cd / && PYTHONPATH=$site /usr/bin/python3 -c "$import")
  built_out=$(cd / && PYTHONPATH=$built /usr/bin/python3 -c "$import")
  [[ "$(sed -n 1p <<<"$packaged")" == "$site"/* ]] || fail "imported $(sed -n 1p <<<"$packaged"), not the package's"
  [ "$(sed -n 2p <<<"$packaged")" = "$(sed -n 2p <<<"$built_out")" ] ||
    fail "the packaged module gives other numbers than the built one"
  echo "the packaged module imports and gives the built module's numbers"
  if [ "$(id -u)" -eq 0 ]; then
    dpkg --root="$root" --log=/dev/null --purge python3-quorvex >"$root/dpkg.log" 2>&1 ||
      { cat "$root/dpkg.log"; fail "dpkg could not remove the package"; }
    left=$(find "$root/usr" -mindepth 1 2>/dev/null || true)
    [ -z "$left" ] || fail "left behind after removal: $left"
    echo "installed into a throwaway root with dpkg and removed without a trace"
  fi
  if command -v apt-get >/dev/null && compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
    out=$(apt-get install --simulate --no-install-recommends "$(realpath "$deb")" 2>&1) ||
      { echo "$out"; fail "apt cannot satisfy the package's dependencies"; }
    echo "apt can satisfy every dependency"
  fi
  ;;

*)
  fail "unknown check $check"
  ;;
esac
