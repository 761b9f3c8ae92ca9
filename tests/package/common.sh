# Helpers of the package checks; sourced by check-*.sh, not run.
set -euo pipefail
export LC_ALL=C.UTF-8

package_dir=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Prints the paths of installed-files.txt, sorted.
expected_files() {
    grep -v '^#' "$package_dir/installed-files.txt" | sort
}

# check_file_list WHAT < paths: the paths (relative to /usr) must be exactly
# those of installed-files.txt.
check_file_list() {
    local what=$1 diffs
    if ! diffs=$(diff <(expected_files) <(sort)); then
        fail "$what: files differ from installed-files.txt (< missing, > unexpected):"$'\n'"$diffs"
    fi
}

# check_version BINARY VERSION: the program runs and reports VERSION.
check_version() {
    local bin=$1 version=$2 out
    if ! out=$("$bin" --version 2>&1); then
        fail "$bin --version failed: $out"
    elif [[ ${out%%$'\n'*} != "Trelvane $version" ]]; then
        fail "$bin --version printed '${out%%$'\n'*}', not 'Trelvane $version'"
    fi
}

# match WHAT TEXT RULE...: each RULE is an extended regular expression that
# some line of TEXT must match, or, written !RULE, that no line may match.
match() {
    local what=$1 text=$2 rule
    shift 2
    for rule in "$@"; do
        if [[ $rule == !* ]]; then
            ! grep -qE -- "${rule#!}" <<<"$text" || fail "$what: has a line matching ${rule#!}"
        else
            grep -qE -- "$rule" <<<"$text" || fail "$what: no line matches $rule"
        fi
    done
}

finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
