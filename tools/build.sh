# Shared by ./play and ./check, which source it from the top of the project.

# install_packages play|check: installs those packages of packages.txt that are missing.
install_packages() {
    local wanted missing=() package as_root=()
    if [ "$1" = play ]; then
        wanted=$(sed '/^\[check\]/,$d' packages.txt)
    else
        wanted=$(cat packages.txt)
    fi
    wanted=$(grep -vE '^(#|\[|$)' <<<"$wanted")

    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        if [ ! -f build/build.ninja ]; then
            echo "This is not a Debian system. The build needs its equivalents of:" $wanted >&2
        fi
        return
    fi
    local installed
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p')
    for package in $wanted; do
        grep -qxF "$package" <<<"$installed" || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "sudo is missing. As root, run: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_project ON|OFF [target]: builds into build/, with or without the tests. A folder that is configured keeps
# every option of its cache, the tests too, so that going from ./check to ./play and back configures nothing again; ON
# only turns the tests on where they are off.
build_project() {
    local options=()
    if [ ! -f build/CMakeCache.txt ]; then
        cmake --preset release -DQH_BUILD_TESTS="$1" --log-level=WARNING >/dev/null
    elif [ "$1" = ON ] && grep -q '^QH_BUILD_TESTS:BOOL=OFF' build/CMakeCache.txt; then
        options=(-DQH_BUILD_TESTS=ON)
    fi
    if [ ${#options[@]} -gt 0 ] || [ ! -f build/build.ninja ]; then
        cmake -S . -B build "${options[@]}" --log-level=WARNING >/dev/null
    fi
    cmake --build build --parallel "$(nproc)" --target "${2:-all}"
}
