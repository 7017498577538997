# The stage timing and test counting that scripts/test and
# scripts/test-under-load share. Sourced; the counts are globals.

passed=0
failed=0
timings=()

# Runs "$@" as a named stage and records its wall time; returns its status.
stage() {
    local name=$1
    shift
    echo "=== $name"
    local start=$SECONDS status=0
    "$@" || status=$?
    timings+=("$(printf '%-10s %4d s%s' "$name" $((SECONDS - start)) \
        "$([ $status -eq 0 ] || echo '  FAILED')")")
    return $status
}

# Configures and builds a CMake preset with $jobs jobs; a failure counts as one.
build_preset() {
    cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs" ||
        { fail_step "build ($1)"; return 1; }
}

# A step that is not a test (a build, a fuzz run) counts as one failure.
fail_step() {
    echo "FAILED: $*" >&2
    failed=$((failed + 1))
}

# Runs ctest with the given arguments and adds its counts to the totals.
run_ctest() {
    local log
    log=$(mktemp)
    ctest "$@" 2>&1 | tee "$log"
    local status=${PIPESTATUS[0]}
    local counts
    counts=$(sed -nE 's/.* tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$log")
    rm -f "$log"
    if [ -z "$counts" ]; then
        fail_step "ctest $* reported no results"
        return 1
    fi
    local failed_here total
    read -r failed_here total <<<"$counts"
    passed=$((passed + total - failed_here))
    failed=$((failed + failed_here))
    # ctest failing with every test passed (an error of its own) still fails.
    [ "$status" -eq 0 ] || [ "$failed_here" -gt 0 ] || fail_step "ctest $*"
    return "$status"
}

print_summary() {
    echo "=== stage times"
    printf '%s\n' "${timings[@]}"
    echo "$passed passed, $failed failed"
}
