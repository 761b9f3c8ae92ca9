#!/usr/bin/env bash
# Builds the .deb with cpack, checks its control fields (Depends worked out by
# dpkg-shlibdeps) and contents, installs it and runs the installed program.
# As root, and when trelvane is not installed already, it is installed for real
# with apt-get and purged afterwards; otherwise it is unpacked with dpkg -x.
# Usage: check-deb.sh BUILD_DIR VERSION
source "$(dirname "$(readlink -f "$0")")/common.sh"
build=$1 version=$2
v=${version//./\\.}

out=$build/package-test/deb
rm -rf "$out"
mkdir -p "$out"
if ! (cd "$build" && "${CPACK:-cpack}" -G DEB -B "$out") >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    exit 1
fi
deb=$out/trelvane_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { cat "$out/cpack.log"; echo "FAIL: cpack made no $deb" >&2; exit 1; }
dpkg-deb --info "$deb"

# Control fields: field, then rules its value must match. The versioned
# library entries come only from dpkg-shlibdeps.
fields=(
    "Package|^trelvane$"
    "Version|^$v$"
    "Architecture|^$(dpkg --print-architecture)$"
    "Section|^web$"
    "Maintainer|^.+ <[^>]+@[^>]+>$"
    "Description|^[^ ].+"
    "Description|^ [^ ]"
    "Depends|(^|, )libc6 \(>= [^)]+\)(,|$)"
    "Depends|(^|, )libstdc\+\+6 \(>= [^)]+\)(,|$)"
    "Depends|(^|, )libglib2\.0-0 \(>= [^)]+\)(,|$)"
    "Depends|(^|, )libgtk-3-0 \(>= [^)]+\)(,|$)"
    "Depends|(^|, )libwebkit2gtk-4\.1-0 \(>= [^)]+\)(,|$)"
    "Depends|(^|, )glib-networking(,|$)"
    "Depends|(^|, )ca-certificates(,|$)"
    "Recommends|(^|, )fonts-noto-cjk( |,|$)"
    "Recommends|(^|, )fonts-noto-color-emoji(,|$)"
    "Recommends|(^|, )gstreamer1\.0-libav(,|$)"
    "Recommends|(^|, )gstreamer1\.0-plugins-bad(,|$)"
)
for entry in "${fields[@]}"; do
    name=${entry%%|*}
    match "control field $name" "$(dpkg-deb --field "$deb" "$name")" "${entry#*|}"
done

# Contents: the same files as a plain install, owned by root; the program
# executable and stripped.
listing=$(dpkg-deb --contents "$deb")
check_file_list "dpkg-deb --contents" < <(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<<"$listing")
match "dpkg-deb --contents" "$listing" '^-rwxr-xr-x root/root .* \./usr/bin/trelvane$'
not_root=$(awk '$2 != "root/root"' <<<"$listing")
[[ -z $not_root ]] || fail "entries not owned by root:"$'\n'"$not_root"

status=$(dpkg-query -W -f='${db:Status-Status}' trelvane 2>/dev/null || true)
if [[ $(id -u) == 0 && ( -z $status || $status == not-installed || $status == config-files ) ]]; then
    trap 'dpkg --purge trelvane >/dev/null || echo "FAIL: could not purge trelvane" >&2' EXIT
    trap 'exit 1' INT TERM
    if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=60 "$deb" \
        >"$out/apt.log" 2>&1; then
        cat "$out/apt.log" >&2
        echo "FAIL: apt-get install $deb" >&2
        exit 1
    fi
    check_file_list "dpkg -L trelvane" < <(dpkg -L trelvane | sed -n 's|^/usr/||p' |
        while read -r path; do [[ -d /usr/$path ]] || echo "$path"; done)
    bin=/usr/bin/trelvane
else
    echo "note: not root, or trelvane is installed already: unpacking with dpkg -x instead"
    dpkg -x "$deb" "$out/root"
    bin=$out/root/usr/bin/trelvane
fi
[[ $(file -b "$bin") == *", stripped"* ]] || fail "$bin is not stripped: $(file -b "$bin")"
check_version "$bin" "$version"
finish
