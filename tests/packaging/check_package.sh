#!/usr/bin/env bash
# Checks the desktop integration and the Debian package that `make package`
# built: the desktop entry, the AppStream metadata, the patch file type and
# the icons each by its own validator; the package's contents, dependencies
# and lintian's verdict (no errors); then the package unpacked into a scratch
# root and `make install` into a scratch prefix, each running its installed
# programs on an example. The installed kilosynth-cli must write the very
# bytes the development build writes. A check whose tool is missing is
# skipped with a message (scripts/bootstrap installs them all).
#
#   check_package.sh BUILD_DIR [REFERENCE_CLI]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:?usage: check_package.sh BUILD_DIR [REFERENCE_CLI]}
reference_cli=${2:-}
app_id=org.kilosynth.Kilosynth
debs=("$build"/kilosynth_*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
ok() { echo "package: ok: $*"; }
fail() {
    echo "package: FAILED: $*" >&2
    failures=$((failures + 1))
}
skip() { echo "package: skipped: $*"; }
have() { command -v "$1" >/dev/null 2>&1; }

if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
    echo "package: expected one package in $build, found: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}

# --- the desktop files, each by its validator
if have desktop-file-validate; then
    if desktop-file-validate "packaging/$app_id.desktop"; then
        ok "desktop-file-validate"
    else
        fail "desktop-file-validate packaging/$app_id.desktop"
    fi
else
    skip "desktop-file-validate is not installed (desktop-file-utils)"
fi

if have appstreamcli; then
    if appstreamcli validate --no-net "packaging/$app_id.metainfo.xml"; then
        ok "appstreamcli validate"
    else
        fail "appstreamcli validate packaging/$app_id.metainfo.xml"
    fi
else
    skip "appstreamcli is not installed (appstream)"
fi

# The file type: the MIME database built from our definition alone maps *.trq
# to it.
if have update-mime-database; then
    mkdir -p "$scratch/mime/packages"
    cp "packaging/$app_id.mime.xml" "$scratch/mime/packages/$app_id.xml"
    if update-mime-database "$scratch/mime" >/dev/null &&
        grep -qx '50:application/x-kilosynth-patch:\*\.trq' "$scratch/mime/globs2"; then
        ok "update-mime-database: *.trq is application/x-kilosynth-patch"
    else
        fail "the MIME database does not map *.trq to application/x-kilosynth-patch"
    fi
else
    skip "update-mime-database is not installed (shared-mime-info)"
fi

# Each icon has the size its folder names.
if have identify; then
    for icon in packaging/icons/hicolor/*/apps/$app_id.png; do
        folder=$(basename "$(dirname "$(dirname "$icon")")")
        size=$(identify -format '%wx%h' "$icon")
        [[ "$size" == "$folder" ]] || fail "$icon is $size"
    done
    ok "icons: $(ls packaging/icons/hicolor | sort -n | tr '\n' ' ')"
else
    skip "identify is not installed (imagemagick)"
fi

# --- the package
dpkg-deb -c "$deb" >"$build/package-contents.txt"
echo "package: contents of $(basename "$deb") (also in $build/package-contents.txt):"
awk '{ print "    " $1, $3, $6 }' "$build/package-contents.txt"
for file in usr/bin/kilosynth usr/bin/kilosynth-cli "usr/share/applications/$app_id.desktop" \
    "usr/share/metainfo/$app_id.metainfo.xml" "usr/share/mime/packages/$app_id.xml" \
    "usr/share/icons/hicolor/48x48/apps/$app_id.png" \
    "usr/share/icons/hicolor/256x256/apps/$app_id.png" usr/share/doc/kilosynth/copyright \
    usr/share/doc/kilosynth/changelog.gz usr/share/doc/kilosynth/README.md; do
    grep -q " \./$file\$" "$build/package-contents.txt" || fail "the package lacks $file"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "package: Depends: $depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libsdl2-2.0-0 libkissfft-float131 libstdc++6 libc6; do
    [[ ", $depends" == *", $library "* ]] || fail "Depends does not name $library"
done

if have lintian; then
    if lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1; then
        ok "lintian: no errors"
    else
        fail "lintian reports errors"
    fi
    # Its warnings, for the record; the one about running as root is not
    # about the package.
    grep -v 'root privileges' "$scratch/lintian.log" | sed 's/^/    /' || true
else
    skip "lintian is not installed"
fi

# --- the installed programs, from the unpacked package and from `make install`
check_installed() {
    local where=$1 bin=$2
    local wav=$scratch/$where.wav
    if ! "$bin/kilosynth-cli" render examples/kick.trq -o "$wav"; then
        fail "$where: kilosynth-cli render"
        return
    fi
    if [[ -n "$reference_cli" && -x "$reference_cli" ]]; then
        "$reference_cli" render examples/kick.trq -o "$scratch/reference.wav"
        cmp -s "$wav" "$scratch/reference.wav" ||
            fail "$where: the installed kilosynth-cli renders other bytes than $reference_cli"
    fi
    grep -qx 'size: 37' <<<"$("$bin/kilosynth-cli" info examples/kick.trq)" ||
        fail "$where: kilosynth-cli info"
    local version
    version=$(QT_QPA_PLATFORM=offscreen "$bin/kilosynth" --version 2>/dev/null || true)
    [[ "$version" == "Kilosynth "* ]] || fail "$where: kilosynth --version said \"$version\""
    ok "$where: kilosynth-cli renders examples/kick.trq$([[ -n "$reference_cli" ]] &&
        echo " as the development build does"); $version"
}

dpkg-deb -x "$deb" "$scratch/root"
check_installed "unpacked package" "$scratch/root/usr/bin"

make --no-print-directory install PREFIX="$scratch/prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; fail "make install PREFIX=..."; }
for file in bin/kilosynth bin/kilosynth-cli "share/applications/$app_id.desktop" \
    "share/mime/packages/$app_id.xml" "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/64x64/apps/$app_id.png" share/doc/kilosynth/copyright; do
    [[ -f "$scratch/prefix/$file" ]] || fail "make install did not install $file"
done
check_installed "make install" "$scratch/prefix/bin"

if ((failures > 0)); then
    echo "package: $failures check(s) failed" >&2
    exit 1
fi
echo "package: all checks passed"
