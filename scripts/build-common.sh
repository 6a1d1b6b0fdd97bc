# Sourced by the scripts that build: one way to configure and build.
# CI=true makes the project's compiler warnings errors;
# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the number of compile jobs (all
# cores otherwise).

# How many compile jobs a build may run.
build_jobs() {
    echo "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

# True when compiler warnings in the project's own code are to fail the build.
warnings_are_errors() {
    [ -n "${CI:-}" ]
}

# Configures and builds one CMake preset in build/<preset>.
build_preset() {
    local preset="$1" extra=()
    warnings_are_errors && extra+=(-DCALC_WARNINGS_AS_ERRORS=ON)
    cmake --preset "$preset" "${extra[@]}" >/dev/null
    cmake --build --preset "$preset" --parallel "$(build_jobs)"
}
