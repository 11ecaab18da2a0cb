#!/usr/bin/env bash
# fuzz_run_test.sh [FUZZ_RUN]: fuzz/run over stand-in targets, scripts that print what libFuzzer
# prints and exit as told, so its verdicts are checked without clang or a fuzz build. It runs a
# copy of the script in a temporary folder: the copy keeps its findings beside itself, and the
# source tree is left as it was.
set -uo pipefail
run="${1:-$(dirname "${BASH_SOURCE[0]}")/../../fuzz/run}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/fuzz"
cp "$run" "$tmp/fuzz/run"

# libFuzzer's closing lines: "#RUNS<tab>DONE ...", the run count ahead of the tab.
declare -A done_line=(
    [ran]=$'#4096\tDONE   cov: 310 ft: 1200 corp: 150/9Kb lim: 4096 exec/s: 823 rss: 60Mb'
    [ten]=$'#10\tDONE   cov: 41 ft: 52 corp: 3/40b lim: 4 exec/s: 10 rss: 31Mb'
    [zero]=$'#0\tDONE   cov: 0 ft: 0 corp: 0/0b exec/s: 0 rss: 30Mb'
    [unfinished]=''
)
# What a target prints on standard error (as libFuzzer does) for each kind of run. The lines
# ahead of DONE carry other run counts, "#0" first, and "Done ..." follows it.
log_of() {
    printf 'INFO: Seed: 1234\n#0\tREAD units: 3\n#3\tINITED cov: 12 ft: 14 corp: 3/40b exec/s: 0 rss: 31Mb\n'
    [ "$1" = ten ] || printf '#1024\tpulse  cov: 300 ft: 1100 corp: 140/8Kb lim: 4096 exec/s: 512 rss: 55Mb\n'
    if [ -n "${done_line[$1]}" ]; then
        local runs="${done_line[$1]%%$'\t'*}"
        printf '%s\nDone %s runs in 5 second(s)\n' "${done_line[$1]}" "${runs#\#}"
    fi
}

# case, whole run, targets as name:exit code:log:verdict (fuzz/run takes them in name order)
cases='
passes          pass fuzz_good:0:ran:pass
ten_runs        pass fuzz_ten:0:ten:pass
zero_runs       fail fuzz_idle:0:zero:fail
no_done_line    fail fuzz_cut:0:unfinished:fail
leak_after_done fail fuzz_leak:1:ran:fail
good_beside_bad fail fuzz_a_crash:1:unfinished:fail fuzz_b_good:0:ran:pass
empty_folder    fail'

failed=0
while read -r name want targets; do
    [ -n "$name" ] || continue
    bin="$tmp/$name"
    mkdir "$bin"
    for t in $targets; do
        IFS=: read -r exe code log verdict <<< "$t"
        # Whatever flags fuzz/run passes are ignored, as the output is all that matters here.
        { printf '#!/usr/bin/env bash\ncat >&2 <<'\''EOF'\''\n'; log_of "$log"; printf 'EOF\nexit %s\n' "$code"; } \
            > "$bin/$exe"
        chmod +x "$bin/$exe"
    done

    out="$("$tmp/fuzz/run" "$bin" 1 2>&1)"
    status=$?
    problems=()
    if [ "$want" = pass ] && [ "$status" -ne 0 ]; then problems+=("exit $status, want 0"); fi
    if [ "$want" = fail ] && [ "$status" -eq 0 ]; then problems+=("exit 0, want a failure"); fi
    for t in $targets; do
        IFS=: read -r exe code log verdict <<< "$t"
        if grep -q "$exe.*FAILED" <<< "$out"; then reported=fail; else reported=pass; fi
        [ "$reported" = "$verdict" ] || problems+=("$exe reported as $reported, want $verdict")
        if [ "$verdict" = pass ] && ! grep -Fxq "${done_line[$log]}" <<< "$out"; then
            problems+=("$exe: its DONE line is not printed")
        fi
    done
    if [ ${#problems[@]} -gt 0 ]; then
        failed=1
        joined="$(printf '%s; ' "${problems[@]}")"
        printf 'FAIL %s: %s\n' "$name" "${joined%; }"
        printf 'fuzz/run printed (exit %s):\n%s\n' "$status" "$out" | sed 's/^/    /'
    fi
done <<< "$cases"

# The copy found its own folder, so its findings went beside it, not into the source tree.
if [ ! -d "$tmp/fuzz/findings" ]; then
    failed=1
    echo "FAIL: the copy of fuzz/run made no findings folder beside itself"
fi

if [ "$failed" -ne 0 ]; then
    echo "fuzz_run_test: FAILED"
    exit 1
fi
echo "fuzz_run_test: fuzz/run printed the result of each passing target and failed every other"
