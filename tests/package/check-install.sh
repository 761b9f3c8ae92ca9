#!/usr/bin/env bash
# Installs the build into a scratch root with DESTDIR and checks what a desktop
# finds there: the program, its desktop entry, AppStream metainfo, icons and
# man page, each validated by the tool that desktops and software centres use.
# Usage: check-install.sh BUILD_DIR VERSION
source "$(dirname "$(readlink -f "$0")")/common.sh"
build=$1 version=$2
v=${version//./\\.}
id=com.trelvane.Trelvane

root=$build/package-test/install
rm -rf "$root"
DESTDIR=$root "${CMAKE:-cmake}" --install "$build" --prefix /usr >/dev/null
usr=$root/usr

check_file_list "cmake --install" < <(cd "$usr" && find . ! -type d | sed 's|^\./||')

desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
man=$usr/share/man/man1/trelvane.1.gz

desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate-tree --no-net --pedantic --strict "$root" || fail "appstreamcli validate-tree"

# Rules the validators leave to us. Any character outside printable ASCII
# stands for the Chinese text.
match "desktop entry" "$(<"$desktop")" \
    '^Name=Trelvane$' \
    '^GenericName=.*[^ -~]' \
    '^Comment=.*[^ -~]' \
    '^Exec=trelvane %u$' \
    '^MimeType=x-scheme-handler/http;x-scheme-handler/https;$' \
    "^Icon=$id\$" \
    '^Categories=Network;WebBrowser;$'
match "metainfo" "$(<"$metainfo")" \
    "<launchable type=\"desktop-id\">$id\.desktop</launchable>" \
    '<summary>[ -~]+</summary>' \
    '<summary xml:lang="zh_CN">.*[^ -~]' \
    '<p xml:lang="zh_CN">' \
    '<developer_name>.+</developer_name>' \
    '<caption>.+</caption>' \
    '<image>https://[^<]+\.png</image>' \
    "<release version=\"$v\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" \
    '<content_rating type="oars-1\.1"'

if ! gzip -t "$man"; then
    fail "$man is not a good gzip file"
else
    page=$(zcat "$man")
    match "man page" "$page" \
        "^\.TH TRELVANE 1 .*\"Trelvane $v\"" \
        '^\.SH NAME' '^\.SH SYNOPSIS' '^\.SH DESCRIPTION' '^\.SH OPTIONS' \
        '^\.SH FILES' '^\.SH ENVIRONMENT' \
        '\\-\\-help' '\\-\\-version' 'address\.txt' \
        '\$XDG_CONFIG_HOME/Local AppWizard\\-Generated Applications/Trelvane\.ini' \
        'http_proxy' 'G_MESSAGES_DEBUG' 'DBUS_SESSION_BUS_ADDRESS' \
        '^\.RI \[ file " \| " url \]' 'x\\-scheme\\-handler/https'
    # groff comes with man-db; without it the page cannot be rendered anyway.
    if command -v groff >/dev/null; then
        warnings=$(groff -man -Tutf8 -ww -K utf8 -z <<<"$page" 2>&1)
        [[ -z $warnings ]] || fail "groff warns about the man page:"$'\n'"$warnings"
    else
        echo "note: groff is not installed; the man page was not rendered"
    fi
fi

# Each PNG is drawn at the size of the directory it is installed in.
for png in "$usr"/share/icons/hicolor/*x*/apps/$id.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    [[ $(file -b "$png") == "PNG image data, ${size/x/ x }, "* ]] ||
        fail "$png is not a ${size} PNG: $(file -b "$png")"
done
[[ $(file -b "$usr/share/icons/hicolor/scalable/apps/$id.svg") == SVG* ]] ||
    fail "the scalable icon is not an SVG"

check_version "$usr/bin/trelvane" "$version"
finish
