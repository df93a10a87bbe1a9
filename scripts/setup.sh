# Shared by scripts/run and scripts/test: installs what is missing, configures and builds.
# Idempotent: installed packages are skipped and the build folder is reused.

set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${ZR4_BUILD_DIR:-"$repo_root/build"}

packages=(
    build-essential cmake ninja-build pkg-config
    # Applies the build's patches to JUCE's sources (third_party/juce/).
    patch
    juce-modules-source
    libasound2-dev libcurl4-gnutls-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev
    libxcursor-dev libxtst-dev libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcpp-httplib-dev
    fonts-dejavu-core fonts-dejavu-extra
    xvfb xauth xdotool imagemagick
    # The opener that shows the release notes, a folder or a download (xdg-open); without the recommended
    # packages its plain-desktop road tells a file's type with file.
    xdg-utils file
    python3
)

install_missing_packages()
{
    local missing=()
    for p in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures $build_dir once (extra arguments go to that first cmake call), then builds the given targets (all
# when none are named through $build_targets).
configure_and_build()
{
    if [ ! -f "$build_dir/build.ninja" ]; then
        cmake -S "$repo_root" -B "$build_dir" -G Ninja "$@"
    fi
    cmake --build "$build_dir" --parallel "$(nproc)" ${build_targets:+--target $build_targets}
}
